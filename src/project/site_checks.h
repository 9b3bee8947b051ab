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

}  // namespace ruvola
