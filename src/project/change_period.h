#pragma once

#include <vector>

#include "common/enums.h"
#include "project/project.h"

namespace ruvola {

// Changes the period of record of a project to the calendar storage years
// firstYear..lastYear: the sites' record series are resized (for one site, or
// for every site when `siteIndex` is -1) and, when `sources` is given, the
// added years are synthesized by `mode` from those historical year labels
// (post-end values times the project's multipliers; rounded to `precision`
// decimals when it is 0 or more). Afterwards missing pumping is 0, every
// record length is 1 and missing well or recharge values are 0. A year of 0
// changes no site; either way the project's period and run window become
// firstYear..lastYear. A site index outside the list changes no site.
void ChangePeriod(Project& project, int firstYear, int lastYear, int siteIndex = -1,
                  ForecastMode mode = ForecastMode::None, const std::vector<int>* sources = nullptr,
                  int precision = -1);

}  // namespace ruvola
