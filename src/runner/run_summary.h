#pragma once

#include <ostream>
#include <string>

#include "project/project.h"

// A short account of a model run read back from its model output file: the
// net impact on the stream per year of the project's year type.

namespace ruvola::runner {

// Year label of a calendar month in the year type: Irrigation years end in
// October and USGS years in September, so their last months belong to the
// next year's label.
int YearLabel(int calendarYear, int calendarMonth, YearType yearType);

// Writes the net impact on the stream (summary item 6, acre-feet, negative
// when the stream loses water) per year label from the displayed run start
// to the run end, and their total. A project in the Original mode gets each
// site's final cumulative depletion instead.
void WriteRunSummary(const Project& project, std::ostream& out);

}  // namespace ruvola::runner
