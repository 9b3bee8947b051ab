// quarnet_import: makes or updates a project file from a text exchange file,
// a consumptive-use model file, an Ambrel file or another project file, for
// scripts. See import_command.h and --help.

#include <iostream>
#include <string>
#include <vector>

#include "common/stop_signals.h"
#include "import_cli/import_command.h"

int main(int argc, char** argv) {
    // A stopped import removes its partial project file.
    ruvola::InstallStopSignalHandlers();
    const std::vector<std::string> words(argv + 1, argv + argc);
    return ruvola::importer::ImportMain(words, std::cout, std::cerr);
}
