#include "engine/erfc_pair.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ruvola {
namespace {

// The time average of erfc, from the C library's erfc and exp.
double VolumeOf(double u) {
    return (1 + 2 * u * u) * std::erfc(u) - 2 * u * std::exp(-u * u) / std::sqrt(M_PI);
}

TEST(ErfcPair, KnownValues) {
    struct Case {
        ErfcPair kernel;
        double u;
        double rate;
        double volume;  // NAN: not checked
        double relTol;
    };
    const Case cases[] = {
        {&SeriesErfcPair, 0.0, 1.0, 1.0, 0.0},
        {&FractionErfcPair, 0.0, 1.0, 1.0, 0.0},
        {&SeriesErfcPair, 3.9, 3.47907e-8, NAN, 1e-5},  // still summed at the cut-off
        {&SeriesErfcPair, 3.91, 0.0, 0.0, 0.0},         // beyond it, nothing
        {&FractionErfcPair, 2.0, 0.00467773498104727, 0.00076564412124132, 1e-13},
        {&SeriesErfcPair, 3.0, 2.20904969616e-5, NAN, 1e-10},  // cancellation shows
        {&FractionErfcPair, 3.0, 2.20904969986e-5, NAN, 1e-10},
        {&SeriesErfcPair, 5.0, 0.0, 0.0, 0.0},
        {&FractionErfcPair, 5.0, 1.53746e-12, NAN, 1e-5},
        {&FractionErfcPair, 27.5, 0.0, 0.0, 0.0},  // exp(-u^2) underflows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.kernel == &SeriesErfcPair ? "series" : "fraction") << " u=" << c.u);
        const ErfcValues ev = c.kernel(c.u);
        EXPECT_NEAR(ev.rate, c.rate, c.relTol * c.rate);
        if (!std::isnan(c.volume)) {
            EXPECT_NEAR(ev.volume, c.volume, c.relTol * c.volume);
        }
    }
}

TEST(ErfcPair, FractionUsesTheSeriesBelowTwoOnly) {
    const ErfcValues below = FractionErfcPair(1.999);
    const ErfcValues series = SeriesErfcPair(1.999);
    EXPECT_EQ(below.rate, series.rate);
    EXPECT_EQ(below.volume, series.volume);
    // From 2 on the two differ in the last digits (different arithmetic).
    EXPECT_NE(FractionErfcPair(2.0).rate, SeriesErfcPair(2.0).rate);
}

// Each variant against the C library over its range, to its own accuracy: the
// series loses digits to cancellation as u grows, the fraction keeps a relative
// accuracy deep into the tail.
TEST(ErfcPair, AgreesWithTheLibraryErfc) {
    for (double u = 0.0; u <= 3.9; u += 0.01) {
        SCOPED_TRACE(u);
        const ErfcValues ev = SeriesErfcPair(u);
        EXPECT_NEAR(ev.rate, std::erfc(u), 2e-11);
        EXPECT_NEAR(ev.volume, VolumeOf(u), 2e-11 * (1 + 2 * u * u));
        if (u < 2) {
            EXPECT_NEAR(ev.rate, std::erfc(u), 1e-12 * std::erfc(u));
        }
    }
    for (double u = 0.0; u <= 26.0; u += 0.01) {
        SCOPED_TRACE(u);
        const ErfcValues ev = FractionErfcPair(u);
        const double e = std::erfc(u);
        EXPECT_NEAR(ev.rate, e, 1e-12 * e);
        // The volume formula loses digits to cancellation, about (1 + 2u^2)^2 of them
        // relative to erfc, in this evaluation and in the reference alike.
        EXPECT_NEAR(ev.volume, VolumeOf(u), 1e-13 * (1 + 2 * u * u) * (1 + 2 * u * u) * e);
    }
}

TEST(ErfcPair, SelectFollowsTheProjectSetting) {
    EXPECT_EQ(SelectErfcPair(false), &SeriesErfcPair);
    EXPECT_EQ(SelectErfcPair(true), &FractionErfcPair);
}

}  // namespace
}  // namespace ruvola
