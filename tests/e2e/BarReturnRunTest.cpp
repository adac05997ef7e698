// The bar again end to end: the real game object, booted in-process and headless on the
// generated demo game folder, enters the bar's second visit through the logos stand-in with the
// start value the hut gives it (0): the start dialogue, the hall's finds, a leave and continue,
// the machine room's find, which gives the key, whose arrival asks for the mine with its start value 1. Started
// with 1, the finish comics leads to the same request. A game saved between the key's arrival
// and the screen entry asks for the mine as soon as it is continued.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level12/Level12Scene.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

using testsupport::GameHost;

class BarReturnRun : public ::testing::Test {
protected:
    void Start(int value) {
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel12BarReturn, value, kSceneLevel09Mine, m_mine));
    }
    CLevel12_BarReturn* Bar() { return dynamic_cast<CLevel12_BarReturn*>(m_host.Game().GetCurrentScene()); }
    bool MineShown(walk::Walker& walker) {
        return walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel09Mine; },
                                "the mine asked for", 700);
    }

    std::shared_ptr<testsupport::LevelStandInRecord> m_mine = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(BarReturnRun, FromTheHutsStartValueThroughTheHallToTheMine) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::BarReturnStart(walker, "e2e_barreturn_hall") && walk::BarReturnFinds(walker)) << walker.Failure();

    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel12BarReturn)) << walker.Failure();
    CLevel12_BarReturn* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetStage(), 0);
    EXPECT_EQ(bar->GetExitState(), -1);
    EXPECT_EQ(bar->GetEventStore().GetEventValue(u"count_taked_items"), 3);
    EXPECT_EQ(bar->GetEventStore().GetEventValue(u"first_dialog"), 1);

    ASSERT_TRUE(walk::BarReturnKey(walker)) << walker.Failure();
    EXPECT_TRUE(MineShown(walker)) << walker.Failure();
    EXPECT_EQ(m_mine->builds, 1);
    EXPECT_EQ(m_mine->startStage, 1);
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_barreturn_hall"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(BarReturnRun, TheFinishComicsLeadsToTheMine) {
    Start(1);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::BarReturnFinishComics(walker)) << walker.Failure();
    EXPECT_TRUE(MineShown(walker)) << walker.Failure();
    EXPECT_EQ(m_mine->builds, 1);
    EXPECT_EQ(m_mine->startStage, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The save is made by the in-game menu in the hall; the exit state is then set pending in it
// (the second of the level's two saved ints) and the key set on its way to the panel, as a save
// made between the key's arrival and the screen entry holds them.
TEST_F(BarReturnRun, AGameSavedWithTheExitPendingGoesOnToTheMineWhenContinued) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::BarReturnStart(walker, "")) << walker.Failure();
    ASSERT_TRUE(walker.PassUntil([&] { return walker.Idle(); }, "the bar idle") &&
                walker.Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                           "when scene 14\n"))
        << walker.Failure();
    // The game continues from the profile's save as it holds it since the leave.
    const ProfileRecord* profile = m_host.Game().GetCurrentProfile();
    ASSERT_TRUE(profile != nullptr && profile->saveDocument != nullptr);
    TiXmlElement* root = profile->saveDocument->RootElement();
    TiXmlElement* user = root ? root->FirstChildElement("user_data") : nullptr;
    ASSERT_NE(user, nullptr);
    ASSERT_STREQ(user->Attribute("group_int"), "0 -1 ");
    user->SetAttribute("group_int", "0 1 ");
    TiXmlElement* data = root->FirstChildElement("game_scene_data");
    TiXmlElement* items = data ? data->FirstChildElement("items") : nullptr;
    TiXmlElement* key = items ? items->FirstChildElement("item") : nullptr;
    while (key && std::string(key->Attribute("id_name") ? key->Attribute("id_name") : "") != "kit_00__1")
        key = key->NextSiblingElement("item");
    ASSERT_NE(key, nullptr);
    key->SetAttribute("state", CScreenItem::kStateTaken);
    // The restore's entry of the saved screen is the first entry: it asks for the mine, which the
    // game builds once the bar is current.
    ASSERT_TRUE(walker.Run("wait 1000\nclick 747 430\n")) << walker.Failure();
    EXPECT_TRUE(MineShown(walker)) << walker.Failure();
    EXPECT_EQ(m_mine->builds, 1);
    EXPECT_EQ(m_mine->startStage, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
