#include "engine/core/GameBoot.h"
#include "game/GameLayer.h"
#include "platform/Environment.h"
#include "platform/Platform.h"
#include "tools/input_script/RunInputScript.h"

int main() {
    // Before anything slow: a session that ends during start-up must not kill the game mid-way.
    platform::TakeOverSessionEndSignals();
    BootOptions options;
    options.backend = platform::DefaultBackend();
    options.registerGameLayer = &game::RegisterGameLayer;
    // VORREL_EXIT_AFTER_FIRST_FRAME=1 ends the game after its first frame: start-up timing.
    if (platform::GetEnvironment("VORREL_EXIT_AFTER_FIRST_FRAME") == "1")
        options.frameLimit = 1;
    options.developerMode = IsDeveloperSwitchOn(platform::GetEnvironment("VORREL_DEVELOPER"));
    // VORREL_DEVELOPER=1 turns on the developer switch (shortcuts that can cost a save).
    // VORREL_INPUT_SCRIPT names an input script: the game runs it headless on a hand-driven
    // clock (test runs; see the README).
    if (const auto status = inputscript::RunInputScriptFromEnvironment(options, &platform::GetEnvironment))
        return *status;
    return RunGame(options);
}
