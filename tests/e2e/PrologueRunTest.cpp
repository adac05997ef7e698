// The excavation prologue end to end: the real game object, booted in-process and headless on
// the generated demo game folder, plays the opening (its comics without text pages, so that they
// run out without a click), which asks for the prologue; input scripts answer the tutorial's
// question. Nothing is written to stderr on the way. Golden frames: the question, the first
// step's box with its arrow.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/levels/level00/Level00Raskopki21.h"
#include "game/levels/level02/Level002Scene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/Packs.h"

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

const fs::path kScripts = VORREL_E2E_SCRIPTS;
constexpr const char* kDemoTitle = "Vorrel Demo";
const std::u16string kTransmitterId = u"cobj_00";

void RemoveTextData(TiXmlElement* element) {
    if (!element)
        return;
    while (TiXmlElement* text = element->FirstChildElement("text_data"))
        element->RemoveChild(text);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        RemoveTextData(child);
}

void ExpectGoldens(const GameHost::ScriptRun& run, const std::vector<std::string>& names) {
    EXPECT_EQ(run.captures.size(), names.size());
    for (const std::string& name : names) {
        const auto found = run.captures.find(name);
        ASSERT_NE(found, run.captures.end()) << name;
        testsupport::ExpectMatchesGolden(found->second, name);
    }
}

class PrologueRun : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path demo = testsupport::BuiltDemoGame();
        ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
        fs::copy(demo, m_host.OwnGameFolder().Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::u16string level = u"data\\scr_eng\\levels\\level00_raskopki21_mm.xml";
        TiXmlDocument document;
        document.Parse(testsupport::DemoPackEntry(level).c_str());
        RemoveTextData(document.RootElement());
        TiXmlPrinter printer;
        document.Accept(&printer);
        ASSERT_TRUE(m_host.WritePack(testsupport::DemoPackEntries({{level, printer.CStr()}})));
        m_host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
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
    const GameHost::ScriptRun run = m_host.RunScriptFile(kScripts / "prologue_tutorial_skip.txt", hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    ExpectGoldens(run, {"e2e_prologue_question", "e2e_prologue_step_box"});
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
    const GameHost::ScriptRun run = m_host.RunScriptFile(kScripts / "prologue_tutorial_declined.txt");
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

// The player's uses of the glass, the backpack and the new transmitter need the game scene's
// item use; the test stands in for them once the tutorial is declined: the events as the
// level file's uses leave them, and the heroine's line that the level starts once the policeman
// holds his new transmitter. From there the level's own script runs to its end.
TEST_F(PrologueRun, ThePortalLeadsOnToTheLockRoom) {
    ::testing::internal::CaptureStderr();
    bool usesDone = false;
    std::vector<int> phases;
    bool clipShown = false;
    // The prologue's last state, read while it is still the current scene.
    int afterLastComics = -1;
    int fadePhase = -1;
    int stage = -1;
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t) {
        CLevel00_Raskopki21* level = Level();
        if (!level)
            return;
        afterLastComics = level->GetEventStore().GetEventValue(u"after_last_comics");
        fadePhase = level->GetFadePhase();
        stage = level->GetStage();
        if (phases.empty() || phases.back() != level->GetPortalPhase())
            phases.push_back(level->GetPortalPhase());
        clipShown = clipShown || level->IsClipShown();
        if (!usesDone && level->GetTutorial().GetState() == CTutorialScene::kStateFinished &&
            !level->IsDialogRunning()) {
            usesDone = true;
            EGameDialogSystem& events = level->GetEventStore();
            for (const auto& [name, value] :
                 {std::pair{u"cop_state", 1}, std::pair{u"cop_water_state", 3}, std::pair{u"rukzak_state", 1},
                  std::pair{u"dialog_item_state", 2}, std::pair{u"transmitter_state", 1},
                  std::pair{u"dialog_after_change_transmitter", 3}, std::pair{u"access_to_logan_transmitter", 3}})
                events.SetEventValue(name, value);
            level->StartDialog(u"id_dlg_change_transmitter2", false, 200);
        }
    };
    const GameHost::ScriptRun run = m_host.RunScriptFile(kScripts / "prologue_portal.txt", hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    ExpectGoldens(run, {"e2e_prologue_white_flash"});
    EXPECT_TRUE(usesDone);
    // The clip ends before the picture's 5.5 s: the last flash (phase 8) is never waited for, and
    // its end moves the portal on within the pass.
    const std::vector<int> expected{0,
                                    CLevel00_Raskopki21::kPortalSparks,
                                    CLevel00_Raskopki21::kPortalWaitDialogue,
                                    CLevel00_Raskopki21::kPortalBars,
                                    CLevel00_Raskopki21::kPortalFlashStart,
                                    CLevel00_Raskopki21::kPortalFlash,
                                    CLevel00_Raskopki21::kPortalClipStart,
                                    CLevel00_Raskopki21::kPortalClip,
                                    CLevel00_Raskopki21::kPortalLeaving};
    EXPECT_EQ(phases, expected);
    EXPECT_TRUE(clipShown);
    EXPECT_EQ(afterLastComics, 1);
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

} // namespace
