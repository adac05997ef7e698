// The whole demo game played through in one run: the real game object, booted in-process and
// headless on the generated demo game folder with every scene the game layer registers and no
// stand-in, from the real logos with no profiles file through every level in the story's order,
// each left through the in-game menu with its save and continued from the main menu once. The
// profile's files are checked where the run stands.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "tests/e2e/FinishedGame.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/SavedFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using testsupport::SavedAttribute;

// The levels in the order the story hands over from one to the next, up to the temple.
const int kLevelsToTheTemple[] = {
    kSceneLevel00Excavation, kSceneLevel002,         kSceneLevel001,         kSceneLevel003,
    kSceneLevel004Smithy,    kSceneLevel005Sheriff,  kSceneLevel006Railroad, kSceneLevel07Hut,
    kSceneLevel08Indians,    kSceneLevel13HutReturn, kSceneLevel12BarReturn, kSceneLevel09Mine,
};

// The scenes a first start shows, then each level reached through a loading screen, left to the
// main menu and continued through another: a level that was skipped, played twice, left twice or
// not continued changes this list.
// From the temple's first arrival: the temple left and continued, the camp's return reached
// through a loading screen, left and continued, the temple again, left and continued, and the
// main menu through a loading screen after the closing title.
const std::vector<int> kScenesFromTheTempleToTheEnd{kSceneLevel10Temple,
                                                    kSceneLoading,
                                                    kSceneMainMenu,
                                                    kSceneLoading,
                                                    kSceneLevel10Temple,
                                                    kSceneLoading,
                                                    kSceneLevel11IndiansReturn,
                                                    kSceneLoading,
                                                    kSceneMainMenu,
                                                    kSceneLoading,
                                                    kSceneLevel11IndiansReturn,
                                                    kSceneLoading,
                                                    kSceneLevel10Temple,
                                                    kSceneLoading,
                                                    kSceneMainMenu,
                                                    kSceneLoading,
                                                    kSceneLevel10Temple,
                                                    kSceneLoading,
                                                    kSceneMainMenu};

std::vector<int> ExpectedScenesToTheTemple() {
    std::vector<int> scenes{kSceneLogos, kSceneFirstLoading, kSceneMainMenu};
    for (const int level : kLevelsToTheTemple)
        scenes.insert(scenes.end(), {kSceneLoading, level, kSceneLoading, kSceneMainMenu, kSceneLoading, level});
    scenes.insert(scenes.end(), {kSceneLoading, kSceneLevel10Temple});
    return scenes;
}

std::string SavedGlobalEvent(const fs::path& save, const std::string& name) {
    return SavedAttribute(save, {"game_scene_data", "global_events", "events", "event@name=" + name}, "value");
}

// The game-wide events each level sets for the diary and the levels after it, as the save made
// at the temple's arrival must carry them: every level before it has set its own; the temple's
// and the camp return's are still unset. The demo camp has no scheme to take. The clothes follow
// the level being entered (1 for the temple).
struct GlobalEvent {
    const char* name;
    const char* value;
    const char* setBy;
};
const GlobalEvent kGlobalEventsAtTheTemple[] = {
    {"open_bookmarks_state", "1", "the prologue"},
    {"dnevnik_open_recept", "1", "the bar"},
    {"recept_1half_take", "1", "the bar"},
    {"recept_2half_take", "1", "the bar"},
    {"banker_scheme_take", "1", "the bank"},
    {"bank_poezd_scheme", "1", "the bank"},
    {"kuznica_podkova1_take", "1", "the smithy"},
    {"kuznica_podkova2_take", "1", "the sheriff's office"},
    {"sherif_richagi", "1", "the sheriff's office"},
    {"hizhina_dnevnik_take", "1", "the camp"},
    {"indeez_scheme_take", "0", "the camp"},
    {"indeez_letter_take", "1", "the hut again"},
    {"dnevnik_medalion1", "1", "the bar again"},
    {"dnevnik_medalion2", "1", "the mine"},
    {"shaxta_scheme", "1", "the mine"},
    {"temple_posox", "0", "the temple"},
    {"temple_gudget", "0", "the temple"},
    {"indeez_return_key", "0", "the temple"},
    {"return_to_temple_from_indeez2", "0", "the temple"},
    {"main_pers_change_clothes", "1", "the scene change"},
};

TEST(WholeGameRun, FromTheLogosThroughEveryLevelInTheStorysOrder) {
    GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoGame(host));
    const fs::path user = host.UserFolder(e2e::kDemoTitle);
    ASSERT_FALSE(fs::exists(user / "profiles.xml"));
    ASSERT_TRUE(host.Start());
    ::testing::internal::CaptureStderr();
    walk::Walker walker(host);
    std::vector<int> scenes;
    walker.afterPass = [&] {
        const int id = host.Game().GetCurrentSceneId();
        if (scenes.empty() || scenes.back() != id)
            scenes.push_back(id);
    };
    std::vector<int> continued;
    ASSERT_TRUE(walk::PlayToTheTemple(walker, [&](int level) { continued.push_back(level); })) << walker.Failure();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(continued, std::vector<int>(std::begin(kLevelsToTheTemple), std::end(kLevelsToTheTemple)));
    EXPECT_EQ(scenes, ExpectedScenesToTheTemple());

    // The profile made in the front end; its save the one the temple wrote on its arrival, over
    // the mine's, with what every level before it gave the game; no side save yet.
    const fs::path profiles = user / "profiles.xml";
    EXPECT_EQ(SavedAttribute(profiles, {"object_params", "param@name=current_profile"}, "value"), "Ann");
    EXPECT_EQ(SavedAttribute(profiles, {"object_params", "param@name=profile"}, "param"), "profile1.xml");
    const fs::path save = user / "profile1.xml";
    EXPECT_EQ(SavedAttribute(save, {"common_data"}, "level_number"), std::to_string(kSceneLevel10Temple));
    EXPECT_EQ(SavedAttribute(save, {"common_data"}, "current_scene"), "id_room");
    for (const GlobalEvent& event : kGlobalEventsAtTheTemple)
        EXPECT_EQ(SavedGlobalEvent(save, event.name), event.value) << event.name << ", set by " << event.setBy;
    EXPECT_FALSE(fs::exists(user / "profile1_save_temple.xml"));

    // The temple's first half to the treu comics and its side save, the camp's return, the
    // temple rebuilt from the side save and played to the closing title and the main menu: each
    // part left and continued once.
    scenes.clear();
    continued.clear();
    ::testing::internal::CaptureStderr();
    const bool ended = walk::TempleToTheCamp(walker) &&
                       walk::PlayTheCampReturn(walker, [&](int level) { continued.push_back(level); }) &&
                       walk::TempleFromTheCampToTheEnd(walker);
    const std::string endStderr = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << walker.Failure() << "\n" << endStderr;
    EXPECT_EQ(endStderr, "");
    EXPECT_EQ(continued, std::vector<int>{kSceneLevel11IndiansReturn});
    EXPECT_EQ(scenes, kScenesFromTheTempleToTheEnd);

    // The finished game: the profile stays, current, with its save gone and its progress reset;
    // the temple's trip events are back at their loaded values.
    ExpectTheFinishedGame(host, user, "Ann");

    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
