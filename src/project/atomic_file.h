#pragma once

#include <memory>
#include <ostream>
#include <string>

// Writes a file so that it is either replaced whole or not at all. The text
// goes to a temporary file in the target's folder; Commit() flushes it to the
// disk and renames it over the target. Until then, and whenever anything
// fails, the old file is left untouched and the temporary file is removed.
// A save can therefore never leave a half-written project file behind.
//
// A target that is a symbolic link is resolved first, so the link stays and
// the file it points at is replaced. A new file gets the usual permissions
// (0666 less the umask); a replaced file keeps its mode.

namespace ruvola {

class AtomicFile {
  public:
    // Creates the temporary file beside `path`. When it cannot be created,
    // IsOpen() is false and Error() tells why.
    explicit AtomicFile(std::string path);
    // Removes the temporary file unless Commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Where the text goes. Writing to a file that is not open fails the
    // stream, and Commit() then fails.
    std::ostream& Stream() { return *stream_; }

    // Flushes, syncs and renames the temporary file over the target. True on
    // success; false when the file was not open, a write failed (a full disk,
    // a size limit) or the rename failed. On false the target is as it was
    // and Error() tells why.
    bool Commit();

    // The system's reason for the last failure ("No such file or directory").
    const std::string& Error() const { return error_; }
    // The file that Commit() replaces (the resolved target).
    const std::string& TargetPath() const { return target_; }

  private:
    class FdBuffer;
    void Discard();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
    std::unique_ptr<FdBuffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

}  // namespace ruvola
