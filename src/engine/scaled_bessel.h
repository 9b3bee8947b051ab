#pragma once

// The modified Bessel functions of the first kind of orders 0 and 1, scaled
// by exp(-x) so that they stay finite for every x: the aquitard's drainage
// front is written with them.

namespace ruvola {

struct ScaledBessel {
    double i0 = 0.0;           // exp(-x) I0(x)
    double i1OverHalfX = 0.0;  // exp(-x) I1(x) / (x / 2), which is 1 at x = 0
};

// Both for x >= 0 (+inf gives zeros). Up to x = 20 the power series
// I0 = sum y^k / (k!)^2 and I1 / (x/2) = sum y^k / (k! (k+1)!), y = x^2 / 4,
// whose terms are all positive (a few ulps; at most 45 terms); beyond, the
// asymptotic series exp(-x) I_v(x) ~ sum_k (-1)^k a_k(v) / x^k / sqrt(2 pi x),
// summed until a term falls below 1e-17 of the sum, which it does before the
// terms start to grow again (the smallest is about exp(-2x) < 5e-18).
ScaledBessel ScaledBesselI0I1(double x);

}  // namespace ruvola
