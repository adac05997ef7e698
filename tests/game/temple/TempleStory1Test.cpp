// The blue room's story: the box teleport's timing, the spheres' spiral and flash, the reactions
// to a dialogue's end and the gadget group's start after the find list has faded.
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/TempleEffects.h"
#include "tests/game/temple/TempleStoryEnv.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace templetest {
namespace {

using engine::kPi;

// Fixture for the story tests. Where a threshold matters to the millisecond, the tests place
// single frames with FrameAt; where a chain of steps has to run through, they use PassUntil with a
// limit, so a stuck chain fails instead of hanging. Story progress is read back through named
// events such as level_state.
class TempleStory1Test : public TempleStoryTest {
protected:
    // Resolves the swirl's ball handle through the swirl itself, not through the room, and returns
    // the ball's current position. Call it after BuildQuiet: the ball must exist, because its
    // position is read straight away.
    PointF Sphere(int i) {
        CSphereSwirl& swirl = Temple().GetSphereSwirl(i);
        return swirl.GetAniObject(swirl.GetBall())->GetPosition();
    }
};

// Starts from level_state 4, where a dialogue's end begins the teleport, then walks through its
// phases: 0 while waiting, 1 once the box is out, -1 when the sequence is over and the statue's
// dialogue has been requested.
TEST_F(TempleStory1Test, TheBoxAppearsAfterOneSecondAndTheStatueTalksAfterTwoAndAHalf) {
    BuildQuiet();
    SetEvent(u"level_state", 4);
    Temple().OnDialogEnd(Now());
    ASSERT_EQ(Temple().GetBoxTeleportPhase(), 0);
    EXPECT_EQ(Event(u"skatulka_state"), 1);
    EXPECT_FALSE(Temple().IsInteractive());
    // The first frame comes a full second after the dialogue's end, and the delays below are still
    // measured from that frame. This pins down that the teleport's clock starts with the first
    // frame drawn: the box is still absent at start + 1000, two seconds after the dialogue ended.
    const std::uint32_t start = Now() + 1000;
    FrameAt(start);
    EXPECT_TRUE(CueOn(u"синяя комната - телепортируется часть шкатулки"));
    CScreenItem* box = Temple().FindItemById(u"kit_03", 1, false);
    ASSERT_NE(box, nullptr);
    // Rows come in pairs around each threshold, as the comparison is strict: at exactly 1000 ms
    // the phase is still 0 and at 1001 it is 1; at 2500 it is still 1 and at 2501 it is -1.
    const struct {
        std::uint32_t after;
        int phase;
        bool boxReleased;
        int dialogEvent;
    } steps[] = {
        {1000, 0, false, 0},
        {1001, 1, true, 0},
        {2500, 1, true, 0},
        {2501, -1, true, 1},
    };
    // The rows share one run of the room, so they must stay in ascending time order.
    for (const auto& step : steps) {
        FrameAt(start + step.after);
        EXPECT_EQ(Temple().GetBoxTeleportPhase(), step.phase) << step.after;
        // Released means both unlocked and active; a box with just one of the two still counts as
        // held back.
        EXPECT_EQ(!box->locked && box->state == CScreenItem::kStateActive, step.boxReleased) << step.after;
        EXPECT_EQ(Event(u"statuya_dialog_o_skatulke"), step.dialogEvent) << step.after;
    }
    // The dialogue is already named here although none is running yet, and the player has the
    // control back at the same moment.
    EXPECT_EQ(Dialog(), u"id_dlg_statuya_o_skatulke");
    EXPECT_FALSE(Temple().IsDialogRunning());
    EXPECT_TRUE(Temple().IsInteractive());
    // The box fades in from nothing over a second.
    EXPECT_EQ(Temple().GetAniObject(box->object)->IsFading(), true);
}

// The energy cells are never drawn: each swirl's glow, electric core and ball stand on its cell,
// at the cell's place plus the swirl's offset, once the sweep at level_state 0 starts them and
// again after a restore in the room with the gadget on.
TEST_F(TempleStory1Test, TheSwirlsStandOnTheEnergyCellsAfterTheSweepAndAfterARestore) {
    // Checks the three swirls against their cells. A failing ASSERT inside the lambda leaves the
    // lambda alone, so the test carries on after it; the label passed in tells which of the two
    // calls failed.
    const auto expectOnTheCells = [&](const char* when) {
        SCOPED_TRACE(when);
        const char16_t* cells[] = {u"mod_it_00", u"mod_it_01", u"mod_it_02"};
        for (int i = 0; i < 3; ++i) {
            const CScreenItem* cell = Temple().FindItemById(cells[i], CScreenItem::kKindObject, false);
            ASSERT_NE(cell, nullptr);
            CSphereSwirl& swirl = Temple().GetSphereSwirl(i);
            const EAniObject* ball = swirl.GetAniObject(swirl.GetBall());
            const ParticleSystem2d* glow = swirl.GetParticleSystem(swirl.GetGlow());
            const ParticleSystem2d* electric = swirl.GetParticleSystem(swirl.GetElectric());
            ASSERT_TRUE(ball && glow && electric);
            // The expected place is computed from the cell's current position, not from fixed
            // coordinates, so the check still holds if the cells are moved in the level's data.
            const PointF expected{static_cast<float>(cell->x + CSphereSwirl::kFollowOffsetX),
                                  static_cast<float>(cell->y + CSphereSwirl::kFollowOffsetY)};
            // Ball, glow and electric core are separate objects with positions of their own, so
            // one of them could lag behind while the others are right.
            for (const PointF at : {ball->GetPosition(), glow->GetPosition(), electric->GetPosition()}) {
                EXPECT_FLOAT_EQ(at.x, expected.x) << i;
                EXPECT_FLOAT_EQ(at.y, expected.y) << i;
            }
            EXPECT_TRUE(ball->IsVisible()) << i;
        }
    };
    BuildQuiet();
    SetEvent(u"level_state", 0);
    // With level_state at 0, the end of the sweep moves the story to 1 and starts the swirls; the
    // frame after it gives them the chance to take their places.
    Temple().OnCollectAllEnd();
    EXPECT_EQ(Event(u"level_state"), 1);
    Pass();
    expectOnTheCells("after the sweep");
    // The gadget flies in: a restore brings the swirls back only where it is on.
    ASSERT_TRUE(PassUntil([&] { return Temple().GetGudget().IsEnabled(); }, 3000));

    // Pointed elsewhere, the swirls find their cells again as the level's own block is read back.
    CScreenItem* ring = Temple().FindItemById(u"kit_00", CScreenItem::kKindItem, false);
    ASSERT_NE(ring, nullptr);
    // Without this detour the check after the restore would prove nothing, since the swirls would
    // still be standing on their cells from the first half of the test.
    for (int i = 0; i < 3; ++i)
        Temple().GetSphereSwirl(i).SetTarget(*ring);
    TiXmlElement user("user_data");
    // The save goes through queues: SaveLevelState fills them and the two Write calls put their
    // numbers into the element. Clearing first keeps leftovers of earlier work out of the saved
    // block.
    Temple().ClearSaveQueues();
    ASSERT_TRUE(Temple().SaveLevelState(&user));
    Temple().WriteSaveInts(&user, nullptr);
    Temple().WriteSaveFloats(&user, Temple().GetSaveFloats());
    // Emptied again so that the load below sees just what made the trip through the element, not
    // the values still queued from saving.
    Temple().ClearSaveQueues();
    Temple().ReadSaveInts(&user, nullptr);
    std::vector<float> floats;
    Temple().ReadSaveFloats(&user, floats);
    // The floats are read into a local list, so they have to be queued by hand, in their original
    // order, before LoadLevelState takes them.
    for (const float value : floats)
        Temple().PushSaveFloat(value);
    ASSERT_TRUE(Temple().LoadLevelState(&user));
    Pass();
    expectOnTheCells("after a restore");
}

// Follows level_blue_state from 1 (spiral) through 2 (flash) and 3 (dialogue) to 4. The spheres
// circle the point 512, 340, starting at radius 130 and a third of a turn apart.
TEST_F(TempleStory1Test, TheSpheresSpiralIntoTheMiddleAndFlashIntoTheEnergyCell) {
    BuildQuiet();
    SetEvent(u"level_blue_state", 1);
    Temple().SetSpheresAppearing();
    const std::uint32_t start = Now();
    FrameAt(start);
    EXPECT_FALSE(Temple().IsInteractive());
    EXPECT_TRUE(CueOn(u"3 сферы вращаются"));
    // Sphere 0 starts at angle 0, so x is 512 + 130 = 642. At 2500 ms the radius is 130 * 31/32 =
    // 125.94, which puts sphere 0 near 628.35, 291.81. Spheres 1 and 2 add 2 pi/3 and 4 pi/3 to
    // the same angle.
    const struct {
        std::uint32_t after;
        int sphere;
        float x;
        float y;
    } spiral[] = {
        {0, 0, 642.0f, 340.0f},
        {0, 1, 512.0f + 130.0f * std::cos(2 * kPi / 3), 340.0f + 130.0f * std::sin(2 * kPi / 3)},
        // Halfway in time the radius has shrunk by only 1/32 and the turn is -pi/8.
        {2500, 0, 512.0f + 130.0f * (31.0f / 32.0f) * std::cos(-kPi / 8),
         340.0f + 130.0f * (31.0f / 32.0f) * std::sin(-kPi / 8)},
        {2500, 2, 512.0f + 130.0f * (31.0f / 32.0f) * std::cos(-kPi / 8 + 4 * kPi / 3),
         340.0f + 130.0f * (31.0f / 32.0f) * std::sin(-kPi / 8 + 4 * kPi / 3)},
        {5000, 0, 512.0f, 340.0f},
        {5000, 1, 512.0f, 340.0f},
        {5000, 2, 512.0f, 340.0f},
    };
    for (const auto& c : spiral) {
        FrameAt(start + c.after);
        EXPECT_NEAR(Sphere(c.sphere).x, c.x, 0.01f) << c.after << " " << c.sphere;
        EXPECT_NEAR(Sphere(c.sphere).y, c.y, 0.01f) << c.after << " " << c.sphere;
        // The state stays 1 even at 5000 ms, when the spheres have already met; the flash needs a
        // frame later than that.
        EXPECT_EQ(Event(u"level_blue_state"), 1) << c.after;
    }
    CScreenItem* power = Temple().FindItemById(u"kit_power", 1, false);
    ASSERT_NE(power, nullptr);
    // Checked before the flash, so that the active state found afterwards is known to come from
    // it.
    EXPECT_NE(power->state, CScreenItem::kStateActive);
    // One millisecond past the spiral's 5000, the first moment at which the state may move on to
    // 2.
    const std::uint32_t flash = start + 5001;
    FrameAt(flash);
    EXPECT_EQ(Event(u"level_blue_state"), 2);
    EXPECT_EQ(power->state, CScreenItem::kStateActive);
    EXPECT_FALSE(power->locked);
    EXPECT_TRUE(CueOn(u"световая вспышка от слияния 3-х сфер"));
    EXPECT_FALSE(CueOn(u"3 сферы вращаются"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Sphere(i).x, 512.0f) << i;
        EXPECT_FLOAT_EQ(Sphere(i).y, 340.0f) << i;
    }
    // The star bursts 20 px below the cell's hint point.
    const PointF hint = power->GetHintPosition(&Temple().GetEventStore());
    CTempleStatuyaSheetNovaStar& star = Temple().GetNovaStar();
    // The burst consists of two particle sheets, and both must run at the same point.
    for (const int sheet : {star.GetSheet(), star.GetSheet1()}) {
        SCOPED_TRACE(sheet);
        // The lambda is called on the spot so that a missing system ends the check of this sheet
        // alone and the other one is still looked at.
        [&] {
            const ParticleSystem2d* system = star.GetParticleSystem(sheet);
            ASSERT_NE(system, nullptr);
            EXPECT_TRUE(system->IsRunning());
            // The hint point is cut to whole pixels before the 20 is added: a hint y of 100.7
            // would give 120, not 120.7.
            EXPECT_FLOAT_EQ(system->GetPosition().x, static_cast<float>(static_cast<int>(hint.x)));
            EXPECT_FLOAT_EQ(system->GetPosition().y, static_cast<float>(static_cast<int>(hint.y) + 20));
        }();
    }
    const EAniObject* nova = Temple().GetAniObject(Temple().NovaSwirl());
    ASSERT_NE(nova, nullptr);
    // The flash grows to 4 at its middle and back to nothing, turning by -4 pi over its time.
    const struct {
        // Times run over 1500 ms. At 375, a quarter of the way, the scale is 4 * sin(pi/4) = 2.83
        // and the turn is -pi. The spheres become active just past the middle, at 751, and the
        // state moves to 3 just past the end, at 1501.
        std::uint32_t after;
        float scale;
        float rotation;
        bool active;
        int state;
    } flashSteps[] = {
        {375, 4.0f * std::sin(0.25f * kPi), -kPi, false, 2},
        {750, 4.0f, -2.0f * kPi, false, 2},
        {751, 4.0f * std::sin(751.0f / 1500.0f * kPi), -4.0f * kPi * 751.0f / 1500.0f, true, 2},
        {1500, 0.0f, -4.0f * kPi, true, 2},
        {1501, 0.0f, -4.0f * kPi, true, 3},
    };
    for (const auto& c : flashSteps) {
        FrameAt(flash + c.after);
        EXPECT_NEAR(nova->GetScale().x, c.scale, 0.001f) << c.after;
        EXPECT_NEAR(nova->GetRotation(), c.rotation, 0.001f) << c.after;
        EXPECT_EQ(Temple().AreSpheresActive(), c.active) << c.after;
        EXPECT_EQ(Event(u"level_blue_state"), c.state) << c.after;
    }
    EXPECT_EQ(Dialog(), u"id_dlg_blue_take_sphere");
    EXPECT_TRUE(Temple().IsCursorVisible());
    // A further frame with the dialogue still open must leave the state at 3; it takes the
    // dialogue's closing and one more frame to reach 4.
    Pass();
    EXPECT_EQ(Event(u"level_blue_state"), 3);
    Temple().CancelDialog();
    Pass();
    EXPECT_EQ(Event(u"level_blue_state"), 4);
    EXPECT_FALSE(Temple().AreSpheresAppearing());
    EXPECT_FALSE(nova->IsVisible());
}

TEST_F(TempleStory1Test, ADialogueEndReactsToEveryStoryStateItFinds) {
    // Each row sets the events in "before", ends a dialogue in the given mode and compares the
    // events in "after". Rows name just the events that matter to them, so an empty "after" means
    // that the row is about the control and the pointer.
    const struct {
        const char* what;
        std::vector<std::pair<const char16_t*, int>> before;
        int mode;
        std::vector<std::pair<const char16_t*, int>> after;
        bool interactive;
        bool pointer = false; // shown again (it was hidden before the end)
    } cases[] = {
        {"nothing waits", {}, CLevel10_Temple::kModeRoom, {{u"level_state", 0}, {u"start_collect_for_rect", 0}}, true},
        {"the collect steps",
         {{u"level_state", 9}},
         CLevel10_Temple::kModeRoom,
         {{u"start_collect_for_rect", 1}},
         true},
        {"the second collect step",
         {{u"start_collect_for_rect", 1}},
         CLevel10_Temple::kModeRoom,
         {{u"start_collect_for_rect", 2}},
         true},
        {"the last minigame's help",
         {{u"dlg_first_say_in_last_minigame", 1}},
         CLevel10_Temple::kModeLast,
         {{u"dlg_first_say_in_last_minigame", 0}},
         true,
         true},
        {"the box talk",
         {{u"statuya_dialog_o_skatulke", 1}},
         CLevel10_Temple::kModeRoom,
         {{u"statuya_dialog_o_skatulke", 2}, {u"level_state", 5}, {u"super_nova_stopped", 1}},
         false},
        {"the statue's first talk",
         {{u"level_state", 3}},
         CLevel10_Temple::kModeRoom,
         {{u"statuya_state", 1}, {u"blue_room_bug_state", 1}},
         false},
        {"the statue already talked",
         {{u"level_state", 3}, {u"statuya_state", 1}},
         CLevel10_Temple::kModeRoom,
         {{u"statuya_state", 1}, {u"blue_room_bug_state", 0}},
         true},
        {"the box teleport", {{u"level_state", 4}}, CLevel10_Temple::kModeRoom, {{u"skatulka_state", 1}}, false},
        {"the box already came",
         {{u"level_state", 4}, {u"skatulka_state", 1}},
         CLevel10_Temple::kModeRoom,
         {{u"skatulka_state", 1}},
         true},
        {"the red minigame open", {}, CLevel10_Temple::kModeRed, {}, false},
        // The green room's cut-scene keeps the control from its first value to the lift's arrival.
        {"back from the green minigame, the room not shown yet",
         {{u"level_state", 15}},
         CLevel10_Temple::kModeRoom,
         {},
         true},
        {"the green cut-scene's first value", {{u"level_state", 16}}, CLevel10_Temple::kModeRoom, {}, false},
        {"the green cut-scene's lift rising", {{u"level_state", 32}}, CLevel10_Temple::kModeRoom, {}, false},
        {"the green cut-scene's lid closing", {{u"level_state", 2600}}, CLevel10_Temple::kModeRoom, {}, false},
        {"the green cut-scene's gate frame lighting", {{u"level_state", 2601}}, CLevel10_Temple::kModeRoom, {}, false},
        {"the lift arrived", {{u"level_state", 33}}, CLevel10_Temple::kModeRoom, {}, true},
        // So does the lift's, from its use (or the spiders' return) to the stairway's arrival.
        {"the lift used", {{u"level_state", 34}}, CLevel10_Temple::kModeRoom, {}, false},
        {"back from the spiders' room", {{u"level_state", 362}}, CLevel10_Temple::kModeRoom, {}, false},
        {"the lift lighting up", {{u"level_state", 37}}, CLevel10_Temple::kModeRoom, {}, false},
        {"the stairway flying", {{u"level_state", 43}}, CLevel10_Temple::kModeRoom, {}, false},
        {"the stairway arrived", {{u"level_state", 44}}, CLevel10_Temple::kModeRoom, {}, true},
    };
    // Each row begins with its own BuildQuiet, so the rows do not build on one another and new
    // ones can go anywhere in the table.
    for (const auto& c : cases) {
        BuildQuiet();
        Temple().SetMode(c.mode);
        for (const auto& [name, value] : c.before)
            SetEvent(name, value);
        // Control and pointer are taken away beforehand. A true result afterwards can then come
        // from the dialogue's end alone, and a false one shows that a cut-scene or minigame kept
        // them.
        Temple().SetInteractive(false);
        Temple().SetCursorVisible(false, true);
        Temple().OnDialogEnd(Now());
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(Event(name), value) << c.what;
        EXPECT_EQ(Temple().IsInteractive(), c.interactive) << c.what;
        EXPECT_EQ(Temple().IsCursorVisible(), c.pointer) << c.what;
        // The collect step set by a dialogue end moves on only at the next one.
        if (Event(u"start_collect_for_rect") == 1) {
            Temple().OnDialogEnd(Now());
            EXPECT_EQ(Event(u"start_collect_for_rect"), 2) << c.what;
        }
    }
}

// The end of the box talk starts two things at once, the cat statue's slide and the fading of the
// four lights, and sets up the earthquake that follows as level_state goes from 5 to 6.
TEST_F(TempleStory1Test, TheBoxTalkEndingSlidesTheCatStatueAwayAndDimsTheStatue) {
    BuildQuiet();
    SetEvent(u"statuya_dialog_o_skatulke", 1);
    Temple().OnDialogEnd(Now());
    const EAniObject* cat = Temple().GetAniObject(Object(u"cobj_17"));
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->IsMoving());
    for (const char16_t* light : {u"cobj_30", u"cobj_31", u"cobj_32", u"cobj_33"})
        EXPECT_TRUE(Temple().GetAniObject(Object(light))->IsFading());
    EXPECT_TRUE(CueOn(u"синяя комната - статуя кошки отъехала"));
    // The chain's earthquake waits for the cat statue to stop.
    Pass();
    EXPECT_EQ(Event(u"level_state"), 5);
    // No move steps may be queued while the cat is still sliding; the twelve counted below appear
    // together with state 6.
    EXPECT_EQ(Temple().MoveStepCount(), 0u);
    ASSERT_TRUE(PassUntil([&] { return Event(u"level_state") == 6; }, 1500));
    EXPECT_EQ(Temple().MoveStepCount(), 12u);
    EXPECT_TRUE(Temple().IsShaking());
    EXPECT_TRUE(CueOn(u"синяя комната - землетрясение"));
    // The quake lasts a second and a half.
    PassFor(1400);
    // The two checks bracket the quake's end: 1400 ms is still inside its 1500 and 1600 is past
    // it, which leaves 100 ms on either side for the length of a frame.
    EXPECT_TRUE(Temple().IsShaking());
    PassFor(200);
    EXPECT_FALSE(Temple().IsShaking());
}

// A notice carries the number of places that have faded, and the numbers add up until they reach
// the marked count. For 5 marked places, notices of 3, 1 and 1 give 3, 4 and 5, so the group
// starts at the third. For 3 marked places, two notices of 1 stop at 2 and the group never starts.
TEST_F(TempleStory1Test, AGadgetGroupStartsWhenEveryMarkedPlaceHasFadedHoweverFewTheyAre) {
    const struct {
        int marked;
        std::vector<int> notices;
        int noticesBeforeStart; // -1: never
    } cases[] = {
        {1, {1}, 1}, {2, {1, 1}, 2}, {2, {2}, 1}, {5, {3, 1, 1}, 3}, {3, {1, 1}, -1},
    };
    for (const auto& c : cases) {
        BuildQuiet();
        Temple().SetGudgetStep(0);
        Temple().AwaitGadgetList(c.marked);
        int started = -1;
        for (std::size_t i = 0; i < c.notices.size(); ++i) {
            Temple().OnPanelNotify(c.notices[i]);
            // Keeps the first notice after which the group was active; without the -1 test, later
            // notices would overwrite it. Adding 1 turns the index into a count.
            if (started == -1 && Temple().IsGroupModeActive())
                started = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(started, c.noticesBeforeStart) << c.marked;
        // The step moves from 0 to 1 with the start of the group, and stays at 0 when too few
        // places have faded.
        EXPECT_EQ(Temple().GetGudgetStep(), c.noticesBeforeStart == -1 ? 0 : 1) << c.marked;
    }
}

TEST_F(TempleStory1Test, TakingTheGadgetStartsItsGroupEvenWithAShortFindList) {
    BuildQuiet();
    CScreenItem* gadget = Temple().FindItemById(u"kit_00", 1, false);
    ASSERT_NE(gadget, nullptr);
    // Taken before the pick-up, because this count decides which outcome is expected further down.
    const int marked = Temple().CountVisibleFindListEntries();
    Temple().SetInventoryOpenNow(true);
    Temple().OnItemCollected(gadget, false);
    EXPECT_EQ(Event(u"gudget_take"), 1);
    // The inventory slides shut quickly, out of the sweep's way.
    PassFor(400);
    EXPECT_FALSE(Temple().IsInventoryOpen());
    EXPECT_FALSE(Temple().IsInventorySliding());
    // With nothing marked in the list there is no fading to wait for, so the group's step is
    // already 1; otherwise it stays 0 until the marked places are gone.
    EXPECT_EQ(Temple().GetGudgetStep(), marked == 0 ? 1 : 0);
    ASSERT_TRUE(PassUntil([&] { return Temple().IsGroupModeActive(); }, 3000)) << marked;
    EXPECT_EQ(Temple().GetGudgetStep(), 1);
}

// Plays the whole chain in one run, so that each stage starts from what the one before left
// behind. level_state climbs from 2 to 8, while blue_room_bug_state covers the minigame in
// between: 1 after the statue's talk, 2 with the minigame open, 5 once it is done.
TEST_F(TempleStory1Test, TheBlueRoomRunsFromTheStatuesWakingToTheOpenPassage) {
    BuildQuiet();
    SetEvent(u"level_state", 2);
    Temple().SetStatueWakePending(true);
    Pass();
    EXPECT_FALSE(Temple().IsStatueWakePending());
    EXPECT_EQ(Event(u"level_state"), 3);
    EXPECT_EQ(Temple().FadeCycleCount(), 3u);
    EXPECT_EQ(Dialog(), u"id_dlg_statuya_talk");
    // The statue's lights breathe out of step: the first brightens fully, the second to half.
    int brightest[2] = {0, 0};
    // Thirty frames are sampled and the highest alpha of each light is kept, since a single frame
    // could catch a light at any point of its cycle.
    for (int frame = 0; frame < 30; ++frame) {
        Pass();
        for (std::size_t i = 0; i < 2; ++i)
            brightest[i] = std::max<int>(brightest[i],
                                         Temple().GetAniObject(Object(i == 0 ? u"cobj_30" : u"cobj_31"))->GetAlpha());
    }
    EXPECT_EQ(brightest[0], 255);
    // Half brightness is about 127 of 255; the limit of 160 leaves some room above it and is still
    // far from full.
    EXPECT_LT(brightest[1], 160);
    // Cancels the dialogue and then reports its end by hand, as the story moves on in OnDialogEnd.
    auto endDialog = [&] {
        Temple().CancelDialog();
        Temple().OnDialogEnd(Now());
    };
    endDialog();
    EXPECT_EQ(Event(u"blue_room_bug_state"), 1);
    ASSERT_TRUE(PassUntil([&] { return Temple().GetLevelMode() == CLevel10_Temple::kModeBlue; }, 5000));
    // The statue's animation stays on its last picture.
    const EAniObject* woken = Temple().GetAniObject(Object(u"spr_ani_00"));
    ASSERT_NE(woken, nullptr);
    EXPECT_EQ(woken->GetCurrentFrame(), woken->GetFrameCount() - 1);
    EXPECT_EQ(Event(u"blue_room_bug_state"), 2);
    // The cast needs the test's own minigame in slot 1; it can publish the finish code directly,
    // so nothing has to be played.
    auto* blue = dynamic_cast<StandInMinigame*>(Temple().GetMinigame(1));
    ASSERT_NE(blue, nullptr);
    Temple().CancelDialog();
    blue->PublishCode(kMinigameFinished);
    ASSERT_TRUE(PassUntil([&] { return Event(u"blue_room_bug_state") == 5; }, 5000));
    EXPECT_EQ(woken->GetCurrentAnimation(), 1);
    EXPECT_EQ(woken->GetCurrentFrame(), woken->GetFrameCount() - 1);
    EXPECT_EQ(Event(u"level_state"), 4);
    // The three fade cycles started at the waking must be gone by the time the statue has
    // finished.
    EXPECT_EQ(Temple().FadeCycleCount(), 0u);
    EXPECT_EQ(Temple().GetBoxTeleportPhase(), 0);
    // The teleport needs a little over 2500 ms before it asks for this dialogue, so the limit of
    // 4000 leaves room for the frames around it.
    ASSERT_TRUE(PassUntil([&] { return Dialog() == u"id_dlg_statuya_o_skatulke"; }, 4000));
    PassFor(600);
    endDialog();
    EXPECT_EQ(Event(u"level_state"), 5);
    ASSERT_TRUE(PassUntil([&] { return Event(u"level_state") == 6; }, 2000));
    ASSERT_TRUE(PassUntil([&] { return Event(u"level_state") == 7; }, 10000));
    // By state 7 the quake must be over; the passage opens after that, and state 8 comes with
    // green_room_open set and the control given back.
    EXPECT_FALSE(Temple().IsShaking());
    ASSERT_TRUE(PassUntil([&] { return Event(u"level_state") == 8; }, 5000));
    EXPECT_EQ(Event(u"green_room_open"), 1);
    EXPECT_TRUE(Temple().IsInteractive());
    EXPECT_TRUE(CueOn(u"конец открытия двери"));
}

} // namespace
} // namespace templetest
