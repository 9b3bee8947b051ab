#include "project/keyed_reader.h"

#include <charconv>
#include <climits>
#include <limits>
#include <sstream>

namespace ruvola {

namespace {

using Traits = std::char_traits<char>;

ParseInputException KeyError(const char* key) {
    return ParseInputException("Parse error looking for '" + std::string(key ? key : "") +
                               "' header");
}

bool IsSpace(Traits::int_type c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Gathers the characters of a number as formatted extraction does: after
// white space, an optional sign, then digits; for a real also one decimal
// point (before any exponent) and an exponent ("e" or "E", an optional sign,
// digits) once there is a digit. False, with the stream failed, when the
// stream was not good or ended before anything but white space.
bool GatherNumber(std::istream& in, bool real, std::string& text) {
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    std::streambuf* buffer = in.rdbuf();
    Traits::int_type c = buffer->sgetc();
    while (!Traits::eq_int_type(c, Traits::eof()) && IsSpace(c))
        c = buffer->snextc();
    if (Traits::eq_int_type(c, Traits::eof())) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    text.clear();
    if (c == '+' || c == '-') {
        text.push_back(Traits::to_char_type(c));
        c = buffer->snextc();
    }
    bool digits = false;
    bool point = false;
    bool exponent = false;
    while (!Traits::eq_int_type(c, Traits::eof())) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (real && c == '.' && !point && !exponent) {
            point = true;
        } else if (real && (c == 'e' || c == 'E') && digits && !exponent) {
            exponent = true;
            text.push_back('e');
            c = buffer->snextc();
            if (c != '+' && c != '-') continue;
        } else {
            break;
        }
        text.push_back(Traits::to_char_type(c));
        c = buffer->snextc();
    }
    if (Traits::eq_int_type(c, Traits::eof())) in.setstate(std::ios::eofbit);
    return true;
}

// The gathered text, without a leading "+" (from_chars takes none).
const char* NumberStart(const std::string& text) {
    return !text.empty() && text[0] == '+' ? text.data() + 1 : text.data();
}

}  // namespace

bool ExtractInt(std::istream& in, int& value) {
    thread_local std::string text;
    if (!GatherNumber(in, false, text)) return false;
    long n = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(NumberStart(text), end, n);
    if (r.ec == std::errc::result_out_of_range) {
        n = text[0] == '-' ? LONG_MIN : LONG_MAX;
    } else if (r.ec != std::errc() || r.ptr != end) {
        value = 0;
        in.setstate(std::ios::failbit);
        return false;
    }
    if (r.ec != std::errc() || n < INT_MIN || n > INT_MAX) {
        value = n < 0 ? INT_MIN : INT_MAX;
        in.setstate(std::ios::failbit);
        return false;
    }
    value = static_cast<int>(n);
    return true;
}

bool ExtractReal(std::istream& in, double& value) {
    thread_local std::string text;
    if (!GatherNumber(in, true, text)) return false;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(NumberStart(text), end, value);
    if (r.ec == std::errc() && r.ptr == end) return true;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the stream's own rules (too
        // large fails, too small reads as 0 or a tiny number) on the same text.
        std::istringstream same(text);
        same >> value;
        if (same.fail()) in.setstate(std::ios::failbit);
        return !same.fail();
    }
    value = 0.0;
    in.setstate(std::ios::failbit);
    return false;
}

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
    thread_local std::string text;  // kept: one key per line of the file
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
    if (!ExtractInt(in, n) || n < 0) return false;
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
    } else if (!ExtractInt(in, value)) {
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
