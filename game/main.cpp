#include "engine/core/EntryPoint.h"
#include "game/GameLayer.h"

#include <cstdlib>
#include <string_view>

int main() {
    game::RegisterGameLayer();
    // VORREL_EXIT_AFTER_FIRST_FRAME=1 ends the game after its first frame: start-up timing.
    const char* exitAfterFirstFrame = std::getenv("VORREL_EXIT_AFTER_FIRST_FRAME");
    const int frameLimit = exitAfterFirstFrame && std::string_view(exitAfterFirstFrame) == "1" ? 1 : 0;
    return RunGame(platform::DefaultBackend(), frameLimit);
}
