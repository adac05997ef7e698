/*
 * Runs the pack builder program through the shell on temporary folders and checks what it leaves
 * behind. The packing test reads the finished pack back through EDataPack, by enumeration and by
 * name, while the failure test looks at exit statuses and at whether a pack was left.
 */
#include "engine/data/DataPack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Gives the raw std::system status, so callers only compare it with zero; the builder's stderr is
// discarded.
int RunPackBuilder(const std::string& arguments) {
    const std::string command = std::string("'") + VORREL_PACK_BUILDER + "' " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

TEST(PackBuilderTest, PacksAFolderTreeWithRelativeBackslashNames) {
    testsupport::TempDir dir;
    const auto game = dir.Path() / "game";
    dir.WriteFile("game/data/tex/Cursor/arrow.png", "png bytes");
    dir.WriteFile("game/data/scr_eng/texts.xml", "<texts/>");
    // The name is UTF-8 for U+0416, expected back as one UTF-16 unit; the file is empty.
    dir.WriteFile("game/data/sfx/\xD0\x96.wav", "");
    dir.WriteFile("game/readme.txt", "read me, a text longer than four bytes");
    const auto pack = game / "data" / "data_eng.pak";

    // The pack may be written inside the folder it packs: it never packs itself.
    ASSERT_EQ(RunPackBuilder(Quote(game) + " " + Quote(pack)), 0);
    // By this second run the first one's pack already lies in the tree being packed.
    ASSERT_EQ(RunPackBuilder(Quote(game) + " " + Quote(pack)), 0);

    EDataPack reader;
    ASSERT_TRUE(reader.Open(pack));
    std::vector<std::u16string> names;
    std::u16string name;
    // Searching under data leaves out readme.txt, which is read by name below.
    for (bool more = reader.FindFirst(u"data", name); more; more = reader.FindNext(name)) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"data\\scr_eng\\texts.xml", u"data\\sfx\\\u0416.wav",
                                                  u"data\\tex\\Cursor\\arrow.png"}));
    struct Case {
        const char16_t* name;
        std::string bytes;
    };
    // The first name differs in case from the packed file, so lookup has to ignore case.
    const Case cases[] = {
        {u"data\\tex\\cursor\\ARROW.png", "png bytes"},
        {u"data\\scr_eng\\texts.xml", "<texts/>"},
        {u"data\\sfx\\\u0416.wav", ""},
        {u"readme.txt", "read me, a text longer than four bytes"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(reader.ReadEntry(c.name, out));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
    }
    std::int32_t offset = 0;
    std::int32_t size = 0;
    EXPECT_FALSE(reader.FindEntry(u"data\\data_eng.pak", offset, size));
}

TEST(PackBuilderTest, FailsOnBadArguments) {
    testsupport::TempDir dir;
    EXPECT_NE(RunPackBuilder(""), 0);
    EXPECT_NE(RunPackBuilder(Quote(dir.Path() / "missing") + " " + Quote(dir.Path() / "out.pak")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.pak"));
    // The source is valid here, leaving the output's absent parent folders as the cause of
    // failure.
    dir.WriteFile("game/a.txt", "a");
    EXPECT_NE(RunPackBuilder(Quote(dir.Path() / "game") + " " + Quote(dir.Path() / "no" / "such" / "out.pak")), 0);
}

} // namespace
