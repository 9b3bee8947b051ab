#include "engine/segment_fraction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/step_volume.h"
#include "engine/stream_closed_forms.h"

namespace ruvola {
namespace {

TEST(SegmentFraction, AgreesWithAFineIntegral) {
    struct Case {
        double a, b, x, d;
        double relTol;
    };
    const Case cases[] = {
        {0, 2000, 1000, 1e6, 1e-6},       // 40 intervals
        {-500, 1500, 300, 4e6, 1e-6},     // 100 intervals (clamped)
        {1000, 5000, 200, 1e7, 1e-6},     // a stretch away from the well
        {-3000, 2500, 800, 1.5e5, 1e-6},  // end samples past the exp cut-off
        // 41 intervals: the Simpson weights are kept as they fall, so the last
        // interval is weighted as if it were half of a pair; a small error.
        {0, 2050, 1000, 1e6, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " x=" << c.x << " D=" << c.d);
        const double expected = test::StretchRate(c.a, c.b, c.x, c.d, 200000);
        EXPECT_NEAR(SegmentFraction(c.a, c.b, c.x, c.d), expected, c.relTol * expected);
    }
}

TEST(SegmentFraction, WholeLineIsErfc) {
    // x = 1000, D = 1e6: the stream sees erfc(1) of the pumping, nearly all of it
    // within a few thousand feet of the nearest point.
    EXPECT_NEAR(SegmentFraction(-6000, 6000, 1000, 1e6), std::erfc(1.0), 1e-7);
    EXPECT_NEAR(SegmentFraction(0, 6000, 1000, 1e6), 0.5 * std::erfc(1.0), 1e-7);
}

TEST(SegmentFraction, DegenerateStretchesAndWells) {
    EXPECT_EQ(SegmentFraction(700, 700, 1000, 1e6), 0.0);  // empty stretch
    EXPECT_DOUBLE_EQ(SegmentFraction(2000, 0, 1000, 1e6), -SegmentFraction(0, 2000, 1000, 1e6));
    EXPECT_EQ(SegmentFraction(-100, 100, 0, 1e6), 0.0);                // well on the stream line
    EXPECT_EQ(SegmentFraction(0, 2000, 1000, 1e4), 0.0);               // not reached yet (all > 60)
    EXPECT_TRUE(std::isfinite(SegmentFraction(0, 1e300, 1000, 1e6)));  // no overflow
}

TEST(StepVolume, IsExactForPolynomialsUpToCubic) {
    // Constant 2 over 3 units; linear 0..6; t^2 over 0..3 (= 9); t^3 over 0..2 (= 4).
    EXPECT_DOUBLE_EQ(StepVolume(2, 2, 2, 3), 6);
    EXPECT_DOUBLE_EQ(StepVolume(6, 0, 3, 3), 9);
    EXPECT_DOUBLE_EQ(StepVolume(9, 0, 2.25, 3), 9);
    EXPECT_DOUBLE_EQ(StepVolume(8, 0, 1, 2), 4);
    EXPECT_DOUBLE_EQ(StepVolume(1, 0, 0.25, 1), 1.0 / 3);  // real thirds, not integer ones
}

}  // namespace
}  // namespace ruvola
