#pragma once

#include <string>

#include "project/project.h"

namespace ruvola {

// The answer of ImportText for a consumption-model file, which ReadProject
// then hands to ImportConsumptionModel.
inline constexpr const char* kConsumptionModelAnswer = "BELTRANE version";

// Reads a tab-delimited text exchange file (".txt") into the project.
// Returns the empty text on success, a message, or kConsumptionModelAnswer.
// `sitesOnly` matches parameter lines to the sites by position instead of by
// name; `askYearType` asks for the year type of a full project file.
std::string ImportText(Project& project, const std::string& path, bool sitesOnly, bool askYearType);

}  // namespace ruvola
