#pragma once

// Numbers as the model output file holds them: general notation with 16
// significant digits, the text of printf's "%.16g" in the "C" locale. A daily
// project over decades writes tens of millions of them, so this is the
// formatter's fast form: exact integer arithmetic on the binary value for the
// magnitudes results have, std::to_chars for everything else.

namespace ruvola {

// The most characters WriteReportNumber writes ("-1.234567890123457e-308").
inline constexpr int kReportNumberMaxLength = 24;
// The room it needs after `out`: it copies digits in fixed-size pieces and
// then cuts the text to length, so it may write past the text's end.
inline constexpr int kReportNumberRoom = 40;

// Writes `value` at `out` as "%.16g" would (correctly rounded, halves to
// even, trailing zeros dropped, "1e-05" and "1e+16" forms, "-0", "inf",
// "nan") and returns the end of the text. `out` must have room for
// kReportNumberRoom characters; no terminator is written.
char* WriteReportNumber(char* out, double value);

}  // namespace ruvola
