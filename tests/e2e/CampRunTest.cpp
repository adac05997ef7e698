// The camp end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the camp through the logos stand-in with start value 1: the intro
// comics, the spirit, the herb collection, the fire, the spade, the cauldron, a leave and
// continue half way through the brew's ingredients, the brew, the dog, the letter, and the
// saw, the machete, the hammer and the well after it, to the request for the hut revisit.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level08/Level08Scene.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <algorithm>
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

    ASSERT_TRUE(walk::CampBrewDogAndLetter(walker)) << walker.Failure();
    camp = Camp();
    ASSERT_NE(camp, nullptr);

    // The saw is used from the open strip; with the rope from the excavation among its places,
    // the strip closes once the tree is down.
    bool stripOpenWhileFalling = false;
    walker.afterPass = [&] {
        if (walker.Value(u"tree_state") == 3)
            stripOpenWhileFalling = stripOpenWhileFalling || camp->IsInventoryOpen();
    };
    ASSERT_TRUE(walk::CampFellTheTree(walker)) << walker.Failure();
    EXPECT_TRUE(stripOpenWhileFalling);
    EXPECT_FALSE(camp->IsInventoryOpen());

    // While the rope comes up, the used bucket is drawn on its end and left unseen after. A pass
    // draws before it moves the rope, so the bucket sits where the rope's end was a pass before.
    int loadDraws = 0;
    int loadMisplaced = 0;
    float ropeBefore = -1.0f;
    walker.afterPass = [&] {
        const CScreenItem* load = camp->FindItem(u"kit_vedro__2", -1, false);
        const EAniObject* rope = camp->GetAniObject(camp->GetContactObjectAniId(u"cobj_03__1", camp->GetRootScreen()));
        const EAniObject* picture = load ? camp->GetAniObject(load->object) : nullptr;
        if (camp->GetWellStep() != 4 || !rope || !picture) {
            ropeBefore = -1.0f;
            return;
        }
        if (ropeBefore >= 0.0f) {
            ++loadDraws;
            if (picture->GetPosition().x != 121.0f || picture->GetPosition().y != ropeBefore + 188.0f ||
                picture->GetAlpha() != 0)
                ++loadMisplaced;
        }
        ropeBefore = rope->GetPosition().y;
    };
    ASSERT_TRUE(walk::CampCactiStaplesAndWell(walker, "e2e_camp_well_rising")) << walker.Failure();
    walker.afterPass = nullptr;
    EXPECT_GT(loadDraws, 10);
    EXPECT_EQ(loadMisplaced, 0);
    // The well's load's line ends with everything collected: the hut revisit with value 0.
    EGame& game = m_host.Game();
    EXPECT_TRUE(walker.PassUntil([&] { return game.GetCurrentSceneId() == kSceneLevel13HutReturn; },
                                 "the hut revisit asked for", 500))
        << walker.Failure();
    EXPECT_EQ(m_hut->builds, 1);
    EXPECT_EQ(m_hut->startStage, 0);
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures,
                                       {"e2e_camp_fire_night", "e2e_camp_letter", "e2e_camp_well_rising"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The hint's choice made as a quick player makes it: the pointer comes onto the paper's first
// place and presses at once, before the place has lit. The find is chosen, the choice ends and
// the hint marks the find on the site.
TEST_F(CampRun, AFindChosenForTheHintByAQuickPressEndsTheChoice) {
    Start(1);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    const std::vector<std::u16string_view> finds{u"obj_feather", u"obj_pipe", u"obj_bead"};
    ASSERT_TRUE(walk::CampIntro(walker) && walker.TakeListedFinds(finds) &&
                walker.PassUntil(
                    [&] {
                        return walker.Idle() && std::all_of(finds.begin(), finds.end(), [&](std::u16string_view id) {
                                   const CScreenItem* item = Camp()->FindItem(id, -1, false);
                                   return item && item->state == CScreenItem::kStateCollected;
                               });
                    },
                    "the three finds collected"))
        << walker.Failure();
    CLevel08_Indeez* camp = Camp();
    ASSERT_TRUE(walker.Run("click 225 718\nwait 1000\n")) << walker.Failure();
    ASSERT_TRUE(camp->IsWordHintChoosing());
    const CScreenItem* first = camp->GetFindList().at(0).item;

    ASSERT_TRUE(walker.Run("click 350 720\nwait 1000\ncapture e2e_camp_quick_hint_choice\n")) << walker.Failure();
    EXPECT_FALSE(camp->IsWordHintChoosing());
    EXPECT_TRUE(camp->IsWordHintCharging());
    CScreenItem* hinted = nullptr;
    EXPECT_EQ(camp->GetHintState(&hinted), 0);
    EXPECT_EQ(hinted, first);
    // The menu answers Escape again.
    ASSERT_TRUE(walker.Run("key Escape\nwait 500\n")) << walker.Failure();
    EXPECT_TRUE(camp->IsInGameMenuOpen());

    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_camp_quick_hint_choice"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The hint button lies under the comics' text box and under the open diary's page. Presses there
// are the comics' and the diary's: the room opens after the intro with no choice on, the diary
// closes with none either, and the hint, pressed where it shows, opens its choice.
TEST_F(CampRun, PressesWhereTheHintLiesUnderTheComicsOrTheDiaryOpenNoChoice) {
    Start(1);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 11\n") &&
                walker.PassUntil([&] { return Camp() && Camp()->IsComicsPlaying(); }, "the intro comics"))
        << walker.Failure();
    CLevel08_Indeez* camp = Camp();
    const std::string hint = walker.ButtonAt(*camp, camp->GetWordHintButton());
    ASSERT_TRUE(walker.Run("wait 300\nmove " + hint + "\nwait 100\nclick " + hint + "\nwait 300\n"))
        << walker.Failure();
    ASSERT_TRUE(camp->IsComicsPlaying());
    ASSERT_EQ(camp->GetWordHintState(), CLevel08_Indeez::kHintReady);
    ASSERT_TRUE(walk::CampIntro(walker)) << walker.Failure();
    EXPECT_FALSE(camp->IsWordHintChoosing());

    const std::string diary = walker.ButtonAt(*camp, camp->GetPanelDiaryButton());
    ASSERT_TRUE(walker.Run("move " + diary + "\nwait 100\nclick " + diary + "\nwait 1000\n")) << walker.Failure();
    ASSERT_TRUE(camp->IsDiaryOpen());
    const std::string close = walker.ButtonAt(*camp, camp->GetDiaryCloseButton());
    ASSERT_TRUE(walker.Run("move " + hint + "\nwait 100\nclick " + hint + "\nwait 500\nmove " + close +
                           "\nwait 100\nclick " + close + "\nwait 1000\n"))
        << walker.Failure();
    ASSERT_FALSE(camp->IsDiaryOpen());
    EXPECT_FALSE(camp->IsWordHintChoosing());
    EXPECT_EQ(camp->GetWordHintState(), CLevel08_Indeez::kHintReady);

    ASSERT_TRUE(walker.Run("move " + hint + "\nwait 100\nclick " + hint + "\nwait 500\n")) << walker.Failure();
    EXPECT_TRUE(camp->IsWordHintChoosing());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
