#pragma once

#include "platform/Platform.h"

#include <memory>

// What differs between the real and the headless back end. Each later facility (graphics,
// audio, video, input) adds its own hooks here and implements them in sdl/ and headless/.
namespace platform::detail {

class Backend {
public:
    virtual ~Backend() = default;
    virtual BackendKind Kind() const = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

std::unique_ptr<Backend> MakeSdlBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();

// The running back end, null before Init and after Shutdown.
Backend* ActiveBackend();

} // namespace platform::detail
