#pragma once

#include <string>

namespace ruvola {

// `x` rounded to `digits` decimal places, halves upwards. A negative number
// of digits means "no rounding" and returns x unchanged.
double RoundToDigits(double x, int digits);

// "%d" (or "%*d" when width > 0).
std::string FormatInt(int value, int width = 0);
// "%g" (or "%*g" when width > 0).
std::string FormatReal(double value, int width = 0);

}  // namespace ruvola
