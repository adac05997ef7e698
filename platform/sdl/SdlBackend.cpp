/*
 * Starts and stops SDL for the real back end; audio is not started here, because the audio device
 * brings up that subsystem itself.
 */
#include "../src/Backend.h"

#include <SDL.h>

#include <cstdio>

namespace platform::detail {
namespace {

class SdlBackend final : public Backend {
public:
    BackendKind Kind() const override { return BackendKind::Sdl; }

    bool Start() override {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            std::fprintf(stderr, "platform: cannot start SDL: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }

    // Ends every subsystem at once, so an audio device closed later skips its own SDL calls.
    void Stop() override { SDL_Quit(); }
};

} // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
    return std::make_unique<SdlBackend>();
}

} // namespace platform::detail
