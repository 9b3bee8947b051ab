/*
 * Fits and evaluates a piecewise Chebyshev interpolant. The constructor samples a panel at the
 * places Point gives, and Fit turns those samples into coefficients and reports whether they have
 * settled. Evaluation then finds the panel holding x and sums its series. Fitting and sampling
 * share one cosine table, so sample order must match Point's.
 */
#include "engine/chebyshev_panels.h"

#include <algorithm>

namespace ruvola {

namespace {

constexpr double kPi = 3.14159265358979323846;

// cos(pi m / kDegree) for m = 0 .. 2 kDegree - 1.
const std::array<double, 2 * ChebyshevPanels::kDegree>& Cosines() {
    static const std::array<double, 2 * ChebyshevPanels::kDegree> table = [] {
        std::array<double, 2 * ChebyshevPanels::kDegree> c{};
        for (std::size_t m = 0; m < c.size(); ++m)
            c[m] = std::cos(kPi * static_cast<double>(m) / ChebyshevPanels::kDegree);
        return c;
    }();
    return table;
}

}  // namespace

double ChebyshevPanels::Point(double lo, double hi, std::size_t j) {
    // Ends are returned exactly, since the formula below could round them off the panel's edge.
    if (j == 0) return hi;
    if (j == kDegree) return lo;
    return (lo + hi) / 2 + (hi - lo) / 2 * Cosines()[j];
}

bool ChebyshevPanels::Fit(Panel& panel, std::span<const double, kDegree + 1> samples,
                          double absolute, double relative) {
    const auto& cosines = Cosines();
    constexpr std::size_t n = kDegree;
    double scale = 0.0;
    for (const double v : samples)
        scale = std::max(scale, std::fabs(v));
    for (std::size_t k = 0; k <= n; ++k) {
        double sum = (samples[0] + ((k % 2 == 0) ? samples[n] : -samples[n])) / 2;
        // The cosine repeats every 2n steps: j = 5, k = 20 gives 100, read at entry 36.
        for (std::size_t j = 1; j < n; ++j)
            sum += samples[j] * cosines[(j * k) % (2 * n)];
        panel.coefficients[k] = sum * 2 / static_cast<double>(n);
    }
    panel.coefficients[0] /= 2;
    panel.coefficients[n] /= 2;
    // Three coefficients, because an even or odd function has every other one near zero.
    const double tail =
        std::max({std::fabs(panel.coefficients[n - 2]), std::fabs(panel.coefficients[n - 1]),
                  std::fabs(panel.coefficients[n])});
    return tail <= absolute + relative * scale;
}

double ChebyshevPanels::operator()(double x) const {
    if (panels_.empty()) return 0.0;
    // An x on a shared edge falls to the right-hand panel; the last edge finds none, hence the
    // step back.
    auto it = std::upper_bound(panels_.begin(), panels_.end(), x,
                               [](double v, const Panel& p) { return v < p.hi; });
    if (it == panels_.end()) --it;
    const Panel& p = *it;
    const double clamped = std::clamp(x, p.lo, p.hi);
    // Maps the panel to [-1, 1].
    const double u = (2 * clamped - p.lo - p.hi) / (p.hi - p.lo);
    // Clenshaw's recurrence.
    double b1 = 0.0;
    double b2 = 0.0;
    for (std::size_t k = kDegree; k >= 1; --k) {
        const double b0 = p.coefficients[k] + 2 * u * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    return p.coefficients[0] + u * b1 - b2;
}

}  // namespace ruvola
