/*
 * Owns one descriptor to a regular file and reads from it by offset. A negative m_fd means nothing
 * is open. Open closes the previous file before it tries the new one, so a failed Open leaves none
 * open.
 */
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::files {

ReadOnlyFile::~ReadOnlyFile() {
    Close();
}

bool ReadOnlyFile::Open(const std::filesystem::path& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A folder opens too; its size means nothing.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void ReadOnlyFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::int64_t ReadOnlyFile::Size() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return -1;
    return static_cast<std::int64_t>(info.st_size);
}

// Reads until count is met or the file ends: from 100 bytes, offset 90 and count 20 give 10, and
// an offset past the end gives 0. An error partway gives -1, though buffer may already be partly
// filled.
std::int64_t ReadOnlyFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    if (m_fd < 0 || offset < 0 || (buffer == nullptr && count > 0))
        return -1;
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_fd, bytes + done, count - done, static_cast<off_t>(offset) + off_t(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace platform::files
