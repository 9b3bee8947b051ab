#pragma once

#include <string>

#include "common/site_parameters.h"
#include "project/site.h"
#include "project/site_parameter_field.h"

// The check a site passes before the model computes it: every aquifer
// parameter its boundary condition reads holds a value the physics can take
// (see SiteParameterProblem). Without it a transmissivity of 0 would report
// the whole pumping as depletion, and a negative one worse.

namespace ruvola {

// Empty when the site can be computed; otherwise "Error in NAME: " and the
// first parameter's problem, with a full stop, or "Error in NAME: boundary
// condition 8 is unknown." for a code no condition has (a damaged file; the
// model would otherwise report the whole pumping as depletion). The no-flow distance B is
// checked only where it is read, for a partial stream segment, so a file
// that ran before with an unused B of 0 still runs.
std::string CheckSiteParameters(const Site& site);

// Empty when the site's schedule can be computed (see
// ScheduleParameterProblem): its printout interval and cycle count, and in
// the Original mode the length of every pumping period (a Modified run makes
// every record one step long). Otherwise "Error in NAME: the " and the first
// problem, naming the period by its number ("the length of pumping period 2
// must be greater than 0, not 0."). Unchecked, a printout interval of 0
// wrote no depletion at all and a negative length counted as 1.
std::string CheckSiteSchedule(const Site& site, DisplayMode mode);

// Empty when every pumping rate of the site is a finite number (a missing one
// counts as none). Otherwise "Error in NAME: the pumping rate of WHEN is not
// a finite number.", WHEN a pumping period ("pumping period 3") in the
// Original mode, a month ("Mar 2001") or a day ("Mar  1, 2001") in the
// Modified mode: a rate beyond what the record series holds (1e308 in a
// project file) is kept as infinite, and would make every result "inf".
std::string CheckPumpingRates(const Site& site, DisplayMode mode);

}  // namespace ruvola
