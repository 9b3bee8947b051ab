#pragma once

#include <cstddef>
#include <span>
#include <vector>

// A discrete Fourier transform of real sequences whose length is a power of
// two, and the truncated linear convolution built on it. The fast site
// computation uses it to superpose a unit response over tens of thousands of
// pumping switches in n log n instead of n^2 operations.
//
// Accuracy: the twiddle factors are taken from std::cos and std::sin one by
// one (no recurrences), so a transform's rounding error grows with log2 of the
// length only. A convolution's error in any output is below a few
// eps x log2(n) x (|a|_2 |b|_1 + |a|_1 |b|_2); ConvolutionErrorBound gives it.

namespace ruvola {

// The transform of a real sequence of length n: bins 0..n/2, real and
// imaginary parts apart (bins 0 and n/2 have no imaginary part).
struct Spectrum {
    std::vector<double> re;
    std::vector<double> im;
};

class RealFft {
  public:
    // n must be a power of two, at least 2 (std::invalid_argument otherwise).
    explicit RealFft(std::size_t n);

    std::size_t Size() const { return n_; }

    // The unnormalized forward transform of `in`, zero-padded to n (at most n
    // values, std::invalid_argument otherwise). Resizes `out` to n/2 + 1 bins.
    void Forward(std::span<const double> in, Spectrum& out) const;

    // The inverse transform, scaled by 1/n so that Inverse(Forward(x)) is x.
    // Writes the first out.size() (at most n) samples. `in` may be overwritten.
    void Inverse(Spectrum& in, std::span<double> out) const;

    // The same two with the bins in the complex transform's bit-reversed
    // order (bin n/2 last): enough for products of spectra, and without the
    // reordering, which costs more than the transform's arithmetic.
    void ForwardPermuted(std::span<const double> in, Spectrum& out) const;
    void InversePermuted(Spectrum& in, std::span<double> out) const;

  private:
    // Complex transforms of half the length, in place: natural order in and
    // bit-reversed order out (forward), and the reverse with the twiddles
    // conjugated (inverse, no scaling).
    // Values interleaved: real and imaginary parts side by side.
    void DecimateInFrequency(double* z) const;
    void DecimateInTimeInverse(double* z) const;

    std::size_t n_;
    std::size_t half_;                 // m = n/2, the complex length
    std::vector<std::size_t> bitrev_;  // bit-reversed index of 0..m-1
    // Twiddles of the radix-4 stages: the stage on blocks of length 4h keeps
    // W^j, W^2j and W^3j for j < h, W = exp(-2 pi i / 4h), for two j at a
    // time (W^j and W^(j+1), their squares, their cubes: real and imaginary
    // parts side by side). The stage of h = 1 needs none. When m is an odd
    // power of two a radix-2 stage on blocks of length 2 (twiddle 1) takes
    // the remaining halving.
    std::vector<double> twiddles_;
    // exp(-2 pi i k/n) for the bin k at each bit-reversed position: splits the
    // half-length transform into the bins of the real one.
    std::vector<double> splitRe_, splitIm_;
};

// A transform of each power-of-two length, built once per thread and kept.
const RealFft& RealFftOfSize(std::size_t n);

// The smallest power of two, at least 2, that is not below `count`.
std::size_t FftLength(std::size_t count);

// c[i] = sum over j <= i of a[j] b[i - j], for i < out.size(): the first
// out.size() terms of the linear convolution of a and b (entries of a or b
// from out.size() on cannot reach them and are ignored). A count just past a
// power of two is done in two transforms, of that power of two and a short
// one, rather than one of twice its length.
void ConvolvePrefix(std::span<const double> a, std::span<const double> b, std::span<double> out);

// Two ConvolvePrefix calls with the same a, out1 = a * b1 and out2 = a * b2,
// with the same results; when b1 and b2 have one length and out1 and out2
// another, a is transformed once for both.
void ConvolvePrefixPair(std::span<const double> a, std::span<const double> b1,
                        std::span<double> out1, std::span<const double> b2, std::span<double> out2);

// A bound on the absolute error of any output of ConvolvePrefix for inputs of
// these norms, transform length n (at most that of the whole convolution).
// Generous (eight times the usual analysis, twice over for the outputs that
// add two transforms) so that callers can rely on it to tell a rounding
// residue from a value.
double ConvolutionErrorBound(double norm1A, double norm2A, double norm1B, double norm2B,
                             std::size_t n);

}  // namespace ruvola
