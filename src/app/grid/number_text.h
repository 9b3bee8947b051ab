#pragma once

#include <string>
#include <string_view>

namespace quarnet {

// Reads the leading decimal number of `text` the way the C library's atof
// does: leading white space is skipped, an optional sign, digits, a decimal
// point and an exponent are taken, and the rest is ignored. Text that does not
// start with a number gives 0. Unlike atof it never depends on the process
// locale, so "1.5" is 1.5 whatever the user's decimal separator is.
double LeadingNumber(std::string_view text);

// Writes `value` in the general notation with six significant digits, as
// printf "%g" does in the C locale: 12.5 gives "12.5", 1234567 "1.23457e+06".
std::string GeneralNumberText(double value);

}  // namespace quarnet
