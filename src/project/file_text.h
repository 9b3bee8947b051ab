#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

// A file's whole text in memory, and a read-only stream buffer over text in
// memory. The project file reader takes large files whole so that their
// site blocks can be read at once on several processors.

namespace ruvola {

class FileText {
  public:
    FileText() = default;
    ~FileText();
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    // Reads all of `path`. False when it cannot be opened or read, or when
    // it is not a regular file (a folder, a pipe, a device: a pipe is opened
    // without waiting for a writer, so nothing hangs on one); the text is
    // then empty and Error() tells why.
    bool Load(const std::string& path);

    std::string_view Text() const { return {data_, size_}; }

    // Says that the text in [from, to) has been read. A file read through
    // the system's mapping gives the whole pages within it back, so that a
    // large file's text does not stay in this process's memory beside what
    // was read from it (reading those pages again maps them from the file
    // again: the text is unchanged). Text read into memory stays as it is.
    void Done(std::size_t from, std::size_t to) const;

    // Why the last Load failed: the system's reason ("No such file or
    // directory", "Permission denied") or "not a file".
    const std::string& Error() const { return error_; }

  private:
    void Release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // bytes mapped from the system, 0 when allocated
    std::string error_;
};

// The message of a reader that cannot open its file, naming the file by its
// kind: "Unable to open KIND PATH (REASON)" and a line end, as in "Unable to
// open project file wells.dsi (Permission denied)".
std::string UnableToOpenMessage(std::string_view kind, const std::string& path,
                                const std::string& reason);

// Reads `text` (not owned; it must outlive the buffer). Seeking within the
// text works, so a stream over it can tell how much input is left.
class TextStreamBuffer : public std::streambuf {
  public:
    explicit TextStreamBuffer(std::string_view text);

    // Characters read so far.
    std::size_t Offset() const { return static_cast<std::size_t>(gptr() - eback()); }

    // The text not read yet, and a step over the first `count` characters of
    // it (at most its length), for a reader that parses a line in place.
    std::string_view Rest() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }
    void Skip(std::size_t count) { setg(eback(), gptr() + count, egptr()); }

  protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

}  // namespace ruvola
