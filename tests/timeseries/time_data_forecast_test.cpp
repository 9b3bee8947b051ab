/*
 * Checks how a forecast extends a stored time series to a requested span of years. Each test
 * builds a one-item series, writes a few marked source values, calls Forecast with a year type, a
 * span and a list of source years, and reads the synthesized months or days back. Stored years
 * inside the span keep their values, while years before and after them are filled from the
 * sources. Months and days are 0-based throughout, so month 1 is February and day 28 is the 29th.
 */
#include <gtest/gtest.h>

#include "common/test_shorthands.h"

#include "timeseries/time_data.h"
#include "timeseries/unit_constants.h"

namespace ruvola {
namespace {

// The time type is set before the years because an item without one cannot be dimensioned. Every
// value starts as missing, so a test sees only what it wrote or what Forecast made.
TimeData Series(TimeType type, int count, int first) {
    TimeData series(1, kMissingValue);
    series.SetTimeType(0, type, Aggregation::Average);
    series.SetYears(count, first);
    return series;
}

double Month(const TimeData& s, int year, int m) {
    return s.GetValue(kCal, ValueKind::Month, 0, year, m);
}
double Day(const TimeData& s, int year, int m, int d) {
    return s.GetValue(kCal, ValueKind::Day, 0, year, m, d);
}

// The two sources average to (10 + 20) / 2 = 15 for January, which its multiplier doubles to 30.
// The final -1 asks for no rounding.
TEST(Forecast, AverageOfYearsTimesTheMonthsMultiplier) {
    TimeData s = Series(TimeType::Monthly, 2, 1990);
    s.SetValueDate(kCal, 0, 10.0, 1990, 0);
    s.SetValueDate(kCal, 0, 20.0, 1991, 0);
    const std::vector<int> sources = {1990, 1991};
    std::array<double, 12> multipliers;
    multipliers.fill(1.0);
    multipliers[0] = 2.0;
    s.Forecast(kCal, 1990, 1992, ForecastMode::Average, &sources, &multipliers, -1);
    EXPECT_EQ(s.YearCount(), 3);
    EXPECT_EQ(Month(s, 1992, 0), 30.0);  // 15 x 2
    EXPECT_EQ(Month(s, 1992, 1), 0.0);   // nothing gathered: 0, never missing
    EXPECT_EQ(Month(s, 1990, 0), 10.0);  // historical years untouched
}

// 12.345 becomes 12.3 with one decimal and 12.35 with two, and a negative precision leaves it as
// it is. The comparison uses a tolerance because decimal fractions are not exact in binary.
TEST(Forecast, SingleYearIsRoundedToThePrecision) {
    for (auto [precision, expected] :
         {std::pair{1, 12.3}, std::pair{2, 12.35}, std::pair{-1, 12.345}}) {
        TimeData s = Series(TimeType::Monthly, 1, 1995);
        s.SetValueDate(kCal, 0, 12.345, 1995, 4);
        const std::vector<int> sources = {1995};
        s.Forecast(kCal, 1995, 1996, ForecastMode::SingleYear, &sources, nullptr, precision);
        EXPECT_NEAR(Month(s, 1996, 4), expected, 1e-5) << precision;
    }
}

TEST(Forecast, CycleRepeatsTheSourcesInOrder) {
    TimeData s = Series(TimeType::Monthly, 3, 1990);
    for (int y = 0; y < 3; ++y)
        s.SetValueDate(kCal, 0, 100.0 + y, 1990 + y, 6);
    const std::vector<int> sources = {1990, 1991, 1992};
    s.Forecast(kCal, 1990, 1997, ForecastMode::Cycle, &sources);
    // The five new years 1993 to 1997 walk through three sources, so 1996 starts again with the
    // value of 1990.
    const double expected[] = {100, 101, 102, 100, 101};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Month(s, 1993 + k, 6), expected[k]) << 1993 + k;
}

TEST(Forecast, LeapDaysFollowTargetAndSourceYears) {
    struct Case {
        int source;
        int target;
        int targetDay;  // 0-based day of February
        double expected;
    };
    // Source values: 28 February = 28, 29 February (leap years) = 29.
    const Case cases[] = {
        {2003, 2004, 28, 28.0},  // common source: its 28th serves the 29th
        {2000, 2004, 28, 29.0},  // leap source: 29th to 29th
        {2000, 2004, 27, 28.0},
        {2000, 2003, 27, 28.5},  // common target: average of the 28th and 29th
        {2001, 2003, 27, 28.0},
    };
    for (const Case& c : cases) {
        // In every case the source precedes the target, so the series begins with just the source
        // year and Forecast has to create the target.
        const int first = std::min(c.source, c.target);
        TimeData s = Series(TimeType::Daily, c.source - first + 1, first);
        s.SetValueDate(kCal, 0, 28.0, c.source, 1, 27);
        if (IsLeapYear(c.source)) s.SetValueDate(kCal, 0, 29.0, c.source, 1, 28);
        const std::vector<int> sources = {c.source};
        s.Forecast(kCal, first, c.target, ForecastMode::SingleYear, &sources);
        EXPECT_EQ(Day(s, c.target, 1, c.targetDay), c.expected) << c.source << " -> " << c.target;
    }
}

TEST(Forecast, PreStartYearsAreNeverMultipliedAndNoneGivesZeros) {
    TimeData s = Series(TimeType::Monthly, 1, 2000);
    s.SetValueDate(kCal, 0, 4.0, 2000, 2);
    const std::vector<int> sources = {2000};
    std::array<double, 12> multipliers;
    multipliers.fill(3.0);
    // The span adds years on both sides of 2000: 1998 and 1999 copy the 4.0 unchanged, while 2001
    // gets 4 x 3 = 12.
    s.Forecast(kCal, 1998, 2001, ForecastMode::Average, &sources, &multipliers);
    EXPECT_EQ(Month(s, 1998, 2), 4.0);
    EXPECT_EQ(Month(s, 1999, 2), 4.0);
    EXPECT_EQ(Month(s, 2001, 2), 12.0);

    TimeData z = Series(TimeType::Monthly, 1, 2000);
    z.FillYears(0, 5.0);
    const std::vector<int> none;
    z.Forecast(kCal, 1999, 2001, ForecastMode::None, &none);
    z.Forecast(kCal, 1998, 2001, ForecastMode::Average, &none);  // empty list: zeros too
    // The year 2000 is left out because it was stored before the forecasts and is not one of the
    // synthesized years.
    for (int y : {1998, 1999, 2001}) {
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(Month(z, y, m), 0.0) << y << " " << m;
    }
}

// Without a source list the call only moves the window: 2000 drops out, 2001 and 2002 keep their
// values, and 2003 appears as missing rather than 0.
TEST(Forecast, ResizeOnlyWithoutSourcesAndEmptySeriesAreDimensioned) {
    TimeData s = Series(TimeType::Monthly, 3, 2000);
    s.FillYears(0, 1.0);
    s.Forecast(kCal, 2001, 2003);
    EXPECT_EQ(s.FirstYear(), 2001);
    EXPECT_EQ(s.YearCount(), 3);
    EXPECT_EQ(Month(s, 2002, 0), 1.0);
    EXPECT_EQ(Month(s, 2003, 0), kMissingValue);

    TimeData empty(1, kMissingValue);
    empty.SetTimeType(0, TimeType::Daily, Aggregation::Sum);
    empty.Forecast(kCal, 1999, 2000);
    EXPECT_EQ(empty.YearCount(), 2);
    // Year index 1 is 2000, a leap year, hence 366 days.
    EXPECT_EQ(empty.ValueCount(0, 1), 366);

    s.Forecast(kCal, 2005, 2004);  // an empty period leaves no years
    EXPECT_EQ(s.YearCount(), 0);
}

// Month 0 of an irrigation year is November, so the source holds 1 in November 2000 up to 12 in
// October 2001. Reads go through calendar years, which shows where each synthesized month is
// really stored.
TEST(Forecast, WaterYearsFillTheirOpeningMonthsWithinTheStoredYears) {
    // Irrigation storage 2000..2001 holds water year 2001 (Nov 2000 .. Oct 2001).
    TimeData s = Series(TimeType::Monthly, 2, 2000);
    for (int m = 0; m < 12; ++m)
        s.SetValueDate(YearType::Irrigation, 0, m + 1.0, 2001, m);
    const std::vector<int> sources = {2001};
    s.Forecast(YearType::Irrigation, 1999, 2002, ForecastMode::SingleYear, &sources);
    // Post-end water year 2002 opens in November 2001.
    EXPECT_EQ(Month(s, 2001, 10), 1.0);
    EXPECT_EQ(Month(s, 2002, 9), 12.0);
    EXPECT_EQ(Month(s, 2002, 10), kMissingValue);  // belongs to water year 2003
    // Pre-start: water year 2000 (Nov 1999 .. Oct 2000) is synthesized; the
    // opening months of water year 1999 lie before the first stored year.
    EXPECT_EQ(Month(s, 1999, 10), 1.0);
    EXPECT_EQ(Month(s, 2000, 9), 12.0);
    EXPECT_THROW(s.Forecast(YearType::Unset, 1999, 2002, ForecastMode::SingleYear, &sources),
                 ItemError);
}

}  // namespace
}  // namespace ruvola
