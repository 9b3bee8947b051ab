#pragma once

#include <string>

namespace ruvola {

// A number as the output tables write it: general notation with six
// significant digits, like printf "%g" (12.5, 1234.57, 0.000123456, 1e+06).
// A zero is always "0", never "-0": a negated empty month is still 0.
std::string NumberCellText(double value);

}  // namespace ruvola
