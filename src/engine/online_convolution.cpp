#include "engine/online_convolution.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace ruvola {

// The tiles: level k takes blocks of s = kFirstTile x 2^k values against the
// kernel entries [j0, j0 + s) with j0 = kDirectWindow - kFirstTile + s, so
// the levels' kernel stretches follow one another from kDirectWindow on and
// every pair (value i, kernel entry j >= kDirectWindow) lies in exactly one
// tile. A tile's first output is i0 + j0 = (m + 1) s + kDirectWindow -
// kFirstTile, which is past any output that may be asked before its last
// value (index (m + 1) s - 1) arrives, given the lookahead limit.

OnlineConvolution::OnlineConvolution(std::vector<double> kernel, std::size_t outputs,
                                     std::size_t lookahead, bool directSums)
    : kernel_(std::move(kernel)), outputs_(outputs), lookahead_(lookahead) {
    if (lookahead_ < 1 || lookahead_ > kDirectWindow - kFirstTile + 1) {
        throw std::invalid_argument("OnlineConvolution: lookahead out of range");
    }
    if (kernel_.size() > outputs_) kernel_.resize(outputs_);
    kernelFirst_ = kernel_.size();
    kernelEnd_ = 0;
    for (std::size_t j = 0; j < kernel_.size(); ++j) {
        if (!std::isfinite(kernel_[j])) tiles_ = false;
        if (kernel_[j] == 0) continue;
        kernelFirst_ = std::min(kernelFirst_, j);
        kernelEnd_ = j + 1;
    }
    values_.reserve(outputs_);
    nonzeroBefore_.reserve(outputs_ + 1);
    nonzeroBefore_.push_back(0);
    fromTiles_.assign(outputs_, 0.0);
    if (directSums) tiles_ = false;  // no tiles: every output summed from the first value
    const std::size_t reach = std::min(kernelEnd_, outputs_);
    for (std::size_t s = kFirstTile; kDirectWindow - kFirstTile + s < reach; s *= 2) {
        Level level;
        level.size = s;
        level.kernelAt = kDirectWindow - kFirstTile + s;
        level.zeroKernel = level.kernelAt + s <= kernelFirst_;
        levels_.push_back(std::move(level));
    }
}

void OnlineConvolution::Push(double value) {
    if (values_.size() >= outputs_) throw std::length_error("OnlineConvolution: too many values");
    const std::size_t i = values_.size();
    values_.push_back(value);
    if (!std::isfinite(value)) tiles_ = false;
    const bool nonzero = value != 0;
    nonzeroBefore_.push_back(nonzeroBefore_.back() + (nonzero ? 1 : 0));
    if (nonzero) {
        if (!anyNonzero_) firstNonzero_ = i;
        anyNonzero_ = true;
        lastNonzero_ = i;
    }
    AddCompletedTiles();
}

void OnlineConvolution::AddCompletedTiles() {
    if (!tiles_) return;  // every output is summed directly from here on
    const std::size_t count = values_.size();
    for (Level& level : levels_) {
        for (;;) {
            const std::size_t first = level.nextTile * level.size;
            if (first + level.size > count) break;
            ++level.nextTile;
            // A tile that reaches no output, or whose values or kernel
            // stretch are all zeros, adds nothing.
            if (first + level.kernelAt >= outputs_ || level.zeroKernel) continue;
            if (nonzeroBefore_[first + level.size] == nonzeroBefore_[first]) continue;
            AddTile(level, first);
        }
    }
}

void OnlineConvolution::AddTile(Level& level, std::size_t first) {
    const std::size_t s = level.size;
    const RealFft& fft = RealFftOfSize(2 * s);
    if (!level.spectrumReady) {
        const std::size_t from = level.kernelAt;
        const std::size_t to = std::min(from + s, kernel_.size());
        fft.ForwardPermuted(std::span<const double>(kernel_).subspan(from, to - from),
                            level.kernelSpectrum);
        level.spectrumReady = true;
    }
    fft.ForwardPermuted(std::span<const double>(values_).subspan(first, s), spectrum_);
    const Spectrum& k = level.kernelSpectrum;
    for (std::size_t b = 0; b < spectrum_.re.size(); ++b) {
        const double re = spectrum_.re[b] * k.re[b] - spectrum_.im[b] * k.im[b];
        const double im = spectrum_.re[b] * k.im[b] + spectrum_.im[b] * k.re[b];
        spectrum_.re[b] = re;
        spectrum_.im[b] = im;
    }
    const std::size_t at = first + level.kernelAt;  // output of the tile's first term
    const std::size_t produced = std::min(2 * s - 1, outputs_ - at);
    scratch_.resize(produced);
    fft.InversePermuted(spectrum_, scratch_);
    for (std::size_t t = 0; t < produced; ++t)
        fromTiles_[at + t] += scratch_[t];
}

double OnlineConvolution::DirectSum(std::size_t r, std::size_t from) const {
    const std::size_t count = values_.size();
    double sum = 0.0;
    for (std::size_t i = from; i < count; ++i) {
        const std::size_t j = r - i;
        if (j < kernel_.size()) sum += values_[i] * kernel_[j];
    }
    return sum;
}

double OnlineConvolution::Past(std::size_t r) {
    const std::size_t count = values_.size();
    if (r < count || r >= count + lookahead_ || r >= outputs_) {
        throw std::out_of_range("OnlineConvolution: output out of reach");
    }
    if (!anyNonzero_ || r < firstNonzero_ + kernelFirst_ || lastNonzero_ + kernelEnd_ <= r) {
        return 0.0;
    }
    if (!tiles_) return DirectSum(r, 0);
    const std::size_t from = r + 1 > kDirectWindow ? r + 1 - kDirectWindow : 0;
    return fromTiles_[r] + DirectSum(r, from);
}

}  // namespace ruvola
