#pragma once

#include <functional>
#include <initializer_list>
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
// the file it points at is replaced, but only a link that belongs to the user
// running the program: in a shared folder another user could otherwise plant
// "X.dso" as a link to any file of the user's and have it overwritten. Such a
// link is refused (IsOpen() false, Error() says why). A new file gets the
// usual permissions (0666 less the umask); a replaced file keeps its
// permission bits (never setuid, setgid or sticky) when it belongs to the
// user, and otherwise gets those of a new file.
//
// The temporary file is named ".ruvola-save-PID-N.tmp" and held under a lock
// while it is written. It is removed when the writer is stopped by SIGTERM,
// SIGINT or SIGHUP (see common/stop_signals.h), and a later AtomicFile in the
// same folder removes such files of the user's whose process has gone (killed
// outright, or by a crash).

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

    bool IsOpen() const { return fd_ >= 0 || prepared_; }
    // Where the text goes. Writing to a file that is not open fails the
    // stream, and Commit() then fails.
    std::ostream& Stream() { return *stream_; }

    // For a library that writes files only by name (NetCDF, the workbook
    // writer): the temporary file's path, to write in place of Stream(). It
    // may replace the file's contents whole. Asking for it gives up the lock
    // on the file, since such a library may lock the file itself (NetCDF's
    // HDF5 layer does, and refuses a file locked elsewhere); the removal on
    // a stop signal and of the files of a writer that has gone stay.
    const std::string& TemporaryPath();

    // Flushes, syncs and closes the temporary file, so that only the rename
    // is left: files that must change together (a project file and its unit
    // response file) are all prepared before any of them is renamed. True on
    // success; on false (the file was not open, a write failed: a full disk, a
    // size limit) the temporary file is gone and Error() tells why.
    bool Prepare();

    // Prepares (unless done) and renames the temporary file over the target.
    // True on success; false when the file was not open, a write failed or
    // the rename failed. On false the target is as it was and Error() tells
    // why.
    bool Commit();

    // The system's reason for the last failure ("No such file or directory").
    const std::string& Error() const { return error_; }
    // The file that Commit() replaces (the resolved target).
    const std::string& TargetPath() const { return target_; }

  private:
    class FdBuffer;
    bool SyncWrittenByName();

    void Discard();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int tempSlot_ = -1;  // its place among the files removed on a stop signal
    bool prepared_ = false;
    bool committed_ = false;
    bool byName_ = false;  // written through TemporaryPath()
    std::string error_;
    std::unique_ptr<FdBuffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

// Writes `path` whole through an AtomicFile: `write` fills the file (its
// Stream() or its TemporaryPath()) and returns an error text, empty when it
// succeeded; the file is then committed. Returns the empty text on success,
// otherwise the reason (`write`'s text, or the system's reason why the file
// could not be made or replaced), and the target is as it was.
std::string WriteFileWhole(const std::string& path,
                           const std::function<std::string(AtomicFile& file)>& write);

// Puts a set of files that belong together (a project file, its unit
// response file and its model output) in place: prepares each, and only when
// all are written whole renames them one after the other, in the order
// given, with the stop signals held back meanwhile, so that a stop never
// leaves the set half replaced. True on success. On false `failed` is the
// file that failed (its Error() tells why): when a file could not be
// prepared, no target has changed; a rename that fails (rare: the target
// turned into a folder meanwhile) leaves the files before it renamed.
bool CommitAll(std::initializer_list<AtomicFile*> files, AtomicFile*& failed);

}  // namespace ruvola
