/*
 * Rounds numbers and turns them into text; both formatting functions go through one template that
 * measures the result before allocating it.
 */
#include "timeseries/number_format.h"

#include <cmath>
#include <cstdio>

namespace ruvola {

namespace {

// printf into a string of the exact length (no truncation for wide fields).
template <typename T>
std::string Print(const char* format, int width, T value) {
    const int length = std::snprintf(nullptr, 0, format, width, value);
    if (length <= 0) return {};
    // snprintf also writes a closing zero byte, so the buffer is one longer and is trimmed
    // afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, width, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

double RoundToDigits(double x, int digits) {
    if (digits < 0) return x;
    const double scale = std::floor(std::pow(10.0, digits) + 0.5);
    // At 2 digits 0.125 becomes floor(12.5 + 0.5) / 100 = 0.13, and -0.125 becomes -0.12.
    return std::floor(scale * x + 0.5) / scale;
}

std::string FormatInt(int value, int width) {
    return Print("%*d", width > 0 ? width : 0, value);
}

std::string FormatReal(double value, int width) {
    return Print("%*g", width > 0 ? width : 0, value);
}

}  // namespace ruvola
