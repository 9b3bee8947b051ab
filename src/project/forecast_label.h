#pragma once

#include <string>
#include <vector>

#include "common/enums.h"

namespace ruvola {

// The text that describes a forecast on the input page: "zeroed.",
// "average of years 1990, 1991", "repeat of year 1995" or "cycle of years
// from 1990 to 1992". Empty for an unknown mode; a mode without source years
// leaves the years out.
std::string ForecastLabel(ForecastMode mode, const std::vector<int>& sources);

}  // namespace ruvola
