// The opening sequence and the two developer grids end to end: the real game object, booted
// in-process and headless on the generated demo game folder, reaches each scene from the logos
// stand-in through the loading screen, and an input script watches or drives it. The scenes they
// lead to are stand-ins that write down the start parameter they find. Captured frames are
// compared exactly with golden PNGs (tests/fixtures/golden/e2e_opening_*.png, e2e_grid_*.png).
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/GameLayer.h"
#include "game/story/CheatComicsScene.h"
#include "game/story/Level00ComicsScene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

// A scene the game goes to, which writes down its id and the start parameter it finds.
class ParameterStandIn : public EAbstractScene {
public:
    ParameterStandIn(int id, std::vector<std::string>& log) : m_id(id), m_log(log) {}
    bool Init() override {
        EGame* game = GetGame();
        const int parameter = game ? game->Command(kCmdGetSceneParameter, 0) : -1;
        m_log.push_back("init " + std::to_string(m_id) + " parameter " + std::to_string(parameter));
        return true;
    }
    void Render(const SpriteHolder&) override {}
    void Update(std::uint32_t) override {}

private:
    int m_id;
    std::vector<std::string>& m_log;
};

void RegisterParameterStandIn(int id, std::vector<std::string>& log) {
    SceneRegistry::Instance().Register(id, [id, &log](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<ParameterStandIn>(id, log));
    });
}

class TitlesRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(testsupport::BuiltDemoPack())) << "the demo game folder is not generated";
    }
    // Boots on the demo game with the logos stand-in leading to the scene, and the scenes given
    // standing in as parameter stand-ins.
    void StartAt(int scene, const std::vector<int>& standIns) {
        if (!m_ownFolder)
            m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.WriteProfile(e2e::kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
        std::vector<std::string>* log = &m_log;
        m_host.Options().registerGameLayer = [scene, standIns, log] {
            game::RegisterGameLayer();
            testsupport::RegisterFrontEndStandIns(scene);
            for (int id : standIns)
                RegisterParameterStandIn(id, *log);
        };
        ASSERT_TRUE(m_host.Start());
    }
    // The demo game in the host's own folder, its opening's comics without their text pages, so
    // that they run to their end without a click.
    void UseOpeningWithoutPages() {
        const fs::path demo = testsupport::BuiltDemoGame();
        fs::copy(demo, m_host.OwnGameFolder().Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::u16string level = u"data\\scr_eng\\levels\\level00_raskopki21_mm.xml";
        ASSERT_TRUE(m_host.WritePack(
            testsupport::DemoPackEntries({{level, WithoutTextPages(testsupport::DemoPackEntry(level))}})));
        m_ownFolder = true;
    }
    static std::string WithoutTextPages(const std::string& text) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        RemoveTextData(document.RootElement());
        TiXmlPrinter printer;
        document.Accept(&printer);
        return printer.CStr();
    }
    static void RemoveTextData(TiXmlElement* element) {
        if (!element)
            return;
        while (TiXmlElement* text = element->FirstChildElement("text_data"))
            element->RemoveChild(text);
        for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            RemoveTextData(child);
    }

    GameHost m_host;
    std::vector<std::string> m_log;
    bool m_ownFolder = false;
};

TEST_F(TitlesRun, WithoutInputTheOpeningShowsItsTitleThenItsComicsThenAsksForTheFirstLevel) {
    UseOpeningWithoutPages();
    StartAt(kSceneLevel00Comics, {kSceneLevel00Excavation});
    const GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / "opening_idle.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);
    // Command 22 came before command 17: the first level found its start parameter.
    EXPECT_EQ(m_log, std::vector<std::string>{"init 12 parameter 0"});
    testsupport::ExpectCapturedGoldens(run.captures,
                                       {"e2e_opening_first_line", "e2e_opening_title", "e2e_opening_comics"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(TitlesRun, AClickCutsTheOpeningsTitleShortAndClicksReadItsComics) {
    StartAt(kSceneLevel00Comics, {kSceneLevel00Excavation});
    const GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / "opening_clicked.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(m_log, std::vector<std::string>{"init 12 parameter 0"});
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_opening_dismissed", "e2e_opening_comics_page"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(TitlesRun, TheLocationGridSetsTheParameterAndGoesToTheScene) {
    StartAt(kSceneCheatLocation, {kSceneLevel001});
    const GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / "grid_locations.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(m_log, std::vector<std::string>{"init 2 parameter 7"});
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_grid_locations"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(TitlesRun, TheComicsGridPlaysTheRailroadsFinishOverItsPictureAndComesBack) {
    // The finish picture's steam is costly to draw in software: fewer, longer passes.
    m_host.Options().frameMs = 40;
    StartAt(kSceneCheatComics, {});
    testing::internal::CaptureStderr();
    const GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / "grid_comics.txt");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);
    // The entry without a comics: the player skips the id, the grid says it did not play.
    EXPECT_EQ(errors, "warning: comics \"id_comics_nowhere\" not found; skipped\n"
                      "warning: levels/level06_railroad.xml: comics \"id_comics_nowhere\" does not play\n");
    const auto* grid = dynamic_cast<CheatComicsScene*>(m_host.Game().GetCurrentScene());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetPlaying(), 0);
    testsupport::ExpectCapturedGoldens(run.captures,
                                       {"e2e_grid_comics", "e2e_grid_railroad_colour", "e2e_grid_railroad_grey",
                                        "e2e_grid_comics_back", "e2e_grid_comics_after_unknown"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
