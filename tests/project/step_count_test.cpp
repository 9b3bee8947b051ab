/*
 * Tests how a pumping schedule is cut into steps of equal length and how many days a step stands
 * for. StepCount works on plain lengths or on a site's records, while StepDays uses the calendar
 * lengths of months where they apply and averages elsewhere.
 */
#include "project/step_count.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/site_fixtures.h"
#include "timeseries/unit_constants.h"

namespace ruvola {
namespace {

TEST(StepCount, StepLengthAndCountOfASchedule) {
    struct Case {
        const char* name;
        std::vector<double> lengths;
        int printoutInterval;
        int cycles;
        int stepLength;
        int stepCount;
    };
    // The interval is the first try for the step length; where it does not fit the records, it is
    // lowered by 1, once. Whole steps are then counted per record and multiplied by the cycles.
    // For {6, 4} without an interval the try is the shortest record, 4; 6 is no multiple of it, so
    // the step is 3 and the count 6/3 + 4/3 = 2 + 1 = 3.
    const Case cases[] = {
        {"one record of ten", {10}, 1, 1, 1, 10},
        {"3 is not a multiple of 2: step 1", {2, 3}, 2, 1, 1, 5},
        {"the first record decides", {3, 5}, 2, 1, 1, 8},
        {"lengths that divide the interval", {4, 2}, 2, 3, 2, 9},
        {"reduced once only, even if still no divisor", {4, 5}, 3, 1, 2, 4},
        {"no interval: the shortest record", {6, 4}, 0, 1, 3, 3},
        {"fractions count by their whole part", {2.7, 4}, 2, 1, 2, 3},
        {"short and missing lengths count as 1", {0.5, kMissingValue, 2}, 1, 1, 1, 4},
        {"no interval, short records: step 1", {0.5, 3}, -1, 1, 1, 4},
        {"no records", {}, 3, 1, 3, 0},
        {"no cycles", {5, 5}, 1, 0, 1, 0},
        {"negative cycles", {5, 5}, 1, -2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepGrid grid = StepCount(c.lengths, c.printoutInterval, c.cycles);
        EXPECT_EQ(grid.stepLength, c.stepLength);
        EXPECT_EQ(grid.stepCount, c.stepCount);
    }
}

TEST(StepCount, ReadsTheSitesRecords) {
    // Lengths 3 and 5 with an interval of 2: 3 is no multiple of 2, so the step is 1, and two
    // cycles of 8 steps make 16.
    const Site site = test::ScheduleSite(TimeUnits::Days, {{100, 3}, {50, 5}}, 2, 2);
    const StepGrid grid = StepCount(site);
    EXPECT_EQ(grid.stepLength, 1);
    EXPECT_EQ(grid.stepCount, 16);
}

TEST(StepDays, ActualMonthLengthsOnlyForAMonthlyModifiedSiteWithoutAverages) {
    const Site monthly = test::RecordSite(TimeUnits::Months, 2000, 2001, [](int) { return 0.0; });
    const std::vector<double> lengths = ActualMonthLengths(monthly, DisplayMode::Modified);
    ASSERT_EQ(lengths.size(), 24u);
    EXPECT_EQ(lengths[0], 31);
    EXPECT_EQ(lengths[1], 29);   // 2000 is a leap year
    EXPECT_EQ(lengths[13], 28);  // 2001 is not
    EXPECT_EQ(lengths[23], 31);

    // Steps count from 0, so step 1 is February 2000 and step 3 is April.
    const StepDays actual(monthly, false, DisplayMode::Modified);
    EXPECT_EQ(actual(1), 29);
    EXPECT_EQ(actual(3), 30);
    EXPECT_EQ(actual(24), kDaysPerAverageMonth);  // past the list

    // Asking for averages overrides the calendar, and so does the Original mode below, though the
    // site is the same.
    const StepDays average(monthly, true, DisplayMode::Modified);
    EXPECT_EQ(average(1), kDaysPerAverageMonth);
    const StepDays original(monthly, false, DisplayMode::Original);
    EXPECT_EQ(original(1), kDaysPerAverageMonth);

    const Site daily = test::RecordSite(TimeUnits::Days, 2000, 2000, [](int) { return 0.0; });
    EXPECT_TRUE(ActualMonthLengths(daily, DisplayMode::Modified).empty());
    EXPECT_EQ(StepDays(daily, false, DisplayMode::Modified)(40), 1.0);

    const Site weekly = test::ScheduleSite(TimeUnits::Weeks, {{500, 26}});
    EXPECT_EQ(StepDays(weekly, false, DisplayMode::Original)(0), kDaysPerAverageWeek);
}

}  // namespace
}  // namespace ruvola
