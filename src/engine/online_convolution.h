#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/real_fft.h"

// The convolution of a kernel known in advance with a sequence whose values
// arrive one at a time, each output asked for as soon as the values it needs
// are there (an online, or relaxed, convolution). The return flow iterator
// needs it: a site's pumping at a step is fixed only once the depletion that
// all earlier steps cause there is known.
//
// Summed directly, every output costs one term per value before it: the
// whole sequence costs the square of its length. Here the values are taken in
// blocks that grow with their distance from the output: a tile of `s` values
// is convolved by FFT with the stretch of kernel `s` to `2s` positions
// further on as soon as its last value arrives, which is before any output it
// reaches is asked for; only the outputs' most recent terms (a window of a
// fixed width) are summed directly. The whole sequence costs n log^2 n.
//
// Accuracy: the transform rounds each tile's outputs by a few eps x log2(s)
// x the norms of the tile and its kernel stretch, so an output errs by about
// eps x log2(n) x sum |value| x max |kernel| at most. Outputs that are exact
// zeros of the direct sum because of where the values and the kernel are
// zero are returned as exact zeros (see Past).

namespace ruvola {

class OnlineConvolution {
  public:
    // Outputs 0..outputs-1 of the convolution with `kernel` (entries from
    // `outputs` on are never used). `lookahead` (at least 1) is how far past
    // the values given an output may be asked: Past(r) for r < Count() +
    // lookahead. `directSums` sums every output term by term instead: the
    // quadratic form, kept as the reference the tiles are checked against.
    OnlineConvolution(std::vector<double> kernel, std::size_t outputs, std::size_t lookahead,
                      bool directSums = false);

    // Appends the next value; at most `outputs` values.
    void Push(double value);

    // How many values have been given.
    std::size_t Count() const { return values_.size(); }

    // The part of output r made of the values given so far:
    //   sum over i < Count() of value[i] x kernel[r - i],
    // for Count() <= r < min(outputs, Count() + lookahead). Exactly 0 when
    // no value given is at a distance from r where the kernel is not zero:
    // before the first nonzero value reaches the kernel's first nonzero
    // entry, and once the last nonzero value is farther back than the
    // kernel's last nonzero entry.
    double Past(std::size_t r);

    // The width of the directly summed window, and of the first tiles: the
    // lookahead may be at most kDirectWindow - kFirstTile + 1.
    static constexpr std::size_t kDirectWindow = 128;
    static constexpr std::size_t kFirstTile = 64;

  private:
    // One size of tile: values [m s, (m + 1) s) times kernel [j0, j0 + s).
    struct Level {
        std::size_t size = 0;      // s
        std::size_t kernelAt = 0;  // j0
        bool zeroKernel = false;   // the kernel stretch is all zeros
        std::size_t nextTile = 0;  // m of the next tile to add
        Spectrum kernelSpectrum;   // of the stretch, in the permuted order
        bool spectrumReady = false;
    };

    void AddCompletedTiles();
    void AddTile(Level& level, std::size_t first);
    double DirectSum(std::size_t r, std::size_t from) const;

    std::vector<double> kernel_;
    std::size_t outputs_;
    std::size_t lookahead_;
    std::size_t kernelFirst_;  // first nonzero entry (outputs_ when none)
    std::size_t kernelEnd_;    // one past the last nonzero entry
    std::vector<double> values_;
    std::vector<std::size_t> nonzeroBefore_;  // nonzero values among the first i
    bool anyNonzero_ = false;
    std::size_t firstNonzero_ = 0;
    std::size_t lastNonzero_ = 0;
    // False once a value or the kernel is not finite (a transform would spread
    // it over every output) or when summing directly: every output is then
    // summed term by term.
    bool tiles_ = true;
    std::vector<Level> levels_;
    std::vector<double> fromTiles_;  // per output: the tiles added so far
    std::vector<double> scratch_;
    Spectrum spectrum_;
};

}  // namespace ruvola
