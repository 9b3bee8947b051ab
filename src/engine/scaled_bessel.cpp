/*
 * Computes both scaled functions together, by one shared power series loop up to x = 20 and beyond
 * that by two calls of AsymptoticSum, which leaves the factor 1 / sqrt(2 pi x) for the caller to
 * divide in.
 */
#include "engine/scaled_bessel.h"

#include <cmath>

namespace ruvola {

namespace {

constexpr double kAsymptoticFrom = 20.0;
constexpr double kTwoPi = 6.283185307179586477;

// exp(-x) I_v(x) sqrt(2 pi x) for a large x: 1 - (4v^2 - 1) / (8x) + ...
double AsymptoticSum(double v, double x) {
    // At x = 25 the first correction is +1/200 for order 0 (mu = 0) and -3/200 for order 1 (mu =
    // 4).
    const double mu = 4 * v * v;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 80; ++k) {
        const double odd = 2.0 * k - 1;
        const double next = -term * (mu - odd * odd) / (8.0 * k * x);
        if (std::fabs(next) >= std::fabs(term)) break;  // past the smallest term
        term = next;
        sum += term;
        if (std::fabs(term) < 1e-17 * std::fabs(sum)) break;
    }
    return sum;
}

}  // namespace

ScaledBessel ScaledBesselI0I1(double x) {
    if (std::isnan(x)) return {x, x};
    if (std::isinf(x)) return {0.0, 0.0};
    if (x <= kAsymptoticFrom) {
        const double y = x * x / 4;
        double t0 = 1.0;  // y^k / (k!)^2
        double t1 = 1.0;  // y^k / (k! (k+1)!)
        double s0 = 1.0;
        double s1 = 1.0;
        for (int k = 1; k <= 60; ++k) {
            t0 *= y / (static_cast<double>(k) * k);
            t1 *= y / (static_cast<double>(k) * (k + 1));
            s0 += t0;
            s1 += t1;
            if (t0 < 1e-17 * s0 && t1 < 1e-17 * s1) break;
        }
        const double scale = std::exp(-x);
        return {scale * s0, scale * s1};
    }
    const double root = std::sqrt(kTwoPi * x);
    // The factor 2 / x turns I1 into I1 / (x / 2), the form the power series gives directly.
    return {AsymptoticSum(0, x) / root, 2 * AsymptoticSum(1, x) / root / x};
}

}  // namespace ruvola
