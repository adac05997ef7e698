// Every start of the level table, pressed at as it loads and in its first seconds, saved in each
// new state the game would save it in, and each save continued as the main menu continues it: a
// save the game wrote itself continues without a warning. The presses are the roads that broke
// saves: SKIP pressed on the loading screen and again under the resting pointer, a line pressed
// away, Back, the side panel's SKIP and the comics' NEXT. The game saves only where the in-game
// menu could open (the menu's leave, the timed save and the session's end ask the same), so the
// probe saves wherever the level says it may, once for each state it has not saved in before.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "game/GameLayer.h"
#include "game/scene/LevelScene.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/GameProgram.h"
#include "tests/support/walk/RandomPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;

// The presses, on the start-up's clock: the level is current from about 15.2 s. The comics'
// SKIP and the side panel's HELP share a place (HELP's line would stand in Back's way), so each
// road has a run of its own.
struct PressRoad {
    const char* what;
    const char* presses;
};
const PressRoad kPressRoads[] = {
    {"SKIP pressed on the loading screen, then under the resting pointer; NEXT, the side panel's SKIP",
     "at 15100\nclick 79 730\nat 15300\nclick 79 730\nat 15540\nclick 500 500\nat 16400\nclick 857 738\n"
     "at 16700\nclick 940 730\nat 17200\nclick 500 500\nat 21000\nclick 500 500\nat 23000\n"},
    {"a line pressed away and Back, again and again",
     "at 15100\nclick 500 500\nat 15540\nclick 500 500\nat 15700\nclick 502 28\nat 16000\nclick 500 500\n"
     "at 16150\nclick 502 28\nat 17200\nclick 500 500\nat 17400\nclick 502 28\nat 19000\nclick 502 28\n"
     "at 21000\nclick 500 500\nat 23000\n"},
};

// What a save must bring back: the level's stage, what is open over it, its screen.
std::string StateOf(CLevelScene& level) {
    const std::u16string* screen = level.GetCurrentScreenId();
    std::ostringstream state;
    state << "stage " << level.GetStage() << (level.IsComicsPlaying() ? " comics" : "")
          << (level.IsMinigameMode() ? " minigame" : "") << (level.IsScreenFadeRunning() ? " fade" : "")
          << (level.IsDialogRunning() ? " line" : "") << " on " << (screen ? Utf8FromWide(*screen) : "-");
    return state.str();
}

struct Probe {
    std::string state;
    fs::path file;
};

// The start played with the presses; a save written in each new state the level may be saved in.
std::vector<Probe> SaveAsItLoads(GameHost& host, const randomplay::LevelStart& start, const PressRoad& road) {
    std::vector<Probe> probes;
    std::set<std::string> seen;
    GameHost::ScriptHooks hooks;
    hooks.settings.start = inputscript::StartRequest{start.scene, start.value};
    hooks.afterPass = [&](std::int64_t) {
        EGame& game = host.Game();
        auto* level = dynamic_cast<CLevelScene*>(game.GetCurrentScene());
        if (!level || game.GetCurrentSceneId() != start.scene || game.GetTargetSceneId() != kSceneNone ||
            !level->IsSaveAllowedNow())
            return;
        const std::string state = StateOf(*level);
        if (!seen.insert(state).second)
            return;
        const std::u16string name = u"probe" + WideFromUtf8(std::to_string(probes.size())) + u".xml";
        if (level->SaveGame(&name, 0))
            probes.push_back({state, host.UserFolder(testsupport::kDemoProfileTitle) / Utf8FromWide(name)});
    };
    const GameHost::ScriptRun run = host.RunScript(testsupport::ScriptThroughTheStartUp() + road.presses, hooks);
    EXPECT_EQ(run.result.outcome, inputscript::ScriptRunner::Outcome::ScriptEnded);
    return probes;
}

// The save put where the current profile keeps its own, then continued as the main menu does.
void ContinueFrom(GameHost& host, const randomplay::LevelStart& start, const Probe& probe) {
    EGame& game = host.Game();
    const ProfileRecord* profile = game.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    const fs::path own = host.UserFolder(testsupport::kDemoProfileTitle) / Utf8FromWide(profile->file);
    fs::copy_file(probe.file, own, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(game.GetProfiles().Load(CProfilesData::kFileName));
    ASSERT_NE(game.GetCurrentProfile(), nullptr);
    ASSERT_NE(game.GetCurrentProfile()->saveDocument, nullptr);
    const int warnings = engine::WarningCount();
    game.Command(kCmdSetSceneParameter, kNoStartValue);
    game.Command(kCmdGoToScene, start.scene);
    game.Command(kCmdApplySave, 1);
    host.Pass();
    ASSERT_TRUE(host.PassUntilScene(start.scene, 300));
    host.Pass(5);
    EXPECT_EQ(engine::WarningCount(), warnings);
}

TEST(EarlySaveContinueRun, EverySaveWrittenAsALevelLoadsContinuesWithoutAWarning) {
    for (const randomplay::LevelStart& start : randomplay::LevelStarts()) {
        for (const PressRoad& road : kPressRoads) {
            SCOPED_TRACE(std::string(start.what) + " (" + randomplay::StartText(start) + "), " + road.what);
            GameHost host;
            ASSERT_TRUE(host.UseBuiltDemoGame());
            host.Options().registerGameLayer = game::RegisterGameLayer;
            ASSERT_TRUE(host.Start());
            ::testing::internal::CaptureStderr();
            const std::vector<Probe> probes = SaveAsItLoads(host, start, road);
            for (const Probe& probe : probes) {
                SCOPED_TRACE("saved in " + probe.state);
                ContinueFrom(host, start, probe);
            }
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(host.Shutdown(), 0);
        }
    }
}

} // namespace
