// The temple's frame: the order of its parts, the one "level_state" branch a frame and the
// first arrival's dialogue.
#include "tests/game/temple/TempleLevelTestEnv.h"

namespace templetest {
namespace {

using Lines = std::vector<std::string>;

TEST_F(TempleLevelTest, TheScriptRunsInItsOrderAfterTheScene) {
    ASSERT_TRUE(Build(0, true));
    SetEvent(u"level_state", 7);
    Pass();
    EXPECT_EQ(Temple().frame, (Lines{"effects", "first room", "chain", "red room", "room steps"}));
    // A waiting state runs no branch; the rest goes on.
    Temple().frame.clear();
    SetEvent(u"level_state", 8);
    Pass();
    EXPECT_EQ(Temple().frame, (Lines{"effects", "first room", "red room", "room steps"}));
}

TEST_F(TempleLevelTest, EachChainValueHasItsBranchAndNothingElseDoes) {
    ASSERT_TRUE(Build(0, true));
    const int chain[] = {5,  6,  7,  13, 16, 17, 18, 20, 21, 23, 24, 25, 2600, 2601,
                         26, 27, 28, 29, 30, 31, 32, 34, 35, 37, 38, 40, 41,   42};
    for (const int value : chain) {
        Temple().branches.clear();
        SetEvent(u"level_state", value);
        Pass();
        EXPECT_EQ(Temple().branches, std::vector<int>{value}) << value;
    }
    for (const int value : {0, 1, 4, 8, 12, 14, 15, 19, 22, 33, 36, 39, 43, 44, 50, 361, 362, 2602, 44444}) {
        Temple().branches.clear();
        SetEvent(u"level_state", value);
        Pass();
        EXPECT_TRUE(Temple().branches.empty()) << value;
    }
}

TEST_F(TempleLevelTest, ABranchThatMovesTheStateIsSeenNextFrame) {
    ASSERT_TRUE(Build(0, true));
    // Each branch moves on to the next value of the chain, in both directions of its order.
    Temple().branchMoves = {{5, 6}, {6, 42}, {42, 41}};
    SetEvent(u"level_state", 5);
    Pass();
    EXPECT_EQ(Temple().branches, std::vector<int>{5});
    Pass();
    EXPECT_EQ(Temple().branches, (std::vector<int>{5, 6}));
    Pass();
    EXPECT_EQ(Temple().branches, (std::vector<int>{5, 6, 42}));
    EXPECT_EQ(Event(u"level_state"), 41);
}

TEST_F(TempleLevelTest, TheFirstArrivalDialogueWaitsForRoomPlay) {
    ASSERT_TRUE(Build(CLevel10_Temple::kModeComics));
    PassFor(200);
    EXPECT_EQ(Event(u"find_father"), 0);
    EXPECT_EQ(Dialog(), u"");
    Temple().SetMode(CLevel10_Temple::kModeRoom);
    Pass();
    EXPECT_EQ(Event(u"find_father"), 1);
    EXPECT_EQ(Dialog(), u"id_dlg_blue_first");
}

} // namespace
} // namespace templetest
