// The bar end to end, started directly: the real game object, booted in-process and headless on
// the generated demo game folder, is asked for scene 2 through command 17 by a logos stand-in;
// the bar loads behind the loading screen, plays its start comics, which the player reads
// through, and then the barman's first line with the beer-cup collection waiting behind it.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/interface/InterfacePanelScene.h"
#include "game/levels/level01/Level01Scene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

TEST(BarRun, TheBarStartsWithItsComicsAndTheFirstLine) {
    GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoLevelStart(host, kSceneLevel001, std::nullopt, {},
                                                   testsupport::kRunSettingsSystemCursor));

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(host.Start());
    const std::vector<int> scenes = host.PassToSceneNotingScenes(kSceneLevel001);
    EXPECT_EQ(scenes, (std::vector<int>{kSceneLogos, kSceneLoading, kSceneLevel001}));
    auto* bar = dynamic_cast<Level001Scene*>(host.Game().GetCurrentScene());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsIntroSuppressed());
    EXPECT_EQ(bar->GetViewState(), Level001Scene::kViewStartComics);
    EXPECT_TRUE(bar->IsComicsPlaying());
    EXPECT_FALSE(bar->IsInteractive());

    // The comics is read; the first line starts the collection.
    walk::Walker walker(host);
    EXPECT_TRUE(
        walker.ReadComics("the start comics") &&
        walker.PassUntil([&] { return bar->GetViewState() != Level001Scene::kViewStartComics; }, "the comics over"))
        << walker.Failure();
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
        ASSERT_TRUE(testsupport::PrepareDemoLevelStart(m_host, kSceneLevel001, std::nullopt));
        ASSERT_TRUE(m_host.Start());
    }
    Level001Scene* Bar() { return dynamic_cast<Level001Scene*>(m_host.Game().GetCurrentScene()); }
    // The start comics read through as a player reads it; the hall comes out of the black next.
    void ReadTheStartComics() {
        walk::Walker walker(m_host);
        ASSERT_TRUE(walker.Run("when scene 2\n") && walker.ReadComics("the start comics")) << walker.Failure();
    }
    // Reads the comics that plays or is about to, with the hooks after every pass.
    void ReadComicsWith(const GameHost::ScriptHooks& hooks, const std::string& what) {
        walk::Walker walker(m_host);
        walker.afterPass = [&] { hooks.afterPass(0); };
        ASSERT_TRUE(walker.ReadComics(what)) << walker.Failure();
    }
    int Event(const char16_t* name) {
        Level001Scene* bar = Bar();
        return bar ? bar->GetEventStore().GetEventValue(name) : -1;
    }

    // After-pass hooks for a run from the bar's start: prepare runs once, at the barman's first
    // line (the start's collection waiting behind it); watch runs after every pass in the bar.
    GameHost::ScriptHooks FromTheFirstLine(bool& prepared, std::function<void(Level001Scene&)> prepare,
                                           std::function<void(Level001Scene&)> watch = {}) {
        GameHost::ScriptHooks hooks;
        hooks.afterPass = [this, &prepared, prepare = std::move(prepare), watch = std::move(watch)](std::int64_t) {
            Level001Scene* bar = Bar();
            if (!bar)
                return;
            if (!prepared && bar->IsDialogRunning() && Event(u"collect_cups_state") == 1) {
                prepared = true;
                prepare(*bar);
            }
            if (watch)
                watch(*bar);
        };
        return hooks;
    }

    // The start's collection and the machine taken as done, the cocktail and key 2 held.
    static void SkipCupsAndHoldTheFinale(Level001Scene& bar) {
        EGameDialogSystem& store = bar.GetEventStore();
        store.SetEventValue(u"collect_cups_state", 4);
        store.SetEventValue(u"beer_cups_state", 2);
        store.SetEventValue(u"first_enter_mechanism_event", 1);
        store.SetEventValue(u"coctail_take", 1);
        store.SetEventValue(u"key2_take", 1);
    }
    static bool IsLineRunning(Level001Scene& bar, std::u16string_view id) {
        const DialogRunState& line = bar.GetRunState();
        const auto& dialogs = bar.GetDialogs();
        return line.running && line.dialogIndex >= 0 && line.dialogIndex < static_cast<int>(dialogs.size()) &&
               dialogs[static_cast<std::size_t>(line.dialogIndex)].id == id;
    }
    bool Idle() {
        Level001Scene* bar = Bar();
        return bar && bar->IsInteractive() && !bar->IsDialogRunning() && bar->GetTakenQueueSize() == 0 &&
               bar->CountBusyContactObjects() == 0 && !bar->IsInventorySliding() && !bar->IsComicsPlaying() &&
               !bar->IsScreenFadeRunning();
    }
    // Passes until the condition holds; false after twenty seconds of game time.
    template <typename Condition> bool PassUntil(Condition condition) {
        for (int pass = 0; pass < 1000 && !condition(); ++pass)
            m_host.Pass();
        return condition();
    }
    GameHost m_host;
};

TEST_F(BarPlay, TheHallAndTheCupsPaper) {
    ::testing::internal::CaptureStderr();
    int groupState = GameScene::kGroupOff;
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t) {
        if (Level001Scene* bar = Bar())
            groupState = bar->GetGroupState();
    };
    // The start comics read, the hall comes out of the black with the barman's first line; the
    // line runs out, the paper's entries fade and the cups paper takes their place.
    ReadTheStartComics();
    const GameHost::ScriptRun run = m_host.RunScript("wait 1500\ncapture e2e_bar_hall\n"
                                                     "wait 4300\ncapture e2e_bar_cups_paper\n",
                                                     hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(groupState, GameScene::kGroupCollecting);
    EXPECT_EQ(Event(u"collect_cups_state"), 3);
    EXPECT_EQ(Event(u"beer_cups_state"), 1);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_bar_hall", "e2e_bar_cups_paper"});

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
    const GameHost::ScriptHooks hooks = FromTheFirstLine(
        prepared,
        [](Level001Scene& bar) {
            EGameDialogSystem& store = bar.GetEventStore();
            for (const char16_t* name :
                 {u"recept_complete", u"cxema1_take", u"cxema2_take", u"brendy_insert", u"jin_insert",
                  u"grenadine_insert", u"lemon_dolka_insert", u"orange_dolka_insert", u"first_enter_mechanism_event"})
                store.SetEventValue(name, 1);
            store.SetEventValue(u"collect_cups_state", 4);
            store.SetEventValue(u"beer_cups_state", 2);
        },
        [&](Level001Scene& bar) {
            sawSparkles = sawSparkles || bar.GetKeySparkleWait() == 1;
            sawSpoiledLine = sawSpoiledLine || (bar.IsDialogRunning() &&
                                                bar.GetEventStore().GetEventValue(u"coctail_is_complete") == 666);
        });
    // The start comics read, the first line runs out; the counter leads to the machine; the
    // switch; the sparkles run under the help line.
    ReadTheStartComics();
    GameHost::ScriptRun run = m_host.RunScript("wait 3900\n"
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
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_bar_machine_sparkles"});

    // Key 1 first, once the help line has run out: the line about the spoiled cocktail runs out
    // and the machine gives it.
    run = m_host.RunScript("wait 2000\nclick 435 529\nwait 4500\n", hooks);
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
    const GameHost::ScriptHooks hooks = FromTheFirstLine(prepared, SkipCupsAndHoldTheFinale, [&](Level001Scene& bar) {
        sawFarewell = sawFarewell || (bar.GetViewState() == Level001Scene::kViewFinishComics &&
                                      bar.GetEventStore().GetEventValue(u"comics_end") == 2 && bar.IsComicsPlaying());
        if (IsLineRunning(bar, u"dlg_not_all_take"))
            sawLastLine = sawFarewell;
    });
    ReadTheStartComics();
    ASSERT_EQ(m_host.RunScript("wait 3900\nmove 540 340\nwait 100\nclick 540 340\n", hooks).result.outcome,
              Outcome::ScriptEnded);
    ReadComicsWith(hooks, "the farewell");
    const GameHost::ScriptRun run = m_host.RunScript("wait 1500\n", hooks);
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

// The farewell's follow-on, from a continued save: the cups given, every key item collected but
// the clothes the finds give, key 2 and the cocktail in the strip and three finds still left. The
// saved screen's entry plays the farewell comics without the goodbye, which takes both from the
// strip and brings the hall back; the three finds pressed where they lie give the clothes, the
// closing sweep runs, the goodbye comics follows and its end asks for scene 4 with stage 3,
// which a stand-in for that level takes.
TEST_F(BarPlay, EverythingLeftAfterTheFarewellThenTheGoodbyeAndTheNextLevel) {
    static constexpr const char* kLeft[] = {"obj_feather", "obj_key_old", "obj_mug"};
    ::testing::internal::CaptureStderr();
    // The bar as the start leaves it, saved once the first line has run out.
    bool prepared = false;
    ReadTheStartComics();
    ASSERT_EQ(m_host.RunScript("wait 3900\n", FromTheFirstLine(prepared, SkipCupsAndHoldTheFinale)).result.outcome,
              Outcome::ScriptEnded);
    ASSERT_TRUE(prepared);
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(Bar()->SaveGame(nullptr, 0));

    // Edited to the state described above.
    const fs::path file = m_host.UserFolder("Vorrel Demo") / "profile1.xml";
    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile(file.string().c_str()));
    TiXmlElement* items = TiXmlHandle(&save)
                              .FirstChildElement("root_save_data")
                              .FirstChildElement("game_scene_data")
                              .FirstChildElement("items")
                              .ToElement();
    ASSERT_NE(items, nullptr);
    int edited = 0;
    for (TiXmlElement* item = items->FirstChildElement("item"); item; item = item->NextSiblingElement("item")) {
        const std::string id = item->Attribute("id_name");
        if (id == "id_odezhda" || std::find(std::begin(kLeft), std::end(kLeft), id) != std::end(kLeft))
            continue;
        item->SetAttribute("state", CScreenItem::kStateCollected);
        item->SetAttribute("visible", 0);
        item->SetAttribute("enable", 0);
        item->SetAttribute("item_in_toolbar", id == "id_key2" || id == "id_nedo_coctail" ? 1 : 0);
        ++edited;
    }
    ASSERT_EQ(edited, 13 + Level001Scene::kCupCount + 15);
    // The level's own values: the cups handed over (the last of its eight).
    TiXmlElement* user =
        TiXmlHandle(&save).FirstChildElement("root_save_data").FirstChildElement("user_data").ToElement();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->Attribute("group_int"), nullptr);
    std::istringstream pushed(user->Attribute("group_int"));
    std::string values;
    std::string value;
    for (int i = 0; pushed >> value; ++i)
        values += (i == 7 ? std::string("4") : value) + " ";
    user->SetAttribute("group_int", values);
    ASSERT_TRUE(save.SaveFile(file.string().c_str()));

    // Continued: the game started again applies the profile's save to the bar. Its saved screen
    // entered plays the farewell without the goodbye, which takes both from the strip; a press
    // on the machine's region meanwhile reaches the comics, not the hall under it. Once the
    // comics is read, the hall comes back with the line about what is left.
    std::u16string firstComics;
    bool sawLastLine = false;
    GameHost::ScriptHooks hooks;
    const auto next = std::make_shared<testsupport::LevelStandInRecord>();
    m_host.Options().registerGameLayer = [next] {
        game::RegisterGameLayer();
        testsupport::RegisterLogosStandIn(kSceneLevel001);
        testsupport::RegisterLevelStandIn(kSceneLevel003, next);
    };
    hooks.afterPass = [&](std::int64_t) {
        Level001Scene* level = Bar();
        if (!level)
            return;
        if (firstComics.empty() && level->IsComicsPlaying() && level->GetComics2().GetCurrentComics())
            firstComics = level->GetComics2().GetCurrentComics()->id;
        sawLastLine = sawLastLine || IsLineRunning(*level, u"dlg_not_all_take");
    };
    ASSERT_TRUE(m_host.Start());
    m_host.Game().Command(kCmdApplySave, 1);
    ASSERT_EQ(m_host.RunScript("when scene 2\nwait 300\nmove 540 340\nclick 540 340\n", hooks).result.outcome,
              Outcome::ScriptEnded);
    ReadComicsWith(hooks, "the farewell");
    ASSERT_EQ(m_host.RunScript("wait 1500\n", hooks).result.outcome, Outcome::ScriptEnded);
    Level001Scene* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsIntroSuppressed());
    GameScene& scene = *bar;
    // The cups collected for the barman are no finds.
    EXPECT_EQ(scene.GetCollectedItemCount(), 13);
    EXPECT_EQ(scene.GetCollectedKeyItemCount(), scene.CountKeyItemsTotal() - 1);
    EXPECT_EQ(firstComics, u"id_comics_finish_without_bye");
    EXPECT_TRUE(sawLastLine);
    EXPECT_EQ(Event(u"comics_end"), 2);
    EXPECT_EQ(bar->GetViewState(), Level001Scene::kViewHall);
    ASSERT_NE(bar->GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*bar->GetCurrentScreenId(), u"id_scr_hall");
    EXPECT_EQ(bar->GetItemCount(InterfacePanelScene::kListInventory), 0);

    // The three finds left, each pressed where it lies once the paper lists it.
    std::vector<std::u16string> comics;
    int viewAtGoodbye = -1;
    hooks.afterPass = [&](std::int64_t) {
        Level001Scene* level = Bar();
        if (!level || !level->IsComicsPlaying() || !level->GetComics2().GetCurrentComics())
            return;
        const std::u16string& id = level->GetComics2().GetCurrentComics()->id;
        if (comics.empty() || comics.back() != id) {
            comics.push_back(id);
            viewAtGoodbye = level->GetViewState();
        }
    };
    for (const char* name : kLeft) {
        const std::u16string id(name, name + std::char_traits<char>::length(name));
        CScreenItem* item = bar->FindItem(id, -1, false);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(PassUntil([&] {
            return Idle() && bar->FindItemSlot(item, InterfacePanelScene::kListFind, true) != -1;
        })) << name
            << " never listed";
        int x = 0;
        int y = 0;
        ASSERT_TRUE(walk::PointIn(*item, x, y)) << name;
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        ASSERT_EQ(m_host.RunScript("move " + at + "\nwait 60\nclick " + at + "\nwait 60\n", hooks).result.outcome,
                  Outcome::ScriptEnded);
        ASSERT_NE(item->state, CScreenItem::kStateActive) << name << " not taken by the press at " << at;
    }
    // The clothes, the sweep, the goodbye comics (read) and the request for the next level. The
    // game carries the request out in the pass that makes it, the bar gone with it: what the bar
    // showed is taken after every pass it stays for.
    struct Seen {
        int collected = -1;
        int findsTotal = -1;
        bool allCollected = false;
        int allTaken = -1;
        int clothesTaken = -1;
        int comicsEnd = -1;
    } seen;
    const auto look = [&] {
        if (Level001Scene* level = Bar()) {
            GameScene& hall = *level;
            seen = {hall.GetCollectedItemCount(),         hall.CountFindItemsTotal(), hall.IsAllItemsCollected(),
                    Event(u"take_all_items_and_objects"), Event(u"odezhda_take"),     Event(u"comics_end")};
        }
        hooks.afterPass(0);
    };
    look();
    walk::Walker walker(m_host);
    walker.afterPass = look;
    const bool left =
        walker.ReadComics("the goodbye") &&
        walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel003; }, "the next level", 1500);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(left) << walker.Failure();
    EXPECT_EQ(next->builds, 1);
    EXPECT_EQ(next->startStage, 3);
    EXPECT_EQ(comics, (std::vector<std::u16string>{u"id_comics_finish_only_bye"}));
    EXPECT_EQ(viewAtGoodbye, Level001Scene::kViewFinishComics);
    EXPECT_EQ(seen.collected, seen.findsTotal);
    EXPECT_TRUE(seen.allCollected);
    EXPECT_EQ(seen.allTaken, 1);
    EXPECT_EQ(seen.clothesTaken, 1);
    EXPECT_EQ(seen.comicsEnd, 1);
    // The bar changes the costume in the pass it asks; the hand-over puts on the next level's.
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"main_pers_change_clothes"), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
