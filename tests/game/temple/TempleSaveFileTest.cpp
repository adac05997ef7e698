// The temple's save through the game scene's save file: a temple in each of its modes written
// and read back by a fresh one, and a hand-written file taken while the green room's lift floats.
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/SceneMath.h"
#include "tests/game/temple/TempleStoryEnv.h"

#include <tinyxml.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace templetest {
namespace {

// The level's saved members, reached through member pointers of the level itself.
struct SaveFileMembers : StoryTemple {
    static constexpr auto kComicsState = &SaveFileMembers::m_comicsState;
    static constexpr auto kPuffPending = &SaveFileMembers::m_puffPending;
    static constexpr auto kPuffObject = &SaveFileMembers::m_puffObject;
    static constexpr auto kColumnsPending = &SaveFileMembers::m_columnsPending;
    static constexpr auto kColumnsMoving = &SaveFileMembers::m_columnsMoving;
    static constexpr auto kStatueWake = &SaveFileMembers::m_statueWakePending;
    static constexpr auto kFadeCycles = &SaveFileMembers::m_fadeCycles;
    static constexpr auto kFadeCycleSpare = &SaveFileMembers::m_fadeCycleSpare;
    static constexpr auto kMoveStepIndex = &SaveFileMembers::m_moveStepIndex;
    static constexpr auto kPending = &SaveFileMembers::m_pendingRoomStep;
    static constexpr auto kBoxTeleportPhase = &SaveFileMembers::m_boxTeleportPhase;
    static constexpr auto kGreenBeamSprites = &SaveFileMembers::m_greenBeamSprites;
    static constexpr auto kGreenBeamPhase = &SaveFileMembers::m_greenBeamPhase;
    static constexpr auto kGreenRaySprites = &SaveFileMembers::m_greenRaySprites;
    static constexpr auto kGreenRayPhase = &SaveFileMembers::m_greenRayPhase;
    static constexpr auto kActionTimerA = &SaveFileMembers::m_actionTimerA;
    static constexpr auto kStonesStep = &SaveFileMembers::m_stonesStep;
    static constexpr auto kLiftSprites = &SaveFileMembers::m_liftSprites;
    static constexpr auto kLiftPhase = &SaveFileMembers::m_liftPhase;
    static constexpr auto kLiftFloatSeconds = &SaveFileMembers::m_liftFloatSeconds;
    static constexpr auto kLiftFlightStep = &SaveFileMembers::m_liftFlightStep;
    static constexpr auto kFlyingSprites = &SaveFileMembers::m_flyingSprites;
    static constexpr auto kFlightStates = &SaveFileMembers::m_flightStates;
    static constexpr auto kFlightTimers = &SaveFileMembers::m_flightTimers;
    static constexpr auto kEntryCommand = &SaveFileMembers::m_screenEntryCommand;
    static constexpr auto kFlashMode = &SaveFileMembers::m_electricFlashMode;
    static constexpr auto kRedLaunchPending = &SaveFileMembers::m_redLaunchPending;
    static constexpr auto kPostamentPartStarted = &SaveFileMembers::m_postamentPartStarted;
    static constexpr auto kCrystalShown = &SaveFileMembers::m_postamentCrystalShown;
    static constexpr auto kStaffState = &SaveFileMembers::m_staffState;
    static constexpr auto kStaffTimer = &SaveFileMembers::m_staffTimer;
    static constexpr auto kShakeActive = &SaveFileMembers::m_shakeActive;
    static constexpr auto kSpheresActive = &SaveFileMembers::m_spheresActive;
    static constexpr auto kSpheresAppearing = &SaveFileMembers::m_spheresAppearing;
    static constexpr auto kRoomFiveActive = &SaveFileMembers::m_roomFiveActive;
    static constexpr auto kDragged = &SaveFileMembers::m_draggedStatuette;
    static constexpr auto kClickFree = &SaveFileMembers::m_clickFree;
    static constexpr auto kReturnStep = &SaveFileMembers::m_statuetteReturnStep;
    static constexpr auto kSarcophagus = &SaveFileMembers::m_sarcophagusState;
};

// One saved value (or record part) as numbers, named for the failure message.
struct SavedRow {
    std::string name;
    std::vector<int> numbers;
};

class TempleSaveFileTest : public TempleStoryTest {
protected:
    template <typename Member> auto& Field(Member member) { return Temple().*member; }
    StandInMinigame& StandIn(int number) { return *dynamic_cast<StandInMinigame*>(Temple().GetMinigame(number)); }

    // Every value of the temple's queue, in the order the file holds them. kitPowerPending is left
    // out: nothing ever sets it, so it cannot be given a value of its own.
    std::vector<SavedRow> SavedRows() {
        std::vector<SavedRow> rows;
        auto add = [&rows](std::string name, std::vector<int> numbers) {
            rows.push_back({std::move(name), std::move(numbers)});
        };
        auto array = [](const auto& values) { return std::vector<int>(values.begin(), values.end()); };
        add("gudgetStep", {Temple().GetGudgetStep()});
        add("puffPending", {Field(SaveFileMembers::kPuffPending)});
        add("puffObject", {Field(SaveFileMembers::kPuffObject)});
        add("columnsPending", {Field(SaveFileMembers::kColumnsPending)});
        add("columnsMoving", {Field(SaveFileMembers::kColumnsMoving)});
        add("statueWakePending", {Field(SaveFileMembers::kStatueWake)});
        const auto& cycles = Field(SaveFileMembers::kFadeCycles);
        add("fade cycle count", {static_cast<int>(cycles.size())});
        for (const auto& cycle : cycles) {
            add("fade cycle", {cycle.object, cycle.position, cycle.spare, cycle.stepTime});
            add("fade cycle alphas", array(cycle.alphas));
        }
        add("fadeCycleSpare", {Field(SaveFileMembers::kFadeCycleSpare)});
        add("moveStepIndex", {Field(SaveFileMembers::kMoveStepIndex)});
        add("pendingRoomStep", {Field(SaveFileMembers::kPending)});
        add("boxTeleportPhase", {Field(SaveFileMembers::kBoxTeleportPhase)});
        add("greenBeamSprites", array(Field(SaveFileMembers::kGreenBeamSprites)));
        add("greenBeamPhase", {Field(SaveFileMembers::kGreenBeamPhase)});
        add("greenRaySprites", array(Field(SaveFileMembers::kGreenRaySprites)));
        add("greenRayPhase", {Field(SaveFileMembers::kGreenRayPhase)});
        add("actionTimerA", {Field(SaveFileMembers::kActionTimerA)});
        add("stonesStep", {Field(SaveFileMembers::kStonesStep)});
        add("liftSprites", array(Field(SaveFileMembers::kLiftSprites)));
        add("liftPhase", {Field(SaveFileMembers::kLiftPhase)});
        add("liftFloatSeconds (bits)", {std::bit_cast<int>(Field(SaveFileMembers::kLiftFloatSeconds))});
        add("liftFlightStep", array(Field(SaveFileMembers::kLiftFlightStep)));
        add("flyingSprites", array(Field(SaveFileMembers::kFlyingSprites)));
        add("flightStates", array(Field(SaveFileMembers::kFlightStates)));
        add("flightTimers", array(Field(SaveFileMembers::kFlightTimers)));
        add("screenEntryCommand", {Field(SaveFileMembers::kEntryCommand)});
        add("electricFlashMode", {Field(SaveFileMembers::kFlashMode)});
        add("redLaunchPending", {Field(SaveFileMembers::kRedLaunchPending)});
        add("postamentPartStarted", array(Field(SaveFileMembers::kPostamentPartStarted)));
        add("postamentCrystalShown", {Field(SaveFileMembers::kCrystalShown)});
        add("staffState", {Field(SaveFileMembers::kStaffState)});
        add("staffTimer", {Field(SaveFileMembers::kStaffTimer)});
        add("posoxsBig", array(Temple().GetPosoxsBig()));
        add("shakeActive", {Field(SaveFileMembers::kShakeActive)});
        add("spheresActive", {Field(SaveFileMembers::kSpheresActive)});
        add("spheresAppearing", {Field(SaveFileMembers::kSpheresAppearing)});
        add("roomFiveActive", {Field(SaveFileMembers::kRoomFiveActive)});
        add("draggedStatuette", {Field(SaveFileMembers::kDragged)});
        add("clickFree", {Field(SaveFileMembers::kClickFree)});
        add("statuetteReturnStep", {Field(SaveFileMembers::kReturnStep)});
        add("sarcophagusState", {Field(SaveFileMembers::kSarcophagus)});
        return rows;
    }

    // A value for every saved member that a load keeps, each one the temple can reach and, where
    // its range allows, unlike the values saved next to it in its queue, so that two writes or
    // reads in the wrong order put a value where it does not belong. A running move index, staff
    // action or knife timer is dropped by a load, so those stay idle here; the box's teleport, the
    // red minigame's launch and the sarcophagus come back only with the events that let them run.
    void GiveEverySavedMemberAValue() {
        SetEvent(u"skatulka_state", 1);
        SetEvent(u"old_device_state", 2);
        const int rightArrangement[] = {13, 12, 15, 11, 14};
        for (int p = 1; p <= 5; ++p)
            SetEvent((u"room5_postament" + std::u16string(1, char16_t(u'0' + p)) + u"_state").c_str(),
                     rightArrangement[p - 1]);
        Temple().SetGudgetStep(4);
        Field(SaveFileMembers::kPuffPending) = true;
        Field(SaveFileMembers::kPuffObject) = 104;
        Field(SaveFileMembers::kColumnsPending) = false;
        Field(SaveFileMembers::kColumnsMoving) = true;
        Field(SaveFileMembers::kStatueWake) = false;
        Field(SaveFileMembers::kFadeCycles) = {{Object(u"cobj_30"), {128, 255}, 1, 55, 500},
                                               {Object(u"cobj_32"), {178, 128, 255}, 2, 66, 500}};
        Field(SaveFileMembers::kFadeCycleSpare) = 110;
        Field(SaveFileMembers::kMoveStepIndex) = -1;
        Field(SaveFileMembers::kPending) = -1; // a step would run at the load's screen entry
        Field(SaveFileMembers::kBoxTeleportPhase) = 1;
        Field(SaveFileMembers::kGreenBeamSprites) = {141, 142, 143};
        Field(SaveFileMembers::kGreenBeamPhase) = -1;
        Field(SaveFileMembers::kGreenRaySprites) = {161, 162, 163};
        Field(SaveFileMembers::kGreenRayPhase) = 0;
        Field(SaveFileMembers::kActionTimerA) = 1;
        Field(SaveFileMembers::kStonesStep) = 2;
        Field(SaveFileMembers::kLiftSprites) = {201, 202, 203, 204, 205};
        Field(SaveFileMembers::kLiftPhase) = 1;
        // As the float's start is taken: whole milliseconds over 1000.
        Field(SaveFileMembers::kLiftFloatSeconds) = 3217 / 1000.0f;
        Field(SaveFileMembers::kLiftFlightStep) = {2, 3, 4};
        Field(SaveFileMembers::kFlyingSprites) = {241, 242, 243, 244, 245, 246, 247, 248, 249};
        Field(SaveFileMembers::kFlightStates) = {0, -1, 0};
        Field(SaveFileMembers::kFlightTimers) = {261, 262, 263};
        Field(SaveFileMembers::kEntryCommand) = 0; // the entry acts on 0 only in comics phase 0
        Field(SaveFileMembers::kFlashMode) = 2;
        Field(SaveFileMembers::kRedLaunchPending) = true;
        Field(SaveFileMembers::kPostamentPartStarted) = {1, 0, 1};
        Field(SaveFileMembers::kCrystalShown) = false;
        Field(SaveFileMembers::kStaffState) = -1;
        Field(SaveFileMembers::kStaffTimer) = 332;
        Field(SaveFileMembers::kShakeActive) = false;
        Field(SaveFileMembers::kSpheresActive) = true;
        Field(SaveFileMembers::kSpheresAppearing) = false;
        Field(SaveFileMembers::kRoomFiveActive) = true;
        Field(SaveFileMembers::kDragged) = -1; // a carried statuette comes back from its event
        Field(SaveFileMembers::kClickFree) = true;
        Field(SaveFileMembers::kReturnStep) = -1;
        Field(SaveFileMembers::kSarcophagus) = 4;
    }

    std::filesystem::path UserFolder() { return m_host.UserFolder("Vorrel Demo"); }

    // The save file back as the game object reads it for a continue.
    bool ReadSave(const std::u16string& name, TiXmlDocument& document) {
        int level = -1;
        return Temple().ReadSaveHeader(&name, &document, &level, 0);
    }

    // A fresh temple restored from the document, as a continue builds it; the warnings are kept.
    void RestoreFrom(const TiXmlDocument& document) {
        m_level.reset();
        ASSERT_TRUE(Build(0, true));
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(Temple().LoadGame(&document));
        m_warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
    }

    // The demo's bookmarks book has fewer pages than the temple opens on entry, so the diary's
    // own load bounds the saved page with a warning; that is the diary's matter, not the temple's.
    std::vector<std::string> WarningsBesideTheDiary() const {
        std::vector<std::string> others;
        for (const std::string& line : m_warnings)
            if (line.find("saved diary: \"opened_page\"") == std::string::npos)
                others.push_back(line);
        return others;
    }

    void RenderFrame() {
        const ERenderWindow* window = m_host.Game().GetRenderWindow();
        ASSERT_NE(window, nullptr);
        SpriteHolder holder;
        holder.renderer = window->GetRenderer();
        holder.mapping = window->GetSceneMapping();
        ASSERT_NE(holder.renderer, nullptr);
        holder.renderer->Clear();
        Temple().Render(holder);
        holder.renderer->Present();
    }
};

int CountNumbers(const char* text) {
    std::istringstream in(text ? text : "");
    int count = 0;
    for (double value = 0; in >> value;)
        ++count;
    return count;
}

// Each mode entered as play enters it, saved to the file, and a fresh temple restored from that
// file as a continue restores it: the mode, the comics phase and every queue value come back, and
// the frames, draws and input go where the mode sends them. A load in the last minigame's mode
// starts that minigame again; the other modes' minigames were started by their build.
TEST_F(TempleSaveFileTest, EveryModeComesBackFromItsSaveFile) {
    const struct {
        int mode;
        int comicsState;
        const char16_t* screen;
        int openMinigame; // 0 for none
    } cases[] = {
        {CLevel10_Temple::kModeRoom, 1, u"id_room", 0}, {CLevel10_Temple::kModeComics, 2, u"id_room", 0},
        {CLevel10_Temple::kModeBlue, 1, u"id_room", 1}, {CLevel10_Temple::kModeGreen, 2, u"id_room3", 2},
        {CLevel10_Temple::kModeRed, 2, u"id_room4", 3}, {CLevel10_Temple::kModeSpiders, 1, u"id_room3", 4},
        {CLevel10_Temple::kModeLast, 2, u"id_room", 5},
    };
    for (const auto& c : cases) {
        [&] {
            SCOPED_TRACE("mode " + std::to_string(c.mode));
            ASSERT_TRUE(Build(c.mode));
            ASSERT_EQ(Temple().GetLevelMode(), c.mode);
            ASSERT_EQ(Screen(), c.screen);
            ASSERT_EQ(Temple().IsComicsPlaying(), c.mode == CLevel10_Temple::kModeComics);
            Field(SaveFileMembers::kComicsState) = c.comicsState;
            GiveEverySavedMemberAValue();
            const std::vector<SavedRow> before = SavedRows();
            const int comics = Temple().GetCurrentComics();

            const std::u16string name = u"temple_modes.xml";
            ASSERT_TRUE(Temple().SaveGame(&name, 0));
            TiXmlDocument document;
            ASSERT_TRUE(ReadSave(name, document));
            const TiXmlElement* root = document.FirstChildElement("root_save_data");
            ASSERT_NE(root, nullptr);
            const TiXmlElement* user = root->FirstChildElement("user_data");
            ASSERT_NE(user, nullptr);
            EXPECT_STREQ(user->Attribute("state"), std::to_string(c.mode).c_str());
            EXPECT_STREQ(user->Attribute("comics_state"), std::to_string(c.comicsState).c_str());
            // The queue's shape: 41 integers, ten lists (two fade-cycle alpha lists and the eight
            // arrays) and the one float.
            EXPECT_EQ(CountNumbers(user->Attribute("group_int")), 41);
            int lists = 0;
            if (const TiXmlElement* vectors = user->FirstChildElement("vec_group_int"))
                for (const TiXmlElement* list = vectors->FirstChildElement("group_int"); list;
                     list = list->NextSiblingElement("group_int"))
                    ++lists;
            EXPECT_EQ(lists, 10);
            EXPECT_EQ(CountNumbers(user->Attribute("group_float")), 1);

            RestoreFrom(document);
            EXPECT_EQ(WarningsBesideTheDiary(), std::vector<std::string>{});
            EXPECT_EQ(Temple().GetLevelMode(), c.mode);
            EXPECT_EQ(Temple().GetComicsState(), c.comicsState);
            const std::vector<SavedRow> after = SavedRows();
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(after[i].numbers, before[i].numbers) << before[i].name;

            EXPECT_EQ(Screen(), c.screen);
            EXPECT_EQ(Temple().IsMinigameMode(), c.openMinigame != 0);
            EXPECT_EQ(Temple().IsComicsPlaying(), c.mode == CLevel10_Temple::kModeComics);
            if (c.mode == CLevel10_Temple::kModeComics) {
                EXPECT_EQ(Temple().GetCurrentComics(), comics);
            }
            EXPECT_EQ(StandIn(5).Count(kMinigameStart), c.mode == CLevel10_Temple::kModeLast ? 1 : 0);
            Pass();
            RenderFrame();
            Temple().OnMouseMove(300, 200, 0);
            for (int n = 1; n <= 5; ++n) {
                const bool open = n == c.openMinigame;
                EXPECT_EQ(StandIn(n).updates > 0, open) << n;
                EXPECT_EQ(StandIn(n).renders > 0, open) << n;
                const std::vector<std::string>& input = StandIn(n).input;
                EXPECT_EQ(!input.empty() && input.back() == "move 300 200", open) << n;
                EXPECT_EQ(input.empty(), !open) << n;
            }
        }();
    }
}

// A save file written by hand while the green room's lift floats after the stairway's flight: the
// temple's values in the order of its 43 rows (no fade cycle), the handles those of this level's
// objects. The float offset comes back as the float the file's text names, bit for bit, and the
// first frame puts each lift part where the float's formula puts it for that offset.
TEST_F(TempleSaveFileTest, AHandWrittenSaveWhileTheLiftFloatsRestoresItsOffsetExactly) {
    const struct {
        const char* text;
        float seconds;
    } cases[] = {{"1.25", 1.25f}, {"0.1", 0.1f}, {"0.100000", 0.1f}, {"2.718", 2.718f}};
    const char16_t* liftParts[] = {u"cobj_20__2", u"spr_ani_02__2", u"cobj_22__2", u"cobj_23__2", u"cobj_24__2"};
    for (const auto& c : cases) {
        [&] {
            SCOPED_TRACE(c.text);
            ASSERT_TRUE(Build(0, true));
            std::vector<int> lift;
            std::vector<PointF> bases;
            for (const char16_t* id : liftParts) {
                lift.push_back(Object(id));
                const EAniObject* part = Temple().GetAniObject(lift.back());
                ASSERT_NE(part, nullptr);
                bases.push_back(part->GetPosition());
            }
            std::vector<int> flying;
            for (int number = 11; number <= 19; ++number)
                flying.push_back(Object((u"cobj_" + std::u16string(1, char16_t(u'0' + number / 10)) +
                                         std::u16string(1, char16_t(u'0' + number % 10)) + u"__2")
                                            .c_str()));
            auto join = [](const std::vector<int>& values) {
                std::string text;
                for (const int value : values)
                    text += std::to_string(value) + " ";
                return text;
            };
            const std::array<int, 2> posoxs = Temple().GetPosoxsBig();
            // Rows 1-7, no fade cycles, rows 10-13, then the integers between the lists.
            const std::vector<int> ints{-1,        0,         0,  -1, 0,  0, 0, // gudgetStep .. statueWakePending
                                        0,                                      // fade cycles
                                        -1,        -1,        -1, -1, // spare, move index, pending step, box teleport
                                        -1,                           // greenBeamPhase
                                        -1,                           // greenRayPhase
                                        -1,        -1,                // actionTimerA, stonesStep
                                        2,                            // liftPhase: floating
                                        -1,        0,         0,      // entry command, flash mode, red launch
                                        0,         -1,        -1,     // crystal shown, staff state and timer
                                        posoxs[0], posoxs[1],         // the two big staff objects
                                        0,         0,         0,  0,  -1, 0, -1, -1};
            ASSERT_EQ(ints.size(), 33u);
            const std::vector<std::vector<int>> lists{{-1, -1, -1}, {-1, -1, -1}, lift,         {2, 3, 4},
                                                      flying,       {0, 0, 0},    {-1, -1, -1}, {0, 0, 0}};
            std::string vectors;
            for (const std::vector<int>& list : lists)
                vectors += "            <group_int group_int=\"" + join(list) + "\" />\n";
            const std::string file =
                "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                "<root_save_data>\n"
                "    <common_data level_number=\"16\" current_scene=\"id_room3\" minigame_now=\"0\" />\n"
                "    <game_scene_data>\n"
                "        <level_events>\n"
                "            <events>\n"
                "                <event name=\"level_state\" value=\"44\" />\n"
                "                <event name=\"lift_flying\" value=\"1\" />\n"
                "            </events>\n"
                "        </level_events>\n"
                "    </game_scene_data>\n"
                "    <user_data state=\"0\" comics_state=\"1\" group_int=\"" +
                join(ints) + "\" group_float=\"" + c.text +
                " \">\n"
                "        <vec_group_int>\n" +
                vectors +
                "        </vec_group_int>\n"
                "    </user_data>\n"
                "</root_save_data>\n";
            const std::u16string name = u"temple_lift.xml";
            std::filesystem::create_directories(UserFolder());
            std::ofstream(UserFolder() / "temple_lift.xml") << file;
            TiXmlDocument document;
            ASSERT_TRUE(ReadSave(name, document));
            ::testing::internal::CaptureStderr();
            ASSERT_TRUE(Temple().LoadGame(&document));
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

            ASSERT_EQ(Screen(), u"id_room3");
            const float seconds = Field(SaveFileMembers::kLiftFloatSeconds);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(seconds), std::bit_cast<std::uint32_t>(c.seconds))
                << seconds << " for " << c.text;
            EXPECT_EQ(Field(SaveFileMembers::kLiftPhase), 2);
            EXPECT_EQ(Field(SaveFileMembers::kLiftSprites),
                      (std::array<int, 5>{lift[0], lift[1], lift[2], lift[3], lift[4]}));

            // The first frame starts the float's clock (f = 0), so g = -s: each part stands at
            // (bx + cos(-3s + pi/2 - s), by + sin(-4.3s - s)).
            Pass();
            RenderFrame();
            const float g = 0.0f - c.seconds;
            for (std::size_t i = 0; i < lift.size(); ++i) {
                const EAniObject* part = Temple().GetAniObject(lift[i]);
                ASSERT_NE(part, nullptr);
                const PointF at = part->GetPosition();
                EXPECT_NEAR(at.x, bases[i].x + std::cos(3.0f * g + engine::kPi / 2.0f - c.seconds), 1e-4f) << i;
                EXPECT_NEAR(at.y, bases[i].y + std::sin(4.3f * g - c.seconds), 1e-4f) << i;
            }
            // Saved again, the file holds the same offset, and a second load gets the same bits.
            const std::u16string again = u"temple_lift_again.xml";
            ASSERT_TRUE(Temple().SaveGame(&again, 0));
            TiXmlDocument second;
            ASSERT_TRUE(ReadSave(again, second));
            RestoreFrom(second);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(Field(SaveFileMembers::kLiftFloatSeconds)),
                      std::bit_cast<std::uint32_t>(c.seconds));
        }();
    }
}

// A damaged save whose fade cycles point past their alphas: each such cycle starts again at its
// first alpha with one warning of its own, and every value after the cycles is still read in its
// place.
TEST_F(TempleSaveFileTest, FadeCyclesPastTheirAlphasStartAgainWithAWarningEach) {
    ASSERT_TRUE(Build(0, true));
    Field(SaveFileMembers::kComicsState) = 1;
    GiveEverySavedMemberAValue();
    Field(SaveFileMembers::kFadeCycles) = {{Object(u"cobj_30"), {128, 255}, 2, 55, 500},
                                           {Object(u"cobj_31"), {255, 128}, 1, 0, 500},
                                           {Object(u"cobj_32"), {178, 128, 255}, -1, 66, 500}};
    std::vector<SavedRow> expected = SavedRows();
    // The rows of the three cycles follow the six values and the count; their positions are second.
    ASSERT_EQ(expected[7].name, "fade cycle");
    expected[7].numbers[1] = 0;
    expected[11].numbers[1] = 0;
    const std::u16string name = u"temple_fade_cycles.xml";
    ASSERT_TRUE(Temple().SaveGame(&name, 0));
    TiXmlDocument document;
    ASSERT_TRUE(ReadSave(name, document));

    RestoreFrom(document);
    const std::vector<std::string> warnings = WarningsBesideTheDiary();
    ASSERT_EQ(warnings.size(), 2u);
    for (const std::string& warning : warnings)
        EXPECT_NE(warning.find("temple save: fade cycle position"), std::string::npos) << warning;
    const std::vector<SavedRow> after = SavedRows();
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(after[i].numbers, expected[i].numbers) << expected[i].name;
    // The restarted cycles run from their first alphas.
    PassFor(100);
}

} // namespace
} // namespace templetest
