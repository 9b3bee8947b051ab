#pragma once

#include <string>
#include <vector>

#include "project/project.h"

// The lines that "Show Headers" adds to an output table: the project line
// and the site lines of the text exchange format, which the text import
// reads back as a new project. Each function returns the cells of one line.

namespace ruvola {

// The project line for the written years `firstYear`..`lastYear` (year
// labels): they are both the period of record and the historical period, so
// the imported project has no forecasting. Then the data scale ("Monthly" or
// "Daily"), the year type ("Calendar", "Irrigation", "USGS"), the label of
// every active output column, and the format comment.
std::vector<std::string> ProjectLineCells(const Project& project, int firstYear, int lastYear,
                                          bool daily);

// The parameter line of a site, its first cell `label` (the site's item
// label): description, effective SDF (days), "Well" or "Recharge", W, B, T,
// S, X (feet, gallons per day per foot), partial segment (0 or 1), left and
// right limits, the boundary condition ("infinite aquifer", "alluvial
// aquifer", "no flow", "effective sdf", or "URF" with the counts and values
// of the monthly and the daily unit response), one flag per active output
// column ("1" counted, "0" not) and a format comment. Numbers are written as
// the tables write them, with six significant digits ("%g": 100000, 123457,
// 0.123457), so a parameter reads back to that precision.
std::vector<std::string> SiteLineCells(const Project& project, const Site& site,
                                       const std::string& label);

}  // namespace ruvola
