// The levers close-up: its tables, the middle lever's installation, plates picked, laid and
// swapped by presses, the win and the holders' timed steps, the levers, the gate that keeps the
// player in the puzzle, remarks, help, skip and saving in the plates stage.
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level05/Level05Levers.h"
#include "game/levels/level05/Level05Names.h"
#include "tests/game/levels/level05/SheriffTestEnv.h"

#include <tinyxml.h>

#include <memory>
#include <string>

namespace level05test {
namespace {

using namespace level05;

std::u16string Numbered(const char16_t* stem, int number) {
    return std::u16string(stem) + static_cast<char16_t>(u'0' + number);
}

std::u16string SlotId(int slot) {
    return u"cobj_" + std::u16string(1, static_cast<char16_t>(u'0' + (slot + 32) / 10)) +
           static_cast<char16_t>(u'0' + (slot + 32) % 10) + u"__3";
}

TEST(SheriffLeversTables, SlotPicturesRunInReverseRows) {
    const int expected[kPlateCount] = {6, 7, 8, 3, 4, 5, 0, 1, 2};
    for (int slot = 0; slot < kPlateCount; ++slot)
        EXPECT_EQ(SlotPicturePosition(slot), expected[slot]) << slot;
}

TEST(SheriffLeversTables, PlatePicksTakeTheFirstLoosePlateInsideItsArea) {
    std::array<int, kPlateCount> loose{};
    loose.fill(-1);
    for (int k = 0; k < kPlateCount; ++k) {
        const BoxRect& r = kPlatePickRects[static_cast<std::size_t>(k)];
        const auto left = static_cast<float>(r.left);
        const auto top = static_cast<float>(r.top);
        const auto right = static_cast<float>(r.right);
        const auto bottom = static_cast<float>(r.bottom);
        // Left and top inside, right and bottom outside.
        EXPECT_EQ(PlateAt(loose, left, top), k) << k;
        EXPECT_EQ(PlateAt(loose, right - 1.0f, bottom - 1.0f), k) << k;
        EXPECT_NE(PlateAt(loose, right, top), k) << k;
        EXPECT_NE(PlateAt(loose, left, bottom), k) << k;
        EXPECT_NE(PlateAt(loose, left - 1.0f, top), k) << k;
        EXPECT_NE(PlateAt(loose, left, top - 1.0f), k) << k;
        // A plate in a slot is not picked from the table.
        std::array<int, kPlateCount> laid = loose;
        laid[static_cast<std::size_t>(k)] = 0;
        EXPECT_EQ(PlateAt(laid, left, top), -1) << k;
    }
    const struct {
        float x;
        float y;
        int plate;
    } points[] = {{250.0f, 220.0f, 0}, {820.0f, 260.0f, 1}, {220.0f, 330.0f, 2}, {620.0f, 130.0f, 3},
                  {80.0f, 460.0f, 4},  {330.0f, 430.0f, 5}, {740.0f, 580.0f, 6}, {400.0f, 90.0f, 7},
                  {450.0f, 260.0f, 8}, {600.0f, 400.0f, -1}};
    for (const auto& p : points)
        EXPECT_EQ(PlateAt(loose, p.x, p.y), p.plate) << p.x << "," << p.y;
}

TEST(SheriffLeversTables, WinLayoutAndLeverTargets) {
    EXPECT_TRUE(IsWinLayout({4, 5, 0, 2, 7, 1, 6, 3, 8}));
    EXPECT_FALSE(IsWinLayout({5, 4, 0, 2, 7, 1, 6, 3, 8}));
    EXPECT_FALSE(IsWinLayout({4, 5, 0, 2, 7, 1, 6, 8, 3}));
    EXPECT_FALSE(IsWinLayout({4, 5, 0, 2, 7, 1, 6, 3, -1}));
    const struct {
        int state;
        int picture;
    } pictures[] = {{-1, 2}, {0, 0}, {1, 1}, {2, 2}, {3, 2}};
    for (const auto& p : pictures)
        EXPECT_EQ(LeverPicture(p.state), p.picture) << p.state;
    const struct {
        int r1, r2, r3, first;
    } levers[] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {2, 0, 1, 2}, {2, 2, 1, 2}, {2, 1, 0, 3}, {2, 1, 2, 3}, {2, 1, 1, 0}};
    for (const auto& l : levers)
        EXPECT_EQ(FirstLeverOffTarget(l.r1, l.r2, l.r3), l.first) << l.r1 << l.r2 << l.r3;
    const struct {
        int value;
        bool plate;
    } indexes[] = {{-2, false}, {-1, true}, {0, true}, {8, true}, {9, false}};
    for (const auto& i : indexes)
        EXPECT_EQ(IsPlateIndex(i.value), i.plate) << i.value;
}

class SheriffLeversTest : public SheriffTest {
protected:
    void SetUp() override {
        SheriffTest::SetUp();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kModeRoom));
    }
    void Enter(const char16_t* screen) {
        const std::u16string id(screen);
        ASSERT_TRUE(Level().ChangeScreen(&id, -1, nullptr, false, false));
        PassFor(100);
    }
    // The box solved and the brush wet: the close-up with the middle lever in place opens the
    // puzzle after its start remark.
    void OpenPlatesStage() {
        SetEvent(kEvYaschikState, 666);
        SetEvent(kEvGameYaschik, 2);
        SetEvent(u"schetka_state", 1);
        SetEvent(u"rychag2_to_place", 1);
        Enter(kScrRychags);
        ASSERT_EQ(Level().GetLeversStage(), 1);
        ASSERT_TRUE(Said(u"id_dlg_start_minigame"));
        // The start remark waits on the game's timer, which the level host does not run: its
        // end comes by hand.
        Level().OnDialogEnd(m_now);
        EXPECT_EQ(Level().GetLeversStage(), 2);
        ASSERT_TRUE(PassUntil([&] { return Level().GetLeversStage() == 3; }, 2000));
        PassFor(100);
        EndLine();
        PassFor(100);
        ASSERT_EQ(Event(kEvMinigameRychagsMode), 1);
    }
    void Press(int x, int y) {
        Level().OnMouseMove(x, y, 0);
        Pass();
        Level().OnLButtonDown(x, y, 1);
        Level().OnLButtonUp(x, y, 0);
        Pass();
    }
    void RightPress(int x, int y) {
        Level().OnMouseMove(x, y, 0);
        Level().OnRButtonDown(x, y, 2);
        Pass();
    }
    void PickPlate(int plate) {
        const BoxRect& r = kPlatePickRects[static_cast<std::size_t>(plate)];
        Press(r.left + 5, r.top + 5);
    }
    LevelRect SlotArea(int slot) {
        const CContactObject* contact = Level().FindContactObject(SlotId(slot), nullptr);
        return contact ? contact->uses.front().regions.front() : LevelRect{};
    }
    void PressSlot(int slot) {
        const LevelRect area = SlotArea(slot);
        Press(area.left + area.width / 2, area.top + area.height / 2);
    }
    // A running line ended as a click through it ends it: the level hears of the end.
    void EndLine() {
        if (Level().IsDialogRunning())
            Level().EndDialog(m_now, true);
    }
    int Object(const char16_t* id) { return Level().FindObjectByName(id, nullptr); }
    const EAniObject* Ani(int handle) { return Level().GetAniObject(handle); }
    bool Visible(int handle) { return Ani(handle) && Ani(handle)->IsVisible(); }
    int Hand() { return Event(kEvTakedTabloid); }
    int Slot(int slot) { return Event(Numbered(u"tabloid", slot).c_str()); }
    int PlateState(int plate) { return Event(Numbered(u"taked_tabloid", plate).c_str()); }
};

TEST_F(SheriffLeversTest, MiddleLeverInstallsInThreeStepsThenStartsThePuzzle) {
    SetEvent(kEvYaschikState, 666);
    SetEvent(kEvGameYaschik, 2);
    SetEvent(u"schetka_state", 1);
    Enter(kScrRychags);
    EXPECT_EQ(Level().GetLeversStage(), 0);
    SetEvent(u"rychag2_to_place", 666);
    const std::u16string socket(u"cobj_22__3");
    Level().OnContactObjectUsed(&socket, true);
    const int lever = Object(u"cobj_20__3");
    EXPECT_EQ(Event(u"rychag2_to_place"), 667);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(Visible(lever));
    EXPECT_TRUE(Ani(lever)->IsFading());
    // 667 holds while lever 2 fades in (500 ms), 668 while the red holder retracts.
    PassFor(400);
    EXPECT_EQ(Event(u"rychag2_to_place"), 667);
    ASSERT_TRUE(PassUntil([&] { return Event(u"rychag2_to_place") == 668; }, 400));
    EXPECT_TRUE(Played(kCueRedHolder));
    EXPECT_TRUE(Ani(Object(u"spr_ani_01__3"))->IsPlaying());
    EXPECT_EQ(Ani(Object(u"spr_ani_01__3"))->GetCurrentAnimation(), 1);
    EXPECT_FALSE(Played(kCueLockHitsLever));
    ASSERT_TRUE(PassUntil([&] { return Event(u"rychag2_to_place") == 1; }, 1000));
    EXPECT_TRUE(Played(kCueLockHitsLever));
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_EQ(Level().GetLeversStage(), 1);
    EXPECT_EQ(Event(u"rychag1_start_dialog"), 1);
    EXPECT_TRUE(Said(u"id_dlg_start_minigame"));
}

TEST_F(SheriffLeversTest, InstallingBeforeTheBoxIsSolvedOnlyRemarks) {
    Enter(kScrRychags);
    SetEvent(u"rychag2_to_place", 666);
    const std::u16string socket(u"cobj_22__3");
    Level().OnContactObjectUsed(&socket, true);
    ASSERT_TRUE(PassUntil([&] { return Event(u"rychag2_to_place") == 1; }, 2000));
    EXPECT_TRUE(Said(u"id_dlg_rychag2_to_place_complete"));
    EXPECT_EQ(Event(kEvMoveRychagToPaz), 1);
    EXPECT_EQ(Level().GetLeversStage(), 0);
    // Not with the lever already moved.
    SetEvent(u"rychag2_to_place", 666);
    SetEvent(u"r2_state", 1);
    Level().OnContactObjectUsed(&socket, true);
    EXPECT_EQ(Event(u"rychag2_to_place"), 666);
}

TEST_F(SheriffLeversTest, OpeningEntersTheMinigameWithTheBackButtonOff) {
    OpenPlatesStage();
    EXPECT_TRUE(Level().IsMinigameMode());
    EXPECT_FALSE(Level().IsBackButtonActive());
    EXPECT_TRUE(Said(u"id_dlg_game_rychags_stage1"));
}

TEST_F(SheriffLeversTest, PlatesArePickedLaidSwappedAndSentHome) {
    OpenPlatesStage();
    Services().Clear();
    PickPlate(0);
    ASSERT_EQ(Hand(), 0);
    EXPECT_TRUE(Played(kCueTakePlate));
    const int plate0 = Level().GetPlateObjects()[0];
    EXPECT_EQ(Ani(plate0)->GetCurrentAnimation(), 1);
    // Slot 2 wants plate 0: laid, burst and confirmed.
    PressSlot(2);
    EXPECT_EQ(Hand(), -1);
    EXPECT_EQ(Slot(2), 0);
    EXPECT_EQ(PlateState(0), 0);
    EXPECT_FALSE(Visible(plate0));
    const int picture0 = Level().GetPlateSlotObjects()[0];
    EXPECT_TRUE(Visible(picture0));
    EXPECT_EQ(Ani(picture0)->GetCurrentAnimation(), 8);
    EXPECT_TRUE(Played(kCueLayPlate));
    EXPECT_TRUE(Played(kCueRightPlate));
    EXPECT_TRUE(Level().GetParticleSystem(Level().GetMechanismParticles())->IsRunning());
    EXPECT_EQ(Level().GetParticleSystem(Level().GetMechanismParticles())->GetDuration(), 500);

    // Plate 1 on slot 2 swaps: 1 in the slot without confirmation, 0 back in the hand.
    Services().Clear();
    PickPlate(1);
    ASSERT_EQ(Hand(), 1);
    PressSlot(2);
    EXPECT_EQ(Slot(2), 1);
    EXPECT_EQ(Hand(), 0);
    EXPECT_EQ(PlateState(0), -1);
    EXPECT_EQ(PlateState(1), 0);
    EXPECT_FALSE(Visible(picture0));
    EXPECT_TRUE(Visible(plate0));
    EXPECT_TRUE(Played(kCueLayPlate));
    EXPECT_FALSE(Played(kCueRightPlate));

    // A right press sends the plate home silently; a press beside the slots with the sound.
    const PointF home = Ani(plate0)->GetPosition();
    Services().Clear();
    RightPress(100, 700);
    EXPECT_EQ(Hand(), -1);
    EXPECT_FALSE(Played(kCueTakePlate));
    EXPECT_EQ(Ani(plate0)->GetCurrentAnimation(), 0);
    PickPlate(0);
    Level().OnMouseMove(450, 650, 0);
    EXPECT_FLOAT_EQ(Ani(plate0)->GetPosition().x, 450.0f);
    Services().Clear();
    Press(450, 650);
    EXPECT_EQ(Hand(), -1);
    EXPECT_TRUE(Played(kCueTakePlate));
    EXPECT_NE(Ani(plate0)->GetPosition().x, home.x == 450.0f ? 0.0f : 450.0f);
    // An empty hand takes the plate out of its slot.
    PressSlot(2);
    EXPECT_EQ(Hand(), 1);
    EXPECT_EQ(Slot(2), -1);
    EXPECT_EQ(PlateState(1), -1);
}

TEST_F(SheriffLeversTest, TheWinLayoutRetractsTheHoldersOnlyInThePlatesStage) {
    OpenPlatesStage();
    for (int slot = 0; slot < kPlateCount - 1; ++slot) {
        PickPlate(kSlotTargetPlate[static_cast<std::size_t>(slot)]);
        PressSlot(slot);
        ASSERT_EQ(Slot(slot), kSlotTargetPlate[static_cast<std::size_t>(slot)]);
        ASSERT_EQ(Event(kEvMinigameRychagsMode), 1) << slot;
    }
    PickPlate(8);
    PressSlot(8);
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 2222);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(Played(kCueHoldersOff));
    for (const char16_t* holder : {u"spr_ani_00__3", u"spr_ani_01__3", u"spr_ani_02__3"}) {
        EXPECT_TRUE(Ani(Object(holder))->IsPlaying());
        EXPECT_EQ(Ani(Object(holder))->GetCurrentAnimation(), 0);
    }
    // A correct layout outside the plates stage starts nothing.
    SetEvent(kEvMinigameRychagsMode, 5);
    PickPlate(0);
    const std::u16string slot2 = SlotId(2);
    Level().OnContactObjectUsed(&slot2, true);
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 5);
}

// The holder sequence's waits, stepped by hand: each needs more than 500 ms, measured without
// sign so that a clock behind the start still passes.
TEST_F(SheriffLeversTest, HolderSequenceWaitsMoreThanHalfASecondEachTime) {
    OpenPlatesStage();
    Level().SetInteractive(false);
    const struct {
        std::uint32_t after;
        int mode;
    } pause[] = {{500, 2227}, {501, 2223}};
    for (const auto& p : pause) {
        SetEvent(kEvMinigameRychagsMode, 2222);
        Level().UpdateLeversPuzzle(10000);
        ASSERT_EQ(Event(kEvMinigameRychagsMode), 2227);
        EXPECT_EQ(Level().GetStepTimerStart(), 10000);
        Level().UpdateLeversPuzzle(10000 + p.after);
        EXPECT_EQ(Event(kEvMinigameRychagsMode), p.mode) << p.after;
    }
    SetEvent(kEvMinigameRychagsMode, 2222);
    Level().UpdateLeversPuzzle(10000);
    Level().UpdateLeversPuzzle(9999);
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 2223);
    EXPECT_TRUE(Visible(Object(u"cobj_16__3")));
    EXPECT_TRUE(Ani(Object(u"cobj_16__3"))->IsFading());
    // 2223 holds while lever 3's first picture fades in, over a second.
    Level().UpdateLeversPuzzle(20000);
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 2223);
    EXPECT_EQ(MsUntil([&] { return Event(kEvMinigameRychagsMode) == 2224; }, 1500), 1080u);
    const auto start = static_cast<std::uint32_t>(Level().GetStepTimerStart());
    Level().UpdateLeversPuzzle(start + 500);
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 2224);
    EXPECT_FALSE(Said(u"id_dlg_game_rychags_stage2"));
    Level().UpdateLeversPuzzle(start + 501);
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 2);
    EXPECT_TRUE(Level().IsCursorVisible());
    EXPECT_TRUE(Said(u"id_dlg_game_rychags_stage2"));
    // The help line holds the hand until it ends.
    EndLine();
    EXPECT_TRUE(Level().IsInteractive());
}

// While the puzzle is open only its slots and levers may be entered; the way out is shut.
TEST_F(SheriffLeversTest, TheGateLetsOnlyThePuzzlesOwnObjectsThrough) {
    const std::u16string room2(kScrRoom2);
    EXPECT_TRUE(Level().CanEnterScreen(&room2));
    OpenPlatesStage();
    const struct {
        const char16_t* id;
        bool passes;
    } gate[] = {{u"cobj_32__3", true},  {u"cobj_36__3", true},  {u"cobj_40__3", true},  {u"cobj_19__3", true},
                {u"cobj_20__3", true},  {u"cobj_21__3", true},  {u"cobj_22__3", false}, {u"cobj_00__3", false},
                {u"cobj_31__3", false}, {u"cobj_41__3", false}, {u"id_co_05", false},   {u"id_room2", false},
                {u"id_room", false}};
    for (const auto& g : gate) {
        const std::u16string id(g.id);
        EXPECT_EQ(Level().CanEnterScreen(&id), g.passes) << std::string(id.begin(), id.end());
    }
    EXPECT_FALSE(Level().CanEnterScreen(nullptr));
    // Through the gate, a slot's use lays the plate.
    PickPlate(4);
    PressSlot(0);
    EXPECT_EQ(Slot(0), 4);
}

TEST_F(SheriffLeversTest, LeversMoveByPressesAndTheTargetsOpenTheCage) {
    // The demo room has no pictures for the solved script to move: two stand-ins take them.
    CGameScreen* room = GameScene::FindScreen(kScrRoom, Level().GetRootScreen());
    ASSERT_NE(room, nullptr);
    for (const char16_t* id : {u"id_co_01_021", u"id_co_01_022"}) {
        auto picture = std::make_unique<CContactObject>();
        picture->id = id;
        room->contactObjects.push_back(std::move(picture));
    }
    OpenPlatesStage();
    EndLine();
    Level().SkipMinigame(1.0f);
    ASSERT_TRUE(PassUntil([&] { return Event(kEvMinigameRychagsMode) == 2; }, 2000));
    // The auto-solve clicks on; here it stops after its first lever and the player goes on.
    SetEvent(u"minigame_help_mode", 0);
    ASSERT_TRUE(PassUntil([&] { return Level().IsInteractive(); }, 2000));
    EXPECT_EQ(Event(u"r1_state"), 1);
    EXPECT_TRUE(Visible(Object(u"cobj_11__3")));
    const struct {
        int x;
        const char16_t* event;
        int value;
        const char16_t* shown;
    } presses[] = {{835, u"r1_state", 2, u"cobj_12__3"},
                   {905, u"r2_state", 1, u"cobj_14__3"},
                   {975, u"r3_state", 1, u"cobj_17__3"}};
    for (const auto& p : presses) {
        Services().Clear();
        Press(p.x, 380);
        EXPECT_EQ(Event(p.event), p.value);
        EXPECT_TRUE(Played(kCueLeverMoves));
        EXPECT_TRUE(Visible(Object(p.shown)));
        EXPECT_FALSE(Level().IsInteractive());
        // The lever's new picture fades in over 500 ms.
        EXPECT_EQ(MsUntil([&] { return !Ani(Object(p.shown))->IsFading(); }, 2000), 540u);
        ASSERT_TRUE(PassUntil([&] { return Level().IsInteractive() || Event(u"auto_move_to_screen1") == 1; }, 2000));
    }
    EXPECT_EQ(Event(u"auto_move_to_screen1"), 1);
    EXPECT_EQ(Level().GetLeversStage(), 0);
    EXPECT_EQ(Event(u"minigame_help_mode"), 0);
    // The room's two pictures are sent to their places; the way back goes through black.
    const struct {
        const char16_t* id;
        float x;
        float y;
    } moved[] = {{u"id_co_01_021", 299.0f, 265.0f}, {u"id_co_01_022", 539.0f, 325.0f}};
    for (const auto& m : moved) {
        const CContactObject* contact = Level().FindContactObject(m.id, nullptr);
        ASSERT_NE(contact, nullptr);
        EXPECT_EQ(contact->moveTarget.x, m.x);
        EXPECT_EQ(contact->moveTarget.y, m.y);
    }
    EXPECT_EQ(Screen(), kScrRychags);
    ASSERT_TRUE(PassUntil([&] { return *Level().GetCurrentScreenId() == kScrRoom; }, 2000));
    PassFor(200);
    EXPECT_FALSE(Level().IsMinigameMode());
}

TEST_F(SheriffLeversTest, SkipLaysEveryPlateAndSetsTheLevers) {
    OpenPlatesStage();
    EndLine();
    PickPlate(3);
    PressSlot(0);
    ASSERT_EQ(Slot(0), 3);
    Services().Clear();
    EXPECT_EQ(Level().SkipMinigame(1.0f), -1);
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 5);
    EXPECT_EQ(Event(u"minigame_help_mode"), 1);
    for (int slot = 0; slot < kPlateCount; ++slot)
        EXPECT_EQ(Slot(slot), kSlotTargetPlate[static_cast<std::size_t>(slot)]) << slot;
    EXPECT_EQ(Hand(), -1);
    EXPECT_FALSE(Played(kCueLayPlate));
    EXPECT_FALSE(Played(kCueHoldersOff));
    ASSERT_TRUE(PassUntil([&] { return Event(u"auto_move_to_screen1") == 1; }, 10000));
    EXPECT_EQ(Event(u"r1_state"), 2);
    EXPECT_EQ(Event(u"r2_state"), 1);
    EXPECT_EQ(Event(u"r3_state"), 1);
    EXPECT_EQ(Event(u"minigame_help_mode"), 0);
}

TEST_F(SheriffLeversTest, EmptySlotRemarksCycleInThePlatesStageOnly) {
    OpenPlatesStage();
    const char16_t* expected[] = {u"id_dlg_click_to_paz", u"id_dlg_click_to_paz1", u"id_dlg_click_to_paz2",
                                  u"id_dlg_click_to_paz"};
    for (const char16_t* remark : expected) {
        Services().Clear();
        PressSlot(5);
        EXPECT_TRUE(Said(remark)) << std::u16string(remark).size();
        EXPECT_EQ(Services().Remarks().size(), 1u);
        EndLine();
        PassFor(100);
    }
    EXPECT_EQ(Level().GetSlotRemarkIndex(), 1);
    SetEvent(kEvMinigameRychagsMode, 2);
    Services().Clear();
    const std::u16string slot5 = SlotId(5);
    Level().OnContactObjectUsed(&slot5, true);
    EXPECT_TRUE(Services().Remarks().empty());
}

TEST_F(SheriffLeversTest, HelpFollowsTheModeAndTheStage) {
    Level().ShowMinigameHelp();
    EXPECT_TRUE(Services().Remarks().empty());
    OpenPlatesStage();
    const struct {
        int mode;
        const char16_t* remark;
    } help[] = {
        {1, u"id_dlg_game_rychags_stage1"}, {2, u"id_dlg_game_rychags_stage2"}, {2222, u"id_dlg_game_rychags_stage2"}};
    for (const auto& h : help) {
        EndLine();
        SetEvent(kEvMinigameRychagsMode, h.mode);
        Services().Clear();
        Level().ShowMinigameHelp();
        ASSERT_EQ(Services().Remarks().size(), 1u);
        EXPECT_EQ(Services().Remarks().front(), h.remark);
    }
}

TEST_F(SheriffLeversTest, SaveInThePlatesStageReopensItAfterLoading) {
    OpenPlatesStage();
    PickPlate(0);
    PressSlot(2);
    PickPlate(4);
    PressSlot(3);
    ASSERT_EQ(Slot(3), 4);
    const int picture0 = Level().GetPlateSlotObjects()[0];
    const std::u16string name = u"sheriff_levers.sav";
    ASSERT_TRUE(Level().SaveGame(&name, 0));
    TiXmlDocument document;
    int levelNumber = -1;
    ASSERT_TRUE(Level().ReadSaveHeader(&name, &document, &levelNumber, 0));

    m_level.reset();
    ASSERT_TRUE(Build(true, Level005Scene_Sherif::kModeRoom));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Level().LoadGame(&document));
    m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    // Loading enters the saved close-up, which reopens the plates stage (333, then 1).
    EXPECT_EQ(*Level().GetCurrentScreenId(), kScrRychags);
    EXPECT_EQ(Level().GetLeversStage(), 3);
    EXPECT_EQ(Slot(2), 0);
    EXPECT_EQ(Slot(3), 4);
    EXPECT_EQ(PlateState(4), 0);
    EXPECT_TRUE(Visible(picture0));
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 1);
    EXPECT_EQ(Event(kEvShowTaskUserScheme), 2);
    EXPECT_TRUE(Level().IsMinigameMode());
    EXPECT_TRUE(Said(u"id_dlg_game_rychags_stage1"));
    // The plates go on where they were.
    PassFor(100);
    EndLine();
    PassFor(100);
    PickPlate(5);
    PressSlot(1);
    EXPECT_EQ(Slot(1), 5);
}

// Written by hand: the plate in hand and the plate and slot entries damaged.
TEST_F(SheriffLeversTest, DamagedPlateIndexesReadAsNoPlateWithAWarning) {
    m_level.reset();
    ASSERT_TRUE(Build(true, Level005Scene_Sherif::kModeRoom));
    SetEvent(kEvMinigameRychagsMode, 1);
    SetEvent(kEvTakedTabloid, 9);
    SetEvent(u"taked_tabloid4", -2);
    SetEvent(u"tabloid6", 1000);
    SetEvent(u"tabloid7", 8);
    SetEvent(u"taked_tabloid8", 0);
    Level().ClearSaveQueues();
    Level().WriteSavedValues();
    TiXmlElement element("user_data");
    element.SetAttribute("state", Level005Scene_Sherif::kModeRoom);
    element.SetAttribute("box_state", 0);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Level().LoadLevelState(&element));
    m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(Warnings().size(), 3u);
    EXPECT_NE(Warnings()[0].find("\"taked_tabloid\" holds 9"), std::string::npos) << Warnings()[0];
    EXPECT_EQ(Hand(), -1);
    EXPECT_EQ(PlateState(4), -1);
    EXPECT_EQ(Slot(6), -1);
    EXPECT_EQ(Slot(7), 8);
    EXPECT_EQ(PlateState(8), 0);
    EXPECT_EQ(Event(kEvMinigameRychagsMode), 333);
}

// After the levers: the room shown clicks the picture aside, the wall lever's action takes the
// player to the back room, whose showing clicks the cage open; its end goes to the safe, where
// the hand comes back.
TEST_F(SheriffLeversTest, TheScriptedReturnOpensTheCageAndEndsAtTheSafe) {
    // The level host runs no fade timers: each faded change is entered and shown by hand.
    const auto shown = [&](const char16_t* screen) {
        Enter(screen);
        const std::u16string id(screen);
        Level().OnScreenShown(&id);
    };
    Enter(kScrRoom2);
    SetEvent(u"auto_move_to_screen1", 1);
    shown(kScrRoom);
    EXPECT_EQ(Event(u"picture_move"), 1);
    EXPECT_TRUE(Played(kCuePictureMoved));
    ASSERT_TRUE(PassUntil([&] { return Event(kEvSayMovePicture) == 2; }, 2000));
    EndLine();
    const std::u16string wallLever(u"id_co_rychag");
    SetEvent(u"rychag_move", 1);
    Level().OnContactObjectActionDone(&wallLever);
    EXPECT_EQ(Event(u"auto_move_to_screen1"), 2);
    EXPECT_FALSE(Level().IsInteractive());
    shown(kScrRoom2);
    EXPECT_EQ(Event(u"auto_move_to_screen1"), 3);
    EXPECT_EQ(Event(u"reshetka_open"), 5);
    ASSERT_TRUE(PassUntil([&] { return Event(u"auto_move_to_screen1") == 4; }, 3000));
    // The star not yet taken: on to the safe.
    Level().SetCursorVisible(false, true);
    shown(kScrSafe);
    EXPECT_EQ(Event(u"auto_move_to_screen1"), 5);
    EXPECT_EQ(Event(u"flag_dialog_with_sherif_after_open_reshetka"), 2);
    EXPECT_TRUE(Level().IsCursorVisible());
    // Shown again, nothing more happens.
    shown(kScrRoom2);
    EXPECT_EQ(Event(u"auto_move_to_screen1"), 5);
}

// Skip and help in the other close-ups: the box locks every piece and wins, the lock shows its
// rings at their targets; their help lines are their own.
TEST_F(SheriffLeversTest, SkipAndHelpInTheBoxAndTheLock) {
    m_level.reset();
    ASSERT_TRUE(Build(false, Level005Scene_Sherif::kStartInBox));
    OpenPiecesStage();
    Services().Clear();
    Level().ShowMinigameHelp();
    ASSERT_EQ(Services().Remarks().size(), 1u);
    EXPECT_EQ(Services().Remarks().front(), kDlgBoxHelp);
    EndLine();
    EXPECT_EQ(Level().SkipMinigame(1.0f), -1);
    for (int piece = 0; piece < kPieceCount; ++piece)
        EXPECT_EQ(Level().GetPieces()[static_cast<std::size_t>(piece)].state, Level005Scene_Sherif::kPieceLocked);
    EXPECT_TRUE(PassUntil([&] { return Event(kEvGameYaschik) == 2; }, 2000));
    EXPECT_EQ(Event(u"minigame_help_mode"), 0);

    m_level.reset();
    ASSERT_TRUE(Build(false, Level005Scene_Sherif::kModeRoom));
    OpenRingLock();
    Services().Clear();
    Level().ShowMinigameHelp();
    ASSERT_EQ(Services().Remarks().size(), 1u);
    EXPECT_EQ(Services().Remarks().front(), kDlgUnlockInstr);
    EndLine();
    EXPECT_EQ(Level().SkipMinigame(1.0f), -1);
    for (int ring = 0; ring < kRingCount; ++ring)
        EXPECT_NEAR(WrapAngle(Level().GetRings()[static_cast<std::size_t>(ring)].angle - Level().GetRingTarget(ring)),
                    0.0f, 1e-4f)
            << ring;
    EXPECT_TRUE(PassUntil([&] { return Event(kEvSafeUnlock) == 2; }, 3000));
}

// The cursor in the plates stage: a hand over a loose plate, none while a plate is held; the
// answer itself stays the game scene's.
TEST_F(SheriffLeversTest, CursorShowsAHandOverLoosePlatesAndNoneWhileHolding) {
    OpenPlatesStage();
    const auto kindAt = [&](int x, int y) {
        Level().OnMouseMove(x, y, 0);
        int kind = 0;
        EXPECT_EQ(Level().CanInteractNow(&kind), Level().IsInteractionAllowed());
        return kind;
    };
    const BoxRect& three = kPlatePickRects[3];
    EXPECT_EQ(kindAt(three.left, three.top), 2);
    EXPECT_EQ(kindAt(three.right, three.top), 0);
    EXPECT_EQ(kindAt(100, 700), 0);
    PickPlate(3);
    EXPECT_EQ(kindAt(100, 700), -1);
    PressSlot(0);
    EXPECT_EQ(kindAt(three.left, three.top), 0);
    SetEvent(kEvMinigameRychagsMode, 2);
    const BoxRect& one = kPlatePickRects[1];
    EXPECT_EQ(kindAt(one.left, one.top), 0);
}

} // namespace
} // namespace level05test
