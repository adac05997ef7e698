// The levels played through by presses: the real game object, booted in-process and headless on
// the generated demo game folder, driven by the shared walk (tests/support/walk).
// - The bar alone, asked for by a logos stand-in: the ten cups go to the barman; the hall's finds
//   in the paper's order give the clothes and list the key items, each pressed where it lies;
//   the game is left through the in-game menu with a save and continued from the main menu; the
//   machine is filled and its keys pressed in the order 3, 4, 5, 2, 1; the cocktail taken brings
//   key 2, the farewell comics plays and scene 4 is asked for with stage 3; a stand-in for it
//   takes that stage.
// - The whole chain from a first run: the real logos with no profiles file, a new profile, a new
//   game, the prologue with its tutorial, the portal, the lock room, the bar and the same
//   request, carried out to the same stand-in; one leave-and-continue inside each level; the
//   profile's files checked at the end.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/levels/level00/Level00Scene.h"
#include "game/levels/level01/Level01Scene.h"
#include "game/levels/level02/Level02Scene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/Drawing.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/SavedFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using testsupport::SavedAttribute;

// The bar's farewell, in its new clothes with key 2 and the cocktail, asked for scene 4 with stage
// 3: the game built the stand-in with that stage and made it current.
void ExpectTheNextLevelAsked(GameHost& host, walk::Walker& walker, const walk::BarFarewellSeen& seen,
                             const testsupport::LevelStandInRecord& next) {
    EXPECT_EQ(seen.comicsEnd, 3);
    EXPECT_EQ(seen.key2Taken, 1);
    EXPECT_EQ(seen.cocktailTaken, 1);
    EXPECT_EQ(seen.clothesChanged, 1);
    EXPECT_TRUE(walker.PassUntil([&] { return host.Game().GetCurrentSceneId() == kSceneLevel003; }, "the next level"))
        << walker.Failure();
    EXPECT_EQ(next.builds, 1);
    EXPECT_EQ(next.startStage, 3);
}

// What a leave and continue must keep in each level: event values and taken items.
struct Survivors {
    walk::Stop at;
    std::vector<std::pair<std::u16string_view, int>> values;
    std::vector<std::u16string_view> taken;
};
const Survivors kSurvivors[] = {
    {walk::Stop::PrologueContinued, {{u"take_all_items", 1}}, {u"obj_coin"}},
    {walk::Stop::LockRoomContinued,
     {{u"suitcase_state", 2}, {u"safe_state", 2}, {u"picture_to_down", 1}},
     {u"id_mus_shkatulka", u"id_paper", u"id_lamp_base"}},
    {walk::Stop::BarContinued, {{u"beer_cups_given", 1}, {u"shkaf_open", 1}}, {u"id_jin", u"obj_glass"}},
};

void ExpectSurvived(walk::Walker& walker, walk::Stop at) {
    for (const Survivors& survivors : kSurvivors) {
        if (survivors.at != at)
            continue;
        for (const auto& [name, value] : survivors.values)
            EXPECT_EQ(walker.Value(name), value) << walk::Narrow(name);
        for (const std::u16string_view id : survivors.taken)
            EXPECT_TRUE(walker.Collected(id)) << walk::Narrow(id);
    }
}

TEST(PlayThroughRun, TheBarFromItsStartToTheRequestForTheNextLevel) {
    GameHost host;
    const auto next = std::make_shared<testsupport::LevelStandInRecord>();
    ASSERT_TRUE(testsupport::PrepareDemoLevelStart(
        host, kSceneLevel001, std::nullopt, [next] { testsupport::RegisterLevelStandIn(kSceneLevel003, next); }));
    ASSERT_TRUE(host.Start());
    ::testing::internal::CaptureStderr();
    walk::Walker walker(host);
    ASSERT_TRUE(walk::BarCups(walker) && walk::BarHall(walker)) << walker.Failure();

    // Left with a save and continued: the cups, the cupboard, the gin and a find stay done.
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel001)) << walker.Failure();
    ExpectSurvived(walker, walk::Stop::BarContinued);

    walk::BarFarewellSeen farewell;
    ASSERT_TRUE(walk::BarMachine(walker) && walk::BarFarewell(walker, farewell)) << walker.Failure();
    ExpectTheNextLevelAsked(host, walker, farewell, *next);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(host.Shutdown(), 0);
}

// A first run, chained: every scene the game layer registers (a stand-in for the next level
// after the bar), no profiles file, the real logos.
TEST(PlayThroughRun, AFirstRunFromTheLogosThroughThePrologueTheLockRoomAndTheBar) {
    GameHost host;
    ASSERT_TRUE(host.UseBuiltDemoGame());
    const auto next = std::make_shared<testsupport::LevelStandInRecord>();
    host.Options().registerGameLayer = [next] {
        game::RegisterGameLayer();
        testsupport::RegisterLevelStandIn(kSceneLevel003, next);
    };
    const fs::path user = host.UserFolder(e2e::kDemoTitle);
    ASSERT_FALSE(fs::exists(user / "profiles.xml"));
    ASSERT_TRUE(host.Start());
    ::testing::internal::CaptureStderr();
    walk::Walker walker(host);
    std::vector<int> scenes;
    std::set<int> tutorialSteps;
    walker.afterPass = [&] {
        const int id = host.Game().GetCurrentSceneId();
        if (scenes.empty() || scenes.back() != id)
            scenes.push_back(id);
        if (auto* prologue = dynamic_cast<CLevel00_Raskopki21*>(host.Game().GetCurrentScene()))
            tutorialSteps.insert(prologue->GetTutorial().GetCurrentStep());
    };

    // What must have survived each leave-and-continue: the prologue at the tutorial's step 7,
    // the lock room with the safe open, the bar before the machine.
    std::vector<walk::Stop> stops;
    const auto look = [&](walk::Stop at) {
        stops.push_back(at);
        ExpectSurvived(walker, at);
        if (at == walk::Stop::PrologueContinued) {
            auto* prologue = dynamic_cast<CLevel00_Raskopki21*>(host.Game().GetCurrentScene());
            ASSERT_NE(prologue, nullptr);
            EXPECT_EQ(prologue->GetTutorial().GetCurrentStep(), 7);
        } else if (at == walk::Stop::BarContinued) {
            // The hall as the save left it, drawn once the level takes presses.
            ASSERT_TRUE(walker.PassUntil([&] { return walker.Idle(); }, "the bar idle"));
            testsupport::SetGameDrawing(host.Game(), platform::gfx::HeadlessDrawing::Checked);
            walker.Pass();
            testsupport::ExpectMatchesGolden(host.Frame(), "e2e_chain_bar_continued");
            testsupport::SetGameDrawing(host.Game(), platform::gfx::HeadlessDrawing::Deferred);
        }
    };
    walk::BarFarewellSeen farewell;
    ASSERT_TRUE(walk::PlayAFirstRun(walker, farewell, look)) << walker.Failure();
    EXPECT_EQ(stops, (std::vector<walk::Stop>{walk::Stop::PrologueContinued, walk::Stop::LockRoomContinued,
                                              walk::Stop::BarContinued}));
    std::set<int> allSteps{-1};
    for (int step = 0; step <= 15; ++step)
        allSteps.insert(step);
    EXPECT_EQ(tutorialSteps, allSteps);
    ExpectTheNextLevelAsked(host, walker, farewell, *next);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(scenes,
              (std::vector<int>{
                  kSceneLogos,    kSceneFirstLoading, kSceneMainMenu, kSceneLoading,           kSceneLevel00Excavation,
                  kSceneLoading,  kSceneMainMenu,     kSceneLoading,  kSceneLevel00Excavation, kSceneLoading,
                  kSceneLevel002, kSceneLoading,      kSceneMainMenu, kSceneLoading,           kSceneLevel002,
                  kSceneLoading,  kSceneLevel001,     kSceneLoading,  kSceneMainMenu,          kSceneLoading,
                  kSceneLevel001, kSceneLoading,      kSceneLevel003}));
    // The profile made in the front end; its save is the one the last leave wrote, in the bar's
    // hall before the machine, with what was done there.
    const fs::path profiles = user / "profiles.xml";
    EXPECT_EQ(SavedAttribute(profiles, {"object_params", "param@name=current_profile"}, "value"), "Ann");
    EXPECT_EQ(SavedAttribute(profiles, {"object_params", "param@name=profile"}, "param"), "profile1.xml");
    const fs::path save = user / "profile1.xml";
    EXPECT_EQ(SavedAttribute(save, {"common_data"}, "level_number"), "2");
    EXPECT_EQ(SavedAttribute(save, {"common_data"}, "current_scene"), "id_scr_hall");
    const std::pair<const char*, const char*> events[] = {{"beer_cups_given", "1"},
                                                          {"shkaf_open", "1"},
                                                          {"open_xolodilnik", "1"},
                                                          {"cxema1_take", "1"},
                                                          {"coctail_out", "0"}};
    for (const auto& [name, value] : events)
        EXPECT_EQ(SavedAttribute(save, {"game_scene_data", "level_events", "events", std::string("event@name=") + name},
                                 "value"),
                  value)
            << name;
    for (const char* id : {"id_jin", "obj_mug", "mod_it_id_beer_cup10"})
        EXPECT_EQ(SavedAttribute(save, {"game_scene_data", "items", std::string("item@id_name=") + id}, "state"), "7")
            << id;
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
