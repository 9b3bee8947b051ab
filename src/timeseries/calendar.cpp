/*
 * Converts between months in year-type order, calendar dates and flat day numbers.
 * CalendarMonthDays works on calendar months; DaysInMonth first turns a year-type month into one
 * through MonthOffset. DayIndex and DateFromDayIndex undo each other for valid dates from the base
 * year on, the first by a closed formula, the second by stepping through years and months. Months
 * are 0-based except in the dates those two take and give.
 */
#include "timeseries/calendar.h"

#include <cstdio>

namespace ruvola {

namespace {

constexpr int kCommonMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Common-year counts; DayIndex adds the leap day itself.
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int PositiveMod(int value, int modulus) {
    // The % operator keeps the sign of the dividend: -1 % 12 is -1, which becomes 11 here.
    int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

int FloorDiv(long long value, int divisor) {
    long long q = value / divisor;
    // Integer division cuts toward zero, so an inexact negative quotient is lowered by one: -1 / 4
    // gives 0, then -1.
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
    return static_cast<int>(q);
}

// Leap years in 1 .. year (negative for years before 1, by the same rule).
long long LeapsThrough(int year) {
    // For 2000 this is 500 - 20 + 5 = 485. Rounding down keeps differences right across year 0,
    // which IsLeapYear also counts as leap.
    return FloorDiv(year, 4) - FloorDiv(year, 100) + FloorDiv(year, 400);
}

// The 0-based calendar month in which the year type begins. Unknown types get 0, so DaysInMonth
// treats them like Calendar.
int MonthOffset(YearType yearType) {
    switch (yearType) {
        case YearType::Irrigation:
            return 10;
        case YearType::USGS:
            return 9;
        default:
            return 0;
    }
}

int CalendarMonthDays(int calendarMonth, int year) {
    return kCommonMonthDays[calendarMonth] + ((calendarMonth == 1 && IsLeapYear(year)) ? 1 : 0);
}

}  // namespace

bool IsKnownYearType(YearType yearType) {
    return yearType == YearType::Calendar || yearType == YearType::Irrigation ||
           yearType == YearType::USGS;
}

const char* YearTypeName(YearType yearType) {
    switch (yearType) {
        case YearType::Calendar:
            return "Calendar";
        case YearType::Irrigation:
            return "Irrigation";
        case YearType::USGS:
            return "USGS";
        default:
            return "";
    }
}

const char* YearTypeImportName(YearType yearType) {
    switch (yearType) {
        case YearType::Calendar:
            return "calendar";
        case YearType::Irrigation:
            return "irrigation";
        case YearType::USGS:
            return "usgs";
        default:
            return "";
    }
}

const char* TimeUnitsName(TimeUnits units) {
    switch (units) {
        case TimeUnits::Days:
            return "Days";
        case TimeUnits::Weeks:
            return "Weeks";
        case TimeUnits::Months:
            return "Months";
        case TimeUnits::Years:
            return "Years";
        default:
            return "";
    }
}

TimeType TimeTypeOfUnits(TimeUnits units) {
    return units == TimeUnits::Months ? TimeType::Monthly : TimeType::Daily;
}

// Equals MonthOffset modulo 12, counted backwards: -2 and 10 both lead to November.
int MonthShift(YearType yearType) {
    switch (yearType) {
        case YearType::Irrigation:
            return -2;
        case YearType::USGS:
            return -3;
        default:
            return 0;
    }
}

bool IsLeapYear(int year) {
    // The test for 400 must come before the one for 100: 2000 is a leap year, 1900 is not.
    if (year % 400 == 0) return true;
    if (year % 100 == 0) return false;
    return year % 4 == 0;
}

int DaysInYear(int year) {
    return IsLeapYear(year) ? 366 : 365;
}

int DaysInMonth(int monthIndex, int year, YearType yearType) {
    // The year is the calendar year, not the label. Irrigation month 3 gives 3 + 10 = 13, then 1,
    // February: 29 days in 2000.
    return CalendarMonthDays(PositiveMod(monthIndex + MonthOffset(yearType), 12), year);
}

int CalendarMonth(int monthIndex, YearType yearType) {
    switch (yearType) {
        case YearType::Calendar:
            return monthIndex;
        case YearType::Irrigation:
            return PositiveMod(monthIndex + 10, 12);
        case YearType::USGS:
            return PositiveMod(monthIndex + 9, 12);
        default:
            return 0;
    }
}

int CalendarYearOfMonth(int monthIndex, int yearLabel, YearType yearType) {
    switch (yearType) {
        case YearType::Irrigation:
            // Months 0 and 1 are November and December of the year before the label: month 1 of
            // label 2001 is December 2000.
            return monthIndex < 2 ? yearLabel - 1 : yearLabel;
        case YearType::USGS:
            return monthIndex < 3 ? yearLabel - 1 : yearLabel;
        default:
            return yearLabel;
    }
}

int DayIndex(int day, int month, int year, int baseYear) {
    if (year < baseYear) return -1;
    if (month < 1 || month > 12) return -1;
    const int calendarMonth = month - 1;
    if (day - 1 >= CalendarMonthDays(calendarMonth, year)) return -1;
    // Whole years before the date, with one more day for each leap year among them. For 1 March
    // 2001 from base 2000: 365 + 485 - 484 = 366, and the 59 days before March make 425.
    long long days =
        365LL * (year - baseYear) + LeapsThrough(year - 1) - LeapsThrough(baseYear - 1);
    // The count above stops at the previous year, so this year's own leap day is added here, from
    // March on.
    if (calendarMonth > 1 && IsLeapYear(year)) ++days;
    days += kDaysBeforeMonth[calendarMonth] + (day - 1);
    return static_cast<int>(days);
}

std::string DateFromDayIndex(int index, int baseYear, int* day, int* month, int* year) {
    if (index < 0) index = 0;
    int y = baseYear;
    while (index >= DaysInYear(y)) {
        index -= DaysInYear(y);
        ++y;
    }
    int m = 0;
    // The bound on m keeps it a valid table index. Index 59 from base 2000 leaves 28 after
    // January; February has 29 days, so the date is Feb 29.
    while (m < 11 && index >= CalendarMonthDays(m, y)) {
        index -= CalendarMonthDays(m, y);
        ++m;
    }
    const int d = index + 1;
    if (day) *day = d;
    if (month) *month = m + 1;
    if (year) *year = y;
    char text[48];
    // A one-digit day is padded to two places, giving two spaces after the month name.
    std::snprintf(text, sizeof text, "%3s %2d, %d", kMonthNames[m], d, y);
    return text;
}

const char* MonthAbbreviation(int monthIndex, YearType yearType) {
    // Needed because CalendarMonth returns a Calendar index unchanged, which could fall outside
    // the name table.
    if (monthIndex < 0 || monthIndex > 11) return "";
    return kMonthNames[CalendarMonth(monthIndex, yearType)];
}

double UnitLengthDays(TimeUnits units) {
    switch (units) {
        case TimeUnits::Weeks:
            return 7.019231;
        case TimeUnits::Months:
            return 30.41667;
        case TimeUnits::Years:
            return 365.0;
        default:
            return 1.0;
    }
}

}  // namespace ruvola
