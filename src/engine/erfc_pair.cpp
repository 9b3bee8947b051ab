#include "engine/erfc_pair.h"

#include <cmath>
#include <limits>

namespace ruvola {
namespace {

// Results are compared digit for digit with earlier runs, so the constants are
// the decimal ones those runs used and the exponential is a power of kE rather
// than std::exp.
constexpr double kE = 2.718281828459045;
constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-14;

// Neither sum ever needs this many terms where it can end: the series of erf
// takes about e u^2 terms (under 2,200 wherever its terms stay finite), the
// continued fraction from u = 2 on about fifty. Past it the terms have
// overflowed (the series at a large negative u), and the sum is not a number.
constexpr int kMaxTerms = 10'000;

const double kSqrtPi = std::sqrt(kPi);

// volume = (2u^2 + 1) e - 2u kE^(-u^2) / sqrt(pi), with u^2 held as a double.
double VolumeFraction(double u, double u2, double e) {
    return (2 * u2 + 1) * e - 2 * u * std::pow(kE, -u2) / kSqrtPi;
}

ErfcValues SeriesWithoutCutOff(double u) {
    const double u2 = u * u;
    double term = u;
    double sum = u;
    // Stops after the first term not above the tolerance (that term included).
    // Written as "continue while above" so that a NaN argument ends the loop.
    for (int k = 1;; ++k) {
        term = term * -u2 * (2.0 * k - 1) / (k * (2.0 * k + 1));
        sum += term;
        if (!(std::fabs(term) > kTolerance)) break;
        if (k == kMaxTerms) {
            sum = std::numeric_limits<double>::quiet_NaN();
            break;
        }
    }
    const double e = 1 - 2 * sum / kSqrtPi;
    return {e, VolumeFraction(u, u2, e)};
}

}  // namespace

ErfcValues SeriesErfcPair(double u) {
    if (u > 3.9) return {0.0, 0.0};
    return SeriesWithoutCutOff(u);
}

ErfcValues FractionErfcPair(double u) {
    if (u < 2) return SeriesWithoutCutOff(u);

    // f = 1/(u + 2/(2u + 3/(u + 4/(2u + ...)))) by the forward recurrence of its
    // convergents A(k)/B(k); partial numerators k, partial denominators u at odd
    // and 2u at even positions. From u = 2 on, about fifty terms at most, and
    // A and B stay far below overflow.
    double a0 = 0.0, b0 = 1.0;  // A(k-2), B(k-2)
    double a1 = 1.0, b1 = u;    // A(k-1), B(k-1)
    double f = 1 / u;
    if (!(f < kTolerance)) {
        for (int k = 2;; ++k) {
            const double bk = u * (2 - k % 2);
            const double a2 = bk * a1 + k * a0;
            const double b2 = bk * b1 + k * b0;
            a0 = a1;
            b0 = b1;
            a1 = a2;
            b1 = b2;
            const double next = a2 / b2;
            const double change = std::fabs(next - f);
            f = next;
            if (!(change >= kTolerance)) break;  // also ends on NaN
            if (k == kMaxTerms) break;
        }
    }
    const double u2 = u * u;
    const double e = 2 * std::pow(kE, -u2) / ((2 * u + f) * kSqrtPi);
    return {e, VolumeFraction(u, u2, e)};
}

}  // namespace ruvola
