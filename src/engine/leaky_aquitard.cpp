#include "engine/leaky_aquitard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/chebyshev_panels.h"
#include "engine/kronrod_quadrature.h"
#include "engine/scaled_bessel.h"

namespace ruvola {

namespace {

// exp(-a^2) underflows past this: the streambed fraction is 0.
constexpr double kUnderflowA = 27.3;

// What the adaptive quadrature in theta aims for, relative to e.
constexpr double kRelativeTolerance = 1e-13;

// Past this kappa the front of g is a step (see the header).
constexpr double kStepKappa = 1e24;
// Beyond this eps the front of g is at alpha = 1 to within a double (it is
// 1 - 1/(2 eps) there), and a larger one would ask the quadrature to
// resolve a front narrower than that.
constexpr double kMaxEpsilon = 1e16;

// log(e / e5) is fitted from where a falls to this (e5 ~ 1e-295) on, on
// panels at most two units of log t wide, to within 1e-13 (plus 1e-13 of its
// largest value on the panel).
constexpr double kFitFromA = 26.0;
constexpr double kFitPanelWidth = 2.0;
constexpr double kFitTolerance = 1e-13;
// Below this b the streambed fractions are proportional to b.
constexpr double kSmallestB = 1e-100;
// e / e5 is taken as at least this: e is then 0 for all purposes.
constexpr double kSmallestRatio = 1e-300;

// Gauss-Legendre nodes and weights on [-1, 1], the positive half.
constexpr std::array<double, 2> kLegendre4Nodes = {0.3399810435848562648, 0.8611363115940525752};
constexpr std::array<double, 2> kLegendre4Weights = {0.6521451548625461426, 0.3478548451374538574};
constexpr std::array<double, 4> kLegendre8Nodes = {0.1834346424956498049, 0.5255324099163289858,
                                                   0.7966664774136267396, 0.9602898564975362317};
constexpr std::array<double, 4> kLegendre8Weights = {0.3626837833783619830, 0.3137066458778872873,
                                                     0.2223810344533744706, 0.1012285362903762592};

template <std::size_t N, typename Function>
double Legendre(const Function& f, double lo, double hi, const std::array<double, N>& nodes,
                const std::array<double, N>& weights) {
    const double mid = (lo + hi) / 2;
    const double half = (hi - lo) / 2;
    double sum = 0.0;
    for (std::size_t k = 0; k < N; ++k)
        sum += weights[k] * (f(mid - half * nodes[k]) + f(mid + half * nodes[k]));
    return sum * half;
}

// The integral of f (a function of s = log t) from s0 to s1, where the
// aquifer's a is at most `a` at s0 and falls after it. The integrands here
// vary like erfc(a), whose logarithm changes by a^2 per unit of s: panels no
// longer than min(1/8, 1/a^2), each with 8 Gauss-Legendre nodes (4 once they
// are shorter than 0.01), integrate them to far below 1e-12.
template <typename Function>
double LogTimeIntegral(const Function& f, double s0, double s1, double a) {
    if (!(s1 > s0)) return 0.0;
    const double longest = std::min(0.125, 1 / std::max(a * a, 1.0));
    const double pieces = std::ceil((s1 - s0) / longest);
    const auto count = static_cast<std::size_t>(std::min(pieces, 1e6));
    const double step = (s1 - s0) / static_cast<double>(count);
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double lo = s0 + step * static_cast<double>(k);
        const double hi = k + 1 == count ? s1 : lo + step;
        sum += step > 0.01 ? Legendre(f, lo, hi, kLegendre8Nodes, kLegendre8Weights)
                           : Legendre(f, lo, hi, kLegendre4Nodes, kLegendre4Weights);
    }
    return sum;
}

// The rate at one time, in the dimensionless numbers of the header, and the
// streambed's fractions it is built on.
class AquitardKernel {
  public:
    explicit AquitardKernel(const LeakyAquitardAquifer& aq) {
        const double tr = aq.transmissivity;
        const double s = aq.storativity;
        const double lambda =
            aq.aquitardConductivity * aq.streamWidth / aq.streambedToAquitardBottom;
        aPerRootT_ = aq.distance * std::sqrt(s / (4 * tr));
        bPerRootT_ = lambda / std::sqrt(4 * s * tr);
        kappaPerT_ = aq.aquitardConductivity / aq.aquitardThickness / s;
        epsilon_ = std::min(s / aq.aquitardSpecificYield, kMaxEpsilon);
        rootEpsilon_ = std::sqrt(epsilon_);
        front_ = std::atan(1 / rootEpsilon_);
    }

    double Rate(double t) const {
        if (!(t > 0)) return 0.0;
        const double a = aPerRootT_ / std::sqrt(t);
        const double b = bPerRootT_ * std::sqrt(t);
        const double e5 = StreambedRate(a, b);
        if (e5 == 0.0 || std::isnan(e5)) return e5;
        const double kappa = kappaPerT_ * t;
        if (!(kappa > 0)) return e5;
        if (kappa > kStepKappa) return StreambedRate(a / std::cos(front_), b * std::cos(front_));
        const double direct = std::exp(-kappa) * e5;
        const auto integrand = [&](double theta) {
            const double c = std::cos(theta);
            const double s = std::sin(theta);
            const double psi = StreambedRate(a / c, b * c);
            if (psi == 0.0) return 0.0;
            const double gap = rootEpsilon_ * s - c;
            const double front = std::exp(-kappa * gap * gap);  // 0 away from the front
            if (front == 0.0) return 0.0;
            const ScaledBessel bessel = ScaledBesselI0I1(2 * kappa * rootEpsilon_ * s * c);
            const double g = 2 * kappa * c * s * front *
                             (bessel.i0 + epsilon_ * kappa * c * c * bessel.i1OverHalfX);
            return psi * g;
        };
        // Below cos theta = a / 27.3 the streambed fraction is 0.
        const double top = a >= kUnderflowA ? 0.0 : std::acos(a / kUnderflowA);
        std::array<double, 16> breaks{};
        std::size_t n = 0;
        const auto add = [&](double theta) {
            if (theta > 0 && theta < top) breaks[n++] = theta;
        };
        breaks[n++] = 0.0;
        const double width = 1 / std::sqrt(kappa * (1 + epsilon_));
        if (width < 0.1) {
            for (const double k : {-12.0, -4.0, 0.0, 4.0, 12.0})
                add(front_ + k * width);
        }
        if (a > 1) {
            for (const double k : {1.0, 3.0, 6.0})
                add(k / a);
        }
        breaks[n++] = top;
        std::sort(breaks.begin(), breaks.begin() + static_cast<std::ptrdiff_t>(n));
        const double rest = AdaptiveKronrod(integrand, std::span<const double>(breaks.data(), n),
                                            kRelativeTolerance, direct);
        return direct + rest;
    }

    double AAt(double t) const { return aPerRootT_ / std::sqrt(t); }
    double BAt(double t) const { return bPerRootT_ * std::sqrt(t); }
    double StreambedRateAt(double t) const { return StreambedRate(AAt(t), BAt(t)); }
    DepletionFractions StreambedAt(double t) const { return StreambedFractions(AAt(t), BAt(t)); }
    // The time at which a has fallen to `a` (0 when it is never that large).
    double TimeOfA(double a) const { return (aPerRootT_ / a) * (aPerRootT_ / a); }
    // Whether the stream takes water at all (a conductance above 0).
    bool Streams() const { return bPerRootT_ > 0; }
    // The same aquifer with b at least `bPerRootT` sqrt(t).
    AquitardKernel WithStreambedAtLeast(double bPerRootT) const {
        AquitardKernel k = *this;
        k.bPerRootT_ = std::max(k.bPerRootT_, bPerRootT);
        return k;
    }

  private:
    double aPerRootT_ = 0.0;  // a = aPerRootT_ / sqrt(t)
    double bPerRootT_ = 0.0;  // b = bPerRootT_ sqrt(t)
    double kappaPerT_ = 0.0;  // kappa = kappaPerT_ t
    double epsilon_ = 0.0;    // S / sigma
    double rootEpsilon_ = 0.0;
    double front_ = 0.0;  // theta of the front of g
};

}  // namespace

double LeakyAquitardRate(const LeakyAquitardAquifer& aquifer, double tDays) {
    return AquitardKernel(aquifer).Rate(tDays);
}

void LeakyAquitardFractions(const LeakyAquitardAquifer& aquifer, std::span<const double> tDays,
                            std::span<double> rate, std::span<double> volume) {
    const AquitardKernel kernel(aquifer);
    const std::size_t n = tDays.size();
    double tMin = std::numeric_limits<double>::infinity();
    double tMax = 0.0;
    for (const double t : tDays) {
        if (t > 0 && std::isfinite(t)) {
            tMin = std::min(tMin, t);
            tMax = std::max(tMax, t);
        }
    }
    // The fit runs in log t from where e5 becomes a normal number (a = 26),
    // or from a millionth of the first time (before which the aquitard's
    // share of e, growing at least as fast as t^(3/2), takes under 1e-15 of
    // the volume), up to the last time. Earlier times take the ratio at
    // that edge.
    const double lo = std::max(kernel.TimeOfA(kFitFromA), tMin * 1e-6);
    const bool fitted = tMax > lo * (1 + 1e-9) && kernel.Streams();
    const double sLo = fitted ? std::log(lo) : 0.0;
    const double sHi = fitted ? std::log(tMax) : 1.0;
    // log(e / e5), which is smooth in log t and keeps e's relative accuracy
    // even where the aquitard takes nearly everything. Both e and e5 are
    // proportional to the streambed's b while it is small, so a b too small
    // for their digits to survive is raised for the ratio.
    const AquitardKernel ratioKernel = kernel.WithStreambedAtLeast(kSmallestB / std::sqrt(tMax));
    const auto logRatio = [&](double s) {
        const double t = std::exp(s);
        const double e5 = ratioKernel.StreambedRateAt(t);
        if (!(e5 > 0)) return 0.0;
        return std::log(std::max(ratioKernel.Rate(t) / e5, kSmallestRatio));
    };
    const ChebyshevPanels logR =
        fitted ? ChebyshevPanels(logRatio, sLo, sHi, kFitPanelWidth, kFitTolerance, kFitTolerance)
               : ChebyshevPanels([](double) { return 0.0; }, 0.0, 1.0, 1.0, 1.0, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = tDays[i];
        if (!(t > 0)) {
            rate[i] = 0.0;
            volume[i] = 0.0;
            continue;
        }
        const DepletionFractions e5 = kernel.StreambedAt(t);
        rate[i] = fitted ? e5.rate * std::exp(logR(std::log(t))) : kernel.Rate(t);
        volume[i] = e5.volume;
    }
    if (!fitted) return;

    // v = v5 - C(t) / t, C(t) = integral from lo to t of (1 - r) e5 d tau,
    // taken in s = log tau over the sorted times.
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (tDays[i] > lo && std::isfinite(tDays[i])) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return tDays[x] < tDays[y]; });
    const auto deficit = [&](double s) {
        const double t = std::exp(s);
        return -std::expm1(logR(s)) * kernel.StreambedRateAt(t) * t;
    };
    double c = 0.0;
    double sFrom = sLo;
    for (const std::size_t i : order) {
        const double sTo = std::log(tDays[i]);
        c += LogTimeIntegral(deficit, sFrom, sTo, kernel.AAt(std::exp(sFrom)));
        sFrom = sTo;
        volume[i] -= c / tDays[i];
    }
}

DepletionFractions LeakyAquitard(double tDays, double transmissivityFt2PerDay, double storativity,
                                 double distanceFeet, double aquitardConductivity,
                                 double aquitardThickness, double streambedToAquitardBottom,
                                 double aquitardSpecificYield, double streamWidth) {
    const LeakyAquitardAquifer aquifer{
        transmissivityFt2PerDay, storativity,       distanceFeet,
        aquitardConductivity,    aquitardThickness, streambedToAquitardBottom,
        aquitardSpecificYield,   streamWidth};
    double rate = 0.0;
    double volume = 0.0;
    LeakyAquitardFractions(aquifer, std::span<const double>(&tDays, 1), std::span<double>(&rate, 1),
                           std::span<double>(&volume, 1));
    return {rate, volume};
}

}  // namespace ruvola
