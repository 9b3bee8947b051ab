#pragma once

#include <string>

#include "project/project.h"

namespace ruvola {

// Reads a file of the older stand-alone depletion program (".sdf") into the
// project. Returns the empty text on success or a message.
std::string ImportAmbrel(Project& project, const std::string& path, bool sitesOnly);

}  // namespace ruvola
