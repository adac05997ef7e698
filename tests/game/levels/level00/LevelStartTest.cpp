// The prologue's start: a fresh level against one that a saved game follows, its parameters,
// the start dialogue and the tutorial's offer.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "game/interface/DiaryBooks.h"
#include "tests/game/levels/level00/LevelTestEnv.h"

namespace level00test {
namespace {

TEST_F(LevelTest, FreshStartAgainstRestore) {
    const struct {
        const char* name;
        bool applySave;
        int stage;
        int expectedStage;
        bool comics;
        int marker;
        bool interactive;
        int bookmarks;
    } cases[] = {
        {"fresh at play", false, 0, 0, false, CLevel00_Raskopki21::kMarkerStartDialogue, true, 1},
        {"fresh at the comics", false, 1, 1, true, CLevel00_Raskopki21::kMarkerStartDialogue, false, 1},
        {"no stage given", false, -1, 0, false, CLevel00_Raskopki21::kMarkerStartDialogue, true, 1},
        {"restored at play", true, 0, 0, false, CLevel00_Raskopki21::kMarkerIdle, true, 0},
        // Init leaves a stage a save follows to the save's reading, which shuts the room for the
        // comics it restarts (LevelSaveTest).
        {"restored at the comics", true, 1, 1, false, CLevel00_Raskopki21::kMarkerIdle, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EGameDialogSystem& game = m_host.Game().GetDialogSystem();
        game.SetEventValue(u"open_bookmarks_state", 0);
        m_host.Game().Command(kCmdResetDiaryBooks, 0);
        ASSERT_TRUE(Build(c.applySave, c.stage));
        EXPECT_EQ(m_warnings, std::vector<std::string>{});
        EXPECT_EQ(Level().GetStage(), c.expectedStage);
        EXPECT_EQ(Level().IsIntroSuppressed(), c.applySave);
        EXPECT_EQ(Level().IsComicsPlaying(), c.comics);
        EXPECT_EQ(Level().GetStartMarker(), c.marker);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
        EXPECT_EQ(game.GetEventValue(u"open_bookmarks_state"), c.bookmarks);
        // The diary's books get their first pages only on a fresh start.
        EXPECT_EQ(Level().HasUnreadPages(), !c.applySave);
        // The level's own objects are there either way.
        EXPECT_NE(Level().GetBlackScreen(), -1);
        EXPECT_NE(Level().GetWhiteScreen(), -1);
        EXPECT_NE(Level().GetSparks(), -1);
        EXPECT_NE(Level().GetStars(), -1);
        for (const int place : Level().GetDarkPlaces())
            EXPECT_NE(place, -1);
        EXPECT_EQ(Level().GetLevelCues().CueCount(), 12 + 11);
        // Only a fresh level listens to its timed save (and takes it as its own).
        event_system::CEvent save(CAutoSaveHelper::kEventSave);
        CAutoSaveHelper& autoSave = Level().GetAutoSave();
        EXPECT_EQ(autoSave.Publish(static_cast<event_system::CEventPublisher*>(&autoSave), &save), c.applySave ? 0 : 1);
    }
}

TEST_F(LevelTest, ParametersReachTheMinigamePanelAndTheGameScene) {
    ASSERT_TRUE(Build(false));
    // The level has no keys of its own: the minigame panel sees its key (and keeps its period
    // whatever the file says), the scene its own.
    Level().SetHintPeriod(1234);
    EXPECT_TRUE(Level().OnParam("minigame_hint_time", "4321", ""));
    EXPECT_EQ(Level().GetPeriod(), 60000);
    Level().OnParam("level_filename", "levels/other.xml", "");
    EXPECT_EQ(Level().GetLevelFileName(), "levels/other.xml");
    Level().OnParam("time_show_finding_object", "0", "");
    EXPECT_EQ(Level().GetTimeShowFinding(), 500);
    Level().OnParam("time_show_finding_object", "750ms", "");
    EXPECT_EQ(Level().GetTimeShowFinding(), 750);
}

TEST_F(LevelTest, StartDialogueThenTheTutorialIsOfferedASecondAfterItEnds) {
    ASSERT_TRUE(Build(false));
    Pass();
    EXPECT_EQ(Level().GetStartMarker(), CLevel00_Raskopki21::kMarkerIdle);
    EXPECT_TRUE(Level().IsDialogRunning());
    EXPECT_EQ(Event(u"after_start_comics"), 1);
    // The phrase ends by itself.
    ASSERT_TRUE(PassUntil([&] { return !Level().IsDialogRunning(); }));
    EXPECT_EQ(Event(u"after_start_comics"), 2);
    const int ended = Level().GetStartDialogueEnd();
    EXPECT_NE(ended, -1);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().GetTutorial().IsActive());
    while (static_cast<int>(m_now) - ended <= 1000) {
        EXPECT_EQ(Event(u"after_start_comics"), 2);
        Pass();
    }
    Pass();
    EXPECT_EQ(Event(u"after_start_comics"), 3);
    ASSERT_TRUE(PassUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }, 200));
    // The menu stays open to the player while the tutorial runs.
    EXPECT_TRUE(Level().CanOpenInGameMenu(false));
}

// The hint button pressed while the start dialogue runs: the press ends the line, whose end locks
// the panel for the tutorial's offer, and asks for no hint. A choice opened there stayed on under
// the question, its button locked, and after a yes it kept the find the tutorial points at from being
// taken.
TEST_F(LevelTest, TheHintPressedOverTheStartDialogueOpensNoChoice) {
    ASSERT_TRUE(Build(false));
    Pass();
    ASSERT_TRUE(Level().IsDialogRunning());
    GlobalInputState().OnMouseMove(227, 719);
    Level().OnMouseMove(227, 719, 0);
    Pass();
    Level().OnLButtonDown(227, 719, 1);
    Level().OnLButtonUp(227, 719, 0);
    PassFor(200);
    EXPECT_FALSE(Level().IsDialogRunning());
    EXPECT_GE(Event(u"after_start_comics"), 2);
    EXPECT_FALSE(Level().IsWordHintChoosing());
    ASSERT_TRUE(PassUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }, 2000));
    EXPECT_FALSE(Level().IsWordHintChoosing());
    GlobalInputState().Clear();
}

// Started in the comics stage, the start dialogue waits for the comics: their end enters the room,
// and its entry says it. Said at the first frame, under the comics, it once left the stage at the
// comics for good, their frame drawn over the room.
TEST_F(LevelTest, AStartInTheComicsSaysTheStartDialogueInTheRoomAfterThem) {
    ASSERT_TRUE(Build(false, CLevel00_Raskopki21::kComicsStage));
    Pass();
    EXPECT_TRUE(Level().IsComicsPlaying());
    EXPECT_FALSE(Level().IsDialogRunning());
    EXPECT_EQ(Event(u"after_start_comics"), 0);
    // The comics' next button, pressed until they end.
    for (int page = 0; page < 60 && Level().IsComicsPlaying(); ++page) {
        PassFor(500);
        Level().OnMouseMove(940, 730, 0);
        Level().OnLButtonDown(940, 730, 1);
        Level().OnLButtonUp(940, 730, 0);
    }
    ASSERT_FALSE(Level().IsComicsPlaying());
    ASSERT_TRUE(PassUntil([&] { return Level().GetStage() == 0; }, 3000));
    ASSERT_TRUE(PassUntil([&] { return Event(u"after_start_comics") == 1; }, 3000));
    EXPECT_TRUE(Level().IsDialogRunning());
}

TEST_F(LevelTest, TheTutorialsAnswersReachTheLevel) {
    const struct {
        const char* name;
        int x, y;
        int rukzak;
        bool finished;
        bool dialogue;
        // A yes gives the buttons back, and with them the scene; a line holds the scene.
        bool interactive;
    } cases[] = {
        {"yes", 430, 350, 0, false, false, true},
        {"no", 590, 350, 0, true, false, true},
        {"no with the backpack moved", 590, 350, 1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(false));
        Pass();
        Level().CancelDialog();
        SetEvent(u"rukzak_state", c.rukzak);
        Level().SetInteractive(false);
        CTutorialScene& tutorial = Level().GetTutorial();
        tutorial.Start();
        ASSERT_TRUE(PassUntil([&] { return tutorial.IsAskingQuestion(); }));
        tutorial.OnLButtonDown(c.x, c.y, 1);
        PassFor(100);
        EXPECT_EQ(Event(u"tutorial_skip"), c.finished ? 1 : 0);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
        EXPECT_EQ(Level().IsDialogRunning(), c.dialogue);
        EXPECT_EQ(Level().CanOpenInGameMenu(false), !c.finished);
    }
}

} // namespace
} // namespace level00test
