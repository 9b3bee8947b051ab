// quarnet_export: the output tables of a project's last model run, in any of
// the six export layouts, for scripts. See export_command.h and --help.

#include <iostream>
#include <string>
#include <vector>

#include "common/stop_signals.h"
#include "export/export_command.h"

int main(int argc, char** argv) {
    // A stopped export removes its partial file.
    ruvola::InstallStopSignalHandlers();
    const std::vector<std::string> words(argv + 1, argv + argc);
    return ruvola::exporter::ExportMain(words, std::cout, std::cerr);
}
