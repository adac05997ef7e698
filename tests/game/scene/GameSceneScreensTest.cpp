// Screen changes on the demo level: the hooks a level hears at once and through the black
// overlay, when the scene is not interactive, what refuses a change, clicks on regions and
// arrows, the levels' own rectangles and the screen animations.
#include "engine/core/InputState.h"
#include "engine/scene/Button.h"
#include "tests/game/scene/FrameTestLevel.h"

#include <string>
#include <vector>

namespace scenetest {
namespace {

using Calls = std::vector<FrameLevel::HookCall>;

const std::u16string kScreensLevelFile = u"data\\scr_eng\\levels\\demo01.xml";

class ScreenChangeTest : public FrameSceneTest {
protected:
    void SetUp() override {
        FrameSceneTest::SetUp();
        ASSERT_TRUE(BuildFrameLevel());
        m_level->Update(1000);
        Level().hooks.clear();
    }
    const std::u16string& CurrentId() { return *m_level->GetCurrentScreenId(); }
    CScreenItem* Item(const char16_t* id) { return m_level->FindItem(id, -1, true); }
};

TEST_F(ScreenChangeTest, AtOnce) {
    FrameLevel& level = Level();
    EXPECT_TRUE(level.GoToScreen(u"id_shelf", -1, nullptr, false, false));
    EXPECT_EQ(level.hooks, (Calls{{"change id_room id_shelf -1", 1000}, {"entered id_shelf", 1000}}));
    EXPECT_EQ(CurrentId(), u"id_shelf");
    EXPECT_EQ(level.GetCurrentScreenIndex(), 0);

    // Unknown ids and no id change nothing.
    level.hooks.clear();
    EXPECT_FALSE(level.GoToScreen(u"id_nowhere", -1, nullptr, false, false));
    EXPECT_FALSE(level.GoToScreen(u"id_nowhere", 500, nullptr, false, false));
    EXPECT_FALSE(level.ChangeScreen(nullptr, -1, nullptr, false, false));
    // A tree that does not hold the id.
    EXPECT_FALSE(
        level.GoToScreen(u"id_yard", -1, GameScene::FindScreen(u"id_shelf", level.GetRootScreen()), false, false));
    EXPECT_TRUE(level.hooks.empty());
    EXPECT_EQ(CurrentId(), u"id_shelf");
}

TEST_F(ScreenChangeTest, ThroughBlack) {
    FrameLevel& level = Level();
    EXPECT_TRUE(level.GoToScreen(u"id_shelf", 500, nullptr, false, false));
    EXPECT_EQ(CurrentId(), u"id_room"); // the switch waits for the overlay

    std::vector<std::uint32_t> notInteractive;
    std::uint8_t alphaMid = 0;
    std::uint8_t alphaAtSwitch = 0;
    for (std::uint32_t now = 1001; now <= 2100; ++now) {
        level.Update(now);
        if (!level.IsInteractive())
            notInteractive.push_back(now);
        const std::uint8_t alpha = level.GetAniObject(level.GetBlackOverlay())->GetAlpha();
        if (now == 1250)
            alphaMid = alpha;
        if (now == 1502)
            alphaAtSwitch = alpha;
    }
    // T1 1 ms from its first update (1001), T2 500 ms, T3 500 ms.
    EXPECT_EQ(level.hooks, (Calls{{"change id_room id_shelf 500", 1000},
                                  {"change id_room id_shelf -1", 1502},
                                  {"entered id_shelf", 1502},
                                  {"shown id_shelf", 2002}}));
    ASSERT_FALSE(notInteractive.empty());
    EXPECT_EQ(notInteractive.front(), 1002u);
    EXPECT_EQ(notInteractive.back(), 2001u);
    EXPECT_EQ(notInteractive.size(), 1000u);
    EXPECT_GT(alphaMid, 100);
    EXPECT_LT(alphaMid, 160);
    EXPECT_GE(alphaAtSwitch, 250);
    EXPECT_EQ(level.GetAniObject(level.GetBlackOverlay())->GetAlpha(), 0);
    EXPECT_EQ(CurrentId(), u"id_shelf");
}

// From the request on: in the passes before the first step what the change's entry sets up is
// not there yet (a comics stage ends there), so nothing acts and nothing is saved (the in-game
// menu, the timed save and the session's end all ask) until the fade back in is over.
TEST_F(ScreenChangeTest, ThroughBlackTakesTheInteractionFromItsRequest) {
    FrameLevel& level = Level();
    ASSERT_TRUE(level.IsInteractionAllowed());
    EXPECT_TRUE(level.GoToScreen(u"id_shelf", 500, nullptr, false, false));
    EXPECT_FALSE(level.IsInteractionAllowed());
    EXPECT_FALSE(level.IsSaveAllowedNow());
    std::vector<std::uint32_t> allowed;
    for (std::uint32_t now = 1001; now <= 2100; ++now) {
        level.Update(now);
        if (level.IsInteractionAllowed())
            allowed.push_back(now);
    }
    ASSERT_FALSE(allowed.empty());
    EXPECT_EQ(allowed.front(), 2002u);
    EXPECT_TRUE(level.IsSaveAllowedNow());
}

TEST_F(ScreenChangeTest, OnlyWhenIdleWaitsForTakenItems) {
    FrameLevel& level = Level();
    CScreenItem* vase = Item(u"obj_vase");
    for (const int state : {CScreenItem::kStateTaken, CScreenItem::kStateFlying}) {
        vase->state = state;
        EXPECT_TRUE(level.IsTakeInProgress());
        EXPECT_FALSE(level.GoToScreen(u"id_shelf", -1, nullptr, false, true));
        EXPECT_FALSE(level.GoToScreen(u"id_shelf", 500, nullptr, false, true));
        // A disabled item does not count.
        vase->enabled = false;
        EXPECT_FALSE(level.IsTakeInProgress());
        vase->enabled = true;
    }
    EXPECT_TRUE(level.hooks.empty());
    // Without the flag the change goes ahead all the same.
    EXPECT_TRUE(level.GoToScreen(u"id_shelf", -1, nullptr, false, false));
    EXPECT_EQ(CurrentId(), u"id_shelf");
}

TEST_F(ScreenChangeTest, ARefusedSwitchStillFadesBackIn) {
    FrameLevel& level = Level();
    EXPECT_TRUE(level.GoToScreen(u"id_shelf", 500, nullptr, false, true));
    Run(1001, 1400, 1);
    // A take begins while the screen is black.
    Item(u"obj_vase")->state = CScreenItem::kStateFlying;
    Run(1401, 2100, 1);
    EXPECT_EQ(level.hooks, (Calls{{"change id_room id_shelf 500", 1000}, {"shown id_room", 2002}}));
    EXPECT_EQ(CurrentId(), u"id_room");
    EXPECT_TRUE(level.IsInteractive());
    EXPECT_EQ(level.GetAniObject(level.GetBlackOverlay())->GetAlpha(), 0);
}

TEST_F(ScreenChangeTest, RegionClicks) {
    FrameLevel& level = Level();
    // The shelf's region: left 60, top 150, width 220, height 180.
    const struct {
        int x;
        int y;
        bool enters;
    } rows[] = {
        {60, 150, true}, {279, 329, true}, {280, 200, false}, {100, 330, false}, {59, 200, false}, {100, 149, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(level.OnTransitionClick(row.x, row.y), row.enters);
        EXPECT_EQ(CurrentId(), row.enters ? u"id_shelf" : u"id_room");
        level.GoToScreen(u"id_room", -1, nullptr, false, false);
    }
    level.hooks.clear();
    level.SetRegionTransitionsEnabled(false);
    EXPECT_FALSE(level.OnTransitionClick(100, 200));
    level.SetRegionTransitionsEnabled(true);
    // Leaving is blocked while a group collection runs.
    level.SetGroupItems({u"obj_vase"});
    EXPECT_FALSE(level.OnTransitionClick(100, 200));
    level.SetGroupItems({});
    // A take in progress: the click is taken, the screen stays.
    Item(u"obj_vase")->state = CScreenItem::kStateFlying;
    EXPECT_TRUE(level.OnTransitionClick(100, 200));
    EXPECT_TRUE(level.hooks.empty());
    EXPECT_EQ(CurrentId(), u"id_room");
}

// A room walked into through a region is shown at once, so a level's first-entry work runs then;
// a script's change at once is not a walk and waits for a later fade to be shown.
TEST_F(ScreenChangeTest, ARoomWalkedIntoIsShownAtOnce) {
    FrameLevel& level = Level();
    EXPECT_TRUE(level.OnTransitionClick(100, 200));
    EXPECT_EQ(level.hooks,
              (Calls{{"change id_room id_shelf -1", 1000}, {"entered id_shelf", 1000}, {"shown id_shelf", 1000}}));
    level.hooks.clear();
    EXPECT_TRUE(level.GoToScreen(u"id_room", -1, nullptr, false, false));
    EXPECT_EQ(level.hooks, (Calls{{"change id_shelf id_room -1", 1000}, {"entered id_room", 1000}}));
    // Refused while a take runs: nothing is entered, nothing shown.
    level.hooks.clear();
    Item(u"obj_vase")->state = CScreenItem::kStateFlying;
    EXPECT_TRUE(level.OnTransitionClick(100, 200));
    EXPECT_TRUE(level.hooks.empty());
}

// A screen changed under the open diary (a minigame's result, a cut-scene) leaves the diary's
// buttons as the pointer left them: a press on its close button still on its way closes it, and
// the pointer resting there takes the next press without a move.
TEST_F(ScreenChangeTest, AScreenChangedUnderTheOpenDiaryLeavesItsButtonsUnderThePointer) {
    const struct {
        const char* what;
        bool pressBeforeTheChange;
    } cases[] = {
        {"a press on its way", true},
        {"a press after the change, the pointer resting", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameLevel& level = Level();
        level.GoToScreen(u"id_room", -1, nullptr, false, false);
        level.OnDiaryButton(true);
        ASSERT_TRUE(level.IsDiaryOpen());
        auto* close = dynamic_cast<EButton*>(level.GetAniObject(level.GetDiaryCloseButton()));
        ASSERT_NE(close, nullptr);
        const platform::gfx::Rect area = close->GetScreenRect();
        const int x = (area.left + area.right) / 2;
        const int y = (area.top + area.bottom) / 2;
        GlobalInputState().OnMouseMove(x, y);
        level.OnMouseMove(x, y, 0);
        const auto press = [&] {
            level.OnLButtonDown(x, y, 1);
            level.OnLButtonUp(x, y, 0);
        };
        if (c.pressBeforeTheChange)
            press();
        EXPECT_TRUE(level.GoToScreen(u"id_shelf", -1, nullptr, false, false));
        if (!c.pressBeforeTheChange)
            press();
        for (std::uint32_t now = 1020; now <= 2000 && level.IsDiaryOpen(); now += 20)
            level.Update(now);
        EXPECT_FALSE(level.IsDiaryOpen());
    }
}

TEST_F(ScreenChangeTest, ArrowClicks) {
    FrameLevel& level = Level();
    ASSERT_TRUE(level.GoToScreen(u"id_shelf", -1, nullptr, false, false));
    // The shelf's way back (its own direction 6) is the arrow at 105, 252 - 172, 330.
    CChangeScreenArrow& arrow = level.GetChangeScreenArrow();
    ASSERT_EQ(arrow.GetSlot(0).direction, 6);
    ASSERT_TRUE(arrow.HitTestAll(120, 300));
    level.hooks.clear();

    level.followArrows = false;
    EXPECT_FALSE(level.OnTransitionClick(120, 300));
    EXPECT_TRUE(level.hooks.empty());

    // Not while a take runs (and the shelf has no region to fall back on).
    level.followArrows = true;
    Item(u"obj_bottle")->state = CScreenItem::kStateTaken;
    EXPECT_FALSE(level.OnTransitionClick(120, 300));
    Item(u"obj_bottle")->state = CScreenItem::kStateActive;

    EXPECT_TRUE(level.OnTransitionClick(120, 300));
    EXPECT_EQ(level.hooks, (Calls{{"change id_shelf id_room 500", 1000}}));
}

TEST_F(ScreenChangeTest, LevelRectangles) {
    FrameLevel& level = Level();
    const LevelRect rect{1, 2, 3, 4};
    EXPECT_EQ(level.AddScreenRegion(u"", &rect), 0);
    EXPECT_EQ(level.AddScreenRegion(u"id_room", &rect), 1);
    EXPECT_EQ(level.AddScreenRegion(u"id_shelf", &rect), 0);
    EXPECT_EQ(level.AddScreenRegion(u"id_yard", &rect), 0);
    EXPECT_EQ(level.AddScreenRegion(u"id_nowhere", &rect), -1);
    EXPECT_EQ(level.AddScreenRegion(u"id_room", nullptr), -1);
    CGameScreen* room = level.GetRootScreen();
    CGameScreen* shelf = GameScene::FindScreen(u"id_shelf", room);
    CGameScreen* yard = GameScene::FindScreen(u"id_yard", room);
    EXPECT_EQ(room->hint.extraRegions, (std::vector<LevelRect>{rect, rect}));

    level.ClearScreenRegions(u"id_shelf", nullptr);
    EXPECT_TRUE(shelf->hint.extraRegions.empty());
    EXPECT_EQ(yard->hint.extraRegions.size(), 1u);
    // "all" names no screen: the tree given and everything below it.
    level.AddScreenRegion(u"id_shelf", &rect);
    level.ClearScreenRegions(u"all", yard);
    EXPECT_TRUE(yard->hint.extraRegions.empty());
    EXPECT_EQ(shelf->hint.extraRegions.size(), 1u);
    level.ClearScreenRegions(u"all", room);
    for (const CGameScreen* screen : {room, shelf, yard})
        EXPECT_TRUE(screen->hint.extraRegions.empty());
}

TEST_F(ScreenChangeTest, ScreenAnimations) {
    FrameLevel& level = Level();
    CGameAnimationObject* candle = level.FindAnimationObject(u"anim_candle", nullptr);
    CGameAnimationObject* bird = level.FindAnimationObject(u"anim_bird", nullptr);
    ASSERT_NE(candle, nullptr);
    ASSERT_NE(bird, nullptr);
    // The cycle object played from the first update; the timer object waits between 2 and 5 s.
    EXPECT_TRUE(level.IsObjectPlaying(candle->object));
    EXPECT_EQ(candle->waitLength, -1);
    EXPECT_EQ(bird->waitStart, 1000);
    ASSERT_GE(bird->waitLength, 2000);
    ASSERT_LT(bird->waitLength, 5000);
    EXPECT_FALSE(level.IsObjectPlaying(bird->object));

    const int wait = bird->waitLength;
    Run(1020, static_cast<std::uint32_t>(1000 + wait));
    EXPECT_EQ(bird->waitStart, 1000);
    EXPECT_FALSE(level.IsObjectPlaying(bird->object));
    // The first update past the wait plays it once and draws the next wait; the next one starts it.
    const std::uint32_t past = static_cast<std::uint32_t>(1000 + wait + 1);
    level.Update(past);
    EXPECT_EQ(bird->waitStart, -1);
    EXPECT_GE(bird->waitLength, 2000);
    EXPECT_LT(bird->waitLength, 5000);
    level.Update(past + 20);
    EXPECT_EQ(bird->waitStart, static_cast<int>(past + 20));
    EXPECT_TRUE(level.IsObjectPlaying(bird->object));
    EXPECT_EQ(level.GetAniObject(bird->object)->GetLoopCount(), 1);

    // Leaving and entering again: new waits; an object whose bounds are equal gets none.
    bird->minInterval = bird->maxInterval = 3000;
    level.ResetScreenAnimations(level.GetRootScreen());
    EXPECT_EQ(bird->waitStart, -1);
    EXPECT_EQ(bird->waitLength, -1);
    level.Update(past + 40);
    Run(past + 60, past + 8000, 100);
    EXPECT_EQ(bird->waitStart, static_cast<int>(past + 40));
}

class ScreenChangeVariantTest : public FrameSceneTest {};

TEST_F(ScreenChangeVariantTest, EnterTermsGuardRegions) {
    // The yard gets a region over the door.
    UsePackFromDemo(
        [](const std::u16string&) { return true; },
        {{kScreensLevelFile, DemoLevelWith(R"(<screen filename="levels/demo01/yard/yard_back.xml")",
                                           R"(<regions><region left="800" top="180" width="160" height="320"/></regions>
          <screen filename="levels/demo01/yard/yard_back.xml")")}});
    ASSERT_TRUE(BuildFrameLevel());
    FrameLevel& level = Level();
    level.Update(1000);
    EXPECT_FALSE(level.OnTransitionClick(850, 300));
    EXPECT_EQ(*level.GetCurrentScreenId(), u"id_room");
    level.GetEventStore().SetEventValue(u"door_open", 1);
    EXPECT_TRUE(level.OnTransitionClick(850, 300));
    EXPECT_EQ(*level.GetCurrentScreenId(), u"id_yard");
}

TEST_F(ScreenChangeVariantTest, InCollectModeEachScreenListsItsOwnFinds) {
    UsePackFromDemo(
        [](const std::u16string&) { return true; },
        {{kScreensLevelFile, DemoLevelWith(R"(<init_data hints="3")",
                                           R"(<init_data hints="3" objects_collect_mode="only_current_screen")")}});
    ASSERT_TRUE(BuildFrameLevel());
    FrameLevel& level = Level();
    level.Update(1000);
    const auto listed = [&](const char16_t* id) {
        return level.FindItemSlot(level.FindItem(id, -1, false), InterfacePanelScene::kListFind, true) != -1;
    };
    ASSERT_TRUE(listed(u"obj_vase"));
    // At once, then through black: the list follows before the level hears of the entry.
    EXPECT_TRUE(level.GoToScreen(u"id_shelf", -1, nullptr, false, false));
    EXPECT_TRUE(listed(u"obj_bottle"));
    EXPECT_TRUE(listed(u"obj_ring"));
    EXPECT_FALSE(listed(u"obj_vase"));
    EXPECT_TRUE(level.GoToScreen(u"id_room", 500, nullptr, false, false));
    Run(1020, 2100);
    EXPECT_TRUE(listed(u"obj_vase"));
    EXPECT_FALSE(listed(u"obj_bottle"));
}

} // namespace
} // namespace scenetest
