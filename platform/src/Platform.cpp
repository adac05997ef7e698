/*
 * Keeps the one running backend and brings the rest of the platform up and down around it. Init
 * publishes the backend only once it has started, then tells the graphics and cursor code.
 * Shutdown runs the other way: the cursor code hears first, while ActiveBackend still gives the
 * backend, and the signals are put back after the backend is gone.
 */
#include "platform/Platform.h"

#include "Backend.h"
#include "GraphicsInternal.h"
#include "SessionEnd.h"
#include "SystemCursorInternal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {
std::unique_ptr<detail::Backend> g_backend;
}

detail::Backend* detail::ActiveBackend() {
    return g_backend.get();
}

bool Init(BackendKind kind) {
    if (g_backend) {
        std::fprintf(stderr, "platform: already initialised\n");
        return false;
    }
    auto backend = kind == BackendKind::Sdl ? detail::MakeSdlBackend() : detail::MakeHeadlessBackend();
    // SDL would make a quit of SIGTERM and SIGINT, which the game takes for the window's close
    // button; they end the session instead. SDL forgets its hints when it shuts down.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Installed ahead of Start, so a signal that comes while the backend starts is noted as a
    // request; a failed start must undo this.
    detail::InstallSessionEndSignals();
    if (!backend->Start()) {
        detail::RestoreSessionEndSignals();
        return false;
    }
    g_backend = std::move(backend);
    gfx::detail::SetRealBackendRunning(kind == BackendKind::Sdl);
    cursor::detail::OnPlatformStarted();
    return true;
}

void Shutdown() {
    if (!g_backend)
        return;
    cursor::detail::OnPlatformStopping();
    g_backend->Stop();
    g_backend.reset();
    detail::RestoreSessionEndSignals();
    gfx::detail::SetRealBackendRunning(false);
}

void TakeOverSessionEndSignals() {
    detail::InstallSessionEndSignalsForTheProgram();
}

bool IsInitialised() {
    return g_backend != nullptr;
}

BackendKind CurrentBackend() {
    // Headless is also the answer with no backend at all; IsInitialised tells the two apart.
    return g_backend ? g_backend->Kind() : BackendKind::Headless;
}

BackendKind DefaultBackend() {
    const char* forced = std::getenv("VORREL_HEADLESS");
    // Unset, empty and exactly "0" force nothing; any other value, even "false", wins over a
    // display.
    if (forced && *forced && std::strcmp(forced, "0") != 0)
        return BackendKind::Headless;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
        return BackendKind::Sdl;
    return BackendKind::Headless;
}

} // namespace platform
