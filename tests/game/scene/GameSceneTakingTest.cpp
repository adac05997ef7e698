// Taking items on the demo level, on a hand clock: the stages of a key item's way into the
// inventory with their times, targets and hooks, the take sounds, a locked item's lines, and
// the takes that finish at once or are cleared.
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/scene/TakingTestEnv.h"

#include <cmath>

namespace scenetest {
namespace {

// The distances in these tests are measured from here, a point at (512, 384): a take at (562, 384)
// lies 50 px away.
constexpr PointF kCentre = GameScene::kScreenCentre;

// Each test gets a freshly built demo level and its key item kit_handle. A fatal failure in SetUp
// makes gtest skip the test body, so the tests use m_handle without a null check.
class TakingStagesTest : public TakingTest {
protected:
    void SetUp() override {
        TakingTest::SetUp();
        Build();
        ASSERT_EQ(m_warnings, std::vector<std::string>{});
        m_handle = m_recording->FindItem(u"kit_handle", 1, false);
        ASSERT_NE(m_handle, nullptr);
    }

    RecordingLevel& Level() { return *m_recording; }
    // Looked up anew on every call, because the entry leaves the queue when the item is collected
    // or the queue is cleared. The result is null from then on.
    TakenItemEntry* Entry() { return Level().FindTakenEntry(m_handle); }
    // Gives -1 once the handle has no entry in the queue, which lets tables of expected stages
    // name "left the queue" like a stage.
    int Stage() { return Entry() ? Entry()->stage : -1; }
    EAniObject* Object(const CScreenItem* item) { return Level().GetAniObject(item->object); }
    // The level's list now shows the key items.
    void FinishFindList() {
        // The stage has to be set before the list is rebuilt. Tests that need kit_handle or
        // kit_blade on the paper, or a key item taken by a click, call this first.
        Level().GetScreenStageTable().SetStage(u"unknown", 1);
        Level().RebuildFindList(false);
    }

    CScreenItem* m_handle = nullptr;
};

TEST_F(TakingStagesTest, TheTrailTakesAMillisecondAPixelAndAtLeast200) {
    struct Row {
        PointF take;
        int ms;
    };
    // The trail lasts as many milliseconds as the take lies pixels from the centre, but not under
    // 200. So 50 and 150 px are both raised to 200, while (152, 864) is 360 px across and 480 px
    // down, which makes 600.
    const Row rows[] = {
        {{562, 384}, 200}, // 50 px
        {{512, 234}, 200}, // 150 px
        {{812, 384}, 300},
        {{152, 864}, 600}, // 600 px
    };
    std::uint32_t now = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ms);
        Level().ClearTakenItems();
        ASSERT_TRUE(Level().TakeItem(static_cast<int>(row.take.x), static_cast<int>(row.take.y), m_handle, false));
        // The item fades at its place for 500 ms.
        Frame(now);
        Frame(now + 250);
        // Halfway through the 500 ms the alpha is 255 * 0.5 = 127.5, cut to 127.
        EXPECT_EQ(Object(m_handle)->GetAlpha(), 127);
        // A fade of exactly 500 ms still counts as running. The stage changes on the first frame
        // past it, hence the frame at 501.
        Frame(now + 500);
        EXPECT_EQ(Stage(), TakenItemEntry::kStageFade);
        Frame(now + 501);
        EXPECT_EQ(Stage(), TakenItemEntry::kStageTrail);
        EXPECT_EQ(Object(m_handle)->GetAlpha(), 0);

        // The trail's clock starts on the first frame the stage itself gets, not on the frame that
        // ended the fade. The times below therefore count from 510 and not from 501.
        const std::uint32_t trail = now + 510;
        Frame(trail);
        EXPECT_EQ(Level().GetItemParticleTime(), row.ms);
        const ParticleSystem2d* particle = Level().GetParticleSystem(Level().GetItemParticlesId());
        ASSERT_NE(particle, nullptr);
        EXPECT_TRUE(particle->IsRunning());
        // Halfway, with the wobble of the moment.
        const std::uint32_t half = trail + static_cast<std::uint32_t>(row.ms / 2);
        Frame(half);
        // The wobble is a circle of 10 px whose angle is the frame time divided by 100, in
        // radians. It follows the absolute clock, so it is computed from half and not from the
        // time since the trail began.
        const float t = static_cast<float>(half) / 100.0f;
        const float p = static_cast<float>(row.ms / 2) / static_cast<float>(row.ms);
        EXPECT_NEAR(particle->GetPosition().x, row.take.x + (kCentre.x - row.take.x) * p + 10.0f * std::cos(t), 0.01f);
        EXPECT_NEAR(particle->GetPosition().y, row.take.y + (kCentre.y - row.take.y) * p + 10.0f * std::sin(t), 0.01f);
        Frame(trail + static_cast<std::uint32_t>(row.ms));
        EXPECT_EQ(Stage(), TakenItemEntry::kStageTrail);
        Frame(trail + static_cast<std::uint32_t>(row.ms) + 1);
        EXPECT_EQ(Stage(), TakenItemEntry::kStageLevelFlight);
        // The longest row needs 510 + 601 ms, so 5000 keeps the clock moving forward with room
        // between the rows.
        now += 5000;
    }
}

TEST_F(TakingStagesTest, ShowDialogueAndArrivalTake400MsEachAndArrivalWaitsForTheDialogue) {
    FinishFindList();
    // The blinking and crossing out below need the handle to have a place on the paper, so the
    // test stops here if it has none.
    ASSERT_NE(Level().FindItemSlot(m_handle, InterfacePanelScene::kListFind, true), -1);
    ASSERT_TRUE(Level().TakeItemByIdAtStage(u"kit_handle", TakenItemEntry::kStageShow));
    // Starting at a later stage leaves the object off screen at first. The stage's first frame, at
    // 1000, brings it to the centre.
    EXPECT_EQ(Object(m_handle)->GetPosition().x, GameScene::kOutsidePoint.x);

    Frame(1000);
    EAniObject* object = Object(m_handle);
    EXPECT_EQ(object->GetPosition().x, kCentre.x);
    EXPECT_EQ(object->GetOrientation(), EAniObject::kOrientCentre);
    EXPECT_EQ(object->GetCurrentAnimation(), 1);
    EXPECT_EQ(object->GetScale().x, 0.0f);
    EXPECT_NE(Level().GetCrossOutPlace(), -1);
    // The entry on the paper blinks twice while the item grows.
    const auto entryAlpha = [&] {
        for (const PanelFindListEntry& entry : Level().GetFindList())
            if (entry.id == u"kit_handle")
                return static_cast<int>(entry.alpha);
        return -1;
    };
    // Two blinks in 400 ms are 200 ms each, so 50 and 150 ms are a quarter and three quarters of
    // the first one: the line is gone at 1050 and full again at 1150. The check for 254 leaves
    // room for rounding.
    Frame(1050);
    EXPECT_EQ(entryAlpha(), 0);
    Frame(1150);
    EXPECT_GE(entryAlpha(), 254);
    // The scale grows evenly from 0 to 1 over 400 ms, so 200 ms in it is 0.5.
    Frame(1200);
    EXPECT_FLOAT_EQ(object->GetScale().x, 0.5f);
    Frame(1400);
    EXPECT_EQ(Stage(), TakenItemEntry::kStageShow);
    // The frame that ends the stage also sets the scale to exactly 1, disables the item and gives
    // up the place being crossed out.
    Frame(1401);
    EXPECT_EQ(Stage(), TakenItemEntry::kStageDialog);
    EXPECT_FALSE(m_handle->enabled);
    EXPECT_EQ(object->GetScale().x, 1.0f);
    EXPECT_EQ(Level().GetCrossOutPlace(), -1);
    // Taken off the paper: it fades out there.
    for (const PanelFindListEntry& entry : Level().GetFindList()) {
        if (entry.id == u"kit_handle") {
            EXPECT_EQ(entry.state, PanelFindListEntry::kTaken);
        }
    }

    // The item's line, then 400 ms.
    Frame(1410);
    EXPECT_EQ(Level().Logged("dialog"), std::vector<std::string>{"dialog demo01_handle_line"});
    // The line was started at 1410, the stage's first frame, so 400 ms run out at 1810 and the
    // next millisecond moves on. The stage does not wait for the line to end: the dialogue is
    // still running at 2220.
    Frame(1810);
    EXPECT_EQ(Stage(), TakenItemEntry::kStageDialog);
    Frame(1811);
    EXPECT_EQ(Stage(), TakenItemEntry::kStageArrived);
    Frame(1820);
    // The arrival's clock started at 1820, so its 400 ms are up here. What holds the entry is the
    // running dialogue, and the arrived hook is not asked while it holds.
    Frame(2220);
    ASSERT_TRUE(Level().IsDialogRunning());
    EXPECT_EQ(Stage(), TakenItemEntry::kStageArrived);
    EXPECT_EQ(Level().Logged("arrived"), std::vector<std::string>{});
    Level().CancelDialog();
    // With the dialogue cancelled, the next frame asks the hook and moves on at once, since the
    // 400 ms were already over.
    Frame(2230);
    EXPECT_EQ(Level().Logged("arrived"), std::vector<std::string>{"arrived kit_handle"});
    EXPECT_EQ(Stage(), TakenItemEntry::kStageShrink);
}

TEST_F(TakingStagesTest, ArrivalWaits400MsWithoutADialogueToo) {
    Level().TakeItemByIdAtStage(u"kit_handle", TakenItemEntry::kStageArrived);
    Frame(100);
    // The clock started on the frame at 100, so this is 399 ms in.
    Frame(499);
    EXPECT_EQ(Stage(), TakenItemEntry::kStageArrived);
    // The arrival ends at exactly 400 ms. The fade, trail, show, dialogue and shrink stages differ
    // here: they stay for the frame that hits their time exactly and leave on a later one.
    Frame(500);
    EXPECT_EQ(Stage(), TakenItemEntry::kStageShrink);
}

TEST_F(TakingStagesTest, TheShrinkTakes50Or300MsByHideMode) {
    struct Row {
        int hideMode;
        int ms;
        bool fades; // else it shrinks
    };
    // The hide mode picks both the time and the look: kHideSlowly stretches the shrink from 50 to
    // 300 ms, and kHideOnlyUnfade takes 300 ms too but fades the item at full size.
    const Row rows[] = {
        {CScreenItem::kHideNone, 50, false},
        {CScreenItem::kHideUnfade, 50, false},
        {CScreenItem::kHideSlowly, 300, false},
        {CScreenItem::kHideOnlyUnfade, 300, true},
    };
    std::uint32_t now = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hideMode);
        Level().ClearTakenItems();
        m_handle->hideMode = row.hideMode;
        Level().TakeItemByIdAtStage(u"kit_handle", TakenItemEntry::kStageShrink);
        Frame(now);
        EAniObject* object = Object(m_handle);
        EXPECT_EQ(object->GetScale().x, 1.0f);
        EXPECT_EQ(object->GetAlpha(), 255);
        // Half the time is 25 or 150 ms. A shrinking item then has scale 0.5 and full alpha, a
        // fading one scale 1 and alpha 127.
        Frame(now + static_cast<std::uint32_t>(row.ms / 2));
        EXPECT_FLOAT_EQ(object->GetScale().x, row.fades ? 1.0f : 0.5f);
        EXPECT_EQ(object->GetAlpha(), row.fades ? 127 : 255);
        Frame(now + static_cast<std::uint32_t>(row.ms));
        EXPECT_EQ(Stage(), TakenItemEntry::kStageShrink);
        Frame(now + static_cast<std::uint32_t>(row.ms) + 1);
        EXPECT_EQ(Stage(), TakenItemEntry::kStageFlight);
        // The scale ends at 0 in the fading mode as well, although it stood at 1 halfway through.
        EXPECT_EQ(object->GetScale().x, 0.0f);
        now += 1000;
    }
}

TEST_F(TakingStagesTest, TheFlightGoesToThePlaceTheButtonOrTheDiary) {
    struct Row {
        const char16_t* id;
        int subKind;
        bool stripOpen;
        PointF target; // (-1, -1): the next inventory place
        bool interactiveAfter;
    };
    // Stands for a target that is known only at run time, as the next free place depends on the
    // inventory. The loop compares x with -1 to recognise it.
    const PointF place{-1.0f, -1.0f};
    // A plain item flies to the button while the strip is closed and to its place while it is
    // open. The fourth row shows the diary button winning even with the strip open.
    const Row rows[] = {
        {u"kit_handle", CScreenItem::kSubKindPlain, false, GameScene::kInventoryButtonPlace, true},
        {u"kit_handle", CScreenItem::kSubKindPlain, true, place, true},
        {u"kit_handle", CScreenItem::kSubKindToDiary, false, GameScene::kDiaryButtonPlace, true},
        {u"kit_handle", CScreenItem::kSubKindNotOnPaperNorDiary, true, GameScene::kDiaryButtonPlace, true},
        // The level's result opens the strip and flies into it, with the scene held still.
        {u"kit_lamp", CScreenItem::kSubKindPlain, false, place, false},
    };
    std::uint32_t now = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.subKind) + (row.stripOpen ? " open" : " closed"));
        Level().ClearTakenItems();
        // The strip, the interactive flag and the item's subKind are set anew for each row, since
        // they outlast the clearing of the queue.
        Level().SetInteractive(true);
        Level().SetInventoryOpenNow(row.stripOpen);
        CScreenItem* item = Level().FindItem(row.id, 1, false);
        item->subKind = row.subKind;
        Level().TakeItemByIdAtStage(row.id, TakenItemEntry::kStageFlight);
        // The target, the flight time and, for the level's result, the opening of the strip are
        // all settled on the stage's first frame. The checks therefore come after it.
        Frame(now);
        TakenItemEntry* entry = Level().FindTakenEntry(item);
        ASSERT_NE(entry, nullptr);
        // Asked after the frame, so that a strip the flight has just opened is already open when
        // the place is worked out.
        const PointF expected = row.target.x == -1.0f ? Level().GetNextInventoryPosition(true) : row.target;
        EXPECT_EQ(entry->target.x, expected.x);
        EXPECT_EQ(entry->target.y, expected.y);
        const float distance = std::hypot(expected.x - kCentre.x, expected.y - kCentre.y);
        // One millisecond a pixel with the fraction cut off, so a way of 250.7 px would take 250
        // ms.
        EXPECT_EQ(Level().GetItemParticleTime(), static_cast<int>(distance));
        EXPECT_EQ(Level().IsInteractive(), row.interactiveAfter);
        EXPECT_TRUE(Level().IsInventoryOpen() || row.target.x != -1.0f);
        now += 1000;
    }
}

// A find taken with the strip open lowers the strip a second later, for the paper with the list.
TEST_F(TakingStagesTest, AFindTakenWithTheStripOpenBringsThePaperASecondLater) {
    Level().SetInventoryOpenNow(true);
    CScreenItem* vase = Level().FindItem(u"obj_vase", -1, false);
    ASSERT_NE(vase, nullptr);
    ASSERT_TRUE(Level().TakeItem(vase->x, vase->y, vase, false));
    // Stays -1 if the strip does not start to slide within 1500 ms, and the first check after the
    // loop then fails.
    int sliding = -1;
    for (int ms = 0; ms <= 1500 && sliding == -1; ms += 10) {
        Frame(1000 + static_cast<std::uint32_t>(ms));
        if (Level().IsInventorySliding())
            sliding = ms;
    }
    EXPECT_GE(sliding, 1000);
    // The frames come every 10 ms, so the window allows for the wait starting or ending a frame
    // late.
    EXPECT_LE(sliding, 1020);
    // The strip counts as closed from the moment it starts to slide down, not when it has reached
    // the bottom.
    EXPECT_FALSE(Level().IsInventoryOpen());
}

TEST_F(TakingStagesTest, TheArrivalPutsTheItemIntoTheInventoryOnce) {
    Level().SetInventoryOpenNow(true);
    Level().TakeItemByIdAtStage(u"kit_handle", TakenItemEntry::kStageFlight);
    Frame(1000);
    const int ms = Level().GetItemParticleTime();
    // With a time of 0 the item would already be collected on the first frame, and the frames
    // below would show nothing about the end of the flight.
    ASSERT_GT(ms, 0);
    Frame(1000 + static_cast<std::uint32_t>(ms));
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 0);
    // One millisecond past the flight time, a single frame removes the entry, marks the item
    // collected and fills the first inventory place.
    Frame(1001 + static_cast<std::uint32_t>(ms));
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_EQ(m_handle->state, CScreenItem::kStateCollected);
    EXPECT_FALSE(m_handle->enabled);
    EXPECT_EQ(Level().GetItemAtSlot(InterfacePanelScene::kListInventory, 0), m_handle);
    // A recipe ingredient shows the mark for combining.
    EXPECT_TRUE(Level().GetInventory().at(0).plus);
    // In the inventory the object uses animation 2, placed by its top left corner. During the show
    // stage it was animation 1, placed by its centre.
    EXPECT_EQ(Object(m_handle)->GetCurrentAnimation(), 2);
    EXPECT_EQ(Object(m_handle)->GetOrientation(), EAniObject::kOrientTopLeft);
    EXPECT_EQ(Level().Logged("collected"), std::vector<std::string>{"collected kit_handle rebuild"});
    // Another 900 ms of frames would reveal a second landing, as the count would then be 2.
    Frames(1100 + static_cast<std::uint32_t>(ms), 2000 + static_cast<std::uint32_t>(ms), 100);
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 1);
}

TEST_F(TakingStagesTest, DiaryItemsLeaveTheInventoryAndLightTheDiaryButtons) {
    m_handle->subKind = CScreenItem::kSubKindToDiary;
    Level().TakeItemByIdAtStage(u"kit_handle", TakenItemEntry::kStageFlight);
    // Taking the item does not light the buttons yet. They are lit by the time the frames have
    // carried it to its end.
    EXPECT_FALSE(Level().IsDiaryHighlighted());
    Frames(1000, 3000, 50);
    EXPECT_EQ(m_handle->state, CScreenItem::kStateCollected);
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 0);
    EXPECT_TRUE(Level().IsDiaryHighlighted());
}

TEST_F(TakingStagesTest, EachStageHookLetsThroughHoldsOrParks) {
    struct Row {
        int stage;
        int answer;
        int stageAfter; // -1: the entry left the queue
        int asked;      // how often the hook was asked over the frames
    };
    // An answer of -1 lets the entry go on at each of the three hooks; other answers depend on the
    // stage. The level flight stays and asks again on every frame, the arrival is parked as held
    // and not asked again, and the shrink stays on 1 but collects the item at once on 0 and 2.
    const Row rows[] = {
        {TakenItemEntry::kStageLevelFlight, -1, TakenItemEntry::kStageShow, 1},
        {TakenItemEntry::kStageLevelFlight, 0, TakenItemEntry::kStageLevelFlight, 4},
        {TakenItemEntry::kStageLevelFlight, 7, TakenItemEntry::kStageLevelFlight, 4},
        {TakenItemEntry::kStageArrived, -1, TakenItemEntry::kStageShrink, 1},
        {TakenItemEntry::kStageArrived, 1, TakenItemEntry::kStageHeld, 1},
        {TakenItemEntry::kStageArrived, 0, TakenItemEntry::kStageHeld, 1},
        {TakenItemEntry::kStageShrink, -1, TakenItemEntry::kStageFlight, 1},
        {TakenItemEntry::kStageShrink, 1, TakenItemEntry::kStageShrink, 3},
        {TakenItemEntry::kStageShrink, 0, -1, 1},
        {TakenItemEntry::kStageShrink, 2, -1, 1},
    };
    std::uint32_t now = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.stage) + " answers " + std::to_string(row.answer));
        RecordingLevel& level = Level();
        level.ClearTakenItems();
        level.log.clear();
        // Some rows end with the item collected, so its state goes back to active before it is
        // taken again.
        m_handle->state = CScreenItem::kStateActive;
        level.flightAnswer = level.arrivedAnswer = level.storedAnswer = -1;
        // The name under which the level logs the hook of the row's stage, used below to count how
        // often it was asked.
        const char* hook = "flight";
        if (row.stage == TakenItemEntry::kStageLevelFlight)
            level.flightAnswer = row.answer;
        else if (row.stage == TakenItemEntry::kStageArrived)
            (level.arrivedAnswer = row.answer), hook = "arrived";
        else
            (level.storedAnswer = row.answer), hook = "stored";
        level.TakeItemByIdAtStage(u"kit_handle", row.stage);
        // The stage's first frame, its time gone, and two more frames.
        Frame(now);
        // 401 ms is past the arrival's 400 and past either shrink time. The level flight has no
        // wait and asks on all 4 frames; a held shrink asks on the last 3, as its first frame just
        // starts the clock. An entry let through here starts its new stage at 402 and cannot
        // finish it by 403.
        Frame(now + 401);
        Frame(now + 402);
        Frame(now + 403);
        EXPECT_EQ(Stage(), row.stageAfter);
        EXPECT_EQ(level.Logged(hook).size(), static_cast<std::size_t>(row.asked));
        if (row.stageAfter == -1) {
            // Collected where it is, without the flight.
            EXPECT_EQ(m_handle->state, CScreenItem::kStateCollected);
            EXPECT_EQ(level.Logged("collected"), std::vector<std::string>{"collected kit_handle rebuild"});
            EXPECT_EQ(level.GetItemCount(InterfacePanelScene::kListInventory), 0);
        }
        now += 1000;
    }
}

TEST_F(TakingStagesTest, TakeSoundModes) {
    struct Row {
        int mode;
        const char16_t* item;
        std::u16string_view cue; // empty: silent
        int modeAfter;
    };
    // Modes 1 to 3 give a key item the main cue and mode 4 silences it, and each key item taken
    // sets the mode back to 0. A find leaves the mode alone and is silent in mode 4.
    const Row rows[] = {
        {0, u"obj_vase", GameScene::kCueTakeItem, 0},      {0, u"kit_handle", GameScene::kCueTakeKeyItem, 0},
        {1, u"kit_handle", GameScene::kCueKeyItemMain, 0}, {2, u"kit_handle", GameScene::kCueKeyItemMain, 0},
        {3, u"kit_handle", GameScene::kCueKeyItemMain, 0}, {4, u"kit_handle", {}, 0},
        {1, u"obj_vase", GameScene::kCueTakeItem, 1},      {4, u"obj_vase", {}, 4},
        {3, u"obj_vase", GameScene::kCueTakeItem, 3},
    };
    const std::u16string_view cues[] = {GameScene::kCueTakeItem, GameScene::kCueTakeKeyItem,
                                        GameScene::kCueKeyItemMain};
    SoundCueTable& table = Level().GetLevelCues();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode));
        // Cues of the row before may still be playing, so they are stopped first. Whatever plays
        // after the take was then started by it.
        for (const std::u16string_view cue : cues)
            table.Stop(cue);
        Level().SetTakeSound(row.mode);
        ASSERT_TRUE(Level().TakeItemById(row.item, false));
        for (const std::u16string_view cue : cues)
            EXPECT_EQ(table.Cue(table.FindCue(cue))->IsPlaying(), cue == row.cue);
        EXPECT_EQ(Level().GetTakeSoundMode(), row.modeAfter);
        Level().ClearTakenItems();
    }
}

TEST_F(TakingStagesTest, ALockedItemSaysItsLinesInTurn) {
    CScreenItem* blade = Level().FindItem(u"kit_blade", 1, false);
    // The point lies on the blade. TryTakeItemAt answers 0 when the click takes nothing, 1 when a
    // locked item says its line and 2 when the item is taken.
    const int x = 600;
    const int y = 510;
    // While the level-wide list runs, key items are not taken by a click.
    EXPECT_EQ(Level().TryTakeItemAt(x, y), 0);
    FinishFindList();
    // Locked on the paper: the chest switches it on.
    bool onPaper = false;
    for (const PanelFindListEntry& entry : Level().GetFindList())
        if (entry.id == u"kit_blade")
            onPaper = entry.shown && entry.locked;
    EXPECT_TRUE(onPaper);
    // The blade has two lines, so the third click starts again with the first one. None of the
    // clicks changes its state.
    for (int click = 0; click < 3; ++click)
        EXPECT_EQ(Level().TryTakeItemAt(x, y), 1);
    EXPECT_EQ(Level().Logged("dialog"),
              (std::vector<std::string>{"dialog demo01_blade_locked1", "dialog demo01_blade_locked2",
                                        "dialog demo01_blade_locked1"}));
    EXPECT_EQ(blade->state, CScreenItem::kStateActive);
    // Setting this event is what unlocks the blade: the same click gives 2 further down, once the
    // queue is empty.
    Level().GetEventStore().SetEventValue(u"chest_open", 1);
    // Key items wait while another flies.
    Level().TakeItem(0, 0, m_handle, false);
    EXPECT_EQ(Level().TryTakeItemAt(x, y), 0);
    Level().ClearTakenItems();
    EXPECT_EQ(Level().TryTakeItemAt(x, y), 2);
    EXPECT_EQ(blade->state, CScreenItem::kStateTaken);
    // The handle and the blade. The count goes up when an item is taken, and clearing the queue
    // did not take the handle off it again.
    EXPECT_EQ(Level().GetCollectedKeyItemCount(), 2);
}

TEST_F(TakingStagesTest, TakingByIdFindsRecipeResultsAndRefusesUnknownIds) {
    // An unknown id and a null item are both refused with false, and nothing is put into the
    // queue.
    EXPECT_FALSE(Level().TakeItemById(u"kit_nothing", false));
    EXPECT_FALSE(Level().TakeItem(0, 0, nullptr, false));
    EXPECT_TRUE(Level().GetTakenItems().empty());
    ASSERT_TRUE(Level().TakeItemById(u"kit_knife", true));
    const TakenItemEntry& entry = *Level().GetTakenItems().front();
    EXPECT_EQ(entry.startMode, TakenItemEntry::kStartFromOutside);
    EXPECT_EQ(entry.start.x, GameScene::kOutsidePoint.x);
    EXPECT_EQ(entry.target.x, Level().GetNextInventoryPosition(true).x);
    // The knife is counted as soon as it is taken, long before it lands.
    EXPECT_EQ(Level().GetCollectedKeyItemCount(), 1);
    // From outside the fade is skipped.
    Frame(100);
    // A single frame is enough to reach the trail, where an item taken from the scene needs more
    // than 500 ms of fading first.
    EXPECT_EQ(entry.stage, TakenItemEntry::kStageTrail);
}

// Taken at once: the key item lands before the call returns, exactly once, and an item still
// on its way keeps its own pace.
TEST_F(TakingStagesTest, TakingInstantlyLandsOnceAndLeavesOtherFlightsAlone) {
    // Without a next line no dialogue can hold the handle in its arrival stage, so it lands by
    // itself within the frames below.
    m_handle->nextDialogue = -1;
    Level().TakeItem(600, 600, m_handle, false);
    Frame(1000);
    Frame(1501);
    Frame(1510);
    ASSERT_EQ(Stage(), TakenItemEntry::kStageTrail);
    // Kept to show that the instant take does not restart the trail's clock, which would delay the
    // handle.
    const int trailStart = Entry()->stageStart;

    CScreenItem* lamp = Level().FindItem(u"kit_lamp", 1, false);
    Level().TakeItemInstantly(u"kit_lamp");
    EXPECT_EQ(lamp->state, CScreenItem::kStateCollected);
    EXPECT_EQ(Level().FindTakenEntry(lamp), nullptr);
    EXPECT_EQ(Level().GetItemAtSlot(InterfacePanelScene::kListInventory, 0), lamp);
    EXPECT_EQ(Level().Logged("collected"), std::vector<std::string>{"collected kit_lamp rebuild"});
    EXPECT_EQ(Stage(), TakenItemEntry::kStageTrail);
    EXPECT_EQ(Entry()->stageStart, trailStart);

    // Runs the handle to its end. The log then has each item once, the lamp first although it was
    // taken second.
    Frames(1520, 6000, 20);
    EXPECT_EQ(Level().Logged("collected"),
              (std::vector<std::string>{"collected kit_lamp rebuild", "collected kit_handle rebuild"}));
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 2);

    // A find item taken at once is on its way to the paper.
    CScreenItem* vase = Level().FindItem(u"obj_vase", 0, false);
    // An instant take does not collect a find. It skips straight to the flying state with that
    // state's time at 0.
    Level().TakeItemInstantly(u"obj_vase");
    EXPECT_EQ(vase->state, CScreenItem::kStateFlying);
    EXPECT_EQ(vase->stateTime, 0);
}

TEST_F(TakingStagesTest, AFlightThatEndsWhereItStartsArrivesAtOnce) {
    // Makes the flight's target equal its start, so the way is 0 px long and takes 0 ms.
    Level().flightOnTheSpot = true;
    Level().TakeItemByIdAtStage(u"kit_handle", TakenItemEntry::kStageFlight);
    Frame(1000);
    EXPECT_EQ(Level().GetItemParticleTime(), 0);
    // Arrival normally needs a frame later than the flight time. With no time to wait, the first
    // frame collects the item.
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_EQ(m_handle->state, CScreenItem::kStateCollected);
    EXPECT_EQ(Level().GetItemAtSlot(InterfacePanelScene::kListInventory, 0), m_handle);
    const ParticleSystem2d* particle = Level().GetParticleSystem(Level().GetItemParticlesId());
    // Dividing the elapsed time by a flight time of 0 would give NaN and spoil the particle's
    // position.
    EXPECT_FALSE(std::isnan(particle->GetPosition().x));
}

TEST_F(TakingStagesTest, ClearingTheQueueStopsEveryStageWhereItIs) {
    // Clearing an empty queue is allowed and leaves it empty.
    Level().ClearTakenItems();
    EXPECT_TRUE(Level().GetTakenItems().empty());
    Level().TakeItem(800, 600, m_handle, false);
    Frame(1000);
    Frame(1501);
    Frame(1510);
    // The take at (800, 600) is 288 px across and 216 px down from the centre, 360 px in all. The
    // trail started at 1510, so at 1600 it is a quarter done.
    Frame(1600);
    const ParticleSystem2d* particle = Level().GetParticleSystem(Level().GetItemParticlesId());
    const PointF position = particle->GetPosition();
    Level().ClearTakenItems();
    EXPECT_TRUE(Level().GetTakenItems().empty());
    // Left alone, the trail would end just after 1870 and the flight hook would be asked. The
    // unmoved particle and the empty log show that neither happened.
    Frames(1610, 3000, 30);
    EXPECT_EQ(particle->GetPosition().x, position.x);
    EXPECT_EQ(particle->GetPosition().y, position.y);
    // The item stays taken: clearing neither gives it back to the scene nor collects it.
    EXPECT_EQ(m_handle->state, CScreenItem::kStateTaken);
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 0);
    EXPECT_EQ(Level().Logged("flight"), std::vector<std::string>{});
}

// A level that empties the queue from a stage hook stops every entry where it is, the one whose
// stage asked too; a level that runs the queue's update itself from there changes nothing.
TEST_F(TakingStagesTest, AHookThatEmptiesTheQueueMidFrameStopsEveryEntryThere) {
    struct Row {
        const char* hook;
        int stage;
        int answer;
        bool ownUpdate;
    };
    // The answer is given after the queue was emptied, so it must no longer count. Otherwise -1
    // would move a removed entry on, and 0 at the shrink would collect it.
    const Row rows[] = {
        {"flight", TakenItemEntry::kStageLevelFlight, -1, false},
        {"flight", TakenItemEntry::kStageLevelFlight, -1, true},
        {"arrived", TakenItemEntry::kStageArrived, -1, false},
        {"arrived", TakenItemEntry::kStageArrived, -1, true},
        {"stored", TakenItemEntry::kStageShrink, -1, false},
        {"stored", TakenItemEntry::kStageShrink, 0, false},
        {"stored", TakenItemEntry::kStageShrink, -1, true},
    };
    CScreenItem* lamp = Level().FindItem(u"kit_lamp", 1, false);
    std::uint32_t now = 1000;
    // Kept outside the frame loop so that the hook can run its own update with the same time as
    // the update it is called from.
    std::uint32_t frame = now;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.hook) + " answers " + std::to_string(row.answer) +
                     (row.ownUpdate ? " and updates" : ""));
        RecordingLevel& level = Level();
        level.ClearTakenItems();
        m_handle->state = lamp->state = CScreenItem::kStateActive;
        level.flightAnswer = level.arrivedAnswer = level.storedAnswer = row.answer;
        // Called from inside the queue's update. It acts once per row: the queue is empty after
        // the first call, and the check for that turns later calls away.
        level.duringStageHook = [&](const std::string& hook) {
            if (hook != row.hook || level.GetTakenItems().empty())
                return;
            level.ClearTakenItems();
            if (row.ownUpdate)
                level.UpdateTakenItems(frame);
        };
        level.TakeItemByIdAtStage(u"kit_handle", row.stage);
        // The second entry is at the same stage, so it would ask its hook in the same frame if the
        // update went on after the clearing.
        level.TakeItemByIdAtStage(u"kit_lamp", row.stage);
        ASSERT_EQ(level.GetTakenItems().size(), 2u);
        level.log.clear();
        // The first frame starts the clocks, 401 is past the arrival's and the shrink's time, and
        // the late frames would bring out a collection that comes after all.
        for (const std::uint32_t ms : {0u, 401u, 402u, 403u, 1000u, 2000u}) {
            frame = now + ms;
            Frame(frame);
        }
        // Only the first entry's hook was asked; the second was cleared before its turn.
        EXPECT_EQ(level.Logged(row.hook), std::vector<std::string>{std::string(row.hook) + " kit_handle"});
        EXPECT_TRUE(level.GetTakenItems().empty());
        EXPECT_EQ(level.Logged("collected"), std::vector<std::string>{});
        EXPECT_EQ(m_handle->state, CScreenItem::kStateTaken);
        EXPECT_EQ(lamp->state, CScreenItem::kStateTaken);
        EXPECT_EQ(level.GetItemCount(InterfacePanelScene::kListInventory), 0);
        now += 5000;
    }
    // The hook refers to local variables of this test, while the level outlives the test body, so
    // it is dropped before they go.
    Level().duringStageHook = nullptr;
}

// The collect screen's result completes it: the sweep, or, while the strip is to come back by
// itself, once it has.
TEST_F(TakingStagesTest, TheResultItemCompletesTheCollectScreen) {
    FinishFindList();
    Level().SetInventoryLocked(false, true, false);
    Level().TakeItemByIdAtStage(u"kit_lamp", TakenItemEntry::kStageFlight);
    Frames(1000, 3000, 20);
    EXPECT_EQ(Level().Logged("sweep start"), std::vector<std::string>{"sweep start"});
    EXPECT_FALSE(Level().IsCompletionPending());
    // Either flag will do, since the screen may still be about to start or may have started
    // already.
    EXPECT_TRUE(Level().GetKeyItemScreens().at(u"unknown").remembering ||
                Level().GetKeyItemScreens().at(u"unknown").startRemembering);

    // Cleared so that the sweep counted below belongs to the second part.
    Level().log.clear();
    Level().SetInventoryOpenNow(false);
    Level().SetInventoryOpen(true, true, true, 0, -1);
    // Called directly, without a flight, so that the strip is certain to be open when the result
    // is collected. Completion is then noted as pending, and the sweep starts after the strip has
    // closed.
    Level().OnItemCollected(Level().FindItem(u"kit_lamp", 1, false), true);
    EXPECT_TRUE(Level().IsCompletionPending());
    EXPECT_EQ(Level().Logged("sweep start"), std::vector<std::string>{});
    Frames(4000, 8000, 20);
    EXPECT_FALSE(Level().IsInventoryOpen());
    EXPECT_FALSE(Level().IsCompletionPending());
    EXPECT_EQ(Level().Logged("sweep start"), std::vector<std::string>{"sweep start"});
}

// Only the level's result hides the cursor for its flight; its arrival lets contact objects react
// again and starts the sweep, which shows the cursor at its start and its end.
TEST_F(TakingStagesTest, TheResultsFlightHidesTheCursorAndTheSweepShowsIt) {
    FinishFindList();
    // An ordinary key item comes first for comparison: its flight leaves the cursor visible.
    Level().TakeItemByIdAtStage(u"kit_handle", TakenItemEntry::kStageFlight);
    Frame(1000);
    EXPECT_TRUE(Level().IsCursorVisible());
    Level().ClearTakenItems();

    // Switched off by hand, so that finding it on again after the sweep's start shows that the
    // arrival did it.
    Level().SetCollectByClick(false);
    Level().TakeItemByIdAtStage(u"kit_lamp", TakenItemEntry::kStageFlight);
    Frame(2000);
    EXPECT_FALSE(Level().IsCursorVisible());
    EXPECT_FALSE(Level().IsCollectByClick());
    std::uint32_t now = 2000;
    // Steps in 10 ms frames until the sweep is logged. The limit of 5000 ends the loop if it does
    // not come, and the check after it then fails.
    while (Level().Logged("sweep start").empty() && now < 5000)
        Frame(now += 10);
    ASSERT_EQ(Level().Logged("sweep start").size(), 1u);
    EXPECT_TRUE(Level().IsCollectByClick());
    EXPECT_TRUE(Level().IsCursorVisible());

    // Hidden again after the start had shown it, so that a visible cursor after the sweep can be
    // put down to its end.
    Level().SetCursorVisible(false);
    while (Level().Logged("sweep end").empty() && now < 15000)
        Frame(now += 10);
    ASSERT_EQ(Level().Logged("sweep end").size(), 1u);
    EXPECT_TRUE(Level().IsCursorVisible());
}

TEST_F(TakingStagesTest, TheItemParticlesTimedFlight) {
    Level().StartItemParticleFlight({100, 100}, {300, 500}, 400);
    const ParticleSystem2d* particle = Level().GetParticleSystem(Level().GetItemParticlesId());
    Level().UpdateItemParticleFlight(1000);
    // The first update, at 1000, set the clock, so this is 200 of 400 ms. Halfway from (100, 100)
    // to (300, 500) is (200, 300), without the wobble of the take's trail.
    Level().UpdateItemParticleFlight(1200);
    EXPECT_FLOAT_EQ(particle->GetPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(particle->GetPosition().y, 300.0f);
    EXPECT_TRUE(Level().IsItemParticleFlying());
    // The frame that ends the flight stops the particle but does not move it to the target. It
    // remains where the frame at 1200 put it, as the last checks confirm.
    Level().UpdateItemParticleFlight(1401);
    EXPECT_FALSE(Level().IsItemParticleFlying());
    EXPECT_FALSE(particle->IsRunning());

    // Without a duration it ends on its first frame, leaving the particle where it was.
    Level().StartItemParticleFlight({100, 100}, {300, 500}, 0);
    Level().UpdateItemParticleFlight(2000);
    EXPECT_FALSE(Level().IsItemParticleFlying());
    EXPECT_FLOAT_EQ(particle->GetPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(particle->GetPosition().y, 300.0f);
}

} // namespace
} // namespace scenetest
