// The scene's answers to its aspects: dialogues starting and ending, the back, diary and close
// buttons, the panel's buttons switching the scene, and the cursor and back-button flags.
#include "engine/audio/SoundMaster.h"
#include "engine/core/InputState.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/DiaryBooks.h"
#include "game/interface/InterfaceRegistration.h"
#include "tests/game/scene/InputRecordingLevel.h"

#include <functional>
#include <string>
#include <vector>

namespace scenetest {
namespace {

class GameSceneBridgesTest : public InputLevelTest {
protected:
    bool CueIsPlaying(std::u16string_view cue) {
        SoundCueTable& cues = Level().GetLevelCues();
        const CSfxItem* item = cues.Cue(cues.FindCue(cue));
        return item && GlobalSoundMaster().IsPlaying(item->Sound());
    }
    // The comics of the demo's aspects level, read as a level reads its own.
    void ReadDemoComics() {
        TiXmlDocument document;
        const std::string text = DemoEntry(u"data\\scr_eng\\levels\\demo_aspects.xml");
        document.Parse(text.c_str());
        ASSERT_TRUE(Level().ParseComicsData(document.RootElement()));
    }
    EButton* BackButton() {
        std::vector<int> handles;
        Level().GetBackButtonObjects(&handles);
        for (const int handle : handles) {
            if (auto* button = dynamic_cast<EButton*>(Level().GetAniObject(handle)))
                return button;
        }
        return nullptr;
    }
};

TEST_F(GameSceneBridgesTest, ADialogueHoldsTheSceneUntilItEnds) {
    Level().InterfacePanelScene::SetButtonsEnabled(false, true);
    GlobalInputState().OnMouseMove(321, 123);
    Level().SetFadeOutOnFinish(false);
    ASSERT_TRUE(Level().StartDialog(u"demo01_painting", false));
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(Level().IsPanelEnabled());

    Level().InterfacePanelScene::SetButtonsEnabled(false, true);
    Level().FinishDialog(2000);
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_TRUE(Level().IsPanelEnabled());
    // The hover catches up with the pointer at once.
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"dialogue end 2000", "move 321 123"}));
    EXPECT_FALSE(Level().IsInventoryOpen());
}

TEST_F(GameSceneBridgesTest, ARecipeCompletedByADialogueShowsInTheInventoryForAWhile) {
    Level().completeRecipe = true;
    Level().SetFadeOutOnFinish(false);
    ASSERT_TRUE(Level().StartDialog(u"demo01_painting", false));
    Level().FinishDialog(0);
    EXPECT_TRUE(Level().IsInventoryOpen());
    EXPECT_TRUE(Level().IsInventoryAutoReturn());
}

TEST_F(GameSceneBridgesTest, TheBackButtonLeadsToTheParentAndOnTopOnlyReportsTheEntry) {
    CGameScreen* room = Level().GetCurrentScreen();
    Level().OnBackButton(100);
    // The entry's default lets the hover catch up.
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"entered none", "move 0 0"}));
    EXPECT_EQ(Level().GetCurrentScreen(), room);

    // From the shelf: nothing while a dialogue runs or while leaving is blocked; then back to
    // the study at once.
    Level().UseScreen(room->subScreens[0]->GetScreen());
    ASSERT_TRUE(Level().StartDialog(u"demo01_painting", false));
    Level().OnBackButton(100);
    Level().EQelDialogScene::CancelDialog();
    Level().SetGroupItems({u"obj_clock"});
    Level().OnBackButton(100);
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{});
    EXPECT_NE(Level().GetCurrentScreen(), room);
    Level().SetGroupItems({});
    Level().OnBackButton(100);
    EXPECT_EQ(Level().GetCurrentScreen(), room);
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"entered id_room", "move 0 0"}));
}

TEST_F(GameSceneBridgesTest, TheBackButtonFlagHidesTheButtonAndKeepsThePanel) {
    EButton* back = BackButton();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(Level().IsBackButtonActive());
    Level().SetBackButtonActive(false);
    EXPECT_FALSE(Level().IsBackButtonActive());
    EXPECT_FALSE(back->IsVisible());
    EXPECT_TRUE(Level().IsPanelVisible());
    Level().SetBackButtonActive(true);
    EXPECT_TRUE(back->IsVisible());
    EXPECT_TRUE(back->IsEnabled());
}

TEST_F(GameSceneBridgesTest, TheDiaryButtonOpensAndClosesTheDiary) {
    Level().OnDiaryButton(true);
    EXPECT_TRUE(Level().IsDiaryOpen());
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(CueIsPlaying(GameScene::kCueDiary));

    Level().InterfacePanelScene::StartDiaryHighlight();
    Level().EMinigameHelpScene::StartDiaryHighlight();
    Level().OnCloseButton();
    EXPECT_FALSE(Level().IsDiaryOpen());
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsDiaryOpenOverMinigame());
    // Nothing left unread: both diary buttons stop calling.
    ASSERT_FALSE(Level().HasUnreadPages());
    EXPECT_FALSE(Level().InterfacePanelScene::IsDiaryHighlighted());
    EXPECT_FALSE(Level().GetParticleSystem(Level().GetDiarySparkles())->IsRunning());
}

// With the game's diary books, as the game starts them.
class GameSceneDiaryBooksTest : public GameSceneBridgesTest {
protected:
    void SetUp() override {
        game::RegisterInterfaceModule();
        GameSceneBridgesTest::SetUp();
    }
    void BeforeBuild() override {
        CDiaryBooks* books = game::GameDiaryBooks();
        ASSERT_NE(books, nullptr);
        ASSERT_TRUE(books->InitBook(IDiaryBooks::Book::Bookmarks));
        ASSERT_TRUE(books->InitBook(IDiaryBooks::Book::History));
    }
};

TEST_F(GameSceneDiaryBooksTest, UnreadPagesKeepTheDiaryButtonCalling) {
    Level().OnDiaryButton(true);
    ASSERT_NE(Level().GetCurrentTab(), kDiaryTabBookmarks);
    // New pages while the diary shows another tab stay unread.
    m_game->GetDialogSystem().SetEventValue(u"open_bookmarks_state", 1);
    Level().OpenTabPages(kDiaryTabBookmarks, 2, &m_game->GetDialogSystem(), false);
    ASSERT_TRUE(Level().HasUnreadPages());
    ASSERT_TRUE(Level().InterfacePanelScene::IsDiaryHighlighted());
    Level().OnDiaryButton(false);
    EXPECT_FALSE(Level().IsDiaryOpen());
    EXPECT_TRUE(Level().HasUnreadPages());
    EXPECT_TRUE(Level().InterfacePanelScene::IsDiaryHighlighted());
}

TEST_F(GameSceneBridgesTest, TheDiaryStaysShutDuringAComics) {
    ASSERT_NO_FATAL_FAILURE(ReadDemoComics());
    Level().PlayComics(u"demo_comics");
    ASSERT_TRUE(Level().IsComicsPlaying());
    Level().OnDiaryButton(true);
    EXPECT_FALSE(Level().IsDiaryOpen());
    EXPECT_TRUE(Level().IsInteractive());
}

// A comics takes the screen and every press, and no diary closes under it: one open as the comics
// starts closes first. Opened over a minigame that has been left, or in the room, its closing
// leaves the hidden side panel without buttons; over a minigame still open, it gives them back.
TEST_F(GameSceneBridgesTest, ADiaryOpenAsAComicsStartsClosesFirst) {
    ASSERT_NO_FATAL_FAILURE(ReadDemoComics());
    const struct {
        const char* opened;
        bool overMinigame;
        bool minigameLeft;
    } rows[] = {{"in the room", false, false}, {"over a minigame left", true, true}, {"over a minigame", true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.opened);
        if (row.overMinigame) {
            Level().EnterMinigame(false);
            Level().EMinigameHelpScene::SetDiaryOpen(true);
            ASSERT_TRUE(Level().IsDiaryOpenOverMinigame());
        }
        Level().OnDiaryButton(true);
        ASSERT_TRUE(Level().IsDiaryOpen());
        if (row.minigameLeft)
            Level().LeaveMinigame(false);
        Level().PlayComics(u"demo_comics");
        ASSERT_TRUE(Level().IsComicsPlaying());
        EXPECT_FALSE(Level().IsDiaryOpen());
        EXPECT_FALSE(Level().IsDiaryOpenOverMinigame());
        EXPECT_TRUE(Level().IsInteractive());
        auto* diaryButton = dynamic_cast<EButton*>(Level().GetAniObject(Level().EMinigameHelpScene::GetDiaryButton()));
        ASSERT_NE(diaryButton, nullptr);
        EXPECT_EQ(diaryButton->IsEnabled(), row.overMinigame && !row.minigameLeft);
        Level().StopComics();
        Level().LeaveMinigame(false);
    }
}

// The hint button stays enabled while the cursor hides, under the open diary's page, a comics'
// text box and a minigame's side panel (the railway's puzzle leaves the panel in place under it):
// a press there is theirs, and asks for no hint, neither under them nor when the panel shows
// again.
TEST_F(GameSceneBridgesTest, APressOnTheHintButtonUnderWhatCoversThePanelAsksForNoHint) {
    ASSERT_NO_FATAL_FAILURE(ReadDemoComics());
    const struct {
        const char* cover;
        std::function<void()> open;
        std::function<void(std::uint32_t)> update;
        std::function<void()> close;
    } rows[] = {
        {"the open diary", [&] { Level().OnDiaryButton(true); }, [&](std::uint32_t now) { Level().Update(now); },
         [&] { Level().OnDiaryButton(false); }},
        {"a minigame's side panel", [&] { Level().EMinigameHelpScene::SetShown(true, true); },
         [&](std::uint32_t now) { Level().Update(now); }, [&] { Level().EMinigameHelpScene::SetShown(false, true); }},
        {"a comics", [&] { Level().PlayComics(u"demo_comics"); }, [&](std::uint32_t now) { Level().UpdateComics(now); },
         [&] { Level().StopComics(); }},
    };
    constexpr int kHintX = 227;
    constexpr int kHintY = 719;
    std::uint32_t now = 1000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cover);
        Level().SetHintState(0, true);
        Level().SetCursorVisible(true, true);
        Level().Update(now += 20);
        ASSERT_EQ(Level().GetWordHintState(), Level().kHintReady);
        row.open();
        Level().SetCursorVisible(false, true);
        GlobalInputState().OnMouseMove(kHintX, kHintY);
        Level().OnMouseMove(kHintX, kHintY, 0);
        Level().OnLButtonDown(kHintX, kHintY, 1);
        Level().OnLButtonUp(kHintX, kHintY, 0);
        for (int i = 0; i < 5; ++i)
            row.update(now += 20);
        row.close();
        Level().SetCursorVisible(true, true);
        for (int i = 0; i < 5; ++i)
            Level().Update(now += 20);
        EXPECT_FALSE(Level().IsWordHintChoosing());
        EXPECT_EQ(Level().GetWordHintState(), Level().kHintReady);
        EXPECT_FALSE(Level().WordHintButton()->IsChecked());
    }
    GlobalInputState().Clear();
}

TEST_F(GameSceneBridgesTest, ThePanelsButtonsAndTheCursorSwitchTheScene) {
    Level().EnableButtons(false);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsPanelEnabled());
    EXPECT_FALSE(Level().IsInteractionAllowed());
    Level().EnableButtons(true);
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_TRUE(Level().IsPanelEnabled());

    // The cursor: only when told does the panel follow.
    Level().SetCursorVisible(false);
    EXPECT_FALSE(Level().IsCursorVisible());
    EXPECT_TRUE(Level().IsPanelEnabled());
    // Hidden, the level decides, then the gadget (not flown in yet).
    EXPECT_FALSE(Level().IsInteractionAllowed());
    Level().SetCursorVisible(true, true);
    EXPECT_TRUE(Level().IsPanelEnabled());
    Level().SetCursorVisible(false, true);
    EXPECT_FALSE(Level().IsPanelEnabled());
    Level().SetCursorVisible(true);
    EXPECT_TRUE(Level().IsInteractionAllowed());
    EXPECT_FALSE(Level().IsPanelEnabled());
}

} // namespace
} // namespace scenetest
