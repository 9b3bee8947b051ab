#include "project/keyed_reader.h"

#include <limits>

namespace ruvola {

namespace {

using Traits = std::char_traits<char>;

ParseInputException KeyError(const char* key) {
    return ParseInputException("Parse error looking for '" + std::string(key ? key : "") +
                               "' header");
}

}  // namespace

bool ReadKeyText(std::istream& in, std::string& text, int maxLength) {
    text.clear();
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
        }
        if (c == '=') return true;
        if (static_cast<int>(text.size()) >= maxLength) {
            in.setstate(std::ios::failbit);
            return false;
        }
        text.push_back(Traits::to_char_type(c));
    }
}

bool ReadKey(std::istream& in, const char* key, int maxLength) {
    std::string text;
    return ReadKeyText(in, text, maxLength) && text.find(key) != std::string::npos;
}

bool ReadRestOfLine(std::istream& in, std::string& line, int maxLength) {
    line.clear();
    if (in.fail()) return false;
    if (in.eof()) return true;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            break;
        }
        if (c == '\n') break;
        // Over-long lines are refused rather than split (the next key would
        // start in the middle of a value); the CR of a CR LF is not counted.
        if (static_cast<int>(line.size()) > maxLength) {
            in.setstate(std::ios::failbit);
            return false;
        }
        line.push_back(Traits::to_char_type(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) > maxLength) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

std::int64_t RemainingBytes(std::istream& in) {
    if (!in.good()) return 0;
    std::streambuf* buffer = in.rdbuf();
    const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1)) return std::numeric_limits<std::int64_t>::max();
    const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    buffer->pubseekpos(here, std::ios::in);
    if (end == std::streampos(-1)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(end - here);
}

bool ReadCount(std::istream& in, int& count) {
    int n = 0;
    if (!(in >> n) || n < 0) return false;
    if (n > RemainingBytes(in)) return false;
    count = n;
    return true;
}

int ReadKeyedInt(std::istream& in, const char* key, bool isCount) {
    if (!in.good()) throw ParseInputException("Ran out of input.");
    if (key != nullptr) {
        if (!ReadKey(in, key)) throw KeyError(key);
    } else {
        std::string ignored;
        if (!ReadKeyText(in, ignored)) throw KeyError(key);
    }
    int value = 0;
    if (isCount) {
        if (!ReadCount(in, value)) throw KeyError(key);
    } else if (!(in >> value)) {
        throw KeyError(key);
    }
    return value;
}

std::string ReadKeyedLine(std::istream& in, const char* key) {
    if (!in.good()) throw ParseInputException("Ran out of input.");
    constexpr int kKeyLimit = 199;  // a 200-character buffer with its terminator
    if (key != nullptr) {
        if (!ReadKey(in, key, kKeyLimit)) throw KeyError(key);
    } else {
        std::string ignored;
        if (!ReadKeyText(in, ignored, kKeyLimit)) throw KeyError(key);
    }
    std::string line;
    if (!ReadRestOfLine(in, line, kKeyLimit)) throw KeyError(key);
    return line;
}

}  // namespace ruvola
