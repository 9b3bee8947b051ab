#pragma once

#include <string>

// Calendar rules shared by every dated quantity: leap years, month lengths,
// the three year types and how a month counted in a year type maps to a
// calendar month and year, the flat day index used inside daily series, and
// the time units of a site. All functions are pure.
//
// Storage is always by calendar year and calendar month. A non-calendar year
// is labelled by the calendar year in which it ends: Irrigation year W runs
// from November of W-1 to October of W, USGS year W from October of W-1 to
// September of W.

namespace ruvola {

// How years are counted. Files store the integer code.
enum class YearType : int {
    Calendar = 0,    // January .. December
    Irrigation = 1,  // November .. October
    USGS = 2,        // October .. September
    Unset = 3,       // only inside a series; any date access with it fails
};

// Time scale of a site's records. A Modified project uses only Days and
// Months; an Original-mode schedule may use all four. NotSet marks a fresh
// project whose scale has not been chosen yet, so the first choice always
// applies; it is never written to a file.
enum class TimeUnits : int {
    NotSet = -1,
    Days = 0,
    Weeks = 1,
    Months = 2,
    Years = 3,
};

// Time type of one item of a series: how many values a stored year holds.
enum class TimeType : int {
    Daily = 0,    // 365 or 366
    Monthly = 1,  // 12
    Annual = 2,   // 1
    Unset = 3,    // none; any use reports "Time type is not set."
};

// Year types Calendar, Irrigation and USGS are "known"; every other code
// (Unset included) is refused by date access.
bool IsKnownYearType(YearType yearType);

// "Calendar", "Irrigation", "USGS"; empty for any other code.
const char* YearTypeName(YearType yearType);
// "calendar", "irrigation", "usgs" (the words of the import files); empty
// for any other code.
const char* YearTypeImportName(YearType yearType);
// "Days", "Weeks", "Months", "Years"; empty for any other code.
const char* TimeUnitsName(TimeUnits units);

// Months = Monthly; every other unit (Days included) = Daily.
TimeType TimeTypeOfUnits(TimeUnits units);

// Month shift of a year type: 0 Calendar, -2 Irrigation, -3 USGS, 0 other.
int MonthShift(YearType yearType);

bool IsLeapYear(int year);
int DaysInYear(int year);

// Days (28..31) of month `monthIndex` (0..11 in year-type order) that falls
// in calendar year `year`. An index outside 0..11 is taken modulo 12.
int DaysInMonth(int monthIndex, int year, YearType yearType);

// Calendar month 0..11 of a month index in year-type order. Calendar returns
// the index unchanged; any unknown year type returns 0.
int CalendarMonth(int monthIndex, YearType yearType);

// Calendar year in which month `monthIndex` of year label `yearLabel` falls.
int CalendarYearOfMonth(int monthIndex, int yearLabel, YearType yearType);

// Days from 1 January of `baseYear` to the date (day and calendar month
// 1-based); 0 for 1 January of the base year. -1 for a date before the base
// year, a day past the month's end or a month outside 1..12. A day of 0 or
// below is not rejected (it counts back into the previous month). O(1).
int DayIndex(int day, int month, int year, int baseYear);

// The date `index` days after 1 January of `baseYear`, as "%3s %2d, %d"
// ("Feb 29, 2000"). The out-values, when given, receive the 1-based day and
// month and the calendar year. A negative index is taken as 0.
std::string DateFromDayIndex(int index, int baseYear, int* day = nullptr, int* month = nullptr,
                             int* year = nullptr);

// "Jan" .. "Dec" for the calendar month that `monthIndex` denotes in the
// year type; empty for an index outside 0..11.
const char* MonthAbbreviation(int monthIndex, YearType yearType);

// Length of one time unit in days: 1, 7.019231, 30.41667 or 365; 1 for any
// other code.
double UnitLengthDays(TimeUnits units);

}  // namespace ruvola
