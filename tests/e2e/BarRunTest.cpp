// The bar end to end, started directly: the real game object, booted in-process and headless on
// the generated demo game folder, is asked for scene 2 through command 17 by a logos stand-in;
// the bar loads behind the loading screen, plays its start comics, which run out by
// themselves, and then the barman's first line with the beer-cup collection waiting behind it.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/levels/level01/Level001Scene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

TEST(BarRun, TheBarStartsWithItsComicsAndTheFirstLine) {
    GameHost host;
    const fs::path demo = testsupport::BuiltDemoGame();
    ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
    host.UseGameFolder(demo);
    host.WriteProfile("Vorrel Demo", "fullscreen=\"0\"");
    host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterLogosStandIn(kSceneLevel001);
    };

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(host.Start());
    std::vector<int> scenes;
    for (int pass = 0; pass < 200 && host.Game().GetCurrentSceneId() != kSceneLevel001; ++pass) {
        host.Pass();
        GlobalTextureManager().JoinWorker();
        const int id = host.Game().GetCurrentSceneId();
        if (scenes.empty() || scenes.back() != id)
            scenes.push_back(id);
    }
    EXPECT_EQ(scenes, (std::vector<int>{kSceneLogos, kSceneLoading, kSceneLevel001}));
    auto* bar = dynamic_cast<Level001Scene*>(host.Game().GetCurrentScene());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsIntroSuppressed());
    EXPECT_EQ(bar->GetViewState(), Level001Scene::kViewStartComics);
    EXPECT_TRUE(bar->IsComicsPlaying());
    EXPECT_FALSE(bar->IsInteractive());

    // The comics runs out; the first line starts the collection.
    for (int pass = 0; pass < 2000 && bar->GetViewState() == Level001Scene::kViewStartComics; ++pass)
        host.Pass();
    EXPECT_EQ(bar->GetViewState(), Level001Scene::kViewHall);
    // The hall comes out of the black.
    for (int pass = 0; pass < 200 && !bar->IsInteractive(); ++pass)
        host.Pass();
    EXPECT_TRUE(bar->IsInteractive());
    EXPECT_TRUE(bar->IsDialogRunning());
    EXPECT_EQ(bar->GetEventStore().GetEventValue(u"collect_cups_state"), 1);
    EXPECT_EQ(bar->GetEventStore().GetEventValue(u"beer_cups_state"), 1);
    host.Pass(20);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(host.Shutdown(), 0);
}

// The bar's frames and its machine, started directly as above.
class BarPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(testsupport::BuiltDemoGame() / "data" / "data_eng.pak"))
            << "the demo game folder is not generated";
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.WriteProfile("Vorrel Demo", "fullscreen=\"0\" special_cursor=\"1\"");
        m_host.Options().registerGameLayer = [] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneLevel001);
        };
        ASSERT_TRUE(m_host.Start());
    }
    Level001Scene* Bar() { return dynamic_cast<Level001Scene*>(m_host.Game().GetCurrentScene()); }
    int Event(const char16_t* name) {
        Level001Scene* bar = Bar();
        return bar ? bar->GetEventStore().GetEventValue(name) : -1;
    }

    GameHost m_host;
};

void ExpectGoldens(const GameHost::ScriptRun& run, const std::vector<std::string>& names) {
    EXPECT_EQ(run.captures.size(), names.size());
    for (const std::string& name : names) {
        const auto found = run.captures.find(name);
        ASSERT_NE(found, run.captures.end()) << name;
        testsupport::ExpectMatchesGolden(found->second, name);
    }
}

TEST_F(BarPlay, TheHallAndTheCupsPaper) {
    ::testing::internal::CaptureStderr();
    int groupState = GameScene::kGroupOff;
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t) {
        if (Level001Scene* bar = Bar())
            groupState = bar->GetGroupState();
    };
    // The start comics runs out, the hall comes out of the black with the barman's first line;
    // the line runs out, the paper's entries fade and the cups paper takes their place.
    const GameHost::ScriptRun run = m_host.RunScript("when scene 2\n"
                                                     "wait 2600\ncapture e2e_bar_hall\n"
                                                     "wait 2800\ncapture e2e_bar_cups_paper\n",
                                                     hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(groupState, GameScene::kGroupCollecting);
    EXPECT_EQ(Event(u"collect_cups_state"), 3);
    EXPECT_EQ(Event(u"beer_cups_state"), 1);
    ExpectGoldens(run, {"e2e_bar_hall", "e2e_bar_cups_paper"});

    // The ten cups, each pressed where it lies; the barman takes them (his line runs out), the
    // closing sweep runs and the ordinary paper comes back without the cups.
    Level001Scene* bar = Bar();
    ASSERT_NE(bar, nullptr);
    std::string clicks;
    for (int i = 1; i <= Level001Scene::kCupCount; ++i) {
        const std::u16string id = u"mod_it_id_beer_cup" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        CScreenItem* cup = bar->FindItemById(i == 10 ? u"mod_it_id_beer_cup10" : id.c_str(), -1, false);
        ASSERT_NE(cup, nullptr) << i;
        bool found = false;
        for (int dy = 0; dy < 60 && !found; dy += 2)
            for (int dx = 0; dx < 60 && !found; dx += 2)
                if (cup->ContainsPoint(static_cast<float>(cup->x + dx), static_cast<float>(cup->y + dy))) {
                    const std::string at = std::to_string(cup->x + dx + 2) + " " + std::to_string(cup->y + dy + 2);
                    clicks += "move " + at + "\nwait 100\nclick " + at + "\nwait 400\n";
                    found = true;
                }
        ASSERT_TRUE(found) << i;
    }
    int lastStep = 0;
    hooks.afterPass = [&](std::int64_t) {
        if (Level001Scene* level = Bar())
            lastStep = std::max(lastStep, level->GetCupDeliveryStep());
    };
    ::testing::internal::CaptureStderr();
    const GameHost::ScriptRun cups = m_host.RunScript(clicks + "wait 8000\n", hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(cups.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(lastStep, 4);
    EXPECT_EQ(bar->GetCupDeliveryStep(), 4);
    EXPECT_EQ(Event(u"beer_cups_given"), 1);
    EXPECT_EQ(Event(u"beer_cups_state"), 2);
    EXPECT_FALSE(bar->IsGroupModeActive());
    EXPECT_FALSE(bar->HasScreenFindFilter());
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The second run: the cups already given and everything in the machine but the switch. The
// switch raises the keys with their sparkles; key 1 first spoils the cocktail, the spoiled one
// comes out and the keys are up again; 3, 4, 5, 2, 1 pour the right one.
TEST_F(BarPlay, ASpoiledCocktailAndTheRetry) {
    ::testing::internal::CaptureStderr();
    bool prepared = false;
    bool sawSparkles = false;
    bool sawSpoiledLine = false;
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t) {
        Level001Scene* bar = Bar();
        if (!bar)
            return;
        EGameDialogSystem& store = bar->GetEventStore();
        if (!prepared && bar->IsDialogRunning() && store.GetEventValue(u"collect_cups_state") == 1) {
            prepared = true;
            for (const char16_t* name :
                 {u"recept_complete", u"cxema1_take", u"cxema2_take", u"brendy_insert", u"jin_insert",
                  u"grenadine_insert", u"lemon_dolka_insert", u"orange_dolka_insert", u"first_enter_mechanism_event"})
                store.SetEventValue(name, 1);
            store.SetEventValue(u"collect_cups_state", 4);
            store.SetEventValue(u"beer_cups_state", 2);
        }
        sawSparkles = sawSparkles || bar->GetKeySparkleWait() == 1;
        sawSpoiledLine =
            sawSpoiledLine || (bar->IsDialogRunning() && store.GetEventValue(u"coctail_is_complete") == 666);
    };
    // The first line runs out; the counter leads to the machine; the switch; the sparkles run
    // under the help line.
    GameHost::ScriptRun run = m_host.RunScript("when scene 2\nwait 3600\n"
                                               "move 540 340\nwait 100\nclick 540 340\nwait 1500\n"
                                               "move 540 330\nwait 100\nclick 540 330\n"
                                               "wait 1300\ncapture e2e_bar_machine_sparkles\n"
                                               "wait 1000\n",
                                               hooks);
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    ASSERT_TRUE(prepared);
    Level001Scene* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(sawSparkles);
    EXPECT_EQ(bar->GetKeySparkleWait(), 0);
    EXPECT_TRUE(bar->IsMinigameMode());
    EXPECT_EQ(bar->GetViewState(), Level001Scene::kViewMachine);
    EXPECT_EQ(Event(u"onoff_value"), 1);
    EXPECT_EQ(Event(u"effect_up_buttons"), 1);
    ExpectGoldens(run, {"e2e_bar_machine_sparkles"});

    // Key 1 first: the line about the spoiled cocktail runs out and the machine gives it.
    run = m_host.RunScript("click 435 529\nwait 3000\n", hooks);
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_TRUE(sawSpoiledLine);
    EXPECT_EQ(Event(u"coctail_is_complete"), 0);
    EXPECT_EQ(Event(u"apparat_buttons_combo"), 0);
    EXPECT_EQ(Event(u"button1_value"), 0);
    ASSERT_NE(bar->FindItemById(u"id_bad_coctail", -1, false), nullptr);
    EXPECT_TRUE(bar->FindItemById(u"id_bad_coctail", -1, false)->enabled);

    // The retry in the right order.
    std::string keys;
    for (const int x : {515, 555, 591, 475, 435})
        keys += "click " + std::to_string(x) + " 529\nwait 600\n";
    // The switch's panel pours; once it has, the machine is left through black.
    run = m_host.RunScript(keys + "click 575 620\nwait 2500\n", hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(Event(u"apparat_buttons_combo"), 5);
    EXPECT_EQ(Event(u"coctail_is_complete"), 1);
    EXPECT_EQ(Event(u"coctail_out"), 1);
    ASSERT_NE(bar->FindItemById(u"id_nedo_coctail", -1, false), nullptr);
    EXPECT_TRUE(bar->FindItemById(u"id_nedo_coctail", -1, false)->enabled);
    EXPECT_FALSE(bar->IsMinigameMode());
    EXPECT_EQ(bar->GetMinigameLeaveStep(), -1);
    EXPECT_TRUE(bar->IsInteractive());
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// Leaving with the cocktail and key 2 before every find was collected: the next screen entered
// plays the farewell comics without the goodbye, takes both from the hand and brings the hall
// back with the line about what is left.
TEST_F(BarPlay, TheFarewellBeforeEveryFind) {
    ::testing::internal::CaptureStderr();
    bool prepared = false;
    bool sawFarewell = false;
    bool sawLastLine = false;
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t) {
        Level001Scene* bar = Bar();
        if (!bar)
            return;
        EGameDialogSystem& store = bar->GetEventStore();
        if (!prepared && bar->IsDialogRunning() && store.GetEventValue(u"collect_cups_state") == 1) {
            prepared = true;
            store.SetEventValue(u"collect_cups_state", 4);
            store.SetEventValue(u"beer_cups_state", 2);
            store.SetEventValue(u"first_enter_mechanism_event", 1);
            store.SetEventValue(u"coctail_take", 1);
            store.SetEventValue(u"key2_take", 1);
        }
        sawFarewell = sawFarewell || (bar->GetViewState() == Level001Scene::kViewFinishComics &&
                                      store.GetEventValue(u"comics_end") == 2 && bar->IsComicsPlaying());
        const DialogRunState& line = bar->GetRunState();
        const auto& dialogs = bar->GetDialogs();
        if (line.running && line.dialogIndex >= 0 && line.dialogIndex < static_cast<int>(dialogs.size()) &&
            dialogs[static_cast<std::size_t>(line.dialogIndex)].id == u"dlg_not_all_take")
            sawLastLine = sawFarewell;
    };
    const GameHost::ScriptRun run = m_host.RunScript("when scene 2\nwait 3600\n"
                                                     "move 540 340\nwait 100\nclick 540 340\n"
                                                     "wait 3000\n",
                                                     hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    Level001Scene* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(sawFarewell);
    EXPECT_EQ(bar->GetViewState(), Level001Scene::kViewHall);
    ASSERT_NE(bar->GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*bar->GetCurrentScreenId(), u"id_scr_hall");
    EXPECT_EQ(Event(u"comics_end"), 2);
    EXPECT_TRUE(sawLastLine);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
