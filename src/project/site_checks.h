#pragma once

#include <string>

#include "common/site_parameters.h"
#include "project/site.h"

// The check a site passes before the model computes it: every aquifer
// parameter its boundary condition reads holds a value the physics can take
// (see SiteParameterProblem). Without it a transmissivity of 0 would report
// the whole pumping as depletion, and a negative one worse.

namespace ruvola {

// The field of a site that holds the parameter: the wells tables show and
// edit it through this, so a new parameter is mapped to its field once.
double Site::*SiteParameterField(SiteParameter parameter);

// Empty when the site can be computed; otherwise "Error in NAME: " and the
// first parameter's problem, with a full stop. The no-flow distance B is
// checked only where it is read, for a partial stream segment, so a file
// that ran before with an unused B of 0 still runs.
std::string CheckSiteParameters(const Site& site);

}  // namespace ruvola
