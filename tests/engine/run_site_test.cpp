#include "engine/run_site.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "engine/erfc_pair.h"
#include "engine/responses.h"
#include "engine/site_aquifer.h"
#include "engine/site_fixtures.h"
#include "engine/urf_convolution.h"
#include "project/item_values.h"
#include "timeseries/unit_constants.h"

namespace ruvola {
namespace {

constexpr double kAcreFeet = kAcreFeetPerDayPerGpm;  // acre-feet per gallon-per-minute-day

using test::MakeEffectiveSdf;
using test::MakeInfinite;
using test::RecordSite;
using test::ScheduleSite;

// The unit responses of a site on a grid of n steps of one time unit.
Responses UnitResponses(const Site& site, int n, double unitDays) {
    StepTiming timing;
    timing.days = DaysPerStep{unitDays, {}};
    return ComputeResponses(AquiferInputsOf(site), n, timing, &SeriesErfcPair);
}

TEST(RunSite, SingleRecordRisesWithBothPercentagesAndNoSwitchOff) {
    Site site = ScheduleSite(TimeUnits::Days, {{100, 10}});
    MakeInfinite(site);
    RunSite(site, true, &SeriesErfcPair, DisplayMode::Original);

    ASSERT_EQ(site.schedule.size(), 1u);
    EXPECT_EQ(site.schedule[0].q, 100);
    EXPECT_EQ(site.schedule[0].length, 10);
    EXPECT_EQ(site.schedule[0].cumulativeTime, 10);
    EXPECT_DOUBLE_EQ(site.schedule[0].volumePumped, 100 * 10 * kAcreFeet);
    EXPECT_EQ(site.volumeUnits, "acre-feet");

    const Responses unit = UnitResponses(site, 10, 1.0);
    ASSERT_EQ(site.depletion.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const DepletionStep& row = site.depletion[i];
        EXPECT_EQ(row.time, static_cast<double>(i + 1));
        // Never switched off: the last step still carries the full response.
        EXPECT_DOUBLE_EQ(row.rate, 100 * unit.rate[i]);
        if (i > 0) {
            EXPECT_GT(row.rate, site.depletion[i - 1].rate);
        }
        EXPECT_DOUBLE_EQ(row.ratePercent, 100 * unit.rate[i]);
        EXPECT_DOUBLE_EQ(row.volumePercent, 100 * unit.volume[i]);
        EXPECT_DOUBLE_EQ(row.volume, kAcreFeet * 100 * unit.volume[i] * static_cast<double>(i + 1));
    }
}

// A period that pumps q from step `on` to step `off` depletes the stream like
// q switched on at `on` less q switched on at `off`, whatever the condition,
// and a recharge site of the same schedule gives it back exactly.
TEST(RunSite, SwitchedOffPeriodIsTheDifferenceOfTwoSwitchedOnResponses) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> periods;
        int on;
        int off;
    };
    const Case cases[] = {
        {"pumps first", {{100, 5}, {0, 5}}, 5 - 5, 5},
        {"pumps in the middle", {{0, 3}, {100, 4}, {0, 5}}, 3, 7},
    };
    const BoundaryCondition conditions[] = {BoundaryCondition::InfiniteAquifer,
                                            BoundaryCondition::StreambedResistance,
                                            BoundaryCondition::LeakyAquitard};
    for (const Case& c : cases) {
        for (const BoundaryCondition condition : conditions) {
            SCOPED_TRACE(testing::Message()
                         << c.name << ", condition " << static_cast<int>(condition));
            Site site = ScheduleSite(TimeUnits::Days, c.periods);
            MakeInfinite(site);
            site.boundaryCondition = condition;
            site.streambedConductance = 2;
            site.aquitardConductivity = 0.1;
            site.aquitardThickness = 10;
            site.streambedToAquitardBottom = 2;
            site.aquitardSpecificYield = 0.1;
            site.streamWidth = 40;
            Site recharge = site;
            recharge.pumpingType = PumpingType::Recharge;
            RunSite(recharge, true, &SeriesErfcPair, DisplayMode::Original);
            RunSite(site, true, &SeriesErfcPair, DisplayMode::Original);
            const int n = static_cast<int>(site.depletion.size());
            const Responses unit = UnitResponses(site, n, 1.0);
            // Switched on at step s, the rate at step i and the volume up to its end.
            auto rateFrom = [&](int s, int i) { return i < s ? 0.0 : 100 * unit.rate[i - s]; };
            auto volumeFrom = [&](int s, int i) {
                return i < s ? 0.0 : 100 * unit.volume[i - s] * (i - s + 1) * kAcreFeet;
            };
            for (int i = 0; i < n; ++i) {
                SCOPED_TRACE(i);
                const DepletionStep& row = site.depletion[static_cast<std::size_t>(i)];
                EXPECT_NEAR(row.rate, rateFrom(c.on, i) - rateFrom(c.off, i), 1e-9);
                EXPECT_NEAR(row.volume, volumeFrom(c.on, i) - volumeFrom(c.off, i), 1e-12);
                EXPECT_EQ(row.ratePercent, 0);  // more than one record
                EXPECT_EQ(row.volumePercent, 0);
                EXPECT_EQ(recharge.depletion[static_cast<std::size_t>(i)].rate, -row.rate);
                EXPECT_EQ(recharge.depletion[static_cast<std::size_t>(i)].volume, -row.volume);
            }
            // Once switched off the stream recovers from the peak (behind a
            // streambed the peak comes days later).
            if (condition == BoundaryCondition::InfiniteAquifer) {
                EXPECT_LT(site.depletion.back().rate, site.depletion[c.off - 1].rate);
            }
        }
    }
}

TEST(RunSite, EffectiveSdfWellDepletesRateTimesKernel) {
    constexpr double sdf = 30;  // days
    constexpr double q = 250;
    auto kernelRate = [&](int i) {
        return FractionErfcPair(std::sqrt(sdf / (1.0 * 4 * (i + 1)))).rate;
    };

    // One record: the rate is exactly q times the kernel's.
    Site single = ScheduleSite(TimeUnits::Days, {{q, 365}});
    MakeEffectiveSdf(single, sdf);
    RunSite(single, true, &FractionErfcPair, DisplayMode::Original);
    ASSERT_EQ(single.depletion.size(), 365u);
    for (int i = 0; i < 365; ++i)
        EXPECT_DOUBLE_EQ(single.depletion[static_cast<std::size_t>(i)].rate, q * kernelRate(i));

    // A daily record of the same rate every day: each day's switch-off is
    // cancelled by the next day's switch-on, so the sum is the same curve.
    Site daily = RecordSite(TimeUnits::Days, 2001, 2001, [](int) { return q; });
    MakeEffectiveSdf(daily, sdf);
    RunSite(daily, true, &FractionErfcPair, DisplayMode::Modified);
    ASSERT_EQ(daily.depletion.size(), 365u);
    double summed = 0.0;
    for (int i = 0; i < 365; ++i) {
        const DepletionStep& row = daily.depletion[static_cast<std::size_t>(i)];
        EXPECT_NEAR(row.rate, q * kernelRate(i), 1e-9) << "day " << i;
        EXPECT_NEAR(row.volume, single.depletion[static_cast<std::size_t>(i)].volume, 1e-9);
        summed += row.volumeThisStep;
    }
    EXPECT_NEAR(summed, daily.depletion.back().volume, 1e-9);
    EXPECT_GT(summed, 0.5 * 365 * q * kAcreFeet);  // most of a year's pumping
}

TEST(RunSite, RechargeSiteAccretes) {
    Site well = ScheduleSite(TimeUnits::Days, {{100, 10}});
    MakeInfinite(well);
    Site recharge = well;
    recharge.pumpingType = PumpingType::Recharge;
    RunSite(well, true, &SeriesErfcPair, DisplayMode::Original);
    RunSite(recharge, true, &SeriesErfcPair, DisplayMode::Original);

    // Pumped volumes keep the sign of q; depletions turn negative.
    EXPECT_EQ(recharge.schedule[0].volumePumped, well.schedule[0].volumePumped);
    ASSERT_EQ(recharge.depletion.size(), well.depletion.size());
    for (std::size_t i = 0; i < well.depletion.size(); ++i) {
        const DepletionStep& w = well.depletion[i];
        const DepletionStep& r = recharge.depletion[i];
        EXPECT_LT(r.rate, 0);
        EXPECT_EQ(r.rate, -w.rate);
        EXPECT_EQ(r.volume, -w.volume);
        EXPECT_EQ(r.volumeThisStep, -w.volumeThisStep);
        EXPECT_EQ(r.ratePercent, w.ratePercent);  // still a positive share
        EXPECT_EQ(r.volumePercent, w.volumePercent);
    }

    // The same through a two-period schedule with a switch-off.
    Site twoWell = ScheduleSite(TimeUnits::Days, {{100, 5}, {0, 5}});
    MakeInfinite(twoWell);
    Site twoRecharge = twoWell;
    twoRecharge.pumpingType = PumpingType::Recharge;
    RunSite(twoWell, true, &SeriesErfcPair, DisplayMode::Original);
    RunSite(twoRecharge, true, &SeriesErfcPair, DisplayMode::Original);
    for (std::size_t i = 0; i < twoWell.depletion.size(); ++i) {
        EXPECT_EQ(twoRecharge.depletion[i].rate, -twoWell.depletion[i].rate);
        EXPECT_EQ(twoRecharge.depletion[i].volume, -twoWell.depletion[i].volume);
    }
}

TEST(RunSite, OriginalScheduleShapes) {
    struct Case {
        const char* name;
        TimeUnits units;
        std::vector<std::pair<double, double>> periods;
        int printoutInterval;
        int cycles;
        std::size_t scheduleRows;
        std::size_t depletionRows;
        double lastTime;
        bool percentages;
    };
    const Case cases[] = {
        {"26 weeks once", TimeUnits::Weeks, {{500, 26}}, 1, 1, 1, 26, 26, true},
        {"26 weeks, three cycles", TimeUnits::Weeks, {{500, 26}}, 1, 3, 3, 78, 78, false},
        {"step reduced to 1", TimeUnits::Months, {{100, 3}, {0, 5}}, 2, 1, 2, 8, 8, false},
        {"two-unit steps", TimeUnits::Years, {{100, 4}, {50, 2}}, 2, 1, 2, 3, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site site = ScheduleSite(c.units, c.periods, c.printoutInterval, c.cycles);
        MakeInfinite(site);
        RunSite(site, true, &SeriesErfcPair, DisplayMode::Original);
        ASSERT_EQ(site.schedule.size(), c.scheduleRows);
        ASSERT_EQ(site.depletion.size(), c.depletionRows);
        EXPECT_EQ(site.depletion.back().time, c.lastTime);
        EXPECT_EQ(site.depletion.back().ratePercent != 0, c.percentages);
        EXPECT_EQ(site.depletion.back().volumePercent != 0, c.percentages);
        // Cumulative time runs on over the cycles; volumes use the nominal
        // length of the time unit.
        EXPECT_EQ(site.schedule.back().cumulativeTime, c.lastTime);
        const double unitDays = UnitLengthDays(c.units);
        const auto& first = site.schedule.front();
        EXPECT_DOUBLE_EQ(first.volumePumped, unitDays * first.q * first.length * kAcreFeet);
        double cumulative = 0.0;
        for (const PumpingScheduleStep& s : site.schedule)
            cumulative += s.volumePumped;
        EXPECT_DOUBLE_EQ(site.schedule.back().cumulativeVolumePumped, cumulative);
    }
}

TEST(RunSite, UrfSiteIsConvolvedWithTheListOfItsTimeUnits) {
    struct Case {
        const char* name;
        TimeUnits units;
        PumpingType type;
        std::vector<double> monthly;
        std::vector<double> daily;
        double unitDays;
    };
    const Case cases[] = {
        {"monthly site", TimeUnits::Months, PumpingType::Irrigation, {0.5, 0.5}, {1}, 30.41667},
        {"daily site", TimeUnits::Days, PumpingType::Irrigation, {1}, {0.2, 0.3, 0.5}, 1.0},
        {"recharge", TimeUnits::Months, PumpingType::Recharge, {0.25, 0.75}, {}, 30.41667},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site site =
            RecordSite(c.units, 2001, 2001, [](int i) { return i % 3 == 1 ? 0.0 : 100.0 + i; });
        site.pumpingType = c.type;
        site.boundaryCondition = BoundaryCondition::Urf;
        site.monthlyUrf = c.monthly;
        site.dailyUrf = c.daily;
        RunSite(site, true, &SeriesErfcPair, DisplayMode::Modified);

        const std::vector<double>& list = c.units == TimeUnits::Days ? c.daily : c.monthly;
        const std::vector<double> rates = ItemValues(site.pumpingRecords, PumpingRecTD::kQ);
        const double sign = c.type == PumpingType::Recharge ? -1 : 1;
        const std::vector<double> v = ConvolveUrf(list, rates, static_cast<int>(rates.size()), 1,
                                                  sign, DaysPerStep{c.unitDays, {}});
        ASSERT_EQ(site.depletion.size(), rates.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(site.depletion[i].rate, 0);
            EXPECT_DOUBLE_EQ(site.depletion[i].volume, kAcreFeet * v[i]);
        }
        EXPECT_GT(sign * site.depletion.back().volume, 0);
    }
}

// A monthly Modified site run on actual month lengths puts a month's volume
// pumped into the same month (a unit response of [1]); on average days it uses
// 30.41667 days for every month, February of a leap year included.
TEST(RunSite, MonthVolumesFollowActualOrAverageMonthLengths) {
    struct Case {
        const char* name;
        bool useAverage;
        DisplayMode mode;
        double februaryDays;
    };
    const Case cases[] = {
        {"actual lengths", false, DisplayMode::Modified, 29},
        {"average days per month", true, DisplayMode::Modified, 30.41667},
        {"never in the Original mode", false, DisplayMode::Original, 30.41667},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site site = RecordSite(TimeUnits::Months, 2000, 2000, [](int) { return 100.0; });
        site.boundaryCondition = BoundaryCondition::Urf;
        site.monthlyUrf = {1};
        RunSite(site, c.useAverage, &SeriesErfcPair, c.mode);
        ASSERT_EQ(site.depletion.size(), 12u);
        EXPECT_DOUBLE_EQ(site.schedule[1].volumePumped, c.februaryDays * 100 * kAcreFeet);
        for (std::size_t i = 0; i < 12; ++i) {
            EXPECT_NEAR(site.depletion[i].volumeThisStep, site.schedule[i].volumePumped, 1e-12);
        }
    }

    // The analytic kernels see the month lengths too: the same pumping gives a
    // larger February volume on average days than on 29 actual days.
    Site actual =
        RecordSite(TimeUnits::Months, 2000, 2000, [](int i) { return i == 1 ? 100.0 : 0.0; });
    MakeEffectiveSdf(actual, 0);  // the stream takes all at once
    Site average = actual;
    RunSite(actual, false, &SeriesErfcPair, DisplayMode::Modified);
    RunSite(average, true, &SeriesErfcPair, DisplayMode::Modified);
    EXPECT_DOUBLE_EQ(actual.depletion[1].volumeThisStep, 29 * 100 * kAcreFeet);
    EXPECT_DOUBLE_EQ(average.depletion[1].volumeThisStep, 30.41667 * 100 * kAcreFeet);
}

TEST(RunSite, FillsTheOutputSeries) {
    // Modified: the series keeps the run window it was given.
    Site daily = RecordSite(TimeUnits::Days, 2001, 2002, [](int i) { return i < 30 ? 80.0 : 0.0; });
    MakeInfinite(daily);
    RunSite(daily, true, &SeriesErfcPair, DisplayMode::Modified);
    ASSERT_EQ(daily.output.TotalValueCount(OutputDataTD::kVolumePumped), 730);
    const std::vector<double> pumped = ItemValues(daily.output, OutputDataTD::kVolumePumped);
    const std::vector<double> depleted = ItemValues(daily.output, OutputDataTD::kDepletionVolume);
    for (std::size_t i = 0; i < 730; ++i) {
        EXPECT_FLOAT_EQ(pumped[i], static_cast<float>(daily.schedule[i].volumePumped));
        EXPECT_FLOAT_EQ(depleted[i], static_cast<float>(daily.depletion[i].volumeThisStep));
    }

    // Original: one stored year of one value per step; fewer periods than
    // steps leave 0 after the last period.
    Site schedule = ScheduleSite(TimeUnits::Days, {{100, 3}, {50, 2}});
    MakeInfinite(schedule);
    for (int run = 0; run < 2; ++run) {  // a second run replaces, not appends
        RunSite(schedule, true, &SeriesErfcPair, DisplayMode::Original);
        ASSERT_EQ(schedule.depletion.size(), 5u);
        ASSERT_EQ(schedule.schedule.size(), 2u);
        ASSERT_EQ(schedule.output.YearCount(), 1);
        const std::vector<double> item0 = ItemValues(schedule.output, OutputDataTD::kVolumePumped);
        const std::vector<double> item1 =
            ItemValues(schedule.output, OutputDataTD::kDepletionVolume);
        ASSERT_EQ(item0.size(), 5u);
        EXPECT_FLOAT_EQ(item0[0], static_cast<float>(3 * 100 * kAcreFeet));
        EXPECT_FLOAT_EQ(item0[1], static_cast<float>(2 * 50 * kAcreFeet));
        EXPECT_EQ(item0[2], 0);
        EXPECT_EQ(item0[4], 0);
        EXPECT_FLOAT_EQ(item1[4], static_cast<float>(schedule.depletion[4].volumeThisStep));
    }
}

TEST(RunSite, MissingRatesAndShortLengths) {
    // A missing rate pumps nothing; a length below 1 lasts one unit.
    Site site = ScheduleSite(TimeUnits::Days, {{kMissingValue, 2}, {100, 0.25}, {0, 2}});
    MakeInfinite(site);
    RunSite(site, true, &SeriesErfcPair, DisplayMode::Original);
    ASSERT_EQ(site.schedule.size(), 3u);
    EXPECT_EQ(site.schedule[0].q, 0);
    EXPECT_EQ(site.schedule[0].volumePumped, 0);
    EXPECT_EQ(site.schedule[1].length, 1);
    EXPECT_EQ(site.schedule[1].cumulativeTime, 3);
    ASSERT_EQ(site.depletion.size(), 5u);
    EXPECT_EQ(site.depletion[1].rate, 0);
    EXPECT_GT(site.depletion[2].rate, 0);
}

TEST(RunSite, NoRowsWithoutAPrintoutInterval) {
    Site site = ScheduleSite(TimeUnits::Days, {{100, 4}, {0, 6}}, 0);
    MakeInfinite(site);
    site.depletion.resize(3);  // a previous run's rows go
    RunSite(site, true, &SeriesErfcPair, DisplayMode::Original);
    EXPECT_TRUE(site.depletion.empty());
    EXPECT_EQ(site.schedule.size(), 2u);
    EXPECT_EQ(site.volumeUnits, "acre-feet");
}

TEST(RunSite, TheSuperpositionStepCanBeReplaced) {
    // An equivalent stand-in must see the site's records and unit responses.
    static int calls = 0;
    static std::size_t records = 0;
    calls = 0;
    Superposition spy = [](const SuperpositionInputs& in, std::span<double> rate,
                           std::span<double> volume) {
        ++calls;
        records = in.rates.size();
        SuperposeDirect(in, rate, volume);
    };
    Site direct = ScheduleSite(TimeUnits::Days, {{100, 5}, {20, 5}});
    MakeInfinite(direct);
    Site replaced = direct;
    RunSite(direct, true, &SeriesErfcPair, DisplayMode::Original);
    RunSite(replaced, true, &SeriesErfcPair, DisplayMode::Original, spy);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(records, 2u);
    for (std::size_t i = 0; i < direct.depletion.size(); ++i)
        EXPECT_EQ(replaced.depletion[i].volume, direct.depletion[i].volume);
}

}  // namespace
}  // namespace ruvola
