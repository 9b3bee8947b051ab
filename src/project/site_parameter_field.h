#pragma once

#include "common/site_parameters.h"
#include "project/site.h"

namespace ruvola {

// The site field that holds a parameter, so that code going through the
// parameters of a condition (checks, exchange, tables) reads and writes the
// same fields.
double Site::*SiteParameterField(SiteParameter parameter);

}  // namespace ruvola
