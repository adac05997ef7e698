// The demo-content generator itself: what it writes where, and what it refuses.
#include "engine/data/DataPack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An exit code of -1 stands for a generator that could not be started or did not end by itself, so
// it can be mistaken for neither success (0) nor a refusal (1).
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the generator through the shell, with each path in single quotes so that spaces do not
// split it. The error stream is joined to the output, because popen reads only the standard one
// and the tests look for the messages.
RunResult RunGenerator(const fs::path& sources, const fs::path& gameFolder) {
    const std::string command =
        std::string("'") + VORREL_DEMO_CONTENT + "' '" + sources.string() + "' '" + gameFolder.string() + "' 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    // A line longer than 511 characters arrives in several pieces, which simply join up again.
    // Reading goes on to the end before pclose, so the generator never waits on a full pipe.
    while (std::fgets(buffer, sizeof(buffer), pipe))
        result.output += buffer;
    // pclose returns a wait status, not the exit code itself: the code has to be taken out of it,
    // and only when the process ended normally. One ended by a signal gives -1.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The marker text makes a missing entry show up as such in a failed comparison; an empty string
// would look like an entry without content.
std::string ReadEntry(EDataPack& pack, std::u16string_view name) {
    std::vector<std::uint8_t> bytes;
    if (!pack.ReadEntry(name, bytes))
        return "<missing>";
    return {bytes.begin(), bytes.end()};
}

// One run over a folder with an old file in it, then a look at both places: loose files on disk
// and entries in the pack. Each item must land where its prefix says, pack: or disk:, and in that
// place only.
TEST(DemoContentTest, WritesTextTreesAndGeneratedItemsIntoPackAndFolder) {
    testsupport::TempDir dir;
    // Two sets: one of text sources only, one with text sources and a manifest.
    dir.WriteFile("src/extra/data/anim/already_crlf.txt", "AddTexture a.png\r\n");
    dir.WriteFile("src/startup/data/scr_eng/texts.xml", "<texts language=\"rus\">\n</texts>\n");
    // One line of each kind the generator knows, with a comment and a blank line between them that
    // must be skipped. The first image line makes two pictures: count=2 from first=7 through %02d
    // gives dot_07.png and dot_08.png.
    dir.WriteFile("src/startup/generated.txt",
                  "# pictures\n"
                  "image pack:data/tex/dot_%02d.png size=2x2 count=2 first=7 draw=fill:FF00FF00\n"
                  "\n"
                  "icon disk:data/tex/cursor/x.ico size=16x16 draw=disc:8,8,6:FFFFFFFF\n"
                  "sound pack:data/sfx/beep.wav wave=sine ms=50\n"
                  "font pack:data/fonts/tiny scale=1\n"
                  "video disk:data/video/clip.avi size=8x6 fps=5 frames=3 draw=sweep:2:FFFF0000\n");
    const fs::path game = dir.Path() / "game";
    // The marker file tells the generator that the folder is its own and may be cleared; without
    // it the run would be refused. The stale file then has to disappear.
    dir.WriteFile("game/.vorrel_demo_content", "");
    dir.WriteFile("game/data/stale.txt", "left over from an earlier run");

    const RunResult run = RunGenerator(dir.Path() / "src", game);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(game / "data/stale.txt"));
    for (const char* loose : {"data/tex/cursor/x.ico", "data/video/clip.avi", ".vorrel_demo_content"})
        EXPECT_TRUE(fs::is_regular_file(game / loose)) << loose;

    EDataPack pack;
    ASSERT_TRUE(pack.Open(game / "data/data_eng.pak"));
    // Text sources get the CR LF line ends of the original's files; ones that have them stay.
    EXPECT_EQ(ReadEntry(pack, u"data\\scr_eng\\texts.xml"), "<texts language=\"rus\">\r\n</texts>\r\n");
    EXPECT_EQ(ReadEntry(pack, u"data\\anim\\already_crlf.txt"), "AddTexture a.png\r\n");
    // FindEntry needs somewhere to put its results; only whether the name is found matters here.
    std::int32_t offset = 0;
    std::int32_t size = 0;
    // The single font line accounts for four of these entries: a picture below data\tex\fonts and
    // three description files below data\fonts.
    for (const char16_t* name :
         {u"data\\tex\\dot_07.png", u"data\\tex\\dot_08.png", u"data\\sfx\\beep.wav", u"data\\tex\\fonts\\tiny.png",
          u"data\\fonts\\tiny.fnt", u"data\\fonts\\tiny.xml", u"data\\fonts\\tiny.dsc"})
        EXPECT_TRUE(pack.FindEntry(name, offset, size)) << std::string(name, name + 4);
    // The loose icon must not be in the pack as well, and the manifest is an instruction to the
    // tool, not content.
    EXPECT_FALSE(pack.FindEntry(u"data\\tex\\cursor\\x.ico", offset, size));
    EXPECT_FALSE(pack.FindEntry(u"generated.txt", offset, size));
    pack.Close();
}

// Every file below a folder, by its path relative to it.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    // The keys use forward slashes on every platform, so they can be compared with literals such
    // as "data/data_eng.pak".
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = testsupport::ReadFileText(entry.path());
    return files;
}

// Two runs on the same sources write the same bytes, the pack and every loose file: Ogg Vorbis
// streams (which the encoder gives a random serial) in the pack and on disk among them.
TEST(DemoContentTest, TheSameSourcesGiveTheSameBytes) {
    testsupport::TempDir dir;
    dir.WriteFile("src/sounds/data/scr_eng/texts.xml", "<texts language=\"rus\">\n</texts>\n");
    // The sounds cover both Ogg cases, one in the pack and one loose, beside the other kinds whose
    // bytes could vary.
    dir.WriteFile("src/sounds/generated.txt",
                  "sound pack:data/sfx/hit.ogg wave=noise ms=200\n"
                  "sound pack:data/sfx/beep.wav wave=sine ms=50\n"
                  "sound disk:data/sfx/music/theme.ogg wave=notes notes=440,660 ms=400 channels=2\n"
                  "image pack:data/tex/dot.png size=4x4 draw=disc:2,2,2:FF00FF00\n"
                  "font pack:data/fonts/tiny scale=1\n"
                  "video disk:data/video/clip.avi size=32x24 fps=5 frames=2 codec=png draw=sweep:4:FFFF0000\n");
    std::map<std::string, std::string> runs[2];
    // Each run gets its own folder, game0 and game1, so the second cannot pass by finding the
    // first one's files in place.
    for (int i = 0; i < 2; ++i) {
        const fs::path game = dir.Path() / ("game" + std::to_string(i));
        const RunResult run = RunGenerator(dir.Path() / "src", game);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        runs[i] = FilesBelow(game);
    }
    // Without these two checks a pack or an Ogg file missing from both runs would go unnoticed, as
    // the comparison below sees only what was written.
    ASSERT_TRUE(runs[0].contains("data/data_eng.pak"));
    ASSERT_TRUE(runs[0].contains("data/sfx/music/theme.ogg"));
    // Equal counts, together with each name of the first run being found in the second, mean that
    // neither run has a file the other lacks.
    EXPECT_EQ(runs[0].size(), runs[1].size());
    for (const auto& [name, bytes] : runs[0]) {
        ASSERT_TRUE(runs[1].contains(name)) << name;
        // Compared with == inside EXPECT_TRUE, so a difference prints the file's name and not the
        // binary content of both files.
        EXPECT_TRUE(runs[1][name] == bytes) << name << " differs between the runs";
    }
}

// The game folder holds a player's file and no marker file, so the generator must refuse it: exit
// code 1, the file still there and no pack written beside it.
TEST(DemoContentTest, LeavesAFolderItDidNotWriteAlone) {
    testsupport::TempDir dir;
    dir.WriteFile("src/only/generated.txt", "");
    const fs::path save = dir.WriteFile("game/profiles.xml", "<profiles/>");
    const RunResult run = RunGenerator(dir.Path() / "src", dir.Path() / "game");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("did not write"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(save));
    EXPECT_FALSE(fs::exists(dir.Path() / "game/data/data_eng.pak"));
}

// Each case is a manifest with a single bad line, and the message must name the set, the line and
// the reason.
TEST(DemoContentTest, RejectsBadManifestLinesNamingTheLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The sizes are width x height, so 0x4 is a width of zero and not a hexadecimal number. The
    // count=2 cases need a %d in the name, as both pictures would otherwise get the same one; %s
    // does not count. For paths, a step upwards, a leading slash and a backslash are all refused.
    const Case cases[] = {
        {"sprite pack:data/a.png size=4x4", "unknown kind"},
        {"image disk:../escape.png size=4x4", "not a relative path"},
        {"image pack:/abs.png size=4x4", "not a relative path"},
        {"image disk:data\\a.png size=4x4", "not a relative path"},
        {"image data/a.png size=4x4", "must begin with pack: or disk:"},
        {"icon disk:data/data_eng.pak size=1x1", "written by the tool itself"},
        {"image pack:data/a.png", "size="},
        {"image pack:data/a.png size=0x4", "size="},
        {"image pack:data/a.gif size=4x4", "no image format"},
        {"image pack:data/a.png size=4x4 colour=1", "unknown option"},
        {"image pack:data/a.png size=4x4 count=2", "one %d"},
        {"image pack:data/a_%s.png size=4x4 count=2", "one %d"},
        {"image pack:data/a.png size=4x4 draw=disc:1,1:FF000000", "malformed drawing step"},
        {"image pack:data/a.png size=4x4 draw=fill:red", "malformed drawing step"},
        {"image pack:data/a.png size=4x4 draw=blob:1:FF000000", "unknown drawing step"},
        {"icon disk:a.ico size=300x300", "256"},
        {"sound pack:data/a.mp3", "no sound format"},
        {"sound pack:data/a.wav wave=saw", "wave must be"},
        {"sound pack:data/a.wav ms=0", "ms must be"},
        {"font disk:data/fonts/f scale=2", "from the pack only"},
        {"video disk:a.avi size=8x8 fps=0", "fps must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::TempDir dir;
        dir.WriteFile("src/set/generated.txt", std::string("# one bad line\n") + c.line + "\n");
        const RunResult run = RunGenerator(dir.Path() / "src", dir.Path() / "game");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("set \"set\": "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("generated.txt:2:"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // A refused run must leave no pack behind, not even a partial one.
        EXPECT_FALSE(fs::exists(dir.Path() / "game/data/data_eng.pak"));
    }
}

// Sets are made by different hands: nothing one set makes may silently replace or hide what
// another (or the same) set makes, and the sources must be laid out as sets.
TEST(DemoContentTest, RejectsClashesAndMisplacedSourcesNamingTheSets) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        // The pack compares names without regard to ASCII case, so these would shadow each other.
        {"pack name from a text source and a manifest line",
         {{"a/data/tex/A.png", "text"}, {"b/generated.txt", "image pack:data/tex/a.png size=1x1\n"}},
         {"set \"b\": ", "b/generated.txt:1: ", "\"data\\tex\\a.png\" is in the pack already, from set \"a\" (",
          "a/data/tex/A.png)"}},
        {"one set making a pack name twice",
         {{"a/generated.txt", "sound pack:data/sfx/x.wav\nsound pack:data/sfx/X.wav\n"}},
         {"set \"a\": ", "a/generated.txt:2: ", "in the pack already, from set \"a\" (", "a/generated.txt:1)"}},
        {"one loose file from two sets",
         {{"a/generated.txt", "sound disk:data/sfx/x.wav\n"}, {"b/generated.txt", "sound disk:data/sfx/x.wav\n"}},
         {"set \"b\": ", "loose file \"data/sfx/x.wav\" is written already, from set \"a\" (", "a/generated.txt:1)"}},
        // Loose files are found case-insensitively, component by component.
        {"loose folders differing in case",
         {{"a/generated.txt", "sound disk:data/Music/x.wav\n"}, {"b/generated.txt", "sound disk:data/music/y.wav\n"}},
         {"set \"b\": ", "\"data/music\" differs only in case from \"data/Music\", from set \"a\""}},
        {"a loose file where another set needs a folder",
         {{"a/generated.txt", "sound disk:data/clip.wav\n"}, {"b/generated.txt", "sound disk:data/clip.wav/x.wav\n"}},
         {"set \"b\": ", "loose file \"data/clip.wav\" is written already, from set \"a\""}},
        {"a manifest outside any set", {{"generated.txt", ""}, {"a/generated.txt", ""}}, {"manifests are per set"}},
        {"a stray file beside a set's manifest",
         {{"a/generated.txt", ""}, {"a/notes.txt", "x"}},
         {"set \"a\": ", "notes.txt: ", "holds only generated.txt"}},
        {"no sets at all", {{"README.md", "notes"}}, {"holds no demo sets"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the sources of one from clashing with those of the
        // next.
        testsupport::TempDir dir;
        // The first folder of a path is the set's name, so "a/generated.txt" belongs to set "a",
        // while a bare "generated.txt" lies outside any set.
        for (const auto& [path, text] : c.files)
            dir.WriteFile(std::string("src/") + path, text);
        const RunResult run = RunGenerator(dir.Path() / "src", dir.Path() / "game");
        EXPECT_EQ(run.exitCode, 1);
        for (const char* message : c.messages)
            EXPECT_NE(run.output.find(message), std::string::npos) << message << " in\n" << run.output;
        EXPECT_FALSE(fs::exists(dir.Path() / "game/data/data_eng.pak"));
    }
}

} // namespace
