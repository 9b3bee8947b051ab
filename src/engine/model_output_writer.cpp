#include "engine/model_output_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/site_report.h"

namespace ruvola {

ModelOutputWriter::ModelOutputWriter(const std::string& projectName)
    : path_(projectName + ".dso"), temp_(path_ + ".~" + std::to_string(::getpid()) + ".tmp") {
    out_.open(temp_, std::ios::binary | std::ios::trunc);
}

ModelOutputWriter::~ModelOutputWriter() {
    if (committed_) return;
    if (out_.is_open()) out_.close();
    std::remove(temp_.c_str());
}

std::string ModelOutputWriter::OpenMessage() const {
    return "Unable to open output save file " + path_ + "\n";
}

void ModelOutputWriter::Append(const Site& site) {
    WriteSiteReport(site, out_);
}

void ModelOutputWriter::AppendBlock(std::string_view block) {
    out_.write(block.data(), static_cast<std::streamsize>(block.size()));
}

std::string ModelOutputWriter::Commit() {
    if (!out_.is_open()) return OpenMessage();
    out_.close();
    std::string reason;
    if (!out_) {
        reason = "the data could not be written";
    } else if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
        reason = std::strerror(errno);
    } else {
        committed_ = true;
        return {};
    }
    return "Unable to write output save file " + path_ + " (" + reason + ")\n";
}

}  // namespace ruvola
