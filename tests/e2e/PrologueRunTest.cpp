// The excavation prologue end to end: the real game object, booted in-process and headless on
// the generated demo game folder, plays the opening (its comics without text pages, so that they
// run out without a click), which asks for the prologue; input scripts answer the tutorial's
// question and play the level by presses. Nothing is written to stderr on the way. Golden
// frames: the question, the first step's box with its arrow, the portal's white flash.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/frontend/InGameMenuScene.h"
#include "game/levels/level00/Level00Scene.h"
#include "game/levels/level02/Level02Scene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/Packs.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

void RemoveTextData(TiXmlElement* element) {
    if (!element)
        return;
    while (TiXmlElement* text = element->FirstChildElement("text_data"))
        element->RemoveChild(text);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        RemoveTextData(child);
}

class PrologueRun : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path demo = testsupport::BuiltDemoGame();
        ASSERT_TRUE(fs::exists(testsupport::BuiltDemoPack())) << "the demo game folder is not generated";
        fs::copy(demo, m_host.OwnGameFolder().Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::u16string level = u"data\\scr_eng\\levels\\level00_raskopki21_mm.xml";
        TiXmlDocument document;
        document.Parse(testsupport::DemoPackEntry(level).c_str());
        RemoveTextData(document.RootElement());
        TiXmlPrinter printer;
        document.Accept(&printer);
        ASSERT_TRUE(m_host.WritePack(testsupport::DemoPackEntries({{level, printer.CStr()}})));
        m_host.WriteProfile(e2e::kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
        m_host.Options().registerGameLayer = [] {
            game::RegisterGameLayer();
            testsupport::RegisterFrontEndStandIns(kSceneLevel00Comics);
        };
        ASSERT_TRUE(m_host.Start());
    }

    CLevel00_Raskopki21* Level() { return dynamic_cast<CLevel00_Raskopki21*>(m_host.Game().GetCurrentScene()); }

    GameHost m_host;
};

TEST_F(PrologueRun, TheTutorialIsOfferedAcceptedAndSkipped) {
    ::testing::internal::CaptureStderr();
    bool asked = false;
    bool stepShown = false;
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t) {
        if (CLevel00_Raskopki21* level = Level()) {
            asked = asked || level->GetTutorial().IsAskingQuestion();
            stepShown = stepShown || level->GetTutorial().GetState() == CTutorialScene::kStateStep;
        }
    };
    const GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / "prologue_tutorial_skip.txt", hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_prologue_question", "e2e_prologue_step_box"});
    CLevel00_Raskopki21* level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsIntroSuppressed());
    EXPECT_EQ(level->GetStage(), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stepShown);
    EXPECT_TRUE(level->GetTutorial().GetAnswer());
    EXPECT_FALSE(level->GetTutorial().IsActive());
    EXPECT_EQ(level->GetEventStore().GetEventValue(u"after_start_comics"), 3);
    EXPECT_EQ(level->GetEventStore().GetEventValue(u"tutorial_skip"), 1);
    EXPECT_TRUE(level->IsInteractive());
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"open_bookmarks_state"), 1);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(PrologueRun, TheTutorialIsDeclined) {
    ::testing::internal::CaptureStderr();
    const GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / "prologue_tutorial_declined.txt");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    CLevel00_Raskopki21* level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->GetTutorial().GetAnswer());
    EXPECT_EQ(level->GetTutorial().GetState(), CTutorialScene::kStateFinished);
    EXPECT_EQ(level->GetEventStore().GetEventValue(u"tutorial_skip"), 1);
    EXPECT_TRUE(level->IsInteractive());
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The whole prologue by presses: all fifteen tutorial steps where their arrows point, then the
// new transmitter on the old one; the level's own script runs from there: the policeman's lines,
// the fade, the storm comics, the portal with its clip, and the lock room asked for once with its
// start stage.
TEST_F(PrologueRun, TheTutorialIsPlayedThroughAndThePortalLeadsOnToTheLockRoom) {
    ::testing::internal::CaptureStderr();
    std::vector<int> steps;
    std::vector<int> phases;
    bool clipShown = false;
    // The prologue's last state, read while it is still the current scene.
    std::map<std::u16string, int> events;
    int fadePhase = -1;
    int stage = -1;
    walk::Walker walker(m_host);
    walker.afterPass = [&] {
        CLevel00_Raskopki21* level = Level();
        if (!level)
            return;
        if (const int step = level->GetTutorial().GetCurrentStep(); steps.empty() || steps.back() != step)
            steps.push_back(step);
        if (phases.empty() || phases.back() != level->GetPortalPhase())
            phases.push_back(level->GetPortalPhase());
        clipShown = clipShown || level->IsClipShown();
        fadePhase = level->GetFadePhase();
        stage = level->GetStage();
        for (const char16_t* name :
             {u"cop_state", u"cop_water_state", u"rukzak_state", u"transmitter_state",
              u"dialog_after_change_transmitter", u"access_to_logan_transmitter", u"after_last_comics"})
            events[name] = level->GetEventStore().GetEventValue(name);
    };
    ASSERT_TRUE(walk::PrologueFirstSteps(walker) && walk::PrologueLastSteps(walker) && walk::ProloguePortal(walker))
        << walker.Failure() << "\n"
        << ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    GameHost::ScriptRun all;
    all.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(all.captures, {"e2e_prologue_glass_on_bottle", "e2e_prologue_white_flash"});

    std::vector<int> expectedSteps{-1};
    for (int step = 0; step <= 15; ++step)
        expectedSteps.push_back(step);
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_EQ(events[u"cop_state"], 1);
    EXPECT_EQ(events[u"cop_water_state"], 3);
    EXPECT_EQ(events[u"rukzak_state"], 1);
    EXPECT_EQ(events[u"transmitter_state"], 1);
    EXPECT_EQ(events[u"dialog_after_change_transmitter"], 3);
    EXPECT_EQ(events[u"access_to_logan_transmitter"], 3);
    EXPECT_EQ(events[u"after_last_comics"], 1);
    // The clip ends before the picture's 5.5 s: the last flash (phase 8) is never waited for, and
    // its end moves the portal on within the pass.
    const std::vector<int> expectedPhases{0,
                                          CLevel00_Raskopki21::kPortalSparks,
                                          CLevel00_Raskopki21::kPortalWaitDialogue,
                                          CLevel00_Raskopki21::kPortalBars,
                                          CLevel00_Raskopki21::kPortalFlashStart,
                                          CLevel00_Raskopki21::kPortalFlash,
                                          CLevel00_Raskopki21::kPortalClipStart,
                                          CLevel00_Raskopki21::kPortalClip,
                                          CLevel00_Raskopki21::kPortalLeaving};
    EXPECT_EQ(phases, expectedPhases);
    EXPECT_TRUE(clipShown);
    EXPECT_EQ(fadePhase, CLevel00_Raskopki21::kFadeDone);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 3);
    // The lock room takes its start stage and plays its start comics.
    const auto* lockRoom = dynamic_cast<Level002Scene*>(m_host.Game().GetCurrentScene());
    ASSERT_NE(lockRoom, nullptr);
    EXPECT_EQ(lockRoom->GetStage(), Level002Scene::kStageComics);
    EXPECT_TRUE(lockRoom->IsComicsPlaying());
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// Saved at step 7 and continued: the level is built anew from the profile's save, the tutorial
// comes back at step 7 with its box shown, and the rest of the steps play as before.
TEST_F(PrologueRun, ASaveAtStepSevenContinuesTheTutorial) {
    ::testing::internal::CaptureStderr();
    GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / "prologue_walk_first.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    CLevel00_Raskopki21* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetTutorial().GetCurrentStep(), 7);
    ASSERT_TRUE(level->SaveGame(nullptr, 0));

    // Continue, as the menu does: the profiles read again, the level asked for with no start
    // value and the save applied after its Init.
    EGame& game = m_host.Game();
    game.GetDialogSystem().ResetEvents();
    ASSERT_TRUE(game.GetProfiles().Load(CProfilesData::kFileName));
    ASSERT_NE(game.GetCurrentProfile(), nullptr);
    game.Command(kCmdSetSceneParameter, kNoStartValue);
    game.Command(kCmdGoToScene, game.GetCurrentProfile()->levelNumber);
    game.Command(kCmdApplySave, 1);
    for (int pass = 0; pass < 300; ++pass) {
        m_host.Pass();
        GlobalTextureManager().JoinWorker();
        if (Level() && Level()->IsIntroSuppressed() && GlobalTextureManager().IsLoadingDone())
            break;
    }
    ASSERT_NE(Level(), nullptr);
    ASSERT_TRUE(Level()->IsIntroSuppressed());
    EXPECT_EQ(Level()->GetTutorial().GetCurrentStep(), 7);
    std::vector<int> steps;
    bool restored = false;
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t) {
        // The level built from the save is the one that skips its intro.
        CLevel00_Raskopki21* now = Level();
        if (!now || !now->IsIntroSuppressed())
            return;
        if (!restored) {
            restored = true;
            EXPECT_TRUE(now->GetTutorial().IsStepVisible());
            EXPECT_EQ(now->GetEventStore().GetEventValue(u"take_all_items"), 1);
        }
        const int step = now->GetTutorial().GetCurrentStep();
        if (steps.empty() || steps.back() != step) {
            steps.push_back(step);
        }
    };
    run = m_host.RunScriptFile(e2e::kScripts / "prologue_walk_rest.txt", hooks);
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(restored);
    EXPECT_EQ(steps, (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The first step waits for the diary: a click on its button that the in-game menu, opened by an
// Escape right behind it, kept from opening the diary leaves the step waiting; Escape closes the
// menu, and the diary opened later moves the tutorial on.
TEST_F(PrologueRun, TheDiaryStepWaitsForADiaryTheMenuKeptShut) {
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 12\nwait 6000\nclick 430 350\nwait 1500\n")) << walker.Failure();
    CLevel00_Raskopki21* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetTutorial().GetCurrentStep(), 0);
    const CInGameMenuScene& menu = level->GetInGameMenu();
    bool menuSeen = false;
    // Escape one 20 ms pass later each time, until the diary beats it.
    for (int delay = 0; delay <= 300 && !level->IsDiaryActive(); delay += 20) {
        SCOPED_TRACE("Escape " + std::to_string(delay) + " ms after the click");
        ASSERT_TRUE(walker.Run("move 933 739\nwait 100\nclick 933 739\nwait " + std::to_string(delay) +
                               "\nkey Escape\nwait 800\n"))
            << walker.Failure();
        if (!menu.IsOpen())
            continue;
        menuSeen = true;
        EXPECT_FALSE(level->IsDiaryActive());
        EXPECT_EQ(level->GetTutorial().GetCurrentStep(), 0);
        ASSERT_TRUE(walker.Run("key Escape\nwait 800\n")) << walker.Failure();
        ASSERT_FALSE(menu.IsOpen());
    }
    EXPECT_TRUE(menuSeen);
    ASSERT_TRUE(level->IsDiaryActive());
    EXPECT_EQ(level->GetTutorial().GetCurrentStep(), 1);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// Left at one of the tutorial's first steps through the real menus and continued: the word hint
// recharges at the speed of the tutorial the player started, so the step that points at the hint
// button finds it ready.
TEST(PrologueContinueRun, ATutorialContinuedBeforeItsFifthStepKeepsTheHintsSpeed) {
    GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoGame(host));
    ASSERT_TRUE(host.Start());
    walk::Walker walker(host);
    ASSERT_TRUE(walk::NewGameFromTheLogos(walker) && walker.Run("when scene 12\nwait 6000\nclick 430 350\nwait 1500\n"))
        << walker.Failure();
    auto* level = dynamic_cast<CLevel00_Raskopki21*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    const int step = level->GetTutorial().GetCurrentStep();
    ASSERT_GE(step, 0);
    ASSERT_LT(step, 5);
    const float started = level->GetHintSpeed();
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel00Excavation)) << walker.Failure();
    level = dynamic_cast<CLevel00_Raskopki21*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetTutorial().GetCurrentStep(), step);
    EXPECT_FLOAT_EQ(level->GetHintSpeed(), started);
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
