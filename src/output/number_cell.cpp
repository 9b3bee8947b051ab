#include "output/number_cell.h"

#include <charconv>
#include <system_error>

namespace ruvola {

namespace {

template <typename Convert>
std::string Converted(Convert convert) {
    char text[64];
    const std::to_chars_result result = convert(text, text + sizeof text);
    if (result.ec != std::errc()) return {};
    return std::string(text, result.ptr);
}

}  // namespace

std::string NumberCellText(double value) {
    if (value == 0.0) value = 0.0;  // -0 prints as 0
    // to_chars with a precision follows printf's %g exactly, at a fraction
    // of its cost; large tables write millions of cells.
    return Converted([value](char* first, char* last) {
        return std::to_chars(first, last, value, std::chars_format::general, 6);
    });
}

}  // namespace ruvola
