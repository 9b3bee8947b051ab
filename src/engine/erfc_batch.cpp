#include "engine/erfc_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace ruvola {
namespace {

// The kernels' constants, as they use them.
constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-14;
const double kSqrtPi = std::sqrt(kPi);

// Points carried side by side.
constexpr std::size_t kLanes = 16;

// Beyond this u^2 the exponential nears underflow, where exp and the kernels'
// power may differ between 0 and the smallest numbers: the kernel decides.
constexpr double kUnderflowGuard = 700;

// The volume fraction with exp: (2u^2 + 1) e - 2u exp(-u^2) / sqrt(pi).
double Volume(double u, double u2, double e) {
    return (2 * u2 + 1) * e - 2 * u * std::exp(-u2) / kSqrtPi;
}

// The power series of erf for up to kLanes points, each stopped after its
// first term not above the tolerance, exactly as the scalar kernels sum it.
// Where the processor has them, wider vector registers carry four lanes at a
// time; the arithmetic is the same IEEE operations either way (no fused
// multiply-add), so the results are the same bit for bit.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define RUVOLA_WIDE_LANES __attribute__((target_clones("avx2", "default")))
#else
#define RUVOLA_WIDE_LANES
#endif

RUVOLA_WIDE_LANES void SeriesLanes(const double* u, std::size_t count, ErfcValues* out) {
    // A lane's weight is 1 while it sums and 0 once done: sum + t x 1 is
    // sum + t exactly, and sum + t x 0 leaves sum as it is. Written without
    // branches so that the compiler can run the lanes in vector registers.
    double term[kLanes], sum[kLanes], negU2[kLanes], weight[kLanes];
    for (std::size_t l = 0; l < kLanes; ++l) {
        const double x = l < count ? u[l] : 0.0;  // a spare lane stops at once
        negU2[l] = -(x * x);
        term[l] = x;
        sum[l] = x;
        weight[l] = 1.0;
    }
    for (int k = 1;; ++k) {
        const double up = 2.0 * k - 1;
        const double down = k * (2.0 * k + 1);
        double any = 0.0;
        for (std::size_t l = 0; l < kLanes; ++l) {
            const double t = term[l] * negU2[l] * up / down;
            term[l] = t;
            sum[l] += t * weight[l];
            weight[l] = std::fabs(t) > kTolerance ? weight[l] : 0.0;
            any += weight[l];
        }
        if (any == 0) break;
    }
    for (std::size_t l = 0; l < count; ++l) {
        const double u2 = u[l] * u[l];
        const double e = 1 - 2 * sum[l] / kSqrtPi;
        out[l] = {e, Volume(u[l], u2, e)};
    }
}

// The continued fraction of erfc for up to kLanes points with u >= 2, each
// stopped as the scalar kernel stops it.
void FractionLanes(const double* u, std::size_t count, ErfcValues* out) {
    double a0[kLanes], b0[kLanes], a1[kLanes], b1[kLanes], f[kLanes], x[kLanes];
    bool active[kLanes];
    bool any = false;
    for (std::size_t l = 0; l < kLanes; ++l) {
        x[l] = l < count ? u[l] : 2.0;
        a0[l] = 0.0;
        b0[l] = 1.0;
        a1[l] = 1.0;
        b1[l] = x[l];
        f[l] = 1 / x[l];
        active[l] = l < count && !(f[l] < kTolerance);
        any = any || active[l];
    }
    for (int k = 2; any; ++k) {
        any = false;
        const double kd = k;
        const double factor = 2 - k % 2;
        for (std::size_t l = 0; l < kLanes; ++l) {
            const double bk = x[l] * factor;
            const double a2 = bk * a1[l] + kd * a0[l];
            const double b2 = bk * b1[l] + kd * b0[l];
            a0[l] = a1[l];
            b0[l] = b1[l];
            a1[l] = a2;
            b1[l] = b2;
            const double next = a2 / b2;
            const double change = std::fabs(next - f[l]);
            if (active[l]) f[l] = next;
            active[l] = active[l] && change >= kTolerance;
            any = any || active[l];
        }
    }
    for (std::size_t l = 0; l < count; ++l) {
        const double u2 = x[l] * x[l];
        const double e = 2 * std::exp(-u2) / ((2 * x[l] + f[l]) * kSqrtPi);
        out[l] = {e, Volume(x[l], u2, e)};
    }
}

}  // namespace

void EvaluateErfc(ErfcPair kernel, std::span<const double> u, std::span<ErfcValues> out) {
    if (out.size() != u.size()) throw std::invalid_argument("EvaluateErfc: lengths differ");
    const bool series = kernel == &SeriesErfcPair;
    const bool fraction = kernel == &FractionErfcPair;
    if (!series && !fraction) {
        for (std::size_t i = 0; i < u.size(); ++i)
            out[i] = kernel(u[i]);
        return;
    }
    // Points sorted into the series, the fraction and the kernel's own hands,
    // in runs of up to kLanes.
    double seriesU[kLanes], fractionU[kLanes];
    std::size_t seriesAt[kLanes], fractionAt[kLanes];
    std::size_t ns = 0, nf = 0;
    ErfcValues values[kLanes];
    auto flushSeries = [&] {
        SeriesLanes(seriesU, ns, values);
        for (std::size_t l = 0; l < ns; ++l)
            out[seriesAt[l]] = values[l];
        ns = 0;
    };
    auto flushFraction = [&] {
        FractionLanes(fractionU, nf, values);
        for (std::size_t l = 0; l < nf; ++l)
            out[fractionAt[l]] = values[l];
        nf = 0;
    };
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double x = u[i];
        if (!std::isfinite(x) || x * x > kUnderflowGuard) {
            out[i] = kernel(x);
        } else if (series && x > 3.9) {
            out[i] = {0.0, 0.0};  // the series kernel's cut-off
        } else if (series || x < 2) {
            seriesU[ns] = x;
            seriesAt[ns++] = i;
            if (ns == kLanes) flushSeries();
        } else {
            fractionU[nf] = x;
            fractionAt[nf++] = i;
            if (nf == kLanes) flushFraction();
        }
    }
    if (ns > 0) flushSeries();
    if (nf > 0) flushFraction();
}

}  // namespace ruvola
