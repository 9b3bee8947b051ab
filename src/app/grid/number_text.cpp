#include "grid/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quarnet {

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // from_chars takes a leading minus but not a plus; atof takes both.
    bool negate = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negate = text[i] == '-';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0.0;
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                     std::chars_format::general);
    if (ec == std::errc::invalid_argument) return 0.0;
    (void)end;
    // Out of range: from_chars leaves `value` untouched; atof gives +-HUGE_VAL
    // or 0. Either way the number is not one a table can show usefully; we
    // follow atof for overflow so a huge entry is not silently zeroed.
    if (ec == std::errc::result_out_of_range) {
        const std::string_view rest = text.substr(i);
        const auto e = rest.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < rest.size() && rest[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negate ? -value : value;
}

std::string GeneralNumberText(double value) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace quarnet
