#include "output/text_stream_target.h"

#include <utility>

namespace ruvola {

namespace {
// Handing the stream pieces of this size keeps the per-cell cost at a
// string append.
constexpr std::size_t kFlushSize = 1 << 16;
}  // namespace

TextStreamTarget::TextStreamTarget(std::ostream& stream, std::string lineEnd)
    : stream_(stream), lineEnd_(std::move(lineEnd)) {
    buffer_.reserve(kFlushSize + 4096);
}

TextStreamTarget::~TextStreamTarget() {
    Flush();
}

void TextStreamTarget::PutCell(int, int column, std::string_view text, std::uint32_t) {
    if (column > 0) buffer_ += '\t';
    buffer_ += text;
}

void TextStreamTarget::EndLine(int) {
    buffer_ += lineEnd_;
    if (buffer_.size() >= kFlushSize) Flush();
}

void TextStreamTarget::Finish(bool) {
    Flush();
    stream_.flush();
}

void TextStreamTarget::Flush() {
    if (buffer_.empty()) return;
    stream_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace ruvola
