#include "engine/real_fft.h"

#include <algorithm>
#include <cmath>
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
    const double pi = std::numbers::pi;
    stageRe_.resize(m > 1 ? m - 1 : 0);
    stageIm_.resize(stageRe_.size());
    for (std::size_t h = 1; h < m; h *= 2) {
        for (std::size_t j = 0; j < h; ++j) {
            const double angle = -pi * static_cast<double>(j) / static_cast<double>(h);
            stageRe_[h - 1 + j] = std::cos(angle);
            stageIm_[h - 1 + j] = std::sin(angle);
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

void RealFft::DecimateInFrequency(double* re, double* im) const {
    const std::size_t m = half_;
    // Splits blocks of length 2h into halves over [from, to).
    auto stage = [&](std::size_t h, std::size_t from, std::size_t to) {
        const double* wr = stageRe_.data() + (h - 1);
        const double* wi = stageIm_.data() + (h - 1);
        for (std::size_t s = from; s < to; s += 2 * h) {
            double* __restrict ar = re + s;
            double* __restrict ai = im + s;
            double* __restrict br = re + s + h;
            double* __restrict bi = im + s + h;
            for (std::size_t j = 0; j < h; ++j) {
                const double dr = ar[j] - br[j];
                const double di = ai[j] - bi[j];
                ar[j] += br[j];
                ai[j] += bi[j];
                br[j] = wr[j] * dr - wi[j] * di;
                bi[j] = wr[j] * di + wi[j] * dr;
            }
        }
    };
    const std::size_t block = std::min(m, kCacheBlock);
    for (std::size_t h = m / 2; h >= block; h /= 2)
        stage(h, 0, m);
    for (std::size_t from = 0; from < m; from += block) {
        for (std::size_t h = block / 2; h >= 1; h /= 2)
            stage(h, from, from + block);
    }
}

void RealFft::DecimateInTime(double* re, double* im, bool inverse) const {
    const std::size_t m = half_;
    const double conj = inverse ? -1.0 : 1.0;
    // Joins blocks of length h into blocks of length 2h over [from, to).
    auto stage = [&](std::size_t h, std::size_t from, std::size_t to) {
        const double* wr = stageRe_.data() + (h - 1);
        const double* wi = stageIm_.data() + (h - 1);
        for (std::size_t s = from; s < to; s += 2 * h) {
            double* __restrict ar = re + s;
            double* __restrict ai = im + s;
            double* __restrict br = re + s + h;
            double* __restrict bi = im + s + h;
            for (std::size_t j = 0; j < h; ++j) {
                const double c = wr[j];
                const double d = conj * wi[j];
                const double tr = c * br[j] - d * bi[j];
                const double ti = c * bi[j] + d * br[j];
                br[j] = ar[j] - tr;
                bi[j] = ai[j] - ti;
                ar[j] += tr;
                ai[j] += ti;
            }
        }
    };
    const std::size_t block = std::min(m, kCacheBlock);
    for (std::size_t from = 0; from < m; from += block) {
        for (std::size_t h = 1; h < block; h *= 2)
            stage(h, from, from + block);
    }
    for (std::size_t h = block; h < m; h *= 2)
        stage(h, 0, m);
}

void RealFft::ForwardPermuted(std::span<const double> in, Spectrum& out) const {
    if (in.size() > n_) throw std::invalid_argument("RealFft: input longer than the transform");
    const std::size_t m = half_;
    out.re.resize(m + 1);
    out.im.resize(m + 1);
    // Even samples as real parts, odd ones as imaginary parts of m values.
    double* zr = out.re.data();
    double* zi = out.im.data();
    const std::size_t pairs = in.size() / 2;
    for (std::size_t k = 0; k < pairs; ++k) {
        zr[k] = in[2 * k];
        zi[k] = in[2 * k + 1];
    }
    std::size_t k = pairs;
    if (in.size() % 2 == 1) {
        zr[k] = in[2 * k];
        zi[k] = 0.0;
        ++k;
    }
    std::fill(zr + k, zr + m, 0.0);
    std::fill(zi + k, zi + m, 0.0);
    DecimateInFrequency(zr, zi);

    // Bins 0 and m from Z[0]; bin m/2 is conj Z[m/2]; every other pair k,
    // l = m - k: X[k] = E + w^k O and X[l] = conj(E - w^k O), with
    // E = (Z[k] + conj Z[l]) / 2 and O = (Z[k] - conj Z[l]) / 2i.
    const double z0r = zr[0], z0i = zi[0];
    zr[0] = z0r + z0i;
    zi[0] = 0.0;
    zr[m] = z0r - z0i;
    zi[m] = 0.0;
    if (m >= 2) zi[1] = -zi[1];
    for (std::size_t lo = 2; lo < m; lo *= 2) {
        const std::size_t hi = 2 * lo;  // positions [lo, hi), mirrored
        for (std::size_t p = lo, q = hi - 1; p < q; ++p, --q) {
            const double akr = zr[p], aki = zi[p], alr = zr[q], ali = zi[q];
            const double er = 0.5 * (akr + alr), ei = 0.5 * (aki - ali);
            const double orr = 0.5 * (aki + ali), oi = -0.5 * (akr - alr);
            const double wr = splitRe_[p], wi = splitIm_[p];
            const double tr = wr * orr - wi * oi, ti = wr * oi + wi * orr;  // w^k O
            zr[p] = er + tr;
            zi[p] = ei + ti;
            zr[q] = er - tr;
            zi[q] = -(ei - ti);
        }
    }
}

void RealFft::InversePermuted(Spectrum& in, std::span<double> out) const {
    const std::size_t m = half_;
    if (in.re.size() != m + 1 || in.im.size() != m + 1) {
        throw std::invalid_argument("RealFft: spectrum of another length");
    }
    if (out.size() > n_) throw std::invalid_argument("RealFft: output longer than the transform");
    double* xr = in.re.data();
    double* xi = in.im.data();
    // The split undone: Z[k] = E + i O and Z[l] = conj E + i conj O with
    // E = (X[k] + conj X[l]) / 2 and O = (X[k] - conj X[l]) conj(w^k) / 2.
    {
        const double x0 = xr[0], xm = xr[m];
        xr[0] = 0.5 * (x0 + xm);
        xi[0] = 0.5 * (x0 - xm);
    }
    if (m >= 2) xi[1] = -xi[1];
    for (std::size_t lo = 2; lo < m; lo *= 2) {
        const std::size_t hi = 2 * lo;
        for (std::size_t p = lo, q = hi - 1; p < q; ++p, --q) {
            const double akr = xr[p], aki = xi[p], alr = xr[q], ali = xi[q];
            const double er = 0.5 * (akr + alr), ei = 0.5 * (aki - ali);
            const double dr = 0.5 * (akr - alr), di = 0.5 * (aki + ali);
            const double wr = splitRe_[p], wi = -splitIm_[p];  // conj(w^k)
            const double orr = dr * wr - di * wi, oi = dr * wi + di * wr;
            xr[p] = er - oi;
            xi[p] = ei + orr;
            xr[q] = er + oi;
            xi[q] = -ei + orr;
        }
    }
    DecimateInTime(xr, xi, true);
    const double scale = 1.0 / static_cast<double>(m);
    const std::size_t pairs = out.size() / 2;
    for (std::size_t k = 0; k < pairs; ++k) {
        out[2 * k] = xr[k] * scale;
        out[2 * k + 1] = xi[k] * scale;
    }
    if (out.size() % 2 == 1) out[2 * pairs] = xr[pairs] * scale;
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

// out = the first out.size() terms of a * b with one transform long enough
// that no product wraps around onto an output.
void ConvolveWhole(std::span<const double> a, std::span<const double> b, std::span<double> out) {
    const std::size_t count = out.size();
    const RealFft& fft = RealFftOfSize(FftLength(a.size() + b.size() - 1));
    thread_local Spectrum sa, sb;
    fft.ForwardPermuted(a, sa);
    fft.ForwardPermuted(b, sb);
    for (std::size_t k = 0; k < sa.re.size(); ++k) {
        const double re = sa.re[k] * sb.re[k] - sa.im[k] * sb.im[k];
        const double im = sa.re[k] * sb.im[k] + sa.im[k] * sb.re[k];
        sa.re[k] = re;
        sa.im[k] = im;
    }
    const std::size_t produced = std::min(count, fft.Size());
    fft.InversePermuted(sa, out.first(produced));
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(produced), out.end(), 0.0);
}

// Work of a transform of length n, in arbitrary units.
double TransformCost(std::size_t n) {
    double levels = 1;
    for (std::size_t k = 2; k < n; k *= 2)
        levels += 1;
    return static_cast<double>(n) * levels;
}

}  // namespace

void ConvolvePrefix(std::span<const double> a, std::span<const double> b, std::span<double> out) {
    const std::size_t count = out.size();
    if (count == 0) return;
    a = a.first(std::min(a.size(), count));
    b = b.first(std::min(b.size(), count));
    if (a.empty() || b.empty()) {
        std::fill(out.begin(), out.end(), 0.0);
        return;
    }
    // A run just past a power of two would need a transform of nearly twice
    // its length. Instead the first h values of a go through a transform of
    // the run's own power of two, and the rest of a, which reaches only the
    // last count - h outputs, through a short one of its own.
    const std::size_t whole = FftLength(a.size() + b.size() - 1);
    const std::size_t own = FftLength(count);
    const std::size_t h = own - count + 1;  // a[0..h) * b[0..count) fits `own`
    if (h < a.size()) {
        const std::size_t rest = count - h;
        const double split =
            TransformCost(own) +
            TransformCost(FftLength(std::min(a.size() - h, rest) + std::min(b.size(), rest) - 1));
        if (split < TransformCost(whole)) {
            ConvolveWhole(a.first(h), b, out);
            thread_local std::vector<double> tail;
            tail.resize(rest);
            ConvolveWhole(a.subspan(h), b.first(std::min(b.size(), rest)), tail);
            for (std::size_t i = 0; i < rest; ++i)
                out[h + i] += tail[i];
            return;
        }
    }
    ConvolveWhole(a, b, out);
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
