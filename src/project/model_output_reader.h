#pragma once

#include <string>

#include "project/project.h"

namespace ruvola {

// Reads the model output file of a project file (`path` with its last
// character replaced by "o": ".dsi" -> ".dso") into the project's sites and
// rebuilds the run totals. Returns the empty text on success, otherwise the
// message; the project reader drops it, so a project without output simply
// shows no results.
std::string ReadModelOutput(Project& project, const std::string& path);

}  // namespace ruvola
