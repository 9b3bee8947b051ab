#pragma once

#include <ostream>
#include <string>

#include "project/project.h"

// Writes a project to its project file (".dsi") in the current format
// version, followed by the unit response function file beside it.
//
// Numbers: reals in general ("%g") notation, six significant digits for the
// header and the first site's parameters, twenty from the pumping records
// of the first site that has any years of records to the end of the file,
// so stored series values read back exactly. Lines end in LF.

namespace ruvola {

// The file's text: the header, one block per site and the output columns.
void WriteProjectText(const Project& project, std::ostream& out);

// Saves the project to `path` and its URF file beside it. Both are written
// and flushed in full before either replaces its old file, so a failure
// leaves the old pair as it was. Returns the empty text on success,
// otherwise the message to show (also written to the standard error stream):
// "Unable to open output save file <path> (<reason>)" when the file cannot
// be created, "Unable to write output save file <path> (<reason>)" when
// writing it failed, or the URF file's message ("Unable to open URF file
// ..." or "Unable to write URF file ...", with the reason). Sets `name` from
// the path once the project file is saved.
std::string WriteProject(Project& project, const std::string& path);

}  // namespace ruvola
