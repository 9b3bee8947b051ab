#include "project/file_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ruvola {

FileText::~FileText() {
    Release();
}

void FileText::Release() {
    if (mapped_ > 0) {
        ::munmap(data_, mapped_);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = mapped_ = 0;
}

void FileText::Done(std::size_t from, std::size_t to) const {
    if (mapped_ == 0) return;
    to = std::min(to, size_);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (page == 0 || page > (std::size_t{1} << 30)) return;
    const std::size_t first = (from + page - 1) / page * page;  // whole pages only
    const std::size_t last = to / page * page;
    // A private, read-only mapping of the file has no pages of its own to
    // lose: the advice only drops them from memory.
    if (first < last) ::madvise(data_ + first, last - first, MADV_DONTNEED);
}

bool FileText::Load(const std::string& path) {
    Release();
    error_.clear();
    auto fail = [&](int fd, int error) {
        error_ = error != 0 ? std::strerror(error) : "not a file";
        if (fd >= 0) ::close(fd);
        Release();
        return false;
    };
    // Without O_NONBLOCK the open of a pipe would wait for a writer, for
    // ever: a pipe planted as "p.dsi" must be refused, not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(-1, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(fd, errno);
    if (!S_ISREG(info.st_mode)) return fail(fd, 0);
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    if (size >= (std::size_t{1} << 20)) {
        // A large file is mapped rather than copied: copying it out of the
        // system's cache costs more than reading it. (A file cut short by
        // another program while it is mapped would fault on the lost pages;
        // the files this reads are replaced whole when saved, never cut.)
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) return fail(fd, errno);
        ::close(fd);
        data_ = static_cast<char*>(p);
        size_ = mapped_ = size;
        return true;
    }
    // Room for the size the file has now; a file that grows meanwhile is
    // read as far as that.
    const std::size_t capacity = size;
    data_ = static_cast<char*>(std::malloc(capacity > 0 ? capacity : 1));
    if (data_ == nullptr) return fail(fd, ENOMEM);
    while (size_ < capacity) {
        const ssize_t n = ::read(fd, data_ + size_, capacity - size_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(fd, errno);
        if (n == 0) break;  // the file shrank
        size_ += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

std::string UnableToOpenMessage(std::string_view kind, const std::string& path,
                                const std::string& reason) {
    return "Unable to open " + std::string(kind) + " " + path + " (" + reason + ")\n";
}

TextStreamBuffer::TextStreamBuffer(std::string_view text) {
    // The buffer never writes: the get area only points into the text.
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
}

TextStreamBuffer::pos_type TextStreamBuffer::seekoff(off_type offset,
                                                     std::ios_base::seekdir direction,
                                                     std::ios_base::openmode which) {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = 0;
    if (direction == std::ios_base::cur) {
        base = gptr() - eback();
    } else if (direction == std::ios_base::end) {
        base = egptr() - eback();
    }
    const off_type target = base + offset;
    if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

TextStreamBuffer::pos_type TextStreamBuffer::seekpos(pos_type position,
                                                     std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace ruvola
