/*
 * Checks how a project, its sites and its output columns start out and stay in step. Most cases
 * build a Project, give it a period and a time scale, add sites, then read the record series back
 * through the sites. The order matters: the period is set before SetTimeUnits, which lays out the
 * summaries and converts sites already present, and AddSite then takes up the units and years in
 * force. Other cases cover volume conversion, water-year dates, well unit names and the flags that
 * decide whether a site is shown.
 */
#include "project/project.h"

#include <gtest/gtest.h>

#include "common/test_shorthands.h"

#include "common/well_units.h"

namespace ruvola {
namespace {

// The time units stay NotSet and the run years are not filled in, so a test that needs dated
// records calls SetTimeUnits before AddSite.
Project ModifiedProject(int start, int end) {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.startYear = p.historicalStartYear = start;
    p.endYear = p.historicalEndYear = end;
    return p;
}

TEST(Project, DefaultsOfANewProjectAndSite) {
    const Project p;
    EXPECT_TRUE(p.sites.empty());
    EXPECT_EQ(p.timeUnits, TimeUnits::NotSet);
    EXPECT_EQ(p.viewYearMode, YearType::Calendar);
    EXPECT_EQ(p.displayMode, DisplayMode::Original);
    // Months count from zero, so 11 is the last month of the year.
    EXPECT_EQ(p.runIgnoreMonth, 11);
    EXPECT_EQ(p.synthMode, ForecastMode::None);
    for (double m : p.projectedDataMultipliers)
        EXPECT_EQ(m, 1.0);
    // This must be an ASSERT: the lines below read column 0, and Label throws when the column does
    // not exist.
    ASSERT_EQ(p.customOutputs.Count(), 1);
    EXPECT_EQ(p.customOutputs.Label(0), "Show in Output");
    EXPECT_EQ(p.customOutputs.Description(0), "Show in Output");
    EXPECT_TRUE(p.customOutputs.IsActive(0));
    EXPECT_EQ(p.summary.ItemCount(), 7);
    // The seven items exist from the start, but years arrive only once a time scale is set.
    EXPECT_EQ(p.summary.YearCount(), 0);

    const Site s;
    EXPECT_EQ(s.boundaryCondition, BoundaryCondition::InfiniteAquifer);
    EXPECT_EQ(s.timeUnits, TimeUnits::Days);
    EXPECT_EQ(s.pumpingType, PumpingType::Irrigation);
    EXPECT_EQ(s.printoutInterval, 1);
    EXPECT_EQ(s.cycleCount, 1);
    EXPECT_EQ(s.pumpingRecords.YearCount(), 0);
    EXPECT_TRUE(s.showInOutput.empty());
}

TEST(Project, AddSiteGivesPeriodZeroPumpingAndOneFlagPerColumn) {
    Project p = ModifiedProject(2000, 2001);
    p.SetTimeUnits(TimeUnits::Months);
    p.customOutputs.Resize(3);
    EXPECT_EQ(p.AddSite("North well", "by the road"), 0);
    EXPECT_EQ(p.AddSite("South well", ""), 1);
    const Site& s = p.sites[1];
    EXPECT_EQ(s.name, "South well");
    EXPECT_EQ(s.timeUnits, TimeUnits::Months);
    // There is one flag per column, and only the first is set. Column 0 is also the one active by
    // default, which is why IsShownInOutput holds below.
    EXPECT_EQ(s.showInOutput, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.pumpingRecords.FirstYear(), 2000);
    EXPECT_EQ(s.pumpingRecords.YearCount(), 2);
    EXPECT_TRUE(s.pumpingRecords.IsMonthly(PumpingRecTD::kQ));
    EXPECT_EQ(s.pumpingRecords.GetValue(kCal, ValueKind::Month, PumpingRecTD::kQ, 2001, 11), 0.0);
    // Only the pumping rate starts at zero; the length of a record stays missing until someone
    // enters it.
    EXPECT_EQ(s.pumpingRecords.GetValue(kCal, ValueKind::Month, PumpingRecTD::kDelt, 2001, 11),
              kMissingValue);
    EXPECT_EQ(
        s.wellRecords.GetValue(kCal, ValueKind::Month, WellPumpingTD::kAppEfficiency, 2000, 0),
        0.0);
    EXPECT_EQ(s.recordMeta.YearCount(), 2);
    EXPECT_EQ(s.rechargeRecords.YearCount(), 0);  // a well keeps no recharge records
    EXPECT_TRUE(p.customOutputs.IsShownInOutput(s));

    // A default project is in Original mode with no time units, so the site gets no years and
    // keeps its own default of Days.
    Project original;
    original.AddSite("Well", "");
    EXPECT_EQ(original.sites[0].pumpingRecords.YearCount(), 0);
    EXPECT_EQ(original.sites[0].timeUnits, TimeUnits::Days);
}

TEST(Project, FirstTimeScaleAppliesAndLaterChangesConvertTheSites) {
    Project p = ModifiedProject(2000, 2002);
    // Set ahead of SetTimeUnits to show that a run year already chosen survives, while the
    // untouched run start and end are taken from the period.
    p.runIgnoreYear = 2001;
    p.customSummaries.resize(2);
    p.SetTimeUnits(TimeUnits::Months);  // NotSet -> Months always applies
    EXPECT_EQ(p.timeUnits, TimeUnits::Months);
    EXPECT_EQ(p.runStartYear, 2000);
    EXPECT_EQ(p.runEndYear, 2002);
    EXPECT_EQ(p.runIgnoreYear, 2001);  // not zero: kept
    EXPECT_EQ(p.summary.YearCount(), 3);
    EXPECT_TRUE(p.summary.IsMonthly(6));
    EXPECT_EQ(p.customSummaries[1].YearCount(), 3);
    EXPECT_TRUE(p.customSummaries[1].IsMonthly(1));

    p.AddSite("Well", "");
    // Month 1 is February, so this rate belongs to February 2001.
    p.sites[0].pumpingRecords.SetValueDate(kCal, PumpingRecTD::kQ, 50.0, 2001, 1);
    p.SetTimeUnits(TimeUnits::Days);
    const Site& s = p.sites[0];
    EXPECT_EQ(s.timeUnits, TimeUnits::Days);
    // Year index 0 is 2000, a leap year, hence 366 values.
    EXPECT_EQ(s.pumpingRecords.ValueCount(PumpingRecTD::kQ, 0), 366);
    // A rate (aggregation average) holds its value on every day of the month.
    EXPECT_EQ(s.pumpingRecords.GetValue(kCal, ValueKind::Day, PumpingRecTD::kQ, 2001, 1, 10), 50.0);
    // Going to days does not make every item daily: the efficiency stays monthly while the on/off
    // item follows the new scale.
    EXPECT_EQ(s.wellRecords.GetTimeType(WellPumpingTD::kAppEfficiency), TimeType::Monthly);
    EXPECT_EQ(s.wellRecords.GetTimeType(WellPumpingTD::kIsOn), TimeType::Daily);
    EXPECT_FALSE(p.summary.IsMonthly(2));
    EXPECT_EQ(p.summary.ValueCount(2, 0), 366);

    // An Original-mode schedule unit only stores the units.
    Site weekly = s;
    // Done on a copy, so the project's own site keeps its units. The records stay daily although
    // the unit now says weeks.
    weekly.SetTimeUnits(TimeUnits::Weeks);
    EXPECT_EQ(weekly.timeUnits, TimeUnits::Weeks);
    EXPECT_EQ(weekly.pumpingRecords.GetTimeType(PumpingRecTD::kQ), TimeType::Daily);
}

TEST(Project, SetPumpingTypeBringsTheRechargeRecordsToThePeriod) {
    Project p = ModifiedProject(1999, 2000);
    p.SetTimeUnits(TimeUnits::Months);
    p.AddSite("Pond", "");
    Site& s = p.sites[0];
    // The site was added as a well and had no recharge years; the change of type has to create
    // them, filled with zeros.
    s.SetPumpingType(PumpingType::Recharge);
    EXPECT_EQ(s.rechargeRecords.FirstYear(), 1999);
    EXPECT_EQ(s.rechargeRecords.YearCount(), 2);
    EXPECT_EQ(s.rechargeRecords.GetAggregation(RechargeTD::kEomStorage), Aggregation::Average);
    for (int item = 0; item < 6; ++item) {
        EXPECT_EQ(s.rechargeRecords.GetValue(kCal, ValueKind::Month, item, 2000, 5), 0.0) << item;
    }
    EXPECT_EQ(s.rechargeRecords.GetValue(kCal, ValueKind::Month, RechargeTD::kNetRecharge, 2000, 5),
              0.0);
}

TEST(Project, ConvertVolumeUnitsOnlyOnce) {
    Project p;
    p.AddSite("Well", "");
    Site& s = p.sites[0];
    s.volumeUnits = "gallons";
    // 325851 gallons make one acre-foot, so the two volumes become 325851 / 325851 = 1 and 651702
    // / 325851 = 2.
    s.schedule = {PumpingScheduleStep{100, 1, 1, 325851, 651702}};
    s.depletion = {DepletionStep{1, 10, 50, 325851, 20, 162925.5}};
    p.ConvertVolumeUnits(true);
    // The site's volumeUnits records what the numbers are in, so the second call finds acre-feet
    // and must not divide again.
    p.ConvertVolumeUnits(true);
    EXPECT_EQ(s.volumeUnits, "acre-feet");
    EXPECT_NEAR(s.schedule[0].volumePumped, 1.0, 1e-12);
    EXPECT_NEAR(s.schedule[0].cumulativeVolumePumped, 2.0, 1e-12);
    EXPECT_EQ(s.schedule[0].q, 100);  // rates untouched
    EXPECT_NEAR(s.depletion[0].volume, 1.0, 1e-12);
    EXPECT_NEAR(s.depletion[0].volumeThisStep, 0.5, 1e-12);
    EXPECT_EQ(s.depletion[0].rate, 10);
    p.ConvertVolumeUnits(false);
    p.ConvertVolumeUnits(false);
    EXPECT_EQ(s.volumeUnits, "gallons");
    // The tolerance is wider here because doubles near 325851 lie about 6e-11 apart, too coarse
    // for 1e-12.
    EXPECT_NEAR(s.depletion[0].volume, 325851, 1e-6);
    s.volumeUnits = "";
    p.ConvertVolumeUnits(true);  // no unit from a run: nothing to convert
    EXPECT_NEAR(s.depletion[0].volume, 325851, 1e-6);
}

TEST(Project, YearsAsShownAndTheRunWindowInTheCalendar) {
    // The two stored years count differently. A start year is the calendar year in which the water
    // year opens, so 1999 is shown as 2000. The ignore year is already the water year's own
    // number: irrigation year 2005 opens in November 2004, and month 11 of it is October 2005.
    struct Case {
        YearType type;
        // Both months are offsets from the first month of the year type, not calendar months. With
        // irrigation years, offset 2 from November 1999 is January 2000.
        int runStartMonth, runIgnoreMonth;
        int displayStart;
        CalendarMonthOfYear runStart, ignore;
    };
    // Stored: start 1999, run start 1999, ignore year 2005.
    const Case cases[] = {
        {YearType::Calendar, 0, 11, 1999, {1999, 0}, {2005, 11}},
        {YearType::Irrigation, 0, 11, 2000, {1999, 10}, {2005, 9}},  // Nov 1999 opens water year
                                                                     // 2000
        {YearType::Irrigation, 2, 1, 2000, {2000, 0}, {2004, 11}},
        {YearType::USGS, 0, 2, 2000, {1999, 9}, {2004, 11}},
    };
    for (const Case& c : cases) {
        Project p;
        p.viewYearMode = c.type;
        p.startYear = p.historicalStartYear = p.runStartYear = 1999;
        p.runIgnoreYear = 2005;
        p.runStartMonth = c.runStartMonth;
        p.runIgnoreMonth = c.runIgnoreMonth;
        EXPECT_EQ(p.DisplayStartYear(), c.displayStart);
        EXPECT_EQ(p.DisplayHistoricalStartYear(), c.displayStart);
        EXPECT_EQ(p.DisplayRunStartYear(), c.displayStart);
        EXPECT_EQ(p.RunStartCalendar().year, c.runStart.year) << static_cast<int>(c.type);
        EXPECT_EQ(p.RunStartCalendar().month, c.runStart.month) << static_cast<int>(c.type);
        EXPECT_EQ(p.RunIgnoreCalendar().year, c.ignore.year) << static_cast<int>(c.type);
        EXPECT_EQ(p.RunIgnoreCalendar().month, c.ignore.month) << static_cast<int>(c.type);
    }
}

TEST(Project, WellUnitsTextAndProcessWideValue) {
    // The value is shared by the whole process, so this holds only while no test run earlier in
    // the same process has changed it.
    EXPECT_EQ(WellUnits(), 2);
    EXPECT_EQ(WellUnitsText(0), "CFS");
    EXPECT_EQ(WellUnitsText(1), "GPM");
    EXPECT_EQ(WellUnitsText(2), "Ac-Ft");
    // An index outside the three units, on either side, gives an empty text instead of failing.
    EXPECT_EQ(WellUnitsText(3), "");
    EXPECT_EQ(WellUnitsText(-1), "");
}

TEST(CustomOutputList, ResizeActiveColumnsAndShownSites) {
    CustomOutputList list;
    // The default column stays first; the three added have no label and are inactive.
    list.Resize(4);
    EXPECT_EQ(list.Label(3), "");
    EXPECT_FALSE(list.IsActive(3));
    list.SetActive(2, true);
    list.SetLabel(2, "East");
    list.SetActive(0, false);
    EXPECT_EQ(list.ActiveCount(), 1);
    // The search begins after the given column, so -1 starts from the front, and a result of -1
    // means no active column is left.
    EXPECT_EQ(list.NextActive(-1), 2);
    EXPECT_EQ(list.NextActive(2), -1);

    Site site;
    site.showInOutput = {true, false, false, false};
    EXPECT_FALSE(list.IsShownInOutput(site));  // its only column is inactive
    site.showInOutput[2] = true;
    EXPECT_TRUE(list.IsShownInOutput(site));
    // A column without a flag counts as not chosen, so active column 2 does not show this site.
    site.showInOutput = {true};  // fewer flags than columns
    EXPECT_FALSE(list.IsShownInOutput(site));

    list.Resize(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.NextActive(-1), -1);
    EXPECT_THROW(list.Label(0), std::out_of_range);
}

}  // namespace
}  // namespace ruvola
