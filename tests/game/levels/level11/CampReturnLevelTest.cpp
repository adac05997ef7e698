// The camp's second visit built on the real game: its start in either stage, the crystal search,
// the dialogue-end rules, the cave's pause, the take-all count that holds the final item back,
// the return through the temple's side save, the camp's motions, the timed save and the saved
// state.
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "game/levels/level08/Level08Motion.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/levels/level11/CampReturnTestEnv.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <tuple>

namespace level11test {
namespace {

int CountLinesWith(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
}

TEST_F(CampReturnTest, TheStartValueChoosesTheComicsAndASavedGameSkipsTheOpening) {
    const struct {
        int value;
        bool applySave;
        bool comics;
        int saves;
    } cases[] = {{0, false, false, 1}, {1, false, true, 1}, {0, true, false, 0}, {1, true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.applySave);
        ASSERT_TRUE(Build(c.value, c.applySave));
        EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
        EXPECT_EQ(Camp().GetStage(), c.value);
        EXPECT_EQ(Camp().IsComicsPlaying(), c.comics);
        EXPECT_EQ(Camp().saves, c.saves);
        EXPECT_EQ(Camp().GetReturnState(), -1);
        // The group picture and the two spark emitters are recorded, in that order.
        EXPECT_EQ(Camp().GetRecordedObjects(),
                  (std::vector<int>{Camp().GetGroupPicture(), Camp().GetSpark(0), Camp().GetSpark(1)}));
    }
    const char16_t* cues[] = {u"звук рации от самолета", u"окружение на раскопках", u"окружение в палатке",
                              u"загорается аура", u"звук шагов"};
    const int first = Camp().GetLevelCues().FindCue(cues[0]);
    ASSERT_NE(first, -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Camp().GetLevelCues().FindCue(cues[i]), first + i) << i;
    ParticleSystem2d* sparks = Camp().GetParticleSystem(Camp().GetSpark(1));
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(sparks->IsRunning());
}

TEST_F(CampReturnTest, TheCrystalSearchStartsOnTheFirstUpdateOnce) {
    ASSERT_TRUE(Build(0, false));
    EXPECT_EQ(Event(u"find_crystals"), 0);
    Pass();
    EXPECT_EQ(Event(u"find_crystals"), 1);
    EXPECT_EQ(Camp().GetGroupItemIds(), CLevel11_IndeezReturn::CrystalIds());
    EXPECT_EQ(Camp().GetGroupFinalItemId(), u"kit_group");
    EXPECT_EQ(Camp().GetGroupObject(), Camp().GetGroupPicture());
    EXPECT_EQ(Camp().GetGroupState(), GameScene::kGroupCollecting);
    EXPECT_EQ(Dialog(), u"id_dlg_start");
    // Ended, the search is not started again.
    Camp().EndGroupMode(true);
    EXPECT_EQ(Event(u"find_crystals"), 2);
    Pass();
    EXPECT_EQ(Event(u"find_crystals"), 2);
    // In the comics stage nothing is searched.
    ASSERT_TRUE(Build(1, false));
    Pass();
    EXPECT_EQ(Event(u"find_crystals"), 0);
}

TEST_F(CampReturnTest, DialogueEndRulesInTheirOrder) {
    const struct {
        const char* name;
        int firstDialog, caveCount, collectAll;
        bool gadget;
        const char16_t* screenAfter;
        int firstAfter, lockedAfter, collectAfter;
    } cases[] = {
        {"the first end shows the gadget", 0, 0, 0, true, u"id_room", 1, 0, 0},
        {"a later end does not", 1, 0, 0, false, u"id_room", 1, 0, 0},
        {"the cave done: out to the dig site", 1, 2, 0, false, u"id_raskopki", 1, 1, 0},
        {"a third cave item moves no one", 1, 3, 0, false, u"id_room", 1, 0, 0},
        {"the take-all hold is released", 1, 0, 2, false, u"id_room", 1, 0, 3},
        {"other take-all counts stay", 1, 0, 1, false, u"id_room", 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(0, true));
        Camp().Enter(u"id_room");
        SetEvent(u"first_dialog", c.firstDialog);
        SetEvent(u"incave_items_collect", c.caveCount);
        SetEvent(u"collect_all", c.collectAll);
        const int stateBefore = Camp().GetGudget().GetState();
        Camp().OnDialogEnd(0);
        EXPECT_EQ(Camp().GetGudget().GetState() == CGudget::kFlyingIn && stateBefore != CGudget::kFlyingIn, c.gadget);
        EXPECT_EQ(CuePlaying(u"загорается аура"), c.gadget);
        for (int i = 0; i < 100; ++i)
            Pass();
        EXPECT_EQ(*Camp().GetCurrentScreenId(), c.screenAfter);
        EXPECT_EQ(Event(u"first_dialog"), c.firstAfter);
        EXPECT_EQ(Event(u"incave_locked"), c.lockedAfter);
        EXPECT_EQ(Event(u"collect_all"), c.collectAfter);
    }
}

// Only the second item collected in the cave pauses group mode; the next screen entry ends the
// pause and moves the count past 2. Items collected elsewhere do not count.
TEST_F(CampReturnTest, TheCaveCountPausesGroupModeAtTwoOnly) {
    ASSERT_TRUE(Build(0, true));
    Camp().Enter(u"id_raskopki");
    Camp().OnItemCollected(Item(u"mod_it_02"), false);
    EXPECT_EQ(Event(u"incave_items_collect"), 0);
    Camp().Enter(u"id_incave");
    const struct {
        int countAfter;
        bool paused;
    } steps[] = {{1, false}, {2, true}};
    for (const auto& step : steps) {
        Camp().OnItemCollected(Item(u"mod_it_00__1"), false);
        EXPECT_EQ(Event(u"incave_items_collect"), step.countAfter);
        EXPECT_EQ(Camp().IsGroupModeFrozen(), step.paused) << step.countAfter;
    }
    Camp().Enter(u"id_raskopki");
    EXPECT_EQ(Event(u"incave_items_collect"), 3);
    EXPECT_FALSE(Camp().IsGroupModeFrozen());
    // Back in the cave the count goes on and pauses nothing.
    Camp().Enter(u"id_incave");
    Camp().OnItemCollected(Item(u"mod_it_01__1"), false);
    EXPECT_EQ(Event(u"incave_items_collect"), 4);
    EXPECT_FALSE(Camp().IsGroupModeFrozen());
}

TEST_F(CampReturnTest, TheFinalItemIsHeldAtTwoTakeAllsAndFinishesAtOnceBeforeTheReturn) {
    ASSERT_TRUE(Build(0, true));
    for (const auto& [collectAll, gives] : {std::pair{0, true}, {1, true}, {2, false}, {3, true}}) {
        SetEvent(u"collect_all", collectAll);
        EXPECT_EQ(Camp().CanGiveGroupFinalItem(), gives) << collectAll;
    }
    EXPECT_FALSE(Camp().CanFinishGroupMode());
    EXPECT_FALSE(Camp().IsLeaveScreenBlocked(nullptr));
    EXPECT_EQ(Camp().OnTakenItemStored(Item(u"kit_group")), 0);
    EXPECT_EQ(Camp().OnTakenItemStored(Item(u"mod_it_00")), -1);
    // A restored save with the return due (the final item taken) takes the default path.
    Item(u"kit_group")->state = CScreenItem::kStateCollected;
    ASSERT_TRUE(LoadFields("0", {0, 0}));
    EXPECT_EQ(Camp().GetReturnState(), 0);
    EXPECT_EQ(Camp().OnTakenItemStored(Item(u"kit_group")), -1);
}

TEST_F(CampReturnTest, ATakeThatLeavesNoCrystalOnTheTentOrTheDigSiteSpeaksAndCounts) {
    const struct {
        const char* name;
        const char16_t* screen;
        bool found;
        int value;
        const char16_t* item;
        const char16_t* dialog;
        int collectAll;
    } cases[] = {
        {"tent", u"id_room", false, 0, u"mod_it_00", u"id_dlg_take_all_in_current_screen", 1},
        {"dig site", u"id_raskopki", false, 0, u"mod_it_02", u"id_dlg_take_all_in_current_screen1", 1},
        {"cave", u"id_incave", false, 0, u"mod_it_00__1", u"", 0},
        {"a crystal still to take", u"id_room", true, 0, u"mod_it_00", u"", 0},
        {"another ring", u"id_room", false, 1, u"mod_it_00", u"", 0},
        {"no item", u"id_room", false, 0, nullptr, u"", 0},
        {"the final item", u"id_room", false, 0, u"kit_group", u"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(0, true));
        SetEvent(u"find_crystals", 2);
        Camp().Enter(c.screen);
        Pass();
        Camp().OnGudgetTarget(c.found, c.value, c.item ? Item(c.item) : nullptr);
        EXPECT_EQ(Dialog(), c.dialog);
        EXPECT_EQ(Event(u"collect_all"), c.collectAll);
        if (*c.dialog) {
            // Started after 2000 ms.
            for (int i = 0; i < 95; ++i)
                Pass();
            EXPECT_FALSE(Camp().GetRunState().running);
            for (int i = 0; i < 10; ++i)
                Pass();
            EXPECT_TRUE(Camp().GetRunState().running);
        }
    }
}

// The gadget faded out on a screen with nothing to find comes back on the next screen with a
// crystal: hidden, it could never show the crystal it points at.
TEST_F(CampReturnTest, TheGadgetComesBackOnAScreenWithACrystal) {
    ASSERT_TRUE(Build(0, true));
    Camp().Enter(u"id_room");
    SetEvent(u"find_crystals", 0);
    Pass();
    ASSERT_TRUE(Camp().IsGroupModeActive());
    Camp().OnDialogEnd(0);
    for (int i = 0; i < 80; ++i)
        Pass();
    const CGudget& gadget = Camp().GetGudget();
    ASSERT_TRUE(gadget.IsEnabled());
    // The dig site's one crystal found already: nothing is left there.
    CScreenItem* found = Camp().FindItem(u"mod_it_02", -1, false);
    ASSERT_NE(found, nullptr);
    found->state = CScreenItem::kStateCollected;
    Camp().Enter(u"id_raskopki");
    for (int i = 0; i < 80; ++i)
        Pass();
    EXPECT_EQ(gadget.GetFadeState(), CGudget::kHidden);
    Camp().Enter(u"id_incave");
    for (int i = 0; i < 80; ++i)
        Pass();
    EXPECT_TRUE(gadget.HasTarget());
    EXPECT_TRUE(gadget.IsVisible());
    EXPECT_EQ(gadget.GetFadeState(), CGudget::kShown);
}

TEST_F(CampReturnTest, CuesFollowTheScreen) {
    ASSERT_TRUE(Build(0, true));
    // The tent's entry during building asked for its cue before the cues existed; the first
    // update plays it.
    Pass();
    // The radio repeats at random moments, so only the ambiences are checked as playing.
    const struct {
        const char* name;
        const char16_t* screen;
        bool dig, tent;
    } cases[] = {{"dig site", u"id_raskopki", true, false},
                 {"tent", u"id_room", false, true},
                 {"cave", u"id_incave", false, false}};
    for (const auto& c : cases) {
        Camp().Enter(c.screen);
        for (int i = 0; i < 100; ++i)
            Pass();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CuePlaying(u"окружение на раскопках"), c.dig);
        EXPECT_EQ(CuePlaying(u"окружение в палатке"), c.tent);
    }
}

// The props swing over 20000 ms per radian, the second 1.7 times as fast from a sixth of a turn,
// by pi/20 at most, in every stage; the transmitter swings 3 degrees over a second per radian.
TEST_F(CampReturnTest, TheCampMovesAtItsNumbers) {
    for (const int stage : {0, 1}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(Build(stage, true));
        Camp().Enter(u"id_room");
        EXPECT_NEAR(Contact(u"cobj_00")->GetRotation(), 0.0f, 1e-6f);
        EXPECT_NEAR(Contact(u"cobj_01")->GetRotation(), std::sin(1.0471975f) * engine::kPi / 20.0f, 1e-6f);
        EXPECT_FLOAT_EQ(Contact(u"cobj_00")->GetPivotOffset().x, 500.0f);
        EXPECT_FLOAT_EQ(Contact(u"cobj_01")->GetPivotOffset().x, 300.0f);
        EXPECT_FLOAT_EQ(Contact(u"cobj_01")->GetPivotOffset().y, -50.0f);
        const std::uint32_t start = m_now;
        Pass();
        m_now = start + 20000;
        Pass();
        EXPECT_NEAR(Contact(u"cobj_00")->GetRotation(), std::sin(1.0f) * engine::kPi / 20.0f, 1e-5f);
        EXPECT_NEAR(Contact(u"cobj_01")->GetRotation(), std::sin(1.0471975f - 1.7f) * engine::kPi / 20.0f, 1e-5f);
    }
    // The clouds cross to the right edge at their own pace, in 380 s and 300 s: at 150 s from
    // their first frame, 15/38 and half of the way.
    ASSERT_TRUE(Build(0, true));
    Camp().Enter(u"id_raskopki");
    const struct {
        const char16_t* id;
        PointF to;
        float part;
    } clouds[] = {{u"cobj_09__1", {1024.0f, 18.0f}, 15.0f / 38.0f}, {u"cobj_10__1", {1024.0f, 41.0f}, 0.5f}};
    PointF from[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Contact(clouds[i].id), nullptr);
        from[i] = Contact(clouds[i].id)->GetPosition();
    }
    const std::uint32_t first = m_now;
    Pass();
    m_now = first + 150000;
    Pass();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const PointF at = Contact(clouds[i].id)->GetPosition();
        EXPECT_NEAR(at.x, from[i].x + (clouds[i].to.x - from[i].x) * clouds[i].part, 0.01f);
        EXPECT_NEAR(at.y, from[i].y + (clouds[i].to.y - from[i].y) * clouds[i].part, 0.01f);
    }
    // The transmitter moves outside the comics only.
    ASSERT_TRUE(Build(0, true));
    Camp().Enter(u"id_room");
    const std::uint32_t start = m_now;
    Pass();
    m_now = start + 1500;
    Pass();
    EXPECT_NEAR(Contact(u"cobj_transmitter")->GetRotation(), std::sin(1.5f) * engine::kPi / 180.0f * 3.0f, 1e-6f);
}

// The sparks sit as on the first visit, with the transmitter's clock started at the first frame
// of play: the first on the swinging ray the first camp draws it on, the second on one of the
// mast's two sides, both sides turning up over a few frames.
TEST_F(CampReturnTest, TheSparksFollowTheTransmitterFromTheFirstFrameOfPlay) {
    ASSERT_TRUE(Build(0, true));
    Camp().Enter(u"id_room");
    int right = 0;
    int left = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        Pass();
        const float swing = level08::TransmitterSwing(static_cast<float>(frame * 20) / 1000.0f);
        const PointF tip = level08::SparkPoint(0.0f, swing);
        const PointF end = level08::SparkPoint(1.0f, swing);
        const PointF first = Camp().GetParticleSystem(Camp().GetSpark(0))->GetPosition();
        const PointF ray{end.x - tip.x, end.y - tip.y};
        const float t = ((first.x - tip.x) * ray.x + (first.y - tip.y) * ray.y) / (ray.x * ray.x + ray.y * ray.y);
        EXPECT_GE(t, -1e-4f);
        EXPECT_LE(t, 1.0001f);
        EXPECT_NEAR(first.x, tip.x + t * ray.x, 1e-3f);
        EXPECT_NEAR(first.y, tip.y + t * ray.y, 1e-3f);
        const PointF second = Camp().GetParticleSystem(Camp().GetSpark(1))->GetPosition();
        if (second.x == 685.0f) {
            ++right;
            EXPECT_GE(second.y, 302.0f);
            EXPECT_LE(second.y, 319.0f);
        } else {
            ++left;
            EXPECT_GE(second.x, 593.0f);
            EXPECT_LE(second.x, 597.0f);
            EXPECT_NEAR(second.y, 292.0f + 5.0f * (597.0f - second.x), 1e-3f);
        }
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
    EXPECT_NEAR(Contact(u"cobj_transmitter")->GetRotation(), level08::TransmitterSwing(0.78f), 1e-6f);
}

// The sky props cross as on the first visit (their pace is pinned by the first camp's tests),
// but only while the stage is play: in the comics a stopped one stays where it is.
TEST_F(CampReturnTest, TheSkyPropsStartOverOutsideTheComicsOnly) {
    for (const int stage : {0, 1}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(Build(stage, true));
        ASSERT_EQ(Camp().GetStage(), stage);
        Camp().Enter(u"id_room");
        Pass();
        for (const auto& [id, startX, y] :
             {std::tuple{u"cobj_09__1", -300.0f, 18.0f}, {u"cobj_10__1", -180.0f, 41.0f}}) {
            EAniObject* object = Contact(id);
            ASSERT_NE(object, nullptr);
            object->StopMove();
            object->SetPosition(700.0f, 300.0f);
            Pass();
            EXPECT_FLOAT_EQ(object->GetPosition().x, stage == 0 ? startX : 700.0f);
            EXPECT_FLOAT_EQ(object->GetPosition().y, stage == 0 ? y : 300.0f);
            EXPECT_EQ(object->IsMoving(), stage == 0);
        }
    }
}

TEST_F(CampReturnTest, TheTimedSaveRunsOnlyInALevelEnteredFromTheTemple) {
    const struct {
        bool applySave;
        int atInit, after299999, after300001;
    } cases[] = {{false, 1, 1, 2}, {true, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applySave);
        ASSERT_TRUE(Build(0, c.applySave));
        EXPECT_EQ(Camp().saves, c.atInit);
        // No start dialogue holds the save back.
        SetEvent(u"find_crystals", 2);
        const std::uint32_t start = m_now;
        Pass();
        m_now = start + 299999;
        Pass();
        EXPECT_EQ(Camp().saves, c.after299999);
        m_now = start + 300001;
        Pass();
        EXPECT_EQ(Camp().saves, c.after300001);
    }
}

TEST_F(CampReturnTest, TheFinalItemCollectedReturnsThroughTheTemplesSideSave) {
    PutTempleSideSave();
    ASSERT_TRUE(Build(0, true));
    Camp().Enter(u"id_raskopki");
    Camp().OnItemCollected(Item(u"kit_group"), false);
    EXPECT_EQ(Camp().GetReturnState(), 0);
    EXPECT_EQ(TargetScene(), kSceneNone);
    for (int i = 0; i < 100 && TargetScene() == kSceneNone; ++i)
        Pass();
    EXPECT_EQ(TargetScene(), kSceneLevel10Temple);
    // The temple reads its stage from the side save.
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), kNoStartValue);
    EXPECT_TRUE(m_host.Game().GetApplySaveFlag());
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"return_to_temple_from_indeez2"), 1);
}

TEST_F(CampReturnTest, AMissingSideSaveIsToldOnceAndTriedAtEveryEntry) {
    ASSERT_TRUE(Build(0, true));
    Item(u"kit_group")->state = CScreenItem::kStateCollected;
    ASSERT_TRUE(LoadFields("0", {0, 0}));
    ::testing::internal::CaptureStderr();
    for (const char16_t* screen : {u"id_room", u"id_raskopki"}) {
        m_host.Game().GetDialogSystem().SetEventValue(u"return_to_temple_from_indeez2", 0);
        Camp().Enter(screen);
        EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"return_to_temple_from_indeez2"), 1);
    }
    const std::vector<std::string> lines = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(CountLinesWith(lines, "side save"), 1);
    EXPECT_EQ(TargetScene(), kSceneNone);
    EXPECT_EQ(Camp().GetReturnState(), 0);
}

TEST_F(CampReturnTest, TheStartComicsEndsInTheRoom) {
    ASSERT_TRUE(Build(1, false));
    for (int i = 0; i < 40 && Camp().IsComicsPlaying(); ++i) {
        Camp().OnLButtonDown(512, 384, 1);
        Pass(100);
    }
    EXPECT_FALSE(Camp().IsComicsPlaying());
    EXPECT_EQ(Camp().GetStage(), 0);
    for (int i = 0; i < 100; ++i)
        Pass();
    EXPECT_EQ(Event(u"find_crystals"), 1);
    EXPECT_TRUE(Camp().IsInteractive());
}

TEST_F(CampReturnTest, SaveRoundTripAndAStageOutOfRangeIsReadAsPlay) {
    ASSERT_TRUE(Build(0, true));
    EXPECT_FALSE(Camp().SaveLevelState(nullptr));
    EXPECT_FALSE(Camp().LoadLevelState(nullptr));
    // A save in the start comics after the final item was taken: the comics came back with it.
    Camp().PlayComicsByValue(u"id_comics_start", false);
    Item(u"kit_group")->state = CScreenItem::kStateCollected;
    ASSERT_TRUE(LoadFields("1", {4, 0}));
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_EQ(Camp().GetStage(), 1);
    EXPECT_EQ(Camp().GetReserved(), 4);
    EXPECT_EQ(Camp().GetReturnState(), 0);
    TiXmlElement element("user_data");
    Camp().ClearSaveQueues();
    ASSERT_TRUE(Camp().SaveLevelState(&element));
    EXPECT_STREQ(element.Attribute("state"), "1");
    EXPECT_EQ(Camp().GetSaveInts(), (std::vector<int>{4, 0}));
}

// A stage the camp has not, the comics stage without its comics, and the return due without the
// final item taken would each leave nothing to play: the stage is play, the return waits, with
// one warning each.
TEST_F(CampReturnTest, ARestoredStageOrReturnNothingLeadsToIsPlay) {
    const struct {
        const char* state;
        int returnState;
        bool comicsPlaying, finalTaken;
        int stage, returnAfter;
        std::size_t warnings;
    } cases[] = {
        {"0", -1, false, false, 0, -1, 0}, {"1", -1, true, false, 1, -1, 0},      {"1", -1, false, false, 0, -1, 1},
        {"2", -1, false, false, 0, -1, 1}, {"-1", -1, false, false, 0, -1, 1},    {"x", -1, false, false, 0, -1, 1},
        {"0", 0, false, true, 0, 0, 0},    {"0", 0, false, false, 0, -1, 1},      {"0", 1, false, true, 0, -1, 1},
        {"0", -2, false, false, 0, -1, 1}, {"0", INT_MAX, false, true, 0, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.returnState));
        ASSERT_TRUE(Build(0, true));
        if (c.comicsPlaying)
            Camp().PlayComicsByValue(u"id_comics_start", false);
        if (c.finalTaken)
            Item(u"kit_group")->state = CScreenItem::kStateCollected;
        ASSERT_TRUE(LoadFields(c.state, {0, c.returnState}));
        EXPECT_EQ(Camp().GetStage(), c.stage);
        EXPECT_EQ(Camp().GetReturnState(), c.returnAfter);
        EXPECT_EQ(CountLinesWith(m_warnings, "camp again save: "), static_cast<int>(c.warnings));
        EXPECT_EQ(m_warnings.size(), c.warnings);
    }
}

} // namespace
} // namespace level11test
