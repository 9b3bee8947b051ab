#include "engine/erfc_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <vector>

// Bit-for-bit results need every product and sum rounded on its own: no
// contraction into fused multiply-adds where the compiler sees fit (the
// fused operations below are written out where they are meant).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif

// The fused quotient runs where the processor has fused multiply-add, chosen
// at run time; builds for other processors or compilers keep the division.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define RUVOLA_FUSED_LANES 1
#include <immintrin.h>
#else
#define RUVOLA_FUSED_LANES 0
#endif

namespace ruvola {
namespace {

// The kernels' constants, as they use them.
constexpr double kE = 2.718281828459045;
constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-14;
const double kSqrtPi = std::sqrt(kPi);
// The kernels' bound on the terms of a sum: past it, a sum still going is not
// a number (see erfc_pair.cpp).
constexpr int kMaxTerms = 10'000;

// Points carried side by side.
constexpr std::size_t kLanes = 32;

// Beyond this u^2 the exponential nears underflow, where exp and the kernels'
// power may differ between 0 and the smallest numbers: the kernel decides.
constexpr double kUnderflowGuard = 700;

// The volume fraction as the kernels form it: (2u^2 + 1) e - 2u kE^(-u^2) /
// sqrt(pi). The power of the decimal constant, not exp: the two terms nearly
// cancel, and the alluvial series adds hundreds of these fractions, so the
// power's last bits (kE is not quite e) carry into a step's volume of
// depletion, the difference of two cumulative volumes thousands of times
// larger.
double Volume(double u, double u2, double e) {
    return (2 * u2 + 1) * e - 2 * u * std::pow(kE, -u2) / kSqrtPi;
}

// The power series of erf for up to kLanes points, each stopped after its
// first term not above the tolerance, exactly as the scalar kernels sum it.
// The quotient x / down as the division gives it. With fused multiply-add,
// from the reciprocal: q = x (1/down) is within two units in the last place,
// and each correction q + (x - q down) / down, the remainder exact in one
// fused operation, at least halves the error; after the second it is the
// correctly rounded quotient, the division's own result (Markstein's
// theorem), at a fraction of a division's cost.
template <bool kFused>
[[gnu::always_inline]] inline double Quotient(double x, double down, double inverse) {
    if constexpr (kFused) {
        const double q0 = x * inverse;
        const double q1 = std::fma(std::fma(-q0, down, x), inverse, q0);
        return std::fma(std::fma(-q1, down, x), inverse, q1);
    } else {
        (void)inverse;
        return x / down;
    }
}

// The power series of erf for up to kLanes points, each stopped after its
// first term not above the tolerance, exactly as the scalar kernels sum it.
// A lane's weight is 1 while it sums and 0 once done: sum + t x 1 is sum + t
// exactly, and sum + t x 0 leaves sum as it is. Written without branches so
// that the compiler can run the lanes in vector registers.
template <bool kFused>
[[gnu::always_inline]] inline void SeriesLanesBody(const double* u, std::size_t count,
                                                   ErfcValues* out) {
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
        const double inverse = 1 / down;
        double any = 0.0;
        for (std::size_t l = 0; l < kLanes; ++l) {
            const double t = Quotient<kFused>(term[l] * negU2[l] * up, down, inverse);
            term[l] = t;
            sum[l] += t * weight[l];
            weight[l] = std::fabs(t) > kTolerance ? weight[l] : 0.0;
            any += weight[l];
        }
        if (any == 0) break;
        if (k == kMaxTerms) {
            for (std::size_t l = 0; l < kLanes; ++l)
                sum[l] = weight[l] != 0 ? std::numeric_limits<double>::quiet_NaN() : sum[l];
            break;
        }
    }
    for (std::size_t l = 0; l < count; ++l) {
        const double u2 = u[l] * u[l];
        const double e = 1 - 2 * sum[l] / kSqrtPi;
        out[l] = {e, Volume(u[l], u2, e)};
    }
}

void SeriesLanesPlain(const double* u, std::size_t count, ErfcValues* out) {
    SeriesLanesBody<false>(u, count, out);
}

#if RUVOLA_FUSED_LANES
// SeriesLanesBody<true> in vector registers of four lanes, with the same
// operations lane by lane.
__attribute__((target("avx2,fma"))) void SeriesLanesFused(const double* u, std::size_t count,
                                                          ErfcValues* out) {
    constexpr std::size_t kVectors = kLanes / 4;
    alignas(32) double lanes[kLanes];
    for (std::size_t l = 0; l < kLanes; ++l)
        lanes[l] = l < count ? u[l] : 0.0;  // a spare lane stops at once
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d tolerance = _mm256_set1_pd(kTolerance);
    const __m256d zero = _mm256_setzero_pd();
    __m256d term[kVectors], sum[kVectors], negU2[kVectors], weight[kVectors];
    for (std::size_t v = 0; v < kVectors; ++v) {
        const __m256d x = _mm256_load_pd(lanes + 4 * v);
        negU2[v] = _mm256_xor_pd(_mm256_mul_pd(x, x), signBit);
        term[v] = x;
        sum[v] = x;
        weight[v] = _mm256_set1_pd(1.0);
    }
    for (int k = 1;; ++k) {
        const __m256d up = _mm256_set1_pd(2.0 * k - 1);
        const double downScalar = k * (2.0 * k + 1);
        const __m256d down = _mm256_set1_pd(downScalar);
        const __m256d inverse = _mm256_set1_pd(1 / downScalar);
        __m256d any = zero;
        for (std::size_t v = 0; v < kVectors; ++v) {
            const __m256d x = _mm256_mul_pd(_mm256_mul_pd(term[v], negU2[v]), up);
            const __m256d q0 = _mm256_mul_pd(x, inverse);
            const __m256d q1 = _mm256_fmadd_pd(_mm256_fnmadd_pd(q0, down, x), inverse, q0);
            const __m256d t = _mm256_fmadd_pd(_mm256_fnmadd_pd(q1, down, x), inverse, q1);
            term[v] = t;
            sum[v] = _mm256_add_pd(sum[v], _mm256_mul_pd(t, weight[v]));
            const __m256d going =
                _mm256_cmp_pd(_mm256_andnot_pd(signBit, t), tolerance, _CMP_GT_OQ);
            weight[v] = _mm256_and_pd(weight[v], going);
            any = _mm256_or_pd(any, weight[v]);
        }
        if (_mm256_movemask_pd(_mm256_cmp_pd(any, zero, _CMP_NEQ_OQ)) == 0) break;
        if (k == kMaxTerms) {
            const __m256d nan = _mm256_set1_pd(std::numeric_limits<double>::quiet_NaN());
            for (std::size_t v = 0; v < kVectors; ++v)
                sum[v] = _mm256_blendv_pd(sum[v], nan, weight[v]);
            break;
        }
    }
    for (std::size_t v = 0; v < kVectors; ++v)
        _mm256_store_pd(lanes + 4 * v, sum[v]);
    for (std::size_t l = 0; l < count; ++l) {
        const double u2 = u[l] * u[l];
        const double e = 1 - 2 * lanes[l] / kSqrtPi;
        out[l] = {e, Volume(u[l], u2, e)};
    }
}
#endif

void SeriesLanes(const double* u, std::size_t count, ErfcValues* out) {
#if RUVOLA_FUSED_LANES
    static const bool fused = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (fused) {
        SeriesLanesFused(u, count, out);
        return;
    }
#endif
    SeriesLanesPlain(u, count, out);
}

// The continued fraction of erfc for up to kLanes points with u >= 2, each
// stopped as the scalar kernel stops it.
void FractionLanesPlain(const double* u, std::size_t count, ErfcValues* out) {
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
    for (int k = 2; any && k <= kMaxTerms; ++k) {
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

#if RUVOLA_FUSED_LANES
// FractionLanesPlain in vector registers of four lanes, with the same
// operations lane by lane.
__attribute__((target("avx2"))) void FractionLanesWide(const double* u, std::size_t count,
                                                       ErfcValues* out) {
    constexpr std::size_t kVectors = kLanes / 4;
    alignas(32) double lanes[kLanes], live[kLanes];
    for (std::size_t l = 0; l < kLanes; ++l) {
        lanes[l] = l < count ? u[l] : 2.0;
        live[l] = l < count ? 1.0 : 0.0;
    }
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d tolerance = _mm256_set1_pd(kTolerance);
    const __m256d zero = _mm256_setzero_pd();
    __m256d a0[kVectors], b0[kVectors], a1[kVectors], b1[kVectors], f[kVectors], x[kVectors],
        active[kVectors];
    __m256d any = zero;
    for (std::size_t v = 0; v < kVectors; ++v) {
        x[v] = _mm256_load_pd(lanes + 4 * v);
        a0[v] = zero;
        b0[v] = _mm256_set1_pd(1.0);
        a1[v] = _mm256_set1_pd(1.0);
        b1[v] = x[v];
        f[v] = _mm256_div_pd(_mm256_set1_pd(1.0), x[v]);
        active[v] = _mm256_and_pd(_mm256_cmp_pd(f[v], tolerance, _CMP_NLT_UQ),
                                  _mm256_cmp_pd(_mm256_load_pd(live + 4 * v), zero, _CMP_NEQ_OQ));
        any = _mm256_or_pd(any, active[v]);
    }
    for (int k = 2; _mm256_movemask_pd(any) != 0 && k <= kMaxTerms; ++k) {
        any = zero;
        const __m256d kd = _mm256_set1_pd(k);
        const __m256d factor = _mm256_set1_pd(2 - k % 2);
        for (std::size_t v = 0; v < kVectors; ++v) {
            const __m256d bk = _mm256_mul_pd(x[v], factor);
            const __m256d a2 = _mm256_add_pd(_mm256_mul_pd(bk, a1[v]), _mm256_mul_pd(kd, a0[v]));
            const __m256d b2 = _mm256_add_pd(_mm256_mul_pd(bk, b1[v]), _mm256_mul_pd(kd, b0[v]));
            a0[v] = a1[v];
            b0[v] = b1[v];
            a1[v] = a2;
            b1[v] = b2;
            const __m256d next = _mm256_div_pd(a2, b2);
            const __m256d change = _mm256_andnot_pd(signBit, _mm256_sub_pd(next, f[v]));
            f[v] = _mm256_blendv_pd(f[v], next, active[v]);
            active[v] = _mm256_and_pd(active[v], _mm256_cmp_pd(change, tolerance, _CMP_GE_OQ));
            any = _mm256_or_pd(any, active[v]);
        }
    }
    for (std::size_t v = 0; v < kVectors; ++v)
        _mm256_store_pd(live + 4 * v, f[v]);
    for (std::size_t l = 0; l < count; ++l) {
        const double u2 = lanes[l] * lanes[l];
        const double e = 2 * std::exp(-u2) / ((2 * lanes[l] + live[l]) * kSqrtPi);
        out[l] = {e, Volume(lanes[l], u2, e)};
    }
}
#endif

void FractionLanes(const double* u, std::size_t count, ErfcValues* out) {
#if RUVOLA_FUSED_LANES
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        FractionLanesWide(u, count, out);
        return;
    }
#endif
    FractionLanesPlain(u, count, out);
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
