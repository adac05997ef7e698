// The frame of the game scene: the cursor kind handed to the game cursor, the music choice, the
// focus pulse, a screen's entry dialogue, and the drawing order of every layer and draw hook.
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "game/interface/HintParticles.h"
#include "tests/game/scene/FrameTestLevel.h"
#include "tests/support/GoldenImage.h"

#include <map>
#include <string>
#include <vector>

namespace scenetest {
namespace {

using leveltest::Warnings;
namespace gfx = platform::gfx;

const std::u16string kLevelFile = u"data\\scr_eng\\levels\\demo01.xml";

void PointerAt(int x, int y) {
    GlobalInputState().OnMouseMove(x, y);
}

// ---- Cursor kinds ----

class CursorKindTest : public FrameSceneTest {
protected:
    void SetUp() override {
        FrameSceneTest::SetUp();
        ASSERT_TRUE(m_game->GetCursor().Load(u"cursor/cursor.xml"));
        ASSERT_TRUE(BuildFrameLevel());
        m_level->Update(1000);
    }
    void TearDown() override {
        GlobalInputState().Clear();
        FrameSceneTest::TearDown();
    }
    // The kind the scene hands over for a pointer there, read back from the game.
    int KindAt(int x, int y) {
        PointerAt(x, y);
        m_now += 20;
        m_level->Update(m_now);
        return m_game->Command(kCmdGetCursorKind, 0);
    }
    CScreenItem* Item(const char16_t* id) { return m_level->FindItem(id, -1, false); }
    // Into the hand with the cursor kept, as the panel gives most items.
    void Hold(const char16_t* id) {
        Level().HoldItem(Item(id));
        Level().SetHoldFlags(0, 0, false);
    }
    void SetStage(int stage) { m_level->GetScreenStageTable().SetStage(u"other_screen", stage); }

    std::uint32_t m_now = 1000;
};

TEST_F(CursorKindTest, KindsFromThePointer) {
    FrameLevel& level = Level();
    CContactObject* painting = level.FindContactObject(u"cobj_painting", nullptr);
    const struct {
        const char* what;
        std::function<void()> setup;
        int x;
        int y;
        int kind;
    } rows[] = {
        {"empty floor", [] {}, 500, 640, 0},
        {"the shelf's link", [] {}, 100, 200, 1},
        {"the chest, empty hand", [] {}, 560, 550, 3},
        // The door and the painting react once the find list is done.
        {"the door, before the list is done", [&] { Hold(u"kit_knife"); }, 850, 300, 0},
        {"the door with the knife", [&] { SetStage(1), Hold(u"kit_knife"); }, 850, 300, 3},
        {"the door with the handle", [&] { SetStage(1), Hold(u"kit_handle"); }, 850, 300, 4},
        {"the painting", [&] { SetStage(1); }, 340, 150, 3},
        {"the painting under door terms",
         [&] {
             SetStage(1);
             painting->doorCursorTerms = {{u"chest_open", 0, kApplySet, kCompareEqual}};
         },
         340, 150, 5},
        {"word hint choosing", [&] { level.SetWordHintChoosing(true); }, 500, 640, 6},
        {"a dialogue runs", [&] { level.StartDialog(u"demo01_painting", false, -1); }, 560, 550, 0},
        {"not interactive", [&] { level.SetInteractive(false); }, 560, 550, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.setup();
        EXPECT_EQ(KindAt(row.x, row.y), row.kind);
        // Back to where the table starts.
        level.HoldItem(nullptr);
        SetStage(0);
        painting->doorCursorTerms.clear();
        level.SetWordHintChoosing(false);
        level.CancelDialog();
        level.SetInteractive(true);
        KindAt(500, 640);
    }
}

TEST_F(CursorKindTest, FocusImagesFollowThePointer) {
    FrameLevel& level = Level();
    const EAniObject* chestFocus = level.GetAniObject(level.FindContactObject(u"cobj_chest", nullptr)->focusObject);
    ASSERT_NE(chestFocus, nullptr);
    KindAt(560, 550);
    EXPECT_TRUE(chestFocus->IsVisible());
    EXPECT_EQ(level.HighlightedLink(), -1);
    KindAt(100, 200);
    EXPECT_FALSE(chestFocus->IsVisible());
    EXPECT_EQ(level.HighlightedLink(), level.GetRootScreen()->subScreens[0]->focus.focusObject);
    KindAt(500, 640);
    EXPECT_EQ(level.HighlightedLink(), -1);
}

// An empty-hand use that lights its region hides the focus image and sends the contact light
// once round the region in half a second.
TEST_F(CursorKindTest, ALitUseSendsTheLightRoundItsRegion) {
    FrameLevel& level = Level();
    CContactObject* chest = level.FindContactObject(u"cobj_chest", nullptr);
    ASSERT_NE(chest, nullptr);
    ContactUse* use = nullptr;
    for (ContactUse& each : chest->uses) {
        if (each.itemId == GameScene::kNoneId && !each.regions.empty() && !use)
            use = &each;
    }
    ASSERT_NE(use, nullptr);
    use->lightParticles = true;
    EXPECT_EQ(KindAt(560, 550), 0);
    EXPECT_FALSE(level.GetAniObject(chest->focusObject)->IsVisible());
    const auto* light = dynamic_cast<const EHintParticles*>(level.GetAniObject(level.GetContactLightId()));
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(light->GetCommands().size(), 1u);
    const HintParticleCommand& path = light->GetCommands()[0];
    EXPECT_EQ(path.kind, EHintParticles::kRectPath);
    EXPECT_EQ(path.params[0], static_cast<float>(use->regions[0].left));
    EXPECT_EQ(path.params[3], static_cast<float>(use->regions[0].height));
    EXPECT_EQ(path.params[4], 500.0f);
}

TEST_F(CursorKindTest, ALitItemUnderThePointer) {
    FrameLevel& level = Level();
    // The lamp as a lit item on the paper, its locking terms holding, the list done.
    CScreenItem* lamp = Item(u"kit_lamp");
    lamp->subKind = CScreenItem::kSubKindLighting;
    lamp->lightObject = level.AddAniObject(u"levels/demo01/items/kit_lamp.xml");
    level.GetAniObject(lamp->lightObject)->SetVisible(false);
    lamp->lockTerms = {{u"chest_open", 0, kApplySet, kCompareEqual}};
    const std::u16string name = u"Lamp";
    level.ClearFindList();
    ASSERT_EQ(level.AddFindListEntry(0, lamp->id, lamp->object, &name, true, false, false, 0, lamp), 0);

    EXPECT_EQ(level.FindLitItemAt(450, 420), nullptr); // the list still runs
    SetStage(1);
    EXPECT_EQ(level.FindLitItemAt(450, 420), lamp);
    EXPECT_EQ(level.FindLitItemAt(480, 420), nullptr); // right edge of its region
    EXPECT_EQ(KindAt(450, 420), 8);
    EXPECT_TRUE(level.GetAniObject(lamp->lightObject)->IsVisible());

    // Terms that do not hold, or group collection, light nothing.
    level.GetEventStore().SetEventValue(u"chest_open", 1);
    EXPECT_EQ(level.FindLitItemAt(450, 420), nullptr);
    level.GetEventStore().SetEventValue(u"chest_open", 0);
    level.SetGroupItems({u"x"});
    EXPECT_EQ(level.FindLitItemAt(450, 420), nullptr);
    level.SetGroupItems({});

    // Choosing a word hint, over the lamp's place on the paper.
    int x = 0;
    int y = 0;
    level.GetSlotPositionInt(InterfacePanelScene::kListFind, true, 0, x, y);
    ASSERT_NE(level.HitTestSlot(x, y, 0), -1);
    level.SetWordHintChoosing(true);
    EXPECT_EQ(KindAt(x, y), 7);
}

TEST_F(CursorKindTest, HiddenCursorMenuAndLevelHook) {
    FrameLevel& level = Level();
    EXPECT_EQ(KindAt(100, 200), 1);
    // A held item that hides the cursor, and a hidden cursor: no cursor.
    level.HoldItem(Item(u"kit_handle"));
    level.SetHoldFlags(0, 0, true);
    KindAt(100, 200);
    EXPECT_FALSE(m_game->GetCursor().IsVisible());
    level.HoldItem(nullptr);
    EXPECT_EQ(KindAt(100, 200), 1);
    EXPECT_TRUE(m_game->GetCursor().IsVisible());
    level.SetCursorShown(false);
    KindAt(560, 550);
    EXPECT_FALSE(m_game->GetCursor().IsVisible());
    level.SetCursorShown(true);

    // With the menu open the scene hands nothing over; the menu keeps the normal cursor.
    EXPECT_EQ(KindAt(560, 550), 3);
    level.GetInGameMenu().SetVisible(true, false, false, false);
    EXPECT_EQ(KindAt(100, 200), 0);
    level.GetInGameMenu().SetVisible(false, false, false, false);
    EXPECT_EQ(KindAt(100, 200), 1);
}

// ---- Music ----

class MusicTest : public FrameSceneTest {};

TEST_F(MusicTest, LevelTracksAlternateAndComicsPlayTheFirst) {
    std::vector<int> tracks;
    for (int build = 0; build < 2; ++build) {
        ASSERT_TRUE(BuildFrameLevel());
        Run(1000, 1100);
        tracks.push_back(m_game->Command(kCmdGetMusicTrack, 0));
    }
    EXPECT_EQ(tracks, (std::vector<int>{2, 1}));

    // A level whose first update meets a comics: track 0, then its own once the comics ends.
    const std::string demo = DemoEntry(kLevelFile);
    const std::string aspects = DemoEntry(u"data\\scr_eng\\levels\\demo_aspects.xml");
    const std::size_t from = aspects.find("<comics_data>");
    const std::size_t to = aspects.find("</comics_data>") + std::string("</comics_data>").size();
    ASSERT_NE(from, std::string::npos);
    UsePackFromDemo([](const std::u16string&) { return true; },
                    {{kLevelFile, DemoLevelWith("</level>", aspects.substr(from, to - from) + "</level>")}});
    ASSERT_TRUE(BuildFrameLevel());
    m_level->PlayComics(u"demo_comics");
    ASSERT_TRUE(m_level->IsComicsPlaying());
    m_level->Update(1000);
    EXPECT_EQ(m_game->Command(kCmdGetMusicTrack, 0), 0);
    m_level->StopComics();
    Run(1020, 1200);
    EXPECT_EQ(m_game->Command(kCmdGetMusicTrack, 0), 2);
    // A comics later in the level goes back to track 0.
    m_level->PlayComics(u"demo_comics");
    Run(1220, 1240);
    EXPECT_EQ(m_game->Command(kCmdGetMusicTrack, 0), 0);
}

// ---- Focus pulse and entry dialogues ----

class FrameStepTest : public FrameSceneTest {
protected:
    void SetUp() override {
        FrameSceneTest::SetUp();
        ASSERT_TRUE(BuildFrameLevel());
    }
};

TEST_F(FrameStepTest, FocusPulse) {
    FrameLevel& level = Level();
    level.ResetFocusPulse();
    // The first call only starts the pulse; then (sin(t / 1000 * 5) / 2 + 0.5) * 255, truncated.
    const struct {
        std::uint32_t now;
        int alpha;
    } rows[] = {{1000, 0}, {1100, 188}, {1628, 127}, {2000, 5}, {2300, 154}};
    for (const auto& row : rows) {
        level.UpdateFocusPulse(row.now);
        EXPECT_EQ(level.FocusAlpha(), row.alpha) << row.now;
    }
    level.ResetFocusPulse();
    EXPECT_EQ(level.FocusAlpha(), 0);
    level.UpdateFocusPulse(5000);
    EXPECT_EQ(level.FocusAlpha(), 0);
    level.UpdateFocusPulse(5100);
    EXPECT_EQ(level.FocusAlpha(), 188);
}

TEST_F(FrameStepTest, EntryDialogueAfterHalfASecond) {
    FrameLevel& level = Level();
    Run(1000, 1000);
    ASSERT_TRUE(level.GoToScreen(u"id_yard", -1, nullptr, false, false));
    CGameScreen* yard = level.GetCurrentScreen();
    level.Update(2000);
    EXPECT_FALSE(level.IsInteractive());
    EXPECT_EQ(yard->dialogTimer, 2000);
    Run(2020, 2500);
    EXPECT_FALSE(level.IsDialogRunning());
    EXPECT_FALSE(yard->dialogStarted);
    level.Update(2501);
    EXPECT_TRUE(level.IsDialogRunning());
    EXPECT_TRUE(yard->dialogStarted);

    // Once per screen: back in the room and in the yard again, nothing more.
    level.CancelDialog();
    level.SetInteractive(true);
    level.GoToScreen(u"id_room", -1, nullptr, false, false);
    Run(2520, 2600);
    level.GoToScreen(u"id_yard", -1, nullptr, false, false);
    Run(2620, 3600);
    EXPECT_FALSE(level.IsDialogRunning());
    EXPECT_TRUE(level.IsInteractive());

    // A screen without one never stops interaction.
    CGameScreen* shelf = GameScene::FindScreen(u"id_shelf", level.GetRootScreen());
    level.GoToScreen(u"id_shelf", -1, nullptr, false, false);
    Run(3620, 4400);
    EXPECT_TRUE(level.IsInteractive());
    EXPECT_TRUE(shelf->dialogStarted);
}

TEST_F(FrameStepTest, AnEntryDialogueThatCannotStartGivesInteractionBack) {
    FrameLevel& level = Level();
    Run(1000, 1000);
    ASSERT_TRUE(level.GoToScreen(u"id_yard", -1, nullptr, false, false));
    level.GetCurrentScreen()->dialogId = u"demo01_no_such_dialogue";
    level.Update(2000);
    EXPECT_FALSE(level.IsInteractive());
    const auto warnings = Warnings([&] { Run(2020, 2600); });
    EXPECT_TRUE(level.IsInteractive());
    EXPECT_FALSE(level.IsDialogRunning());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("id_yard"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("demo01_no_such_dialogue"), std::string::npos) << warnings[0];
}

TEST_F(FrameStepTest, TheFrameCarriesATakenItemToTheInventory) {
    FrameLevel& level = Level();
    Run(1000, 1000);
    ASSERT_TRUE(level.GoToScreen(u"id_shelf", -1, nullptr, false, false));
    CScreenItem* handle = level.FindItem(u"kit_handle", -1, true);
    ASSERT_TRUE(level.TakeItemById(u"kit_handle", false));
    EXPECT_TRUE(level.IsTakeInProgress());
    // While it flies, changes that wait for a quiet moment are refused.
    EXPECT_FALSE(level.GoToScreen(u"id_room", -1, nullptr, false, true));

    std::uint32_t now = 1020;
    for (; now < 12000 && !level.GetTakenItems().empty(); now += 20) {
        // Its line is ended as a click would.
        if (level.IsDialogRunning() && !level.IsDialogFadingOut())
            level.FinishDialog(now);
        level.Update(now);
    }
    EXPECT_TRUE(level.GetTakenItems().empty());
    EXPECT_EQ(handle->state, CScreenItem::kStateCollected);
    EXPECT_EQ(level.GetItemCount(InterfacePanelScene::kListInventory), 1);
    EXPECT_FALSE(level.IsTakeInProgress());
    EXPECT_TRUE(level.GoToScreen(u"id_room", -1, nullptr, false, true));
}

TEST_F(FrameStepTest, TheDiaryHoldsTheScreen) {
    FrameLevel& level = Level();
    level.ResetFocusPulse();
    level.Update(1000);
    level.Update(1100);
    const std::uint8_t alpha = level.FocusAlpha();
    level.DnevnikScene::SetOpen(true, &m_game->GetDialogSystem(), &level.GetEventStore(), -1);
    ASSERT_TRUE(level.IsDiaryOpen());
    level.Update(1200);
    EXPECT_EQ(level.FocusAlpha(), alpha);
}

} // namespace
} // namespace scenetest
