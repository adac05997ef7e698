/*
 * Writes small packs with PackWriter into a temporary folder, opens them with EDataPack and checks
 * lookup, enumeration, scrambling, damage handling and threaded reads. Many tests also look at the
 * raw file: the data comes first, then an index of an entry count followed by 12-byte headers with
 * their names, and the last four bytes give the index offset. The damage tests start from one
 * valid two-entry pack and overwrite fields at positions computed from that layout, so a change of
 * format has to be carried into the fixture. Warnings are checked by capturing stderr around a
 * single call.
 */
#include "engine/data/DataPack.h"

#include "engine/data/Strings.h"
#include "tests/support/TempDir.h"
#include "tools/pack_builder/PackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stream-buffer iterators take the bytes as they are, without skipping whitespace. A file that
// cannot be opened gives an empty vector, not an error.
Bytes ReadRaw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first, so FE FF FF FF gives -2. Bytes are widened to unsigned before
// shifting, which keeps a high top byte from shifting into a sign bit. Nothing checks the range:
// at + 4 must not exceed the size.
std::int32_t GetInt32(const Bytes& b, std::size_t at) {
    return std::int32_t(std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
                        (std::uint32_t(b[at + 3]) << 24));
}

// Inverse of GetInt32. The value is made unsigned before the shift so that negative numbers come
// out in two's complement, -2 as FE FF FF FF. It overwrites in place and does not grow the buffer.
void PutInt32(Bytes& b, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = std::uint8_t(std::uint32_t(value) >> (8 * i));
    }
}

// Repeatable test content: byte i is seed * 31 + i * 7 + 1 modulo 256, so seed 3 starts 94, 101,
// 108. Neighbouring seeds start with different bytes, which lets a test notice that it got another
// entry's data.
Bytes Pattern(std::size_t size, int seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = std::uint8_t(seed * 31 + i * 7 + 1);
    }
    return bytes;
}

// Turns a failed read into a marker text, so one EXPECT_EQ covers both lookup and content. Do not
// store an entry with exactly that text, or the two outcomes look the same.
std::string ReadOk(EDataPack& pack, std::u16string_view name) {
    Bytes out;
    if (!pack.ReadEntry(name, out)) {
        return "<missing>";
    }
    return std::string(out.begin(), out.end());
}

// The expected bytes are computed one at a time from kPackKey and kPackStep, independently of the
// block-wise code under test.
TEST(DataPackTest, UnscrambleBufferScramblesAllButTheLastOneToFourBytes) {
    // Short buffers, and lengths around the multiples of 32 bytes that are unscrambled in blocks.
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 13; ++n) {
        lengths.push_back(n);
    }
    for (const std::size_t base : {32u, 64u, 96u, 1024u}) {
        // Runs from four below to five above the base, so for 32 the lengths are 28 to 37. This
        // covers every remainder modulo 4 on both sides of the block edge.
        for (std::size_t n = base - 4; n <= base + 5; ++n) {
            lengths.push_back(n);
        }
    }
    for (const std::size_t n : lengths) {
        SCOPED_TRACE(n);
        const Bytes plain = Pattern(n, 3);
        Bytes scrambled = plain;
        // A zero length is reported as false, although there is nothing wrong with the buffer.
        EXPECT_EQ(UnscrambleBuffer(kPackKey, scrambled.data(), n), n > 0);
        std::uint32_t k = kPackKey;
        for (std::size_t i = 0; i < n; ++i) {
            // A word is scrambled only if at least one byte follows it. With n = 8, bytes 0 to 3
            // are scrambled (0 + 4 < 8) and 4 to 7 stay plain; with n = 9, bytes 4 to 7 are
            // scrambled too and only byte 8 stays plain.
            const bool inScrambledWord = (i / 4) * 4 + 4 < n;
            const std::uint8_t keyByte = std::uint8_t(k >> (8 * (i % 4)));
            EXPECT_EQ(scrambled[i], inScrambledWord ? std::uint8_t(plain[i] ^ keyByte) : plain[i]) << "byte " << i;
            // The key moves on after every fourth byte, and the unsigned addition wraps around on
            // overflow.
            if (i % 4 == 3) {
                k += kPackStep;
            }
        }
        // The scrambling is an XOR with a key stream that depends only on position, so a second
        // pass with the same key restores the plain bytes.
        UnscrambleBuffer(kPackKey, scrambled.data(), n);
        EXPECT_EQ(scrambled, plain);
    }
    EXPECT_FALSE(UnscrambleBuffer(kPackKey, nullptr, 4));
}

TEST(DataPackTest, RoundTripOfSmallEntriesAndTheScramblingBoundary) {
    testsupport::TempDir dir;
    PackWriter writer;
    for (int n = 0; n <= 9; ++n) {
        writer.Add(u"data\\bytes\\" + WideFromAscii(std::to_string(n)) + u".bin", Pattern(std::size_t(n), n));
    }
    const auto packFile = dir.Path() / "data_eng.pak";
    ASSERT_TRUE(writer.Write(packFile));
    // Kept so that the stored form of an entry can be compared with what ReadEntry returns.
    const Bytes raw = ReadRaw(packFile);

    EDataPack pack;
    ASSERT_TRUE(pack.Open(packFile));
    for (int n = 0; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const std::u16string name = u"data\\bytes\\" + WideFromAscii(std::to_string(n)) + u".bin";
        // Starts non-empty so that the entry of zero bytes has to clear the buffer; a read that
        // left it alone would fail for n = 0.
        Bytes out = {0xEE};
        ASSERT_TRUE(pack.ReadEntry(name, out));
        EXPECT_EQ(out, Pattern(std::size_t(n), n));

        // On disk: up to 4 bytes plain, otherwise every word but the one holding the last byte scrambled.
        std::int32_t offset = -1;
        std::int32_t size = -1;
        ASSERT_TRUE(pack.FindEntry(name, offset, size));
        ASSERT_EQ(size, n);
        // Entry offsets count from the start of the file, so they index the raw bytes directly.
        const Bytes stored(raw.begin() + offset, raw.begin() + offset + size);
        // Start of the word that holds the last byte: 9 bytes give 8, 8 bytes give 4, and 1 to 4
        // bytes give 0, meaning the whole entry is plain.
        const std::size_t plainFrom = n == 0 ? 0 : std::size_t((n - 1) / 4 * 4);
        EXPECT_TRUE(std::equal(stored.begin() + plainFrom, stored.end(), out.begin() + plainFrom));
        // From five bytes on, the first word has a byte after it and must differ from the plain
        // content on disk.
        if (n > 4) {
            EXPECT_NE(Bytes(stored.begin(), stored.begin() + 4), Bytes(out.begin(), out.begin() + 4));
        }
    }
    pack.Close();
    EXPECT_FALSE(pack.IsOpen());
}

TEST(DataPackTest, LookupIsCaseInsensitiveAndTheFirstMatchWins) {
    testsupport::TempDir dir;
    PackWriter writer;
    writer.AddFile(u"data\\tex\\Cursor.png", "first");
    writer.AddFile(u"data\\other.txt", "other");
    // Differs from the first entry only in letter case, so it can be stored but not reached by
    // name.
    writer.AddFile(u"DATA\\TEX\\cursor.PNG", "second");
    writer.AddFile(u"data\\\u0416.txt", "cyrillic");
    const auto packFile = dir.Path() / "p.pak";
    ASSERT_TRUE(writer.Write(packFile));

    EDataPack pack;
    ASSERT_TRUE(pack.Open(packFile));
    for (const auto* name : {u"data\\tex\\cursor.png", u"DATA\\Tex\\CURSOR.PNG", u"DATA\\TEX\\cursor.PNG"}) {
        EXPECT_EQ(ReadOk(pack, name), "first");
    }
    std::int32_t offset = -1;
    std::int32_t size = -1;
    ASSERT_TRUE(pack.FindEntry(u"data\\TEX\\cursor.png", offset, size));
    // The first entry's data starts at the beginning of the file, and 5 is the length of "first".
    // A match on the later duplicate would give another offset and size 6.
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(size, 5);

    EXPECT_EQ(ReadOk(pack, u"data\\\u0416.txt"), "cyrillic");
    // Only ASCII letters fold.
    EXPECT_EQ(ReadOk(pack, u"data\\\u0436.txt"), "<missing>");
    // A name has to match in full; a leading part of a stored name is not enough.
    EXPECT_EQ(ReadOk(pack, u"data\\tex\\cursor.pn"), "<missing>");
    // Forward slashes are not converted here. That happens in ReadEntryNarrow.
    EXPECT_EQ(ReadOk(pack, u"data/tex/cursor.png"), "<missing>");

    // A missing entry is not a content fault: no warning.
    testing::internal::CaptureStderr();
    // Filled beforehand to show that a failed read leaves the caller's buffer untouched.
    Bytes out = {1, 2};
    EXPECT_FALSE(pack.ReadEntry(u"data\\none", out));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(out, (Bytes{1, 2}));
}

TEST(DataPackTest, FindFirstEnumeratesOneFolderInIndexOrder) {
    testsupport::TempDir dir;
    PackWriter writer;
    // The cursor2, cursor.png and cursorx names begin with the same text as the folder but have no
    // backslash after it, so a plain prefix comparison would wrongly return them.
    for (const auto* name : {u"data\\tex\\cursor\\b.png", u"data\\tex\\cursor2\\a.png", u"data\\tex\\cursor.png",
                             u"data\\tex\\CURSOR\\a.png", u"data\\tex\\cursor\\sub\\c.png", u"data\\tex\\cursorx"}) {
        writer.AddFile(name, "x");
    }
    const auto packFile = dir.Path() / "p.pak";
    ASSERT_TRUE(writer.Write(packFile));

    EDataPack pack;
    std::u16string name;
    // Without an open pack the enumeration is simply empty.
    EXPECT_FALSE(pack.FindFirst(u"data\\tex\\cursor", name));
    ASSERT_TRUE(pack.Open(packFile));

    // The order is that in which the entries were added, not alphabetical. Subfolders are
    // included, and names come back in their stored case.
    const std::vector<std::u16string> expected = {u"data\\tex\\cursor\\b.png", u"data\\tex\\CURSOR\\a.png",
                                                  u"data\\tex\\cursor\\sub\\c.png"};
    // The folder may be given with or without its trailing backslash, and in other letter case.
    for (const auto* prefix : {u"data\\tex\\cursor", u"Data\\Tex\\Cursor\\"}) {
        SCOPED_TRACE(Utf8FromWide(prefix));
        std::vector<std::u16string> found;
        // FindFirst already delivers a name, so it starts the loop and FindNext only continues it.
        // The position is kept inside the pack, which is why just one enumeration can run at a
        // time.
        for (bool more = pack.FindFirst(prefix, name); more; more = pack.FindNext(name)) {
            found.push_back(name);
        }
        EXPECT_EQ(found, expected);
        // Asking again after the end still gives false; the enumeration does not start over.
        EXPECT_FALSE(pack.FindNext(name));
    }
    EXPECT_FALSE(pack.FindFirst(u"", name));
    EXPECT_FALSE(pack.FindFirst(u"data\\none", name));

    // A new enumeration replaces the running one.
    ASSERT_TRUE(pack.FindFirst(u"data\\tex\\cursor2", name));
    EXPECT_EQ(name, u"data\\tex\\cursor2\\a.png");
    ASSERT_TRUE(pack.FindFirst(u"data\\tex\\cursor", name));
    EXPECT_EQ(name, expected[0]);
}

TEST(DataPackTest, ReadEntryNarrowTurnsSlashesIntoBackslashes) {
    testsupport::TempDir dir;
    PackWriter writer;
    writer.AddFile(u"data\\scr_eng\\texts.xml", "<texts/>");
    writer.AddFile(u"data\\\u0416\\name.txt", "wide");
    const auto packFile = dir.Path() / "p.pak";
    ASSERT_TRUE(writer.Write(packFile));

    // The global pack outlives this test. It is closed at the end because a later Open on a pack
    // that is still open would be refused.
    EDataPack& pack = GlobalDataPack();
    ASSERT_TRUE(pack.Open(packFile));
    std::string name = "data/scr_eng/Texts.xml";
    Bytes out;
    EXPECT_TRUE(pack.ReadEntryNarrow(name, out));
    // The name is an in-out argument: slashes are rewritten in the caller's string, while the
    // letter case stays as passed.
    EXPECT_EQ(name, "data\\scr_eng\\Texts.xml");
    EXPECT_EQ(std::string(out.begin(), out.end()), "<texts/>");

    // D0 96 is the UTF-8 form of U+0416, so narrow names are decoded as UTF-8 before the lookup.
    name = "data/\xD0\x96/name.txt";
    EXPECT_TRUE(pack.ReadEntryNarrow(name, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "wide");

    name = "";
    EXPECT_FALSE(pack.ReadEntryNarrow(name, out));
    pack.Close();
}

TEST(DataPackTest, OpenTwiceFailsAndKeepsTheFirstIndex) {
    testsupport::TempDir dir;
    PackWriter first;
    first.AddFile(u"a.txt", "first pack");
    PackWriter second;
    second.AddFile(u"b.txt", "second pack");
    ASSERT_TRUE(first.Write(dir.Path() / "1.pak"));
    ASSERT_TRUE(second.Write(dir.Path() / "2.pak"));

    EDataPack pack;
    Bytes out;
    EXPECT_FALSE(pack.ReadEntry(u"a.txt", out));
    ASSERT_TRUE(pack.Open(dir.Path() / "1.pak"));
    // The refused Open must leave the first pack usable, which the next two reads confirm.
    EXPECT_FALSE(pack.Open(dir.Path() / "2.pak"));
    EXPECT_EQ(ReadOk(pack, u"a.txt"), "first pack");
    EXPECT_EQ(ReadOk(pack, u"b.txt"), "<missing>");

    pack.Close();
    // Closing a closed pack is allowed and does not prevent the next Open.
    pack.Close();
    ASSERT_TRUE(pack.Open(dir.Path() / "2.pak"));
    EXPECT_EQ(ReadOk(pack, u"a.txt"), "<missing>");
    EXPECT_EQ(ReadOk(pack, u"b.txt"), "second pack");
}

TEST(DataPackTest, AnEmptyPackOpens) {
    testsupport::TempDir dir;
    ASSERT_TRUE(PackWriter().Write(dir.Path() / "empty.pak"));
    EDataPack pack;
    ASSERT_TRUE(pack.Open(dir.Path() / "empty.pak"));
    std::u16string name;
    EXPECT_FALSE(pack.FindFirst(u"data", name));
}

// Two entries; the index layout below is what the writer produces for them.
struct DamagedPackFixture {
    // The whole file as written. The positions below index into it, and within an entry header the
    // offset is at +0, the size at +4 and the name length in bytes at +8.
    Bytes bytes;
    std::size_t indexOffset = 0;
    std::size_t entry0 = 0; // header of "a.txt": offset, size, name length
    std::size_t entry1 = 0; // header of "b.txt"
};

// Uses EXPECT_TRUE because the fatal ASSERT macros only compile in functions returning void.
DamagedPackFixture MakeValidPack(const testsupport::TempDir& dir) {
    PackWriter writer;
    writer.AddFile(u"a.txt", "hello world");
    writer.AddFile(u"b.txt", "xyz");
    const auto file = dir.Path() / "valid.pak";
    EXPECT_TRUE(writer.Write(file));
    DamagedPackFixture fixture;
    fixture.bytes = ReadRaw(file);
    fixture.indexOffset = std::size_t(GetInt32(fixture.bytes, fixture.bytes.size() - 4));
    // Skips the four-byte entry count at the start of the index.
    fixture.entry0 = fixture.indexOffset + 4;
    // A header takes 12 bytes, and "a.txt" takes 10 as five UTF-16 units.
    fixture.entry1 = fixture.entry0 + 12 + 10;
    return fixture;
}

TEST(DataPackTest, DamagedPacksFailToOpenWithOneWarning) {
    testsupport::TempDir dir;
    const DamagedPackFixture valid = MakeValidPack(dir);
    // Second header, its 10-byte name and the four-byte trailer must end exactly at the end of the
    // file. If the layout changes, this stops the test before damage is written to wrong places.
    ASSERT_EQ(valid.bytes.size(), valid.entry1 + 12 + 10 + 4);
    const std::int32_t fileSize = std::int32_t(valid.bytes.size());

    struct Case {
        const char* label;
        std::function<void(Bytes&, const DamagedPackFixture&)> damage;
    };
    // The values sit next to the limits they test: 1200 is even but above 1198, 9 is short enough
    // but odd, and a count of 3 makes the reader take the four-byte trailer for a third header.
    const Case cases[] = {
        {"empty file", [](Bytes& b, auto&) { b.clear(); }},
        {"shorter than an index", [](Bytes& b, auto&) { b.erase(b.begin() + 7, b.end()); }},
        {"truncated", [](Bytes& b, auto&) { b.erase(b.end() - 6, b.end()); }},
        {"truncated to the data",
         [](Bytes& b, auto& f) { b.erase(b.begin() + std::ptrdiff_t(f.indexOffset), b.end()); }},
        {"index offset past the end", [=](Bytes& b, auto&) { PutInt32(b, b.size() - 4, fileSize); }},
        {"index offset on the trailer", [=](Bytes& b, auto&) { PutInt32(b, b.size() - 4, fileSize - 4); }},
        {"index offset negative", [](Bytes& b, auto&) { PutInt32(b, b.size() - 4, -1); }},
        {"entry count larger than the file holds", [](Bytes& b, auto& f) { PutInt32(b, f.indexOffset, 1000); }},
        {"entry count huge", [](Bytes& b, auto& f) { PutInt32(b, f.indexOffset, 0x7FFFFFFF); }},
        {"entry count negative", [](Bytes& b, auto& f) { PutInt32(b, f.indexOffset, -2); }},
        {"entry count one too many", [](Bytes& b, auto& f) { PutInt32(b, f.indexOffset, 3); }},
        {"name length above 1198", [](Bytes& b, auto& f) { PutInt32(b, f.entry0 + 8, 1200); }},
        {"name length odd", [](Bytes& b, auto& f) { PutInt32(b, f.entry0 + 8, 9); }},
        {"name length negative", [](Bytes& b, auto& f) { PutInt32(b, f.entry1 + 8, -10); }},
        {"name past the index", [](Bytes& b, auto& f) { PutInt32(b, f.entry1 + 8, 1198); }},
        {"negative offset", [](Bytes& b, auto& f) { PutInt32(b, f.entry1, -1); }},
        {"negative size", [](Bytes& b, auto& f) { PutInt32(b, f.entry0 + 4, -5); }},
        {"offset plus size past the end", [=](Bytes& b, auto& f) { PutInt32(b, f.entry1 + 4, fileSize); }},
        {"offset plus size overflows",
         [](Bytes& b, auto& f) {
             // The two values add up to 0xFFFFFFE0, which is -32 as a signed 32-bit number. A
             // range check done in 32 bits would accept it as lying before the end of the file.
             PutInt32(b, f.entry1, 0x7FFFFFF0);
             PutInt32(b, f.entry1 + 4, 0x7FFFFFF0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Works on a fresh copy, so the damage of one case does not carry over into the next.
        Bytes damaged = valid.bytes;
        c.damage(damaged, valid);
        const auto file = dir.WriteFile("damaged.pak", damaged);

        EDataPack pack;
        testing::internal::CaptureStderr();
        const bool opened = pack.Open(file);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(opened);
        EXPECT_FALSE(pack.IsOpen());
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        // One line break means one warning, even where damage could trip several checks.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Nothing of a half-built index is left behind.
        std::int32_t offset = 0;
        std::int32_t size = 0;
        EXPECT_FALSE(pack.FindEntry(u"a.txt", offset, size));
        std::u16string name;
        EXPECT_FALSE(pack.FindFirst(u"", name));
        Bytes out;
        EXPECT_FALSE(pack.ReadEntry(u"a.txt", out));
    }

    EDataPack pack;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(pack.Open(dir.Path() / "missing.pak"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing.pak"), std::string::npos) << err;

    // The same object that just failed to open a missing file must open a good one. It also shows
    // that the damage, not the base bytes, made the cases above fail.
    ASSERT_TRUE(pack.Open(dir.WriteFile("valid-again.pak", valid.bytes)));
    EXPECT_EQ(ReadOk(pack, u"a.txt"), "hello world");
    EXPECT_EQ(ReadOk(pack, u"B.TXT"), "xyz");
}

// Every truncation and every corrupted index byte either opens or fails cleanly; whatever
// opens reads only inside the file.
TEST(DataPackTest, CorruptedIndexBytesNeverCrash) {
    testsupport::TempDir dir;
    const DamagedPackFixture valid = MakeValidPack(dir);
    std::vector<Bytes> variants;
    // Stops one byte short of the full size, so the intact pack is not among the truncations.
    for (std::size_t n = 0; n < valid.bytes.size(); ++n) {
        variants.emplace_back(valid.bytes.begin(), valid.bytes.begin() + n);
    }
    for (std::size_t at = valid.indexOffset; at < valid.bytes.size(); ++at) {
        // In the top byte of a number these reach zero, large positive and negative values; in the
        // low byte they shift lengths and offsets slightly. The trailer bytes are covered as well.
        for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            variants.push_back(valid.bytes);
            variants.back()[at] = value;
        }
    }
    for (const Bytes& variant : variants) {
        const auto file = dir.WriteFile("fuzz.pak", variant);
        EDataPack pack;
        testing::internal::CaptureStderr();
        const bool opened = pack.Open(file);
        // The text is dropped, but the call is needed: googletest allows just one stderr capture
        // at a time, so this one must end before the next begins.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(pack.IsOpen(), opened);
        Bytes out;
        for (const auto* name : {u"a.txt", u"b.txt"}) {
            if (pack.ReadEntry(name, out)) {
                EXPECT_LE(out.size(), variant.size());
            }
        }
    }
}

TEST(DataPackTest, EntryCutOffAfterOpenFailsWithWarning) {
    testsupport::TempDir dir;
    const DamagedPackFixture valid = MakeValidPack(dir);
    const auto file = dir.WriteFile("shrinking.pak", valid.bytes);
    EDataPack pack;
    ASSERT_TRUE(pack.Open(file));
    // The index was read by Open, so the entry is still found, but its 11 bytes no longer fit in a
    // file of 5.
    std::filesystem::resize_file(file, 5);

    Bytes out = {7};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(pack.ReadEntry(u"a.txt", out));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    EXPECT_NE(err.find("a.txt"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(out, Bytes{7});
}

// The pack format's scrambling written out byte by byte with any key and step.
void ScrambleWith(std::uint8_t* bytes, std::size_t n, std::uint32_t key, std::uint32_t step) {
    // Stops before the word holding the last byte: n = 8 changes only bytes 0 to 3, and n = 4
    // changes nothing.
    for (std::size_t i = 0; i + 4 < n; i += 4, key += step) {
        for (std::size_t b = 0; b < 4; ++b) {
            bytes[i + b] ^= std::uint8_t(key >> (8 * b));
        }
    }
}

// The same pack as a builder with other settings would have written it.
Bytes Rekeyed(Bytes pack, std::uint32_t key, std::uint32_t step) {
    // The first pass removes this build's scrambling and the second applies the other one. Both
    // start from the initial key at the given position, as names and contents are scrambled
    // separately.
    const auto rekey = [&](std::size_t at, std::size_t n) {
        ScrambleWith(pack.data() + at, n, kPackKey, kPackStep);
        ScrambleWith(pack.data() + at, n, key, step);
    };
    std::size_t pos = std::size_t(GetInt32(pack, pack.size() - 4));
    const std::int32_t count = GetInt32(pack, pos);
    pos += 4;
    for (std::int32_t i = 0; i < count; ++i) {
        // Headers are stored plain, so offsets, sizes and name lengths can be read while the names
        // are still scrambled.
        rekey(std::size_t(GetInt32(pack, pos)), std::size_t(GetInt32(pack, pos + 4)));
        const std::size_t nameBytes = std::size_t(GetInt32(pack, pos + 8));
        rekey(pos + 12, nameBytes);
        pos += 12 + nameBytes;
    }
    return pack;
}

TEST(DataPackTest, APackBuiltWithOtherSettingsIsNamedOnce) {
    testsupport::TempDir dir;
    PackWriter writer;
    const std::vector<std::u16string> names = {u"data\\scr_eng\\common_texts.xml",
                                               u"data\\tex\\cursor\\cursor.png",
                                               u"data\\anim\\cursor.xml",
                                               u"data\\sfx\\music\\menu.ogg",
                                               u"data\\\u0416\u0443\u0440\u043D\u0430\u043B.txt",
                                               u"data\\tex\\\U0001F600.png"};
    for (const auto& name : names) {
        writer.AddFile(name, "contents of " + Utf8FromWide(name));
    }
    const auto packFile = dir.Path() / "data_eng.pak";
    ASSERT_TRUE(writer.Write(packFile));
    const Bytes valid = ReadRaw(packFile);

    // This build's own pack, with Cyrillic and astral names: opens silently, everything found.
    {
        EDataPack pack;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(pack.Open(packFile));
        // Non-ASCII names must not be mistaken for names scrambled with another key.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        for (const auto& name : names) {
            EXPECT_EQ(ReadOk(pack, name), "contents of " + Utf8FromWide(name));
        }
    }

    char settings[96];
    // The warning has to quote this build's own settings, so the same text is formed here and
    // searched for verbatim.
    std::snprintf(settings, sizeof settings, "VORREL_PACK_KEY=0x%08X, VORREL_PACK_STEP=0x%08X", unsigned(kPackKey),
                  unsigned(kPackStep));
    const struct {
        const char* label;
        std::uint32_t key;
        std::uint32_t step;
    } others[] = {
        {"another key", 0x12345678u, kPackStep},
        {"another step", kPackKey, 0x01010101u},
        {"both", 0xDEADBEEFu, 0x0BADF00Du},
        {"no scrambling", 0u, 0u},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.label);
        const auto file = dir.WriteFile("other.pak", Rekeyed(valid, other.key, other.step));
        EDataPack pack;
        testing::internal::CaptureStderr();
        // Only names and contents are scrambled: the pack opens, but nothing in it is found.
        EXPECT_TRUE(pack.Open(file));
        const std::string err = testing::internal::GetCapturedStderr();
        // Six entries are unreadable, yet the pack is reported once.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        EXPECT_NE(err.find("another key"), std::string::npos) << err;
        EXPECT_NE(err.find(settings), std::string::npos) << err;
        EXPECT_EQ(ReadOk(pack, names[0]), "<missing>");
    }
}

TEST(DataPackTest, ReadFileRange) {
    testsupport::TempDir dir;
    const auto file = dir.WriteFile("range.bin", "0123456789");
    platform::files::ReadOnlyFile f;
    ASSERT_TRUE(f.Open(file));
    struct Case {
        std::int64_t start;
        std::int64_t length;
        int result;
        std::string bytes;
    };
    // A length of -1 reads to the end, so 7 gives 3 bytes. Ranges are cut at the end of the file,
    // 8 with 5 giving 2, and a start at or past the end gives 0. A negative start, or another
    // negative length, gives -1.
    const Case cases[] = {
        {0, 10, 10, "0123456789"}, {3, 4, 4, "3456"},    {7, -1, 3, "789"}, {10, -1, 0, ""},
        {8, 5, 2, "89"},           {20, 1 << 30, 0, ""}, {-1, 2, -1, ""},   {0, -2, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
        Bytes out;
        EXPECT_EQ(ReadFileRange(f, out, c.start, c.length), c.result);
        if (c.result >= 0) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
        }
    }
    Bytes out;
    f.Close();
    EXPECT_EQ(ReadFileRange(f, out, 0, 1), -1);
    EXPECT_FALSE(f.Open(dir.Path()));
}

TEST(DataPackTest, ConcurrentReadsAreSerialised) {
    testsupport::TempDir dir;
    PackWriter writer;
    for (int i = 0; i < 8; ++i) {
        // The sizes run from 1000 to 1679 and the contents differ, so a read that mixes two
        // entries shows up as a wrong length or wrong bytes.
        writer.Add(u"data\\tex\\" + WideFromAscii(std::to_string(i)), Pattern(std::size_t(1000 + i * 97), i));
    }
    const auto packFile = dir.Path() / "p.pak";
    ASSERT_TRUE(writer.Write(packFile));
    EDataPack pack;
    ASSERT_TRUE(pack.Open(packFile));

    // One counter per thread, so the threads do not write to the same element.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index t is copied because the loop changes it while threads run; the rest is
        // captured by reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
            Bytes out;
            for (int round = 0; round < 200; ++round) {
                // The start is shifted by the thread number, so threads in the same round ask for
                // different entries.
                const int i = (round + t) % 8;
                if (!pack.ReadEntry(u"data\\tex\\" + WideFromAscii(std::to_string(i)), out) ||
                    out != Pattern(std::size_t(1000 + i * 97), i)) {
                    ++failures[std::size_t(t)];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
