#pragma once

#include "platform/Audio.h"

#include <memory>

namespace platform::audio::detail {

// Whatever pulls mixed sound out of the mixer: a real device, or nothing at all.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The mixer outlives the device: Close runs before it goes away.
    virtual bool Open(Mixer& mixer) = 0;
    virtual void Close() = 0;
};

std::unique_ptr<AudioDevice> MakeSdlAudioDevice();
std::unique_ptr<AudioDevice> MakeHeadlessAudioDevice();

} // namespace platform::audio::detail
