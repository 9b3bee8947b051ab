#pragma once

#include <ostream>
#include <string>
#include <vector>

// quarnet_export: writes the output tables of a project's last model run in
// any of the six export layouts, from the shell. It reads NAME.dsi and the
// model output NAME.dso beside it (written by run_telmora) and writes what
// the output page of the app exports with the same choices; every choice
// defaults to the page's initial one, except that all items and all years
// are selected.

namespace ruvola::exporter {

inline constexpr int kExportSuccess = 0;
inline constexpr int kExportFailure = 1;  // a line "Error: ..." on `err`
inline constexpr int kExportUsage = 2;    // a bad command line; the usage on `err`

// Runs the command with the words after the program name. The table (or the
// --list and --help texts) goes to `out` unless --output names a file;
// errors and warnings go to `err`. Returns the exit code.
int ExportMain(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// The --help text.
const char* UsageText();

}  // namespace ruvola::exporter
