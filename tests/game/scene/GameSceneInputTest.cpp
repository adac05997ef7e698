// Input on the demo level: the order in which a press is offered to the menu, the diary, the
// title card, the dialogue panel, the minigame panel and the panel before the screen logic; the
// right press, Escape and window closing, the scene messages, the menu's and the gadget's events,
// pausing and the hover title.
#include "engine/audio/SoundMaster.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/scene/Button.h"
#include "game/frontend/MMBaseScene.h"
#include "game/frontend/MMOptionsScene.h"
#include "platform/Input.h"
#include "tests/game/scene/InputRecordingLevel.h"
#include "tests/support/ButtonCentre.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace scenetest {
namespace {

class GameSceneInputTest : public InputLevelTest {};

// A point of the room that lies on nothing: no item, contact object, link or panel.
constexpr int kEmptyX = 512;
constexpr int kEmptyY = 300;

// ---- The order of a press ----

TEST_F(GameSceneInputTest, APressReachesTheScreenOnlyWhenNothingBeforeTakesIt) {
    struct Row {
        const char* what;
        std::function<void(GameSceneInputTest&)> setUp;
        int result;
        bool reachedScreen;
    };
    const Row rows[] = {
        {"nothing in the way", [](GameSceneInputTest&) {}, 0, true},
        {"the menu open",
         [](GameSceneInputTest& t) { t.Level().GetInGameMenu().SetVisible(true, false, false, false); }, -1, false},
        {"the diary open", [](GameSceneInputTest& t) { t.Level().OnDiaryButton(true); }, -1, false},
        {"the title card running",
         [](GameSceneInputTest& t) {
             TiXmlDocument document;
             document.Parse(R"(<init_data><level_title font_filename="demo01_title.xml"/></init_data>)");
             ASSERT_TRUE(t.Level().GetLevelTitle().Read(document.RootElement()));
         },
         -1, false},
        {"a dialogue running", [](GameSceneInputTest& t) { ASSERT_TRUE(t.StartDialog(u"demo01_painting")); }, 1, false},
        // In a minigame's strip the line keeps to its box: the board around it is the player's, and
        // the screen logic waits for the line.
        {"a line in the strip's layout, pressed off its box",
         [](GameSceneInputTest& t) {
             ASSERT_TRUE(t.StartDialog(u"demo01_painting"));
             t.Level().SetDialogMode(1, true);
         },
         0, false},
        {"not interactive", [](GameSceneInputTest& t) { t.Level().SetInteractive(false); }, 0, false},
        {"the cursor hidden", [](GameSceneInputTest& t) { t.Level().SetCursorVisible(false); }, 0, false},
        {"a hint choice", [](GameSceneInputTest& t) { t.Level().SetWordHintState(InterfacePanelScene::kHintChoosing); },
         0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        row.setUp(*this);
        Level().TakeCalls();
        EXPECT_EQ(Level().OnLButtonDown(kEmptyX, kEmptyY, 0), row.result);
        const std::vector<std::string> reached{"move 512 300"};
        EXPECT_EQ(Level().TakeCalls(), row.reachedScreen ? reached : std::vector<std::string>{});
    }
}

TEST_F(GameSceneInputTest, APressSeedsTheGeneratorWithTheProductOfItsCoordinates) {
    const int points[][2] = {{0, 500}, {700, 0}, {3, 7}, {1023, 767}, {-4, 5}};
    for (const auto& point : points) {
        Level().OnLButtonDown(point[0], point[1], 0);
        const int drawn = RandomInt();
        SeedRandom(static_cast<std::uint32_t>(point[0] * point[1]));
        EXPECT_EQ(drawn, RandomInt()) << point[0] << " " << point[1];
    }
    // The menu takes the press whole, after the seed.
    Level().GetInGameMenu().SetVisible(true, false, false, false);
    Level().OnLButtonDown(0, 300, 0);
    const int drawn = RandomInt();
    SeedRandom(0);
    EXPECT_EQ(drawn, RandomInt());
}

TEST_F(GameSceneInputTest, APressOnThePanelDuringADialogueFinishesItOnceAndActsThere) {
    CScreenItem* vase = Item(u"obj_vase");
    GiveItem(vase);
    // As in the demo level's layout: a finished dialogue ends at once.
    Level().SetFadeOutOnFinish(false);
    ASSERT_TRUE(StartDialog(u"demo01_painting"));
    Level().TakeCalls();
    int x = 0;
    int y = 0;
    InventoryPlace(0, x, y);
    ASSERT_TRUE(Level().IsPointOnPanel(x, y, false));

    EXPECT_EQ(Level().OnLButtonDown(x, y, 0), 1);
    EXPECT_FALSE(Level().IsDialogRunning());
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"dialogue end 0", "move 0 0"}));
    // The panel took the item into the hand.
    EXPECT_EQ(Level().GetHeldItem(), vase);
}

TEST_F(GameSceneInputTest, APressOnTheMinigamePanelDuringADialogueCancelsItAndReachesTheButton) {
    Level().EMinigameHelpScene::SetShown(true, true);
    EButton* menu = HelpButton(Level().GetMainMenuButton());
    ASSERT_NE(menu, nullptr);
    const auto [x, y] = testsupport::ButtonCentre(*menu).value();
    // The pointer rests on the button, as the window keeps it.
    GlobalInputState().OnMouseMove(x, y);
    Level().OnMouseMove(x, y, 0);
    ASSERT_TRUE(StartDialog(u"demo01_painting"));
    Level().TakeCalls();

    EXPECT_GE(Level().OnLButtonDown(x, y, 0), 0);
    EXPECT_FALSE(Level().IsDialogRunning());
    // The dropped line gives the scene its input back (the level's own end of a read line is not
    // told), and the hover follows the pointer.
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"move " + std::to_string(x) + " " + std::to_string(y)}));
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_EQ(menu->GetState(), EButton::kStatePressed);
    GlobalInputState().Clear();
}

// The pointer came to rest on the side panel's MENU while the loading screen showed, where the
// level heard nothing: made current, the level hears where it rests, and MENU takes a press there
// without a move.
TEST_F(GameSceneInputTest, ALevelMadeCurrentLightsTheButtonUnderTheRestingPointer) {
    Level().EMinigameHelpScene::SetShown(true, true);
    EButton* menu = HelpButton(Level().GetMainMenuButton());
    ASSERT_NE(menu, nullptr);
    const auto [x, y] = testsupport::ButtonCentre(*menu).value();
    GlobalInputState().OnMouseMove(x, y);
    ASSERT_EQ(menu->GetState(), EButton::kStateNormal);
    Level().TakeCalls();

    Level().OnBecameCurrent();
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"move " + std::to_string(x) + " " + std::to_string(y)}));
    Level().OnLButtonDown(x, y, 0);
    EXPECT_EQ(menu->GetState(), EButton::kStatePressed);
}

TEST_F(GameSceneInputTest, PanelAnswersTwoThreeAndFourEndThePress) {
    CScreenItem* vase = Item(u"obj_vase");
    CScreenItem* book = Item(u"obj_book");
    GiveItem(vase);
    GiveItem(book);
    int first[2];
    int second[2];
    InventoryPlace(0, first[0], first[1]);
    InventoryPlace(1, second[0], second[1]);
    int empty[2];
    InventoryPlace(5, empty[0], empty[1]);

    // 3: the press takes an inventory item into the hand.
    EXPECT_EQ(Level().OnLButtonDown(second[0], second[1], 0), 0);
    EXPECT_EQ(Level().GetHeldItem(), book);
    // 4: a press on an empty place of the row puts it back.
    EXPECT_EQ(Level().OnLButtonDown(empty[0], empty[1], 0), 0);
    EXPECT_EQ(Level().GetHeldItem(), nullptr);
    // 2: an inventory item chosen for the word hint.
    Level().SetWordHintState(InterfacePanelScene::kHintChoosing);
    EXPECT_EQ(Level().OnLButtonDown(first[0], first[1], 0), 0);
    Level().SetWordHintState(InterfacePanelScene::kHintCharging);
    // In group collection the item taken by the press is dropped again.
    Level().SetGroupItems({u"obj_clock"});
    EXPECT_EQ(Level().OnLButtonDown(first[0], first[1], 0), 0);
    EXPECT_EQ(Level().GetHeldItem(), nullptr);
    // None of them reached the screen.
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{});
}

TEST_F(GameSceneInputTest, SecondPressAndReleaseGoToTheMenuWhileItIsOpen) {
    EXPECT_EQ(Level().OnLButtonDown2(kEmptyX, kEmptyY, 0), -1);
    EXPECT_EQ(Level().OnLButtonUp(kEmptyX, kEmptyY, 0), -1);
    CInGameMenuScene& menu = Level().GetInGameMenu();
    menu.SetVisible(true, false, false, false);
    EXPECT_EQ(Level().OnLButtonDown2(kEmptyX, kEmptyY, 0), menu.OnLButtonDown2(kEmptyX, kEmptyY, 0));
    EXPECT_EQ(Level().OnLButtonUp(kEmptyX, kEmptyY, 0), menu.OnLButtonUp(kEmptyX, kEmptyY, 0));
}

// ---- Right press ----

TEST_F(GameSceneInputTest, ARightPressEmptiesTheHand) {
    CScreenItem* vase = Item(u"obj_vase");
    GiveItem(vase);
    Level().SetHeldItem(vase, false, false);
    ASSERT_EQ(Level().GetHeldItem(), vase);
    EXPECT_EQ(Level().OnRButtonDown(kEmptyX, kEmptyY, 0), 0);
    EXPECT_EQ(Level().GetHeldItem(), nullptr);
    // The item goes back to its place.
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 1);

    // Not during a dialogue, whose page the press turns.
    Level().SetHeldItem(vase, false, false);
    ASSERT_TRUE(StartDialog(u"demo01_painting"));
    EXPECT_EQ(Level().OnRButtonDown(kEmptyX, kEmptyY, 0), 0);
    EXPECT_EQ(Level().GetHeldItem(), vase);

    // The title card refuses it; the open diary answers with its buttons' result.
    TiXmlDocument document;
    document.Parse(R"(<init_data><level_title font_filename="demo01_title.xml"/></init_data>)");
    ASSERT_TRUE(Level().GetLevelTitle().Read(document.RootElement()));
    EXPECT_EQ(Level().OnRButtonDown(kEmptyX, kEmptyY, 0), -1);
    Level().GetLevelTitle().Reset();
    Level().EQelDialogScene::CancelDialog();
    Level().OnDiaryButton(true);
    EXPECT_EQ(Level().OnRButtonDown(kEmptyX, kEmptyY, 0), -1);
    EXPECT_EQ(Level().GetHeldItem(), vase);
}

// ---- Escape, the menu button and window closing ----

class GameSceneMenuTest : public InputLevelTest {
protected:
    CInGameMenuScene& Menu() { return Level().GetInGameMenu(); }
    void Escape() { Level().OnKeyDown(platform::input::kVkEscape, 0); }
    // Plays a comics of the aspects' demo level.
    void PlayComics() {
        TiXmlDocument document;
        const std::string text = DemoEntry(u"data\\scr_eng\\levels\\demo_aspects.xml");
        ASSERT_FALSE(text.empty());
        document.Parse(text.c_str());
        ASSERT_TRUE(Level().ParseComicsData(document.RootElement()));
        Level().PlayComics(u"demo_comics");
        ASSERT_TRUE(Level().IsComicsPlaying());
    }
    // The exit screen's first question is the one for leaving, the second for closing.
    bool ShowsCloseQuestion() {
        CMMBaseScene* exit = Menu().GetScreen(CInGameMenuScene::kExitScreen);
        return exit && exit->GetText(0) && !exit->GetText(0)->visible && exit->GetText(1)->visible;
    }
};

TEST_F(GameSceneMenuTest, EscapeOpensTheMenuAndClosesItFromItsMainScreen) {
    Escape();
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_FALSE(Menu().IsExitOnly());
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kMainScreen);
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{"menu opened"});
    // Message 35: the open menu holds the game itself.
    EXPECT_EQ(Level().OnMessage(kMsgKeepRunningWhenInactive, 0), 1);

    // From another screen Escape goes back to the main screen first.
    Menu().ShowScreen(CInGameMenuScene::kExitScreen, false);
    Escape();
    EXPECT_TRUE(Menu().IsVisible());
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kMainScreen);
    Escape();
    EXPECT_FALSE(Menu().IsVisible());
    // The closed event follows the main screen's fade.
    for (std::uint32_t now = 1000; now <= 1400 && Menu().IsOpen(); now += 20)
        Menu().Update(now);
    EXPECT_FALSE(Menu().IsOpen());
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{"menu closed"});
    EXPECT_EQ(Level().OnMessage(kMsgKeepRunningWhenInactive, 0), -1);
}

TEST_F(GameSceneMenuTest, EscapeDoesNothingOverTheDiaryOrAComicsButClosingTheWindowAsksToLeave) {
    Level().OnDiaryButton(true);
    Escape();
    EXPECT_FALSE(Menu().IsOpen());
    Level().OnMessage(kMsgCloseWindow, 0);
    EXPECT_FALSE(Menu().IsOpen());
    Level().OnDiaryButton(false);

    PlayComics();
    Escape();
    EXPECT_FALSE(Menu().IsOpen());
    Level().OnMainMenuButton(true, 0);
    EXPECT_FALSE(Menu().IsOpen());
    Level().TakeCalls();
    Level().OnMessage(kMsgCloseWindow, 0);
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_TRUE(Menu().IsExitOnly());
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kExitScreen);
    EXPECT_TRUE(ShowsCloseQuestion());
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"dialogue end 0", "move 0 0", "menu opened"}));
}

TEST_F(GameSceneMenuTest, ClosingTheWindowEndsADialogueOrTurnsTheOpenMenuToTheQuestion) {
    ASSERT_TRUE(StartDialog(u"demo01_painting"));
    Level().TakeCalls();
    Level().OnMessage(kMsgCloseWindow, 0);
    EXPECT_FALSE(Level().IsDialogRunning());
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_TRUE(Menu().IsExitOnly());
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"dialogue end 0", "move 0 0", "menu opened"}));

    // With the menu open on its main screen: straight to the question, no new notice.
    Menu().SetVisible(false, false, false, false);
    Menu().SetVisible(true, false, false, false);
    ASSERT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kMainScreen);
    Level().OnMessage(kMsgCloseWindow, 0);
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kExitScreen);
    EXPECT_TRUE(Menu().IsExitOnly());
    EXPECT_TRUE(ShowsCloseQuestion());
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{});
}

TEST_F(GameSceneMenuTest, TheMenuOpensOnlyWhenTheLevelAllowsIt) {
    Level().SetInteractive(false);
    Escape();
    EXPECT_FALSE(Menu().IsOpen());
    Level().SetInteractive(true);
    // The minigame panel's main-menu button arrives as event 257 of the scene's own publisher.
    event_system::CEvent button(257);
    EXPECT_TRUE(Level().OnEvent(static_cast<event_system::CEventPublisher*>(&Level()), &button));
    EXPECT_TRUE(Menu().IsOpen());
}

// The end of a session saves only when leaving through the menu could: with the menu open, or
// where the level would open it now.
TEST_F(GameSceneMenuTest, TheLevelMayBeSavedWhereTheMenuIsOpenOrWouldOpen) {
    struct Row {
        const char* what;
        bool interactive;
        bool menuInEveryStep;
        bool menuOpen;
        bool allowed;
    };
    const Row rows[] = {
        {"the room taking input", true, false, false, true},
        {"a step that takes no input", false, false, false, false},
        {"the level's own rule opens the menu", false, true, false, true},
        // Losing the focus opens it over a level that takes no input.
        {"the menu open", false, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        Level().menuInEveryStep = row.menuInEveryStep;
        Level().SetInteractive(row.interactive);
        if (row.menuOpen) {
            Level().OnPause(true);
            ASSERT_TRUE(Menu().IsOpen());
        }
        EXPECT_EQ(Level().IsSaveAllowedNow(), row.allowed);
    }
}

// ---- Messages ----

TEST_F(GameSceneInputTest, MessagesTheSceneAnswers) {
    SoundCueTable& cues = Level().GetLevelCues();
    ASSERT_TRUE(cues.Play(GameScene::kCueDiary));
    const CSfxItem* diary = cues.Cue(cues.FindCue(GameScene::kCueDiary));
    ASSERT_NE(diary, nullptr);
    EXPECT_EQ(Level().OnMessage(kMsgDeactivated, 0), -1);
    EXPECT_FALSE(GlobalSoundMaster().IsPlaying(diary->Sound()));
    EXPECT_EQ(Level().OnMessage(kMsgActivated, 0), -1);
    EXPECT_TRUE(GlobalSoundMaster().IsPlaying(diary->Sound()));

    EXPECT_EQ(Level().OnMessage(kMsgCrashSave, 0), -1);
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{"save (profile) 0"});
    EXPECT_EQ(Level().OnMessage(kMsgKeepRunningWhenInactive, 0), -1);
    EXPECT_EQ(Level().OnMessage(kMsgDisplayModeChanged, 0), -1);
    EXPECT_EQ(Level().OnMessage(99, 0), -1);
}

// ---- Pausing ----

TEST_F(GameSceneInputTest, LosingTheFocusOpensTheMenuWithoutNotice) {
    Level().SetHoverTitle(u"chest");
    Level().OnPause(true);
    EXPECT_TRUE(Level().GetInGameMenu().IsOpen());
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsHoverTitleShown());
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{});
    // Coming back leaves the game paused behind the menu.
    Level().OnPause(false);
    EXPECT_FALSE(Level().IsInteractive());

    // Over the open diary, or when the level refuses, no menu; the scene still pauses.
    struct Row {
        const char* what;
        bool diary;
        bool levelAllows;
    };
    for (const Row row : {Row{"diary", true, false}, Row{"level", false, false}}) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        if (row.diary)
            Level().OnDiaryButton(true);
        Level().pauseMenu = row.levelAllows;
        Level().OnPause(true);
        EXPECT_FALSE(Level().GetInGameMenu().IsOpen());
        EXPECT_FALSE(Level().IsInteractive());
        Level().OnPause(false);
        EXPECT_TRUE(Level().IsInteractive());
    }
}

// ---- Events ----

TEST_F(GameSceneInputTest, EventsOfTheMenu) {
    CInGameMenuScene& menu = Level().GetInGameMenu();
    event_system::CEvent opened(CInGameMenuScene::kEventOpened);
    event_system::CEvent closed(CInGameMenuScene::kEventClosed);
    EXPECT_TRUE(Level().OnEvent(&menu, &opened));
    EXPECT_TRUE(Level().OnEvent(&menu, &closed));
    EXPECT_EQ(Level().TakeCalls(), (std::vector<std::string>{"menu opened", "menu closed"}));

    // Leaving: the save's result goes back to the menu.
    for (const bool saved : {true, false}) {
        Level().saveResult = saved;
        CInGameMenuEvent request(CInGameMenuScene::kEventSaveRequest, u"profile3.xml");
        EXPECT_TRUE(Level().OnEvent(&menu, &request));
        EXPECT_EQ(request.m_saved, saved);
        EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{"save profile3.xml 0"});
    }
}

TEST_F(GameSceneInputTest, VolumeSlidersReachTheCuesAndTheProfile) {
    CInGameMenuScene& menu = Level().GetInGameMenu();
    SoundCueTable& cues = Level().GetLevelCues();
    ASSERT_TRUE(cues.Play(GameScene::kCueDiary));
    const int sound = cues.Cue(cues.FindCue(GameScene::kCueDiary))->Sound();

    // No current profile: the cues take the volume, nothing is stored.
    ASSERT_EQ(m_game->GetCurrentProfile(), nullptr);
    CMMOptionsSceneEvent sounds(CInGameMenuScene::kEventSoundVolume, 30);
    EXPECT_TRUE(Level().OnEvent(&menu, &sounds));
    EXPECT_FLOAT_EQ(GlobalSoundMaster().GetVolume(sound), 0.3f);

    ASSERT_NE(m_game->GetProfiles().Add(u"A", true), -1);
    ProfileRecord* profile = m_game->GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    CMMOptionsSceneEvent louder(CInGameMenuScene::kEventSoundVolume, 80);
    Level().OnEvent(&menu, &louder);
    EXPECT_EQ(profile->settings.soundVolume, 80);
    EXPECT_FLOAT_EQ(GlobalSoundMaster().GetVolume(sound), 0.8f);
    // The effects slider leaves the level's plain sounds alone.
    CMMOptionsSceneEvent effects(CInGameMenuScene::kEventSfxVolume, 10);
    Level().OnEvent(&menu, &effects);
    EXPECT_EQ(profile->settings.sfxVolume, 10);
    EXPECT_EQ(profile->settings.soundVolume, 80);
    EXPECT_FLOAT_EQ(GlobalSoundMaster().GetVolume(sound), 0.8f);
    // A slider event of another type is ignored.
    event_system::CEvent plain(CInGameMenuScene::kEventSfxVolume);
    EXPECT_TRUE(Level().OnEvent(&menu, &plain));
    EXPECT_EQ(profile->settings.sfxVolume, 10);
}

TEST_F(GameSceneInputTest, EventsOfTheGadgetAndOfTheMinigamePanel) {
    CGudget& gadget = Level().GetGudget();
    event_system::CEvent value(3);
    gadget.Publish(&gadget, &value);
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{"gadget value 0"});
    // Event 3 of another sender is not the gadget's.
    Level().OnEvent(&Level().GetInGameMenu(), &value);
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{});

    // The minigame panel's diary button opens the diary through the scene's own publisher.
    Level().SetDiaryOpen(true);
    EXPECT_TRUE(Level().IsDiaryOpen());
    EXPECT_FALSE(Level().IsInteractive());
}

// ---- Hover ----

TEST_F(GameSceneInputTest, TheHoverTitleNamesWhatThePointerRestsOn) {
    const CContactObject* chest = Level().FindContactObject(u"cobj_chest", nullptr);
    ASSERT_NE(chest, nullptr);
    const LevelRect chestRegion = chest->uses[0].regions[0];
    const CSubScreen& shelf = *Level().GetCurrentScreen()->subScreens[0];
    const LevelRect shelfRegion = shelf.regions[0];
    const CContactObject* door = Level().FindContactObject(u"cobj_door", nullptr);
    const LevelRect doorRegion = door->uses[0].regions[0];

    struct Row {
        const char* what;
        int x;
        int y;
        std::u16string title;
    };
    const Row rows[] = {
        {"the chest", chestRegion.left, chestRegion.top, chest->uses[0].title},
        {"the chest's right edge", chestRegion.left + chestRegion.width, chestRegion.top, u""},
        {"the shelf's link", shelfRegion.left + 1, shelfRegion.top + 1, shelf.titles[0].title},
        // While the find list runs only contact objects for that stage react.
        {"the door", doorRegion.left + 5, doorRegion.top + 5, u""},
        {"nothing", kEmptyX, kEmptyY, u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Level().OnMouseMove(row.x, row.y, 0);
        EXPECT_EQ(Level().GetHoverTitle(), row.title);
        EXPECT_EQ(Level().IsHoverTitleShown(), !row.title.empty());
    }
    ASSERT_FALSE(chest->uses[0].title.empty());

    // Once the list is done the door takes the knife; an open door takes nothing.
    Level().GetScreenStageTable().SetStage(std::u16string(ScreenStageTable::kOtherScreen), 1);
    Level().OnMouseMove(doorRegion.left + 5, doorRegion.top + 5, 0);
    EXPECT_EQ(Level().GetHoverTitle(), door->uses[0].title);
    ASSERT_FALSE(door->uses[0].title.empty());
    Level().GetEventStore().SetEventValue(u"door_open", 1);
    Level().OnMouseMove(doorRegion.left + 5, doorRegion.top + 5, 0);
    EXPECT_FALSE(Level().IsHoverTitleShown());
    // Contact objects switched off, or a dialogue running: no title.
    Level().SetCollectByClick(false);
    Level().OnMouseMove(chestRegion.left, chestRegion.top, 0);
    EXPECT_FALSE(Level().IsHoverTitleShown());
    Level().SetCollectByClick(true);
    ASSERT_TRUE(StartDialog(u"demo01_painting"));
    Level().OnMouseMove(chestRegion.left, chestRegion.top, 0);
    EXPECT_FALSE(Level().IsHoverTitleShown());
}

// ---- Parts of the press ----

TEST_F(GameSceneInputTest, GesturesForReactions) {
    const int rows[][2] = {{0, -1}, {1, -1}, {2, 4}, {3, 0}, {-1, 0}, {7, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(GameScene::GestureForReaction(row[0]), row[1]) << row[0];
}

TEST_F(GameSceneInputTest, VisibleFindIdsAndBusyContactObjects) {
    std::vector<std::u16string> ids{u"stale"};
    const int count = Level().CollectVisibleFindIds(ids);
    EXPECT_EQ(count, static_cast<int>(ids.size()));
    for (const PanelFindListEntry& entry : Level().GetFindList()) {
        if (entry.item && entry.shown) {
            EXPECT_NE(std::find(ids.begin(), ids.end(), entry.item->id), ids.end());
        }
    }
    EXPECT_EQ(std::find(ids.begin(), ids.end(), u"stale"), ids.end());

    EXPECT_EQ(Level().CountBusyContactObjects(), 0);
    CContactObject* chest = Level().FindContactObject(u"cobj_chest", nullptr);
    chest->actionState = CContactObject::kActionMove;
    EXPECT_EQ(Level().CountBusyContactObjects(), 1);
    chest->actionState = CContactObject::kActionAnimateNow;
    EXPECT_EQ(Level().CountBusyContactObjects(), 0);
}

TEST_F(GameSceneInputTest, TheNeedItemCueAsksTheLevel) {
    Level().PlayNeedItemCue(u"cobj_door");
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{"need item cobj_door"});
    // Not on this screen, or no use that holds: the level is not asked.
    Level().PlayNeedItemCue(u"cobj_well");
    Level().GetEventStore().SetEventValue(u"door_open", 1);
    Level().PlayNeedItemCue(u"cobj_door");
    EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{});
}

} // namespace
} // namespace scenetest
