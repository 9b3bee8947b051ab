#pragma once

#include <span>

// The complementary error function scaled so that it neither underflows nor
// loses its digits in the tail, and its repeated integrals: the building blocks
// of the streambed and aquitard stream responses, whose formulas multiply
// tiny and huge exponentials that only cancel on paper.

namespace ruvola {

// exp(x^2), with x^2 carried to twice the precision of a double, so the
// result keeps the accuracy of std::exp (about 1 ulp) however large x^2 is;
// std::exp(x * x) loses x^2 ulps to the rounding of its argument. Infinity
// once the result overflows (|x| above about 26.6).
double ExpSquare(double x);

// exp(-x^2) in the same way; 0 once it underflows (|x| above about 27.3).
double ExpMinusSquare(double x);

// The scaled complementary error function erfcx(x) = exp(x^2) erfc(x).
// For 0 <= x < 10 the product of std::erfc and ExpSquare (a few ulps); from
// 10 on the asymptotic series 1/(x sqrt(pi)) sum (-1)^k (2k-1)!! / (2x^2)^k,
// summed until a term falls below 1e-17 of the sum (at most 14 terms; the
// error of the series is below its first omitted term). Negative x use
// erfcx(x) = 2 exp(x^2) - erfcx(-x), which overflows below about -26.6.
// Not a number stays not a number; erfcx(+inf) = 0.
double Erfcx(double x);

// The scaled repeated integrals of erfc: out[n] = exp(x^2) i^n erfc(x) for
// n = 0 .. out.size() - 1 and x >= 0, where i^0 erfc = erfc and
// i^n erfc(x) = integral from x to infinity of i^(n-1) erfc. They are the
// Taylor coefficients of erfcx: erfcx(x + h) = sum (-2h)^n out[n].
//
// The recurrence i^n erfc = (i^(n-2) erfc - 2x i^(n-1) erfc) / (2n) loses
// digits upward as x grows, since i^n erfc(x) is its smallest solution. So:
// for x <= 1 it is run upward from erfcx and 1/sqrt(pi) - x erfcx (the
// relative error grows to about 30 ulps at n = 3 and x = 1, and with n as
// exp(2x sqrt(2n)) ulps); above 1 the ratios out[n] / out[n-1] are taken
// downward from an index far enough above the last one asked (Miller's
// method: an error in the starting ratio shrinks by exp(-2x) per unit of
// sqrt(2n), so the start is put where it has shrunk below 1e-17), which
// leaves every entry within a few ulps of erfcx(x) times the exact ratios.
// x = +inf gives zeros.
void ScaledRepeatedErfc(double x, std::span<double> out);

// The same by the upward recurrence at every x: out[n] then carries a
// relative error of roughly exp(2x sqrt(2n)) ulps, which a sum that weights
// out[n] by tau^n with tau <= 0.1 keeps to a few ulps up to x = 2.5 (where
// Miller's method would take over a hundred steps).
void ScaledRepeatedErfcUpward(double x, std::span<double> out);

}  // namespace ruvola
