#pragma once

#include <ostream>
#include <string>
#include <vector>

// quarnet_import: makes or updates a project file (".dsi") from the files the
// app opens or adds: text exchange files and consumptive-use model files
// (".txt"), Ambrel files (".sdf") and other project files. Without --into it
// opens the source as a new project, as the app's Open does; with --into it
// adds the source to an existing project as "Add to Project" does, or, with
// --special, as "Add Special" does. The questions the import asks in the app
// are answered by options; a question without its option stops the command
// with a message naming the option, and nothing is written.

namespace ruvola::importer {

inline constexpr int kImportSuccess = 0;
inline constexpr int kImportFailure = 1;  // a line "Error: ..." on `err`
inline constexpr int kImportUsage = 2;    // a bad command line

// Runs the command with the words after the program name. What was written
// goes to `out` (or --help); the messages the import shows in the app, and
// errors, go to `err`. Returns the exit code.
int ImportMain(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// The --help text.
const char* UsageText();

}  // namespace ruvola::importer
