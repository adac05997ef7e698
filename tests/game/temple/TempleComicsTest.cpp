// The temple's comics phases and the end of the level: the side save first, then level 11; a
// trip that cannot be saved keeps the player in the temple.
#include "engine/core/ProfilesData.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/temple/TempleLevelTestEnv.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace templetest {
namespace {

// Checks how entering a screen, showing it or ending a comics moves the temple between its modes,
// comics states and entry commands. The tests set those three values directly, call one handler
// and read them back together with the story events. ReadyForTheTrip prepares the state in which
// the next entry to id_room4 writes the side save and then changes the target scene. ComicsFields
// derives from TestTemple to form a pointer to the comics state, through which SetComics writes
// it.
struct ComicsFields : TestTemple {
    static constexpr auto kComicsState = &ComicsFields::m_comicsState;
};

class TempleComicsTest : public TempleLevelTest {
protected:
    void Enter(const char16_t* screen) {
        const std::u16string id(screen);
        // The handler takes the screen's name by pointer, so the string has to be a local that
        // outlives the call.
        Temple().OnScreenEntered(&id);
    }
    void SetComics(int state) { Temple().*ComicsFields::kComicsState = state; }
    std::filesystem::path SideSave() { return m_host.UserFolder("Vorrel Demo") / "profile1_save_temple.xml"; }
    int WideEvent(const char16_t* name) { return m_host.Game().GetDialogSystem().GetEventValue(name); }
    // The treu comics has ended: the next entry is the end of the level.
    void ReadyForTheTrip() {
        // An entry to id_room4 with this event still at 0 can start the first visit's comics, as
        // the table of entries below shows.
        SetEvent(u"room3_comics", 1);
        Temple().SetMode(CLevel10_Temple::kModeComics);
        // State and command carry the same number on purpose: a command that belongs to another
        // phase is left waiting, as command 1 is in state 0 in the table below.
        SetComics(1);
        Temple().SetEntryCommand(1);
    }
};

TEST_F(TempleComicsTest, TheEndOfTheLevelWritesTheSideSaveThenGoesToLevel11) {
    ASSERT_TRUE(Build(0, true));
    ASSERT_TRUE(ArriveAt(u"id_room"));
    // Kept to prove that the trip changed the target, and that it did not point at level 11 from
    // the start.
    const int sceneBefore = m_host.Game().Command(kCmdGetTargetScene, 0);
    // A nonzero value, so that the 0 read afterwards can only come from the trip's reset.
    m_host.Game().Command(kCmdSetSceneParameter, 5);
    ReadyForTheTrip();
    Enter(u"id_room4");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeComics);
    EXPECT_EQ(Temple().GetComicsState(), 2);
    EXPECT_EQ(Event(u"room5_opened"), 1);
    EXPECT_EQ(Event(u"find_father"), 2);
    EXPECT_EQ(WideEvent(u"return_to_temple_from_indeez2"), 1);
    EXPECT_EQ(WideEvent(u"indeez_return_key"), 1);
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 0);
    EXPECT_EQ(m_host.Game().Command(kCmdGetTargetScene, 0), kSceneLevel11IndiansReturn);
    EXPECT_NE(sceneBefore, kSceneLevel11IndiansReturn);

    TiXmlDocument side;
    ASSERT_TRUE(side.LoadFile(SideSave().string().c_str()));
    const TiXmlElement* root = side.FirstChildElement("root_save_data");
    ASSERT_NE(root, nullptr);
    const TiXmlElement* user = root->FirstChildElement("user_data");
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->Attribute("state"), "1");
    // The file holds the advanced state 2 and not the 1 set up before the entry, so the state must
    // move on before the save is written.
    EXPECT_STREQ(user->Attribute("comics_state"), "2");
    // The events are searched for in the raw text, so the check does not depend on which element
    // holds them.
    std::ostringstream text;
    text << std::ifstream(SideSave()).rdbuf();
    EXPECT_NE(text.str().find("room5_opened"), std::string::npos);
    EXPECT_NE(text.str().find("find_father"), std::string::npos);
}

TEST_F(TempleComicsTest, ATripThatCannotBeSavedKeepsThePlayerInTheTemple) {
    const struct {
        const char* name;
        bool dropProfile;
        const char* warning;
    } cases[] = {{"save refused", false, "could not be written"}, {"no profile", true, "no current profile"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT returns from the function it stands in. The lambda limits that to one
        // case, and the remaining cases still run.
        [&] {
            ASSERT_TRUE(Build(0, true));
            ASSERT_TRUE(ArriveAt(u"id_room"));
            // Each case starts with nothing at this path. A regular file left here would keep
            // create_directories from making the folder that blocks the save.
            std::filesystem::remove_all(SideSave());
            if (c.dropProfile)
                m_host.Game().GetProfiles().ClearRecords();
            else
                std::filesystem::create_directories(SideSave()); // a folder where the file must go
            // A trip would reset this to 0, so the 5 must still be there after a refusal.
            m_host.Game().Command(kCmdSetSceneParameter, 5);
            const int target = m_host.Game().Command(kCmdGetTargetScene, 0);
            ReadyForTheTrip();
            ::testing::internal::CaptureStderr();
            Enter(u"id_room4");
            const std::string warnings = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.name << ": " << warnings;
            // A refusal goes back from the comics mode to the room but keeps the comics state and
            // the command at 1. Those two are what let the next entry try the trip again.
            EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom) << c.name;
            EXPECT_EQ(Temple().GetComicsState(), 1) << c.name;
            EXPECT_EQ(Temple().GetScreenEntryCommand(), 1) << c.name;
            EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 5) << c.name;
            EXPECT_EQ(m_host.Game().Command(kCmdGetTargetScene, 0), target) << c.name;
            EXPECT_NE(WideEvent(u"return_to_temple_from_indeez2"), 1) << c.name;
            EXPECT_NE(Event(u"find_father"), 2) << c.name;
            if (c.dropProfile)
                return;
            // The way clears: the next entry makes the trip.
            std::filesystem::remove_all(SideSave());
            Enter(u"id_room4");
            EXPECT_TRUE(std::filesystem::is_regular_file(SideSave()));
            EXPECT_EQ(m_host.Game().Command(kCmdGetTargetScene, 0), kSceneLevel11IndiansReturn);
            // The command stays 1 after a successful trip too, so it cannot tell a trip made from
            // one refused.
            EXPECT_EQ(Temple().GetScreenEntryCommand(), 1);
        }();
    }
}

TEST_F(TempleComicsTest, EntriesStartAndFinishTheComicsPhases) {
    const struct {
        const char* name;
        const char16_t* screen;
        int room3Comics;
        int comicsState;
        // A command that is used up becomes -1, except after the return: state 2 with command 2
        // leaves 3, the value that starts the red room collection when the screen is shown.
        int command;
        int modeAfter;
        int comicsAfter;
        int commandAfter;
        bool arrow;
    } cases[] = {
        {"first red room entry", u"id_room4", 0, 3, -1, CLevel10_Temple::kModeComics, 0, -1, false},
        {"later red room entry", u"id_room4", 1, 3, -1, CLevel10_Temple::kModeRoom, 3, -1, false},
        {"start comics ended", u"id_room4", 1, 0, 0, CLevel10_Temple::kModeRoom, 0, -1, false},
        {"after-return comics ended", u"id_room4", 1, 2, 2, CLevel10_Temple::kModeRoom, 2, 3, true},
        {"a command for another phase stays", u"id_room3", 1, 0, 1, CLevel10_Temple::kModeRoom, 0, 1, false},
        {"key item arrived", u"id_room3", 1, 3, 1234, CLevel10_Temple::kModeComics, 1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {
            ASSERT_TRUE(Build(0, true));
            SetEvent(u"room3_comics", c.room3Comics);
            SetComics(c.comicsState);
            Temple().SetEntryCommand(c.command);
            // Switched off first, so an allowed arrow can only be the work of the entry.
            Temple().GetChangeScreenArrow().SetAllowed(false);
            Enter(c.screen);
            EXPECT_EQ(Temple().GetLevelMode(), c.modeAfter) << c.name;
            EXPECT_EQ(Temple().GetComicsState(), c.comicsAfter) << c.name;
            EXPECT_EQ(Temple().GetScreenEntryCommand(), c.commandAfter) << c.name;
            EXPECT_EQ(Temple().GetChangeScreenArrow().IsAllowed(), c.arrow) << c.name;
            // The first row starts at 0 and shows that the entry marks its comics as seen; in the
            // other rows the 1 must survive.
            EXPECT_EQ(Event(u"room3_comics"), 1) << c.name;
        }();
    }
    // The key item ends its taking as collected.
    const CScreenItem* key = Temple().FindItemById(u"kit_01__3", 1, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->state, CScreenItem::kStateCollected);
}

TEST_F(TempleComicsTest, AComicsEndReEntersWithItsCommand) {
    // In comics mode, states 0 to 2 pass on their own number as the command, 3 passes on 777 and 4
    // passes on none. In the two other modes tried, the command stays -1 whatever the state. Only
    // state 2 leads to another screen, id_room4.
    const struct {
        int mode;
        int comicsState;
        int command;
        const char16_t* screen;
    } cases[] = {
        {CLevel10_Temple::kModeComics, 0, 0, u"id_room2"},  {CLevel10_Temple::kModeComics, 1, 1, u"id_room2"},
        {CLevel10_Temple::kModeComics, 2, 2, u"id_room4"},  {CLevel10_Temple::kModeComics, 3, 777, u"id_room2"},
        {CLevel10_Temple::kModeComics, 4, -1, u"id_room2"}, {CLevel10_Temple::kModeClosingTitle, 3, -1, u"id_room2"},
        {CLevel10_Temple::kModeBlue, 1, -1, u"id_room2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.comicsState << " in " << c.mode);
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().GoToScreen(u"id_room2", -1, nullptr, false, false);
            ASSERT_TRUE(ArriveAt(u"id_room2"));
            Temple().SetMode(c.mode);
            SetComics(c.comicsState);
            Temple().OnComicsEnd();
            // The command is read before the arrival, because the entry can use it up.
            EXPECT_EQ(Temple().GetScreenEntryCommand(), c.command) << c.comicsState << " in " << c.mode;
            Temple().SetMode(CLevel10_Temple::kModeRoom);
            EXPECT_TRUE(ArriveAt(c.screen)) << c.comicsState << " in " << c.mode;
        }();
    }
}

TEST_F(TempleComicsTest, TheRedRoomCollectionStartsAtTheFadeInAfterTheReturn) {
    // Only 3 may start the collection; 2 is its nearest neighbour and -1 means no command.
    for (const int command : {3, -1, 2}) {
        SCOPED_TRACE(command);
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().SetEntryCommand(command);
            const std::u16string id(u"id_room4");
            // Called without an entry before it, so the start depends on the command alone.
            Temple().OnScreenShown(&id);
            const bool started = command == 3;
            EXPECT_EQ(Event(u"start_collect_gudget_in_red_room"), started ? 1 : 0) << command;
            EXPECT_EQ(Temple().IsGroupModeActive(), started) << command;
            // The start uses the command up, so showing the screen again finds no 3 to act on;
            // other commands are left as they were.
            EXPECT_EQ(Temple().GetScreenEntryCommand(), started ? -1 : command) << command;
            EXPECT_EQ(CueOn(u"загорается аура"), started) << command;
        }();
    }
}

} // namespace
} // namespace templetest
