// The progression: the intro, the first-entry dialogues, the footsteps, the flashlight and the
// cellars, the glue collection held across the inventory's slide, the leave block and the end.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/levels/level13/HutReturnTestEnv.h"

namespace level13test {
namespace {

using namespace level13;

TEST_F(HutReturnTest, IntroStartsOnTheFirstUpdateOnly) {
    for (const int taken : {0, 1, 2}) {
        ASSERT_TRUE(Build(0, true));
        Hut().Enter(kScrRoom);
        SetEvent(u"take_all_items", taken);
        Pass();
        Pass();
        const std::vector<std::u16string> expected =
            taken == 0 ? std::vector<std::u16string>{u"id_dlg_intro"} : std::vector<std::u16string>{};
        EXPECT_EQ(Services().Remarks(), expected) << taken;
        EXPECT_EQ(Event(u"take_all_items"), taken == 0 ? 1 : taken);
    }
}

// The footstep toggle: the first call of a change sounds (by the rule), the next only resets.
TEST_F(HutReturnTest, FootstepsOnScreenChanges) {
    struct Case {
        std::u16string_view from;
        std::u16string_view to;
        bool steps;
    };
    const Case cases[] = {
        {kScrShkaf, kScrRoom, false},  {kScrPodval1, kScrRoom, true}, {kScrPodval1, kScrPodval2, false},
        {kScrRoom, kScrPodval2, true}, {kScrRoom, kScrShkaf, false},  {kScrShkaf, kScrPodval2, true},
    };
    for (const Case& c : cases) {
        BuildInRoom();
        // The room was entered without a fade: one call, the toggle left set, so the next
        // change's first call only clears it.
        EXPECT_TRUE(Hut().GetStepSoundToggle());
        const std::u16string from(c.from);
        const std::u16string to(c.to);
        Hut().OnScreenChange(&from, &to, -1);
        EXPECT_TRUE(CueNames().empty());
        Hut().OnScreenChange(&from, &to, 1);
        EXPECT_EQ(CueNames().size(), c.steps ? 1u : 0u) << std::string(c.to.begin(), c.to.end());
        EXPECT_TRUE(Hut().GetStepSoundToggle());
        Hut().OnScreenChange(&from, &to, 1);
        EXPECT_EQ(CueNames().size(), c.steps ? 1u : 0u);
        EXPECT_FALSE(Hut().GetStepSoundToggle());
    }
}

TEST_F(HutReturnTest, ScreenEntriesAmbienceStepsAndTheFlashlightLight) {
    struct Case {
        std::u16string_view screen;
        int podval;
        std::vector<std::u16string> cues;
        bool ambienceStops;
        bool lit;
    };
    const Case cases[] = {
        {kScrRoom, 1, {kCueAmbience}, false, false}, {kScrShkaf, 0, {kCueAmbience, kCueSteps}, false, false},
        {kScrPodval1, 1, {kCueSteps}, true, true},   {kScrPodval1, 4, {kCueSteps}, true, false},
        {kScrPodval2, 4, {}, true, false},
    };
    for (const Case& c : cases) {
        BuildInRoom();
        SetEvents({{u"podval_enter_state", c.podval}, {u"first_zoom_to_shkaf", 1}, {u"take_all_items2", 1}});
        Services().Clear();
        const std::u16string id(c.screen);
        Hut().Enter(c.screen);
        EXPECT_EQ(CueNames(), c.cues) << std::string(id.begin(), id.end());
        EXPECT_EQ(Services().StoppedCues().size(), c.ambienceStops ? 1u : 0u);
        EXPECT_EQ(Hut().GetAniObject(Hut().GetFlashlightLight())->IsVisible(), c.lit);
    }
}

TEST_F(HutReturnTest, FlashlightTaskAndTheCellarEntrance) {
    BuildInRoom();
    Hut().OnDialogStart(u"id_dlg_first_shkaf");
    EXPECT_EQ(Event(u"click_to_podval"), 0);
    Hut().OnDialogStart(u"id_dlg_podval");
    EXPECT_EQ(Event(u"click_to_podval"), 1);
    const std::u16string none(u"none");
    const std::u16string flashlight(kItemFlashlight);
    const std::u16string contact(u"cobj_03");
    ASSERT_EQ(Event(u"task_find_fonarik_showup"), 0);
    Hut().OnUseNotMatched(&contact, &none);
    EXPECT_EQ(Event(u"task_find_fonarik_showup"), 0) << "no step before the task is shown";
    SetEvent(u"task_find_fonarik_showup", 1);
    Hut().OnUseNotMatched(&contact, &none);
    EXPECT_EQ(Event(u"task_find_fonarik_showup"), 2);
    Hut().OnUseNotMatched(&contact, &none);
    EXPECT_EQ(Event(u"task_find_fonarik_showup"), 2);
    Hut().OnUseNotMatched(&contact, &flashlight);
    EXPECT_EQ(Event(u"task_find_fonarik_showup"), 5);
    Hut().OnUseNotMatched(&contact, &none);
    EXPECT_EQ(Event(u"task_find_fonarik_showup"), 5) << "only the shown task moves on with an empty hand";
    Hut().UseOn(u"cobj_18", kItemFlashlight);
    EXPECT_EQ(Event(u"podval_enter_state"), 1);
    const std::vector<std::u16string> cues = CueNames();
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(cues.front(), kCueFlashlight);
    ASSERT_EQ(Hut().screenRequests.size(), 1u);
    EXPECT_EQ(Hut().screenRequests[0], (std::pair<std::u16string, int>{u"id_podval1", 500}));
}

// "kit_00__2" in the panel opens the second cellar: the next entry takes the value from 2 to 4.
TEST_F(HutReturnTest, CellarKeyOpensTheSecondCellar) {
    BuildInRoom();
    SetEvent(u"podval_enter_state", 1);
    Hut().Enter(kScrPodval1);
    EXPECT_EQ(Services().Remarks(), std::vector<std::u16string>{u"id_dlg_first_podval1"});
    EXPECT_EQ(Hut().OnTakenItemArrived(Item(kItemCellarKey)), 1);
    EXPECT_EQ(Event(u"podval_state"), 1);
    EXPECT_EQ(Event(u"podval_enter_state"), 4);
    ASSERT_EQ(Hut().screenRequests.size(), 1u);
    EXPECT_EQ(Hut().screenRequests[0].first, u"id_podval2");
    EXPECT_FALSE(Hut().Ani(kCellarEntrance)->IsVisible());
    EXPECT_EQ(Hut().OnTakenItemArrived(Item(u"kit_01__1")), -1);
}

// A screen's finds, each pressed where it lies, complete its list: its own mark goes from 1 to
// 2, the other screen's stays (the cupboard lists with the room, the second cellar with the
// first, so the first cellar is the one that marks).
TEST_F(HutReturnTest, TakingAScreensFindsMarksItsListDone) {
    struct Case {
        std::u16string_view screen;
        std::vector<std::u16string> finds;
        const char16_t* mark;
        const char16_t* otherMark;
        int otherValue;
    };
    const Case cases[] = {
        {kScrRoom, {u"obj_spoon", u"obj_bell"}, u"take_all_items", u"take_all_items2", 0},
        {kScrPodval1, {u"obj_candle", u"obj_jar", u"obj_nail"}, u"take_all_items2", u"take_all_items", 1},
    };
    const auto remarksOver = [&] { return !Hut().IsDialogRunning() && Hut().IsInteractive(); };
    for (const Case& c : cases) {
        const std::string screen(c.screen.begin(), c.screen.end());
        // The intro, then the screen's own first remark, as a new game plays them.
        ASSERT_TRUE(Build(0));
        Pass();
        ASSERT_TRUE(PassUntil(remarksOver)) << screen;
        Hut().Enter(c.screen);
        ASSERT_TRUE(PassUntil(remarksOver)) << screen;
        ASSERT_EQ(Event(c.mark), 1) << screen;
        for (const std::u16string& id : c.finds) {
            CScreenItem* find = Item(id.c_str());
            ASSERT_NE(find, nullptr) << screen;
            const LevelRect& region = find->takeRegion;
            Hut().OnLButtonDown(region.left + region.width / 2, region.top + region.height / 2, 1);
            ASSERT_TRUE(PassUntil([&] { return find->state == CScreenItem::kStateCollected; }, 3000))
                << screen << ": " << std::string(id.begin(), id.end()) << " not taken";
            EXPECT_EQ(Event(c.mark), id == c.finds.back() ? 2 : 1) << screen;
        }
        PassFor(500);
        EXPECT_EQ(Event(c.mark), 2) << screen;
        EXPECT_EQ(Event(c.otherMark), c.otherValue) << screen;
    }
}

TEST_F(HutReturnTest, GlueWaitsForTheInventoryToClose) {
    BuildInRoom();
    SetEvent(u"podval_enter_state", 4);
    Hut().Enter(kScrPodval2);
    ASSERT_TRUE(Hut().SetInventoryOpenNow(true));
    SetEvent(u"start_collect_glue", 1);
    Hut().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"start_collect_glue"), 2);
    EXPECT_EQ(Hut().GetPendingGlueStart(), 0);
    EXPECT_TRUE(Hut().groupIds.empty());
    Hut().OnInventorySlideEnd(true);
    EXPECT_TRUE(Hut().groupIds.empty()) << "a slide that ends open begins nothing";
    Hut().OnInventorySlideEnd(false);
    EXPECT_EQ(Hut().groupIds, GluePieceIds());
    EXPECT_EQ(Hut().GetPendingGlueStart(), -1);
    EXPECT_EQ(Event(u"level_state"), 1);
    EXPECT_EQ(Event(u"glue_taked_state"), 1);
    EXPECT_TRUE(Hut().IsGroupModeActive());
    // The cellars keep the player in; the room and the cupboard do not.
    EXPECT_TRUE(Hut().IsLeaveScreenBlocked(Hut().GetRootScreen()));
    Hut().Enter(kScrRoom);
    EXPECT_FALSE(Hut().IsLeaveScreenBlocked(Hut().GetCurrentScreen()));
    // A dialogue ending during the collection starts nothing again.
    SetEvent(u"start_collect_glue", 1);
    Hut().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"start_collect_glue"), 1);
    Hut().EndGroupMode(false);
    EXPECT_EQ(Event(u"level_state"), 2);
}

TEST_F(HutReturnTest, CacheKeyEndsTheLevelAtTheNextEntry) {
    BuildInRoom();
    SetEvent(u"shkaf_open_state", 6);
    SetEvent(u"first_zoom_to_shkaf", 1);
    Hut().Enter(kScrShkaf);
    m_host.Game().Command(kCmdSetSceneParameter, 7);
    // The recording level enters the screen again at once: the entry hands over.
    EXPECT_EQ(Hut().OnTakenItemArrived(Item(kItemCacheKey)), 1);
    EXPECT_EQ(Event(u"level_state"), 200);
    ASSERT_EQ(Hut().screenRequests.size(), 1u);
    EXPECT_EQ(Hut().screenRequests[0], (std::pair<std::u16string, int>{u"id_shkaf", 500}));
    EXPECT_EQ(m_host.Game().GetTargetSceneId(), kSceneLevel12BarReturn);
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 0);
}

} // namespace
} // namespace level13test
