#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

// Adaptive Gauss-Kronrod (7, 15) quadrature of a smooth function over an
// interval split at given points: the panel with the largest estimated error
// is halved until the estimates add up to less than the tolerance. Used for
// integrals whose integrand has a few narrow features at known places.

namespace ruvola {

namespace kronrod {

// The Kronrod nodes on [0, 1) from the outside in (the last is the centre),
// their weights, and the Gauss weights of nodes 1, 3, 5 and of the centre.
inline constexpr std::array<double, 8> kNodes = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
inline constexpr std::array<double, 8> kKronrodWeights = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
inline constexpr std::array<double, 4> kGaussWeights = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

struct Panel {
    double lo = 0.0;
    double hi = 0.0;
    double value = 0.0;
    double error = 0.0;
};

// One panel, with the error estimate of the classic implementations: the
// difference of the two rules, scaled down where the integrand is smooth
// on the panel, and never below 50 ulps of the integral of |f|.
template <typename Integrand>
Panel Integrate(const Integrand& f, double lo, double hi) {
    const double centre = (lo + hi) / 2;
    const double half = (hi - lo) / 2;
    std::array<double, 7> left{};
    std::array<double, 7> right{};
    const double fc = f(centre);
    double gauss = fc * kGaussWeights[3];
    double sum = fc * kKronrodWeights[7];
    double absolute = std::fabs(sum);
    for (std::size_t j = 0; j < 7; ++j) {
        const double dx = half * kNodes[j];
        left[j] = f(centre - dx);
        right[j] = f(centre + dx);
        const double pair = left[j] + right[j];
        sum += kKronrodWeights[j] * pair;
        absolute += kKronrodWeights[j] * (std::fabs(left[j]) + std::fabs(right[j]));
        if (j % 2 == 1) gauss += kGaussWeights[j / 2] * pair;
    }
    const double mean = sum / 2;
    double spread = kKronrodWeights[7] * std::fabs(fc - mean);
    for (std::size_t j = 0; j < 7; ++j)
        spread += kKronrodWeights[j] * (std::fabs(left[j] - mean) + std::fabs(right[j] - mean));
    Panel p{lo, hi, sum * half, std::fabs((sum - gauss) * half)};
    spread *= std::fabs(half);
    absolute *= std::fabs(half);
    if (spread != 0 && p.error != 0)
        p.error = spread * std::min(1.0, std::pow(200 * p.error / spread, 1.5));
    p.error = std::max(p.error, 50 * std::numeric_limits<double>::epsilon() * absolute);
    return p;
}

}  // namespace kronrod

// The integral of f from breaks.front() to breaks.back() (breaks ascending;
// empty stretches are skipped), its panels halved until the estimated error
// is below relativeTolerance x (|result| + besides) or 1e-300, `besides`
// being what the caller adds to the result. At most MaxPanels panels: a
// function that will not settle (a non-number, say) gets the estimate it has
// then, so the cost is bounded whatever f does.
template <std::size_t MaxPanels = 200, typename Integrand>
double AdaptiveKronrod(const Integrand& f, std::span<const double> breaks, double relativeTolerance,
                       double besides = 0.0) {
    std::array<kronrod::Panel, MaxPanels> panels;
    std::size_t count = 0;
    for (std::size_t k = 1; k < breaks.size() && count < MaxPanels; ++k) {
        if (breaks[k] > breaks[k - 1])
            panels[count++] = kronrod::Integrate(f, breaks[k - 1], breaks[k]);
    }
    for (;;) {
        double value = 0.0;
        double error = 0.0;
        std::size_t worst = 0;
        for (std::size_t k = 0; k < count; ++k) {
            value += panels[k].value;
            error += panels[k].error;
            if (panels[k].error > panels[worst].error) worst = k;
        }
        const double tolerance =
            std::max(relativeTolerance * (std::fabs(value) + std::fabs(besides)), 1e-300);
        if (!(error > tolerance) || count == 0 || count == MaxPanels) return value;
        const kronrod::Panel split = panels[worst];
        const double middle = (split.lo + split.hi) / 2;
        if (!(middle > split.lo && middle < split.hi)) return value;  // as fine as doubles go
        panels[worst] = kronrod::Integrate(f, split.lo, middle);
        panels[count++] = kronrod::Integrate(f, middle, split.hi);
    }
}

}  // namespace ruvola
