#pragma once

#include "project/project.h"

// The run window of a project in calendar terms. The project stores its run
// start and ignore date as a year and a month counted in its own year type;
// zeroing pumping before the start and after the ignore date works on
// calendar months of the stored (calendar) years.

namespace ruvola {

struct RunWindowDates {
    // First month of the run: for Irrigation and USGS years the month index
    // is shifted back (November and October come first) and the displayed
    // start year is the stored one plus 1, so a water year's opening months
    // fall in the calendar year before it.
    CalendarMonthOfYear start;
    int endYear = 0;  // runEndYear, a calendar storage year
    // Last month whose pumping counts when the ignore date is in use; the
    // month is shifted like the start, the year is runIgnoreYear as stored.
    CalendarMonthOfYear ignore;
};

RunWindowDates RunWindow(const Project& project);

}  // namespace ruvola
