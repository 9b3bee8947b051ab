/*
 * Cuts the extension off a project path by text search alone.
 */
#include "project/project_file_format.h"

namespace ruvola {

std::string ProjectNameFromPath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

}  // namespace ruvola
