#include "engine/core/GameBoot.h"
#include "game/GameLayer.h"
#include "platform/Environment.h"

int main() {
    BootOptions options;
    options.backend = platform::DefaultBackend();
    options.registerGameLayer = &game::RegisterGameLayer;
    // VORREL_EXIT_AFTER_FIRST_FRAME=1 ends the game after its first frame: start-up timing.
    if (platform::GetEnvironment("VORREL_EXIT_AFTER_FIRST_FRAME") == "1")
        options.frameLimit = 1;
    return RunGame(options);
}
