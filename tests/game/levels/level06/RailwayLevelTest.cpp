// The railway's frame: building, start modes, the routing by mode, comics hand-offs, screen
// entries and the gates.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level06/Level06Names.h"
#include "tests/game/levels/level06/RailwayTestEnv.h"

namespace level06test {
namespace {

using namespace level06;

TEST_F(RailwayTest, BuildsQuietlyWithItsObjectsAndCues) {
    ASSERT_TRUE(Build(false, Level006Scene_Railroad::kModeRoom));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Level006Scene_Railroad::kModeRoom);
    // The level's cues follow the game scene's, in their table's order, with their loop flags.
    const SoundCueTable& cues = Level().GetLevelCues();
    const int first = cues.CueCount() - static_cast<int>(std::size(kCues));
    for (int i = 0; i < static_cast<int>(std::size(kCues)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cues.FindCue(kCues[i].name), first + i);
        ASSERT_NE(cues.Cue(first + i), nullptr);
        EXPECT_EQ(cues.Cue(first + i)->Loop(), kCues[i].flags == 4);
    }
}

TEST_F(RailwayTest, StartModeTable) {
    const struct {
        int mode;
        bool applySave;
        int modeAfter;
        bool comics;
        bool interactive;
        bool rules;
        bool warned;
    } cases[] = {
        {Level006Scene_Railroad::kModeRoom, false, 0, false, true, false, false},
        {Level006Scene_Railroad::kModePuzzle, false, 1, false, false, true, false},
        {Level006Scene_Railroad::kModeStartComics, false, 2, true, true, false, false},
        {Level006Scene_Railroad::kModeFinishComics, false, 3, true, true, false, false},
        // A restored level opens nothing itself.
        {Level006Scene_Railroad::kModePuzzle, true, 1, false, true, false, false},
        // No stored value: the room; one no mode answers: the room, with a warning.
        {-1, false, 0, false, true, false, false},
        {7, false, 0, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.applySave ? " restored" : ""));
        TearDown();
        SetUp();
        ASSERT_TRUE(Build(c.applySave, c.mode));
        EXPECT_EQ(Level().GetMode(), c.modeAfter);
        EXPECT_EQ(Level().IsComicsPlaying(), c.comics);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
        EXPECT_EQ(Said(kDlgRules), c.rules);
        bool warned = false;
        for (const std::string& line : Warnings())
            warned = warned || line.find("start mode") != std::string::npos;
        EXPECT_EQ(warned, c.warned);
        // The first update starts the start dialogue in every mode.
        Pass();
        EXPECT_TRUE(Said(kDlgStart));
        EXPECT_EQ(Event(kEvStartDialog), 1);
        EXPECT_EQ(Event(kEvTakeAllItems), 1);
    }
}

TEST_F(RailwayTest, AfterTheStartComicsTheNextScreenEntryOpensTheRoom) {
    ASSERT_TRUE(Build(false, Level006Scene_Railroad::kModeStartComics));
    Pass();
    Level().OnComicsEnd();
    EXPECT_EQ(Level().GetStartComicsReturn(), 0);
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Level006Scene_Railroad::kModeRoom; }, 1500));
    EXPECT_EQ(Level().GetStartComicsReturn(), -1);
    EXPECT_TRUE(Level().IsInteractive());
    // Nothing is asked of the game.
    EXPECT_EQ(m_host.Game().Command(kCmdGetTargetScene, 0), kSceneNone);
}

TEST_F(RailwayTest, TheComicsPlayersEventsStopAndFadeTheSteam) {
    ASSERT_TRUE(Build(false, Level006Scene_Railroad::kModeFinishComics));
    Pass();
    event_system::CEvent lastSlide(0);
    event_system::CEvent fading(1);
    event_system::CEvent other(2);
    auto* self = static_cast<event_system::CEventPublisher*>(&Level());
    EXPECT_TRUE(Level().OnEvent(self, &lastSlide));
    EXPECT_TRUE(Level().IsLastSlideReached());
    EXPECT_FALSE(Level().IsComicsFading());
    // From another sender the codes mean something else.
    int stranger = 0;
    Level().OnEvent(&stranger, &fading);
    EXPECT_FALSE(Level().IsComicsFading());
    EXPECT_TRUE(Level().OnEvent(self, &fading));
    EXPECT_TRUE(Level().IsComicsFading());
    EXPECT_TRUE(Level().IsObjectFading(Level().GetSteam()));
    PassFor(600);
    EXPECT_EQ(Level().GetAniObject(Level().GetSteam())->GetAlpha(), 0);
    // A press after the last slide clears the steam at once.
    Level().OnLButtonDown(500, 300, 1);
    EXPECT_EQ(Level().GetAniObject(Level().GetSteam())->GetAlpha(), 0);
}

// The menu shows over the room, but the open diary is drawn alone: nothing of the menu over it.
TEST_F(RailwayTest, TheOpenDiaryIsDrawnAloneWithoutTheMenu) {
    ASSERT_TRUE(Build(true, Level006Scene_Railroad::kModeRoom));
    CInGameMenuScene& menu = Level().GetInGameMenu();
    const auto room = DrawnFrame();
    ASSERT_FALSE(room.empty());
    menu.SetVisible(true, false, false, false);
    EXPECT_TRUE(DrawnFrame() != room) << "the menu shows over the room";
    menu.SetVisible(false, false, false, false);

    Level().SetOpen(true, &m_host.Game().GetDialogSystem(), &Level().GetEventStore(), -1);
    ASSERT_TRUE(Level().IsDiaryOpen());
    const auto diary = DrawnFrame();
    EXPECT_TRUE(diary != room);
    menu.SetVisible(true, false, false, false);
    EXPECT_TRUE(DrawnFrame() == diary) << "nothing of the menu over the diary";
}

TEST_F(RailwayTest, GatesOfTheMenuAndTheCursor) {
    ASSERT_TRUE(Build(false, Level006Scene_Railroad::kModePuzzle));
    // The rules dialogue runs: the menu follows the generic answer.
    EXPECT_FALSE(Level().CanOpenInGameMenu(false));
    EXPECT_TRUE(Level().CanOpenInGameMenu(true));
    Pass();
    Level().CancelDialog();
    EXPECT_TRUE(Level().CanOpenInGameMenu(false));
    TearDown();
    SetUp();
    ASSERT_TRUE(Build(false, Level006Scene_Railroad::kModeRoom));
    EXPECT_FALSE(Level().CanOpenInGameMenu(false));
    EXPECT_TRUE(Level().CanOpenInGameMenu(true));
    // A collect screen emptied marks the level's event.
    Level().OnScreenItemsCollected(u"id_scr_yard");
    EXPECT_EQ(Event(kEvTakeAllItems), 2);
}

} // namespace
} // namespace level06test
