#include "../src/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace platform::audio::detail {
namespace {

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    bool Open(Mixer& mixer) override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "platform: cannot start SDL audio: %s\n", SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = kOutputRate;
        want.format = AUDIO_F32SYS;
        want.channels = kOutputChannels;
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware wants.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0) {
            std::fprintf(stderr, "platform: cannot open an audio device: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void Close() override {
        if (m_device == 0)
            return;
        // After a full SDL_Quit the device is gone already.
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
            SDL_CloseAudioDevice(m_device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        m_device = 0;
    }

private:
    static void SDLCALL Callback(void* user, Uint8* stream, int len) {
        auto* out = reinterpret_cast<float*>(stream);
        const int frames = len / static_cast<int>(sizeof(float) * kOutputChannels);
        static_cast<Mixer*>(user)->Mix(out, frames);
        for (int i = 0; i < frames * kOutputChannels; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    SDL_AudioDeviceID m_device = 0;
};

} // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

} // namespace platform::audio::detail
