#pragma once

#include <string>
#include <string_view>

#include "project/atomic_file.h"
#include "project/site.h"

// The model output file of a run: the project name followed by ".dso", one
// report block per computed site in site order. The blocks go to a
// temporary file beside it, which replaces the old file only when the run
// commits, so a failed or interrupted run leaves the previous output whole
// (an uncommitted temporary file is removed when the writer goes).

namespace ruvola {

class ModelOutputWriter {
  public:
    // Creates the temporary file for `projectName` + ".dso".
    explicit ModelOutputWriter(const std::string& projectName);
    ModelOutputWriter(const ModelOutputWriter&) = delete;
    ModelOutputWriter& operator=(const ModelOutputWriter&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return path_; }
    // "Unable to open output save file NAME.dso (reason)" and a line end.
    std::string OpenMessage() const;

    // Appends the site's report block.
    void Append(const Site& site);
    // Appends a block written elsewhere (a site's SiteReport).
    void AppendBlock(std::string_view block);

    // Replaces the output file with what was appended. Empty text on success,
    // otherwise "Unable to write output save file NAME.dso (reason)" and a
    // line end; the old file is then as it was.
    std::string Commit();

    // Writes out and flushes what was appended, leaving only the rename
    // (the caller's, with the files it belongs with: CommitAll over File()).
    // Messages as for Commit.
    std::string Prepare();
    // The message for a failure of File() in CommitAll.
    std::string WriteMessage() const;
    AtomicFile& File() { return file_; }

  private:
    std::string path_;
    AtomicFile file_;
};

}  // namespace ruvola
