/*
 * Collects named entries, then writes them out as one pack file. Entries hold either their bytes
 * or a path on disk; the adding methods only append to the shared list, and Write walks it in
 * order without changing it. For each entry Write puts the scrambled contents in the file at once
 * and grows the index in memory, which follows the last contents. Output goes to a temporary file
 * that takes the pack's name at the end, so entries must be added before Write is called.
 */
#include "tools/pack_builder/PackWriter.h"

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace {

// Appends the low 32 bits of value, lowest byte first: 0x01020304 becomes 04 03 02 01. Higher bits
// are dropped, so offsets and sizes must be range-checked beforehand.
void AppendInt32(std::vector<std::uint8_t>& out, std::int64_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(std::uint8_t(v >> shift));
    }
}

bool ReadDiskFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > std::uint64_t(INT_MAX)) {
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
    // A file that shrank after its size was taken gives a short count and fails; an empty file
    // gives 0 == 0 and succeeds.
    return in.gcount() == std::streamsize(out.size());
}

} // namespace

void PackWriter::Add(std::u16string name, std::vector<std::uint8_t> bytes) {
    m_entries.push_back({std::move(name), std::move(bytes)});
}

void PackWriter::AddFile(std::u16string name, std::string_view bytes) {
    Add(std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void PackWriter::AddDiskFile(std::u16string name, std::filesystem::path file) {
    m_entries.push_back({std::move(name), std::move(file)});
}

bool PackWriter::AddFolderTree(const std::filesystem::path& folder, const std::filesystem::path& skip) {
    std::error_code ec;
    // The weak form also resolves a path whose last parts don't exist yet, as with a pack not
    // built before.
    const std::filesystem::path skipCanonical = skip.empty() ? skip : std::filesystem::weakly_canonical(skip, ec);
    std::vector<std::filesystem::path> files;
    std::filesystem::recursive_directory_iterator it(folder, ec);
    if (ec) {
        engine::LogWarning("cannot read folder %s", folder.string().c_str());
        return false;
    }
    for (; it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            engine::LogWarning("cannot read folder %s", folder.string().c_str());
            return false;
        }
        if (!it->is_regular_file(ec)) {
            continue;
        }
        if (!skipCanonical.empty() && std::filesystem::weakly_canonical(it->path(), ec) == skipCanonical) {
            continue;
        }
        files.push_back(it->path().lexically_relative(folder));
    }
    // Directory iteration order is unspecified; sorting keeps the entry order the same for the
    // same set of files.
    std::sort(files.begin(), files.end());
    for (const auto& relative : files) {
        std::u16string name = WideFromUtf8(relative.generic_string());
        ConvertSlashes(name, false);
        AddDiskFile(std::move(name), folder / relative);
    }
    return true;
}

bool PackWriter::Write(const std::filesystem::path& packFile) const {
    const std::string fileName = packFile.string();
    const std::filesystem::path temporary = packFile.string() + ".part";
    std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
    if (file == nullptr) {
        engine::LogWarning("cannot write resource pack %s", fileName.c_str());
        return false;
    }
    // For failures while the file is still open: closes it before removing the partial output, and
    // returns false so callers can return its result directly.
    const auto fail = [&](const std::string& why) {
        engine::LogWarning("cannot write resource pack %s: %s", fileName.c_str(), why.c_str());
        std::fclose(file);
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        return false;
    };

    // Layout: the entry count, then per entry its offset, size, name length in bytes and scrambled
    // name. The numbers themselves stay unscrambled.
    std::vector<std::uint8_t> index;
    AppendInt32(index, std::int64_t(m_entries.size()));
    std::int64_t pos = 0;
    std::vector<std::uint8_t> bytes;
    for (const Entry& entry : m_entries) {
        const std::string nameUtf8 = Utf8FromWide(entry.name);
        if (entry.name.size() * 2 > std::size_t(kPackMaxNameBytes)) {
            return fail("name too long: " + nameUtf8);
        }
        if (const auto* data = std::get_if<std::vector<std::uint8_t>>(&entry.source)) {
            // A copy, because scrambling works in place and the stored entry must stay as it was
            // added.
            bytes = *data;
        } else if (!ReadDiskFile(std::get<std::filesystem::path>(entry.source), bytes)) {
            return fail("cannot read " + std::get<std::filesystem::path>(entry.source).string());
        }
        // Checked before writing, so offsets and sizes fit a signed 32-bit field.
        if (pos + std::int64_t(bytes.size()) > INT_MAX) {
            return fail("contents pass 2 GiB at " + nameUtf8);
        }
        UnscrambleBuffer(kPackKey, bytes.data(), bytes.size());
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            return fail("write error");
        }
        AppendInt32(index, pos);
        AppendInt32(index, std::int64_t(bytes.size()));
        AppendInt32(index, std::int64_t(entry.name.size() * 2));
        std::vector<std::uint8_t> name;
        name.reserve(entry.name.size() * 2);
        for (const char16_t unit : entry.name) {
            name.push_back(std::uint8_t(unit));
            name.push_back(std::uint8_t(unit >> 8));
        }
        UnscrambleBuffer(kPackKey, name.data(), name.size());
        index.insert(index.end(), name.begin(), name.end());
        // Contents of 5 and 3 bytes get offsets 0 and 5, leaving pos at 8, where the index starts.
        pos += std::int64_t(bytes.size());
    }
    // The 4 is the index offset, appended just below.
    if (pos + std::int64_t(index.size()) + 4 > INT_MAX) {
        return fail("index passes 2 GiB");
    }
    AppendInt32(index, pos);
    if (std::fwrite(index.data(), 1, index.size(), file) != index.size() || std::fflush(file) != 0) {
        return fail("write error");
    }
    // Closing can still report a write error. The stream is gone either way, so fail, which closes
    // it again, can't be used here.
    if (std::fclose(file) != 0) {
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        engine::LogWarning("cannot write resource pack %s: write error", fileName.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, packFile, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        engine::LogWarning("cannot write resource pack %s: %s", fileName.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}
