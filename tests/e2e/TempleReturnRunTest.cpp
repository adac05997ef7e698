// The temple's trip to the camp and back end to end: the real game object, booted in-process and
// headless on the generated demo game folder, enters the temple (scene 16); the key item's
// arrival plays the treu comics, whose end writes the side save and goes to the real camp
// (scene 17); the camp's crystals send the player back, and the temple is rebuilt from the side
// save: the after-return comics, then the red room with its collection.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level11/Level11Scene.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using testsupport::GameHost;

class TempleReturnRun : public ::testing::Test {
protected:
    CLevel10_Temple* Temple() { return dynamic_cast<CLevel10_Temple*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_menu = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(TempleReturnRun, TheTempleGoesToTheCampAndComesBackThroughItsSideSave) {
    ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, 0, kSceneMainMenu, m_menu));
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::TempleFirstArrival(walker)) << walker.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_NE(temple, nullptr);
    temple->GetEventStore().SetEventValue(u"room3_comics", 1);
    CScreenItem* key = temple->FindItemById(u"kit_01__3", 1, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(temple->OnTakenItemArrived(key), 1);
    ASSERT_TRUE(walker.PassUntil([&] { return Temple() && Temple()->IsComicsPlaying(); }, "the treu comics"))
        << walker.Failure();
    EXPECT_EQ(Temple()->GetComicsState(), 1);
    ASSERT_TRUE(walker.Run("wait 1500\nclick 512 384\nwait 500\n")) << walker.Failure();
    ASSERT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel11IndiansReturn; },
                                 "the camp", 3000))
        << walker.Failure();
    const std::filesystem::path sideSave =
        m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1_save_temple.xml";
    EXPECT_TRUE(std::filesystem::is_regular_file(sideSave));
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"return_to_temple_from_indeez2"), 1);

    ASSERT_TRUE(walk::CampReturnStart(walker, "") && walk::CampReturnTent(walker) && walk::CampReturnDigSite(walker) &&
                walk::CampReturnCave(walker))
        << walker.Failure();
    ASSERT_TRUE(walker.PassUntil([&] { return Temple() != nullptr; }, "the temple again", 3000)) << walker.Failure();
    ASSERT_TRUE(walker.PassUntil([&] { return Temple()->IsComicsPlaying(); }, "the after-return comics"))
        << walker.Failure();
    temple = Temple();
    EXPECT_EQ(temple->GetComicsState(), 2);
    EXPECT_EQ(temple->Event(u"room5_opened"), 1);
    EXPECT_EQ(temple->Event(u"find_father"), 2);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"return_to_temple_from_indeez2"), 2);
    ASSERT_TRUE(walker.Run("wait 1500\nclick 512 384\nwait 500\n")) << walker.Failure();
    ASSERT_TRUE(walker.PassUntil(
        [&] {
            return Temple() && *Temple()->GetCurrentScreenId() == u"id_room4" &&
                   Temple()->GetLevelMode() == CLevel10_Temple::kModeRoom && Temple()->IsGroupModeActive();
        },
        "the red room's collection", 3000))
        << walker.Failure();
    EXPECT_EQ(Temple()->Event(u"start_collect_gudget_in_red_room"), 1);
    EXPECT_EQ(Temple()->GetScreenEntryCommand(), -1);
    ASSERT_TRUE(walker.Run("wait 1500\ncapture e2e_temple_after_return\n")) << walker.Failure();
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_temple_first_room", "e2e_temple_after_return"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
