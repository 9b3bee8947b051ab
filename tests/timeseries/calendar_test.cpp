/*
 * Checks the calendar arithmetic and number formatting against fixed values. Month indexes count
 * from 0 within a year whose first month depends on the YearType, while DayIndex and
 * DateFromDayIndex use ordinary days and months from 1 and a day index from 0. Most of the cases
 * sit at edges: leap years, year boundaries, unset types and numbers out of range.
 */
#include "timeseries/calendar.h"

#include <gtest/gtest.h>

#include "timeseries/number_format.h"

namespace ruvola {
namespace {

// A century is a leap year only when 400 divides it, hence 2000 but neither 1900 nor 2100.
TEST(Calendar, LeapYearsAndMonthLengthsByYearType) {
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_EQ(DaysInYear(2000), 366);
    EXPECT_EQ(DaysInYear(2001), 365);

    struct Case {
        int monthIndex;
        int year;
        YearType type;
        int days;
    };
    const Case cases[] = {
        {3, 2000, YearType::Irrigation, 29},  // Irrigation index 3 is February
        {4, 2001, YearType::USGS, 28},        // USGS index 4 is February
        {0, 2001, YearType::Irrigation, 30},  // November
        {1, 2001, YearType::Calendar, 28},   {1, 2004, YearType::Calendar, 29},
        {0, 2001, YearType::USGS, 31},   // October
        {1, 2000, YearType::Unset, 29},  // an unknown type counts as Calendar
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysInMonth(c.monthIndex, c.year, c.type), c.days)
            << c.monthIndex << " " << c.year << " " << static_cast<int>(c.type);
    }
}

TEST(Calendar, MonthIndexesMapToCalendarMonthsAndYears) {
    EXPECT_EQ(CalendarMonth(0, YearType::Calendar), 0);
    EXPECT_EQ(CalendarMonth(0, YearType::Irrigation), 10);
    EXPECT_EQ(CalendarMonth(2, YearType::Irrigation), 0);
    EXPECT_EQ(CalendarMonth(0, YearType::USGS), 9);
    EXPECT_EQ(CalendarMonth(11, YearType::USGS), 8);
    // An unset type gives month 0 for index 5, unlike DaysInMonth, which treats it as Calendar.
    EXPECT_EQ(CalendarMonth(5, YearType::Unset), 0);

    // A year is named after the one it ends in: irrigation year 2001 runs from November 2000 to
    // October 2001, so indexes 0 and 1 fall in 2000.
    EXPECT_EQ(CalendarYearOfMonth(0, 2001, YearType::Irrigation), 2000);
    EXPECT_EQ(CalendarYearOfMonth(1, 2001, YearType::Irrigation), 2000);
    EXPECT_EQ(CalendarYearOfMonth(2, 2001, YearType::Irrigation), 2001);
    EXPECT_EQ(CalendarYearOfMonth(2, 2001, YearType::USGS), 2000);
    EXPECT_EQ(CalendarYearOfMonth(3, 2001, YearType::USGS), 2001);
    EXPECT_EQ(CalendarYearOfMonth(0, 2001, YearType::Calendar), 2001);

    EXPECT_STREQ(MonthAbbreviation(0, YearType::USGS), "Oct");
    EXPECT_STREQ(MonthAbbreviation(0, YearType::Irrigation), "Nov");
    EXPECT_STREQ(MonthAbbreviation(11, YearType::Calendar), "Dec");
    // An index past 11 gives an empty string, not a null pointer.
    EXPECT_STREQ(MonthAbbreviation(12, YearType::Calendar), "");
}

TEST(Calendar, DayIndexAndItsInverse) {
    struct Case {
        int day, month, year, base, index;
    };
    // The index counts days since 1 January of the base year. 1 March 2000 from 1999 is 365 + 31 +
    // 29 = 425; 1 January 2001 from 1900 is 101 x 365 plus 25 leap days = 36890.
    const Case cases[] = {
        {1, 3, 2000, 1999, 425},   {29, 2, 2001, 1999, -1},  // no 29 February in a common year
        {15, 6, 1998, 1999, -1},                             // before the base year
        {1, 1, 1999, 1999, 0},     {31, 12, 2000, 2000, 365},
        {1, 13, 2000, 2000, -1},  // no such month
        {0, 3, 2000, 2000, 59},   // day 0 counts back to 29 February
        {1, 1, 2001, 1900, 36890},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayIndex(c.day, c.month, c.year, c.base), c.index)
            << c.day << "/" << c.month << "/" << c.year << " from " << c.base;
    }

    int day = 0, month = 0, year = 0;
    EXPECT_EQ(DateFromDayIndex(59, 2000, &day, &month, &year), "Feb 29, 2000");
    EXPECT_EQ(day, 29);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(year, 2000);
    // The leap year 2000 fills indexes 0 to 365, so 366 rolls over into 2001. A one-digit day is
    // padded to two places.
    EXPECT_EQ(DateFromDayIndex(366, 2000, &day, &month, &year), "Jan  1, 2001");
    EXPECT_EQ(day, 1);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(year, 2001);
    // The three output pointers may be left out.
    EXPECT_EQ(DateFromDayIndex(364, 2001), "Dec 31, 2001");
}

TEST(Calendar, UnitsRoundingAndFormatting) {
    EXPECT_DOUBLE_EQ(UnitLengthDays(TimeUnits::Days), 1.0);
    // The lengths are rounded constants, close to 365 / 52 and 365 / 12; a computed quotient would
    // fail this exact comparison.
    EXPECT_DOUBLE_EQ(UnitLengthDays(TimeUnits::Weeks), 7.019231);
    EXPECT_DOUBLE_EQ(UnitLengthDays(TimeUnits::Months), 30.41667);
    EXPECT_DOUBLE_EQ(UnitLengthDays(TimeUnits::Years), 365.0);
    EXPECT_STREQ(TimeUnitsName(TimeUnits::Months), "Months");
    EXPECT_STREQ(TimeUnitsName(TimeUnits::NotSet), "");
    EXPECT_STREQ(YearTypeName(YearType::USGS), "USGS");

    EXPECT_NEAR(RoundToDigits(2.345, 2), 2.35, 1e-12);
    EXPECT_EQ(RoundToDigits(2.5, 0), 3.0);
    EXPECT_EQ(RoundToDigits(-2.5, 0), -2.0);  // halves go upwards
    EXPECT_NEAR(RoundToDigits(12.345, 1), 12.3, 1e-12);
    EXPECT_EQ(RoundToDigits(1.23456, -1), 1.23456);  // negative: no rounding

    EXPECT_EQ(FormatInt(42), "42");
    EXPECT_EQ(FormatInt(42, 5), "   42");
    EXPECT_EQ(FormatReal(1.5), "1.5");
    // Reals are rounded to six digits here and lose trailing zeros, so 2.0 below becomes "2"
    // before it is padded on the left.
    EXPECT_EQ(FormatReal(0.1234567), "0.123457");
    EXPECT_EQ(FormatReal(2.0, 4), "   2");
}

}  // namespace
}  // namespace ruvola
