/*
 * Checks how ChangePeriod moves a project to another span of years: which sites' records are
 * resized, what the added months hold, and how the project's period and run window follow. Each
 * ChangePeriod test starts from a fresh TwoSites project, changes its period and reads pumping
 * rates back through Q. The last test covers the texts ForecastLabel gives for the forecast modes.
 */
#include "project/change_period.h"

#include <gtest/gtest.h>

#include "common/test_shorthands.h"

#include "project/forecast_label.h"

namespace ruvola {
namespace {

// A monthly Modified project over 1990..1991 with one well and one pond.
Project TwoSites() {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.startYear = p.historicalStartYear = 1990;
    p.endYear = p.historicalEndYear = 1991;
    p.SetTimeUnits(TimeUnits::Months);
    p.AddSite("Well", "");
    p.AddSite("Pond", "");
    p.sites[1].SetPumpingType(PumpingType::Recharge);
    // Only January gets a rate, 10 in 1990 and 20 in 1991, so a forecast from both years has a
    // known average of 15.
    for (Site& s : p.sites) {
        s.pumpingRecords.SetValueDate(kCal, PumpingRecTD::kQ, 10.0, 1990, 0);
        s.pumpingRecords.SetValueDate(kCal, PumpingRecTD::kQ, 20.0, 1991, 0);
    }
    return p;
}

// Months count from 0, so m = 10 is November.
double Q(const Site& s, int year, int m) {
    return s.pumpingRecords.GetValue(kCal, ValueKind::Month, PumpingRecTD::kQ, year, m);
}

// A start year of 0 leaves the records at 1990 with two years, yet the project's own years and run
// window still become 0 and 1995.
TEST(ChangePeriod, YearZeroChangesNoSiteButSetsPeriodAndRunWindow) {
    Project p = TwoSites();
    ChangePeriod(p, 0, 1995);
    EXPECT_EQ(p.sites[0].pumpingRecords.FirstYear(), 1990);
    EXPECT_EQ(p.sites[0].pumpingRecords.YearCount(), 2);
    EXPECT_EQ(p.startYear, 0);
    EXPECT_EQ(p.runStartYear, 0);
    EXPECT_EQ(p.endYear, 1995);
    EXPECT_EQ(p.runEndYear, 1995);
}

TEST(ChangePeriod, ResizesEverySiteAndCleansTheRecords) {
    Project p = TwoSites();
    // A run start inside the new period is not kept: it is overwritten with 1989.
    p.runStartYear = 1991;
    ChangePeriod(p, 1989, 1992);
    EXPECT_EQ(p.startYear, 1989);
    EXPECT_EQ(p.runStartYear, 1989);
    EXPECT_EQ(p.runEndYear, 1992);
    for (const Site& s : p.sites) {
        EXPECT_EQ(s.pumpingRecords.FirstYear(), 1989);
        EXPECT_EQ(s.pumpingRecords.YearCount(), 4);
        EXPECT_EQ(s.recordMeta.YearCount(), 4);
        EXPECT_EQ(Q(s, 1989, 3), 0.0);  // missing pumping becomes 0
        EXPECT_NEAR(Q(s, 1991, 0), 20.0, 1e-4);
        EXPECT_EQ(s.pumpingRecords.GetValue(kCal, ValueKind::Month, PumpingRecTD::kDelt, 1992, 11),
                  1.0);
    }
    EXPECT_EQ(
        p.sites[0].wellRecords.GetValue(kCal, ValueKind::Month, WellPumpingTD::kIsOn, 1992, 0),
        0.0);
    EXPECT_EQ(
        p.sites[1].rechargeRecords.GetValue(kCal, ValueKind::Month, RechargeTD::kAcres, 1989, 0),
        0.0);
}

TEST(ChangePeriod, PostEndAverageWithMultiplierForOneSite) {
    Project p = TwoSites();
    p.projectedDataMultipliers[0] = 2.0;
    const std::vector<int> sources = {1990, 1991};
    // Site 0 is given, so the pond keeps its two years. The last argument is the precision: (10 +
    // 20) / 2 x 2 would be 30, but rounding the volume to 4.03 gives about 29.98, which the
    // tolerance tells apart.
    ChangePeriod(p, 1990, 1992, 0, ForecastMode::Average, &sources, 2);
    // (10 + 20) / 2 x 2 gallons per minute; monthly pumping is forecast as
    // acre-feet, so the precision rounds the month's volume (4.0325 -> 4.03).
    EXPECT_NEAR(Q(p.sites[0], 1992, 0), 4.03 / (30.41667 * 1440 / 325851), 1e-4);
    // February has no rate in either source year, so doubling its average still gives 0.
    EXPECT_EQ(Q(p.sites[0], 1992, 1), 0.0);
    EXPECT_EQ(p.sites[1].pumpingRecords.YearCount(), 2);  // only site 0 changed
    EXPECT_EQ(p.endYear, 1992);
}

TEST(ChangePeriod, WaterYearsZeroThePumpingBeforeTheFirstWaterYear) {
    Project p = TwoSites();
    p.viewYearMode = YearType::Irrigation;
    // A flat rate of 5 means a 0 found below comes from the water-year rule and not from a gap in
    // the source year.
    p.sites[0].pumpingRecords.FillYears(PumpingRecTD::kQ, 5.0);
    const std::vector<int> sources = {1991};
    ChangePeriod(p, 1989, 1991, -1, ForecastMode::SingleYear, &sources);
    const Site& s = p.sites[0];
    for (int m = 0; m <= 9; ++m)
        EXPECT_EQ(Q(s, 1989, m), 0.0) << m;
    EXPECT_NEAR(Q(s, 1989, 10), 5.0, 1e-4);  // November opens water year 1990
    EXPECT_NEAR(Q(s, 1990, 5), 5.0, 1e-4);
}

TEST(ForecastLabel, TextsByMode) {
    EXPECT_EQ(ForecastLabel(ForecastMode::None, {}), "zeroed.");
    EXPECT_EQ(ForecastLabel(ForecastMode::Average, {1990, 1991, 1994}),
              "average of years 1990, 1991, 1994");
    EXPECT_EQ(ForecastLabel(ForecastMode::SingleYear, {1995}), "repeat of year 1995");
    EXPECT_EQ(ForecastLabel(ForecastMode::Cycle, {1990, 1991, 1992}),
              "cycle of years from 1990 to 1992");
    // A value with no text of its own gives an empty label, even though a year is passed.
    EXPECT_EQ(ForecastLabel(static_cast<ForecastMode>(7), {1990}), "");
}

}  // namespace
}  // namespace ruvola
