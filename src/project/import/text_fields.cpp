#include "project/import/text_fields.h"

namespace ruvola {

bool ReadImportLine(std::istream& in, std::string& line) {
    line.clear();
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    using Traits = std::char_traits<char>;
    std::streambuf* buffer = in.rdbuf();
    for (bool any = false;; any = true) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any;
        }
        if (c == '\n') return true;
        if (c == '\r') {
            // CR LF, or a CR alone as older programs of one platform end lines.
            if (Traits::eq_int_type(buffer->sgetc(), '\n')) buffer->sbumpc();
            return true;
        }
        line.push_back(Traits::to_char_type(c));
    }
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string Unquote(const std::string& text) {
    if (text.empty() || text.front() != '"') return text;
    if (text.size() < 2) return {};
    return text.substr(1, text.size() - 2);
}

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace ruvola
