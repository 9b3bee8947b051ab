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

}  // namespace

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
    splitRe_.resize(m + 1);
    splitIm_.resize(m + 1);
    for (std::size_t k = 0; k <= m; ++k) {
        const double angle = -2 * pi * static_cast<double>(k) / static_cast<double>(n);
        splitRe_[k] = std::cos(angle);
        splitIm_[k] = std::sin(angle);
    }
}

void RealFft::HalfTransform(double* re, double* im, bool inverse) const {
    const std::size_t m = half_;
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t r = bitrev_[i];
        if (r > i) {
            std::swap(re[i], re[r]);
            std::swap(im[i], im[r]);
        }
    }
    const double conj = inverse ? -1.0 : 1.0;
    // Length-2 blocks: the twiddle is 1.
    if (m >= 2) {
        for (std::size_t s = 0; s < m; s += 2) {
            const double tr = re[s + 1], ti = im[s + 1];
            re[s + 1] = re[s] - tr;
            im[s + 1] = im[s] - ti;
            re[s] += tr;
            im[s] += ti;
        }
    }
    for (std::size_t h = 2; h < m; h *= 2) {
        const double* wr = stageRe_.data() + (h - 1);
        const double* wi = stageIm_.data() + (h - 1);
        for (std::size_t s = 0; s < m; s += 2 * h) {
            double* ar = re + s;
            double* ai = im + s;
            double* br = re + s + h;
            double* bi = im + s + h;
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
    }
}

void RealFft::Forward(std::span<const double> in, Spectrum& out) const {
    if (in.size() > n_) throw std::invalid_argument("RealFft: input longer than the transform");
    const std::size_t m = half_;
    out.re.assign(m + 1, 0.0);
    out.im.assign(m + 1, 0.0);
    // Even samples as real parts, odd ones as imaginary parts of m values.
    double* zr = out.re.data();
    double* zi = out.im.data();
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t i = 2 * k;
        zr[k] = i < in.size() ? in[i] : 0.0;
        zi[k] = i + 1 < in.size() ? in[i + 1] : 0.0;
    }
    HalfTransform(zr, zi, false);

    // X[k] = E[k] + w^k O[k] with E = (Z[k] + conj Z[m-k]) / 2 and
    // O = (Z[k] - conj Z[m-k]) / 2i; bins k and m - k are done together.
    const double z0r = zr[0], z0i = zi[0];
    out.re[0] = z0r + z0i;
    out.im[0] = 0.0;
    out.re[m] = z0r - z0i;
    out.im[m] = 0.0;
    for (std::size_t k = 1; k <= m / 2; ++k) {
        const std::size_t l = m - k;
        const double akr = zr[k], aki = zi[k], alr = zr[l], ali = zi[l];
        // Bin k.
        const double ekr = 0.5 * (akr + alr), eki = 0.5 * (aki - ali);
        const double okr = 0.5 * (aki + ali), oki = -0.5 * (akr - alr);
        const double wkr = splitRe_[k], wki = splitIm_[k];
        // Bin l, from the same pair: E[l] = conj E[k], O[l] = conj O[k].
        const double wlr = splitRe_[l], wli = splitIm_[l];
        const double xkr = ekr + (wkr * okr - wki * oki);
        const double xki = eki + (wkr * oki + wki * okr);
        const double xlr = ekr + (wlr * okr + wli * oki);
        const double xli = -eki + (wli * okr - wlr * oki);
        zr[k] = xkr;
        zi[k] = xki;
        zr[l] = xlr;
        zi[l] = xli;
    }
}

void RealFft::Inverse(Spectrum& in, std::span<double> out) const {
    const std::size_t m = half_;
    if (in.re.size() != m + 1 || in.im.size() != m + 1) {
        throw std::invalid_argument("RealFft: spectrum of another length");
    }
    if (out.size() > n_) throw std::invalid_argument("RealFft: output longer than the transform");
    double* xr = in.re.data();
    double* xi = in.im.data();
    // Z[k] = E[k] + i O[k] with E = (X[k] + conj X[m-k]) / 2 and
    // O = (X[k] - conj X[m-k]) conj(w^k) / 2.
    {
        const double x0 = xr[0], xm = xr[m];
        xr[0] = 0.5 * (x0 + xm);
        xi[0] = 0.5 * (x0 - xm);
    }
    for (std::size_t k = 1; k <= m / 2; ++k) {
        const std::size_t l = m - k;
        const double akr = xr[k], aki = xi[k], alr = xr[l], ali = xi[l];
        const double ekr = 0.5 * (akr + alr), eki = 0.5 * (aki - ali);
        const double dr = 0.5 * (akr - alr), di = 0.5 * (aki + ali);  // (X[k] - conj X[l]) / 2
        const double wkr = splitRe_[k], wki = -splitIm_[k];           // conj(w^k)
        const double okr = dr * wkr - di * wki, oki = dr * wki + di * wkr;
        // Bin l: E[l] = conj E[k]; O[l] = conj O[k].
        xr[k] = ekr - oki;
        xi[k] = eki + okr;
        if (l != k) {
            xr[l] = ekr + oki;
            xi[l] = -eki + okr;
        }
    }
    HalfTransform(xr, xi, true);
    const double scale = 1.0 / static_cast<double>(m);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t k = i / 2;
        out[i] = (i % 2 == 0 ? xr[k] : xi[k]) * scale;
    }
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

void ConvolvePrefix(std::span<const double> a, std::span<const double> b, std::span<double> out) {
    const std::size_t count = out.size();
    if (count == 0) return;
    a = a.first(std::min(a.size(), count));
    b = b.first(std::min(b.size(), count));
    if (a.empty() || b.empty()) {
        std::fill(out.begin(), out.end(), 0.0);
        return;
    }
    // Long enough that no product wraps around onto an output.
    const RealFft& fft = RealFftOfSize(FftLength(a.size() + b.size() - 1));
    thread_local Spectrum sa, sb;
    fft.Forward(a, sa);
    fft.Forward(b, sb);
    for (std::size_t k = 0; k < sa.re.size(); ++k) {
        const double re = sa.re[k] * sb.re[k] - sa.im[k] * sb.im[k];
        const double im = sa.re[k] * sb.im[k] + sa.im[k] * sb.re[k];
        sa.re[k] = re;
        sa.im[k] = im;
    }
    const std::size_t produced = std::min(count, fft.Size());
    fft.Inverse(sa, out.first(produced));
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(produced), out.end(), 0.0);
}

double ConvolutionErrorBound(double norm1A, double norm2A, double norm1B, double norm2B,
                             std::size_t n) {
    const double eps = std::numeric_limits<double>::epsilon();
    double levels = 1;
    for (std::size_t k = 2; k < n; k *= 2)
        levels += 1;
    return 8 * 3 * eps * (levels + 2) * (norm2A * norm1B + norm1A * norm2B);
}

}  // namespace ruvola
