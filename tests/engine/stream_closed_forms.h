#pragma once

// Independent closed forms of stream depletion for the engine tests, computed
// with the C library's erfc and exp and plain quadrature, without any engine
// code.

#include <cmath>
#include <functional>

namespace ruvola::test {

inline constexpr double kGallonsPerCubicFoot = 7.48051945;

// Hydraulic diffusivity T/S in square feet per day, T given in gallons per day
// per foot.
inline double Diffusivity(double transmissivityGpdFt, double specificYield) {
    return transmissivityGpdFt / kGallonsPerCubicFoot / specificYield;
}

// Fraction of the pumping a whole straight stream loses t days after a well at
// distance x starts: erfc(sqrt(x^2 / (4 (T/S) t))).
inline double InfiniteAquiferRate(double x, double diffusivity, double t) {
    return std::erfc(std::sqrt(x * x / (4 * diffusivity * t)));
}

// The same for a parallel impermeable boundary w beyond the stream: the
// alternating image series, summed until its terms vanish.
inline double AlluvialAquiferRate(double x, double w, double diffusivity, double t) {
    const double sqrtD = std::sqrt(4 * diffusivity * t);
    double sum = 0.0;
    for (int j = 0;; ++j) {
        const double sign = j % 2 == 0 ? 1.0 : -1.0;
        const double near = std::erfc((2 * j * w + x) / sqrtD);
        const double far = std::erfc(((2 * j + 2) * w - x) / sqrtD);
        sum += sign * (near + far);
        if (near + far < 1e-18) return sum;
    }
}

// (x/pi) * integral from a to b of exp(-(x^2 + z^2)/D) / (x^2 + z^2) dz by a
// fine composite Simpson rule: what the stretch a..b of the stream loses.
inline double StretchRate(double a, double b, double x, double d, int intervals = 20000) {
    const double h = (b - a) / intervals;
    auto f = [&](double z) { return std::exp(-(x * x + z * z) / d) / (x * x + z * z); };
    double s = f(a) + f(b);
    for (int j = 1; j < intervals; ++j)
        s += (j % 2 ? 4 : 2) * f(a + j * h);
    return x / M_PI * h / 3 * s;
}

// (1/t) * integral from 0 to t of rate(tau) d tau, for a rate that starts at 0.
inline double TimeAverage(const std::function<double(double)>& rate, double t,
                          int intervals = 4000) {
    const double h = t / intervals;
    double s = rate(t);  // rate(0) is 0
    for (int j = 1; j < intervals; ++j)
        s += (j % 2 ? 4 : 2) * rate(j * h);
    return h / 3 * s / t;
}

}  // namespace ruvola::test
