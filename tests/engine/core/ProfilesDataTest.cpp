/*
 * Runs CProfilesData against real files in a per-user folder and checks four things: the records,
 * the current index, the commands posted to the host and what is left on disk. The fixture creates
 * the folder and a recording host, then hands both to the object under test. Tests either build
 * the list with Add or write a profiles.xml by hand and Load it; the save files must be in place
 * before Load, because Load also reads them for each record's level number and document. Commands
 * pile up in the host, so a test clears them after its set-up when only the last step counts.
 */
#include "engine/core/ProfilesData.h"

#include "engine/data/Strings.h"
#include "platform/Files.h"
#include "tests/support/Packs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileText;

// Takes the place of the game's host: each posted command is kept in order, so a test can compare
// the whole sequence, and the wide screen answer is a plain field that the test sets.
class RecordingHost : public IProfilesHost {
public:
    int Command(int code, std::intptr_t parameter) override {
        // The parameter is narrowed to int so that the recorded pairs compare directly with the
        // literal pairs of SelectionCommands; the values posted here are small volumes and zeros.
        commands.emplace_back(code, static_cast<int>(parameter));
        return 0;
    }
    bool IsWideScreenAvailable() const override { return wide; }

    std::vector<std::pair<int, int>> commands;
    bool wide = false;
};

// What a selection of a profile with these volumes posts.
std::vector<std::pair<int, int>> SelectionCommands(int music, int sfx) {
    // Command 30 carries the music volume and 31 the sfx volume, behind two commands with
    // parameter 0. The vectors are compared whole, so a changed order, a missing command or an
    // extra one fails the test.
    return {{37, 0}, {13, 0}, {30, music}, {31, sfx}};
}

class ProfilesDataTest : public ::testing::Test {
protected:
    ProfilesDataTest() {
        m_folder = platform::files::PerUserFolder("Test Game");
        // WriteInFolder makes no directories, and an ofstream that cannot open its file drops the
        // text without an error, so the folder has to exist before a test writes into it.
        fs::create_directories(m_folder);
        m_profiles.SetHost(&m_host);
        m_profiles.SetFolder(m_folder);
    }

    fs::path Folder() const { return m_folder; }
    void WriteInFolder(const std::string& name, std::string_view text) const {
        // Binary mode keeps the bytes exactly as given, which the damaged and golden files depend
        // on. The temporary stream is closed at the end of the statement, so the file is complete
        // before the next call reads it; an existing file is replaced.
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    std::vector<std::u16string> Files() const {
        std::vector<std::u16string> files;
        for (int i = 0; i < m_profiles.GetCount(); ++i)
            files.push_back(m_profiles.GetProfile(i)->file);
        return files;
    }
    // count profiles P0.. with files profile1.xml.., music 10*(i+1), sfx i+1 and a save file each.
    void AddProfiles(int count) {
        // Each name ends in one digit computed from u'0' + i, so count must not go beyond 10.
        for (int i = 0; i < count; ++i) {
            const std::u16string name = u"P" + std::u16string(1, char16_t(u'0' + i));
            // Adding with false leaves the current index alone, so after this helper nobody is
            // current and a test selects a profile itself if it needs one.
            const int index = m_profiles.Add(name.c_str(), false);
            ProfileRecord* record = m_profiles.GetProfile(index);
            // The volumes differ per profile so that a posted selection shows which profile it
            // came from: index 2 has music 30 and sfx 3.
            record->settings.musicVolume = 10 * (i + 1);
            record->settings.sfxVolume = i + 1;
            // The save is written after Add, because Add skips numbers whose file already exists.
            // With profile1.xml written first, the first record would get profile2.xml and the
            // names would no longer match the index.
            WriteInFolder("profile" + std::to_string(i + 1) + ".xml", "<root_save_data />");
        }
    }

    // Members are built in this order and destroyed in reverse, so the data home exists before the
    // constructor body asks for the per-user folder and outlives everything that uses it.
    testsupport::TempDataHome m_home;
    fs::path m_folder;
    // Declared before m_profiles, which is given its address, so the host is still alive while the
    // profiles object is destroyed.
    RecordingHost m_host;
    CProfilesData m_profiles;
};

// The list must survive a full round trip: what Load reads from the golden file, Save has to write
// back with identical bytes, including escapes, attribute order and whitespace.
TEST_F(ProfilesDataTest, GoldenFileLoadsAndSavesByteForByte) {
    const std::string golden = ReadFileText(fs::path(VORREL_FIXTURES_DIR) / "profiles_golden.xml");
    // Stops at once when the fixture could not be read, instead of failing later on the record
    // count.
    ASSERT_FALSE(golden.empty());
    WriteInFolder("profiles.xml", golden);
    // Only the second profile gets a save file. It supplies level 7 and a document below, while
    // Bob, whose profile1.xml does not exist, stays at level -1 with a null document.
    WriteInFolder("profile3.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                  "<root_save_data><common_data level_number=\"7\" />"
                                  "<user_data state=\"2\" /></root_save_data>\n");

    ASSERT_TRUE(m_profiles.Load("profiles.xml"));
    ASSERT_EQ(m_profiles.GetCount(), 2);
    // Cyrillic letters, an ampersand and double quotes in one name test both the UTF-8 conversion
    // and the XML escaping, on reading and on writing.
    const std::u16string anna = u"\u0410\u043D\u043D\u0430 & \"Co\"";
    const ProfileRecord* bob = m_profiles.GetProfile(0);
    const ProfileRecord* second = m_profiles.GetProfile(1);
    EXPECT_EQ(bob->name, u"Bob");
    EXPECT_EQ(bob->file, u"profile1.xml");
    EXPECT_EQ(bob->levelNumber, -1);
    EXPECT_EQ(bob->saveDocument, nullptr);
    EXPECT_EQ(second->name, anna);
    EXPECT_EQ(second->levelNumber, 7);
    EXPECT_NE(second->saveDocument, nullptr);
    const ProfileSettings& s = second->settings;
    EXPECT_EQ((std::vector<int>{s.musicVolume, s.soundVolume, s.sfxVolume, s.fullscreen, s.memberWideForFullscreen,
                                s.specialCursor, s.widescreen}),
              (std::vector<int>{80, 20, 5, 0, 1, 1, 0}));
    // Load makes the profile named in the file current and posts its volumes, 80 for music and 5
    // for sfx, just as an explicit Select does.
    EXPECT_EQ(m_profiles.GetCurrentIndex(), 1);
    EXPECT_EQ(m_host.commands, SelectionCommands(80, 5));

    // The input is removed first, so the comparison below can only succeed on bytes that Save
    // wrote.
    fs::remove(Folder() / "profiles.xml");
    ASSERT_TRUE(m_profiles.Save());
    EXPECT_EQ(ReadFileText(Folder() / "profiles.xml"), golden);
}

TEST_F(ProfilesDataTest, LoadSelectsByExactNameOnly) {
    // Nobody current: the file names "invalid_profile", which selects nothing on reload ...
    AddProfiles(2);
    ASSERT_TRUE(m_profiles.Save());
    EXPECT_NE(ReadFileText(Folder() / "profiles.xml").find("value=\"invalid_profile\""), std::string::npos);
    // No host is set on this object, so its loads also cover selecting a profile without one.
    CProfilesData other;
    other.SetFolder(Folder());
    other.Load("profiles.xml");
    EXPECT_EQ(other.GetCurrentIndex(), -1);
    EXPECT_EQ(other.GetCount(), 2);

    // ... unless a player is really called so.
    m_profiles.Add(u"invalid_profile", false);
    // Nobody is current in m_profiles, so the same placeholder is written again. This time it
    // equals the name of the record at index 2, behind P0 and P1, and the lookup by name finds it.
    m_profiles.Save();
    other.Load("profiles.xml");
    EXPECT_EQ(other.GetCurrentIndex(), 2);

    // Reloading while a profile is current finds it at the same index and posts nothing.
    m_profiles.Select(1);
    m_profiles.Save();
    // Select(1) has posted its own commands; they are dropped so that only those of the reload
    // would show.
    m_host.commands.clear();
    m_profiles.Load("profiles.xml");
    EXPECT_EQ(m_profiles.GetCurrentIndex(), 1);
    EXPECT_TRUE(m_host.commands.empty());

    // A list that lost the current profile leaves no index pointing past its end.
    WriteInFolder("profiles.xml", "<object><object_params>"
                                  "<param name=\"current_profile\" value=\"gone\" />"
                                  "</object_params></object>");
    // The file holds no profiles at all while index 1 is still current from before, so the old
    // index must fall back to -1.
    m_profiles.Load("profiles.xml");
    EXPECT_EQ(m_profiles.GetCurrentIndex(), -1);
}

TEST_F(ProfilesDataTest, SettingsElementsFillOnlyWhatTheyCarry) {
    m_host.wide = true;
    // Three entries are read in order: a defaults block, profile A, and an entry that is neither.
    // Each carries only some attributes, so a value that appears where its entry did not set it
    // must come from elsewhere.
    WriteInFolder("profiles.xml", "<object><object_params>"
                                  "<param name=\"defaults\"><settings music_volume=\"3\" /></param>"
                                  "<param name=\"profile\" value=\"A\" param=\"profile1.xml\">"
                                  "<settings music_volume=\"70\" fullscreen=\"x\" widescreen=\"1\" /></param>"
                                  "<param name=\"extra\"><settings sfx_volume=\"9\" /></param>"
                                  "</object_params></object>");
    m_profiles.Load("profiles.xml");
    const ProfileSettings& a = m_profiles.GetSettings(0);
    // A's own 70 wins over the 3 of the defaults entry.
    EXPECT_EQ(a.musicVolume, 70);
    EXPECT_EQ(a.fullscreen, 1); // not a number: the default stays
    EXPECT_EQ(a.widescreen, 1);
    EXPECT_EQ(a.sfxVolume, 9); // a later unnamed entry fills the last profile
    // Index -1 addresses the default block instead of a profile. Its entry carries only the music
    // volume, so the two further values checked here were not read from it.
    const ProfileSettings& defaults = m_profiles.GetSettings(-1);
    EXPECT_EQ(defaults.musicVolume, 3);
    EXPECT_EQ(defaults.widescreen, 1);
    EXPECT_EQ(defaults.memberWideForFullscreen, 1);
    // The list has one profile, so 5 is out of range. The addresses are compared to show that such
    // an index yields the default block itself and not a copy with equal values.
    EXPECT_EQ(&m_profiles.GetSettings(5), &defaults);
}

// Delete removes the record together with its save, DeleteKeep removes the save and keeps the
// record, and AddNull passes a null name.
enum class Op { Select, Delete, DeleteKeep, Add, AddNull };

// One row describes a list, a single operation on it and the complete state expected afterwards,
// so a new situation needs a row and no new test code.
struct ListCase {
    const char* what;
    int count;   // profiles P0.. with files profile1.xml..
    int current; // selected before the operation, -1 for none
    Op op;
    // Read by Select and the two deletes only; the Add rows carry a 0 that has no effect.
    int index;
    // The meaning depends on the operation: 1 or 0 for Select's success, the index of the new
    // profile for Add, and for the deletes the current index afterwards, or -1 for a bad index.
    int expectedResult;
    int expectedCurrent;
    std::vector<std::u16string> expectedFiles;
    int postedMusic; // music volume of the posted selection, -1 when nothing is posted
};

class ProfilesListTest : public ProfilesDataTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ProfilesListTest, OperationGivesItsListCurrentIndexAndPosts) {
    const ListCase& c = GetParam();
    AddProfiles(c.count);
    if (c.current >= 0)
        m_profiles.Select(c.current);
    // The Select above posts commands too. Without this the rows that expect no posts would fail
    // on the set-up.
    m_host.commands.clear();

    int result = 0;
    switch (c.op) {
    case Op::Select:
        result = m_profiles.Select(c.index) ? 1 : 0;
        break;
    case Op::Delete:
    case Op::DeleteKeep:
        result = m_profiles.Delete(c.index, c.op == Op::DeleteKeep);
        break;
    case Op::Add:
        result = m_profiles.Add(u"New", true);
        break;
    case Op::AddNull:
        result = m_profiles.Add(nullptr, true);
        break;
    }
    EXPECT_EQ(result, c.expectedResult);
    EXPECT_EQ(m_profiles.GetCurrentIndex(), c.expectedCurrent);
    EXPECT_EQ(Files(), c.expectedFiles);
    // A negative posted volume means silence is expected: neither a repeated selection nor a mere
    // shift of the current index may post anything.
    if (c.postedMusic < 0) {
        EXPECT_TRUE(m_host.commands.empty());
    } else {
        // The settings are read from the profile that should now be current, which ties the posted
        // volumes to that record and not just to a number in the row.
        const ProfileSettings& s = m_profiles.GetSettings(c.expectedCurrent);
        EXPECT_EQ(s.musicVolume, c.postedMusic);
        EXPECT_EQ(m_host.commands, SelectionCommands(s.musicVolume, s.sfxVolume));
    }
    // A result of -1 stands for a bad index as well as for a list with nobody current, so the file
    // check is made for the other results. AddProfiles gave index n the file profile(n+1).xml.
    if ((c.op == Op::Delete || c.op == Op::DeleteKeep) && c.expectedResult != -1) {
        EXPECT_FALSE(fs::exists(Folder() / ("profile" + std::to_string(c.index + 1) + ".xml")));
    }
}

// The names AddProfiles produces, in order; f4 is also what Add must choose behind three existing
// profiles.
const std::u16string f1 = u"profile1.xml", f2 = u"profile2.xml", f3 = u"profile3.xml", f4 = u"profile4.xml";

// The delete rows separate a changed index from a changed profile. With three profiles and index 1
// current, deleting 1 moves the third into its place: the index stays 1, but music 30 is posted.
// With index 2 current, deleting 0 turns the index into 1 for the same profile, so nothing is
// posted. Deleting the current last one falls back to its predecessor, music 20. The 15 in the Add
// rows is a new profile's music volume.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfilesListTest,
    ::testing::Values(ListCase{"select another", 3, 0, Op::Select, 2, 1, 2, {f1, f2, f3}, 30},
                      ListCase{"select the current again posts nothing", 3, 1, Op::Select, 1, 1, 1, {f1, f2, f3}, -1},
                      ListCase{"select past the end", 2, 0, Op::Select, 2, 0, 0, {f1, f2}, -1},
                      ListCase{"select a negative index", 2, 1, Op::Select, -1, 0, 1, {f1, f2}, -1},
                      ListCase{"delete a bad index", 2, 0, Op::Delete, 2, -1, 0, {f1, f2}, -1},
                      ListCase{"delete the current last profile", 3, 2, Op::Delete, 2, 1, 1, {f1, f2}, 20},
                      ListCase{"delete the only profile", 1, 0, Op::Delete, 0, -1, -1, {}, -1},
                      ListCase{"delete the current middle profile", 3, 1, Op::Delete, 1, 1, 1, {f1, f3}, 30},
                      ListCase{"delete one before the current", 3, 2, Op::Delete, 0, 1, 1, {f2, f3}, -1},
                      ListCase{"delete one after the current", 3, 0, Op::Delete, 2, 0, 0, {f1, f2}, -1},
                      ListCase{"delete with none current", 2, -1, Op::Delete, 0, -1, -1, {f2}, -1},
                      ListCase{"delete only the save", 2, 1, Op::DeleteKeep, 1, 1, 1, {f1, f2}, -1},
                      ListCase{"add to an empty list", 0, -1, Op::Add, 0, 0, 0, {f1}, 15},
                      ListCase{"add behind others", 3, 0, Op::Add, 0, 3, 3, {f1, f2, f3, f4}, 15},
                      ListCase{"add without a name", 2, 0, Op::AddNull, 0, 0, 0, {f1, f2}, -1}),
    [](const ::testing::TestParamInfo<ListCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name and requires
        // the names to be unique, so the descriptions must still differ after the replacement.
        // "select another" becomes "select_another".
        std::string name = info.param.what;
        // The cast to unsigned char matters because isalnum is undefined for negative values other
        // than EOF, which a plain char can hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(ProfilesDataTest, DeleteOnlyTheSaveClearsTheSummary) {
    WriteInFolder("profiles.xml", "<object><object_params>"
                                  "<param name=\"profile\" value=\"A\" param=\"profile1.xml\" />"
                                  "</object_params></object>");
    WriteInFolder("profile1.xml", "<root_save_data><common_data level_number=\"4\" /></root_save_data>");
    m_profiles.Load("profiles.xml");
    // Proves that the summary was filled by Load, so the -1 and the null document further down are
    // the work of Delete.
    ASSERT_EQ(m_profiles.GetProfile(0)->levelNumber, 4);
    m_profiles.Delete(0, true);
    const ProfileRecord* record = m_profiles.GetProfile(0);
    EXPECT_EQ(record->levelNumber, -1);
    EXPECT_EQ(record->saveDocument, nullptr);
    EXPECT_FALSE(fs::exists(Folder() / "profile1.xml"));
}

// The temple's side save is part of the same game: deleting the save, at the game's end or with
// the profile, takes it along, and leaves other players' side saves alone.
TEST_F(ProfilesDataTest, DeletingASaveTakesItsTempleSideSaveAlong) {
    // Both ways of deleting are tried. Each round writes the list and the saves anew, since the
    // round before has removed some of them, and the repeated Load replaces the list held in
    // memory.
    for (const bool keepRecord : {true, false}) {
        WriteInFolder("profiles.xml", "<object><object_params>"
                                      "<param name=\"profile\" value=\"A\" param=\"profile1.xml\" />"
                                      "<param name=\"profile\" value=\"B\" param=\"profile2.xml\" />"
                                      "</object_params></object>");
        for (const char* file : {"profile1.xml", "profile1_save_temple.xml", "profile2_save_temple.xml"})
            WriteInFolder(file, "<root_save_data />");
        m_profiles.Load("profiles.xml");
        m_profiles.Delete(0, keepRecord);
        EXPECT_FALSE(fs::exists(Folder() / "profile1.xml")) << keepRecord;
        EXPECT_FALSE(fs::exists(Folder() / "profile1_save_temple.xml")) << keepRecord;
        EXPECT_TRUE(fs::exists(Folder() / "profile2_save_temple.xml")) << keepRecord;
    }
    // Exactly four characters are cut, whatever they are.
    const std::pair<std::u16string, std::u16string> names[] = {{u"profile12.xml", u"profile12_save_temple.xml"},
                                                               {u"p.bak", u"p_save_temple.xml"},
                                                               {u".xml", u"_save_temple.xml"},
                                                               {u"xml", u""}};
    // ".xml" is just long enough: the cut leaves nothing and the suffix stands alone. "xml" has
    // fewer than four characters, so there is nothing to cut and the result is empty.
    for (const auto& [save, side] : names)
        EXPECT_EQ(CProfilesData::TempleSideSaveName(save), side);
}

TEST_F(ProfilesDataTest, NewProfileTakesDefaultsAndTheDisplaysWideScreen) {
    m_host.wide = true;
    m_profiles.GetSettings(-1).musicVolume = 99; // the default block is not the source
    m_profiles.Add(u"\u0416", false);
    const ProfileRecord* record = m_profiles.GetProfile(0);
    const ProfileSettings& s = record->settings;
    // The music volume is 15 and not the 99 put into the default block above, so new profiles
    // start from fixed values. The last entry, widescreen, is 1 here with the host reporting a
    // wide screen.
    EXPECT_EQ((std::vector<int>{s.musicVolume, s.soundVolume, s.sfxVolume, s.fullscreen, s.memberWideForFullscreen,
                                s.specialCursor, s.widescreen}),
              (std::vector<int>{15, 60, 40, 1, 1, 0, 1}));
    EXPECT_EQ(record->levelNumber, -1);
    EXPECT_EQ(m_profiles.GetCurrentIndex(), -1);
}

TEST_F(ProfilesDataTest, FileNumbersFollowTheLastRecordAndSkipFilesThatExist) {
    // A row adds count profiles, deletes one unless deleteIndex is -1, then drops stray saves into
    // the folder; expected is the file name the next Add must choose.
    struct Case {
        const char* what;
        int count;
        int deleteIndex;
        std::vector<std::string> strayFiles;
        std::u16string expected;
    };
    // The search starts one past the last record's number and climbs while a file of that name
    // exists. With profile1 and profile2, deleting the first leaves 2 as the last number and gives
    // 3, although 1 is free. With profile1 alone and stray saves 2 and 3, the search passes both
    // and ends at 4.
    const Case cases[] = {
        {"empty list", 0, -1, {}, u"profile1.xml"},
        {"last deleted: its number again", 2, 1, {}, u"profile2.xml"},
        {"first deleted: one past the last", 2, 0, {}, u"profile3.xml"},
        {"a save of a lost list survives", 0, -1, {"profile1.xml"}, u"profile2.xml"},
        {"several stray saves", 1, -1, {"profile2.xml", "profile3.xml"}, u"profile4.xml"},
    };
    for (const Case& c : cases) {
        // The folder is shared by the rows, so saves left by the row before would push the numbers
        // up.
        for (const auto& entry : fs::directory_iterator(Folder()))
            fs::remove(entry.path());
        CProfilesData profiles;
        profiles.SetFolder(Folder());
        for (int i = 0; i < c.count; ++i) {
            profiles.Add(u"x", false);
            // Written right after its Add, so that the next Add sees both the record and the file,
            // as in a list that has been played.
            WriteInFolder("profile" + std::to_string(i + 1) + ".xml", "<root_save_data />");
        }
        if (c.deleteIndex >= 0)
            profiles.Delete(c.deleteIndex, false);
        for (const std::string& stray : c.strayFiles)
            WriteInFolder(stray, "<root_save_data />");
        const int index = profiles.Add(u"new", false);
        EXPECT_EQ(profiles.GetProfile(index)->file, c.expected) << c.what;
    }
}

TEST_F(ProfilesDataTest, SaveFileNamesOtherThanProfileNumberXmlAreRefused) {
    // Lies one level above the profile folder, exactly where "../victim.xml" would lead.
    const fs::path victim = Folder().parent_path() / "victim.xml";
    // The names break the expected form in different ways: a path, no digits, a wrong letter case,
    // text after the extension, a separator inside. 2147483647 fits a 32-bit int but the number
    // following it does not, and the longer one does not fit at all.
    const char* refused[] = {"../victim.xml",
                             "/etc/passwd",
                             "profile.xml",
                             "profileX.xml",
                             "profile1.xml.bak",
                             "Profile1.xml",
                             "profile1/..xml",
                             "profile2147483647.xml",
                             "profile99999999999999999999.xml",
                             ""};
    for (const char* name : refused) {
        // Restored for each name, so that one failure does not spill over into the following
        // rounds.
        std::ofstream(victim) << "keep";
        std::string file(name);
        // A double quote would end the XML attribute early, and the test would then hit the parser
        // instead of the name check.
        for (char& ch : file)
            if (ch == '"')
                ch = '\'';
        WriteInFolder("profiles.xml", "<object><object_params><param name=\"current_profile\" value=\"A\" />"
                                      "<param name=\"profile\" value=\"A\" param=\"" +
                                          file + "\" /></object_params></object>");
        m_host.commands.clear();
        testing::internal::CaptureStderr();
        m_profiles.Load("profiles.xml");
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(m_profiles.GetCount(), 1) << name;
        // A refused name does not cost the player the profile: the record stays and receives the
        // next free name, here profile1.xml as no other record or file holds it.
        EXPECT_EQ(m_profiles.GetProfile(0)->file, u"profile1.xml") << name;
        EXPECT_NE(err.find("refused"), std::string::npos) << name;
        // Deleting is the step in which a bad name would do damage, because the record's file is
        // removed. Here it may only touch the replacement name, so the victim keeps its text.
        m_profiles.Delete(0, true);
        EXPECT_EQ(ReadFileText(victim), "keep") << name;
    }
    // Leading zeros are still the plain form.
    WriteInFolder("profiles.xml", "<object><object_params>"
                                  "<param name=\"profile\" value=\"A\" param=\"profile007.xml\" />"
                                  "</object_params></object>");
    m_profiles.Load("profiles.xml");
    EXPECT_EQ(m_profiles.GetProfile(0)->file, u"profile007.xml");
    // The zeros stay in the file name but not in the number: 007 counts as 7, so the next one is
    // 8.
    EXPECT_EQ(m_profiles.NextFileNumber(), 8);
}

// Writes fail past this many bytes, as when the disk fills or the process dies mid-write.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered: exceeding the limit raises SIGXFSZ, whose
    // default action ends the process, while an ignored signal lets the write return an error.
    // Both settings apply to the whole process, so an instance should live only around the call
    // under test.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. An unprivileged process may raise it again up to the
        // hard limit, which the destructor relies on.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the limit goes back up before the old handler returns, so at no
        // point is the low limit active with the default action.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(ProfilesDataTest, FailedWriteReportsFailureAndKeepsTheOldFile) {
    AddProfiles(1);
    ASSERT_TRUE(m_profiles.Save());
    const std::string before = ReadFileText(Folder() / "profiles.xml");
    // Twenty long names push the list far beyond the 64 bytes allowed below and make it differ
    // from the file already saved.
    for (int i = 0; i < 20; ++i)
        m_profiles.Add(u"another player with a long name", false);
    {
        // Confined to this block so that the normal limit is back before the files are compared.
        FileSizeLimit limit(64);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(m_profiles.Save());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("profiles.xml"), std::string::npos);
    }
    EXPECT_EQ(ReadFileText(Folder() / "profiles.xml"), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder()))
        ++files;
    // The two are profiles.xml and the profile1.xml written by AddProfiles; the twenty further
    // Adds create no files of their own.
    EXPECT_EQ(files, 2) << "no temporary file is left behind";

    // A folder that cannot be made fails too.
    const fs::path blocker = m_home.Dir().WriteFile("blocker", "x");
    m_profiles.SetFolder(blocker / "Vorrel");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_profiles.Save());
    // Ends the capture so that stderr works normally again; the message itself is not checked
    // here.
    testing::internal::GetCapturedStderr();
}

TEST_F(ProfilesDataTest, DamagedListIsSetAsideAndNeverOverwritten) {
    // The last one ends inside a two-byte character.
    const char* damaged[] = {"<object><object_params><param name=\"profile\" value=\"A\"", "", "\x01\x02garbage",
                             "<object><object_params><param name=\"profile\" value=\"\xD0"};
    for (int i = 0; i < 4; ++i) {
        WriteInFolder("profiles.xml", damaged[i]);
        testing::internal::CaptureStderr();
        // Load still returns true: a damaged list is no reason to stop, the game just begins with
        // no profiles.
        EXPECT_TRUE(m_profiles.Load("profiles.xml"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("profiles.xml"), std::string::npos) << i;
        EXPECT_EQ(m_profiles.GetCount(), 0) << i;
        EXPECT_EQ(m_profiles.GetCurrentIndex(), -1) << i;
        EXPECT_FALSE(fs::exists(Folder() / "profiles.xml")) << i;
        // Earlier copies are not overwritten; each takes the next free name. The four rounds give
        // profiles.xml.bad, profiles.xml.1.bad, profiles.xml.2.bad and profiles.xml.3.bad.
        const std::string aside = i == 0 ? "profiles.xml.bad" : "profiles.xml." + std::to_string(i) + ".bad";
        EXPECT_EQ(ReadFileText(Folder() / aside), damaged[i]) << i;
    }
    // The game goes on with a fresh list; the damaged copies stay.
    m_profiles.Add(u"A", true);
    EXPECT_TRUE(m_profiles.Save());
    EXPECT_EQ(ReadFileText(Folder() / "profiles.xml.bad"), damaged[0]);
}

TEST_F(ProfilesDataTest, MissingListAndBrokenSaveLeaveEmptySummaries) {
    EXPECT_TRUE(m_profiles.Load("profiles.xml"));
    EXPECT_EQ(m_profiles.GetCount(), 0);
    // A list that does not exist is a normal first start, so no copy is set aside.
    EXPECT_FALSE(fs::exists(Folder() / "profiles.xml.bad"));

    WriteInFolder("profiles.xml", "<object><object_params>"
                                  "<param name=\"profile\" value=\"A\" param=\"profile1.xml\" />"
                                  "<param name=\"profile\" value=\"B\" param=\"profile2.xml\" />"
                                  "</object_params></object>");
    WriteInFolder("profile1.xml", "<root_save_data><common_data");
    // The file breaks off after two bytes of a three-byte UTF-8 character, inside an attribute
    // value.
    WriteInFolder("profile2.xml", "<root_save_data><common_data level_number=\"\xE2\x82");
    testing::internal::CaptureStderr();
    m_profiles.Load("profiles.xml");
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* file : {"profile1.xml: damaged save file", "profile2.xml: damaged save file"})
        EXPECT_NE(err.find(file), std::string::npos) << err;
    // One line for each damaged save and nothing else, so neither save is reported twice.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    ASSERT_EQ(m_profiles.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_profiles.GetProfile(i)->levelNumber, -1);
        EXPECT_EQ(m_profiles.GetProfile(i)->saveDocument, nullptr);
    }
    // Both ends out of range give null, unlike GetSettings, which falls back to the default block.
    EXPECT_EQ(m_profiles.GetProfile(2), nullptr);
    EXPECT_EQ(m_profiles.GetProfile(-1), nullptr);
}

int LineCount(const std::string& text) {
    // Counts newline characters, so text without a final newline comes out one short. The tests
    // use it to check that a problem is reported exactly once.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(ProfilesDataTest, DeeplyNestedListAndSaveAreRefusedWithOneLineEachAndKeptAside) {
    // TinyXML parses nested elements by recursion, so a depth like this could use up the stack.
    // The document is otherwise well formed, which leaves the depth as the only ground for
    // refusing it.
    const std::string deep =
        "<object><object_params>" + testsupport::NestedElements(100000) + "</object_params></object>";
    WriteInFolder("profiles.xml", deep);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m_profiles.Load("profiles.xml"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find("profiles.xml: elements nested deeper than 256 levels, refused"), std::string::npos) << err;
    EXPECT_EQ(m_profiles.GetCount(), 0);
    EXPECT_EQ(ReadFileText(Folder() / "profiles.xml.bad"), deep);
    // The next start finds no list and goes on.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m_profiles.Load("profiles.xml"));
    // The refused list was moved away, so this is an ordinary start without a list and prints
    // nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    WriteInFolder("profiles.xml", "<object><object_params>"
                                  "<param name=\"profile\" value=\"A\" param=\"profile1.xml\" />"
                                  "</object_params></object>");
    // The level number comes before the deep part and would be readable by itself. The save is
    // still refused as a whole, so the record must show -1 and not 4.
    const std::string deepSave = "<root_save_data><common_data level_number=\"4\" />" +
                                 testsupport::NestedElements(100000) + "</root_save_data>";
    WriteInFolder("profile1.xml", deepSave);
    testing::internal::CaptureStderr();
    m_profiles.Load("profiles.xml");
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find("profile1.xml: damaged save file (elements nested deeper than 256 levels, refused)"),
              std::string::npos)
        << err;
    ASSERT_EQ(m_profiles.GetCount(), 1);
    EXPECT_EQ(m_profiles.GetProfile(0)->levelNumber, -1);
    EXPECT_FALSE(fs::exists(Folder() / "profile1.xml"));
    EXPECT_EQ(ReadFileText(Folder() / "profile1.xml.bad"), deepSave);
}

TEST_F(ProfilesDataTest, ASaveFileNamedTwiceGoesToTheFirstProfileAndTheSecondStartsAfresh) {
    WriteInFolder("profiles.xml", "<object><object_params>"
                                  "<param name=\"profile\" value=\"A\" param=\"profile1.xml\" />"
                                  "<param name=\"profile\" value=\"B\" param=\"profile2.xml\" />"
                                  "<param name=\"profile\" value=\"C\" param=\"profile1.xml\" />"
                                  "</object_params></object>");
    const std::string saveA = "<root_save_data><common_data level_number=\"4\" /></root_save_data>";
    const std::string saveB = "<root_save_data><common_data level_number=\"5\" /></root_save_data>";
    WriteInFolder("profile1.xml", saveA);
    WriteInFolder("profile2.xml", saveB);
    testing::internal::CaptureStderr();
    m_profiles.Load("profiles.xml");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find("save file \"profile1.xml\" belongs to an earlier profile; this one starts afresh with "
                       "profile3.xml"),
              std::string::npos)
        << err;
    // C names the file A already holds. It gets number 3, one past the highest in use, and B's
    // profile2.xml is not disturbed. The list order stays as in the file.
    EXPECT_EQ(Files(), (std::vector<std::u16string>{u"profile1.xml", u"profile2.xml", u"profile3.xml"}));
    EXPECT_EQ(m_profiles.GetProfile(0)->levelNumber, 4);
    EXPECT_EQ(m_profiles.GetProfile(2)->levelNumber, -1);
    EXPECT_EQ(m_profiles.GetProfile(2)->saveDocument, nullptr);

    // Deleting the profile that came second keeps the first one's save.
    m_profiles.Delete(2, false);
    // Had C kept the shared name, deleting it would have removed A's progress.
    EXPECT_EQ(ReadFileText(Folder() / "profile1.xml"), saveA);
    EXPECT_EQ(ReadFileText(Folder() / "profile2.xml"), saveB);
}

// Which save files the records hold is known by name: two names of one number are two files, a
// list read again is not its own duplicate, and a deleted profile's file is free again.
TEST_F(ProfilesDataTest, SaveFileNamesStayTheRecordsOwnThroughLoadsDeletesAndAdds) {
    WriteInFolder("profiles.xml", "<object><object_params>"
                                  "<param name=\"profile\" value=\"A\" param=\"profile1.xml\" />"
                                  "<param name=\"profile\" value=\"B\" param=\"profile01.xml\" />"
                                  "<param name=\"profile\" value=\"C\" param=\"profile2.xml\" />"
                                  "<param name=\"profile\" value=\"D\" param=\"profile01.xml\" />"
                                  "</object_params></object>");
    const std::vector<std::u16string> loaded{u"profile1.xml", u"profile01.xml", u"profile2.xml", u"profile3.xml"};
    // The list on disk is not changed by loading, so the second round meets the same duplicate and
    // must give the same single warning and the same names. Names remembered from the first round
    // would make every entry look like a duplicate.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        testing::internal::CaptureStderr();
        m_profiles.Load("profiles.xml");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find("save file \"profile01.xml\" belongs to an earlier profile; this one starts afresh with "
                           "profile3.xml"),
                  std::string::npos)
            << err;
        EXPECT_EQ(Files(), loaded);
    }
    // Frees profile3.xml. The last record is then C with profile2.xml, so E is given number 3 and
    // the list of names is the same as before.
    m_profiles.Delete(3, false);
    m_profiles.Add(u"E", false);
    EXPECT_EQ(Files(), loaded);
}

TEST_F(ProfilesDataTest, SavesThatCannotBeContinuedAreKeptAsideBeforeANewGameReplacesThem) {
    struct Case {
        const char* what;
        std::string save;
        const char* line; // empty: the save is used
        // Expected level when the save is used; rows whose save is set aside carry -1.
        int level;
    };
    // What the menu counts as no save (level -1 after reading) is kept aside; another level it
    // refuses to continue, and starts no game over it.
    const Case cases[] = {
        {"level 1", "<root_save_data><common_data level_number=\"1\" /></root_save_data>", "", 1},
        {"level 0", "<root_save_data><common_data level_number=\"0\" /></root_save_data>", "", 0},
        {"level -2", "<root_save_data><common_data level_number=\"-2\" /></root_save_data>", "", -2},
        {"level -1", "<root_save_data><common_data level_number=\"-1\" /></root_save_data>",
         "save file without a usable level number", -1},
        {"level beyond int", "<root_save_data><common_data level_number=\"2147483648\" /></root_save_data>",
         "save file without a usable level number", -1},
        {"level below int", "<root_save_data><common_data level_number=\"-2147483649\" /></root_save_data>",
         "save file without a usable level number", -1},
        {"no level", "<root_save_data><common_data /></root_save_data>", "save file without a usable level number", -1},
        {"no save data", "<other />", "save file without save data", -1},
        {"damaged", "<root_save_data><common_data", "damaged save file (malformed XML", -1},
    };
    // Being negative is not what decides: -2 is read and kept, while -1 is the value that means no
    // save. 2147483648 and -2147483649 lie one outside the range of a 32-bit int and count as
    // unusable instead of wrapping round to a valid level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy from the row before, so that each one is kept under the plain .bad name
        // and not a numbered one.
        fs::remove(Folder() / "profile1.xml.bad");
        WriteInFolder("profiles.xml", "<object><object_params>"
                                      "<param name=\"profile\" value=\"A\" param=\"profile1.xml\" />"
                                      "</object_params></object>");
        WriteInFolder("profile1.xml", c.save);
        testing::internal::CaptureStderr();
        m_profiles.Load("profiles.xml");
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(m_profiles.GetCount(), 1);
        const ProfileRecord* record = m_profiles.GetProfile(0);
        if (*c.line == '\0') {
            EXPECT_EQ(err, "");
            EXPECT_EQ(record->levelNumber, c.level);
            EXPECT_NE(record->saveDocument, nullptr);
            // A usable save must stay where it is, byte for byte, even when its level is one the
            // menu will not continue.
            EXPECT_EQ(ReadFileText(Folder() / "profile1.xml"), c.save);
            continue;
        }
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find(std::string("profile1.xml: ") + c.line), std::string::npos) << err;
        EXPECT_NE(err.find("kept as profile1.xml.bad"), std::string::npos) << err;
        EXPECT_EQ(record->levelNumber, -1);
        EXPECT_EQ(record->saveDocument, nullptr);
        EXPECT_FALSE(fs::exists(Folder() / "profile1.xml"));
        // The copy has to hold the complete original text, since the name profile1.xml is now free
        // for a new game.
        EXPECT_EQ(ReadFileText(Folder() / "profile1.xml.bad"), c.save);
    }
}

TEST_F(ProfilesDataTest, NamesFromTheFileAreCutToTheLimit) {
    // The limit is 255 units.
    const std::u16string atLimit(255, u'a');
    // A character of two units across the limit goes whole.
    const std::u16string pairAcross = std::u16string(254, u'b') + u"\U0001F600";
    // pairAcross has 254 + 2 = 256 units. A cut at 255 would keep half of the surrogate pair, so
    // the expected name is 254 units long, one below the limit.
    const struct {
        std::u16string name;
        std::u16string expected;
        bool warns;
    } cases[] = {
        {atLimit, atLimit, false},
        {atLimit + u"z", atLimit, true},
        {std::u16string(50000, u'c'), std::u16string(255, u'c'), true},
        {pairAcross, pairAcross.substr(0, 254), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        // The limit counts UTF-16 units, while the file holds UTF-8, where the last character of
        // pairAcross takes four bytes.
        const std::string name = Utf8FromWide(c.name);
        // The same name is written twice, as the current profile and as the profile's own, so both
        // go through the cut.
        WriteInFolder("profiles.xml", "<object><object_params><param name=\"current_profile\" value=\"" + name +
                                          "\" /><param name=\"profile\" value=\"" + name +
                                          "\" param=\"profile1.xml\" /></object_params></object>");
        CProfilesData profiles;
        profiles.SetFolder(Folder());
        testing::internal::CaptureStderr();
        profiles.Load("profiles.xml");
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(profiles.GetCount(), 1);
        EXPECT_EQ(profiles.GetProfile(0)->name, c.expected);
        // One warning although two values in the file are too long.
        EXPECT_EQ(LineCount(err), c.warns ? 1 : 0) << err;
        // The remembered name is cut alike and still finds its profile.
        EXPECT_EQ(profiles.GetCurrentIndex(), 0);
    }
}

} // namespace
