// The bar's second visit: the sounds of its screens, the key's wait for the end, the diary's pages.
#include "game/interface/DnevnikTabScenes.h"
#include "game/levels/level12/Level12Names.h"
#include "game/scene/ScreenItem.h"
#include "game/scene/TakenItemEntry.h"
#include "tests/game/levels/EntrySounds.h"
#include "tests/game/levels/level12/BarReturnTestEnv.h"

#include <string>
#include <tuple>
#include <vector>

namespace level12test {
namespace {

using namespace level12;

// The bar's bustle is heard from the fans' room and walked into; in the bar room itself it fades.
TEST_F(BarReturnTest, TheBarsBustleFollowsTheScreen) {
    ASSERT_TRUE(Build(0, true));
    Pass();
    leveltest::ExpectEntrySounds(Services(),
                                 {
                                     {kScrRoom2, {kCueBar, kCueWalk}, {}},
                                     {kScrRoom, {}, {kCueBar}},
                                     {kScrRoom2, {kCueBar, kCueWalk}, {}},
                                 },
                                 [&](const char16_t* screen) { Bar().Enter(screen); });
}

// The key reaching the panel stays where it arrived, in the middle of the screen, through the
// fade until the entry that ends the visit.
TEST_F(BarReturnTest, TheArrivedKeyWaitsAtTheCentreForTheEnd) {
    ASSERT_TRUE(Build(0, true));
    Bar().Enter(kScrRoom2);
    Pass();
    CScreenItem* key = Bar().FindItemById(kItemKey, -1, false);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(Bar().TakeItemById(kItemKey, false));
    ASSERT_TRUE(PassUntil([&] { return Bar().GetExitState() == 1; }, 4000));
    for (int i = 0; i < 100 && TargetScene() == kSceneNone; ++i) {
        const TakenItemEntry* entry = Bar().FindTakenEntry(key);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->stage, TakenItemEntry::kStageHeld) << i;
        Pass();
    }
    EXPECT_EQ(TargetScene(), kSceneLevel09Mine);
}

// The diary gets the bar's pages on a visit begun afresh (whole spreads), not again in a resumed
// one.
TEST_F(BarReturnTest, AFreshVisitOpensTheDiarysPages) {
    for (const auto& [applySave, history, bookmarks] : {std::tuple{false, 22, 16}, {true, 0, 0}}) {
        m_host.Game().Command(kCmdResetDiaryBooks, 0);
        ASSERT_TRUE(Build(0, applySave));
        ASSERT_NE(Bar().GetBookmarksBook(), nullptr);
        ASSERT_NE(Bar().GetHistoryBook(), nullptr);
        EXPECT_EQ(Bar().GetBookmarksBook()->GetOpened(), bookmarks) << applySave;
        EXPECT_EQ(Bar().GetHistoryBook()->GetOpened(), history) << applySave;
    }
}

} // namespace
} // namespace level12test
