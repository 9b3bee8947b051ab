#include "project/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <system_error>
#include <vector>

#include "common/temporary_files.h"

namespace ruvola {

// A write-only stream buffer over a file descriptor. A failed write (a full
// disk, a file size limit) marks the buffer failed; every later write and
// the final flush fail too, so the stream reports the loss.
class AtomicFile::FdBuffer : public std::streambuf {
  public:
    explicit FdBuffer(int fd) : fd_(fd), buffer_(64 * 1024) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    bool Failed() const { return failed_; }
    int ErrorNumber() const { return errno_; }

  protected:
    // Pieces as large as the buffer (a model run's site blocks) go straight
    // to the file instead of through the buffer.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n < static_cast<std::streamsize>(buffer_.size())) return std::streambuf::xsputn(s, n);
        if (!Drain() || !WriteAll(s, static_cast<size_t>(n))) return 0;
        return n;
    }

    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

  private:
    bool Drain() {
        if (!WriteAll(pbase(), static_cast<size_t>(pptr() - pbase()))) return false;
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    bool WriteAll(const char* p, size_t size) {
        if (failed_) return false;
        const char* end = p + size;
        while (p < end) {
            const ssize_t n = ::write(fd_, p, static_cast<size_t>(end - p));
            if (n < 0) {
                if (errno == EINTR) continue;
                errno_ = errno;
                failed_ = true;
                return false;
            }
            p += n;
            written_ += n;
        }
        StartWriteBack();
        return true;
    }

    // A file of hundreds of megabytes (a daily model run's output) would
    // leave the final sync all of it to wait for: the disk starts on every
    // few megabytes as soon as they are written.
    void StartWriteBack() {
#if defined(__linux__)
        constexpr off_t kStep = 8 << 20;
        if (written_ - writeBackStart_ < kStep) return;
        ::sync_file_range(fd_, writeBackStart_, written_ - writeBackStart_, SYNC_FILE_RANGE_WRITE);
        writeBackStart_ = written_;
#endif
    }

    int fd_;
    off_t written_ = 0;
    off_t writeBackStart_ = 0;
    std::vector<char> buffer_;
    bool failed_ = false;
    int errno_ = 0;
};

namespace {

constexpr const char* kTempPrefix = ".ruvola-save-";
constexpr const char* kTempSuffix = ".tmp";

// The target with its symbolic links followed, each only when it belongs to
// the user running the program. Empty, with `error` set, when a link belongs
// to someone else or cannot be read.
std::string ResolveTarget(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    fs::path here = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(here.c_str(), &link) != 0) return here.string();
        // A folder in the way cannot be replaced by a file: say so before
        // anything is written, so that a pair of files is never left with
        // one replaced and the other not.
        if (S_ISDIR(link.st_mode)) {
            error = std::strerror(EISDIR);
            return {};
        }
        if (!S_ISLNK(link.st_mode)) return here.string();
        if (link.st_uid != ::geteuid()) {
            error = here.string() +
                    " is a symbolic link that belongs to another user; it is not followed";
            return {};
        }
        std::error_code ec;
        const fs::path to = fs::read_symlink(here, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        here = to.is_absolute() ? to : here.parent_path() / to;
    }
    error = std::strerror(ELOOP);
    return {};
}

std::string FolderOf(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    return slash == std::string::npos ? "" : target.substr(0, slash + 1);
}

// A hidden name in the target's folder (a rename only replaces a file
// within one file system), short enough for any target name.
std::string TempName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return FolderOf(target) + kTempPrefix + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + kTempSuffix;
}

// The process id in a temporary file name of ours, or 0 for any other name.
pid_t TempOwner(const std::string& name) {
    const std::string prefix = kTempPrefix;
    const std::string suffix = kTempSuffix;
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return 0;
    }
    long long pid = 0;
    size_t at = prefix.size();
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at) {
        pid = pid * 10 + (name[at] - '0');
        if (pid > 1LL << 40) return 0;
    }
    if (at == prefix.size() || name[at] != '-') return 0;
    return static_cast<pid_t>(pid);
}

// Removes the temporary files of ours in `folder` that were left by a writer
// that is gone: a file of the user's, named by a process that no longer
// exists and not locked by any writer. A writer on another machine sharing
// the folder holds its lock, and a process id in use again keeps its file.
void RemoveStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = TempOwner(name);
        if (owner <= 0 || owner == self) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) {
    target_ = ResolveTarget(path, error_);
    if (!target_.empty()) {
        RemoveStaleTemporaryFiles(FolderOf(target_));
        // A stop signal waits until the new file is on the list of files
        // removed on one (temporary_files.h), so none slips in between.
        sigset_t stops, old;
        sigemptyset(&stops);
        sigaddset(&stops, SIGTERM);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGHUP);
        ::pthread_sigmask(SIG_BLOCK, &stops, &old);
        // O_EXCL: never write through a name someone else made. Retry a few
        // names in case another temporary file is in the way.
        for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
            temp_ = TempName(target_);
            fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            temp_.clear();
        } else {
            // The lock tells a later writer that this file is still being
            // written, wherever its process runs.
            ::flock(fd_, LOCK_EX | LOCK_NB);
            tempSlot_ = RegisterTemporaryFile(temp_);
            // The old file's permissions carry over only from a file of the
            // user's own, and never the setuid, setgid or sticky bits: a
            // file planted by someone else as world-writable or setuid
            // must not hand its mode to the user's new file.
            struct stat existing {};
            if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
                existing.st_uid == ::geteuid()) {
                ::fchmod(fd_, existing.st_mode & 0777);
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    } else {
        target_ = path;
    }
    buffer_ = std::make_unique<FdBuffer>(fd_);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    if (fd_ < 0) stream_->setstate(std::ios::badbit);
}

AtomicFile::~AtomicFile() {
    if (!committed_) Discard();
}

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    UnregisterTemporaryFile(tempSlot_);
    tempSlot_ = -1;
}

const std::string& AtomicFile::TemporaryPath() {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
    byName_ = true;
    return temp_;
}

// A library that wrote the file by name may have made a new file under the
// name instead of writing through the one this object holds open: then
// that one is the file to sync.
bool AtomicFile::SyncWrittenByName() {
    struct stat held {
    }, named{};
    if (::fstat(fd_, &held) != 0 || ::stat(temp_.c_str(), &named) != 0) return false;
    if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) return ::fsync(fd_) == 0;
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool AtomicFile::Prepare() {
    if (prepared_ || committed_) return true;
    if (fd_ < 0) {
        if (error_.empty()) error_ = "the file is not open";
        return false;
    }
    stream_->flush();
    int failure = 0;
    if (buffer_->Failed()) {
        failure = buffer_->ErrorNumber();
    } else if (!*stream_) {
        failure = EIO;
    } else if (byName_ ? !SyncWrittenByName() : ::fsync(fd_) != 0) {
        failure = errno != 0 ? errno : EIO;
    }
    if (failure == 0) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) failure = errno;
    }
    if (failure != 0) {
        error_ = std::strerror(failure);
        Discard();
        return false;
    }
    prepared_ = true;
    return true;
}

bool CommitAll(std::initializer_list<AtomicFile*> files, AtomicFile*& failed) {
    failed = nullptr;
    for (AtomicFile* file : files) {
        if (!file->Prepare()) {
            failed = file;
            return false;
        }
    }
    sigset_t stops, old;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGHUP);
    ::pthread_sigmask(SIG_BLOCK, &stops, &old);
    for (AtomicFile* file : files) {
        if (!file->Commit()) {
            failed = file;
            break;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return failed == nullptr;
}

bool AtomicFile::Commit() {
    if (committed_) return true;
    if (!Prepare()) return false;
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = std::strerror(errno);
        Discard();
        return false;
    }
    temp_.clear();
    UnregisterTemporaryFile(tempSlot_);
    tempSlot_ = -1;
    committed_ = true;
    return true;
}

std::string WriteFileWhole(const std::string& path,
                           const std::function<std::string(AtomicFile& file)>& write) {
    AtomicFile file(path);
    if (!file.IsOpen()) return file.Error();
    std::string problem = write(file);
    if (!problem.empty()) return problem;
    if (!file.Commit()) return file.Error();
    return {};
}

}  // namespace ruvola
