#pragma once

#include <string>

#include "project/project.h"

namespace ruvola {

// Reads the output of the consumptive-use model into the project: one site
// per structure. Returns the empty text on success or a message.
std::string ImportConsumptionModel(Project& project, const std::string& path, YearType yearType,
                                   bool sitesOnly, bool askYearType);

}  // namespace ruvola
