#include "engine/streambed_resistance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "engine/scaled_erfc.h"

namespace ruvola {

namespace {

// Below these values of tau the Taylor series is summed (see the header).
constexpr double kRateSeriesBelow = 0.1;
constexpr double kVolumeSeriesBelow = 0.5;

// Up to here the rate's series may take the repeated integrals by the
// upward recurrence (see ScaledRepeatedErfcUpward).
constexpr double kUpwardUpTo = 2.5;

// exp(-a^2) underflows past this: nothing has reached the stream yet.
constexpr double kUnderflowA = 27.3;

constexpr std::size_t kMaxTerms = 64;

// tau = 2b J1/J0, with J1/J0 taken from the fixed point of its continued
// fraction, 1/(a + sqrt(a^2 + 2)): at most 26% above the exact ratio (at
// a = 0), and exact as a grows. Enough to choose a branch and a length.
double TauEstimate(double a, double b) {
    return 2 * b / (a + std::sqrt(a * a + 2));
}

// Entries of J a series from `first` needs for its terms, which shrink by a
// factor tau or faster, to fall below 1e-17 of the first, with a margin.
std::size_t SeriesLength(double tau, std::size_t first) {
    if (!(tau > 0)) return first + 1;
    const double terms = std::ceil(39.2 / -std::log(tau)) + 4;
    const std::size_t length = first + static_cast<std::size_t>(std::min(terms, 64.0));
    return std::min(length, kMaxTerms);
}

// sum_(n >= first) (-2b)^(n - first) j[n], until a term no longer changes it.
double TaylorTail(std::span<const double> j, std::size_t first, double b) {
    const double ratio = -2 * b;
    double power = 1.0;
    double sum = 0.0;
    for (std::size_t n = first; n < j.size(); ++n) {
        const double term = power * j[n];
        sum += term;
        if (std::fabs(term) <= 1e-17 * std::fabs(sum)) break;
        power *= ratio;
    }
    return sum;
}

}  // namespace

DepletionFractions StreambedFractions(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    if (!(b > 0) || a > kUnderflowA) return {0.0, 0.0};
    const double scale = ExpMinusSquare(a);
    const double tau = TauEstimate(a, b);
    if (tau > kVolumeSeriesBelow) {
        std::array<double, 3> j{};
        ScaledRepeatedErfc(a, j);
        const double x = Erfcx(a + b);
        // An infinite b leaves 4 J2, the infinite aquifer's volume.
        const double volume = scale * (4 * j[2] - 2 * j[1] / b + (j[0] - x) / b / b);
        return {std::erfc(a) - scale * x, volume};
    }
    std::array<double, kMaxTerms> table{};
    const std::span<double> j(table.data(), SeriesLength(tau, 3));
    ScaledRepeatedErfc(a, j);
    return {scale * 2 * b * TaylorTail(j, 1, b), scale * 8 * b * TaylorTail(j, 3, b)};
}

double StreambedRate(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    if (!(b > 0) || a > kUnderflowA) return 0.0;
    const double tau = TauEstimate(a, b);
    if (tau > kRateSeriesBelow) return std::erfc(a) - ExpMinusSquare(a) * Erfcx(a + b);
    std::array<double, kMaxTerms> table{};
    const std::span<double> j(table.data(), SeriesLength(tau, 1));
    if (a <= kUpwardUpTo) {
        ScaledRepeatedErfcUpward(a, j);
    } else {
        ScaledRepeatedErfc(a, j);
    }
    return ExpMinusSquare(a) * 2 * b * TaylorTail(j, 1, b);
}

DepletionFractions StreambedResistance(double tDays, double transmissivityFt2PerDay,
                                       double storativity, double distanceFeet,
                                       double conductanceFeetPerDay) {
    const double t = tDays;
    const double tr = transmissivityFt2PerDay;
    const double s = storativity;
    // A product that overflows or underflows leaves a at 0 or +inf and b at
    // +inf or 0, where the fractions take their limits.
    const double a = distanceFeet * std::sqrt(s / (4 * tr * t));
    const double b = conductanceFeetPerDay * std::sqrt(t / (4 * s * tr));
    return StreambedFractions(a, b);
}

}  // namespace ruvola
