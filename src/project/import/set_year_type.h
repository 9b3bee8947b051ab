#pragma once

#include "project/project.h"

namespace ruvola {

// Gives the project another year type: sets `viewYearMode` and, for
// Irrigation and USGS, blanks (missing value) the calendar months of each
// site's first and last stored years that lie outside the water years, in
// the pumping records, the record metadata and the well and recharge
// records. The stored values are calendar values and stay where they are.
void SetYearType(Project& project, YearType yearType);

}  // namespace ruvola
