#include "engine/real_fft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace ruvola {
namespace {

bool IsPowerOfTwo(std::size_t n) {
    return n >= 2 && (n & (n - 1)) == 0;
}

// Stages of a complex transform run block by block while a block of this many
// values stays in the first-level cache.
constexpr std::size_t kCacheBlock = 1024;

}  // namespace

// The real transform of length n is a complex one of length m = n/2 over the
// pairs (x[2k], x[2k+1]), split afterwards into the bins of the real sequence.
// The complex transform leaves its bins in bit-reversed order; there the bins
// k and m - k that the split pairs up sit mirrored within each run of
// positions [2^j, 2^(j+1)), so the split walks the array in order too.

RealFft::RealFft(std::size_t n) : n_(n), half_(n / 2) {
    if (!IsPowerOfTwo(n)) throw std::invalid_argument("RealFft: length is not a power of two");
    const std::size_t m = half_;

    bitrev_.resize(m);
    int bits = 0;
    while ((std::size_t{1} << bits) < m)
        ++bits;
    for (std::size_t i = 0; i < m; ++i) {
        std::size_t r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1u) << (bits - 1 - b);
        bitrev_[i] = r;
    }

    // Each twiddle from its own angle: no error carried from one to the next.
    // The stages of quarter 1 need none (W^0 = 1); the others, quarters
    // 4, 16, ... (m an even power of two) or 2, 8, 32, ... (odd), keep theirs
    // for two j at a time: W^j and W^(j+1), then their squares, then cubes.
    const double pi = std::numbers::pi;
    twiddles_.clear();
    for (std::size_t h = std::countr_zero(m) % 2 == 1 ? 2 : 4; 4 * h <= m; h *= 4) {
        const std::size_t offset = twiddles_.size();
        twiddles_.resize(offset + 6 * h);
        double* w = twiddles_.data() + offset;
        for (std::size_t j = 0; j < h; ++j) {
            double* group = w + 12 * (j / 2) + 2 * (j % 2);
            for (std::size_t power = 1; power <= 3; ++power) {
                const double angle =
                    -2 * pi * static_cast<double>(power * j) / static_cast<double>(4 * h);
                group[4 * (power - 1)] = std::cos(angle);
                group[4 * (power - 1) + 1] = std::sin(angle);
            }
        }
    }
    splitRe_.resize(m);
    splitIm_.resize(m);
    for (std::size_t p = 0; p < m; ++p) {
        const double angle = -2 * pi * static_cast<double>(bitrev_[p]) / static_cast<double>(n);
        splitRe_[p] = std::cos(angle);
        splitIm_[p] = std::sin(angle);
    }
}

// The complex transforms work on interleaved values (real and imaginary
// parts side by side): a real sequence is its own array of m complex pairs,
// and a butterfly reads four streams of data and one of twiddles, few enough
// that strides of a power of two do not evict each other from the cache.
//
// Radix-4 stages take the halvings two at a time: a quarter-block holds the
// bins 4k, 4k + 2, 4k + 1 and 4k + 3 of its block in that order, as two
// radix-2 halvings would leave them, so the bins end in bit-reversed order
// either way. Half the passes over the array and a quarter fewer
// multiplications than radix 2.
//
// The butterflies take two neighbouring values at once in vectors of four
// doubles: one instruction each where the processor has 256-bit vectors
// (chosen at run time), two otherwise. Every operation is the scalar one on
// each part, without fused multiply-adds or reordering, so the results are
// the same on every processor.

namespace {

// The helpers below are always inlined and take their vectors by reference,
// so no vector of four doubles crosses a call: the compiler's note that such
// calls would differ with and without 256-bit vectors does not concern them
// (it comes at the end of the file, hence no pop).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Two complex values (real and imaginary parts of each side by side).
using Pair = double __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Pair Load(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store(double* p, const Pair& v) {
    std::memcpy(p, &v, sizeof v);
}

// Real and imaginary parts of each value exchanged.
[[gnu::always_inline]] inline Pair Swap(const Pair& v) {
    return __builtin_shufflevector(v, v, 1, 0, 3, 2);
}

// w x for each value: (wr xr - wi xi, wr xi + wi xr).
[[gnu::always_inline]] inline Pair Multiply(const Pair& w, const Pair& x) {
    const Pair re = __builtin_shufflevector(w, w, 0, 0, 2, 2);
    const Pair im = __builtin_shufflevector(w, w, 1, 1, 3, 3) * Pair{-1.0, 1.0, -1.0, 1.0};
    return re * x + im * Swap(x);
}

// conj(w) x for each value: (wr xr + wi xi, wr xi - wi xr).
[[gnu::always_inline]] inline Pair MultiplyConjugate(const Pair& w, const Pair& x) {
    const Pair re = __builtin_shufflevector(w, w, 0, 0, 2, 2);
    const Pair im = __builtin_shufflevector(w, w, 1, 1, 3, 3) * Pair{1.0, -1.0, 1.0, -1.0};
    return re * x + im * Swap(x);
}

// -i v and i v for each value.
[[gnu::always_inline]] inline Pair TimesMinusI(const Pair& v) {
    return Swap(v) * Pair{1.0, -1.0, 1.0, -1.0};
}
[[gnu::always_inline]] inline Pair TimesI(const Pair& v) {
    return Swap(v) * Pair{-1.0, 1.0, -1.0, 1.0};
}

// One radix-4 stage on blocks of length 4h over [from, to), forward (split
// into quarters) or inverse (quarters joined, twiddles conjugated). `w` is
// the stage's table; h = 1 has none. The positions a vector takes are j and
// j + 1 of one quarter, or with h = 1 the quarters 0 and 1 and then 2 and 3
// of one block, which need no twiddle.
template <bool kInverse>
[[gnu::always_inline]] inline void RadixFourBody(double* z, const double* w, std::size_t h,
                                                 std::size_t from, std::size_t to) {
    if (h == 1) {
        for (std::size_t s = from; s < to; s += 4) {
            double* __restrict x = z + 2 * s;
            const Pair a = Load(x), b = Load(x + 4);  // (x0, x1), (x2, x3)
            // Forward, (x0, x1) -+ (x2, x3): sum (t0, t2), difference (t1, t3')
            // with t3 = -i t3'. Inverse, (x0, x2) -+ (x1, x3): sum (s0, s2),
            // difference (s1, s3') with s3 = i s3'.
            const Pair p = kInverse ? __builtin_shufflevector(a, b, 0, 1, 4, 5) : a;
            const Pair q = kInverse ? __builtin_shufflevector(a, b, 2, 3, 6, 7) : b;
            const Pair sum = p + q, difference = p - q;
            const Pair low = __builtin_shufflevector(sum, difference, 0, 1, 4, 5);
            const Pair high = __builtin_shufflevector(sum, difference, 2, 3, 6, 7);
            const Pair turned = __builtin_shufflevector(
                high, kInverse ? TimesI(high) : TimesMinusI(high), 0, 1, 6, 7);
            const Pair first = low + turned;
            const Pair second = low - turned;
            if (kInverse) {
                // Quarters 0, 1, 2, 3 = s0 + s2, s1 + s3, s0 - s2, s1 - s3.
                Store(x, first);
                Store(x + 4, second);
            } else {
                // Quarters 0, 1, 2, 3 = t0 + t2, t0 - t2, t1 + t3, t1 - t3.
                Store(x, __builtin_shufflevector(first, second, 0, 1, 4, 5));
                Store(x + 4, __builtin_shufflevector(first, second, 2, 3, 6, 7));
            }
        }
        return;
    }
    for (std::size_t s = from; s < to; s += 4 * h) {
        double* __restrict x0 = z + 2 * s;
        double* __restrict x1 = x0 + 2 * h;
        double* __restrict x2 = x0 + 4 * h;
        double* __restrict x3 = x0 + 6 * h;
        for (std::size_t j = 0; j < h; j += 2) {
            const std::size_t k = 2 * j;
            const double* wj = w + 6 * j;  // W^j, W^(j+1), squares, cubes
            if (kInverse) {
                // Bin 4k + 2 in quarter 1, 4k + 1 in quarter 2, 4k + 3 in 3.
                const Pair a0 = Load(x0 + k);
                const Pair c = MultiplyConjugate(Load(wj + 4), Load(x1 + k));
                const Pair b = MultiplyConjugate(Load(wj), Load(x2 + k));
                const Pair d = MultiplyConjugate(Load(wj + 8), Load(x3 + k));
                const Pair s0 = a0 + c, s1 = a0 - c;
                const Pair s2 = b + d;
                const Pair s3 = TimesI(b - d);
                Store(x0 + k, s0 + s2);
                Store(x1 + k, s1 + s3);
                Store(x2 + k, s0 - s2);
                Store(x3 + k, s1 - s3);
            } else {
                const Pair a0 = Load(x0 + k), a1 = Load(x1 + k);
                const Pair a2 = Load(x2 + k), a3 = Load(x3 + k);
                const Pair t0 = a0 + a2, t1 = a0 - a2;
                const Pair t2 = a1 + a3;
                const Pair t3 = TimesMinusI(a1 - a3);
                Store(x0 + k, t0 + t2);
                Store(x1 + k, Multiply(Load(wj + 4), t0 - t2));  // bin 4k + 2, W^2j
                Store(x2 + k, Multiply(Load(wj), t1 + t3));      // bin 4k + 1, W^j
                Store(x3 + k, Multiply(Load(wj + 8), t1 - t3));  // bin 4k + 3, W^3j
            }
        }
    }
}

using RadixFour = void (*)(double*, const double*, std::size_t, std::size_t, std::size_t);

template <bool kInverse>
void RadixFourPlain(double* z, const double* w, std::size_t h, std::size_t from, std::size_t to) {
    RadixFourBody<kInverse>(z, w, h, from, to);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
template <bool kInverse>
__attribute__((target("avx"))) void RadixFourWide(double* z, const double* w, std::size_t h,
                                                  std::size_t from, std::size_t to) {
    RadixFourBody<kInverse>(z, w, h, from, to);
}

template <bool kInverse>
RadixFour SelectRadixFour() {
    static const bool wide = __builtin_cpu_supports("avx");
    return wide ? &RadixFourWide<kInverse> : &RadixFourPlain<kInverse>;
}
#else
template <bool kInverse>
RadixFour SelectRadixFour() {
    return &RadixFourPlain<kInverse>;
}
#endif

// The radix-2 stage on blocks of length 2 (twiddle 1), the same both ways.
void PairStage(double* z, std::size_t from, std::size_t to) {
    for (std::size_t s = from; s < to; s += 2) {
        double* __restrict a = z + 2 * s;
        const double dr = a[0] - a[2], di = a[1] - a[3];
        a[0] += a[2];
        a[1] += a[3];
        a[2] = dr;
        a[3] = di;
    }
}

}  // namespace

void RealFft::DecimateInFrequency(double* z) const {
    const std::size_t m = half_;
    const bool odd = std::countr_zero(m) % 2 == 1;
    const std::size_t firstTable = odd ? 2 : 4;  // quarter of the first stage with a table
    const RadixFour stage = SelectRadixFour<false>();
    auto stage4 = [&](std::size_t h, std::size_t from, std::size_t to) {
        stage(z, h == 1 ? nullptr : twiddles_.data() + 2 * (h - firstTable), h, from, to);
    };
    // Radix-4 stages on blocks of m, m/4, ... down to 4 (m an even power of
    // two) or to 8 and then radix 2 on blocks of 2 (an odd power). Stages on
    // blocks longer than a cache block run over the whole array, the others
    // cache block by cache block.
    const std::size_t block = std::min(m, kCacheBlock);
    const std::size_t top = m / 4;  // quarter of the largest block
    for (std::size_t q = top; q >= 1 && 4 * q > block; q /= 4)
        stage4(q, 0, m);
    for (std::size_t from = 0; from < m; from += block) {
        for (std::size_t q = top; q >= 1; q /= 4) {
            if (4 * q <= block) stage4(q, from, from + block);
        }
        if (odd) PairStage(z, from, from + block);
    }
}

void RealFft::DecimateInTimeInverse(double* z) const {
    const std::size_t m = half_;
    const bool odd = std::countr_zero(m) % 2 == 1;
    const std::size_t firstQuarter = odd ? 2 : 1;
    const std::size_t firstTable = odd ? 2 : 4;
    const RadixFour stage = SelectRadixFour<true>();
    auto stage4 = [&](std::size_t h, std::size_t from, std::size_t to) {
        stage(z, h == 1 ? nullptr : twiddles_.data() + 2 * (h - firstTable), h, from, to);
    };
    const std::size_t block = std::min(m, kCacheBlock);
    const std::size_t top = m / 4;
    for (std::size_t from = 0; from < m; from += block) {
        if (odd) PairStage(z, from, from + block);
        for (std::size_t q = firstQuarter; q <= top && 4 * q <= block; q *= 4)
            stage4(q, from, from + block);
    }
    for (std::size_t q = firstQuarter; q <= top; q *= 4) {
        if (4 * q > block) stage4(q, 0, m);
    }
}

void RealFft::ForwardPermuted(std::span<const double> in, Spectrum& out) const {
    if (in.size() > n_) throw std::invalid_argument("RealFft: input longer than the transform");
    const std::size_t m = half_;
    // The samples as m complex values: even ones real, odd ones imaginary.
    thread_local std::vector<double> work;
    work.resize(n_);
    std::copy(in.begin(), in.end(), work.begin());
    std::fill(work.begin() + static_cast<std::ptrdiff_t>(in.size()), work.end(), 0.0);
    double* z = work.data();
    DecimateInFrequency(z);

    // Bins 0 and m from Z[0]; bin m/2 is conj Z[m/2]; every other pair k,
    // l = m - k: X[k] = E + w^k O and X[l] = conj(E - w^k O), with
    // E = (Z[k] + conj Z[l]) / 2 and O = (Z[k] - conj Z[l]) / 2i.
    out.re.resize(m + 1);
    out.im.resize(m + 1);
    double* xr = out.re.data();
    double* xi = out.im.data();
    xr[0] = z[0] + z[1];
    xi[0] = 0.0;
    xr[m] = z[0] - z[1];
    xi[m] = 0.0;
    if (m >= 2) {
        xr[1] = z[2];
        xi[1] = -z[3];
    }
    for (std::size_t lo = 2; lo < m; lo *= 2) {
        const std::size_t hi = 2 * lo;  // positions [lo, hi), mirrored
        for (std::size_t p = lo, q = hi - 1; p < q; ++p, --q) {
            const double akr = z[2 * p], aki = z[2 * p + 1], alr = z[2 * q], ali = z[2 * q + 1];
            const double er = 0.5 * (akr + alr), ei = 0.5 * (aki - ali);
            const double orr = 0.5 * (aki + ali), oi = -0.5 * (akr - alr);
            const double wr = splitRe_[p], wi = splitIm_[p];
            const double tr = wr * orr - wi * oi, ti = wr * oi + wi * orr;  // w^k O
            xr[p] = er + tr;
            xi[p] = ei + ti;
            xr[q] = er - tr;
            xi[q] = -(ei - ti);
        }
    }
}

void RealFft::InversePermuted(Spectrum& in, std::span<double> out) const {
    const std::size_t m = half_;
    if (in.re.size() != m + 1 || in.im.size() != m + 1) {
        throw std::invalid_argument("RealFft: spectrum of another length");
    }
    if (out.size() > n_) throw std::invalid_argument("RealFft: output longer than the transform");
    const double* xr = in.re.data();
    const double* xi = in.im.data();
    thread_local std::vector<double> work;
    work.resize(n_);
    double* z = work.data();
    // The split undone: Z[k] = E + i O and Z[l] = conj E + i conj O with
    // E = (X[k] + conj X[l]) / 2 and O = (X[k] - conj X[l]) conj(w^k) / 2.
    z[0] = 0.5 * (xr[0] + xr[m]);
    z[1] = 0.5 * (xr[0] - xr[m]);
    if (m >= 2) {
        z[2] = xr[1];
        z[3] = -xi[1];
    }
    for (std::size_t lo = 2; lo < m; lo *= 2) {
        const std::size_t hi = 2 * lo;
        for (std::size_t p = lo, q = hi - 1; p < q; ++p, --q) {
            const double akr = xr[p], aki = xi[p], alr = xr[q], ali = xi[q];
            const double er = 0.5 * (akr + alr), ei = 0.5 * (aki - ali);
            const double dr = 0.5 * (akr - alr), di = 0.5 * (aki + ali);
            const double wr = splitRe_[p], wi = -splitIm_[p];  // conj(w^k)
            const double orr = dr * wr - di * wi, oi = dr * wi + di * wr;
            z[2 * p] = er - oi;
            z[2 * p + 1] = ei + orr;
            z[2 * q] = er + oi;
            z[2 * q + 1] = -ei + orr;
        }
    }
    DecimateInTimeInverse(z);
    const double scale = 1.0 / static_cast<double>(m);
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = z[k] * scale;
}

void RealFft::Forward(std::span<const double> in, Spectrum& out) const {
    Spectrum permuted;
    ForwardPermuted(in, permuted);
    out.re.resize(half_ + 1);
    out.im.resize(half_ + 1);
    for (std::size_t p = 0; p < half_; ++p) {
        out.re[bitrev_[p]] = permuted.re[p];
        out.im[bitrev_[p]] = permuted.im[p];
    }
    out.re[half_] = permuted.re[half_];
    out.im[half_] = permuted.im[half_];
}

void RealFft::Inverse(Spectrum& in, std::span<double> out) const {
    if (in.re.size() != half_ + 1 || in.im.size() != half_ + 1) {
        throw std::invalid_argument("RealFft: spectrum of another length");
    }
    Spectrum permuted;
    permuted.re.resize(half_ + 1);
    permuted.im.resize(half_ + 1);
    for (std::size_t p = 0; p < half_; ++p) {
        permuted.re[p] = in.re[bitrev_[p]];
        permuted.im[p] = in.im[bitrev_[p]];
    }
    permuted.re[half_] = in.re[half_];
    permuted.im[half_] = in.im[half_];
    InversePermuted(permuted, out);
}

const RealFft& RealFftOfSize(std::size_t n) {
    thread_local std::map<std::size_t, std::unique_ptr<RealFft>> plans;
    std::unique_ptr<RealFft>& plan = plans[n];
    if (!plan) plan = std::make_unique<RealFft>(n);
    return *plan;
}

std::size_t FftLength(std::size_t count) {
    std::size_t n = 2;
    while (n < count) {
        if (n > std::numeric_limits<std::size_t>::max() / 2) {
            throw std::length_error("FftLength: too long");
        }
        n *= 2;
    }
    return n;
}

namespace {

// One convolution of several that share their first operand.
struct Target {
    std::span<const double> b;
    std::span<double> out;
};

// out = the first out.size() terms of a * b, for every target, with one
// transform long enough that no product wraps around onto an output; a is
// transformed once for all. Every b has the same length.
void ConvolveWhole(std::span<const double> a, std::span<const Target> targets) {
    const RealFft& fft = RealFftOfSize(FftLength(a.size() + targets[0].b.size() - 1));
    thread_local Spectrum sa, sb;
    fft.ForwardPermuted(a, sa);
    for (const Target& t : targets) {
        fft.ForwardPermuted(t.b, sb);
        for (std::size_t k = 0; k < sa.re.size(); ++k) {
            const double re = sa.re[k] * sb.re[k] - sa.im[k] * sb.im[k];
            const double im = sa.re[k] * sb.im[k] + sa.im[k] * sb.re[k];
            sb.re[k] = re;
            sb.im[k] = im;
        }
        const std::size_t produced = std::min(t.out.size(), fft.Size());
        fft.InversePermuted(sb, t.out.first(produced));
        std::fill(t.out.begin() + static_cast<std::ptrdiff_t>(produced), t.out.end(), 0.0);
    }
}

// Work of a transform of length n, in arbitrary units.
double TransformCost(std::size_t n) {
    double levels = 1;
    for (std::size_t k = 2; k < n; k *= 2)
        levels += 1;
    return static_cast<double>(n) * levels;
}

// ConvolvePrefix for one or two targets whose b and out have the same
// lengths: the same transforms, so the same results, with a's shared.
void ConvolvePrefixOf(std::span<const double> a, std::span<Target> targets) {
    const std::size_t count = targets[0].out.size();
    if (count == 0) return;
    a = a.first(std::min(a.size(), count));
    for (Target& t : targets)
        t.b = t.b.first(std::min(t.b.size(), count));
    const std::size_t bSize = targets[0].b.size();
    if (a.empty() || bSize == 0) {
        for (const Target& t : targets)
            std::fill(t.out.begin(), t.out.end(), 0.0);
        return;
    }
    // A run just past a power of two would need a transform of nearly twice
    // its length. Instead the first h values of a go through a transform of
    // the run's own power of two, and the rest of a, which reaches only the
    // last count - h outputs, through a short one of its own.
    const std::size_t whole = FftLength(a.size() + bSize - 1);
    const std::size_t own = FftLength(count);
    const std::size_t h = own - count + 1;  // a[0..h) * b[0..count) fits `own`
    if (h < a.size()) {
        const std::size_t rest = count - h;
        const double split =
            TransformCost(own) +
            TransformCost(FftLength(std::min(a.size() - h, rest) + std::min(bSize, rest) - 1));
        if (split < TransformCost(whole)) {
            ConvolveWhole(a.first(h), targets);
            thread_local std::vector<double> tails;
            tails.resize(2 * rest);
            Target tailTargets[2];
            for (std::size_t t = 0; t < targets.size(); ++t) {
                tailTargets[t].b = targets[t].b.first(std::min(bSize, rest));
                tailTargets[t].out = std::span<double>(tails).subspan(t * rest, rest);
            }
            ConvolveWhole(a.subspan(h), std::span<const Target>(tailTargets, targets.size()));
            for (std::size_t t = 0; t < targets.size(); ++t) {
                for (std::size_t i = 0; i < rest; ++i)
                    targets[t].out[h + i] += tailTargets[t].out[i];
            }
            return;
        }
    }
    ConvolveWhole(a, targets);
}

}  // namespace

void ConvolvePrefix(std::span<const double> a, std::span<const double> b, std::span<double> out) {
    Target target{b, out};
    ConvolvePrefixOf(a, std::span<Target>(&target, 1));
}

void ConvolvePrefixPair(std::span<const double> a, std::span<const double> b1,
                        std::span<double> out1, std::span<const double> b2,
                        std::span<double> out2) {
    if (b1.size() != b2.size() || out1.size() != out2.size()) {
        ConvolvePrefix(a, b1, out1);
        ConvolvePrefix(a, b2, out2);
        return;
    }
    Target targets[2] = {{b1, out1}, {b2, out2}};
    ConvolvePrefixOf(a, targets);
}

double ConvolutionErrorBound(double norm1A, double norm2A, double norm1B, double norm2B,
                             std::size_t n) {
    const double eps = std::numeric_limits<double>::epsilon();
    double levels = 1;
    for (std::size_t k = 2; k < n; k *= 2)
        levels += 1;
    // Twice over: an output may add the results of two transforms.
    return 2 * 8 * 3 * eps * (levels + 2) * (norm2A * norm1B + norm1A * norm2B);
}

}  // namespace ruvola
