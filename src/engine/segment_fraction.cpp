#include "engine/segment_fraction.h"

#include <cmath>

namespace ruvola {
namespace {

constexpr double kE = 2.718281828459045;
constexpr double kThreePi = 9.42477796076938;

// Interval count: 20 per well distance of stretch, rounded, within 40..100.
// Worked out in floating point and clamped before the conversion, so that an
// extreme or undefined ratio cannot overflow the integer.
int IntervalCount(double a, double b, double x) {
    const double q = std::trunc(b - a) / x;
    double m = std::trunc(std::fabs(q) * 20 + 0.5);
    if (!(m >= 40)) m = 40;  // also catches NaN
    if (m > 100) m = 100;
    return static_cast<int>(m);
}

double Sample(double z, double x2, double d) {
    const double r2 = x2 + z * z;
    const double arg = r2 / d;
    if (arg > 60) return 0.0;  // below 1e-26 of the peak: not worth a power
    return std::pow(kE, -arg) / r2;
}

}  // namespace

double SegmentFraction(double a, double b, double x, double diffusionLengthSquared) {
    if (x == 0) return 0.0;
    const double d = diffusionLengthSquared;
    const double x2 = x * x;
    const int m = IntervalCount(a, b, x);
    const double h = (b - a) / m;

    // Simpson weights 1, 4, 2, 4, ..., 1, applied as they fall even when m is odd.
    // The samples are summed as they are made: no buffer.
    double s = Sample(a, x2, d) + Sample(a + m * h, x2, d);
    for (int j = 1; j < m; ++j) {
        const double f = Sample(a + j * h, x2, d);
        s += (j % 2 == 1) ? 4 * f : 2 * f;
    }
    if (s < 1e-33) return 0.0;
    return x * h * s / kThreePi;  // x/pi * h/3 * s
}

}  // namespace ruvola
