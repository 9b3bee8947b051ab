#pragma once

#include <vector>

#include "project/project.h"
#include "timeseries/calendar.h"

// The time steps the return flow iterator walks, in time order: the months of
// the project's years, each year's months in its year type's order, and for a
// daily project every day of those months. Steps are calendar dates, so they
// address every series by its stored calendar years whatever year that series
// starts in.

namespace ruvola {

struct IterationStep {
    int year = 0;   // calendar storage year
    int month = 0;  // calendar month, 0..11
    int day = -1;   // 0-based day of the month; -1 for a monthly step

    bool IsDaily() const { return day >= 0; }
};

// The steps of a Modified project: the years startYear..endYear of a calendar
// project; for Irrigation and USGS years the water years the period holds
// (labelled startYear + 1 .. endYear, the first one opening in the last months
// of calendar year startYear). Days when the project's time units are Days,
// months otherwise. Empty when the project has no time scale yet.
std::vector<IterationStep> IterationSteps(const Project& project);

}  // namespace ruvola
