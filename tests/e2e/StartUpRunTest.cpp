// The start of a run end to end, with the front end's real scenes: the real game object booted
// with the game layer on the built demo game and driven by scripts/startup_*.txt. Checked: the
// scenes in order, the logo half faded in and the first loading screen after loading (golden
// frames), the hand-over held until the click after loading, and the loading screen before a
// level continued from a save, with its title (the level is a stand-in until the game scene
// exists). The texture worker is waited for after every pass, so one texture loads per pass
// and the frames repeat exactly.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/frontend/MMFirstLoadingScene.h"
#include "game/frontend/MMLoadingScene.h"
#include "game/frontend/MainMenuScene.h"
#include "platform/Files.h"
#include "tests/e2e/RunFolders.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/Packs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

// What the game went through, pass by pass.
struct StartUpTrace {
    // Each scene id that became current, in order.
    std::vector<int> scenes;
    std::int64_t menuAt = -1;
    std::int64_t loadedAt = -1;

    void Note(std::int64_t elapsedMs) {
        // One texture a pass: the worker's load is completed before the next pass asks.
        GlobalTextureManager().JoinWorker();
        const EGame* game = GetGame();
        const int id = game->GetCurrentSceneId();
        if (scenes.empty() || scenes.back() != id)
            scenes.push_back(id);
        if (menuAt < 0 && id == kSceneMainMenu)
            menuAt = elapsedMs;
        const auto* first = dynamic_cast<const CMMFirstLoadingScene*>(game->GetCurrentScene());
        if (loadedAt < 0 && first && first->GetState() == CMMFirstLoadingScene::kLoaded)
            loadedAt = elapsedMs;
    }
};

class StartUpRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.UseBuiltDemoGame());
        m_host.Options().registerGameLayer = [this] {
            game::RegisterGameLayer();
            if (m_registerExtra)
                m_registerExtra();
        };
    }
    GameHost::ScriptRun Run(const char* script, std::function<void(std::int64_t)> extra = {}) {
        GameHost::ScriptHooks hooks;
        hooks.afterPass = [this, extra](std::int64_t elapsedMs) {
            m_trace.Note(elapsedMs);
            if (extra)
                extra(elapsedMs);
        };
        return m_host.RunScriptFile(e2e::kScripts / script, hooks);
    }

    GameHost m_host;
    std::function<void()> m_registerExtra;
    StartUpTrace m_trace;
};

TEST_F(StartUpRun, LogosThenTheSkippedClipThenAClickAfterLoadingReachTheMainMenu) {
    ASSERT_TRUE(m_host.Start());
    const GameHost::ScriptRun run = Run("startup_walk.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);

    EXPECT_EQ(m_trace.scenes, (std::vector<int>{kSceneLogos, kSceneFirstLoading, kSceneMainMenu}));
    // Loaded well before the click at 24.5 s; the menu came right after it.
    ASSERT_GE(m_trace.loadedAt, 0);
    EXPECT_LT(m_trace.loadedAt, 23000);
    EXPECT_GT(m_trace.menuAt, 24500);
    EXPECT_LT(m_trace.menuAt, 24500 + 4 * 30);
    EXPECT_FALSE(GlobalTextureManager().IsLoaderThreadMode());
    EXPECT_TRUE(GlobalTextureManager().IsLoadingDone());

    testsupport::ExpectCapturedGolden(run.captures, "e2e_startup_logo_fading");
    testsupport::ExpectCapturedGolden(run.captures, "e2e_startup_first_loading_loaded");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// Stands in for the prologue until the game scene exists: it keeps the loading screen up by
// holding the texture queue until the test lets go, and notes what the game object gives it.
class StandInLevel : public EAbstractScene, public ISavedGameScene {
public:
    void Render(const SpriteHolder&) override {}
    bool Init() override {
        log.push_back("init");
        GlobalTextureManager().SetQueueHeld(true);
        return true;
    }
    void Update(std::uint32_t) override {}
    int OnMessage(int message, int parameter) override {
        log.push_back("message " + std::to_string(message) + " " + std::to_string(parameter));
        return -1;
    }
    bool LoadGame(const TiXmlDocument* document) override {
        const TiXmlElement* common = document ? document->RootElement()->FirstChildElement("common_data") : nullptr;
        log.push_back(std::string("save ") + (common ? common->Attribute("level_number") : "none"));
        return true;
    }
    void OnBecameCurrent() override { log.push_back("current"); }

    static std::vector<std::string> log;
};
std::vector<std::string> StandInLevel::log;

TEST_F(StartUpRun, ContinuingASavedPrologueShowsItsTitleWhileTheLevelLoads) {
    StandInLevel::log.clear();
    m_registerExtra = [] {
        SceneRegistry::Instance().Register(kSceneLevel00Excavation, [](const SceneBuildContext&) {
            return std::unique_ptr<EAbstractScene>(std::make_unique<StandInLevel>());
        });
    };
    m_host.WriteProfile(e2e::kDemoTitle, "fullscreen=\"0\"");
    const std::string save = "<root_save_data><common_data level_number=\"12\" />"
                             "<user_data state=\"0\" /></root_save_data>";
    ASSERT_TRUE(platform::files::WriteFileAtomically(m_host.UserFolder(e2e::kDemoTitle) / "profile1.xml", save.data(),
                                                     save.size()));
    ASSERT_TRUE(m_host.Start());
    ASSERT_EQ(Run("startup_quick.txt").result.outcome, Outcome::ScriptEnded);

    // The level's textures would arrive with the bar at 40 %; then the test lets the queue go.
    const std::int64_t releaseAt = 2500;
    const GameHost::ScriptRun run = Run("loading_title.txt", [&](std::int64_t elapsedMs) {
        if (GetGame()->GetCurrentSceneId() != kSceneLoading)
            return;
        if (elapsedMs < releaseAt)
            GetGame()->Command(kCmdSetLoadProgress, 40);
        else
            GlobalTextureManager().SetQueueHeld(false);
    });
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(m_trace.scenes, (std::vector<int>{kSceneLogos, kSceneFirstLoading, kSceneMainMenu, kSceneLoading,
                                                kSceneLevel00Excavation}));
    EXPECT_EQ(StandInLevel::log, (std::vector<std::string>{"message 20 1", "init", "save 12", "current"}));
    EXPECT_EQ(GetGame()->GetDialogSystem().GetEventValue(u"main_pers_change_clothes"), 2);
    testsupport::ExpectCapturedGolden(run.captures, "e2e_loading_prologue_title");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// Files a player's folder may hold after crashes and damage: a profile list or a save nested
// far too deep once crashed every start before the menu, with nothing on stderr.
TEST_F(StartUpRun, DeeplyNestedPlayerFilesAreRefusedWithOneLineAndTheMenuComes) {
    const fs::path folder = m_host.UserFolder(e2e::kDemoTitle);
    const std::string deepList =
        "<object><object_params>" + testsupport::NestedElements(100000) + "</object_params></object>";
    const std::string deepSave = "<root_save_data><common_data level_number=\"12\" />" +
                                 testsupport::NestedElements(100000) + "</root_save_data>";
    const struct {
        const char* what;
        bool listIsDeep;
        const char* line;
        const char* keptAs;
    } cases[] = {
        {"the profile list", true, "profiles.xml: elements nested deeper than 256 levels, refused", "profiles.xml.bad"},
        {"the profile's save", false,
         "profile1.xml: damaged save file (elements nested deeper than 256 levels, refused)", "profile1.xml.bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        m_host.WriteProfile(e2e::kDemoTitle, "fullscreen=\"0\"");
        const std::string& deep = c.listIsDeep ? deepList : deepSave;
        ASSERT_TRUE(platform::files::WriteFileAtomically(folder / (c.listIsDeep ? "profiles.xml" : "profile1.xml"),
                                                         deep.data(), deep.size()));
        // What interrupted saves leave goes at start; nothing else of the folder is touched.
        for (const char* name : {"profiles.xml.k3Xq9Z", "profile1.xml.000aZz"})
            ASSERT_TRUE(platform::files::WriteFileAtomically(folder / name, "cut", 3));
        ASSERT_TRUE(platform::files::WriteFileAtomically(folder / "notes.txt", "mine", 4));
        m_trace = {};

        testing::internal::CaptureStderr();
        ASSERT_TRUE(m_host.Start());
        const GameHost::ScriptRun run = Run("startup_quick.txt");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
        EXPECT_EQ(m_trace.scenes, (std::vector<int>{kSceneLogos, kSceneFirstLoading, kSceneMainMenu}));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
        EXPECT_EQ(testsupport::ReadFileText(folder / c.keptAs), deep);
        EXPECT_FALSE(fs::exists(folder / "profiles.xml.k3Xq9Z"));
        EXPECT_FALSE(fs::exists(folder / "profile1.xml.000aZz"));
        EXPECT_EQ(testsupport::ReadFileText(folder / "notes.txt"), "mine");
        EXPECT_EQ(m_host.Shutdown(), 0);
    }
}

// A save the game cannot read is set aside at start with one line on stderr; the player learns
// of it on the main menu when Play starts the new game instead, once.
TEST_F(StartUpRun, AnUnreadableSaveSetAsideIsToldOnceWhenPlayStartsTheNewGame) {
    const fs::path folder = m_host.UserFolder(e2e::kDemoTitle);
    m_host.WriteProfile(e2e::kDemoTitle, "fullscreen=\"0\"");
    const std::string damaged = "<root_save_data><common_data level_number=\"12\" /><user_da";
    ASSERT_TRUE(platform::files::WriteFileAtomically(folder / "profile1.xml", damaged.data(), damaged.size()));
    // Whether the main menu showed its message screen in any pass.
    bool messageShown = false;
    const auto noteMessage = [&](std::int64_t) {
        const auto* menu = dynamic_cast<const CMainMenuScene*>(GetGame()->GetCurrentScene());
        messageShown = messageShown || (menu && menu->GetCurrentScreenNumber() == CMainMenuScene::kMessageScreen);
    };

    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_host.Start());
    ASSERT_EQ(Run("startup_quick.txt").result.outcome, Outcome::ScriptEnded);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("profile1.xml: damaged save file"), std::string::npos) << err;
    EXPECT_NE(err.find("kept as profile1.xml.bad"), std::string::npos) << err;

    const GameHost::ScriptRun run = Run("frontend_save_set_aside.txt", noteMessage);
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_TRUE(messageShown);
    testsupport::ExpectCapturedGolden(run.captures, "frontend_save_set_aside");
    EXPECT_EQ(m_trace.scenes.back(), kSceneLevel00Excavation);
    EXPECT_EQ(testsupport::ReadFileText(folder / "profile1.xml.bad"), damaged);
    EXPECT_EQ(m_host.Shutdown(), 0);

    // Next time Play goes straight on: nothing more was set aside.
    messageShown = false;
    m_trace = {};
    ASSERT_TRUE(m_host.Start());
    ASSERT_EQ(Run("startup_quick.txt").result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(Run("frontend_play.txt", noteMessage).result.outcome, Outcome::ScriptEnded);
    EXPECT_FALSE(messageShown);
    EXPECT_NE(GetGame()->GetCurrentSceneId(), kSceneMainMenu);
    EXPECT_EQ(testsupport::ReadFileText(folder / "profile1.xml.bad"), damaged);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
