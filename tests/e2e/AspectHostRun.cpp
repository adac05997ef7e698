/*
 * Boots the demo game for a test, plays an input script on it and hands back what the test checks.
 * StartOnDemo has to succeed first; the ScriptRun from RunToItsEnd then feeds
 * ExpectGoldenCaptures, while CurrentLevel and LogLines read the live scene.
 */
#include "tests/e2e/AspectHostRun.h"
#include "tests/e2e/RunFolders.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace aspectrun {

namespace fs = std::filesystem;

namespace {
} // namespace

bool StartOnDemo(testsupport::GameHost& host, const std::function<void()>& registerLevel) {
    if (!host.UseBuiltDemoGame())
        return false;
    host.WriteProfile(e2e::kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
    // Captured by copy, since the host's options hold this callback beyond the reference
    // parameter's scope.
    host.Options().registerGameLayer = [registerLevel] {
        game::RegisterGameLayer();
        testsupport::RegisterFrontEndStandIns(kSceneLevel001);
        registerLevel();
    };
    const bool started = host.Start();
    // EXPECT, because gtest's ASSERT macros cannot be used in a function returning a value; the
    // caller stops on the false result.
    EXPECT_TRUE(started);
    return started;
}

testsupport::GameHost::ScriptRun RunToItsEnd(testsupport::GameHost& host, const char* script) {
    testsupport::GameHost::ScriptRun run = host.RunScriptFile(e2e::kScripts / script);
    EXPECT_EQ(run.result.outcome, inputscript::ScriptRunner::Outcome::ScriptEnded) << script;
    EXPECT_EQ(run.status, 0) << script;
    return run;
}

const AspectHostScene* CurrentLevel(testsupport::GameHost& host) {
    // The cast gives null for a scene of another type as well as for no scene.
    return dynamic_cast<const AspectHostScene*>(host.Game().GetCurrentScene());
}

std::vector<std::string> LogLines(const AspectHostScene& level, std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> lines;
    for (const std::string& line : level.log) {
        // A line matching several prefixes is kept once: "diary 1" passes for {"diary", "unread"},
        // "slide end 1" does not.
        if (std::any_of(prefixes.begin(), prefixes.end(),
                        [&](std::string_view prefix) { return line.starts_with(prefix); }))
            lines.push_back(line);
    }
    return lines;
}

void ExpectGoldenCaptures(const testsupport::GameHost::ScriptRun& run, const std::vector<const char*>& names) {
    testsupport::ExpectCapturedGoldens(run.captures, {names.begin(), names.end()});
}

} // namespace aspectrun
