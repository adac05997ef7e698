/*
 * Exercises the file helpers on real temporary folders: lookups that ignore case, per-user paths,
 * and reading, replacing and cleaning up save files. Failures are checked by what stays on disk as
 * well as by the return value, so tests count the folder's entries or read files back afterwards.
 * Apart from the parameterised lookups, which share one folder that they only read, each test that
 * touches the disk makes its own.
 */
#include "platform/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::files::FindLooseFile;
using testsupport::TempDir;

namespace {

struct LookupCase {
    const char* contentPath;
    bool found;
};

class LooseFileLookup : public ::testing::TestWithParam<LookupCase> {
protected:
    // Built once for the whole suite, which works because no case changes the folder. The names
    // mix upper and lower case so that lower-case lookups cannot match by plain comparison.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_dir->WriteFile("Data/Tex/Cursor/Zoom.ICO", "icon");
        s_dir->WriteFile("Data/SFX/music/mainmenu.ogg", "ogg");
        s_dir->WriteFile("outside.txt", "x");
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    // A pointer, so that the folder is made and deleted by the suite's set-up and tear-down and
    // not during static initialisation and exit.
    static TempDir* s_dir;
};
TempDir* LooseFileLookup::s_dir = nullptr;

TEST_P(LooseFileLookup, MatchesComponentsIgnoringCaseAndStaysInsideTheFolder) {
    const auto found = FindLooseFile(s_dir->Path(), GetParam().contentPath);
    EXPECT_EQ(found.has_value(), GetParam().found) << GetParam().contentPath;
}

INSTANTIATE_TEST_SUITE_P(Cases, LooseFileLookup,
                         ::testing::Values(LookupCase{"data/tex/cursor/zoom.ico", true},
                                           LookupCase{"data\\tex\\cursor\\zoom.ico", true},
                                           LookupCase{"DATA\\TEX\\CURSOR\\ZOOM.ICO", true},
                                           LookupCase{"data//sfx/./music/MainMenu.ogg", true},
                                           LookupCase{"data/tex/cursor", false}, // a folder, not a file
                                           LookupCase{"data/tex/cursor/take.ico", false},
                                           LookupCase{"data/../outside.txt", false},
                                           LookupCase{"..\\outside.txt", false}, LookupCase{"/etc/passwd", false},
                                           LookupCase{"\\etc\\passwd", false},
                                           LookupCase{"C:\\windows\\win.ini", false}, LookupCase{"", false}));

TEST(LooseFolderLookup, FindsFoldersCaseInsensitively) {
    TempDir dir;
    dir.WriteFile("Data/Video_Eng/intro.avi", "x");
    EXPECT_TRUE(platform::files::FindLooseFolder(dir.Path(), "data\\video_eng").has_value());
    // The file exists, but a folder lookup must not return it, just as the file lookup above
    // refuses a folder.
    EXPECT_FALSE(platform::files::FindLooseFolder(dir.Path(), "data\\video_eng\\intro.avi").has_value());
}

TEST(PerUserFolder, FollowsXdgDataHomeOrFallsBackToHome) {
    {
        testsupport::ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-here");
        EXPECT_EQ(platform::files::PerUserFolder("My Title"), fs::path("/tmp/xdg-here/Vorrel/My Title"));
    }
    {
        // An empty variable counts as unset; used as it is, it would give a path relative to the
        // current directory.
        testsupport::ScopedEnv xdg("XDG_DATA_HOME", "");
        testsupport::ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(platform::files::PerUserFolder("T"), fs::path("/home/player/.local/share/Vorrel/T"));
    }
}

TEST(CreateFolderPath, CreatesEveryMissingLevel) {
    TempDir dir;
    const fs::path deep = dir.Path() / "a" / "b" / "c";
    EXPECT_TRUE(platform::files::CreateFolderPath(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // The second call finds every level in place, and that counts as success too.
    EXPECT_TRUE(platform::files::CreateFolderPath(deep));
}

TEST(ReadWholeFile, ReadsRegularFilesOnly) {
    TempDir dir;
    dir.WriteFile("save.xml", "<root/>");
    dir.WriteFile("empty.xml", "");
    dir.WriteFile("folder/inside.txt", "x");
    struct Case {
        const char* name;
        bool read;
        std::string bytes;
    };
    // A folder where a file was expected (a damaged save name, say) must fail, not throw.
    const Case cases[] = {
        {"save.xml", true, "<root/>"}, {"empty.xml", true, ""}, {"folder", false, ""}, {"missing.xml", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with bytes in it to show that a call replaces the old content and, when it fails,
        // leaves the vector empty. Since an empty file gives an empty vector too, only the return
        // value tells the two apart.
        std::vector<std::uint8_t> bytes = {1, 2, 3};
        EXPECT_EQ(platform::files::ReadWholeFile(dir.Path() / c.name, bytes), c.read);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(platform::files::ReadWholeFile(dir.Path(), bytes));
}

TEST(WriteFileAtomically, ReplacesTheFileWholeAndKeepsTheOldOneOnFailure) {
    TempDir dir;
    const fs::path target = dir.Path() / "profiles.xml";
    ASSERT_TRUE(platform::files::WriteFileAtomically(target, "old", 3));
    ASSERT_TRUE(platform::files::WriteFileAtomically(target, "newer", 5));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::files::ReadWholeFile(target, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "newer");

    // A folder that does not exist: the write fails and nothing is left behind.
    EXPECT_FALSE(platform::files::WriteFileAtomically(dir.Path() / "missing" / "x.xml", "x", 1));
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.Path()))
        ++entries;
    // Only profiles.xml: the missing folder was not created and no temporary file was left by any
    // of the three writes.
    EXPECT_EQ(entries, 1);

    // The final rename fails (a folder stands in the way): what was there stays, and the
    // temporary file is removed.
    const fs::path blocked = dir.Path() / "blocked.xml";
    dir.WriteFile("blocked.xml/kept.txt", "kept");
    // A file cannot be renamed over a folder, so this write gets as far as its last step before
    // failing.
    EXPECT_FALSE(platform::files::WriteFileAtomically(blocked, "new", 3));
    EXPECT_EQ(testsupport::ReadFileText(blocked / "kept.txt"), "kept");
    entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.Path()))
        ++entries;
    // profiles.xml and the blocked.xml folder; a forgotten temporary file would make it three.
    EXPECT_EQ(entries, 2);
}

TEST(RemoveStaleTemporaries, RemovesOnlyTheTemporaryFilesOfInterruptedSaves) {
    TempDir dir;
    // These names end in ".xml." and exactly six letters or digits, in either case.
    const std::vector<std::string> stale = {"profiles.xml.Ab3dE9", "profile12.xml.zzzzzz",
                                            "profile1_temple.xml.000000"};
    // Near misses, most of them breaking one part of the pattern: a suffix of three, five or seven
    // characters, a "-" in it, another extension, nothing before ".xml", no dot after it, or XML
    // in capitals.
    const std::vector<std::string> kept = {"profiles.xml",        "profile1.xml",       "profiles.xml.bad",
                                           "profile1.xml.1.bad",  "profiles.xml.Ab3dE", "profiles.xml.Ab3dE9x",
                                           "profiles.xml.Ab-dE9", "notes.txt.abcdef",   ".xml.abcdef",
                                           "profiles.xmlAb3dE9",  "instance.lock",      "profiles.XML.abcdef"};
    for (const std::string& name : stale)
        dir.WriteFile(name, "cut");
    for (const std::string& name : kept)
        dir.WriteFile(name, "kept");
    // Folders and anything below them are not the game's files to judge.
    dir.WriteFile("old.xml.abcdef/profiles.xml.abcdef", "kept");

    // The count covers the three stale files alone. The old.xml.abcdef folder has a matching name
    // as well, and so does the file inside it, so both survive only if folders are neither removed
    // nor entered.
    EXPECT_EQ(platform::files::RemoveStaleTemporaries(dir.Path()), static_cast<int>(stale.size()));
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(testsupport::ReadFileText(dir.Path() / name), "kept") << name;
    EXPECT_EQ(testsupport::ReadFileText(dir.Path() / "old.xml.abcdef" / "profiles.xml.abcdef"), "kept");
    // A missing folder is no error.
    EXPECT_EQ(platform::files::RemoveStaleTemporaries(dir.Path() / "missing"), 0);
}

} // namespace
