// The office's saved state: "state" and "box_state", 36 queued ints and 5 queued vectors in
// their order, a round trip through the save file with the box mid-way, a hand-written save in
// the ring lock, and restored values that the box and the plates could not use.
#include "engine/scene/AniObject.h"
#include "game/levels/level05/Level05Names.h"
#include "game/scene/LevelSaveReader.h"
#include "tests/game/levels/level05/SheriffTestEnv.h"

#include <tinyxml.h>

#include <functional>
#include <iterator>
#include <numeric>
#include <sstream>

namespace level05test {
namespace {

struct SheriffSavedValues {
    std::vector<int> ints;
    std::vector<std::vector<int>> vectors;
};

// Positions of the queued ints.
constexpr std::size_t kIntPieces = 11; // state, reserved for each of the nine pieces
constexpr std::size_t kIntAnchored = 29;
constexpr std::size_t kIntRecentCount = 33;
// Positions of the queued vectors.
constexpr std::size_t kVecOrder = 1;
constexpr std::size_t kVecRecent = 2;
constexpr std::size_t kVecPlates = 3;
constexpr std::size_t kVecSlots = 4;

class SheriffSaveTest : public SheriffTest {
protected:
    void SetUp() override {
        SheriffTest::SetUp();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kStartInBox));
    }
    SheriffSavedValues Saved() {
        Level().ClearSaveQueues();
        Level().WriteSavedValues();
        return {Level().GetSaveInts(), Level().GetSaveIntVectors()};
    }
    // A fresh level built for a saved game, its values read back; the warnings are kept.
    void Restore(const SheriffSavedValues& values) {
        m_level.reset();
        ASSERT_TRUE(Build(true, Level005Scene_Sherif::kModeRoom));
        Level().ClearSaveQueues();
        for (const int value : values.ints)
            Level().PushSaveInt(value);
        for (const std::vector<int>& list : values.vectors)
            Level().PushSaveIntVector(&list);
        ::testing::internal::CaptureStderr();
        LevelSaveReader read(Level(), nullptr, Level005Scene_Sherif::kSaveName);
        Level().ReadSavedValues(read);
        m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
    }
    PointF GlassAt(int piece) {
        const EAniObject* glass =
            Level().GetAniObject(Level().GetPieces()[static_cast<std::size_t>(piece)].glassObject);
        return glass ? glass->GetPosition() : PointF{-1.0f, -1.0f};
    }
    static PointF Final(int piece) { return level05::kPieces[static_cast<std::size_t>(piece)].final; }
    static PointF Start(int piece) { return level05::kPieces[static_cast<std::size_t>(piece)].start; }
};

TEST_F(SheriffSaveTest, ThirtySixIntsAndFiveVectorsInTheirOrder) {
    const SheriffSavedValues values = Saved();
    ASSERT_EQ(values.ints.size(), 36u);
    ASSERT_EQ(values.vectors.size(), 5u);
    EXPECT_EQ(values.vectors[0], (std::vector<int>{0, 0, 0})); // candles lit
    EXPECT_EQ(values.vectors[kVecOrder], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(values.vectors[kVecRecent].size(), 2u);
    EXPECT_EQ(values.vectors[kVecPlates].size(), 9u);
    EXPECT_EQ(values.vectors[kVecSlots].size(), 9u);
    // Pieces 5 and 6 start on the glass.
    for (std::size_t piece = 0; piece < 9; ++piece)
        EXPECT_EQ(values.ints[kIntPieces + 2 * piece], piece == 5 || piece == 6 ? 2 : 0) << piece;
    EXPECT_EQ(values.ints[3], -1);  // the move-picture remark idle
    EXPECT_EQ(values.ints[30], -1); // the win sequence not started
    EXPECT_EQ(values.ints[31], 1);  // flicker entry
    EXPECT_EQ(values.ints[32], 0);  // previous flicker entry

    TiXmlElement element("user_data");
    EXPECT_TRUE(Level().SaveLevelState(&element));
    EXPECT_STREQ(element.Attribute("state"), "1");
    EXPECT_STREQ(element.Attribute("box_state"), "0");
    EXPECT_FALSE(Level().SaveLevelState(nullptr));
    EXPECT_FALSE(Level().LoadLevelState(nullptr));
}

// Through the save file, the box at its pieces stage with two pieces locked and one on the
// glass: the pieces' places come back with the level's recorded objects.
TEST_F(SheriffSaveTest, SaveFileRoundTripWithTheBoxMidWay) {
    OpenPiecesStage();
    // Pieces 5 and 6 lie on the glass from the start; 4 dropped as 5's pair locks both... here
    // the pair is laid directly and the drop checked.
    Level005Scene_Sherif::PaperPiece& four = Level().Piece(4);
    four.state = Level005Scene_Sherif::kPieceOnGlass;
    const PointF fiveAt = Level().GetPieces()[5].position;
    four.position = {fiveAt.x + Final(4).x - Final(5).x, fiveAt.y + Final(4).y - Final(5).y};
    Level().CheckPieceAlignment(4);
    PassFor(200);
    ASSERT_EQ(Level().GetPieces()[4].state, Level005Scene_Sherif::kPieceLocked);
    ASSERT_EQ(Level().GetPieces()[5].state, Level005Scene_Sherif::kPieceLocked);
    const SheriffSavedValues before = Saved();
    const PointF sixAt = GlassAt(6);

    const std::u16string name = u"sheriff.sav";
    ASSERT_TRUE(Level().SaveGame(&name, 0));
    TiXmlDocument document;
    int levelNumber = -1;
    ASSERT_TRUE(Level().ReadSaveHeader(&name, &document, &levelNumber, 0));
    const TiXmlElement* user = document.RootElement()->FirstChildElement("user_data");
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->Attribute("state"), "1");
    EXPECT_STREQ(user->Attribute("box_state"), "5");
    std::istringstream ints(user->Attribute("group_int"));
    EXPECT_EQ(std::distance(std::istream_iterator<int>(ints), std::istream_iterator<int>()), 36);

    m_level.reset();
    ASSERT_TRUE(Build(true, Level005Scene_Sherif::kModeRoom));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Level().LoadGame(&document));
    m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Level005Scene_Sherif::kModeBox);
    EXPECT_EQ(Level().GetBoxState(), Level005Scene_Sherif::kBoxPieces);
    const SheriffSavedValues after = Saved();
    EXPECT_EQ(after.ints, before.ints);
    EXPECT_EQ(after.vectors, before.vectors);
    EXPECT_FLOAT_EQ(GlassAt(4).x, Final(4).x);
    EXPECT_FLOAT_EQ(GlassAt(4).y, Final(4).y);
    EXPECT_FLOAT_EQ(Level().GetPieces()[6].position.x, sixAt.x);
    EXPECT_FLOAT_EQ(Level().GetPieces()[6].position.y, sixAt.y);
}

// Written by hand: the box mid-way (pieces carried, snapping, on the glass) and the ring lock
// open when the game was saved.
TEST_F(SheriffSaveTest, HandWrittenSaveInTheRingLockWithTheBoxMidWay) {
    m_level.reset();
    ASSERT_TRUE(Build(true, Level005Scene_Sherif::kModeRoom));
    SetEvent(level05::kEvRingsMinigameState, 1);
    SetEvent(level05::kEvBoxMinigameStarted, 3);
    const std::vector<int> plates = Level().GetPlateObjects();
    const std::vector<int> slots = Level().GetPlateSlotObjects();
    Level().ClearSaveQueues();
    const int ints[] = {2,  0, -1, -1, -1, 0, -1,          // remarks, start, picture, finish, splash, candle
                        3,  0, 0,  0,                      // candles lit, box request, levers, cursor
                        3,  0, 3,  0,  2,  0, 0,  0, 1, 0, // pieces 0 to 4: locked, locked, on glass, loose, carried
                        4,  0, 2,  0,  0,  0, 0,  0,       // pieces 5 to 8: snapping, on glass, loose, loose
                        1,                                 // anchored
                        -1, 7, 6,  1,                      // win sequence, flicker, previous, recent count
                        0,  3};                            // crowbar, room 2 collections
    for (const int value : ints)
        Level().PushSaveInt(value);
    const std::vector<int> candles{1, 1, 1};
    const std::vector<int> order{5, 0, 1, 2, 3, 4, 6, 7, 8};
    const std::vector<int> recent{0, 0};
    Level().PushSaveIntVector(&candles);
    Level().PushSaveIntVector(&order);
    Level().PushSaveIntVector(&recent);
    Level().PushSaveIntVector(&plates);
    Level().PushSaveIntVector(&slots);
    TiXmlElement element("user_data");
    element.SetAttribute("state", Level005Scene_Sherif::kModeLock);
    element.SetAttribute("box_state", Level005Scene_Sherif::kBoxPieces);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Level().LoadLevelState(&element));
    m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(Warnings(), std::vector<std::string>{});

    EXPECT_EQ(Level().GetMode(), Level005Scene_Sherif::kModeLock);
    EXPECT_EQ(Level().GetBoxState(), Level005Scene_Sherif::kBoxPieces);
    EXPECT_EQ(Level().GetNoPaperDialogIndex(), 2);
    EXPECT_EQ(Level().GetCandlesLit(), 3);
    EXPECT_EQ(Level().PieceOrder(), order);
    EXPECT_TRUE(Level().ArePiecesAnchored());
    EXPECT_EQ(Level().GetFlickerIndex(), 7);
    EXPECT_EQ(Level().GetRecentLockCount(), 1);
    // The lock reopens at the next screen entry.
    EXPECT_EQ(Event(level05::kEvRingsMinigameState), 2);
    const std::u16string room2(level05::kScrRoom2);
    Level().OnScreenEntered(&room2);
    EXPECT_EQ(Event(level05::kEvRingsMinigameState), 1);
    EXPECT_TRUE(Level().IsSubscribedToLock());
    EXPECT_TRUE(Said(level05::kDlgUnlockInstr));
    EXPECT_EQ(Level().GetMode(), Level005Scene_Sherif::kModeLock);
}

// Piece places are not saved: a carried piece goes home, a snapping one counts as locked in
// its place, one on the glass keeps where its recorded object stands.
TEST_F(SheriffSaveTest, RestoredPiecesTakeTheirPlacesFromTheirObjects) {
    SheriffSavedValues values = Saved();
    values.ints[kIntPieces + 2 * 1] = Level005Scene_Sherif::kPieceCarried;
    values.ints[kIntPieces + 2 * 4] = Level005Scene_Sherif::kPieceSnapping;
    values.ints[kIntPieces + 2 * 3] = Level005Scene_Sherif::kPieceLocked;
    Restore(values);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    const auto& pieces = Level().GetPieces();
    EXPECT_EQ(pieces[1].state, Level005Scene_Sherif::kPieceLoose);
    EXPECT_FLOAT_EQ(pieces[1].position.x, Start(1).x);
    EXPECT_FLOAT_EQ(pieces[1].position.y, Start(1).y);
    EXPECT_EQ(Level().GetAniObject(pieces[1].looseObject)->GetAlpha(), 255);
    EXPECT_EQ(Level().GetAniObject(pieces[1].glassObject)->GetAlpha(), 0);
    for (const int locked : {3, 4}) {
        EXPECT_EQ(pieces[static_cast<std::size_t>(locked)].state, Level005Scene_Sherif::kPieceLocked) << locked;
        EXPECT_FLOAT_EQ(GlassAt(locked).x, Final(locked).x) << locked;
        EXPECT_FLOAT_EQ(GlassAt(locked).y, Final(locked).y) << locked;
    }
    // Piece 5 lies on the glass where its object stands.
    EXPECT_FLOAT_EQ(pieces[5].position.x, GlassAt(5).x);
    EXPECT_FLOAT_EQ(pieces[5].position.y, GlassAt(5).y);
    EXPECT_EQ(Level().GetDraggedPiece(), -1);
}

// The comics' own save restarts a comics before the level's values are read; a comics mode with
// none running would draw nothing for ever, so the office goes on in the room, taking presses.
// The ring lock is open from its contact's use until it is left, which its event keeps: its mode
// without the event would take the room's presses for a lock nobody opened, and the event without
// the mode (a block that lost it) opens the lock again. The mode read gives the room its input, or
// keeps it for the lock.
TEST_F(SheriffSaveTest, TheRingLockAndTheBoxPuzzleModesFollowTheirEvents) {
    const SheriffSavedValues values = Saved();
    // The box's puzzle, started by the paper on its lit glass, comes back the same way.
    const struct {
        int state;
        int event;
        int boxEvent;
        int mode;
        std::size_t warnings;
    } cases[] = {
        {Level005Scene_Sherif::kModeLock, 1, 0, Level005Scene_Sherif::kModeLock, 0},
        {Level005Scene_Sherif::kModeLock, 0, 0, Level005Scene_Sherif::kModeRoom, 1},
        {Level005Scene_Sherif::kModeRoom, 1, 0, Level005Scene_Sherif::kModeLock, 0},
        {Level005Scene_Sherif::kModeRoom, 0, 1, Level005Scene_Sherif::kModeBox, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.state << ", the lock's event " << c.event << ", the box's "
                                        << c.boxEvent);
        m_level.reset();
        ASSERT_TRUE(Build(true, Level005Scene_Sherif::kModeRoom));
        SetEvent(level05::kEvRingsMinigameState, c.event);
        SetEvent(level05::kEvBoxMinigameStarted, c.boxEvent);
        Level().ClearSaveQueues();
        for (const int value : values.ints)
            Level().PushSaveInt(value);
        for (const std::vector<int>& list : values.vectors)
            Level().PushSaveIntVector(&list);
        TiXmlElement element("user_data");
        element.SetAttribute("state", c.state);
        element.SetAttribute("box_state", Level005Scene_Sherif::kBoxGlassOn);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(Level().LoadLevelState(&element));
        m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(Level().GetMode(), c.mode);
        EXPECT_EQ(Warnings().size(), c.warnings);
        EXPECT_EQ(Level().IsInteractive(), c.mode == Level005Scene_Sherif::kModeRoom);
    }
}

TEST_F(SheriffSaveTest, AComicsModeGoesOnOnlyWithItsComics) {
    const SheriffSavedValues values = Saved();
    for (const int mode : {Level005Scene_Sherif::kModeStartComics, Level005Scene_Sherif::kModeFinishComics,
                           Level005Scene_Sherif::kModeComics}) {
        for (const bool running : {false, true}) {
            SCOPED_TRACE(testing::Message() << mode << (running ? " with its comics" : ""));
            m_level.reset();
            ASSERT_TRUE(Build(true, mode));
            if (running)
                Level().PlayComicsByValue(level05::kComicsFinish);
            Level().ClearSaveQueues();
            for (const int value : values.ints)
                Level().PushSaveInt(value);
            for (const std::vector<int>& list : values.vectors)
                Level().PushSaveIntVector(&list);
            TiXmlElement element("user_data");
            element.SetAttribute("state", mode);
            element.SetAttribute("box_state", Level005Scene_Sherif::kBoxGlassOn);
            ::testing::internal::CaptureStderr();
            ASSERT_TRUE(Level().LoadLevelState(&element));
            m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
            // No step of the story enters the comics mode, so no save holds it.
            const bool kept = running && mode != Level005Scene_Sherif::kModeComics;
            EXPECT_EQ(Level().GetMode(), kept ? mode : Level005Scene_Sherif::kModeRoom);
            EXPECT_EQ(Warnings().size(), kept ? 0u : 1u);
            EXPECT_EQ(Level().IsInteractive(), !kept);
        }
    }
}

TEST_F(SheriffSaveTest, DamagedListsResetTheirPartWithAWarning) {
    struct Case {
        const char* name;
        std::function<void(SheriffSavedValues&)> damage;
        std::function<void(Level005Scene_Sherif&)> check;
    };
    const auto orderReset = [](Level005Scene_Sherif& level) {
        EXPECT_EQ(level.PieceOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    };
    const Case cases[] = {
        {"a piece twice in the order", [](SheriffSavedValues& v) { v.vectors[kVecOrder][3] = 0; }, orderReset},
        {"a piece missing from the order", [](SheriffSavedValues& v) { v.vectors[kVecOrder].pop_back(); }, orderReset},
        {"a piece past the nine", [](SheriffSavedValues& v) { v.vectors[kVecOrder][8] = 9; }, orderReset},
        {"a plate the level lacks", [](SheriffSavedValues& v) { v.vectors[kVecPlates][2] = 100000; },
         [](Level005Scene_Sherif& level) { EXPECT_EQ(level.GetPlateObjects().size(), 9u); }},
        {"a slot list too long", [](SheriffSavedValues& v) { v.vectors[kVecSlots].push_back(v.vectors[kVecSlots][0]); },
         [](Level005Scene_Sherif& level) { EXPECT_EQ(level.GetPlateSlotObjects().size(), 9u); }},
        {"a recent lock past the pieces",
         [](SheriffSavedValues& v) {
             v.ints[kIntRecentCount] = 2;
             v.vectors[kVecRecent] = {1, 12};
         },
         [](Level005Scene_Sherif& level) { EXPECT_EQ(level.GetRecentLockCount(), 0); }},
    };
    const SheriffSavedValues good = Saved();
    const std::vector<int> plates = Level().GetPlateObjects();
    const std::vector<int> slots = Level().GetPlateSlotObjects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheriffSavedValues damaged = good;
        c.damage(damaged);
        Restore(damaged);
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find("sheriff's office save"), std::string::npos);
        c.check(Level());
        EXPECT_EQ(Level().GetPlateObjects(), plates);
        EXPECT_EQ(Level().GetPlateSlotObjects(), slots);
    }
    // The good save restores without a word.
    Restore(good);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().ArePiecesAnchored(), good.ints[kIntAnchored] != 0);
}

} // namespace
} // namespace level05test
