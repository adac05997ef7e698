// Input scripts run on the real game object: in-process on test scenes (each step kind, the
// coordinate mapping, the failures and their statuses, the start request), and through the game
// program on the demo content as VORREL_INPUT_SCRIPT asks.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/core/SceneRegistry.h"
#include "engine/graphics/RenderWindow.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScenes.h"
#include "tools/input_script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using testsupport::SceneLog;
using Outcome = inputscript::ScriptRunner::Outcome;

// The game on the startable test content with a recording scene for every id.
class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.WriteStartableContent());
        testsupport::RegisterTestScenes(m_log);
    }

    void Start(const std::string& settings = "fullscreen=\"0\"") {
        if (!settings.empty())
            m_host.WriteProfile(testsupport::kStartableTitle, settings);
        ASSERT_TRUE(m_host.Start());
    }

    GameHost::ScriptRun Run(const std::string& script, const GameHost::ScriptHooks& hooks = {}) {
        testing::internal::CaptureStderr();
        GameHost::ScriptRun run = m_host.RunScript(script, hooks);
        m_stderr = testing::internal::GetCapturedStderr();
        return run;
    }

    // Declared first: the scenes write into it until the host has shut the game down.
    SceneLog m_log;
    GameHost m_host;
    std::string m_stderr;
};

// Every step kind on the logos test scene, in a plain window and in a wide full-screen one
// whose window pixels are not the logical screen's: the scene sees the script's points.
TEST_F(ScriptRunTest, EveryStepKindReachesTheSceneAtTheScriptsPoints) {
    const char* script = "when scene 15\n"
                         "expect scene 15\n"
                         "at 200\n"
                         "move 100 200\n"
                         "press 110 210   # not where the pointer is: it moves there first\n"
                         "release 110 210\n"
                         "click 1023 767\n"
                         "rclick 1023 767\n"
                         "key Return\n"
                         "key F10         # the window system's own\n"
                         "key a\n"
                         "type H\xC3\xA9!\n"
                         "close\n"
                         "# The frame loop takes one event a pass: let the queue drain.\n"
                         "wait 800\n"
                         "capture frame\n";
    const std::vector<std::string> expected = {
        "move 100 200 0",
        "move 110 210 0",
        "ldown 110 210 1",
        "ldown2 110 210 1",
        "lup 110 210 0",
        "move 1023 767 0",
        "ldown 1023 767 1",
        "ldown2 1023 767 1",
        "lup 1023 767 0",
        "rdown 1023 767 2",
        "key 13 1",
        "char 13",
        "keyup 13 -1073741823",
        "key 65 1",
        "keyup 65 -1073741823",
        "char 72",
        "char 233",
        "char 33",
        "msg 15 48 0",
    };
    struct Case {
        const char* what;
        int desktopWidth;
        int desktopHeight;
        std::string settings;
    };
    const Case cases[] = {
        {"window of the logical size", 1280, 1024, "fullscreen=\"0\""},
        {"wide full screen", 1920, 1080, "fullscreen=\"1\" widescreen=\"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::gfx::SetHeadlessDisplay(c.desktopWidth, c.desktopHeight);
        Start(c.settings);
        const ERenderWindow* window = m_host.Game().GetRenderWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetWidth(), c.desktopWidth == 1920 ? 1920 : 1024);
        m_log.Take();

        const GameHost::ScriptRun run = Run(script);
        EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded) << m_stderr;
        EXPECT_EQ(run.status, 0);
        std::vector<std::string> lines = m_log.Take({"new", "init", "msg 15 3", "msg 15 35", "msg 15 47"});
        // Moves carry the previous position too; the points are what matters here.
        for (std::string& line : lines)
            if (const std::size_t prev = line.find(" prev="); prev != std::string::npos)
                line.erase(prev);
        EXPECT_EQ(lines, expected);

        // The capture is the logical screen whatever the window's size.
        ASSERT_EQ(run.captures.count("frame"), 1u);
        EXPECT_EQ(run.captures.at("frame").width, 1024);
        EXPECT_EQ(run.captures.at("frame").height, 768);
        // Closing the window was left to the scene, which kept the game running.
        EXPECT_TRUE(m_host.Game().IsRunning());
        EXPECT_EQ(m_host.Shutdown(), 0);
    }
}

// A drag presses at its start, moves once a pass by the share of its time gone (rounded to the
// nearest point) and releases at its end; clicks carry the modifier keys held; Space sends its
// character as the window system does.
TEST_F(ScriptRunTest, DragsModifierClicksAndSpaceReachTheScene) {
    Start();
    m_log.Take();
    const GameHost::ScriptRun run = Run("when scene 15\n"
                                        "drag 100 100 201 30 100\n"
                                        "click 5 6 ctrl\n"
                                        "click 7 8 shift ctrl\n"
                                        "rclick 9 10 shift\n"
                                        "key Space\n"
                                        "wait 800\n");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded) << m_stderr;
    std::vector<std::string> lines = m_log.Take({"new", "init", "msg 15 3", "msg 15 35", "msg 15 47", "keyup"});
    for (std::string& line : lines)
        if (const std::size_t prev = line.find(" prev="); prev != std::string::npos)
            line.erase(prev);
    const std::vector<std::string> expected = {
        "move 100 100 0",
        "ldown 100 100 1",
        "ldown2 100 100 1",
        // 20 ms passes over 100 ms: 101 * 0.2 = 20.2 and -70 * 0.2 = -14, then 40.4 and -28,
        // 60.6 (rounded up) and -42, 80.8 and -56, the end.
        "move 120 86 1",
        "move 140 72 1",
        "move 161 58 1",
        "move 181 44 1",
        "move 201 30 1",
        "lup 201 30 0",
        "move 5 6 0",
        "ldown 5 6 9",
        "ldown2 5 6 9",
        "lup 5 6 8",
        "move 7 8 0",
        "ldown 7 8 13",
        "ldown2 7 8 13",
        "lup 7 8 12",
        "move 9 10 0",
        "rdown 9 10 6",
        "key 32 1",
        "char 32",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ScriptRunTest, TimesAreClockMillisecondsSinceTheScriptStarted) {
    Start();
    std::vector<std::int64_t> passes;
    GameHost::ScriptHooks hooks;
    hooks.keepAudio = true;
    hooks.afterPass = [&](std::int64_t elapsedMs) { passes.push_back(elapsedMs); };
    // at waits for the clock, wait adds to it, click takes one pass between press and release.
    const GameHost::ScriptRun run = Run("at 100\nwait 60\nclick 5 5\nat 100\nwait 0\n", hooks);
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(passes, (std::vector<std::int64_t>{20, 40, 60, 80, 100, 120, 140, 160, 180}));
    EXPECT_EQ(run.result.elapsedMs, 180);
    // The sound output was mixed for every millisecond of it.
    EXPECT_EQ(run.audio.size(), 180u * 441 / 10 * 2);
}

// In full screen every update waits 10 ms on its own besides the frame time; a timed step still
// ends on its time, its last passes moving the clock less. Only a rest shorter than that wait
// cannot, and ends that much later.
TEST_F(ScriptRunTest, TimedStepsEndOnTheirTimesInFullScreenToo) {
    std::string tenWaits;
    for (int i = 0; i < 10; ++i)
        tenWaits += "wait 100\n";
    const struct {
        const char* what;
        std::string script;
        std::int64_t endsAt;
    } rows[] = {
        {"ten waits of 100", tenWaits, 1000},
        {"a wait of 1000", "wait 1000\n", 1000},
        {"waits of every rest", "wait 35\nwait 31\nwait 15\nwait 10\nwait 20\n", 111},
        {"at", "wait 40\nat 95\nat 95\n", 95},
        {"a drag", "drag 10 10 20 20 45\n", 45},
        {"a click takes one whole pass", "click 5 5\nwait 20\n", 50},
        {"a rest shorter than the wait", "wait 100\nwait 5\n", 110},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Start("fullscreen=\"1\"");
        ASSERT_TRUE(m_host.Game().GetRenderWindow()->IsFullScreen());
        const GameHost::ScriptRun run = Run(row.script);
        EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded) << m_stderr;
        EXPECT_EQ(run.result.elapsedMs, row.endsAt);
        m_host.Shutdown();
    }
}

// Captured frames are drawn both ways, which costs a full rasterisation a pass: only the passes
// that may draw one are said to, the end of a timed step and every pass of an untimed one.
TEST_F(ScriptRunTest, OnlyPassesThatMayDrawACapturedFrameAreSaidTo) {
    Start();
    inputscript::InputScript script;
    std::string error;
    ASSERT_TRUE(inputscript::ParseInputScript("wait 1000\n"
                                              "click 5 5   # passes before the capture: not captured\n"
                                              "wait 1000\n"
                                              "move 3 3    # makes no pass\n"
                                              "capture first\n"
                                              "click 5 5\n"
                                              "capture second\n",
                                              "script", script, error))
        << error;
    const std::unique_ptr<inputscript::ScriptRunner> runner = m_host.NewScriptRunner({});
    std::vector<std::int64_t> flagged;
    int passes = 0;
    runner->beforePass = [&](bool frameMayBeCaptured) {
        ++passes;
        if (frameMayBeCaptured)
            flagged.push_back(runner->ElapsedMs());
    };
    runner->captureSink = [](const std::string&, const platform::gfx::PixelBuffer&) { return true; };
    EXPECT_EQ(runner->Run(script).outcome, Outcome::ScriptEnded);
    // 50 passes, the click's, 50 more ending at 2020 ms, the second click's at 2020 ms: the
    // captured wait's passes from 500 ms before its end on.
    EXPECT_EQ(passes, 102);
    std::vector<std::int64_t> expected;
    for (std::int64_t at = 1520; at <= 2020; at += 20)
        expected.push_back(at);
    EXPECT_EQ(flagged, expected);
}

TEST_F(ScriptRunTest, FailedStepsEndTheRunWithTheirStatusAndNameTheLine) {
    struct Case {
        const char* what;
        std::string script;
        int frameMs;
        Outcome outcome;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"expect", "when scene 15\n\nexpect scene 2\nwait 100\n", 20, Outcome::ExpectFailed, 3,
         "script:3: expect scene failed: the current scene is 15"},
        {"when times out", "# never requested\nwhen scene 2\n", 1000, Outcome::WhenTimedOut, 4,
         "script:2: when scene timed out: the current scene is 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.Options().frameMs = c.frameMs;
        Start();
        const GameHost::ScriptRun run = Run(c.script);
        EXPECT_EQ(run.result.outcome, c.outcome);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(m_stderr.rfind(c.message, 0), 0u) << m_stderr;
        EXPECT_EQ(std::count(m_stderr.begin(), m_stderr.end(), '\n'), 1) << m_stderr;
        if (c.outcome == Outcome::WhenTimedOut) {
            // 120 s of game time, and not a pass more.
            EXPECT_GE(run.result.elapsedMs, inputscript::kWhenTimeoutMs);
            EXPECT_LT(run.result.elapsedMs, inputscript::kWhenTimeoutMs + 2 * c.frameMs);
        }
        m_host.Shutdown();
    }
}

TEST_F(ScriptRunTest, GameThatEndsDuringTheScriptGivesItsOwnExitCode) {
    Start();
    m_log.onUpdate = [](int id, std::uint32_t) {
        if (id == kSceneLogos)
            GetGame()->Quit(-1);
    };
    const GameHost::ScriptRun run = Run("wait 100\nexpect scene 3\n");
    EXPECT_EQ(run.result.outcome, Outcome::GameQuit);
    EXPECT_EQ(run.result.line, 1);
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(m_host.Shutdown(), -1);
}

// The start request: once start-up is done (after the logos hand over, when they exist) the
// game stores the value and goes to the scene as the level before it would, with a fresh
// profile made current when there is none.
TEST_F(ScriptRunTest, StartRequestGoesToItsSceneAfterStartUpWithAProfile) {
    struct Case {
        const char* what;
        bool logos;
        bool profile;
    };
    const Case cases[] = {
        {"logos hand over to the main menu first", true, false},
        {"no logos, a profile already there", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path profiles = m_host.UserFolder(testsupport::kStartableTitle) / CProfilesData::kFileName;
        fs::remove(profiles);
        if (c.logos) {
            testsupport::RegisterTestScenes(m_log);
            m_log.onUpdate = [](int id, std::uint32_t) {
                if (id == kSceneLogos)
                    GetGame()->Command(kCmdGoToSceneFirstLoading, kSceneMainMenu);
            };
        } else {
            SceneRegistry::Instance().Unregister(kSceneLogos);
            m_log.onUpdate = nullptr;
        }
        Start(c.profile ? "fullscreen=\"0\" music_volume=\"33\"" : "");
        m_log.Take();
        GameHost::ScriptHooks hooks;
        hooks.settings.start = inputscript::StartRequest{kSceneLevel001, 7};
        const GameHost::ScriptRun run = Run("when scene 2\nexpect scene 2\n", hooks);
        EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded) << m_stderr;
        EXPECT_EQ(run.status, 0);

        EGame& game = m_host.Game();
        EXPECT_EQ(game.Command(kCmdGetSceneParameter, 0), 7);
        // The wait ends once the level has drawn its first frame, so that a capture there shows
        // it and not the loading screen.
        const auto* level = dynamic_cast<const testsupport::TestScene*>(game.GetCurrentScene());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->renders, 1);
        const std::vector<std::string> built = m_log.Take({"msg", "init", "pause", "load", "delete"});
        std::vector<std::string> expected = {"new 1 title=Town", "new 2", "current 2"};
        if (c.logos)
            expected.insert(expected.begin(), {"new 15", "new 22", "new 14", "current 14"});
        EXPECT_EQ(built, expected);

        // The profile the level plays under is current and saved.
        ASSERT_NE(game.GetCurrentProfile(), nullptr);
        EXPECT_EQ(game.GetProfiles().GetCount(), 1);
        EXPECT_EQ(game.GetCurrentSettings().musicVolume, c.profile ? 33 : ProfileSettings{}.musicVolume);
        const std::string saved = testsupport::ReadFileText(profiles);
        EXPECT_NE(saved.find("current_profile"), std::string::npos) << saved;
        EXPECT_EQ(c.profile, saved.find("music_volume=\"33\"") != std::string::npos) << saved;
        m_host.Shutdown();
    }
}

// The game program itself, headless in the demo game folder, with the script and settings
// the environment names.
using testsupport::ProgramRun;

ProgramRun RunGameProgram(const testsupport::TempDir& home, const std::string& environment,
                          const fs::path& gameFolder = testsupport::BuiltDemoGame()) {
    return testsupport::RunGameProgram(VORREL_GAME_EXE, home.Path(), environment, gameFolder);
}

// The real game on the demo content reaches the main menu, and writes nothing to stderr on the
// way; without the intro clip it says so once and gets there all the same.
TEST(GameProgramScript, ReachesTheMainMenuWithOrWithoutTheIntroClip) {
    testsupport::TempDir noClip;
    fs::copy(testsupport::BuiltDemoGame(), noClip.Path(), fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(noClip.Path() / "data/video_eng/intro.avi"));
    struct Case {
        const char* what;
        fs::path folder;
        std::string err;
    };
    const Case cases[] = {
        {"with the clip", testsupport::BuiltDemoGame(), ""},
        {"without the clip", noClip.Path(), "warning: video clip data/video_eng/intro.avi not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir home;
        const fs::path script = home.WriteFile("script.txt", testsupport::ScriptToTheMainMenu() + "expect scene 14\n");
        const ProgramRun run = RunGameProgram(home, "VORREL_INPUT_SCRIPT='" + script.string() + "'", c.folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.err);
    }
}

// The end-to-end scripts that start the demo game from nothing run in the game program as they
// do in-process: they end as there, write nothing to stderr, and capture the frames of the
// golden images the in-process runs compare (which are drawn there both ways).
TEST(GameProgramScript, EndToEndScriptsOfAFirstRunBehaveAsInProcess) {
    const fs::path scripts = VORREL_E2E_SCRIPTS;
    struct Case {
        std::vector<const char*> scripts; // run one after the other in one game
        std::vector<std::string> captures;
    };
    const Case cases[] = {
        {{"startup_quick.txt"}, {}},
        {{"startup_walk.txt"}, {"e2e_startup_logo_fading", "e2e_startup_first_loading_loaded"}},
        {{"startup_quick.txt", "frontend_profiles.txt"},
         {"frontend_new_profile", "frontend_main", "frontend_options", "frontend_players", "frontend_credits"}},
        {{"chain_new_game.txt"}, {}},
        {{"walk_new_game.txt"}, {"e2e_walk_menu_over_level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scripts.back());
        testsupport::TempDir home;
        std::string text;
        for (const char* name : c.scripts)
            text += testsupport::ReadFileText(scripts / name);
        const fs::path script = home.WriteFile("script.txt", text);
        const fs::path captures = home.Path() / "captures";
        const ProgramRun run = RunGameProgram(home, "VORREL_INPUT_SCRIPT='" + script.string() +
                                                        "' VORREL_CAPTURE_DIR='" + captures.string() + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const std::string& name : c.captures) {
            SCOPED_TRACE(name);
            platform::gfx::PixelBuffer frame;
            platform::gfx::PixelBuffer golden;
            ASSERT_TRUE(platform::gfx::DecodeImageFile(captures / (name + ".png"), frame));
            ASSERT_TRUE(platform::gfx::DecodeImageFile(fs::path(VORREL_GOLDEN_DIR) / (name + ".png"), golden));
            EXPECT_EQ(frame.width, golden.width);
            EXPECT_EQ(frame.height, golden.height);
            EXPECT_TRUE(frame.pixels == golden.pixels);
        }
    }
}

TEST(GameProgramScript, RunsTheScriptHeadlessAndWritesItsCaptures) {
    testsupport::TempDir home;
    const fs::path script = home.WriteFile("script.txt", "wait 100\nexpect scene 15\ncapture first\n"
                                                         "click 512 384\nwait 60\ncapture later\n");
    const fs::path captures = home.Path() / "captures" / "run";
    // A script run is headless whatever VORREL_HEADLESS says.
    const ProgramRun run = RunGameProgram(home, "VORREL_INPUT_SCRIPT='" + script.string() + "' VORREL_CAPTURE_DIR='" +
                                                    captures.string() + "' VORREL_HEADLESS=0 VORREL_FRAME_MS=10");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* name : {"first", "later"}) {
        platform::gfx::PixelBuffer frame;
        ASSERT_TRUE(platform::gfx::DecodeImageFile(captures / (std::string(name) + ".png"), frame)) << name;
        EXPECT_EQ(frame.width, 1024);
        EXPECT_EQ(frame.height, 768);
    }
}

TEST(GameProgramScript, ExitStatusSaysHowTheRunEnded) {
    struct Case {
        const char* what;
        std::optional<std::string> script;
        std::string environment;
        int status;
        std::string message; // a line of stderr starts with it
    };
    const Case cases[] = {
        {"script ends", "wait 40\n", "", 0, ""},
        // Closing the window at the main menu asks whether to quit; yes ends the game.
        {"the game ends first: its own status",
         testsupport::ScriptToTheMainMenu() + "close\nwait 500\nclick 747 480\nwait 500\nexpect scene 3\n", "", 0, ""},
        // In full screen, as the game starts without a profile: the waits end on their times all the same.
        {"expect fails", "wait 100\nwait 100\nwait 35\nexpect scene 3\n", "", 3,
         "S:4: expect scene failed: the current scene is 15 at 235 ms"},
        {"when times out", "when scene 2\n", "VORREL_FRAME_MS=1000", 4, "S:1: when scene timed out"},
        {"script does not parse", "wait 40\nwalk 1 2\n", "", 2, "S:2: unknown step 'walk'"},
        {"no such script", std::nullopt, "", 2, "S: cannot read the input script"},
        {"bad frame time", "wait 40\n", "VORREL_FRAME_MS=0", 2, "VORREL_FRAME_MS=0:"},
        {"bad start request", "wait 40\n", "VORREL_START=level", 2, "VORREL_START=level:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir home;
        const fs::path script = home.Path() / "script.txt";
        if (c.script)
            home.WriteFile("script.txt", *c.script);
        const ProgramRun run = RunGameProgram(home, "VORREL_INPUT_SCRIPT='" + script.string() + "' " + c.environment);
        EXPECT_EQ(run.status, c.status) << run.err;
        std::string message = c.message;
        if (message.starts_with("S"))
            message.replace(0, 1, script.string());
        if (!message.empty()) {
            EXPECT_TRUE(run.err.starts_with(message) || run.err.find("\n" + message) != std::string::npos) << run.err;
        }
    }
}

} // namespace
