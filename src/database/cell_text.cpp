/*
 * Reads numbers from cell text by trimming blanks and parsing strictly, and uses that same parser
 * to decide whether a trailing ".0" may be dropped.
 */
#include "database/cell_text.h"

#include <charconv>
#include <cmath>

namespace ruvola {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<double> ReadCellNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // from_chars reads no "+" and knows no locale: "+-1" and a decimal
    // comma are no numbers.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // `stop` must reach the end, so "12 ft" fails; isfinite rejects "inf" and "nan", which
    // from_chars accepts.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string WithoutPointZero(std::string text) {
    // "12.0" becomes "12"; blanks in front are kept, so " 12.0" gives " 12".
    if (text.size() >= 3 && text.ends_with(".0") && ReadCellNumber(text))
        text.resize(text.size() - 2);
    return text;
}

}  // namespace ruvola
