#pragma once

#include <ostream>
#include <string>

#include "project/atomic_file.h"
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

// The same without the copy on the standard error stream, for callers that
// report the message themselves (the command-line tools, which would
// otherwise print it twice).
std::string SaveProjectFiles(Project& project, const std::string& path);

// A project file and its unit response file, saved as one: both are written
// in full, and flushed to the disk, before either replaces its old file, so a
// failed write (a full disk) leaves the old pair as it was. The project file
// is renamed last, so that its new version never stands beside an older unit
// response file for more than the moment between two renames. For a caller
// that puts further files in place with the pair (CommitAll with URF(),
// File() and its own), as the return flow iterator does with its output.
class ProjectFileSave {
  public:
    // Creates the temporary files beside `path` and its URF file.
    explicit ProjectFileSave(const std::string& path);

    // Writes the project into both and prepares them (nothing is renamed
    // yet). Empty text on success, otherwise WriteProject's message.
    std::string Write(const Project& project);
    // Renames the URF file, then the project file, over the old ones. Empty
    // text on success, otherwise the message.
    std::string Commit();

    AtomicFile& Urf() { return urf_; }
    AtomicFile& File() { return file_; }
    // The message for a failure of one of the two (after Prepare or
    // CommitAll): "Unable to write output save file ..." or the URF file's.
    std::string FailureMessage(const AtomicFile* failed) const;

  private:
    std::string path_;
    std::string urfPath_;
    AtomicFile file_;
    AtomicFile urf_;
};

}  // namespace ruvola
