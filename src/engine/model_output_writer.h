#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "project/site.h"

// The model output file of a run: the project name followed by ".dso", one
// report block per computed site in site order. The blocks go to a
// temporary file beside it, which replaces the old file only when the run
// commits, so a failed or interrupted run leaves the previous output whole.

namespace ruvola {

class ModelOutputWriter {
  public:
    // Creates the temporary file for `projectName` + ".dso".
    explicit ModelOutputWriter(const std::string& projectName);
    // Removes the temporary file unless Commit() succeeded.
    ~ModelOutputWriter();
    ModelOutputWriter(const ModelOutputWriter&) = delete;
    ModelOutputWriter& operator=(const ModelOutputWriter&) = delete;

    bool IsOpen() const { return out_.is_open(); }
    const std::string& Path() const { return path_; }
    // "Unable to open output save file NAME.dso" and a line end.
    std::string OpenMessage() const;

    // Appends the site's report block.
    void Append(const Site& site);
    // Appends a block written elsewhere (a site's SiteReport).
    void AppendBlock(std::string_view block);

    // Replaces the output file with what was appended. Empty text on success,
    // otherwise "Unable to write output save file NAME.dso (reason)" and a
    // line end; the old file is then as it was.
    std::string Commit();

  private:
    std::string path_;
    std::string temp_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace ruvola
