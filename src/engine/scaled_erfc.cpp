#include "engine/scaled_erfc.h"

#include <cmath>
#include <cstddef>

namespace ruvola {

namespace {

constexpr double kSqrtPi = 1.7724538509055160273;
constexpr double kInverseSqrtPi = 0.56418958354775628695;

// From here on the asymptotic series of erfcx needs at most 14 terms, and
// std::erfc would soon underflow.
constexpr double kAsymptoticFrom = 10.0;

// log(1e17) and a margin for the starting ratio's error: what Miller's
// method must shrink that error by.
constexpr double kMillerDamping = 41.0;

}  // namespace

double ExpSquare(double x) {
    const double hi = x * x;
    if (!std::isfinite(hi)) return hi;
    // hi + lo is x^2 exactly; exp(lo) is 1 + lo to far below an ulp.
    const double lo = std::fma(x, x, -hi);
    return std::exp(hi) * (1 + lo);
}

double ExpMinusSquare(double x) {
    const double hi = x * x;
    if (!std::isfinite(hi)) return std::isnan(hi) ? hi : 0.0;
    const double lo = std::fma(x, x, -hi);
    return std::exp(-hi) * (1 - lo);
}

double Erfcx(double x) {
    if (std::isnan(x)) return x;
    if (x < 0) return 2 * ExpSquare(x) - Erfcx(-x);
    if (x < kAsymptoticFrom) return std::erfc(x) * ExpSquare(x);
    if (std::isinf(x)) return 0.0;
    // 1 / (2x^2) underflows to 0 for a huge x, which leaves the first term.
    const double y = 0.5 / x / x;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 20; ++k) {
        term *= -(2 * k - 1) * y;
        sum += term;
        if (std::fabs(term) < 1e-17 * sum) break;
    }
    return sum / x / kSqrtPi;
}

void ScaledRepeatedErfcUpward(double x, std::span<double> out) {
    const std::size_t n = out.size();
    if (n == 0) return;
    out[0] = Erfcx(x);
    if (n == 1) return;
    if (std::isinf(x)) {
        for (double& v : out)
            v = 0.0;
        return;
    }
    out[1] = kInverseSqrtPi - x * out[0];
    for (std::size_t k = 2; k < n; ++k)
        out[k] = (out[k - 2] - 2 * x * out[k - 1]) / (2.0 * static_cast<double>(k));
}

void ScaledRepeatedErfc(double x, std::span<double> out) {
    const std::size_t n = out.size();
    if (n == 0) return;
    out[0] = Erfcx(x);
    if (n == 1) return;
    if (std::isinf(x)) {
        for (double& v : out)
            v = 0.0;
        return;
    }
    if (x <= 1) {
        ScaledRepeatedErfcUpward(x, out);
        return;
    }
    // Ratios rho_k = out[k] / out[k-1] satisfy rho_k = 1 / (2x + 2(k+1) rho_(k+1)).
    // Started at the fixed point of that map far above n, the error of the
    // start shrinks by a factor 2k rho_k rho_(k-1) per step, below
    // exp(-2x (sqrt(2 start) - sqrt(2n)) * 0.88) in all: the start is put
    // where that is below exp(-kMillerDamping).
    const double reach = std::sqrt(2.0 * static_cast<double>(n)) + kMillerDamping / (1.76 * x);
    const auto start = static_cast<std::size_t>(reach * reach / 2) + 2;
    double rho = 1 / (x + std::sqrt(x * x + 2.0 * static_cast<double>(start + 2)));
    for (std::size_t k = start; k >= n; --k)
        rho = 1 / (2 * x + 2.0 * static_cast<double>(k + 1) * rho);
    // rho is now rho_n; the ratios below n go into `out` and are multiplied
    // up from out[0] afterwards.
    for (std::size_t k = n - 1; k >= 1; --k) {
        rho = 1 / (2 * x + 2.0 * static_cast<double>(k + 1) * rho);
        out[k] = rho;
    }
    for (std::size_t k = 1; k < n; ++k)
        out[k] *= out[k - 1];
}

}  // namespace ruvola
