// The railway's saved values: their count and order, a round trip mid-puzzle with the panel
// reopened on the next screen entry, a save written by hand, and damaged puzzle values.
#include "game/levels/level06/Level06Names.h"
#include "tests/game/levels/level06/RailwayTestEnv.h"

#include <tinyxml.h>

#include <functional>

namespace level06test {
namespace {

using namespace level06;
using Scene = Level006Scene_Railroad;

// The two queues as the level leaves them, and its "state".
struct SavedValues {
    int state = -1;
    std::vector<int> ints;
    std::vector<std::vector<int>> arrays;
};

// Where the values stand among the plain ints.
constexpr std::size_t kCellsAt = 4;
constexpr std::size_t CellValue(int cell, int field) {
    return kCellsAt + static_cast<std::size_t>(cell) * 8 + static_cast<std::size_t>(field);
}
constexpr std::size_t kConveyorAt = CellValue(20, 0);
constexpr std::size_t kVagonettesAt = kConveyorAt + 1;
constexpr std::size_t kTailAt = kVagonettesAt + 4;

class RailwaySaveTest : public RailwayTest {
protected:
    SavedValues Saved() {
        m_level->ClearSaveQueues();
        TiXmlElement element("user_data");
        EXPECT_TRUE(m_level->SaveLevelState(&element));
        SavedValues values;
        element.QueryIntAttribute("state", &values.state);
        values.ints = m_level->GetSaveInts();
        values.arrays = m_level->GetSaveIntVectors();
        return values;
    }
    // A fresh level built as a restored one, the values read back; the warnings are kept. The
    // level's events come back before its values, as in a load: "final_state" with them.
    void Restore(const SavedValues& values, int finalState = 0) {
        m_level.reset();
        ASSERT_TRUE(Build(true, Scene::kModeRoom));
        SetEvent(kEvFinalState, finalState);
        m_level->ClearSaveQueues();
        for (const int value : values.ints)
            m_level->PushSaveInt(value);
        for (const std::vector<int>& array : values.arrays)
            m_level->PushSaveIntArray(array.data(), static_cast<int>(array.size()));
        TiXmlElement element("user_data");
        element.SetAttribute("state", values.state);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(m_level->LoadLevelState(&element));
        m_warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
    }
    void ExpectStartBoard() {
        for (int i = 0; i < kCellCount; ++i)
            EXPECT_EQ(Level().GetCell(i).type, kCellTable[static_cast<std::size_t>(i)].type) << i;
        EXPECT_EQ(Level().GetVagonette(0).top, 5);
        EXPECT_EQ(Level().GetVagonette(1).top, 10);
        EXPECT_EQ(Level().GetCell(9).vagonette, 0);
        EXPECT_EQ(Level().GetCell(14).vagonette, 1);
        EXPECT_EQ(Level().GetSelectedCell(), -1);
        EXPECT_EQ(Level().GetPuzzleState(), Scene::kPuzzlePlay);
    }
};

TEST_F(RailwaySaveTest, OneHundredSeventyFourIntsAndThreeArraysInTheirOrder) {
    ASSERT_TRUE(Build(false, Scene::kModeRoom));
    EXPECT_FALSE(Level().SaveLevelState(nullptr));
    EXPECT_FALSE(Level().LoadLevelState(nullptr));
    const SavedValues values = Saved();
    EXPECT_EQ(values.state, Scene::kModeRoom);
    ASSERT_EQ(values.ints.size(), 174u);
    EXPECT_EQ(values.arrays, (std::vector<std::vector<int>>{{-1, -1, -1, -1}, {5, 9}, {10, 14}}));
    EXPECT_EQ(values.ints[0], -1); // start-comics return
    EXPECT_EQ(values.ints[1], 1);  // puzzle state
    EXPECT_EQ(values.ints[2], -1); // selection
    EXPECT_EQ(values.ints[3], 0);  // cursor request
    // Cell 9: sprite handle, type, unlit, vagonette, swap, then the handle three times again.
    const std::vector<int> cell9(values.ints.begin() + CellValue(9, 0), values.ints.begin() + CellValue(10, 0));
    EXPECT_EQ(cell9, (std::vector<int>{0, 1, 0, 0, -1, 0, 0, 0}));
    EXPECT_EQ(values.ints[CellValue(1, 1)], -1);
    EXPECT_EQ(values.ints[CellValue(14, 3)], 1);
    EXPECT_EQ(values.ints[kConveyorAt], 0);
    // Each vagonette's spare int and greyed flag around its cells.
    EXPECT_EQ(std::vector<int>(values.ints.begin() + kVagonettesAt, values.ints.begin() + kTailAt),
              (std::vector<int>{0, 1, 0, 1}));
    // Auto-solve step, auto-solved, train gone, last slide, comics fading.
    EXPECT_EQ(std::vector<int>(values.ints.begin() + kTailAt, values.ints.end()), (std::vector<int>{-1, 0, 0, 0, 0}));
}

TEST_F(RailwaySaveTest, MidPuzzleRoundTripReopensThePanelOnTheNextScreenEntry) {
    OpenPuzzle();
    SetEvent(kEvFinalState, 1);
    MoveVagonette(1);
    Swap(12, 13);
    PressCell(8);
    const SavedValues before = Saved();
    EXPECT_EQ(before.state, Scene::kModePuzzle);
    Restore(before, 1);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Scene::kModePuzzle);
    EXPECT_EQ(Level().GetSelectedCell(), 8);
    EXPECT_EQ(Level().GetVagonette(1).top, 6);
    EXPECT_EQ(Level().GetCell(13).type, 1);
    EXPECT_EQ(Level().GetCell(12).type, 0);
    EXPECT_EQ(Event(kEvFinalState), 2);
    const SavedValues after = Saved();
    EXPECT_EQ(after.ints, before.ints);
    EXPECT_EQ(after.arrays, before.arrays);
    // The screen entry that follows a load reopens the panel with the rules.
    const std::u16string screen = *Level().GetCurrentScreenId();
    Level().OnScreenEntered(&screen);
    EXPECT_EQ(Event(kEvFinalState), 1);
    EXPECT_TRUE(Said(kDlgRules));
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(Level().IsHintStarted());
}

// A board a player could leave: the empty top cell took a vagonette piece and vagonette 0 rolled
// up onto it; nothing selected.
TEST_F(RailwaySaveTest, AHandWrittenSaveMidPuzzle) {
    SavedValues values;
    values.state = Scene::kModePuzzle;
    values.ints = {-1, 1, -1, 0};
    const int types[kCellCount] = {-1, 1, 2, 2, 2, 1, 1, 2, 0, 1, 1, 0, 1, 0, 1, 0, 2, 2, -1, 2};
    const int vagonettes[kCellCount] = {-1, 0, -1, -1, -1, 0, -1, -1, -1, -1, 1, -1, -1, -1, 1, -1, -1, -1, -1, -1};
    for (int i = 0; i < kCellCount; ++i) {
        const std::vector<int> cell{0, types[i], 1, vagonettes[i], -1, 0, 0, 0};
        values.ints.insert(values.ints.end(), cell.begin(), cell.end());
    }
    values.ints.push_back(2);                                // conveyor stage
    values.ints.insert(values.ints.end(), {0, 1, 0, 1});     // vagonettes
    values.ints.insert(values.ints.end(), {-1, 0, 0, 0, 0}); // the tail
    values.arrays = {{-1, -1, -1, -1}, {1, 5}, {10, 14}};
    ASSERT_TRUE(Build(false, Scene::kModeRoom));
    Restore(values, 1);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Scene::kModePuzzle);
    EXPECT_EQ(Level().GetConveyorStage(), 2);
    EXPECT_EQ(Level().GetCell(0).type, -1);
    EXPECT_EQ(Level().GetCell(1).type, 1);
    EXPECT_TRUE(Level().GetCell(7).unlit);
    EXPECT_EQ(Level().GetVagonette(0).top, 1);
    EXPECT_EQ(Level().GetVagonette(0).bottom, 5);
    // Every cell stands on its own grid point.
    EXPECT_EQ(Level().GetCell(1).position.x, 548.0f);
    EXPECT_EQ(Level().GetCell(1).position.y, 33.0f);
    // The board plays on from there, once the line is read: cell 9 is free and takes a straight
    // piece.
    Pass();
    Level().CancelDialog();
    Swap(9, 13);
    EXPECT_EQ(Level().GetCell(9).type, 0);
}

// The comics' own save restarts a comics before the level's values are read; a comics mode with
// none running would draw nothing for ever, so the railway goes on in the room.
TEST_F(RailwaySaveTest, AComicsModeGoesOnOnlyWithItsComics) {
    ASSERT_TRUE(Build(false, Scene::kModeRoom));
    SavedValues values = Saved();
    for (const int mode : {Scene::kModeStartComics, Scene::kModeFinishComics}) {
        for (const bool running : {false, true}) {
            SCOPED_TRACE(testing::Message() << mode << (running ? " with its comics" : ""));
            m_level.reset();
            ASSERT_TRUE(Build(true, mode));
            if (running)
                Level().PlayComicsByValue(kComicsFinish);
            m_level->ClearSaveQueues();
            for (const int value : values.ints)
                m_level->PushSaveInt(value);
            for (const std::vector<int>& array : values.arrays)
                m_level->PushSaveIntArray(array.data(), static_cast<int>(array.size()));
            TiXmlElement element("user_data");
            element.SetAttribute("state", mode);
            ::testing::internal::CaptureStderr();
            EXPECT_TRUE(m_level->LoadLevelState(&element));
            m_warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
            EXPECT_EQ(Level().GetMode(), running ? mode : Scene::kModeRoom);
            EXPECT_EQ(Warnings().size(), running ? 0u : 1u);
        }
    }
}

// The story opens the puzzle once ("final_state" 1): its mode goes on only after that, and comes
// back from the event where the block lost it.
TEST_F(RailwaySaveTest, ThePuzzlesModeFollowsTheStorysOpeningOfIt) {
    ASSERT_TRUE(Build(false, Scene::kModeRoom));
    const SavedValues good = Saved();
    const struct {
        const char* name;
        int state;
        int finalState;
        int mode;
        std::size_t warnings;
    } cases[] = {
        {"the puzzle opened", Scene::kModePuzzle, 1, Scene::kModePuzzle, 0},
        {"the puzzle never opened", Scene::kModePuzzle, 0, Scene::kModeRoom, 1},
        {"the puzzle's mode lost", Scene::kModeRoom, 1, Scene::kModePuzzle, 0},
        {"the room", Scene::kModeRoom, 0, Scene::kModeRoom, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedValues values = good;
        values.state = c.state;
        Restore(values, c.finalState);
        EXPECT_EQ(Level().GetMode(), c.mode);
        EXPECT_EQ(Warnings().size(), c.warnings);
        // The restored screen's entry opens the panel and says the rules again.
        EXPECT_EQ(Event(kEvFinalState), c.finalState == 1 ? 2 : 0);
    }
}

TEST_F(RailwaySaveTest, DamagedPuzzleValuesPutTheBoardBackWithAWarning) {
    ASSERT_TRUE(Build(false, Scene::kModeRoom));
    const SavedValues good = Saved();
    // The restored level is built alike, with as many objects.
    const int objects = Level().GetObjectCount();
    const struct {
        const char* name;
        std::function<void(SavedValues&)> damage;
    } cases[] = {
        {"puzzle state 0", [](SavedValues& v) { v.ints[1] = 0; }},
        {"puzzle state 6", [](SavedValues& v) { v.ints[1] = 6; }},
        {"selection past the board", [](SavedValues& v) { v.ints[2] = 20; }},
        {"selection below -1", [](SavedValues& v) { v.ints[2] = -2; }},
        {"a neighbour past the board", [](SavedValues& v) { v.arrays[0][1] = 20; }},
        {"cursor request 1", [](SavedValues& v) { v.ints[3] = 1; }},
        {"cell type 3", [](SavedValues& v) { v.ints[CellValue(4, 1)] = 3; }},
        {"cell type -2", [](SavedValues& v) { v.ints[CellValue(4, 1)] = -2; }},
        {"vagonette index 2", [](SavedValues& v) { v.ints[CellValue(0, 3)] = 2; }},
        {"a vagonette index on a cell the vagonette is not on", [](SavedValues& v) { v.ints[CellValue(0, 3)] = 0; }},
        {"a vagonette's cell without its index", [](SavedValues& v) { v.ints[CellValue(9, 3)] = -1; }},
        {"sprite handle past the objects", [](SavedValues& v) { v.ints[CellValue(3, 7)] = 1000000; }},
        {"sprite handle one past the last object", [objects](SavedValues& v) { v.ints[CellValue(3, 7)] = objects; }},
        {"sprite handle below -1", [](SavedValues& v) { v.ints[CellValue(3, 7)] = -5; }},
        {"swap flag 1", [](SavedValues& v) { v.ints[CellValue(3, 4)] = 1; }},
        {"vagonette bottom one past the board, its cells marked to match",
         [](SavedValues& v) {
             v.arrays[2] = {16, 20};
             v.ints[CellValue(10, 3)] = -1;
             v.ints[CellValue(14, 3)] = -1;
             v.ints[CellValue(16, 3)] = 1;
         }},
        {"vagonette top past the board",
         [](SavedValues& v) {
             v.arrays[1] = {17, 21};
         }},
        {"vagonette top below the board",
         [](SavedValues& v) {
             v.arrays[1] = {-3, 1};
         }},
        {"vagonette bottom not below its top",
         [](SavedValues& v) {
             v.arrays[1] = {5, 10};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedValues damaged = good;
        damaged.state = Scene::kModePuzzle;
        c.damage(damaged);
        Restore(damaged, 1);
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find("railway save: "), std::string::npos);
        EXPECT_NE(Warnings()[0].find("; it starts again"), std::string::npos);
        ExpectStartBoard();
        // The damage is gone from the next save.
        SavedValues again = Saved();
        EXPECT_EQ(again.ints, good.ints);
        EXPECT_EQ(again.arrays, good.arrays);
    }
    // A sprite handle of -1 (a cell that cannot be selected) is one play could leave.
    SavedValues unselectable = good;
    unselectable.ints[CellValue(3, 0)] = -1;
    unselectable.ints[CellValue(3, 5)] = -1;
    unselectable.ints[CellValue(3, 6)] = -1;
    unselectable.ints[CellValue(3, 7)] = -1;
    Restore(unselectable);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetCell(3).sprite, -1);
    // A mode or a conveyor stage out of range is put right on its own.
    SavedValues mode = good;
    mode.state = 9;
    mode.ints[kConveyorAt] = 3;
    Restore(mode);
    EXPECT_EQ(Warnings().size(), 2u);
    EXPECT_EQ(Level().GetMode(), Scene::kModeRoom);
    EXPECT_EQ(Level().GetConveyorStage(), 0);
}

} // namespace
} // namespace level06test
