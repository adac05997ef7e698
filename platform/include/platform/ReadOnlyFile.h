#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform::files {

// A file opened for reading at given offsets. Reads carry their own offset, so threads that
// share one open file never disturb each other's position.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when the path is missing, is not a regular file, or cannot be opened; an open
    // file is closed first.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The file's size now (it may change while open); -1 when closed.
    std::int64_t Size() const;

    // Reads up to count bytes from offset and returns the number read, short only at the end
    // of the file; -1 when closed, for a negative offset, or on a read error.
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;

private:
    int m_fd = -1;
};

} // namespace platform::files
