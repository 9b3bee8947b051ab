#include "project/atomic_file.h"

#include <fcntl.h>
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

std::string ResolveTarget(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : resolved.string();
}

// A hidden name in the target's folder (a rename only replaces a file
// within one file system), short enough for any target name.
std::string TempName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    return folder + ".ruvola-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           ".tmp";
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : target_(ResolveTarget(path)) {
    // O_EXCL: never write through a name someone else made. Retry a few
    // names in case a stale temporary file of an earlier run is in the way.
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        temp_ = TempName(target_);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        temp_.clear();
    } else {
        struct stat old {};
        if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            ::fchmod(fd_, old.st_mode & 07777);
        }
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
}

bool AtomicFile::Commit() {
    if (committed_) return true;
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
    } else if (::fsync(fd_) != 0) {
        failure = errno;
    }
    if (failure == 0) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) failure = errno;
    }
    if (failure == 0 && std::rename(temp_.c_str(), target_.c_str()) != 0) failure = errno;
    if (failure != 0) {
        error_ = std::strerror(failure);
        Discard();
        return false;
    }
    temp_.clear();
    committed_ = true;
    return true;
}

}  // namespace ruvola
