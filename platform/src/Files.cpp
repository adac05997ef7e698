/*
 * Finds loose files by content path whatever their ASCII case, reads and writes whole files, and
 * names the per-user folder. A lookup splits the path into components, refusing absolute paths and
 * any with "..", then walks down from the root one component at a time. The game folder is shared
 * state under its own mutex. A write fills a temporary file beside its target and renames it into
 * place; RemoveStaleTemporaries clears away those that interrupted writes of .xml files left
 * behind.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::files {
namespace {

std::mutex g_gameFolderMutex;
// Empty means not set: GameFolder then asks for the current folder on each call.
fs::path g_gameFolder;

// Folds A to Z alone, byte by byte, so the bytes of other UTF-8 characters must match exactly and
// the locale plays no part.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Splits a content path into its components; empty when the path must be refused.
std::optional<std::vector<std::string>> SplitContentPath(std::string_view contentPath) {
    if (contentPath.empty())
        return std::nullopt;
    std::string path(contentPath);
    // Done before the checks, so that a leading backslash or "..\" is refused just as its
    // forward-slash form is.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.front() == '/')
        return std::nullopt;
    // A drive letter ("C:") is an absolute name on the original's platform.
    if (path.size() >= 2 && path[1] == ':')
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        start = end + 1;
    }
    if (parts.empty())
        return std::nullopt;
    return parts;
}

std::optional<fs::path> Resolve(const fs::path& root, std::string_view contentPath, bool wantFolder) {
    auto parts = SplitContentPath(contentPath);
    if (!parts)
        return std::nullopt;
    fs::path current = root;
    std::error_code ec;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const std::string& part = (*parts)[i];
        fs::path exact = current / part;
        // The exact spelling first: it is the common case and needs no folder scan.
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        // Takes the first entry that matches apart from case, in whatever order the folder lists
        // them. The walk never backs up: if a later component is missing under that entry, other
        // matches are not tried.
        std::optional<fs::path> match;
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (EqualsIgnoreAsciiCase(it->path().filename().string(), part)) {
                match = it->path();
                break;
            }
        }
        if (!match)
            return std::nullopt;
        current = *match;
    }
    if (wantFolder ? fs::is_directory(current, ec) : fs::is_regular_file(current, ec))
        return current;
    return std::nullopt;
}

} // namespace

fs::path GameFolder() {
    std::lock_guard lock(g_gameFolderMutex);
    if (g_gameFolder.empty()) {
        std::error_code ec;
        return fs::current_path(ec);
    }
    return g_gameFolder;
}

void SetGameFolder(const fs::path& folder) {
    std::lock_guard lock(g_gameFolderMutex);
    g_gameFolder = folder;
}

std::optional<fs::path> FindLooseFile(std::string_view contentPath) {
    return Resolve(GameFolder(), contentPath, false);
}

std::optional<fs::path> FindLooseFile(const fs::path& root, std::string_view contentPath) {
    return Resolve(root, contentPath, false);
}

std::optional<fs::path> FindLooseFolder(const fs::path& root, std::string_view contentPath) {
    return Resolve(root, contentPath, true);
}

bool ReadWholeFile(const fs::path& path, std::vector<std::uint8_t>& out) {
    // Cleared first, so each failure below leaves out empty rather than holding old data.
    out.clear();
    // A folder opens as a stream whose end lies at the largest offset; sizing a buffer from it
    // would throw.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

fs::path PerUserFolder(std::string_view titleUtf8) {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules have a relative path ignored. It falls back to HOME as an unset or empty one
    // does, and to the current folder when HOME gives nothing.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / "Vorrel" / fs::path(std::string(titleUtf8));
}

bool CreateFolderPath(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Judged by what is there afterwards, as create_directories returns false for a folder that
    // already existed.
    return fs::is_directory(folder, ec);
}

bool WriteFileAtomically(const fs::path& path, const void* data, std::size_t size) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // In the target's own folder, because rename cannot cross file systems. For save.xml, mkstemp
    // makes a name such as save.xml.a1B2c3.
    std::string tempName = (folder / (path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(tempName.data());
    if (fd < 0)
        return false;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    bool ok = true;
    while (written < size) {
        // A write may take fewer bytes than asked for; the next one goes on from there.
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so that after a crash the target's name does not stand on contents
    // that never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // The close stands first in the expression so that the descriptor is released even when an
    // earlier step failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(tempName.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tempName.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place, so failing to open or sync the folder does not fail the
    // write.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

namespace {

bool IsTemporaryName(std::string_view name) {
    // mkstemp replaces the six X of the pattern with letters and digits.
    constexpr std::size_t kRandomPart = 6;
    constexpr std::string_view kSavedEnding = ".xml.";
    // Something must stand before the ending: ".xml.a1B2c3" has 11 characters and is refused,
    // "x.xml.a1B2c3" has 12 and passes.
    if (name.size() <= kSavedEnding.size() + kRandomPart)
        return false;
    const std::string_view random = name.substr(name.size() - kRandomPart);
    const std::string_view rest = name.substr(0, name.size() - kRandomPart);
    return rest.ends_with(kSavedEnding) && std::all_of(random.begin(), random.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

} // namespace

// Must not run while a file in the folder is being written, as the temporary in use has the same
// kind of name.
int RemoveStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    std::vector<fs::path> stale;
    // Names are gathered first and removed afterwards, since it is unspecified whether a running
    // iteration notices removals.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // is_regular_file follows links, so a link to a file has to be ruled out separately.
        if (it->is_regular_file(typeEc) && !it->is_symlink(typeEc) && IsTemporaryName(it->path().filename().string()))
            stale.push_back(it->path());
    }
    for (const fs::path& path : stale) {
        std::error_code removeEc;
        if (fs::remove(path, removeEc))
            ++removed;
    }
    return removed;
}

} // namespace platform::files
