#include "engine/data/DataPack.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace {

constexpr std::int64_t kIndexEntryHeaderBytes = 12;

std::int32_t LoadInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                     (std::uint32_t(p[3]) << 24));
}

bool ReadInt32At(const platform::files::ReadOnlyFile& file, std::int64_t offset, std::int32_t& value) {
    std::uint8_t bytes[4];
    if (file.ReadAt(offset, bytes, sizeof bytes) != std::int64_t(sizeof bytes)) {
        return false;
    }
    value = LoadInt32(bytes);
    return true;
}

// Whether a decoded name could be a content path: no control characters, lone surrogates,
// private-use code points or the last block of the range (U+FFF0 on). Names read with
// another key are noise and nearly always hold some.
bool IsPlausibleName(std::u16string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xE000 && c < 0xF900) || c >= 0xFFF0) {
            return false;
        }
        if (c >= 0xD800 && c < 0xE000) {
            if (c >= 0xDC00 || i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] >= 0xE000) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

// The unscrambling runs at memory speed in vectors of word keys (byte i of a word takes byte
// i % 4 of its key, so a little-endian load lines them up), with wider vectors where the
// processor has them; the loop in UnscrambleBuffer finishes what the blocks leave.
#if defined(__GNUC__)
#define VORREL_XOR_LANES 1
using Lanes4 = std::uint32_t __attribute__((vector_size(16)));
using Lanes8 = std::uint32_t __attribute__((vector_size(32)));

// Unscrambles whole blocks of two vectors of words from the start of buffer; returns the
// words done and leaves key at the next word's key.
template <typename Lanes>
[[gnu::always_inline]] inline std::size_t XorWordBlocks(std::uint32_t& key, std::uint8_t* buffer, std::size_t words) {
    constexpr std::size_t kLaneWords = sizeof(Lanes) / 4;
    Lanes first{};
    for (std::size_t j = 0; j < kLaneWords; ++j) {
        first[j] = key + std::uint32_t(j) * kPackStep;
    }
    Lanes second = first + std::uint32_t(kLaneWords) * kPackStep;
    const Lanes advance = Lanes{} + std::uint32_t(2 * kLaneWords) * kPackStep;
    std::size_t w = 0;
    for (; w + 2 * kLaneWords <= words; w += 2 * kLaneWords) {
        std::uint8_t* p = buffer + 4 * w;
        Lanes a;
        Lanes b;
        std::memcpy(&a, p, sizeof a);
        std::memcpy(&b, p + sizeof a, sizeof b);
        a ^= first;
        b ^= second;
        std::memcpy(p, &a, sizeof a);
        std::memcpy(p + sizeof a, &b, sizeof b);
        first += advance;
        second += advance;
    }
    key = first[0];
    return w;
}

#if defined(__x86_64__) || defined(__i386__)
#define VORREL_XOR_AVX2 1
[[gnu::target("avx2")]] std::size_t XorWordsAvx2(std::uint32_t& key, std::uint8_t* buffer, std::size_t words) {
    return XorWordBlocks<Lanes8>(key, buffer, words);
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif
#endif

} // namespace

bool UnscrambleBuffer(std::uint32_t key, std::uint8_t* buffer, std::size_t length) {
    if (buffer == nullptr || length == 0) {
        return false;
    }
    // Every whole word before the one holding the last byte, a word at a time.
    const std::size_t words = (length - 1) / 4;
    std::size_t done = 0;
#if VORREL_XOR_LANES
    if constexpr (std::endian::native == std::endian::little) {
#if VORREL_XOR_AVX2
        done = HasAvx2() ? XorWordsAvx2(key, buffer, words) : XorWordBlocks<Lanes4>(key, buffer, words);
#else
        done = XorWordBlocks<Lanes4>(key, buffer, words);
#endif
    }
#endif
    for (std::uint8_t* p = buffer + 4 * done; done < words; ++done, p += 4) {
        p[0] ^= std::uint8_t(key);
        p[1] ^= std::uint8_t(key >> 8);
        p[2] ^= std::uint8_t(key >> 16);
        p[3] ^= std::uint8_t(key >> 24);
        key += kPackStep;
    }
    return true;
}

int ReadFileRange(const platform::files::ReadOnlyFile& file, std::vector<std::uint8_t>& out, std::int64_t start,
                  std::int64_t length) {
    if (!file.IsOpen() || start < 0 || length < -1) {
        return -1;
    }
    const std::int64_t fileSize = file.Size();
    if (fileSize < 0) {
        return -1;
    }
    const std::int64_t available = std::max<std::int64_t>(0, fileSize - start);
    if (length == -1) {
        length = available;
    }
    // A damaged size must not turn into a huge allocation: read only what the file holds.
    const std::int64_t wanted = std::min({length, available, std::int64_t(INT_MAX)});
    out.resize(static_cast<std::size_t>(wanted));
    const std::int64_t got = wanted > 0 ? file.ReadAt(start, out.data(), out.size()) : 0;
    if (got < 0) {
        out.clear();
        return -1;
    }
    out.resize(static_cast<std::size_t>(got));
    return static_cast<int>(got);
}

std::size_t EDataPack::FoldedHash::operator()(std::u16string_view s) const {
    std::uint64_t h = 1469598103934665603ull;
    for (const char16_t c : s) {
        h = (h ^ FoldAsciiCase(c)) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

bool EDataPack::FoldedEqual::operator()(std::u16string_view a, std::u16string_view b) const {
    return EqualsIgnoreAsciiCase(a, b);
}

EDataPack::EDataPack() = default;

EDataPack::~EDataPack() {
    Close();
}

bool EDataPack::Open(const std::filesystem::path& path) {
    std::lock_guard lock(m_mutex);
    if (m_open) {
        return false;
    }
    const std::string fileName = path.string();
    if (!m_file.Open(path)) {
        engine::LogWarning("cannot open resource pack %s", fileName.c_str());
        return false;
    }
    // Every count, length, offset and size is checked against the file before it is used,
    // and the index is built aside, so a damaged pack leaves the reader closed and empty.
    const auto fail = [&](const std::string& why) {
        engine::LogWarning("damaged resource pack %s: %s", fileName.c_str(), why.c_str());
        m_file.Close();
        return false;
    };

    const std::int64_t fileSize = m_file.Size();
    if (fileSize < 8) {
        return fail("too short to hold an index");
    }
    std::int32_t indexOffset = 0;
    if (!ReadInt32At(m_file, fileSize - 4, indexOffset)) {
        return fail("cannot read the index offset");
    }
    // The index runs from the entry count to the trailing index offset.
    const std::int64_t indexEnd = fileSize - 4;
    if (indexOffset < 0 || indexOffset > indexEnd - 4) {
        return fail("index offset " + std::to_string(indexOffset) + " outside the file");
    }
    std::int32_t count = 0;
    if (!ReadInt32At(m_file, indexOffset, count)) {
        return fail("cannot read the entry count");
    }
    const std::int64_t first = std::int64_t(indexOffset) + 4;
    if (count < 0 || count > (indexEnd - first) / kIndexEntryHeaderBytes) {
        return fail("entry count " + std::to_string(count) + " does not fit the file");
    }

    // The index in one read, never more than count entries can fill.
    const std::int64_t indexBytes =
        std::min(indexEnd - first, std::int64_t(count) * (kIndexEntryHeaderBytes + kPackMaxNameBytes));
    std::vector<std::uint8_t> block(static_cast<std::size_t>(indexBytes));
    if (m_file.ReadAt(first, block.data(), block.size()) != indexBytes) {
        return fail("index cut short");
    }
    std::int64_t pos = 0;
    std::vector<PackEntry> index;
    index.reserve(static_cast<std::size_t>(count));
    std::uint8_t nameBytes[kPackMaxNameBytes];
    int implausibleNames = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string where = "entry " + std::to_string(i);
        if (indexBytes - pos < kIndexEntryHeaderBytes) {
            return fail(where + ": index cut short");
        }
        const std::uint8_t* header = block.data() + pos;
        pos += kIndexEntryHeaderBytes;
        PackEntry entry;
        entry.offset = LoadInt32(header);
        entry.size = LoadInt32(header + 4);
        const std::int32_t nameLength = LoadInt32(header + 8);
        if (nameLength < 0 || nameLength > kPackMaxNameBytes || nameLength % 2 != 0) {
            return fail(where + ": bad name length " + std::to_string(nameLength));
        }
        if (entry.offset < 0 || entry.size < 0 || std::int64_t(entry.offset) + entry.size > fileSize) {
            return fail(where + ": contents (offset " + std::to_string(entry.offset) + ", size " +
                        std::to_string(entry.size) + ") outside the file");
        }
        if (indexBytes - pos < nameLength) {
            return fail(where + ": index cut short");
        }
        std::memcpy(nameBytes, block.data() + pos, static_cast<std::size_t>(nameLength));
        pos += nameLength;
        UnscrambleBuffer(kPackKey, nameBytes, static_cast<std::size_t>(nameLength));
        entry.name.reserve(static_cast<std::size_t>(nameLength / 2));
        for (std::int32_t b = 0; b < nameLength; b += 2) {
            const char16_t unit = char16_t(nameBytes[b] | (nameBytes[b + 1] << 8));
            // Names are zero-terminated records: a stored zero ends the name.
            if (unit == 0) {
                break;
            }
            entry.name.push_back(unit);
        }
        if (!IsPlausibleName(entry.name)) {
            ++implausibleNames;
        }
        index.push_back(std::move(entry));
    }
    // Only names and contents are scrambled, so a pack built with other settings opens; its
    // names decode to noise and nothing would be found in it.
    if (implausibleNames > 0 && implausibleNames * 2 >= count) {
        engine::LogWarning("resource pack %s: %d of %d entry names do not decode; it was probably built with another "
                           "key (this build reads VORREL_PACK_KEY=0x%08X, VORREL_PACK_STEP=0x%08X)",
                           fileName.c_str(), implausibleNames, int(count), unsigned(kPackKey), unsigned(kPackStep));
    }

    m_path = path;
    m_index = std::move(index);
    m_lookup.reserve(m_index.size());
    for (std::uint32_t i = 0; i < m_index.size(); ++i) {
        m_lookup.try_emplace(m_index[i].name, i);
    }
    m_open = true;
    return true;
}

void EDataPack::Close() {
    std::lock_guard lock(m_mutex);
    CloseLocked();
}

void EDataPack::CloseLocked() {
    m_file.Close();
    m_lookup.clear();
    m_index.clear();
    m_path.clear();
    m_prefix.clear();
    m_cursor = -1;
    m_open = false;
}

bool EDataPack::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool EDataPack::FindEntry(std::u16string_view name, std::int32_t& offset, std::int32_t& size) const {
    std::lock_guard lock(m_mutex);
    return FindEntryLocked(name, offset, size);
}

bool EDataPack::FindEntryLocked(std::u16string_view name, std::int32_t& offset, std::int32_t& size) const {
    const auto it = m_lookup.find(name);
    if (it == m_lookup.end()) {
        return false;
    }
    const PackEntry& entry = m_index[it->second];
    offset = entry.offset;
    size = entry.size;
    return true;
}

bool EDataPack::ReadEntry(std::u16string_view name, std::vector<std::uint8_t>& out) {
    std::lock_guard lock(m_mutex);
    std::int32_t offset = 0;
    std::int32_t size = 0;
    if (!m_open || !FindEntryLocked(name, offset, size)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (ReadFileRange(m_file, bytes, offset, size) != size) {
        engine::LogWarning("resource pack %s: entry %s could not be read whole", m_path.string().c_str(),
                           Utf8FromWide(name).c_str());
        return false;
    }
    UnscrambleBuffer(kPackKey, bytes.data(), bytes.size());
    out = std::move(bytes);
    return true;
}

bool EDataPack::ReadEntryNarrow(std::string& name, std::vector<std::uint8_t>& out) {
    ConvertSlashesNarrow(name, false);
    std::u16string wide;
    if (!Utf8CharsToWide(name.c_str(), wide)) {
        return false;
    }
    return ReadEntry(wide, out);
}

bool EDataPack::FindFirst(std::u16string_view prefix, std::u16string& outName) {
    std::lock_guard lock(m_mutex);
    if (!m_open) {
        return false;
    }
    m_cursor = 0;
    m_prefix.assign(prefix);
    // The separator keeps a sibling folder with a longer name (cursor2 for cursor) out.
    if (m_prefix.empty() || m_prefix.back() != u'\\') {
        m_prefix.push_back(u'\\');
    }
    return FindNextLocked(outName);
}

bool EDataPack::FindNext(std::u16string& outName) {
    std::lock_guard lock(m_mutex);
    return FindNextLocked(outName);
}

bool EDataPack::FindNextLocked(std::u16string& outName) {
    if (!m_open || m_cursor < 0) {
        return false;
    }
    for (std::size_t i = static_cast<std::size_t>(m_cursor); i < m_index.size(); ++i) {
        if (StartsWithIgnoreAsciiCase(m_index[i].name, m_prefix)) {
            outName = m_index[i].name;
            m_cursor = static_cast<int>(i + 1);
            return true;
        }
    }
    m_cursor = -1;
    return false;
}

EDataPack& GlobalDataPack() {
    static EDataPack pack;
    return pack;
}
