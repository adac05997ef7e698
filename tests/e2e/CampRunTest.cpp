// The camp end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the camp through the logos stand-in with start value 1: the intro
// comics, the spirit, the herb collection, the fire, the spade, the cauldron, a leave and
// continue half way through the brew's ingredients, the brew, the dog, the letter, and the
// saw, the machete, the hammer and the well after it, to the request for the hut revisit.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level08/CLevel08_Indeez.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::GameHost;

class CampRun : public ::testing::Test {
protected:
    void Start(int value) {
        // A stand-in hut revisit, so that the camp's request is carried out.
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel08Indians, value, kSceneLevel13HutReturn, m_hut));
    }
    CLevel08_Indeez* Camp() { return dynamic_cast<CLevel08_Indeez*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_hut = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(CampRun, FromTheIntroThroughTheBrewAndTheLetterToTheHutRevisit) {
    Start(1);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::CampIntro(walker) && walk::CampSpiritHerbsAndFire(walker) && walk::CampSorrelAndHerbs(walker))
        << walker.Failure();

    // Left and continued with the sorrel and the herbs in the cauldron and the fire burning.
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel08Indians)) << walker.Failure();
    CLevel08_Indeez* camp = Camp();
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->GetMode(), 0);
    EXPECT_EQ(camp->GetSorrelStep(), 3);
    EXPECT_EQ(camp->GetHerbDropStep(), 2);
    EXPECT_EQ(camp->GetSpadeStep(), 4);
    EXPECT_EQ(camp->GetFireLit(), 1);
    EXPECT_EQ(camp->GetEventStore().GetEventValue(u"use_trava"), 2);

    ASSERT_TRUE(walk::CampBrewDogAndLetter(walker) && walk::CampAfterTheLetter(walker)) << walker.Failure();
    // The well's load's line ends with everything collected: the hut revisit with value 0.
    EGame& game = m_host.Game();
    EXPECT_TRUE(walker.PassUntil([&] { return game.GetCurrentSceneId() == kSceneLevel13HutReturn; },
                                 "the hut revisit asked for", 500))
        << walker.Failure();
    EXPECT_EQ(m_hut->builds, 1);
    EXPECT_EQ(m_hut->startStage, 0);
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_camp_fire_night", "e2e_camp_letter"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
