#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "project/project.h"

// Reads a project from its project file, and is the one entry point through
// which every kind of input is opened: by the path's extension it hands text
// exchange, consumption-model and older ".sdf" files to their importers and
// reads a model output file directly.

namespace ruvola {

// What ReadProjectText learnt about the file beyond the project itself.
struct ProjectFileInfo {
    float version = 0.0f;  // the file's format version
    // The header's "time units=" line (read, not applied); NotSet when the
    // file has none or the header was skipped.
    TimeUnits headerUnits = TimeUnits::NotSet;
    // True when all of the file went into the project. False when the read
    // stopped early or dropped a part it could not read (a site, an
    // output-flag list, the output columns), even if it said nothing: saving
    // the project over the file would then lose what was not read.
    bool whole = false;
    // How many threads read the site blocks: more than 1 when a large file's
    // sites were read at once (ReadProjectMemory), 1 when one after the other.
    int siteThreads = 1;
};

// Reads `path` into the project. Returns the empty text on success,
// otherwise the message to show.
//   - a path of at least four characters ending in "txt" goes to the text
//     exchange import (and on to the consumption-model import when that one
//     recognises the file), one ending in "sdf" to the ".sdf" import;
//   - a path ending in "o" is a model output file: it is read into the
//     project and the empty text is returned, whatever happened;
//   - any other path is a project file: the file, then its unit response
//     function file and, unless `skipOutput`, its model output file.
// `askYearType` is passed to the importers only. `sitesOnly` skips the
// header and reads only the sites (and the output columns) of a project
// file, keeping the project's own settings. `info`, when given, tells
// whether the file was read whole (an imported file: when its importer
// reported nothing; a model output file: always).
std::string ReadProject(Project& project, const std::string& path, bool skipOutput,
                        bool askYearType, bool sitesOnly, ProjectFileInfo* info = nullptr);

// The project file itself from a stream, without its companion files and
// without the final blanking by year type. `path` sets `name` and names the
// file in messages. Messages as for ReadProject.
std::string ReadProjectText(Project& project, std::istream& in, const std::string& path,
                            bool sitesOnly, ProjectFileInfo* info = nullptr);

// The same from the file's whole text in memory (what ReadProject does with a
// project file). The site blocks of a large file are read on several threads
// at once, with the same project, messages and result as when read one after
// the other: `threads` 1 reads them one after the other, 0 uses one thread
// per processor for a text of a few megabytes or more. `done`, when given, is
// called with each stretch [from, to) of the site blocks once it is read.
std::string ReadProjectMemory(Project& project, std::string_view text, const std::string& path,
                              bool sitesOnly, ProjectFileInfo* info = nullptr, int threads = 0,
                              const std::function<void(std::size_t, std::size_t)>& done = {});

}  // namespace ruvola
