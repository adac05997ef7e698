// The temple's own part of a save: its queue values in their order, the rooms' look brought back
// from the events, and what a damaged or truncated save may not break.
#include "engine/scene/AniObject.h"
#include "game/scene/ContactObject.h"
#include "platform/Input.h"
#include "tests/game/temple/TempleLevelTestEnv.h"

#include <tinyxml.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace templetest {
namespace {

// The level's saved fields, reached through member pointers of the level itself.
struct Fields : TestTemple {
    // A derived class may form pointers to members it inherits, protected ones included, and such
    // a pointer keeps the type of the class that declares the member. So it can be applied to the
    // TestTemple that Temple() returns, although that object is no Fields.
    static constexpr auto kFadeCycles = &Fields::m_fadeCycles;
    static constexpr auto kMoveStepIndex = &Fields::m_moveStepIndex;
    static constexpr auto kFadeCycleSpare = &Fields::m_fadeCycleSpare;
    static constexpr auto kPending = &Fields::m_pendingRoomStep;
    static constexpr auto kBoxTeleportPhase = &Fields::m_boxTeleportPhase;
    static constexpr auto kGreenBeamSprites = &Fields::m_greenBeamSprites;
    static constexpr auto kGreenBeamPhase = &Fields::m_greenBeamPhase;
    static constexpr auto kGreenRaySprites = &Fields::m_greenRaySprites;
    static constexpr auto kGreenRayPhase = &Fields::m_greenRayPhase;
    static constexpr auto kActionTimerA = &Fields::m_actionTimerA;
    static constexpr auto kStonesStep = &Fields::m_stonesStep;
    static constexpr auto kLiftSprites = &Fields::m_liftSprites;
    static constexpr auto kLiftPhase = &Fields::m_liftPhase;
    static constexpr auto kLiftFloatSeconds = &Fields::m_liftFloatSeconds;
    static constexpr auto kLiftFlightStep = &Fields::m_liftFlightStep;
    static constexpr auto kFlyingSprites = &Fields::m_flyingSprites;
    // Not one of the queue's values: the hand-written save pushes nothing for it, and the load has
    // to find these objects again by itself.
    static constexpr auto kFlyingContactObjects = &Fields::m_flyingContactObjects;
    static constexpr auto kFlightStates = &Fields::m_flightStates;
    static constexpr auto kFlightTimers = &Fields::m_flightTimers;
    static constexpr auto kFlashMode = &Fields::m_electricFlashMode;
    static constexpr auto kRedLaunchPending = &Fields::m_redLaunchPending;
    static constexpr auto kPostamentPartStarted = &Fields::m_postamentPartStarted;
    static constexpr auto kCrystalShown = &Fields::m_postamentCrystalShown;
    static constexpr auto kStaffState = &Fields::m_staffState;
    static constexpr auto kStaffTimer = &Fields::m_staffTimer;
    static constexpr auto kShakeActive = &Fields::m_shakeActive;
    static constexpr auto kSpheresActive = &Fields::m_spheresActive;
    static constexpr auto kSpheresAppearing = &Fields::m_spheresAppearing;
    static constexpr auto kRoomFiveActive = &Fields::m_roomFiveActive;
    static constexpr auto kReturnStep = &Fields::m_statuetteReturnStep;
    static constexpr auto kSarcophagus = &Fields::m_sarcophagusState;
    static constexpr auto kPuffObject = &Fields::m_puffObject;
    static constexpr auto kStatueWake = &Fields::m_statueWakePending;
    static constexpr auto kComicsState = &Fields::m_comicsState;
    static constexpr auto kEntryCommand = &Fields::m_screenEntryCommand;
};

// The fixture moves the temple's part of a save between two temples as a string. That part holds
// the user_data element alone, so story events, a playing comics or an open minigame do not travel
// with it. A test sets those on the receiving temple before LoadText, because the load judges the
// saved values against them.
class TempleSaveTest : public TempleLevelTest {
protected:
    // Returns a reference into the current temple, so the same call serves to set a value and to
    // read it. Build replaces the temple, so a reference taken before it must not be used after
    // it.
    template <typename Member> auto& Field(Member member) { return Temple().*member; }

    // The temple's part of a save file, as the game scene writes it.
    std::string SaveText() {
        // SaveLevelState adds its values to the queues, and the two Write calls then turn the
        // queues into attributes and lists. The queues are emptied first, or a second save from
        // the same temple would carry the values of the first one or of a load as well.
        TiXmlElement user("user_data");
        Temple().ClearSaveQueues();
        EXPECT_TRUE(Temple().SaveLevelState(&user));
        Temple().WriteSaveInts(&user, nullptr);
        Temple().WriteSaveFloats(&user, Temple().GetSaveFloats());
        TiXmlPrinter printer;
        user.Accept(&printer);
        // The printer owns the text it points to; the std::string return value copies it before
        // the printer goes out of scope.
        return printer.CStr();
    }
    // Reads it back into the temple as the game scene does.
    void LoadText(const std::string& text) {
        // The element found below points into this document, so the document has to live until the
        // load has finished.
        TiXmlDocument document;
        document.Parse(text.c_str());
        const TiXmlElement* user = document.FirstChildElement("user_data");
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and its own expectations fail too.
        ASSERT_NE(user, nullptr);
        // The order matters: the queues are emptied, filled from the element, and only then does
        // LoadLevelState take its values from them in the order they were pushed.
        Temple().ClearSaveQueues();
        Temple().ReadSaveInts(user, nullptr);
        std::vector<float> floats;
        // The integers go into the level's queue directly, while the floats arrive in a vector of
        // their own and have to be pushed one by one, in the file's order.
        Temple().ReadSaveFloats(user, floats);
        for (const float value : floats)
            Temple().PushSaveFloat(value);
        ASSERT_TRUE(Temple().LoadLevelState(user));
    }
    int Object(const char16_t* id) { return Temple().FindObjectByName(id, nullptr); }
    // The fifth room's statuettes on their right postaments: the sarcophagus may open.
    void PutStatuettesRight() {
        // Indexed by the postament's number less one: postament 1 holds 13, 2 holds 12, 3 holds
        // 15, 4 holds 11 and 5 holds 14. The event name is built from one digit, which works for
        // numbers up to 9.
        const int rightArrangement[] = {13, 12, 15, 11, 14};
        for (int p = 1; p <= 5; ++p)
            SetEvent((u"room5_postament" + std::u16string(1, char16_t(u'0' + p)) + u"_state").c_str(),
                     rightArrangement[p - 1]);
    }
    EAniObject* Ani(const char16_t* id) { return Temple().GetAniObject(Object(id)); }
    // Degrees turned in one second of the object's own update.
    float TurnPerSecond(const char16_t* id) {
        // A name that finds no object gives 0 degrees instead of a crash.
        EAniObject* ani = Ani(id);
        if (!ani)
            return 0.0f;
        // The first update only settles the object's clock at a known time, so that whatever
        // passed since it was built stays out of the measurement. The rotation is then read on
        // both sides of exactly 1000 ms.
        ani->Update(100000);
        const float before = ani->GetRotation();
        ani->Update(101000);
        // Rotation is kept in radians, and 57.29578 is 180 divided by pi. A ring that moved by
        // about 0.0698 in the second is reported as 4 degrees, and the sign tells the direction.
        return (ani->GetRotation() - before) * 57.29578f;
    }
};

// The closing title ends the game and deletes its save: no saved value leads there but the finish
// comics, which the story starts once the portal's platform has carried the player.
TEST_F(TempleSaveTest, OnlyTheFinishComicsLeadsToTheClosingTitle) {
    // The first mode, comics state and entry command are what the save holds, portal is the event
    // on the loading temple, and the After columns are what the load must leave. In the second row
    // state 3 meets the platform at 4: the comics mode stays, but its state falls back to 0 with
    // one warning. In the last row only the entry command is refused, and it becomes -1.
    const struct {
        const char* name;
        int mode;
        int comicsState;
        int portal;
        int entryCommand;
        int modeAfter;
        int comicsStateAfter;
        int entryCommandAfter;
        std::size_t warnings;
    } cases[] = {
        {"the finish comics", CLevel10_Temple::kModeComics, 3, 6, -1, CLevel10_Temple::kModeComics, 3, -1, 0},
        {"its state before the platform", CLevel10_Temple::kModeComics, 3, 4, -1, CLevel10_Temple::kModeComics, 0, -1,
         1},
        {"its state over the room", CLevel10_Temple::kModeRoom, 3, 6, -1, CLevel10_Temple::kModeRoom, 0, -1, 1},
        {"the closing title", CLevel10_Temple::kModeClosingTitle, 0, 6, -1, CLevel10_Temple::kModeRoom, 0, -1, 1},
        {"the closing title's entry", CLevel10_Temple::kModeRoom, 0, 6, CLevel10_Temple::kEntryClosingTitle,
         CLevel10_Temple::kModeRoom, 0, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT returns from the function it stands in. Wrapping the row in a lambda ends just
        // that row, and the remaining rows still run.
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().SetMode(c.mode);
            Field(Fields::kComicsState) = c.comicsState;
            Field(Fields::kEntryCommand) = c.entryCommand;
            const std::string saved = SaveText();
            // The load goes into a second temple, so a value found there afterwards came from the
            // text and was not left over from the lines above.
            ASSERT_TRUE(Build(0, true));
            // The platform's event is set before the load, since the load reads it to decide
            // whether comics state 3 may stand.
            SetEvent(u"portal_platform_state", c.portal);
            // The comics mode is dropped when no comics is playing, which would hide what these
            // rows are about, so the finish comics is started first.
            if (c.mode == CLevel10_Temple::kModeComics)
                Temple().PlayComicsByValue(u"id_comics_finish", false);
            ::testing::internal::CaptureStderr();
            LoadText(saved);
            // Each captured line counts as one warning, so a value refused twice or an unrelated
            // complaint fails the row as well.
            const std::vector<std::string> lines = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
            EXPECT_EQ(Temple().GetLevelMode(), c.modeAfter);
            EXPECT_EQ(Temple().GetComicsState(), c.comicsStateAfter);
            EXPECT_EQ(Field(Fields::kEntryCommand), c.entryCommandAfter);
            EXPECT_EQ(lines.size(), c.warnings) << ::testing::PrintToString(lines);
        }();
    }
}

// Comparing the text of a second save with the first covers every value that is written, including
// those not set here. The direct checks at the end make sure that some of the values really
// reached their members.
TEST_F(TempleSaveTest, EveryModeRoundTripsAllItsValues) {
    // Relies on the modes from the room to the last minigame being consecutive numbers.
    for (int mode = CLevel10_Temple::kModeRoom; mode <= CLevel10_Temple::kModeLast; ++mode) {
        SCOPED_TRACE(mode);
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().SetMode(mode);
            Field(Fields::kPuffObject) = 3;
            // A cycle is its object, its alphas, the position among them, a spare value and the
            // step time. Both positions are the last valid ones, 2 of three alphas and 1 of two,
            // so a bound that is one too strict shows up as a warning and a changed text.
            Field(Fields::kFadeCycles) = {{5, {10, 20, 30}, 2, 77, 500}, {-1, {128, 255}, 1, 0, 500}};
            Field(Fields::kFadeCycleSpare) = 9;
            Field(Fields::kPending) = 10;
            Field(Fields::kGreenBeamSprites) = {11, 12, 13};
            // The phase has to be one that a load leaves alone. A running phase of 1 comes back as
            // 0, and the two texts would then differ.
            Field(Fields::kGreenBeamPhase) = -1;
            Field(Fields::kLiftSprites) = {21, 22, 23, 24, 25};
            Field(Fields::kLiftFloatSeconds) = 1.25f;
            Field(Fields::kFlyingSprites) = {1, 2, 3, 4, 5, 6, 7, 8, 9};
            Field(Fields::kFlightTimers) = {100, 200, 300};
            Field(Fields::kPostamentPartStarted) = {1, 0, 1};
            // 1 is the ended timer, which survives a load. A running 0 would come back as -1 and
            // break the comparison.
            Field(Fields::kActionTimerA) = 1;
            Field(Fields::kSarcophagus) = 21;
            const std::string saved = SaveText();

            ASSERT_TRUE(Build(mode, true));
            // The saved sarcophagus state is kept only over the right arrangement, and the
            // arrangement is in the events, which the text does not carry.
            PutStatuettesRight();
            // A save in the comics mode brings its comics back before the temple's own values, one
            // in a minigame's mode its minigame.
            if (mode == CLevel10_Temple::kModeComics)
                Temple().PlayComicsByValue(u"id_comics_start", false);
            else if (mode >= CLevel10_Temple::kModeBlue)
                Temple().SetMinigameMode(true, true);
            ::testing::internal::CaptureStderr();
            LoadText(saved);
            // With nothing on stderr, no value was refused or mended on the way in.
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << mode;
            EXPECT_EQ(Temple().GetLevelMode(), mode);
            // Saving again empties and refills the queues, so this text comes from the members as
            // the load left them and not from the queues it read.
            EXPECT_EQ(SaveText(), saved) << mode;
            ASSERT_EQ(Field(Fields::kFadeCycles).size(), 2u);
            EXPECT_EQ(Field(Fields::kFadeCycles)[0].alphas, (std::vector<std::uint8_t>{10, 20, 30}));
            EXPECT_EQ(Field(Fields::kFadeCycles)[0].position, 2);
            EXPECT_EQ(Field(Fields::kLiftFloatSeconds), 1.25f);
            EXPECT_EQ(Field(Fields::kSarcophagus), 21);
        }();
    }
}

// The format is the order of the pushes: each row below holds its own value (as far as its range
// lets it differ from its neighbours), so a swap shows.
TEST_F(TempleSaveTest, AHandWrittenSaveIsReadInItsOrder) {
    // One value inside the range in which the crystal shows and one just past it; everything else
    // in the save is the same for both.
    for (const int crystalShow : {4, 6}) {
        SCOPED_TRACE(crystalShow);
        [&] {
            ASSERT_TRUE(Build(0, true));
            // 1112 is the one platform value that turns all four rings fast and runs the
            // distortion, which is checked near the end.
            SetEvent(u"portal_platform_state", 1112);
            SetEvent(u"postament_crystal_show", crystalShow);
            SetEvent(u"lift_flying", 1);
            // This event and the next, with the statuettes, are what let three saved steps stand:
            // the box's teleport phase, the red minigame's launch and the sarcophagus state.
            // Without them the load would drop these values with warnings.
            SetEvent(u"skatulka_state", 1);
            SetEvent(u"old_device_state", 2);
            PutStatuettesRight();
            TestTemple& t = Temple();
            // The values are pushed straight into the queues, without SaveLevelState, so the
            // expected order is written out here independently. If both the save and the load were
            // changed alike, a round trip would still pass, but this test would not.
            t.ClearSaveQueues();
            // The gudget step 4 comes first, the puff object 104 fourth and the statue's wake flag
            // last; the other four are flags.
            for (const int value : {4, 1, 0, 104, 1, 0, 1})
                t.PushSaveInt(value);
            // The number of fade cycles. Integers, lists and floats have queues of their own, so
            // only the order within each kind counts. A cycle takes four integers (object,
            // position, spare, step time) and one list for its alphas.
            t.PushSaveInt(2);
            const std::vector<int> first{128, 255};
            const std::vector<int> second{0, 64, 200};
            // -1 stands for a cycle without an object and is accepted as it is.
            t.PushSaveInt(-1);
            t.PushSaveIntVector(&first);
            for (const int value : {1, 55, 500})
                t.PushSaveInt(value);
            // The second cycle names a real object of this level, so the handle can be compared
            // after the load.
            t.PushSaveInt(Object(u"cobj_00__1"));
            t.PushSaveIntVector(&second);
            for (const int value : {2, 66, 500})
                t.PushSaveInt(value);
            for (const int value : {110, 4, 10, 1}) // spare, a running move index, pending step, box
                t.PushSaveInt(value);
            // Three sprites, then the phase that belongs to them. The beams get phase -1 and the
            // rays 0, so exchanging the two groups shows in the phases as well as in the sprites.
            const int beams[] = {141, 142, 143};
            t.PushSaveIntArray(beams, 3);
            t.PushSaveInt(-1);
            const int rays[] = {161, 162, 163};
            t.PushSaveIntArray(rays, 3);
            t.PushSaveInt(0);
            t.PushSaveInt(1); // actionTimerA, ended
            t.PushSaveInt(2); // stonesStep
            // Five sprites and then the lift's phase. The float offset that follows is the only
            // value in the float queue.
            const int lift[] = {201, 202, 203, 204, 205};
            t.PushSaveIntArray(lift, 5);
            t.PushSaveInt(1);
            t.PushSaveFloat(3.5f);
            const int flight[] = {2, 3, 4};
            t.PushSaveIntArray(flight, 3);
            const int flying[] = {241, 242, 243, 244, 245, 246, 247, 248, 249};
            t.PushSaveIntArray(flying, 9);
            const int states[] = {0, -1, 0};
            t.PushSaveIntArray(states, 3);
            const int timers[] = {261, 262, 263};
            t.PushSaveIntArray(timers, 3);
            // The entry command, the flash mode and the red launch flag. 1234 is like no value
            // near it, and it is expected back unchanged.
            for (const int value : {1234, 2, 1})
                t.PushSaveInt(value);
            // The flags are held as bytes but travel as one more list of three.
            const std::uint8_t parts[] = {0, 1, 1};
            t.PushSaveBoolArray(parts, 3);
            // In order: the crystal flag, the staff's state and timer, the two big staff objects,
            // the shake, the spheres active, the spheres appearing, room five, the dragged
            // statuette, the free click, the return step and the sarcophagus. These 13 bring the
            // integer queue to 41: 33 for a temple without fade cycles and four for each of the
            // two cycles.
            for (const int value : {0, -1, 332, 334, 335, 0, 1, 0, 1, -1, 1, -1, 21})
                t.PushSaveInt(value);
            TiXmlElement user("user_data");
            // The mode and the comics state are attributes of the element itself and are not
            // counted among the queue's values.
            user.SetAttribute("state", 0);
            user.SetAttribute("comics_state", 2);
            ::testing::internal::CaptureStderr();
            ASSERT_TRUE(t.LoadLevelState(&user));
            const std::string warnings = ::testing::internal::GetCapturedStderr();
            // A warning here would mean that a value was refused, usually because an earlier one
            // was read from the wrong place.
            EXPECT_EQ(warnings, "");

            EXPECT_EQ(t.GetGudgetStep(), 4);
            EXPECT_EQ(Field(Fields::kPuffObject), 104);
            EXPECT_TRUE(Field(Fields::kStatueWake));
            const auto& cycles = Field(Fields::kFadeCycles);
            ASSERT_EQ(cycles.size(), 2u);
            EXPECT_EQ(cycles[0].alphas, (std::vector<std::uint8_t>{128, 255}));
            EXPECT_EQ(cycles[0].position, 1);
            EXPECT_EQ(cycles[0].spare, 55);
            EXPECT_EQ(cycles[1].object, Object(u"cobj_00__1"));
            EXPECT_EQ(cycles[1].alphas, (std::vector<std::uint8_t>{0, 64, 200}));
            EXPECT_EQ(cycles[1].position, 2);
            EXPECT_EQ(cycles[1].spare, 66);
            EXPECT_EQ(cycles[1].stepTime, 500);
            EXPECT_EQ(Field(Fields::kFadeCycleSpare), 110);
            // No steps came with the running index: the sequence is over.
            EXPECT_EQ(Field(Fields::kMoveStepIndex), -1);
            EXPECT_FALSE(t.IsMoveSequenceRunning());
            EXPECT_EQ(t.GetPendingRoomStep(), 10);
            EXPECT_EQ(Field(Fields::kBoxTeleportPhase), 1);
            EXPECT_EQ(Field(Fields::kGreenBeamSprites), (std::array<int, 3>{141, 142, 143}));
            EXPECT_EQ(Field(Fields::kGreenBeamPhase), -1);
            EXPECT_EQ(Field(Fields::kGreenRaySprites), (std::array<int, 3>{161, 162, 163}));
            EXPECT_EQ(Field(Fields::kGreenRayPhase), 0);
            EXPECT_EQ(Field(Fields::kActionTimerA), 1);
            EXPECT_EQ(Field(Fields::kStonesStep), 2);
            EXPECT_EQ(Field(Fields::kLiftSprites), (std::array<int, 5>{201, 202, 203, 204, 205}));
            EXPECT_EQ(Field(Fields::kLiftPhase), 1);
            EXPECT_EQ(Field(Fields::kLiftFloatSeconds), 3.5f);
            EXPECT_EQ(Field(Fields::kLiftFlightStep), (std::array<int, 3>{2, 3, 4}));
            // The list is read as a whole, so its last entry shows that all nine places were
            // filled.
            EXPECT_EQ(Field(Fields::kFlyingSprites)[8], 249);
            EXPECT_EQ(Field(Fields::kFlightStates), (std::array<int, 3>{0, -1, 0}));
            EXPECT_EQ(Field(Fields::kFlightTimers), (std::array<int, 3>{261, 262, 263}));
            EXPECT_EQ(t.GetScreenEntryCommand(), 1234);
            EXPECT_EQ(Field(Fields::kFlashMode), 2);
            EXPECT_TRUE(Field(Fields::kRedLaunchPending));
            EXPECT_EQ(Field(Fields::kPostamentPartStarted), (std::array<std::uint8_t, 3>{0, 1, 1}));
            EXPECT_EQ(Field(Fields::kStaffState), -1);
            EXPECT_EQ(Field(Fields::kStaffTimer), 332);
            EXPECT_EQ(t.GetPosoxsBig(), (std::array<int, 2>{334, 335}));
            EXPECT_FALSE(Field(Fields::kShakeActive));
            EXPECT_TRUE(Field(Fields::kSpheresActive));
            EXPECT_FALSE(Field(Fields::kSpheresAppearing));
            EXPECT_TRUE(Field(Fields::kRoomFiveActive));
            EXPECT_EQ(t.GetDraggedStatuette(), -1);
            EXPECT_TRUE(t.IsClickFree());
            EXPECT_EQ(Field(Fields::kReturnStep), -1);
            EXPECT_EQ(Field(Fields::kSarcophagus), 21);
            EXPECT_EQ(t.GetComicsState(), 2);

            // The rooms' look from the events: the four rings spin fast, the distortion runs.
            EXPECT_NEAR(TurnPerSecond(u"cobj_25"), 16.0f, 0.5f);
            EXPECT_NEAR(TurnPerSecond(u"cobj_26"), 16.0f, 0.5f);
            EXPECT_NEAR(TurnPerSecond(u"cobj_27"), -16.0f, 0.5f);
            EXPECT_NEAR(TurnPerSecond(u"cobj_28"), -16.0f, 0.5f);
            EXPECT_TRUE(t.GetPortalDistortion().IsRunning());
            // The crystal in the beam shows for 3 to 5 only; the saved flag is read after it.
            const EAniObject* crystal = Ani(u"cobj_02__3");
            ASSERT_NE(crystal, nullptr);
            EXPECT_EQ(crystal->IsFading(), crystalShow == 4) << crystalShow;
            EXPECT_FALSE(Field(Fields::kCrystalShown)) << crystalShow;
            // The flight's steps are found again for its draw step.
            for (std::size_t j = 0; j < 9; ++j)
                EXPECT_NE(Field(Fields::kFlyingContactObjects)[j], nullptr) << j;
        }();
    }
}

// A lock in its place (3) turns its pair of rings slowly, the red one way, the green the other;
// the platform risen (1112) turns all four fast and runs the distortion.
TEST_F(TempleSaveTest, TheRingsTurnAsTheLocksAndThePlatformWereSaved) {
    // Only the exact values count. Locks at 2, 4, 3990 or 3991 leave their rings still, and the
    // platform at 1111 or 1113 leaves the turning to the locks. At 1112 the locks no longer
    // matter: with both at 0 the rings still turn at 16 degrees.
    const struct {
        int red;
        int green;
        int platform;
        float redTurn;
        float greenTurn;
    } cases[] = {
        {3, 0, 0, 4.0f, 0.0f},       {0, 3, 0, 0.0f, -4.0f},      {3, 3, 1111, 4.0f, -4.0f},
        {2, 2, 0, 0.0f, 0.0f},       {4, 4, 1111, 0.0f, 0.0f},    {3990, 3991, 0, 0.0f, 0.0f},
        {3, 3, 1112, 16.0f, -16.0f}, {0, 0, 1112, 16.0f, -16.0f}, {3, 3, 1113, 4.0f, -4.0f},
    };
    for (const auto& c : cases) {
        [&] {
            SCOPED_TRACE(testing::Message() << "red " << c.red << ", green " << c.green << ", platform " << c.platform);
            ASSERT_TRUE(Build(0, true));
            // Saved before the events change and loaded back into the same temple, so the text
            // says nothing about the rings and their turning has to follow from the events at the
            // load.
            const std::string saved = SaveText();
            SetEvent(u"portal_red_lock", c.red);
            SetEvent(u"portal_green_lock", c.green);
            SetEvent(u"portal_platform_state", c.platform);
            LoadText(saved);
            EXPECT_NEAR(TurnPerSecond(u"cobj_25"), c.redTurn, 0.1f);
            EXPECT_NEAR(TurnPerSecond(u"cobj_26"), c.redTurn, 0.1f);
            EXPECT_NEAR(TurnPerSecond(u"cobj_27"), c.greenTurn, 0.1f);
            EXPECT_NEAR(TurnPerSecond(u"cobj_28"), c.greenTurn, 0.1f);
            EXPECT_EQ(Temple().GetPortalDistortion().IsRunning(), c.platform == 1112);
        }();
    }
}

// Each refused part of a damaged save gets its start value and one warning. The queue itself tells
// how many fade cycles it holds: a count that says otherwise is mended from it; a queue with values
// the temple never wrote keeps every value after the count at its start.
TEST_F(TempleSaveTest, DamagedAndTruncatedSavesResetTheRefusedParts) {
    // Count and position are what the queue claims, and rest tells whether it goes on after the
    // cycle. Cycles, position0 and spareAfter are the expected outcome, with a null warning where
    // nothing may be reported. Position0 has no meaning in the truncated row, which keeps no
    // cycle.
    const struct {
        const char* name;
        int count;
        int position;
        bool rest;
        std::size_t cycles;
        int position0;
        int spareAfter;
        const char* warning;
    } cases[] = {
        {"sound", 1, 1, true, 1, 1, 77, nullptr},
        {"count past the queue", 50, 1, true, 1, 1, 77, "fade cycle count 50 does not fit"},
        {"count short of the queue", 0, 1, true, 1, 1, 77, "fade cycle count 0 does not fit"},
        {"negative count", -3, 1, true, 1, 1, 77, "fade cycle count -3 is outside"},
        {"position past the alphas", 1, 2, true, 1, 0, 77, "fade cycle position 2 is outside 0 to 1"},
        {"negative position", 1, -1, true, 1, 0, 77, "fade cycle position -1 is outside 0 to 1"},
        {"truncated after the cycles", 1, 1, false, 0, 0, -1, "values end before the spare value"},
    };
    for (const auto& c : cases) {
        [&] {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(Build(0, true));
            TestTemple& t = Temple();
            // A fresh temple's own queue, for everything after the fade cycles.
            TiXmlElement own("user_data");
            t.ClearSaveQueues();
            ASSERT_TRUE(t.SaveLevelState(&own));
            const std::vector<int> ownInts = t.GetSaveInts();
            const std::vector<std::vector<int>> ownLists = t.GetSaveIntVectors();
            const std::vector<float> ownFloats = t.GetSaveFloats();
            // A temple without cycles has seven integers before the count at index 7, and its
            // spare value at index 8. The copying further down starts at 9 because of this, so a
            // value added ahead of the count has to move both numbers.
            ASSERT_EQ(ownInts[7], 0);

            t.ClearSaveQueues();
            // The 7 in fourth place is the puff object. It stands before the count, so it has to
            // survive in every row, the truncated one included.
            for (const int value : {0, 0, 0, 7, 0, 0, 0})
                t.PushSaveInt(value);
            // Exactly one cycle follows whatever this number says. With the rest of the values the
            // queue is 37 integers long, four more than the 33 of a temple without cycles, which
            // is the room one cycle takes.
            t.PushSaveInt(c.count);
            const std::vector<int> alphas{128, 255};
            t.PushSaveInt(-1);
            t.PushSaveIntVector(&alphas);
            // Position, spare and step time. With two alphas only the positions 0 and 1 are valid,
            // so 2 and -1 are the nearest values on either side that must be refused and set to 0.
            for (const int value : {c.position, 0, 500})
                t.PushSaveInt(value);
            if (c.rest) {
                // Takes the place of the fresh temple's spare value. Finding 77 again proves that
                // the load was still in step after the cycle, even when the count was wrong.
                t.PushSaveInt(77);
                for (std::size_t i = 9; i < ownInts.size(); ++i)
                    t.PushSaveInt(ownInts[i]);
                // The cycle's alphas are already the first list, so the fresh temple's own lists
                // have to come after it.
                for (const std::vector<int>& list : ownLists)
                    t.PushSaveIntVector(&list);
                for (const float value : ownFloats)
                    t.PushSaveFloat(value);
            }
            TiXmlElement user("user_data");
            ::testing::internal::CaptureStderr();
            // Damage is no reason to fail: the load still returns true and reports what it reset.
            ASSERT_TRUE(t.LoadLevelState(&user));
            const std::vector<std::string> lines = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
            EXPECT_EQ(Field(Fields::kPuffObject), 7);
            ASSERT_EQ(Field(Fields::kFadeCycles).size(), c.cycles);
            if (c.cycles == 1) {
                EXPECT_EQ(Field(Fields::kFadeCycles)[0].position, c.position0);
            }
            EXPECT_EQ(Field(Fields::kFadeCycleSpare), c.spareAfter);
            if (c.warning) {
                // Exactly one line, so a single bad value must not set off complaints about the
                // values behind it.
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
            } else {
                EXPECT_EQ(lines, std::vector<std::string>{});
            }
            // The cycles that came back run without reading past their alphas.
            PassFor(100);
        }();
    }
}

// Saved values that start a step nothing in the temple's state can end, or one it has not come to:
// the sphere merge outside the blue room's merge, the box's teleport once the statue has spoken of
// it, the way back from a minigame that is not open, the sarcophagus over a wrong arrangement, the
// red minigame's launch before the device has its shards, a statuette in a hand that holds none,
// the comics mode without its comics. Each is dropped with one warning, and the temple
// stays the player's (interactive, the in-game menu opens); the same value where the temple's state
// runs the step is kept.
TEST_F(TempleSaveTest, AStepTheTemplesStateCannotEndIsDroppedWithOneWarning) {
    using Events = std::vector<std::pair<const char16_t*, int>>;
    // Give puts the value into the temple that is saved, and kept asks the loaded temple whether
    // it is still there. PlayerHasIt marks the rows in which the step was dropped and the game has
    // to be playable at once; where the step is kept it is still running, so the menu is not
    // tried.
    struct Case {
        const char* name;
        int mode;
        Events events;
        bool rightArrangement;
        bool comicsPlaying;
        std::function<void(TestTemple&)> give;
        std::function<bool(TestTemple&)> kept;
        bool keptExpected;
        bool playerHasIt;
    };
    // The spheres' flag is tested on both sides of its limits: blue states 1 and 3 keep it, while
    // 0 and 4 drop it.
    const auto appearing = [](TestTemple& t) { t.*Fields::kSpheresAppearing = true; };
    const auto isAppearing = [](TestTemple& t) { return t.*Fields::kSpheresAppearing; };
    // Phase 0 is kept only with the box's event at 1 and the statue's dialogue at 0. A box event
    // of 0 or a dialogue at 2 drops it.
    const auto box = [](TestTemple& t) { t.*Fields::kBoxTeleportPhase = 0; };
    const auto isBox = [](TestTemple& t) { return t.*Fields::kBoxTeleportPhase == 0; };
    const auto backFromBlue = [](TestTemple& t) { t.*Fields::kPending = CLevel10_Temple::kStepBackFromBlue; };
    const auto isBack = [](TestTemple& t) { return t.GetPendingRoomStep() == CLevel10_Temple::kStepBackFromBlue; };
    const auto sarcophagus = [](TestTemple& t) { t.*Fields::kSarcophagus = 0; };
    const auto isOpening = [](TestTemple& t) { return t.GetSarcophagusState() == 0; };
    // The handle is looked up when the row runs, not here, so it belongs to the temple that was
    // just built.
    const auto dragged = [this](TestTemple& t) { t.SetDragged(Object(u"cobj_02__4")); };
    const auto isDragged = [](TestTemple& t) { return t.GetDraggedStatuette() != -1; };
    const auto redLaunch = [](TestTemple& t) { t.*Fields::kRedLaunchPending = true; };
    const auto isRedLaunch = [](TestTemple& t) { return t.*Fields::kRedLaunchPending; };
    // For the comics rows, where the saved mode is itself the value under test and nothing more
    // has to be set.
    const auto nothing = [](TestTemple&) {};
    const auto isComics = [](TestTemple& t) { return t.GetLevelMode() == CLevel10_Temple::kModeComics; };
    const Case cases[] = {
        {"spheres merged",
         CLevel10_Temple::kModeRoom,
         {{u"level_blue_state", 4}},
         false,
         false,
         appearing,
         isAppearing,
         false,
         true},
        {"spheres before the merge",
         CLevel10_Temple::kModeRoom,
         {{u"level_blue_state", 0}},
         false,
         false,
         appearing,
         isAppearing,
         false,
         true},
        {"spheres merging",
         CLevel10_Temple::kModeRoom,
         {{u"level_blue_state", 1}},
         false,
         false,
         appearing,
         isAppearing,
         true,
         false},
        {"spheres merged, the cell not yet taken",
         CLevel10_Temple::kModeRoom,
         {{u"level_blue_state", 3}},
         false,
         false,
         appearing,
         isAppearing,
         true,
         false},
        {"box after the statue spoke",
         CLevel10_Temple::kModeRoom,
         {{u"skatulka_state", 1}, {u"statuya_dialog_o_skatulke", 2}},
         false,
         false,
         box,
         isBox,
         false,
         true},
        {"box before the beetle",
         CLevel10_Temple::kModeRoom,
         {{u"skatulka_state", 0}},
         false,
         false,
         box,
         isBox,
         false,
         true},
        {"box arriving",
         CLevel10_Temple::kModeRoom,
         {{u"skatulka_state", 1}, {u"statuya_dialog_o_skatulke", 0}},
         false,
         false,
         box,
         isBox,
         true,
         false},
        {"back from blue in the room", CLevel10_Temple::kModeRoom, {}, false, false, backFromBlue, isBack, false, true},
        {"back from blue in its minigame",
         CLevel10_Temple::kModeBlue,
         {},
         false,
         false,
         backFromBlue,
         isBack,
         true,
         false},
        {"sarcophagus over a wrong arrangement",
         CLevel10_Temple::kModeRoom,
         {},
         false,
         false,
         sarcophagus,
         isOpening,
         false,
         true},
        {"sarcophagus over the right one",
         CLevel10_Temple::kModeRoom,
         {},
         true,
         false,
         sarcophagus,
         isOpening,
         true,
         false},
        {"red minigame before the device took its shards",
         CLevel10_Temple::kModeRoom,
         {{u"old_device_state", 0}},
         false,
         false,
         redLaunch,
         isRedLaunch,
         false,
         true},
        {"red minigame once the device took them",
         CLevel10_Temple::kModeRoom,
         {{u"old_device_state", 2}},
         false,
         false,
         redLaunch,
         isRedLaunch,
         true,
         false},
        {"statuette in an empty hand",
         CLevel10_Temple::kModeRoom,
         {{u"room5_taked_obj", 0}},
         false,
         false,
         dragged,
         isDragged,
         false,
         true},
        {"comics without its comics", CLevel10_Temple::kModeComics, {}, false, false, nothing, isComics, false, true},
        {"comics brought back", CLevel10_Temple::kModeComics, {}, false, true, nothing, isComics, true, false},
    };
    for (const Case& c : cases) {
        [&] {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(Build(0, true));
            // The mode is only set, without starting its comics or minigame, because the text
            // needs nothing but the number.
            Temple().SetMode(c.mode);
            c.give(Temple());
            const std::string saved = SaveText();
            ASSERT_TRUE(Build(c.mode, true));
            // Past the first arrival's line, which would hold the menu.
            SetEvent(u"find_father", 1);
            // All that the load judges by has to be in place before LoadText: the events here,
            // then the statuettes, the comics and the open minigame.
            for (const auto& [name, value] : c.events)
                SetEvent(name, value);
            if (c.rightArrangement)
                PutStatuettesRight();
            if (c.comicsPlaying)
                Temple().PlayComicsByValue(u"id_comics_start", false);
            // A minigame's mode is saved with its minigame open.
            if (c.mode >= CLevel10_Temple::kModeBlue)
                Temple().SetMinigameMode(true, true);
            ::testing::internal::CaptureStderr();
            LoadText(saved);
            const std::vector<std::string> lines = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
            EXPECT_EQ(c.kept(Temple()), c.keptExpected);
            // A kept value must be silent and a dropped one must warn exactly once.
            EXPECT_EQ(lines.size(), c.keptExpected ? 0u : 1u);
            if (!c.playerHasIt)
                return;
            // Three seconds go by before the check, so a step that was merely delayed by the load
            // would have taken control by then.
            PassFor(3000);
            EXPECT_TRUE(Temple().IsInteractive());
            // Opening the menu tests more than the interactive flag, since a line still being
            // spoken can hold the menu back.
            Temple().OnKeyDown(platform::input::kVkEscape, 0);
            PassFor(100);
            EXPECT_TRUE(Temple().IsInGameMenuOpen());
        }();
    }
}

// A save taken while a timed action or a sway ran: the action is dropped with the cursor given
// back, and the sway stamps a new start instead of keeping a stale one.
TEST_F(TempleSaveTest, RunningActionsAndSwaysComeBackIdle) {
    // A staff state of 3 or 1111 and a knife timer of 0 are running actions and come back as -1,
    // while the ended timer 1 stays. A sway phase of 1 becomes 0, and 0 and -1 stay. Control is
    // true only where an action was dropped: in the fourth row just the sway was running, so the
    // cursor stays as it was.
    const struct {
        int staff;
        int knife;
        int phase;
        int staffAfter;
        int knifeAfter;
        int phaseAfter;
        bool control;
    } cases[] = {
        {3, -1, 1, -1, -1, 0, true},   {-1, 0, 0, -1, -1, 0, true},  {-1, 1, -1, -1, 1, -1, false},
        {-1, -1, 1, -1, -1, 0, false}, {1111, 1, 0, -1, 1, 0, true},
    };
    for (const auto& c : cases) {
        // The row number is the distance from the start of the array, which works because c is a
        // reference into it and not a copy.
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        [&] {
            ASSERT_TRUE(Build(0, true));
            Field(Fields::kStaffState) = c.staff;
            Field(Fields::kActionTimerA) = c.knife;
            Field(Fields::kGreenBeamPhase) = c.phase;
            Field(Fields::kGreenRayPhase) = c.phase;
            const std::string saved = SaveText();
            ASSERT_TRUE(Build(0, true));
            // Control is taken away before the load, so finding it afterwards is the work of the
            // load, and still missing it shows that the load left it alone.
            Temple().SetInteractive(false);
            Temple().SetCursorVisible(false, true);
            LoadText(saved);
            EXPECT_EQ(Field(Fields::kStaffState), c.staffAfter) << c.staff;
            EXPECT_EQ(Field(Fields::kActionTimerA), c.knifeAfter) << c.knife;
            EXPECT_EQ(Field(Fields::kGreenBeamPhase), c.phaseAfter) << c.phase;
            EXPECT_EQ(Field(Fields::kGreenRayPhase), c.phaseAfter) << c.phase;
            EXPECT_EQ(Temple().IsCursorVisible(), c.control) << c.staff << " " << c.knife;
            EXPECT_EQ(Temple().IsInteractive(), c.control) << c.staff << " " << c.knife;
        }();
    }
}

// The side save carries the return flag at 1; Init has already played its comics before the load,
// so the flag the load brings back must not replay it at the next continue.
TEST_F(TempleSaveTest, TheReturnFlagFromTheSideSaveIsMarkedPlayed) {
    // The flag exists twice, in the game's dialog system and among the temple's own events. Both
    // have to be marked, or the copy left at 1 could still ask for the comics.
    EGameDialogSystem& wide = m_host.Game().GetDialogSystem();
    // Only 1 is turned into 2. The other two values show that the load neither sets a flag that
    // was never raised nor moves one that is already marked.
    for (const int flag : {1, 0, 2}) {
        SCOPED_TRACE(flag);
        [&] {
            ASSERT_TRUE(Build(0, true));
            const std::string saved = SaveText();
            // Set after the text was made, as the game's own part of the load would have restored
            // it by the time the temple's part is read.
            wide.SetEventValue(u"return_to_temple_from_indeez2", flag);
            SetEvent(u"return_to_temple_from_indeez2", flag);
            LoadText(saved);
            EXPECT_EQ(wide.GetEventValue(u"return_to_temple_from_indeez2"), flag == 1 ? 2 : flag) << flag;
            EXPECT_EQ(Event(u"return_to_temple_from_indeez2"), flag == 1 ? 2 : flag) << flag;
        }();
    }
}

} // namespace
} // namespace templetest
