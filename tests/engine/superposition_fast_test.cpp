#include "engine/superposition_fast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/erfc_pair.h"
#include "engine/responses.h"
#include "engine/run_site.h"
#include "engine/site_fixtures.h"

namespace ruvola {
namespace {

using test::MakeEffectiveSdf;
using test::MakeInfinite;
using test::RecordSite;
using test::ScheduleSite;

// What a comparison met: exact zeros of the direct rate and volume columns,
// and entries where the fast value is not bit for bit the direct one (the
// transform's rounding: the fast path did run, it did not hand over).
struct Met {
    int zeros = 0;
    int differing = 0;
};

// Each column of the fast rows equals the direct one to 1e-9 of the column's
// largest magnitude, and is exactly 0 wherever the direct one is.
Met ExpectFastMatchesDirect(const Site& site, bool useAverage, ErfcPair kernel, DisplayMode mode) {
    Site direct = site;
    Site fast = site;
    RunSite(direct, useAverage, kernel, mode, &SuperposeDirect);
    RunSite(fast, useAverage, kernel, mode, &SuperposeFast);
    EXPECT_EQ(fast.depletion.size(), direct.depletion.size());
    if (fast.depletion.size() != direct.depletion.size()) return {};

    using Column = double DepletionStep::*;
    const std::pair<const char*, Column> columns[] = {
        {"time", &DepletionStep::time},
        {"rate", &DepletionStep::rate},
        {"rate %", &DepletionStep::ratePercent},
        {"volume", &DepletionStep::volume},
        {"volume %", &DepletionStep::volumePercent},
        {"volume this step", &DepletionStep::volumeThisStep},
    };
    Met met;
    for (const auto& [name, column] : columns) {
        double largest = 0;
        for (const DepletionStep& row : direct.depletion)
            largest = std::max(largest, std::fabs(row.*column));
        int failures = 0;
        for (std::size_t i = 0; i < direct.depletion.size() && failures < 5; ++i) {
            const double d = direct.depletion[i].*column;
            const double f = fast.depletion[i].*column;
            if (f != d) ++met.differing;
            if (d == 0) {
                if (column == &DepletionStep::rate || column == &DepletionStep::volume) {
                    ++met.zeros;
                }
                if (f != 0) {
                    ADD_FAILURE() << name << " at step " << i << ": direct 0, fast " << f;
                    ++failures;
                }
            } else if (!(std::fabs(f - d) <= 1e-9 * largest)) {
                ADD_FAILURE() << name << " at step " << i << ": direct " << d << ", fast " << f
                              << ", largest " << largest;
                ++failures;
            }
        }
    }
    return met;
}

// --- Aquifers -------------------------------------------------------------

void Alluvial(Site& s) {
    MakeInfinite(s);
    s.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    s.distanceToParallelBoundary = 1000;  // feet
}

void NoFlow(Site& s) {
    MakeInfinite(s);
    s.boundaryCondition = BoundaryCondition::NoFlow;
    s.distanceToPerpendicularBoundary = 800;  // feet along the stream
}

std::function<void(Site&)> WithSegment(std::function<void(Site&)> aquifer, double z1, double z2) {
    return [=](Site& s) {
        aquifer(s);
        s.useStreamSegment = true;
        s.segmentStart = z1;
        s.segmentEnd = z2;
    };
}

struct Aquifer {
    std::string name;
    std::function<void(Site&)> make;
    ErfcPair kernel = &SeriesErfcPair;
};

std::vector<Aquifer> Aquifers() {
    const auto infinite = [](Site& s) { MakeInfinite(s); };
    const auto far = [](Site& s) {
        MakeInfinite(s);
        s.distanceToStream = 4000;  // the stream feels nothing for weeks
    };
    const auto urf = [](Site& s) {
        s.boundaryCondition = BoundaryCondition::Urf;
        s.dailyUrf.assign(3, 0.0);  // nothing for three days, then a decay
        for (int j = 0; j < 200; ++j)
            s.dailyUrf.push_back(0.02 * std::exp(-j / 40.0));
        s.monthlyUrf = {0.0, 0.3, 0.25, 0.2, 0.1, 0.05, 0.05};
    };
    return {
        {"infinite", infinite},
        {"infinite, continued fraction", infinite, &FractionErfcPair},
        {"infinite, far from the stream", far},
        {"infinite, far, continued fraction", far, &FractionErfcPair},
        {"blocked (T = 0): responses of 1",
         [](Site& s) {
             MakeInfinite(s);
             s.transmissivity = 0;
         }},
        {"alluvial", Alluvial},
        {"alluvial, continued fraction", Alluvial, &FractionErfcPair},
        {"no flow", NoFlow},
        {"effective SDF", [](Site& s) { MakeEffectiveSdf(s, 40); }},
        {"effective SDF of 0", [](Site& s) { MakeEffectiveSdf(s, 0); }},
        {"infinite, closed segment", WithSegment(infinite, -500, 800)},
        {"infinite, segment open below", WithSegment(infinite, kOpenSegmentStart, 600)},
        {"no flow, closed segment", WithSegment(NoFlow, -300, 500)},
        {"no flow, segment open above", WithSegment(NoFlow, 200, 99999)},
        {"no flow, segment open below", WithSegment(NoFlow, -99999, 300)},
        {"alluvial, closed segment", WithSegment(Alluvial, -500, 800)},
        {"alluvial, segment open below", WithSegment(Alluvial, -99999, 600)},
        {"alluvial, closed segment, continued fraction", WithSegment(Alluvial, -500, 800),
         &FractionErfcPair},
        {"effective SDF on a segment",
         WithSegment([](Site& s) { MakeEffectiveSdf(s, 40); }, -500, 800)},
        {"unit response function", urf},
    };
}

// --- Schedules ------------------------------------------------------------

// Three daily years: idle for 100 days, a season of pumping with a rest every
// seventh day each year, nothing after day 800.
Site DailySite() {
    return RecordSite(TimeUnits::Days, 2001, 2003, [](int i) {
        const int day = i % 365;
        if (i < 100 || i > 800 || day < 100 || day > 270 || i % 7 == 6) return 0.0;
        return 200.0 + day;
    });
}

// Twenty monthly years: irrigation seasons from the third year to the
// eighteenth.
Site MonthlySite() {
    return RecordSite(TimeUnits::Months, 1990, 2009, [](int i) {
        const int month = i % 12;
        if (i < 24 || i >= 216 || month < 3 || month > 8) return 0.0;
        return 150.0 + 20 * month;
    });
}

TEST(SuperposeFast, DailyAndMonthlySitesMatchTheDirectSum) {
    for (const Aquifer& aquifer : Aquifers()) {
        for (const bool recharge : {false, true}) {
            SCOPED_TRACE(aquifer.name + (recharge ? ", recharge" : ""));
            Site daily = DailySite();
            aquifer.make(daily);
            Site monthly = MonthlySite();
            aquifer.make(monthly);
            if (recharge) {
                daily.pumpingType = PumpingType::Recharge;
                monthly.pumpingType = PumpingType::Recharge;
            }
            {
                SCOPED_TRACE("daily");
                const Met met =
                    ExpectFastMatchesDirect(daily, true, aquifer.kernel, DisplayMode::Modified);
                // The first 100 idle days are exact zeros of both columns.
                EXPECT_GE(met.zeros, 200);
                if (aquifer.name == "infinite") {
                    EXPECT_GT(met.differing, 0);
                }
            }
            {
                SCOPED_TRACE("monthly on actual month lengths");
                ExpectFastMatchesDirect(monthly, false, aquifer.kernel, DisplayMode::Modified);
            }
        }
    }
}

TEST(SuperposeFast, OriginalScheduleShapesMatchTheDirectSum) {
    struct Schedule {
        const char* name;
        TimeUnits units;
        std::vector<std::pair<double, double>> periods;
        int printoutInterval;
        int cycles;
    };
    const Schedule schedules[] = {
        {"one record, never switched off", TimeUnits::Weeks, {{500, 26}}, 1, 1},
        {"one record, three cycles", TimeUnits::Weeks, {{500, 26}}, 1, 3},
        {"records of several steps, L = 5",
         TimeUnits::Days,
         {{0, 10}, {100, 15}, {50, 20}, {0, 40}},
         5,
         3},
        {"step reduced to 1", TimeUnits::Months, {{100, 3}, {0, 5}}, 2, 1},
        {"two-year steps", TimeUnits::Years, {{100, 4}, {50, 2}}, 2, 1},
        {"a record shorter than the step", TimeUnits::Days, {{100, 4}, {80, 1}, {0, 3}}, 4, 2},
        {"rates cancelling, then idle", TimeUnits::Days, {{100, 5}, {-100, 5}, {0, 30}}, 1, 1},
    };
    for (const Schedule& s : schedules) {
        for (const Aquifer& aquifer : Aquifers()) {
            SCOPED_TRACE(std::string(s.name) + ", " + aquifer.name);
            Site site = ScheduleSite(s.units, s.periods, s.printoutInterval, s.cycles);
            aquifer.make(site);
            ExpectFastMatchesDirect(site, true, aquifer.kernel, DisplayMode::Original);
        }
    }
}

// Exact cancellations of the direct sum in the middle of a run: the fast sum
// must give exact zeros there too, not a rounding residue of the transform.
TEST(SuperposeFast, ExactCancellationsStayExactZeros) {
    const std::size_t n = 400;
    // A response that levels off at exactly 1: a record switched off gives
    // back exactly what it took once both switches see the level part.
    std::vector<double> rr(n), vr(n, 1.0);
    for (std::size_t k = 0; k < n; ++k)
        rr[k] = std::min(1.0, 0.1 * static_cast<double>(k));
    // Pumping, then the same rate injected, then nothing: the cumulative
    // volume returns to exactly 0 with a volume response of 1.
    const std::vector<double> rates = {0, 120, 0, -120, 0};
    const std::vector<long long> ends = {10, 60, 100, 150, 400};
    SuperpositionInputs in;
    in.rates = rates;
    in.endSteps = ends;
    in.rateResponse = rr;
    in.volumeResponse = vr;
    std::vector<double> dr(n, 0.0), dv(n, 0.0), fr(n, 0.0), fv(n, 0.0);
    SuperposeDirect(in, dr, dv);
    SuperposeFast(in, fr, fv);
    int rateZeros = 0, volumeZeros = 0;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        if (dr[i] == 0) {
            ++rateZeros;
            EXPECT_EQ(fr[i], 0);
        } else {
            EXPECT_NEAR(fr[i], dr[i], 1e-9 * 120);
        }
        if (dv[i] == 0) {
            ++volumeZeros;
            EXPECT_EQ(fv[i], 0);
        } else {
            EXPECT_NEAR(fv[i], dv[i], 1e-9 * 120 * 50);
        }
    }
    EXPECT_GT(rateZeros, 100);    // between the periods and after the last one
    EXPECT_GT(volumeZeros, 200);  // before the first record and after the last
}

// A step's volume is the difference of two cumulative volumes that, late in
// a long daily run, are thousands of times larger: the cumulative volume must
// be right to a small share of one step's, not of the run's. Held against the
// same sum added in extended precision; the direct sum in doubles is itself
// off by a sizeable share of a step's volume here.
TEST(SuperposeFast, AStepsVolumeStaysAccurateLateInALongRun) {
    const std::size_t n = 6000;
    StepTiming timing;
    AquiferInputs aquifer;
    aquifer.transmissivity = 50000;
    aquifer.specificYield = 0.2;
    aquifer.distanceToStream = 2000;
    std::vector<double> rr(n), vr(n);
    ComputeResponses(aquifer, timing, &SeriesErfcPair, rr, vr);
    // Daily records, pumping on and off in spells through each season.
    std::vector<double> rates(n);
    std::vector<long long> ends(n);
    unsigned state = 12345;
    bool on = false;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        if (state >> 28 < 3) on = !on;
        const std::size_t day = i % 365;
        rates[i] = on && day > 100 && day < 280 ? 300.0 + 0.37 * static_cast<double>(day) : 0.0;
        ends[i] = static_cast<long long>(i + 1);
    }
    SuperpositionInputs in;
    in.rates = rates;
    in.endSteps = ends;
    in.rateResponse = rr;
    in.volumeResponse = vr;
    std::vector<double> rate(n, 0.0), volume(n, 0.0);
    SuperposeFast(in, rate, volume);

    std::vector<long double> exact(n, 0.0L);
    for (std::size_t r = 0; r < n; ++r) {
        if (rates[r] == 0) continue;
        const std::size_t start = r == 0 ? 0 : static_cast<std::size_t>(ends[r - 1]);
        for (std::size_t k = 0; start + k < n; ++k) {
            const long double term = static_cast<long double>(rates[r]) * vr[k] * (k + 1.0L);
            exact[start + k] += term;
            if (ends[r] + k < n) exact[static_cast<std::size_t>(ends[r]) + k] -= term;
        }
    }
    double largest = 0;
    for (std::size_t i = 1; i < n; ++i)
        largest = std::max(largest, std::fabs(static_cast<double>(exact[i] - exact[i - 1])));
    double worst = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const long double step = static_cast<long double>(volume[i]) - volume[i - 1];
        worst = std::max(worst, std::fabs(static_cast<double>(step - (exact[i] - exact[i - 1]))));
    }
    EXPECT_LT(worst, 1e-11 * largest);
}

TEST(SuperposeFast, FallsBackToTheDirectSumForShapesItDoesNotTake) {
    const std::vector<double> rr = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    const std::vector<double> rates = {50, 70};
    struct Case {
        const char* name;
        std::vector<long long> ends;
        double initial;  // the direct sum adds into what the output holds
    };
    const Case cases[] = {
        {"adds into the output", {2, 6}, 3.0},
        {"a record ending before the previous one", {4, 2}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SuperpositionInputs in;
        in.rates = rates;
        in.endSteps = c.ends;
        in.rateResponse = rr;
        in.volumeResponse = rr;
        std::vector<double> dr(6, c.initial), dv(6, c.initial), fr(6, c.initial), fv(6, c.initial);
        SuperposeDirect(in, dr, dv);
        SuperposeFast(in, fr, fv);
        EXPECT_EQ(fr, dr);
        EXPECT_EQ(fv, dv);
    }
}

}  // namespace
}  // namespace ruvola
