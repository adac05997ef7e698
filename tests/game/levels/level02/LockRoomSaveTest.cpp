// The lock room's saved values: their order on the game scene's save queue, a round trip, a
// save written by hand, and damaged values that would index past the lock's tables.
#include "tests/game/levels/level02/LockRoomTestEnv.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace level02test {
namespace {

// The two queues as the level leaves them: plain ints, and int vectors and arrays.
struct Level02SavedValues {
    // Every value is known by its position, so the damage cases address entries directly: ints[14]
    // is the held key, ints[17] the lock state and ints[20] the shuffle count. A value added in
    // the middle of the save would shift all of them.
    std::vector<int> ints;
    // Entries 0 and 1 are the swap logs, 2 to 6 the columns of the piece grid, 7 to 11 the columns
    // of the home grid, 12 the key states and 13 the slots.
    std::vector<std::vector<int>> vectors;
};

// Restore and Saved are two halves of one round trip: Saved writes the running level to the queues
// and copies them out, and Restore feeds such a copy to a new level. Tests may change the copy in
// between, which is how damaged saves are made.
class LockRoomSaveTest : public LockRoomTest {
protected:
    void SetUp() override {
        LockRoomTest::SetUp();
        // A fatal failure here makes the test framework skip the test body, so the bodies can use
        // the level without checking that it was built.
        ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    }
    // A fresh level built as a restored one, its values read back; the warnings are kept.
    void Restore(const Level02SavedValues& values) {
        // The old level goes before the new one is built, so whatever the test reads afterwards
        // was built fresh or came from the queues.
        m_level.reset();
        ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
        // The values are read back by position, so anything left in the queues would move every
        // value pushed below.
        m_level->ClearSaveQueues();
        for (const int value : values.ints)
            m_level->PushSaveInt(value);
        // The loop variable is a reference, so the address passed is that of the caller's own
        // vector, which outlives the load below.
        for (const std::vector<int>& list : values.vectors)
            m_level->PushSaveIntVector(&list);
        // The element carries the stage alone; the values themselves wait in the queues filled
        // above.
        TiXmlElement user("user_data");
        user.SetAttribute("state", Level002Scene::kStageRoom);
        ::testing::internal::CaptureStderr();
        // Only the load runs under the capture, so the kept lines exclude the ones a build may
        // print. The damage cases rely on this when they expect exactly one warning.
        m_level->LoadLevelState(&user);
        m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
    }
    // The queues are cleared first, so a second call does not append to the values of the first.
    // The result holds its own copies and can still be compared after Restore has destroyed the
    // level it came from.
    Level02SavedValues Saved() {
        m_level->ClearSaveQueues();
        m_level->WriteSavedValues();
        return {m_level->GetSaveInts(), m_level->GetSaveIntVectors()};
    }
};

TEST_F(LockRoomSaveTest, ThirtyEightValuesInTheirOrder) {
    const Level02SavedValues values = Saved();
    // 24 plain values and 14 vectors and arrays: 38 in all.
    EXPECT_EQ(values.ints.size(), 24u);
    // This one is an assertion that ends the test, because the checks below index up to entry 13.
    ASSERT_EQ(values.vectors.size(), 14u);
    // Each swap logs both of its cells, so the 18 swaps of the shuffle give 36 entries. This log
    // takes the cells' columns and the next one their rows.
    EXPECT_EQ(values.vectors[0].size(), 36u); // the shuffle's log
    EXPECT_EQ(values.vectors[1].size(), 36u);
    // Ten vectors of five: the five columns of the piece grid, then the five of the home grid.
    for (std::size_t i = 2; i < 12; ++i)
        EXPECT_EQ(values.vectors[i].size(), 5u) << i;
    EXPECT_EQ(values.vectors[12].size(), 3u);
    EXPECT_EQ(values.vectors[13].size(), 3u);
    EXPECT_EQ(values.ints[20], 18); // the shuffle count
}

// The level is first played to its finished state, so that the compared values differ from those
// of a fresh level. A fresh level starts in another lock state and with empty slots, and could not
// pass the checks by doing nothing.
TEST_F(LockRoomSaveTest, RoundTripGivesTheSameValues) {
    Level().StartLockPuzzle();
    PassFor(3200);
    Level().CancelDialog();
    ASSERT_EQ(Level().GetLockState(), Level002Scene::kLockBoard);
    SetEvent(u"lamp_to_light", 1);
    Level().SkipMinigame(0.0f);
    // The values and the grid are both copied before Restore, which destroys the level they are
    // taken from.
    const Level02SavedValues before = Saved();
    const level02::Grid grid = Level().GetPieceGrid();
    Restore(before);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetPieceGrid(), grid);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockFinished);
    EXPECT_EQ(Level().GetSlots(), (std::array<int, 3>{0, 1, 2}));
    // Saving the restored level again compares all the queued values at once, including the ones
    // that have no check of their own above.
    const Level02SavedValues after = Saved();
    EXPECT_EQ(after.ints, before.ints);
    EXPECT_EQ(after.vectors, before.vectors);
}

TEST_F(LockRoomSaveTest, SaveLevelStateWritesTheStage) {
    TiXmlElement element("game_scene_data");
    EXPECT_TRUE(Level().SaveLevelState(&element));
    // The query leaves the number untouched when the attribute is missing, so -1 would show that
    // no stage was written.
    int state = -1;
    element.QueryIntAttribute("state", &state);
    EXPECT_EQ(state, Level002Scene::kStageRoom);
    EXPECT_FALSE(Level().SaveLevelState(nullptr));
    EXPECT_FALSE(Level().LoadLevelState(nullptr));
}

// Through the save file: the queued values in "user_data", one recorded line per object the
// level made, and a fresh level that reads them back onto the same board.
TEST_F(LockRoomSaveTest, SaveFileCarriesTheValuesAndTheLevelsObjects) {
    EnterBoard();
    const std::u16string name = u"lockroom.sav";
    ASSERT_TRUE(Level().SaveGame(&name, 0));
    const level02::Grid grid = Level().GetPieceGrid();
    // The open lids come back only through the recorded objects.
    const PointF lid = Level().GetAniObject(Level().GetLid(0))->GetPosition();

    TiXmlDocument document;
    int levelNumber = -1;
    ASSERT_TRUE(Level().ReadSaveHeader(&name, &document, &levelNumber, 0));
    const TiXmlElement* user = document.RootElement()->FirstChildElement("user_data");
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->Attribute("state"), "2");
    // Reading stops at the first token that is not an integer, so a count of 24 also shows that
    // the whole attribute is made of plain numbers parted by white space.
    std::istringstream ints(user->Attribute("group_int"));
    EXPECT_EQ(std::distance(std::istream_iterator<int>(ints), std::istream_iterator<int>()), 24);
    int lists = 0;
    for (const TiXmlElement* e = user->FirstChildElement("vec_group_int")->FirstChildElement("group_int"); e;
         e = e->NextSiblingElement("group_int"))
        ++lists;
    EXPECT_EQ(lists, 14);
    const std::string objects = user->Attribute("user_ani_objects");
    // Each recorded object ends its line with a newline, so counting newlines counts the objects.
    EXPECT_EQ(std::count(objects.begin(), objects.end(), '\n'), 56);
    // The light particles come first, the second paper image last.
    EXPECT_EQ(objects.substr(0, objects.find(' ')), std::to_string(Level().GetRecordedObjects().front()));
    EXPECT_EQ(Level().GetRecordedObjects().front(), Level().GetLightParticles());

    m_level.reset();
    // The level is built for the room although the save was made at the lock, so the lock stage
    // checked below can only come from the file.
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Level().LoadGame(&document));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageLock);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockBoard);
    EXPECT_EQ(Level().GetPieceGrid(), grid);
    EXPECT_TRUE(Level().IsMinigameMode());
    const PointF restored = Level().GetAniObject(Level().GetLid(0))->GetPosition();
    EXPECT_FLOAT_EQ(restored.x, lid.x);
    EXPECT_FLOAT_EQ(restored.y, lid.y);
    // The two checks above would also hold for a lid that had stood still in both levels; this one
    // asks for a lid that has moved.
    EXPECT_NE(Level().GetAniObject(Level().GetLid(0))->GetPosition().y, 110.0f);
}

// The room's own save with its stage damaged, or with its block removed and continued with the
// start value the main menu then gives (-1): the room goes on and is drawn, with one warning.
TEST_F(LockRoomSaveTest, AStageNothingRunsInGoesOnInTheRoom) {
    const std::u16string name = u"lockroom.sav";
    ASSERT_TRUE(Level().SaveGame(&name, 0));
    const struct {
        const char* name;
        const char* state; // null: no block
        // The start stage given to the new level. It matters most in the last case, where no block
        // is left in the file to name a stage.
        int start;
    } cases[] = {
        {"the comics stage without its comics", "3", Level002Scene::kStageRoom},
        {"past the stages", "4", Level002Scene::kStageRoom},
        {"below the stages", "-1", Level002Scene::kStageRoom},
        {"the int limit", "2147483647", Level002Scene::kStageRoom},
        {"no number", "up", Level002Scene::kStageRoom},
        {"no block", nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TiXmlDocument document;
        int levelNumber = -1;
        // The file is read again for each case, because the case before has changed its own copy
        // of the document.
        ASSERT_TRUE(Level().ReadSaveHeader(&name, &document, &levelNumber, 0));
        TiXmlElement* user = document.RootElement()->FirstChildElement("user_data");
        ASSERT_NE(user, nullptr);
        // Removing the child also deletes it, so the pointer must not be used after this branch.
        if (c.state)
            user->SetAttribute("state", c.state);
        else
            document.RootElement()->RemoveChild(user);
        m_level.reset();
        ASSERT_TRUE(Build(true, c.start));
        ::testing::internal::CaptureStderr();
        // The load still has to report success: a bad stage is put right inside the level and does
        // not make the whole save unusable.
        ASSERT_TRUE(Level().LoadGame(&document));
        EXPECT_EQ(CapturedLines(::testing::internal::GetCapturedStderr()).size(), 1u);
        EXPECT_EQ(Level().GetStage(), Level002Scene::kStageRoom);
        PassFor(100);
        const std::vector<std::uint32_t> frame = DrawnFrame();
        // The mask drops the top byte, so a pixel counts as shown when its colour is not black,
        // whatever that byte holds.
        const auto shown =
            std::count_if(frame.begin(), frame.end(), [](std::uint32_t p) { return (p & 0xFFFFFFu) != 0; });
        // More than half of the pixels must be shown. In a frame of 10 pixels, 6 pass since 12 >
        // 10, while 5 fail since 10 > 10 is false.
        EXPECT_GT(2 * shown, static_cast<std::ptrdiff_t>(frame.size())) << "the room is not drawn";
    }
}

// The save as the level writes it, value by value, with the grid of the pieces this level made.
Level02SavedValues HandWritten(const level02::Grid& home, const level02::Grid& grid) {
    // The numbers have to agree with each other, or the restore would reset a part and warn. Key 1
    // is held, so its key state is 1, no slot contains it and the lock state is 6; key 0 has state
    // 2 and stands in the middle slot.
    Level02SavedValues v;
    v.ints = {-1,             // opening pending
              7,              // spare int
              1,              // door opened
              1,              // spanner applied
              1,              // oiler applied
              -1,             // hovered slot
              -1, -1, -1, -1, // selections
              -1,             // hovered key
              4,  2,          // last swap's second cell
              2,              // slot clicks
              1,              // held key
              1,  -1,         // spare lock int, marker
              6,              // lock state: a key held
              0,              // left the lock
              0,              // mechanism
              18,             // shuffle count
              1,              // lamp lit
              3,              // opening step
              3};             // paper stage
    // One swap, of column 0 row 2 with column 1 row 3. The logs may be shorter than the shuffle's
    // 36 entries: this save loads without a warning.
    v.vectors.push_back({0, 1});
    v.vectors.push_back({2, 3});
    // The piece grid is pushed before the home grid, the reverse of the parameter order.
    // Exchanging the two loops would still give ten vectors of the right length, but with the
    // grids swapped.
    for (const auto& column : grid)
        v.vectors.emplace_back(column.begin(), column.end());
    for (const auto& column : home)
        v.vectors.emplace_back(column.begin(), column.end());
    v.vectors.push_back({2, 1, 0});   // key states: key 0 in a slot, key 1 held, key 2 at its place
    v.vectors.push_back({-1, 0, -1}); // key 0 in slot 1
    return v;
}

TEST_F(LockRoomSaveTest, HandWrittenSaveRestoresEveryField) {
    // The piece numbers are taken from the running level. The next build gives the same numbers,
    // so they stay valid in the level that Restore makes.
    const level02::Grid home = Level().GetHomeGrid();
    // The same grid serves as current and as home position, which is why the pieces must all count
    // as home below.
    Restore(HandWritten(home, home));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_TRUE(Level().IsDoorOpened());
    EXPECT_TRUE(Level().IsSpannerApplied());
    EXPECT_TRUE(Level().IsOilerApplied());
    EXPECT_TRUE(Level().IsLampLit());
    EXPECT_EQ(Level().GetOpeningStep(), 3);
    EXPECT_EQ(Level().GetPaperStage(), 3);
    EXPECT_EQ(Level().GetSlotClicks(), 2);
    EXPECT_EQ(Level().GetHeldKey(), 1);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockKeyHeld);
    EXPECT_EQ(Level().GetKeyStates(), (std::array<int, 3>{2, 1, 0}));
    EXPECT_EQ(Level().GetSlots(), (std::array<int, 3>{-1, 0, -1}));
    EXPECT_TRUE(Level().ArePiecesHome());
    EXPECT_EQ(Level().GetSwapLogA(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Level().GetSpareMarker(), -1);
}

TEST_F(LockRoomSaveTest, ShortSaveLeavesTheRestAtTheirStart) {
    Level02SavedValues values;
    // With one value queued, everything after it runs out of input. Each missing value must leave
    // what the build had set, as the 18 shuffle swaps and the three empty slots show.
    values.ints = {-1};
    Restore(values);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockStartKey);
    EXPECT_EQ(Level().GetShuffleCount(), 18);
    EXPECT_EQ(Level().GetSlots(), (std::array<int, 3>{-1, -1, -1}));
}

TEST_F(LockRoomSaveTest, DamagedValuesResetTheirPart) {
    const level02::Grid home = Level().GetHomeGrid();
    level02::Grid swapped = home;
    // Two pieces of row 0 change places. The grid still consists of the level's own pieces, so it
    // draws no warning itself and the single warning of each case belongs to the damage.
    std::swap(swapped[0][0], swapped[1][0]);
    struct Case {
        const char* name;
        std::function<void(Level02SavedValues&)> damage;
        std::function<void(Level002Scene&)> check;
    };
    // Damage to any one of the key values takes back the whole group. Keys, slots, held key and
    // lock state depend on each other, so repairing one alone could leave a key in two places or
    // in none.
    const auto keysBack = [](Level002Scene& level) {
        EXPECT_EQ(level.GetKeyStates(), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(level.GetSlots(), (std::array<int, 3>{-1, -1, -1}));
        EXPECT_EQ(level.GetHeldKey(), -1);
        EXPECT_EQ(level.GetLockState(), Level002Scene::kLockKeysWait);
    };
    // Each case spoils one thing in a valid save. Where a case changes several entries, the extra
    // ones keep the rest consistent, so that a single warning is expected.
    const Case cases[] = {
        {"held key past the keys", [](Level02SavedValues& v) { v.ints[14] = 7; }, keysBack},
        {"hovered key past the keys", [](Level02SavedValues& v) { v.ints[10] = -9; }, keysBack},
        {"slot holding no key",
         [](Level02SavedValues& v) {
             v.vectors[13] = {-1, 5, -1};
         },
         keysBack},
        {"one key in two slots",
         [](Level02SavedValues& v) {
             v.vectors[13] = {0, 0, -1};
         },
         keysBack},
        {"key state out of range",
         [](Level02SavedValues& v) {
             v.vectors[12] = {2, 1, 40};
         },
         keysBack},
        {"selected cell off the board",
         [](Level02SavedValues& v) {
             // One coordinate, 9, is outside the board's 0 to 4, while the other, 2, would be
             // valid alone. The row must read -1 after the load.
             v.ints[6] = 9;
             v.ints[7] = 2;
         },
         [](Level002Scene& level) { EXPECT_EQ(level.GetFirstRow(), -1); }},
        {"swap without both cells",
         [](Level02SavedValues& v) {
             // The four selection values are all -1 in the written save, so a swap state has no
             // cells to work on. The held key is put back in the next two lines, or the key values
             // would disagree with the new state as well.
             v.ints[17] = Level002Scene::kLockSwap;
             v.ints[14] = -1;
             v.vectors[12] = {2, 0, 0};
         },
         [](Level002Scene& level) { EXPECT_EQ(level.GetLockState(), Level002Scene::kLockBoard); }},
        {"lock state unknown",
         [](Level02SavedValues& v) {
             v.ints[17] = 77;
             v.ints[14] = -1;
             v.vectors[12] = {2, 0, 0};
         },
         [](Level002Scene& level) { EXPECT_EQ(level.GetLockState(), Level002Scene::kLockBoard); }},
        {"piece grid not the pieces", [](Level02SavedValues& v) { v.vectors[2][0] = 100000; },
         [home](Level002Scene& level) {
             // The grid becomes a valid arrangement again and the log has the shuffle's 36
             // entries, so the two entries of the saved log are not kept beside a grid they do not
             // describe.
             EXPECT_TRUE(level02::IsPermutationOf(level.GetPieceGrid(), home));
             EXPECT_EQ(level.GetSwapLogA().size(), 36u);
         }},
        {"home grid not the pieces", [](Level02SavedValues& v) { v.vectors[7][0] = 100000; },
         [home](Level002Scene& level) { EXPECT_EQ(level.GetHomeGrid(), home); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new valid save, so the damage of one never reaches the next.
        Level02SavedValues values = HandWritten(home, swapped);
        c.damage(values);
        Restore(values);
        EXPECT_EQ(Warnings().size(), 1u);
        c.check(Level());
    }
}

TEST_F(LockRoomSaveTest, SwapLogKeepsTheLatestThousandSwaps) {
    Level02SavedValues values = Saved();
    // Both logs are filled up to the limit with 9, which is no column or row of the board, so old
    // entries can be told from the new swap.
    values.vectors[0].assign(2 * Level002Scene::kSwapLogLimit, 9);
    values.vectors[1].assign(2 * Level002Scene::kSwapLogLimit, 9);
    values.ints[17] = Level002Scene::kLockBoard;
    Restore(values);
    ASSERT_EQ(Level().GetSwapLogA().size(), 2 * Level002Scene::kSwapLogLimit);
    // Cells are numbered column by column: 7 is column 1, row 2. The search stops at the first
    // cell whose piece is not at home.
    int away = -1;
    for (int i = 0; i < 25 && away < 0; ++i)
        if (Level().GetPieceGrid()[i / 5][i % 5] != Level().GetHomeGrid()[i / 5][i % 5])
            away = i;
    int other = -1;
    for (int i = away + 1; i < 25 && other < 0; ++i)
        if (Level().GetPieceGrid()[i / 5][i % 5] != Level().GetHomeGrid()[i / 5][i % 5])
            other = i;
    // This covers both searches. If no piece were away, the second would start again at cell 0,
    // find nothing either and leave -1.
    ASSERT_GE(other, 0);
    Level().StartLockPuzzle();
    PressCell(away / 5, away % 5);
    PressCell(other / 5, other % 5);
    ASSERT_EQ(Level().GetLockState(), Level002Scene::kLockSwap);
    // The length stays at the limit although a pair was added, so the oldest pair has made room.
    // The last entry is the second cell pressed, and the 9 in front shows that the rest of the old
    // log was kept.
    EXPECT_EQ(Level().GetSwapLogA().size(), 2 * Level002Scene::kSwapLogLimit);
    EXPECT_EQ(Level().GetSwapLogA().back(), other / 5);
    EXPECT_EQ(Level().GetSwapLogA().front(), 9);
    EXPECT_EQ(Level().GetSwapLogB().back(), other % 5);
}

} // namespace
} // namespace level02test
