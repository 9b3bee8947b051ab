#include "engine/responses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/leaky_aquitard.h"
#include "engine/responses_fast.h"
#include "engine/stream_closed_forms.h"
#include "engine/streambed_resistance.h"

namespace ruvola {
namespace {

// A well 2000 ft from the stream in an aquifer of T = 50000 gallons per day per
// foot and S = 0.2: the stream starts to feel it after a few days and has given
// most of the pumping after ten years.
constexpr double kT = 50000;
constexpr double kS = 0.2;
constexpr double kX = 2000;
const double kDiffusivity = test::Diffusivity(kT, kS);  // square feet per day

AquiferInputs AquiferOf(BoundaryCondition bc) {
    AquiferInputs a;
    a.boundaryCondition = bc;
    a.transmissivity = kT;
    a.specificYield = kS;
    a.distanceToStream = kX;
    a.distanceToParallelBoundary = 3 * kX;
    a.distanceToPerpendicularBoundary = 5000;
    a.effectiveSdf = kX * kX / kDiffusivity;  // the same aquifer as a stream depletion factor
    return a;
}

AquiferInputs WithSegment(AquiferInputs a, double z1, double z2) {
    a.useStreamSegment = true;
    a.segmentStart = z1;
    a.segmentEnd = z2;
    return a;
}

// Dimensionless distance of the well after t days.
double U(double t) {
    return kX / std::sqrt(4 * kDiffusivity * t);
}

struct Kernel {
    const char* name;
    ErfcPair pair;
    double tolerance;  // how closely it reproduces erfc: the series stops at 3.9
};
const Kernel kKernels[] = {
    {"series", &SeriesErfcPair, 4e-8},
    {"fraction", &FractionErfcPair, 1e-11},
};

// Over the whole stream, each condition against its closed form in daily steps:
// the rate response at every step, and the volume response as the time average
// of the rate response since pumping began.
TEST(ComputeResponses, WholeStreamMatchesClosedForms) {
    const double w = 3 * kX;
    const double sdf = kX * kX / kDiffusivity;
    struct Case {
        const char* name;
        BoundaryCondition bc;
        std::function<double(double)> rate;  // of elapsed days
    };
    const Case cases[] = {
        {"infinite", BoundaryCondition::InfiniteAquifer,
         [](double t) { return test::InfiniteAquiferRate(kX, kDiffusivity, t); }},
        {"no flow", BoundaryCondition::NoFlow,  // a whole stream ignores the boundary
         [](double t) { return test::InfiniteAquiferRate(kX, kDiffusivity, t); }},
        {"alluvial", BoundaryCondition::AlluvialAquifer,
         [w](double t) { return test::AlluvialAquiferRate(kX, w, kDiffusivity, t); }},
        {"effective sdf", BoundaryCondition::EffectiveSdf,
         [sdf](double t) { return std::erfc(std::sqrt(sdf / (4 * t))); }},
    };
    const int n = 3650;
    for (const Kernel& k : kKernels) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " " + c.name);
            const Responses r = ComputeResponses(AquiferOf(c.bc), n, StepTiming{}, k.pair);
            for (int i = 0; i < n; ++i) {
                ASSERT_NEAR(r.rate[i], c.rate(i + 1.0), k.tolerance) << "step " << i;
            }
            for (const int i : {4, 9, 99, 999, n - 1}) {
                EXPECT_NEAR(r.volume[i], test::TimeAverage(c.rate, i + 1.0), 1e-8 + k.tolerance)
                    << "step " << i;
            }
        }
    }
}

// The stream depletion factor curve: after SDF days the stream gives 47.95% of
// the pumping rate and 28% of the pumped volume.
TEST(ComputeResponses, EffectiveSdfFollowsTheClassicCurve) {
    AquiferInputs a;
    a.boundaryCondition = BoundaryCondition::EffectiveSdf;
    a.effectiveSdf = 100;
    const Responses r = ComputeResponses(a, 400, StepTiming{}, &FractionErfcPair);
    EXPECT_NEAR(r.rate[99], 0.4795, 5e-5);  // t/SDF = 1: erfc(0.5)
    EXPECT_NEAR(r.volume[99], 0.2799, 5e-5);
    EXPECT_NEAR(r.rate[24], 0.1573, 5e-5);   // t/SDF = 0.25: erfc(1)
    EXPECT_NEAR(r.rate[399], 0.7237, 5e-5);  // t/SDF = 4: erfc(0.25)

    // In monthly steps the SDF is still in days: month 3 of 30.41667 days ends
    // at 91.25 days.
    StepTiming monthly;
    monthly.days.unitDays = 30.41667;
    const Responses m = ComputeResponses(a, 12, monthly, &FractionErfcPair);
    EXPECT_NEAR(m.rate[2], std::erfc(std::sqrt(100 / (4 * 91.25001))), 1e-12);

    // An SDF of 0: the stream gives everything at once.
    a.effectiveSdf = 0;
    const Responses zero = ComputeResponses(a, 5, StepTiming{}, &SeriesErfcPair);
    EXPECT_EQ(zero.rate, std::vector<double>(5, 1.0));
    EXPECT_EQ(zero.volume, std::vector<double>(5, 1.0));
}

// A parallel boundary pushes more of the pumping onto the stream; the farther it
// is, the less it matters, until the answer is the infinite aquifer's.
TEST(ComputeResponses, DistantParallelBoundaryApproachesInfiniteAquifer) {
    const int n = 3650;
    const Responses infinite = ComputeResponses(AquiferOf(BoundaryCondition::InfiniteAquifer), n,
                                                StepTiming{}, &FractionErfcPair);
    double previousGap = 1.0;
    for (const double w : {2 * kX, 10 * kX, 100 * kX, 1000 * kX}) {
        SCOPED_TRACE(w);
        AquiferInputs a = AquiferOf(BoundaryCondition::AlluvialAquifer);
        a.distanceToParallelBoundary = w;
        const Responses alluvial = ComputeResponses(a, n, StepTiming{}, &FractionErfcPair);
        double gap = 0.0;
        for (int i = 0; i < n; ++i) {
            ASSERT_GE(alluvial.rate[i], infinite.rate[i] - 1e-15) << "step " << i;
            gap = std::max(gap, alluvial.rate[i] - infinite.rate[i]);
            gap = std::max(gap, std::fabs(alluvial.volume[i] - infinite.volume[i]));
        }
        EXPECT_TRUE(gap < previousGap || gap == 0) << gap << " after " << previousGap;
        previousGap = gap;
    }
    EXPECT_EQ(previousGap, 0.0);
}

// Parameters that block a condition, and conditions this computation does not
// handle, leave every response at 1.
TEST(ComputeResponses, ConditionsThatComputeNothingKeepUnitResponses) {
    struct Case {
        const char* name;
        AquiferInputs aquifer;
    };
    auto with = [](BoundaryCondition bc, auto change) {
        AquiferInputs a = AquiferOf(bc);
        change(a);
        return a;
    };
    const Case cases[] = {
        {"infinite, T = 0",
         with(BoundaryCondition::InfiniteAquifer, [](AquiferInputs& a) { a.transmissivity = 0; })},
        {"no flow, T < 0",
         with(BoundaryCondition::NoFlow, [](AquiferInputs& a) { a.transmissivity = -1; })},
        {"alluvial, T = 0",
         with(BoundaryCondition::AlluvialAquifer, [](AquiferInputs& a) { a.transmissivity = 0; })},
        {"alluvial, W = 0", with(BoundaryCondition::AlluvialAquifer,
                                 [](AquiferInputs& a) { a.distanceToParallelBoundary = 0; })},
        {"alluvial, S = 0",
         with(BoundaryCondition::AlluvialAquifer, [](AquiferInputs& a) { a.specificYield = 0; })},
        {"segment, infinite, T = 0",
         WithSegment(with(BoundaryCondition::InfiniteAquifer,
                          [](AquiferInputs& a) { a.transmissivity = 0; }),
                     0, 1000)},
        {"segment, no flow, T = 0",
         WithSegment(
             with(BoundaryCondition::NoFlow, [](AquiferInputs& a) { a.transmissivity = 0; }),
             kOpenSegmentStart, 1000)},
        {"segment, alluvial, W = 0",
         WithSegment(with(BoundaryCondition::AlluvialAquifer,
                          [](AquiferInputs& a) { a.distanceToParallelBoundary = 0; }),
                     kOpenSegmentStart, 1000)},
        {"segment, effective sdf",
         WithSegment(AquiferOf(BoundaryCondition::EffectiveSdf), 0, 1000)},
        {"urf", AquiferOf(BoundaryCondition::Urf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Responses r = ComputeResponses(c.aquifer, 30, StepTiming{}, &SeriesErfcPair);
        EXPECT_EQ(r.rate, std::vector<double>(30, 1.0));
        EXPECT_EQ(r.volume, std::vector<double>(30, 1.0));
    }
}

TEST(ComputeResponses, AlluvialComputesOnlyWhatPumpingCanReach) {
    const std::vector<double> rates = {0, -999, 0, 0, 150, 0, 150};
    ASSERT_EQ(FirstPumpingRecord(rates), 4);
    EXPECT_EQ(FirstPumpingRecord(std::vector<double>{0, 0, -999}), 3);

    const AquiferInputs a = AquiferOf(BoundaryCondition::AlluvialAquifer);
    const Responses fromStart = ComputeResponses(a, 50, StepTiming{}, &SeriesErfcPair);
    StepTiming late;
    late.firstPumpingRecord = 4;
    const Responses fromFifth = ComputeResponses(a, 50, late, &SeriesErfcPair);
    for (int i = 0; i < 46; ++i) {
        EXPECT_EQ(fromFifth.rate[i], fromStart.rate[i]) << i;  // k steps after switch-on
        EXPECT_EQ(fromFifth.volume[i], fromStart.volume[i]) << i;
    }
    for (int i = 46; i < 50; ++i) {
        EXPECT_EQ(fromFifth.rate[i], 1.0) << i;
        EXPECT_EQ(fromFifth.volume[i], 1.0) << i;
    }
}

// A step of two time units samples the same curve at every second time: entry
// i belongs to the end of step i, (i + 1) x L time units after switch-on, for
// every condition.
TEST(ComputeResponses, LongerStepsSampleTheSameCurve) {
    for (const BoundaryCondition bc :
         {BoundaryCondition::InfiniteAquifer, BoundaryCondition::AlluvialAquifer,
          BoundaryCondition::EffectiveSdf}) {
        SCOPED_TRACE(static_cast<int>(bc));
        const Responses single =
            ComputeResponses(AquiferOf(bc), 100, StepTiming{}, &SeriesErfcPair);
        StepTiming twoUnits;
        twoUnits.stepLength = 2;
        const Responses dbl = ComputeResponses(AquiferOf(bc), 50, twoUnits, &SeriesErfcPair);
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(dbl.rate[i], single.rate[2 * i + 1]) << i;
            EXPECT_EQ(dbl.volume[i], single.volume[2 * i + 1]) << i;
        }
    }
}

// The streambed and aquitard conditions: the kernels in square feet per day
// and days (T / 7.48051945, t = days(i) x (i + 1) x L, monthly steps on the
// real month lengths too), the same in the fast form, for either error
// function variant, and always over the whole stream.
TEST(ComputeResponses, StreambedConditionsAreTheirKernelsInTheSitesUnits) {
    AquiferInputs bed = AquiferOf(BoundaryCondition::StreambedResistance);
    bed.streambedConductance = 3;
    AquiferInputs leaky = AquiferOf(BoundaryCondition::LeakyAquitard);
    leaky.aquitardConductivity = 0.05;
    leaky.aquitardThickness = 15;
    leaky.streambedToAquitardBottom = 2;
    leaky.aquitardSpecificYield = 0.1;
    leaky.streamWidth = 25;
    const double tr = kT / 7.48051945;  // square feet per day
    const std::vector<double> months = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    StepTiming daily;
    StepTiming monthly;
    monthly.days.monthLengths = months;
    StepTiming twoDays;
    twoDays.stepLength = 2;
    const struct {
        const char* name;
        StepTiming timing;
        int steps;
    } grids[] = {{"daily", daily, 400}, {"monthly", monthly, 12}, {"two days", twoDays, 200}};
    for (const auto& grid : grids) {
        std::vector<double> times;
        for (int i = 0; i < grid.steps; ++i)
            times.push_back(grid.timing.days(i) * (i + 1) * grid.timing.stepLength);
        std::vector<double> leakyRate(times.size()), leakyVolume(times.size());
        LeakyAquitardFractions({tr, kS, kX, 0.05, 15, 2, 0.1, 25}, times, leakyRate, leakyVolume);
        for (const AquiferInputs* a : {&bed, &leaky}) {
            const AquiferInputs& aquifer = *a;
            const bool isBed = a == &bed;
            SCOPED_TRACE(testing::Message() << grid.name << (isBed ? " streambed" : " leaky"));
            const Responses r = ComputeResponses(aquifer, grid.steps, grid.timing, &SeriesErfcPair);
            for (int i = 0; i < grid.steps; ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                const DepletionFractions f = isBed
                                                 ? StreambedResistance(times[k], tr, kS, kX, 3)
                                                 : DepletionFractions{leakyRate[k], leakyVolume[k]};
                EXPECT_EQ(r.rate[k], f.rate) << i;
                EXPECT_EQ(r.volume[k], f.volume) << i;
            }
            const Responses segment = ComputeResponses(WithSegment(aquifer, -300, 900), grid.steps,
                                                       grid.timing, &FractionErfcPair);
            std::vector<double> rate(r.rate.size()), volume(r.rate.size());
            ComputeResponsesFast(aquifer, grid.timing, &FractionErfcPair, rate, volume);
            EXPECT_EQ(segment.rate, r.rate);
            EXPECT_EQ(segment.volume, r.volume);
            EXPECT_EQ(rate, r.rate);
            EXPECT_EQ(volume, r.volume);
        }
    }
    // A parameter the condition cannot take leaves the responses at 1, as
    // for the other conditions (the run refuses such a site before).
    bed.streambedConductance = 0;
    leaky.aquitardSpecificYield = 1.5;
    for (const AquiferInputs& aquifer : {bed, leaky}) {
        const Responses r = ComputeResponses(aquifer, 30, StepTiming{}, &SeriesErfcPair);
        EXPECT_EQ(r.rate, std::vector<double>(30, 1.0));
        EXPECT_EQ(r.volume, std::vector<double>(30, 1.0));
    }
}

// A stream segment unbounded on both sides is the whole stream.
TEST(ComputeResponses, SegmentOpenOnBothSidesIsTheWholeStream) {
    StepTiming timing;
    timing.firstPumpingRecord = 3;
    for (const Kernel& k : kKernels) {
        for (const BoundaryCondition bc :
             {BoundaryCondition::InfiniteAquifer, BoundaryCondition::NoFlow,
              BoundaryCondition::AlluvialAquifer, BoundaryCondition::EffectiveSdf}) {
            SCOPED_TRACE(testing::Message() << k.name << " " << static_cast<int>(bc));
            const AquiferInputs whole = AquiferOf(bc);
            const AquiferInputs open = WithSegment(whole, kOpenSegmentStart, kOpenSegmentEnd);
            const Responses expected = ComputeResponses(whole, 400, timing, k.pair);
            const Responses got = ComputeResponses(open, 400, timing, k.pair);
            EXPECT_EQ(got.rate, expected.rate);
            EXPECT_EQ(got.volume, expected.volume);
        }
    }
}

// Open below 0 and bounded at 3000 ft (or the mirror image): half of the whole
// stream's response plus what the stretch 0..3000 loses. The stretch is left
// out while the well is still farther than 2.9 diffusion lengths away.
TEST(ComputeResponses, SegmentOpenOnOneSideIsHalfLinePlusStretch) {
    auto expectedRate = [](double t) {
        const double d = 4 * kDiffusivity * t;
        return 0.5 * std::erfc(kX / std::sqrt(d)) + test::StretchRate(0, 3000, kX, d, 2000);
    };
    const int n = 3650;
    for (const Kernel& k : kKernels) {
        for (const AquiferInputs& a :
             {WithSegment(AquiferOf(BoundaryCondition::InfiniteAquifer), kOpenSegmentStart, 3000),
              WithSegment(AquiferOf(BoundaryCondition::InfiniteAquifer), -3000, kOpenSegmentEnd)}) {
            SCOPED_TRACE(testing::Message() << k.name << " " << a.segmentStart);
            const Responses r = ComputeResponses(a, n, StepTiming{}, k.pair);
            for (int i = 0; i < n; i += 7) {
                const double t = i + 1.0;
                if (U(t) > 2.9) {
                    ASSERT_EQ(r.rate[i], 0.0) << i;
                } else {
                    ASSERT_NEAR(r.rate[i], expectedRate(t), 1e-8 + k.tolerance) << i;
                }
            }
            for (const int i : {99, 999, n - 1}) {
                const double average =
                    test::TimeAverage([&](double t) { return expectedRate(t); }, i + 1.0, 400);
                EXPECT_NEAR(r.volume[i], average, 1e-5) << i;
            }
        }
    }
}

// The stream below a point and the stream above it together are the whole
// stream, for every condition. For the no-flow boundary "above" ends at the
// boundary, where the stream ends. (The points keep every stretch at an even
// number of Simpson intervals; an odd count costs some 1e-4 at the stretch end.)
TEST(ComputeResponses, ComplementaryStretchesMakeTheWholeStream) {
    const int n = 3650;
    for (const BoundaryCondition bc :
         {BoundaryCondition::InfiniteAquifer, BoundaryCondition::NoFlow,
          BoundaryCondition::AlluvialAquifer}) {
        for (const double c : {-1000.0, 0.0, 1000.0}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(bc) << " at " << c);
            const AquiferInputs whole = AquiferOf(bc);
            const Responses all = ComputeResponses(whole, n, StepTiming{}, &FractionErfcPair);
            const Responses below = ComputeResponses(WithSegment(whole, kOpenSegmentStart, c), n,
                                                     StepTiming{}, &FractionErfcPair);
            const Responses above = ComputeResponses(WithSegment(whole, c, kOpenSegmentEnd), n,
                                                     StepTiming{}, &FractionErfcPair);
            for (int i = 0; i < n; ++i) {
                if (U(i + 1.0) > 2.9) continue;  // segments not yet computed there
                ASSERT_NEAR(below.rate[i] + above.rate[i], all.rate[i], 2e-5) << i;
                if (i >= 99) {
                    ASSERT_NEAR(below.volume[i] + above.volume[i], all.volume[i], 2e-5) << i;
                }
            }
        }
    }
}

TEST(ComputeResponses, NoFlowSegmentReachingTheBoundaryIsTheWholeStream) {
    const AquiferInputs whole = AquiferOf(BoundaryCondition::NoFlow);
    const Responses all = ComputeResponses(whole, 365, StepTiming{}, &SeriesErfcPair);
    const Responses toBoundary = ComputeResponses(
        WithSegment(whole, kOpenSegmentStart, whole.distanceToPerpendicularBoundary), 365,
        StepTiming{}, &SeriesErfcPair);
    for (int i = 0; i < 365; ++i) {
        if (U(i + 1.0) > 2.9) continue;
        EXPECT_EQ(toBoundary.rate[i], all.rate[i]) << i;
        EXPECT_EQ(toBoundary.volume[i], all.volume[i]) << i;
    }
}

TEST(ComputeResponses, RejectsBuffersOfDifferentLengths) {
    std::vector<double> rate(10), volume(9);
    EXPECT_THROW(ComputeResponses(AquiferOf(BoundaryCondition::InfiniteAquifer), StepTiming{},
                                  &SeriesErfcPair, rate, volume),
                 std::invalid_argument);
}

}  // namespace
}  // namespace ruvola
