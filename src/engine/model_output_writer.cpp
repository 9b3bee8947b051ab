/*
 * Collects a run's report blocks in one stream; appending returns no status, so a caller learns of
 * failure from the text Commit or Prepare returns.
 */
#include "engine/model_output_writer.h"

#include "engine/site_report.h"

namespace ruvola {

// file_ is built from path_, so path_ must stay declared first in the class.
ModelOutputWriter::ModelOutputWriter(const std::string& projectName)
    : path_(projectName + ".dso"), file_(path_) {}

std::string ModelOutputWriter::OpenMessage() const {
    return "Unable to open output save file " + path_ + " (" + file_.Error() + ")\n";
}

void ModelOutputWriter::Append(const Site& site) {
    WriteSiteReport(site, file_.Stream());
}

void ModelOutputWriter::AppendBlock(std::string_view block) {
    // Unformatted write: no separator or line end is added.
    file_.Stream().write(block.data(), static_cast<std::streamsize>(block.size()));
}

std::string ModelOutputWriter::Commit() {
    // Checked first, so an unopened file gets the open message.
    if (!file_.IsOpen()) return OpenMessage();
    if (file_.Commit()) return {};
    return WriteMessage();
}

std::string ModelOutputWriter::Prepare() {
    if (!file_.IsOpen()) return OpenMessage();
    if (file_.Prepare()) return {};
    return WriteMessage();
}

std::string ModelOutputWriter::WriteMessage() const {
    return "Unable to write output save file " + path_ + " (" + file_.Error() + ")\n";
}

}  // namespace ruvola
