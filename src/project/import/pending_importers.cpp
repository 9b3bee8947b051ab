// Stand-ins for the importers that are not written yet. Each importer, when
// it arrives, defines its function in its own file and removes its stand-in
// here; the project reader needs no change.

#include "project/import/ambrel_import.h"

namespace ruvola {

namespace {

std::string NotAvailable(const char* what, const std::string& path) {
    return std::string("Unable to read ") + path + ": " + what +
           " cannot be imported by this version.\n";
}

}  // namespace

std::string ImportAmbrel(Project&, const std::string& path, bool) {
    return NotAvailable("Ambrel files", path);
}

}  // namespace ruvola
