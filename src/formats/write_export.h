#pragma once

#include <ostream>
#include <string>

#include "formats/export_format.h"

namespace ruvola {

// Writes the selection of the project's run results to `path` in `format`.
// The file is replaced whole, and only once it is complete: a target that
// cannot be written, a full disk or a stop signal leaves what was there
// before and no partial file (project/atomic_file.h). Returns the empty text
// on success, otherwise "Unable to write the export file PATH (reason)."
std::string WriteExport(const std::string& path, Project& project, const ExportSelection& selection,
                        const ExportOptions& options, const ExportFormat& format);

// The text format written to a stream (quarnet_export's standard output):
// the layout's tab-separated lines ended by options.lineEnd; nothing when no
// item or no year is selected.
void WriteExportText(std::ostream& stream, Project& project, const ExportSelection& selection,
                     const ExportOptions& options);

}  // namespace ruvola
