/*
 * Checks the round trip between a project and the settings of its properties dialog. PropertiesOf
 * reads the settings out of a project, a test edits them, CheckProperties names the first bad
 * field and ApplyProperties writes them back, returning a message for the user. ReworksPeriod
 * tells beforehand whether applying will rebuild the period and its forecasts or leave them alone,
 * and much of what is tested hangs on that choice. The tests share a small fixture whose values
 * encode their year, so an expected number shows which source years a forecast drew on. Stored
 * years are calendar years, while the dialog speaks in display years, which differ for water
 * years.
 */
#include "engine/project_properties.h"

#include <gtest/gtest.h>

#include "common/test_shorthands.h"

namespace ruvola {
namespace {

// A monthly Modified project with measured years first..last, one well and
// one pond. The well's q in January of year Y is Y - 1980 (10 in 1990), in
// July Y - 1980 + 0.345; the pond's inflows are the same.
Project Measured(int first, int last) {
    // No forecast exists yet, so the whole period and the measured period are the same years.
    // Tests that need forecast years apply them afterwards through ApplyProperties.
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.startYear = p.historicalStartYear = first;
    p.endYear = p.historicalEndYear = last;
    p.SetTimeUnits(TimeUnits::Months);
    p.AddSite("Well", "");
    p.AddSite("Pond", "");
    p.sites[1].SetPumpingType(PumpingType::Recharge);
    // Months count from 0, so 0 is January and 6 is July. For 1991 the well gets 11 in January and
    // 11.345 in July. The pond is given a January inflow only.
    for (int y = first; y <= last; ++y) {
        p.sites[0].wellRecords.SetValueDate(kCal, WellPumpingTD::kQ, y - 1980, y, 0);
        p.sites[0].wellRecords.SetValueDate(kCal, WellPumpingTD::kQ, y - 1980 + 0.345, y, 6);
        p.sites[1].rechargeRecords.SetValueDate(kCal, RechargeTD::kInflows, y - 1980, y, 0);
    }
    return p;
}

// Reads the monthly value of the first site, the well. The month counts from 0, as in Measured.
double WellQ(const Project& p, int year, int month) {
    return p.sites[0].wellRecords.GetValue(kCal, ValueKind::Month, WellPumpingTD::kQ, year, month);
}

// Turns forecasting on: post-end to `postEnd` repeating 1991, pre-start from
// `preStart` averaging 1990 and 1991.
ProjectProperties WithForecasts(const Project& p, int preStart, int postEnd) {
    // Starting from the project's own settings keeps the period, scale and year type unchanged, so
    // the forecasts are the only thing a test asks for. The forecast years must lie outside the
    // measured ones: preStart before the start, postEnd after the end.
    ProjectProperties props = PropertiesOf(p);
    props.modifyForecasting = true;
    props.postEndOn = true;
    props.postEndYear = postEnd;
    props.postEndMode = ForecastMode::SingleYear;
    props.postEndYears = {1991};
    props.preStartOn = true;
    props.preStartYear = preStart;
    props.preStartMode = ForecastMode::Average;
    props.preStartYears = {1990, 1991};
    return props;
}

// Applies forecasts first, so that the settings read back have something stored to show.
TEST(ProjectProperties, DialogStartsFromTheProject) {
    Project p = Measured(1990, 1993);
    ApplyProperties(p, WithForecasts(p, 1988, 1995));
    p.useNewErrorFunction = true;
    p.projectedDataMultipliers[3] = 0.5;
    const ProjectProperties props = PropertiesOf(p);
    // The dialog's period is the measured one. The project itself now runs from 1988 to 1995, and
    // those outer years appear as the pre-start and post-end years instead.
    EXPECT_EQ(props.startYear, 1990);
    EXPECT_EQ(props.endYear, 1993);
    EXPECT_EQ(props.timeUnits, TimeUnits::Months);
    EXPECT_FALSE(props.monthlySteps);
    EXPECT_TRUE(props.useNewErrorFunction);
    // The request to modify forecasts was set when applying, but it is not carried over: a dialog
    // opened afterwards starts with it off, while the forecasts themselves still show as on.
    EXPECT_FALSE(props.modifyForecasting);
    EXPECT_TRUE(props.postEndOn);
    EXPECT_EQ(props.postEndYear, 1995);
    EXPECT_EQ(props.postEndMode, ForecastMode::SingleYear);
    EXPECT_EQ(props.postEndYears, std::vector<int>{1991});
    EXPECT_TRUE(props.preStartOn);
    EXPECT_EQ(props.preStartYear, 1988);
    // A precision of -1 means that synthesized values are not rounded, see
    // PrecisionRoundsSynthesizedValues.
    EXPECT_EQ(props.precision, -1);
    EXPECT_EQ(props.multipliers[3], 0.5);

    // Water years show their start one year later than stored.
    p.viewYearMode = YearType::USGS;
    // Only the view changes here. The stored 1990 shows as 1991, and the stored pre-start year
    // 1988 shows as 1989.
    EXPECT_EQ(PropertiesOf(p).startYear, 1991);
    EXPECT_EQ(PropertiesOf(p).preStartYear, 1989);
}

// A new project (all years 0) is reworked whatever the check box says: its
// period, run window, ignore year and totals all come from the dialog.
TEST(ProjectProperties, NewProjectAlwaysReworksItsPeriod) {
    Project p;
    p.displayMode = DisplayMode::Modified;
    ProjectProperties props = PropertiesOf(p);
    // This is asked before the years are filled in, so the project's lack of a period is enough to
    // call for a rework.
    EXPECT_TRUE(ReworksPeriod(p, props));
    props.startYear = 1990;
    props.endYear = 1995;
    // The result converts to true when it names a problem field, so false means that the settings
    // pass.
    ASSERT_FALSE(CheckProperties(props));
    ApplyProperties(p, props);
    EXPECT_EQ(p.timeUnits, TimeUnits::Months);
    EXPECT_EQ(p.startYear, 1990);
    EXPECT_EQ(p.historicalStartYear, 1990);
    EXPECT_EQ(p.historicalEndYear, 1995);
    EXPECT_EQ(p.endYear, 1995);
    EXPECT_EQ(p.runStartYear, 1990);
    EXPECT_EQ(p.runEndYear, 1995);
    EXPECT_EQ(p.runIgnoreYear, 1995);
    EXPECT_EQ(p.summary.FirstYear(), 1990);
    // Both ends count: 1990 to 1995 is six years.
    EXPECT_EQ(p.summary.YearCount(), 6);
    EXPECT_EQ(p.synthMode, ForecastMode::None);
    EXPECT_TRUE(p.synthLabel.empty());
    EXPECT_TRUE(p.presynthLabel.empty());
}

// Only the time scale changes: the records take the scale, the period, the
// forecasts and their labels stay as they were.
TEST(ProjectProperties, TimeScaleAloneLeavesPeriodAndLabels) {
    Project p = Measured(1990, 1993);
    ApplyProperties(p, WithForecasts(p, 1988, 1995));
    // These labels are markers. A rework would replace them with texts such as "repeat of year
    // 1991", so finding them again proves that the forecasts were not run.
    p.synthLabel = "kept post";
    p.presynthLabel = "kept pre";
    // Read before the scale changes, to compare with the monthly value read from daily records
    // later. It is January 1991 repeated, which is 11.
    const double synthesized = WellQ(p, 1994, 0);

    ProjectProperties props = PropertiesOf(p);
    props.timeUnits = TimeUnits::Days;
    props.monthlySteps = true;
    // A new time scale is not a reason for a rework, even with forecasts present.
    ASSERT_FALSE(ReworksPeriod(p, props));
    ApplyProperties(p, props);

    EXPECT_EQ(p.timeUnits, TimeUnits::Days);
    // The dialog's monthlySteps is stored in the project as useAverageDaysPerMonth.
    EXPECT_TRUE(p.useAverageDaysPerMonth);
    EXPECT_EQ(p.sites[0].pumpingRecords.GetTimeType(PumpingRecTD::kQ), TimeType::Daily);
    EXPECT_EQ(p.startYear, 1988);
    EXPECT_EQ(p.historicalStartYear, 1990);
    EXPECT_EQ(p.historicalEndYear, 1993);
    EXPECT_EQ(p.endYear, 1995);
    EXPECT_EQ(p.synthLabel, "kept post");
    EXPECT_EQ(p.presynthLabel, "kept pre");
    EXPECT_EQ(p.synthMode, ForecastMode::SingleYear);
    EXPECT_EQ(p.synthYears, std::vector<int>{1991});
    EXPECT_NEAR(WellQ(p, 1994, 0), synthesized, 1e-4);
}

// "Modify Forecasting Options:" with nothing else changed synthesizes both
// forecasts again from their stored modes and years and labels them anew.
TEST(ProjectProperties, ModifyWithoutChangesRerunsBothForecasts) {
    Project p = Measured(1990, 1993);
    ApplyProperties(p, WithForecasts(p, 1988, 1995));
    EXPECT_EQ(p.synthLabel, "repeat of year 1991");
    EXPECT_EQ(p.presynthLabel, "average of years 1990, 1991");

    // Stale values and labels, as if the historical records had been edited.
    p.sites[0].wellRecords.FillYears(WellPumpingTD::kQ, 99.0, 1994, 1995);
    p.sites[0].wellRecords.FillYears(WellPumpingTD::kQ, 99.0, 1988, 1989);
    // January 1991 goes from 11 to 30, which tells the possible outcomes apart: 30 means a fresh
    // forecast, 11 the earlier one and 99 the stale fill.
    p.sites[0].wellRecords.SetValueDate(kCal, WellPumpingTD::kQ, 30.0, 1991, 0);
    p.synthLabel = p.presynthLabel = "stale";

    ProjectProperties props = PropertiesOf(p);
    // No year differs from the project's, so this flag alone brings about the rework.
    props.modifyForecasting = true;
    ASSERT_FALSE(CheckProperties(props));
    ApplyProperties(p, props);

    EXPECT_EQ(p.startYear, 1988);
    EXPECT_EQ(p.endYear, 1995);
    EXPECT_EQ(p.historicalStartYear, 1990);
    EXPECT_EQ(p.historicalEndYear, 1993);
    EXPECT_EQ(p.synthLabel, "repeat of year 1991");
    EXPECT_EQ(p.presynthLabel, "average of years 1990, 1991");
    EXPECT_EQ(p.synthMode, ForecastMode::SingleYear);
    EXPECT_EQ(p.presynthMode, ForecastMode::Average);
    // The post-end years repeat January 1991, now 30. The pre-start years average January 1990 and
    // 1991, so (10 + 30) / 2 = 20.
    for (int y : {1994, 1995})
        EXPECT_NEAR(WellQ(p, y, 0), 30.0, 1e-4) << y;
    for (int y : {1988, 1989})
        EXPECT_NEAR(WellQ(p, y, 0), (10.0 + 30.0) / 2, 1e-4) << y;  // never multiplied
    // After a rework the run window covers the whole period, forecast years included.
    EXPECT_EQ(p.runStartYear, 1988);
    EXPECT_EQ(p.runEndYear, 1995);
}

// July 1991 holds 11.345 and is repeated in 1994. Two places give 11.35, one place gives 11.3, and
// -1 leaves 11.345 as it is.
TEST(ProjectProperties, PrecisionRoundsSynthesizedValues) {
    const struct {
        int precision;
        double july;
    } cases[] = {{2, 11.35}, {1, 11.3}, {-1, 11.345}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.precision);
        Project p = Measured(1990, 1993);
        ProjectProperties props = WithForecasts(p, 1988, 1995);
        props.precision = c.precision;
        ApplyProperties(p, props);
        // The tolerance has to stay well below 0.005, the gap between 11.345 and 11.35, or the
        // rounded and unrounded cases would both pass.
        EXPECT_NEAR(WellQ(p, 1994, 6), c.july, 1e-5);
        EXPECT_NEAR(WellQ(p, 1991, 6), 11.345, 1e-5);  // measured years untouched
    }
}

// A shorter period leaves some source years unmeasured: they have no
// records, so the forecast draws on the others, its label names only those,
// and the user is told. Without any left the forecast is zeroed.
TEST(ProjectProperties, SourceYearsOutsideTheNewPeriodAreLeftOutAndSaid) {
    Project p = Measured(1990, 1995);
    ProjectProperties props = PropertiesOf(p);
    props.modifyForecasting = true;
    props.postEndOn = true;
    props.postEndYear = 1998;
    props.postEndMode = ForecastMode::Average;
    props.postEndYears = {1993, 1994, 1995};
    props.preStartOn = true;
    props.preStartYear = 1988;
    props.preStartMode = ForecastMode::SingleYear;
    props.preStartYears = {1995};
    props.precision = 2;
    // All source years are measured at this point, so there is nothing to tell the user.
    EXPECT_EQ(ApplyProperties(p, props), "");
    ASSERT_EQ(p.synthLabel, "average of years 1993, 1994, 1995");

    // Only the ending year changes, as the dialog does it unchecked.
    ProjectProperties shorter = PropertiesOf(p);
    // Dropping 1995 hits the two forecasts differently: the post-end average loses one of three
    // sources, the pre-start repeat loses its only one.
    shorter.endYear = 1994;
    shorter.precision = 2;
    // Both forecasts report in one string, the post-end one first.
    EXPECT_EQ(ApplyProperties(p, shorter),
              "The post-end forecast now draws on 1993, 1994 only: 1995 is no longer a measured "
              "year (1990 to 1994). The pre-start forecast is now zeroed: 1995 is no longer a "
              "measured year (1990 to 1994).");
    EXPECT_EQ(p.historicalEndYear, 1994);
    // The stored source years shrink as well, so a later rerun would not ask for 1995 again.
    EXPECT_EQ(p.synthYears, (std::vector<int>{1993, 1994}));
    EXPECT_EQ(p.synthLabel, "average of years 1993, 1994");
    EXPECT_NEAR(WellQ(p, 1996, 6), 13.85, 1e-5);  // (13.345 + 14.345) / 2, two places
    EXPECT_EQ(p.presynthMode, ForecastMode::None);
    EXPECT_EQ(p.presynthLabel, "zeroed.");
    // Before the period was shortened this was January 1995 repeated, which is 15.
    EXPECT_EQ(WellQ(p, 1988, 0), 0.0);
}

// The multipliers are indexed by month from 0. January 1994 repeats 11 and is doubled to 22, while
// January 1989 stays at the plain average (10 + 11) / 2 = 10.5.
TEST(ProjectProperties, MultipliersChangePostEndYearsOnly) {
    Project p = Measured(1990, 1993);
    ProjectProperties props = WithForecasts(p, 1989, 1994);
    props.multipliers[0] = 2.0;
    ApplyProperties(p, props);
    EXPECT_EQ(p.projectedDataMultipliers[0], 2.0);
    EXPECT_NEAR(WellQ(p, 1994, 0), 22.0, 1e-4);
    EXPECT_NEAR(WellQ(p, 1989, 0), 10.5, 1e-4);
}

// Turning a forecast off drops its years, its label and its mode.
TEST(ProjectProperties, ForecastTurnedOffIsDroppedWithItsMode) {
    Project p = Measured(1990, 1993);
    ApplyProperties(p, WithForecasts(p, 1988, 1995));
    ProjectProperties props = PropertiesOf(p);
    props.modifyForecasting = true;
    // Only the post-end forecast is switched off. The pre-start settings come from PropertiesOf,
    // so that forecast is run again and must come out with the same mode and label.
    props.postEndOn = false;
    ApplyProperties(p, props);
    EXPECT_EQ(p.endYear, 1993);
    EXPECT_EQ(p.sites[0].wellRecords.LastYear(), 1993);
    EXPECT_EQ(p.synthMode, ForecastMode::None);
    EXPECT_TRUE(p.synthYears.empty());
    EXPECT_TRUE(p.synthLabel.empty());
    EXPECT_EQ(p.startYear, 1988);
    EXPECT_EQ(p.presynthMode, ForecastMode::Average);
    EXPECT_EQ(p.presynthLabel, "average of years 1990, 1991");
    EXPECT_FALSE(PropertiesOf(p).postEndOn);
}

// A new historical period trims every site; years given up are gone.
TEST(ProjectProperties, NewHistoricalPeriodTrimsEverySite) {
    Project p = Measured(1990, 1993);
    ProjectProperties props = PropertiesOf(p);
    props.startYear = 1991;
    props.endYear = 1994;
    // Changed years call for a rework by themselves, without modifyForecasting.
    ASSERT_TRUE(ReworksPeriod(p, props));
    ApplyProperties(p, props);
    EXPECT_EQ(p.startYear, 1991);
    EXPECT_EQ(p.endYear, 1994);
    // Pumping records and record metadata must cover the same years at both sites, whatever their
    // type.
    for (const Site& s : p.sites) {
        EXPECT_EQ(s.pumpingRecords.FirstYear(), 1991);
        EXPECT_EQ(s.pumpingRecords.YearCount(), 4);
        EXPECT_EQ(s.recordMeta.FirstYear(), 1991);
    }
    // Values stay with their calendar year when the front is cut: 11 belongs to 1991, whereas 10
    // would mean that the old first record had slid into its place.
    EXPECT_NEAR(WellQ(p, 1991, 0), 11.0, 1e-4);
    EXPECT_EQ(WellQ(p, 1994, 0), 0.0);  // a new year holds no pumping
    EXPECT_EQ(p.sites[1].rechargeRecords.YearCount(), 4);
}

// Water years: the calendar year before the starting year holds the first
// water year's opening months, so it is kept (and stored as the start).
TEST(ProjectProperties, WaterYearsKeepTheCalendarYearBeforeTheStart) {
    Project p = Measured(1990, 1993);
    ProjectProperties props = PropertiesOf(p);
    props.yearType = YearType::Irrigation;
    props.startYear = 1991;  // water year 1991 opens in November 1990
    ApplyProperties(p, props);
    EXPECT_EQ(p.viewYearMode, YearType::Irrigation);
    EXPECT_EQ(p.startYear, 1990);
    EXPECT_EQ(p.historicalStartYear, 1990);
    // The display year is one above the stored start, and reading the settings back gives the 1991
    // that was entered, so applying them again does not shift the period.
    EXPECT_EQ(p.DisplayStartYear(), 1991);
    EXPECT_EQ(PropertiesOf(p).startYear, 1991);
    // The months of 1990 before the first water year are blanked.
    EXPECT_EQ(WellQ(p, 1990, 6), kMissingValue);
    EXPECT_EQ(p.sites[0].pumpingRecords.FirstYear(), 1990);

    // A pre-start forecast of water years starts in the calendar year before
    // its label too.
    props = PropertiesOf(p);
    props.modifyForecasting = true;
    props.preStartOn = true;
    props.preStartYear = 1989;
    props.preStartMode = ForecastMode::SingleYear;
    props.preStartYears = {1992};
    ASSERT_FALSE(CheckProperties(props));
    ApplyProperties(p, props);
    // Pre-start year 1989 is a water year, so the records begin in calendar year 1988. The label,
    // in contrast, keeps the display year 1992 as entered.
    EXPECT_EQ(p.startYear, 1988);
    EXPECT_EQ(p.DisplayStartYear(), 1989);
    EXPECT_EQ(p.presynthLabel, "repeat of year 1992");
}

TEST(ProjectProperties, OutputsFollowTheRunWindowAndIgnoreYearDefaults) {
    Project p = Measured(1990, 1993);
    p.runStartYear = 1991;
    p.runEndYear = 1992;
    p.runIgnoreYear = 0;
    // Only the first site gets output for the full period. Afterwards both sites must have the two
    // years of the run window, 1991 and 1992.
    p.sites[0].output.Forecast(kCal, 1990, 1993);
    ProjectProperties props = PropertiesOf(p);
    props.useNewErrorFunction = true;
    ApplyProperties(p, props);
    EXPECT_TRUE(p.useNewErrorFunction);
    EXPECT_EQ(p.sites[0].output.FirstYear(), 1991);
    EXPECT_EQ(p.sites[0].output.YearCount(), 2);
    EXPECT_EQ(p.sites[1].output.YearCount(), 2);
    // An ignore year of 0 counts as not set and becomes the project's ending year.
    EXPECT_EQ(p.runIgnoreYear, 1993);
    EXPECT_EQ(p.runStartYear, 1991);  // no rework: the run window stays
}

// Every row makes its change to the same valid settings, so the reported field comes from that
// change alone.
TEST(ProjectProperties, ChecksYearsInTheOrderTheUserMeetsThem) {
    const struct {
        const char* name;
        void (*change)(ProjectProperties&);
        PropertiesField field;
        const char* message;  // empty: any text
        // True for a forecast year that is in range but on the wrong side of the measured period.
        // Range errors and the length limit leave it false.
        bool messageBox;
    } cases[] = {
        {"valid", [](ProjectProperties&) {}, PropertiesField::None, "", false},
        {"start out of range", [](ProjectProperties& p) { p.startYear = 0; },
         PropertiesField::StartYear, "The starting year must be a year from 1801 to 9999.", false},
        {"water-year start too early",
         [](ProjectProperties& p) {
             // A water year is stored one calendar year earlier, so 1801 would need 1800, which is
             // below the lowest year allowed. The limit in the message moves up to 1802.
             p.yearType = YearType::USGS;
             p.startYear = 1801;
         },
         PropertiesField::StartYear, "The starting year must be a year from 1802 to 9999.", false},
        {"end out of range", [](ProjectProperties& p) { p.endYear = 10000; },
         PropertiesField::EndYear, "", false},
        {"end before start", [](ProjectProperties& p) { p.endYear = 1989; },
         PropertiesField::EndYear, "The ending year must not be earlier than the starting year.",
         false},
        {"one-year period", [](ProjectProperties& p) { p.endYear = 1990; }, PropertiesField::None,
         "", false},
        {"pre-start equal to start", [](ProjectProperties& p) { p.preStartYear = 1990; },
         PropertiesField::PreStartYear, "Error in preforecasting year.", true},
        {"post-end equal to end", [](ProjectProperties& p) { p.postEndYear = 1993; },
         PropertiesField::PostEndYear, "Error in postforecasting year.", true},
        {"post-end before end", [](ProjectProperties& p) { p.postEndYear = 1980; },
         PropertiesField::PostEndYear, "Error in postforecasting year.", true},
        {"pre-start checked first",
         [](ProjectProperties& p) {
             // Both forecast years are wrong here, and the pre-start one must be the one reported.
             p.preStartYear = 1995;
             p.postEndYear = 1980;
         },
         PropertiesField::PreStartYear, "Error in preforecasting year.", true},
        {"forecast off is not checked",
         [](ProjectProperties& p) {
             // Years of 0 would fail the range check if the forecasts were on.
             p.preStartOn = p.postEndOn = false;
             p.preStartYear = p.postEndYear = 0;
         },
         PropertiesField::None, "", false},
        {"pre-start out of range", [](ProjectProperties& p) { p.preStartYear = -5; },
         PropertiesField::PreStartYear, "", false},
        {"post-end out of range", [](ProjectProperties& p) { p.postEndYear = 12000; },
         PropertiesField::PostEndYear, "", false},
        {"period too long", [](ProjectProperties& p) { p.postEndYear = 2988; },
         PropertiesField::PostEndYear,
         "The period may span at most 1000 years, forecast years included.", false},
        {"longest period", [](ProjectProperties& p) { p.postEndYear = 2987; },
         PropertiesField::None, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectProperties props;
        props.startYear = 1990;
        props.endYear = 1993;
        props.preStartOn = props.postEndOn = true;
        // The length limit counts from this year. A post-end year of 2987 gives 2987 - 1988 + 1 =
        // 1000 years and passes, and 2988 gives 1001 and is refused.
        props.preStartYear = 1988;
        props.postEndYear = 1995;
        c.change(props);
        const PropertiesProblem problem = CheckProperties(props);
        EXPECT_EQ(problem.field, c.field);
        // An empty message in the table skips the text comparison, but the field and the message
        // box flag are still compared.
        if (*c.message) {
            EXPECT_EQ(problem.message, c.message);
        }
        EXPECT_EQ(problem.messageBox, c.messageBox);
        EXPECT_EQ(static_cast<bool>(problem), c.field != PropertiesField::None);
    }
}

}  // namespace
}  // namespace ruvola
