#pragma once

#include <string>

#include "timeseries/calendar.h"

// Date cells of the export layouts, built from plain decimal integers. A
// month index is in year-type order, a day index 0-based, a year label is the
// year as shown in the year type (the calendar year in which a water year
// ends).

namespace ruvola {

// "M/Y": the calendar month number and the year label, also for months that
// fall in the calendar year before the label ("11/2001" opens Irrigation
// year 2001).
std::string MonthDateText(int monthIndex, int yearLabel, YearType yearType);

// "M/D/C": month and day numbers and the calendar year the day falls in
// ("11/1/2000" opens Irrigation year 2001).
std::string DayDateText(int monthIndex, int dayIndex, int yearLabel, YearType yearType);

// "M/D/Y" with the year label, as the Single Row header writes it.
std::string DayDateTextWithLabel(int monthIndex, int dayIndex, int yearLabel, YearType yearType);

// Whether day `dayIndex` exists in that month (day 29 of a common February,
// day 31 of a 30-day month do not).
bool DayExists(int monthIndex, int dayIndex, int yearLabel, YearType yearType);

}  // namespace ruvola
