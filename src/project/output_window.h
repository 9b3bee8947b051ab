#pragma once

#include "project/project.h"

namespace ruvola {

// Re-dimensions every site's `output` series to the project's run window,
// from the calendar year of the run start to `runEndYear`, keeping the
// results of the years both hold (added years hold the missing value). A run
// window that is not set yet (a year of 0), runs backwards or is longer than
// a project's period may be leaves the series as they are: the model run
// dimensions them again from the window it is given.
void FitOutputsToRunWindow(Project& project);

}  // namespace ruvola
