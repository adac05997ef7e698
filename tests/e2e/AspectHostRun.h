#pragma once

// What the aspect-host runs share: the real game object booted in-process and headless on the
// generated demo game folder with level 2 registered by the test behind the front-end stand-ins,
// an input script run to its end, the host's log and the run's captures against golden PNGs.
#include "tests/game/support/AspectHostScene.h"
#include "tests/support/GameHost.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace aspectrun {

// Boots the host on the demo game with the runs' profile; registerLevel registers level 2 after
// the game layer and the stand-ins. False (the test failed) when the demo game is missing or the
// game does not start.
bool StartOnDemo(testsupport::GameHost& host, const std::function<void()>& registerLevel);

// Runs the named script from the scripts folder and expects it to end with a clean status.
testsupport::GameHost::ScriptRun RunToItsEnd(testsupport::GameHost& host, const char* script);

// The aspect host current after a run; null when something else is.
const AspectHostScene* CurrentLevel(testsupport::GameHost& host);

// The host's log lines that start with one of the prefixes, in order.
std::vector<std::string> LogLines(const AspectHostScene& level, std::initializer_list<std::string_view> prefixes);

// Expects exactly the named captures, each matching its golden frame.
void ExpectGoldenCaptures(const testsupport::GameHost::ScriptRun& run, const std::vector<const char*>& names);

} // namespace aspectrun
