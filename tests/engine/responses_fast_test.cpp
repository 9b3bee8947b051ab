/*
 * Compares the fast engine routines with the literal ones they stand in for, from the bottom up:
 * first the error function batch, then the segment fraction, then the complete response arrays
 * built for an aquifer. The literal routine supplies the expected value in each test, so agreement
 * is what is shown here, not physical correctness. Both error function kernels are exercised, with
 * bit equality asked of the series where it is promised and a small tolerance elsewhere. Zeros are
 * held to a stricter rule than other values: a literal 0 has to come back as exactly 0.
 */
#include "engine/responses_fast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "engine/erfc_batch.h"
#include "engine/responses.h"
#include "engine/segment_fraction.h"

namespace ruvola {
namespace {

// fast equals literal to `relative` of the largest literal magnitude, and is
// exactly 0 wherever the literal value is.
void ExpectClose(const std::vector<double>& literal, const std::vector<double>& fast,
                 double relative, const char* what) {
    // A fatal assertion leaves only this helper, not the calling test; it keeps the indexing below
    // within both vectors.
    ASSERT_EQ(fast.size(), literal.size());
    double largest = 0;
    for (const double v : literal)
        largest = std::max(largest, std::fabs(v));
    int failures = 0;
    // Stops after five mismatches, so one wrong curve of 2000 steps doesn't flood the log.
    for (std::size_t i = 0; i < literal.size() && failures < 5; ++i) {
        // The bound is absolute across the array: with a peak of 0.8 and relative 1e-11, an entry
        // of 1e-9 may be off by 8e-12. With relative 0 the values must be equal. A NaN on either
        // side fails, since its comparisons are false.
        const bool ok =
            literal[i] == 0 ? fast[i] == 0 : std::fabs(fast[i] - literal[i]) <= relative * largest;
        if (!ok) {
            ADD_FAILURE() << what << " at " << i << ": literal " << literal[i] << ", fast "
                          << fast[i];
            ++failures;
        }
    }
}

TEST(EvaluateErfc, SeriesPairIsTheKernelsBitForBitAndFractionPairIsClose) {
    std::vector<double> u;
    for (double x = 0; x <= 4.5; x += 0.0137)
        u.push_back(x);
    // These break the ascending order and probe the edges: 3.9 is where the series stops, and
    // exp(-26^2), about 1e-294, still fits a double while exp(-27.5^2), about 1e-328, is below the
    // smallest subnormal.
    u.insert(u.end(), {3.9, 3.91, 2.0, 1.999, 26.0, 27.5, 40.0});
    for (const ErfcPair kernel : {&SeriesErfcPair, &FractionErfcPair}) {
        std::vector<ErfcValues> out(u.size());
        EvaluateErfc(kernel, u, out);
        for (std::size_t i = 0; i < u.size(); ++i) {
            SCOPED_TRACE(u[i]);
            const ErfcValues ref = kernel(u[i]);
            if (kernel == &SeriesErfcPair) {
                EXPECT_EQ(out[i].rate, ref.rate);
                EXPECT_EQ(out[i].volume, ref.volume);
            } else {
                EXPECT_NEAR(out[i].rate, ref.rate, 1e-13 * std::fabs(ref.rate));
                // The volume is a difference of two terms of about (2u^2 + 1) e.
                const double scale = (2 * u[i] * u[i] + 1) * std::fabs(ref.rate);
                // Cancellation makes a bound relative to the volume itself too strict, so the size
                // of the terms is used: at u = 2 it is 9 times the rate. The 1e-300 keeps the
                // bound above zero once the rate has underflowed.
                EXPECT_NEAR(out[i].volume, ref.volume, 1e-13 * scale + 1e-300);
            }
            EXPECT_EQ(out[i].rate == 0, ref.rate == 0);
        }
        // What is not a finite number goes to the kernel itself.
        const double odd[] = {std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
        ErfcValues oddOut[2];
        EvaluateErfc(kernel, odd, oddOut);
        for (int i = 0; i < 2; ++i) {
            const ErfcValues ref = kernel(odd[i]);
            // NaN never equals itself, so two NaNs need their own clause to count as agreement.
            EXPECT_TRUE(oddOut[i].rate == ref.rate ||
                        (std::isnan(oddOut[i].rate) && std::isnan(ref.rate)));
        }
    }
}

TEST(SegmentGrid, MatchesSegmentFraction) {
    struct Case {
        double a, b, x;
    };
    // Stretches about the nearest point and beside it, reversed, empty, far,
    // a well on the stream line.
    const Case cases[] = {{-1000, 3000, 2000}, {0, 600, 300},   {500, -200, 300},
                          {700, 700, 300},     {-99999, 0, 50}, {2000, 2400, 9000},
                          {-300, 500, 0}};
    for (const Case& c : cases) {
        // One grid serves all the values of d below, so a result that depended on an earlier call
        // would show up as a mismatch.
        const SegmentGrid grid(c.a, c.b, c.x);
        // Diffusion lengths from "nothing has arrived" to "all of it has".
        for (double d = 1; d < 1e12; d *= 1.7) {
            SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " +
                         std::to_string(c.x) + " d=" + std::to_string(d));
            const double literal = SegmentFraction(c.a, c.b, c.x, d);
            const double fast = grid(d);
            if (literal == 0) {
                EXPECT_EQ(fast, 0);
            } else {
                // Relative to this value itself, not to a peak as in ExpectClose, so tiny
                // fractions are held to the same number of digits.
                EXPECT_NEAR(fast, literal, 1e-11 * std::fabs(literal));
            }
        }
        // Degenerate lengths have no expected number of their own; the fast form has to give
        // whatever the literal one gives, NaN included.
        for (const double d : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
            const double literal = SegmentFraction(c.a, c.b, c.x, d);
            const double fast = grid(d);
            EXPECT_TRUE(fast == literal || (std::isnan(fast) && std::isnan(literal))) << d;
        }
    }
}

struct ResponseCase {
    std::string name;
    AquiferInputs inputs;
};

std::vector<ResponseCase> ResponseCases() {
    AquiferInputs base;
    base.transmissivity = 20000;
    base.specificYield = 0.2;
    base.distanceToStream = 300;
    base.distanceToParallelBoundary = 1000;
    base.distanceToPerpendicularBoundary = 800;
    base.effectiveSdf = 40;
    // Works on a copy of base, so a change made for one case can't leak into the next.
    auto with = [&](BoundaryCondition bc, bool segment = false, double z1 = 0, double z2 = 0) {
        AquiferInputs a = base;
        a.boundaryCondition = bc;
        a.useStreamSegment = segment;
        a.segmentStart = z1;
        a.segmentEnd = z2;
        return a;
    };
    // On the first day u = x / sqrt(4 D t) is about 4000 / 231 = 17.3, against 1.3 at 300 ft. That
    // is far past 3.9, so the early steps exercise the exact-zero rule.
    AquiferInputs far = with(BoundaryCondition::InfiniteAquifer);
    far.distanceToStream = 4000;
    // A zero specific yield blocks the alluvial condition, whose responses then all stay at 1.
    AquiferInputs blocked = with(BoundaryCondition::AlluvialAquifer);
    blocked.specificYield = 0;
    using BC = BoundaryCondition;
    // The no-flow stretch ending at 800 meets base's perpendicular boundary exactly, and the
    // effective SDF on a segment is a combination that computes nothing and stays at 1.
    return {
        {"infinite", with(BC::InfiniteAquifer)},
        {"far", far},
        {"no flow", with(BC::NoFlow)},
        {"effective SDF", with(BC::EffectiveSdf)},
        {"alluvial", with(BC::AlluvialAquifer)},
        {"alluvial, S = 0", blocked},
        {"infinite, closed segment", with(BC::InfiniteAquifer, true, -500, 800)},
        {"infinite, open below", with(BC::InfiniteAquifer, true, kOpenSegmentStart, 600)},
        {"infinite, open both ways",
         with(BC::InfiniteAquifer, true, kOpenSegmentStart, kOpenSegmentEnd)},
        {"no flow, closed segment", with(BC::NoFlow, true, -300, 500)},
        {"no flow, open above", with(BC::NoFlow, true, 200, kOpenSegmentEnd)},
        {"no flow, open below", with(BC::NoFlow, true, kOpenSegmentStart, 300)},
        {"no flow, open below to the boundary", with(BC::NoFlow, true, kOpenSegmentStart, 800)},
        {"alluvial, closed segment", with(BC::AlluvialAquifer, true, -500, 800)},
        {"alluvial, open above", with(BC::AlluvialAquifer, true, 100, kOpenSegmentEnd)},
        {"alluvial, empty stretch, open below",
         with(BC::AlluvialAquifer, true, kOpenSegmentStart, 0)},
        {"effective SDF on a segment", with(BC::EffectiveSdf, true, -500, 800)},
    };
}

TEST(ComputeResponsesFast, MatchesTheLiteralResponses) {
    // Daily steps, monthly steps of actual lengths, two-unit steps, and an
    // alluvial run whose pumping starts at the fifth record.
    std::vector<double> months;
    for (int i = 0; i < 240; ++i) {
        const int m = i % 12;
        // Months count from 0, so 1 is February. Years 0, 4, 8 and so on are leap: entry 1 is 29,
        // entry 13 is 28, entry 49 is 29 again.
        months.push_back(m == 1 ? (i / 12 % 4 == 0 ? 29 : 28)
                                : (m == 3 || m == 5 || m == 8 || m == 10 ? 30 : 31));
    }
    struct Grid {
        const char* name;
        std::size_t steps;
        StepTiming timing;
    };
    std::vector<Grid> grids(4);
    grids[0] = {"daily", 2000, {}};
    grids[1] = {"monthly", 240, {}};
    grids[1].timing.days = DaysPerStep{30.41667, months};
    grids[2] = {"two-week steps", 300, {}};
    // Two units of 7.019231 days make each step 14.038462 days long, so the step length and the
    // unit length are both different from 1 here.
    grids[2].timing.stepLength = 2;
    grids[2].timing.days = DaysPerStep{7.019231, {}};
    grids[3] = {"pumping from the fifth record", 800, {}};
    // Zero-based, so 4 is the fifth record. The whole-stream alluvial run then computes 796 of its
    // 800 entries and leaves the last four at 1.
    grids[3].timing.firstPumpingRecord = 4;
    for (const ResponseCase& aquifer : ResponseCases()) {
        for (const Grid& grid : grids) {
            for (const ErfcPair kernel : {&SeriesErfcPair, &FractionErfcPair}) {
                SCOPED_TRACE(aquifer.name + ", " + grid.name +
                             (kernel == &SeriesErfcPair ? ", series" : ", fraction"));
                const Responses literal = ComputeResponses(
                    aquifer.inputs, static_cast<int>(grid.steps), grid.timing, kernel);
                // These start at 0 while uncomputed literal responses are 1, so the fast form must
                // write those 1s itself to pass.
                std::vector<double> rate(grid.steps), volume(grid.steps);
                ComputeResponsesFast(aquifer.inputs, grid.timing, kernel, rate, volume);
                // Over the whole stream the series kernel's responses are
                // the literal ones bit for bit: a cumulative volume is the
                // volume response times the elapsed steps, so its last bits
                // reach a single step's volume thousands of times enlarged.
                const double tolerance =
                    kernel == &SeriesErfcPair && !aquifer.inputs.useStreamSegment ? 0 : 1e-11;
                // Rate and volume are each scaled by their own peak, so a large rate can't loosen
                // the check on the volumes.
                ExpectClose(literal.rate, rate, tolerance, "rate");
                ExpectClose(literal.volume, volume, tolerance, "volume");
            }
        }
    }
}

}  // namespace
}  // namespace ruvola
