/*
 * Splits import text into lines and fields and cleans the pieces. ReadImportLine works on the
 * stream's buffer and throws the start offset of an overlong line, which LongLineMessage turns
 * into a line number by counting line ends in the same text. The other helpers return new strings
 * or answers and keep no state.
 */
#include "project/import/text_fields.h"

#include <algorithm>

namespace ruvola {

std::string LongLineMessage(const std::string& path, std::string_view text, std::streamoff start) {
    // Lines end in LF, CR LF or a CR alone.
    const std::size_t end =
        std::min(text.size(), static_cast<std::size_t>(std::max<std::streamoff>(start, 0)));
    std::size_t line = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return "Error: line " + std::to_string(line) + " of " + path + " is longer than " +
           std::to_string(kMaxImportLineBytes >> 20) + " MB, more than any import file holds.";
}

bool ReadImportLine(std::istream& in, std::string& line) {
    line.clear();
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    using Traits = std::char_traits<char>;
    std::streambuf* buffer = in.rdbuf();
    // Taken before any byte is consumed, so the exception can carry the line's start.
    const std::streamoff start = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    for (bool any = false;; any = true) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            // A last line without a line end still counts as read; failbit is set only when no
            // byte was left.
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any;
        }
        if (c == '\n') return true;
        if (c == '\r') {
            // CR LF, or a CR alone as older programs of one platform end lines.
            if (Traits::eq_int_type(buffer->sgetc(), '\n')) buffer->sbumpc();
            return true;
        }
        // Tested after the line ends, so a line of exactly the limit is accepted.
        if (line.size() == kMaxImportLineBytes) throw ImportLineTooLong{start};
        line.push_back(Traits::to_char_type(c));
    }
}

std::vector<std::string> SplitTabs(const std::string& line) {
    // Starting with one field makes n tabs give n + 1 fields: "a\t\tb" becomes "a", "" and "b".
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
    // For a lone quote, size() - 2 would wrap around.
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

// Length is not limited here, so callers bound it before std::stoi.
bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace ruvola
