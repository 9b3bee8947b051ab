/*
 * Checks the real-input Fourier transform and the convolution built for long series against plain
 * sums written out here. The transform is compared bin by bin with its definition and then
 * inverted. The convolution must stay within the error that ConvolutionErrorBound promises for its
 * inputs. Fixed seeds make the random inputs repeatable.
 */
#include "engine/real_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace ruvola {
namespace {

// Gives the first count terms of the convolution. Indexes past the end of either input count as 0,
// so count may exceed the full length.
std::vector<double> Naive(const std::vector<double>& a, const std::vector<double>& b,
                          std::size_t count) {
    std::vector<double> c(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j <= i && j < a.size(); ++j) {
            if (i - j < b.size()) c[i] += a[j] * b[i - j];
        }
    }
    return c;
}

std::vector<double> Random(std::size_t n, std::mt19937_64& rng, double scale) {
    std::uniform_real_distribution<double> u(-scale, scale);
    std::vector<double> v(n);
    for (double& x : v)
        x = u(rng);
    return v;
}

TEST(RealFft, InverseUndoesForwardAndBinsAreTheDft) {
    std::mt19937_64 rng(7);
    for (const std::size_t n : {2u, 4u, 8u, 16u, 64u, 1024u, 4096u, 8192u}) {
        SCOPED_TRACE(n);
        const RealFft fft(n);
        const std::vector<double> x = Random(n, rng, 1.0);
        Spectrum s;
        fft.Forward(x, s);
        // For real input the remaining bins are complex conjugates of these, so n / 2 + 1 bins
        // hold everything.
        ASSERT_EQ(s.re.size(), n / 2 + 1);
        // A few bins against the definition.
        for (const std::size_t k : {std::size_t{0}, std::size_t{1}, n / 4, n / 2}) {
            double re = 0, im = 0;
            for (std::size_t j = 0; j < n; ++j) {
                // Taking j * k modulo n drops whole turns, which keeps the angle small and the
                // cosine and sine accurate.
                const double angle = -2 * std::numbers::pi * static_cast<double>(j * k % n) / n;
                re += x[j] * std::cos(angle);
                im += x[j] * std::sin(angle);
            }
            EXPECT_NEAR(s.re[k], re, 1e-12 * n) << "bin " << k;
            EXPECT_NEAR(s.im[k], im, 1e-12 * n) << "bin " << k;
        }
        std::vector<double> back(n);
        fft.Inverse(s, back);
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_NEAR(back[j], x[j], 1e-14 * n);
    }
    // The length must be a power of two and at least 2.
    EXPECT_THROW(RealFft(12), std::invalid_argument);
    EXPECT_THROW(RealFft(1), std::invalid_argument);
}

TEST(ConvolvePrefix, MatchesTheDirectSumWithinItsBound) {
    std::mt19937_64 rng(11);
    struct Case {
        std::size_t a, b, count;
    };
    // Inputs shorter and longer than the output, one-element inputs, lengths
    // just past a power of two.
    const Case cases[] = {{1, 1, 1},      {1, 5, 5},       {5, 1, 7},         {300, 300, 300},
                          {513, 40, 513}, {40, 1000, 600}, {1025, 1025, 1025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<double> a = Random(c.a, rng, 700.0);
        const std::vector<double> b = Random(c.b, rng, 1.0);
        // The -1 fill would show any output left unwritten, such as the zeros past the end in the
        // case {5, 1, 7}.
        std::vector<double> out(c.count, -1.0);
        ConvolvePrefix(a, b, out);
        const std::vector<double> expected = Naive(a, b, c.count);
        double n1a = 0, n2a = 0, n1b = 0, n2b = 0;
        for (double x : a)
            n1a += std::fabs(x), n2a += x * x;
        for (double x : b)
            n1b += std::fabs(x), n2b += x * x;
        // The bound takes the sum of magnitudes and the root of the sum of squares of each input,
        // plus the transform length. The full result has a + b - 1 terms, so a length for a + b
        // holds it.
        const double bound =
            ConvolutionErrorBound(n1a, std::sqrt(n2a), n1b, std::sqrt(n2b), FftLength(c.a + c.b));
        double worst = 0;
        for (std::size_t i = 0; i < c.count; ++i)
            worst = std::max(worst, std::fabs(out[i] - expected[i]));
        // The values of b lie within 1, so no output can exceed n1a in magnitude. That makes n1a
        // the fitting scale for judging the bound.
        EXPECT_LE(worst, bound);
        // The bound is not so loose that it says nothing.
        EXPECT_LT(bound, 1e-9 * n1a);
    }
}

}  // namespace
}  // namespace ruvola
