// A player's first session end to end, with every scene the game layer registers: the real game
// object booted headless on the built demo game, driven by scripts/walk_*.txt. Logos, the first
// loading screen and the main menu; a new profile started through the opening and the loading
// screen with the prologue's title into the dig site; a find taken; the in-game menu's options
// and leaving with a save; the save continued from the main menu with the find still taken; the
// window closed from the level. Checked: the scenes in order, the loading screen's title, the
// saved files, the exit status and a golden frame of the in-game menu over the level. The
// texture worker is waited for after every pass, so one texture loads per pass and the frames
// repeat exactly.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/frontend/MMLoadingScene.h"
#include "game/frontend/MainMenuScene.h"
#include "game/levels/level00/Level00Scene.h"
#include "game/scene/ScreenItem.h"
#include "game/story/Level00ComicsScene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

// What the game went through, pass by pass.
struct Trace {
    // Each scene id that became current, in order.
    std::vector<int> scenes;
    // The chapter and title each loading screen showed, once per loading screen.
    std::vector<std::u16string> loadingTitles;
    // The in-game menu's screens in the order they were shown, -1 for closed.
    std::vector<int> menuScreens;
    // The coin's state when the level was last seen.
    int coinState = -1;
    // The opening played inside the main menu.
    bool openingShown = false;

    void Note() {
        // One texture a pass: the worker's load is completed before the next pass asks.
        GlobalTextureManager().JoinWorker();
        const EGame* game = GetGame();
        const int id = game->GetCurrentSceneId();
        const bool sceneChanged = scenes.empty() || scenes.back() != id;
        if (sceneChanged)
            scenes.push_back(id);
        if (const auto* loading = dynamic_cast<const CMMLoadingScene*>(game->GetCurrentScene());
            loading && sceneChanged)
            loadingTitles.push_back(loading->GetChapterLine().text + u" / " + loading->GetTitleLine().text);
        if (const auto* menu = dynamic_cast<const CMainMenuScene*>(game->GetCurrentScene()))
            openingShown = openingShown || (menu->GetMode() == CMainMenuScene::kModeOpening &&
                                            dynamic_cast<const CLevel00_ComicsScene*>(menu->GetOpening()));
        if (CLevel00_Raskopki21* level = Level()) {
            const CScreenItem* coin = level->FindItem(u"obj_coin", CScreenItem::kKindObject, false);
            coinState = coin ? coin->state : -1;
            const CInGameMenuScene& menu = level->GetInGameMenu();
            const int screen = menu.IsVisible() ? menu.GetCurrentScreenIndex() : -1;
            if (menuScreens.empty() ? screen != -1 : menuScreens.back() != screen)
                menuScreens.push_back(screen);
        }
    }
    static CLevel00_Raskopki21* Level() { return dynamic_cast<CLevel00_Raskopki21*>(GetGame()->GetCurrentScene()); }
};

// An attribute of the first element (breadth first) of that name below the root, "" when there is none.
std::string Attribute(const fs::path& file, const char* element, const char* attribute) {
    TiXmlDocument document;
    const std::string text = testsupport::ReadFileText(file);
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return {};
    std::vector<const TiXmlElement*> queue{root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i]->ValueStr() == element) {
            const char* value = queue[i]->Attribute(attribute);
            return value ? value : "";
        }
        for (const TiXmlElement* child = queue[i]->FirstChildElement(); child; child = child->NextSiblingElement())
            queue.push_back(child);
    }
    return {};
}

class GameWalkRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::PrepareDemoGame(m_host)); }
    GameHost::ScriptRun Run(const char* script) {
        GameHost::ScriptHooks hooks;
        hooks.afterPass = [this](std::int64_t) { m_trace.Note(); };
        return m_host.RunScriptFile(e2e::kScripts / script, hooks);
    }

    GameHost m_host;
    Trace m_trace;
};

TEST_F(GameWalkRun, ANewGameIntoThePrologueLeftWithASaveThenContinuedAndClosed) {
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(m_host.Start());
    const fs::path user = m_host.UserFolder(e2e::kDemoTitle);

    const GameHost::ScriptRun first = Run("walk_new_game.txt");
    ASSERT_EQ(first.result.outcome, Outcome::ScriptEnded) << "line " << first.result.line;
    EXPECT_EQ(m_trace.scenes, (std::vector<int>{kSceneLogos, kSceneFirstLoading, kSceneMainMenu, kSceneLoading,
                                                kSceneLevel00Excavation, kSceneLoading, kSceneMainMenu}));
    EXPECT_TRUE(m_trace.openingShown);
    // The prologue's chapter and title; none while the main menu loads.
    EXPECT_EQ(m_trace.loadingTitles, (std::vector<std::u16string>{u"Prologue / The Excavation", u" / "}));
    EXPECT_EQ(m_trace.menuScreens, (std::vector<int>{CInGameMenuScene::kMainScreen, CInGameMenuScene::kOptionsScreen,
                                                     CInGameMenuScene::kMainScreen, CInGameMenuScene::kExitScreen}));
    EXPECT_EQ(m_trace.coinState, CScreenItem::kStateCollected);
    testsupport::ExpectMatchesGolden(first.captures.at("e2e_walk_menu_over_level"), "e2e_walk_menu_over_level");
    EXPECT_EQ(Attribute(user / "profile1.xml", "common_data", "level_number"), "12");
    EXPECT_EQ(Attribute(user / "profiles.xml", "param", "value"), "Ann");
    EXPECT_EQ(Attribute(user / "profiles.xml", "settings", "sound_volume"), "50");

    m_trace.scenes.clear();
    m_trace.coinState = -1;
    m_trace.menuScreens.clear();
    const GameHost::ScriptRun second = Run("walk_continue.txt");
    EXPECT_EQ(second.result.outcome, Outcome::GameQuit) << "line " << second.result.line;
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(m_trace.scenes, (std::vector<int>{kSceneMainMenu, kSceneLoading, kSceneLevel00Excavation}));
    // Continued from the save made on leaving: the coin stays taken.
    EXPECT_EQ(m_trace.coinState, CScreenItem::kStateCollected);
    EXPECT_EQ(m_trace.menuScreens, (std::vector<int>{CInGameMenuScene::kExitScreen}));
    EXPECT_EQ(m_host.Shutdown(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
