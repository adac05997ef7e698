#include "../src/Backend.h"

#include <SDL.h>

#include <cstdio>

namespace platform::detail {
namespace {

// Runs SDL on its dummy drivers: no window appears, no sound is played, and drawing goes
// to the software renderer in memory.
class HeadlessBackend final : public Backend {
public:
    BackendKind Kind() const override { return BackendKind::Headless; }

    bool Start() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            std::fprintf(stderr, "platform: cannot start headless SDL: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }

    void Stop() override { SDL_Quit(); }
};

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace platform::detail
