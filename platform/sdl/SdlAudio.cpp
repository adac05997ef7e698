#include "../src/AudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform::audio::detail {
namespace {

// The sound system's libraries write their own lines to stderr when there is no device (ALSA
// several); while it is set up they go nowhere, and the one line that counts is ours.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (m_saved < 0)
            return;
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    bool Open(Mixer& mixer) override {
        std::string problem;
        {
            const QuietStderr quiet;
            OpenDevice(mixer, problem);
        }
        if (m_device == 0) {
            std::fprintf(stderr, "platform: %s; the game runs silent\n", problem.c_str());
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
    // Leaves the subsystem stopped when no device opens; problem says why.
    void OpenDevice(Mixer& mixer, std::string& problem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = std::string("the audio system does not start (") + SDL_GetError() + ")";
            return;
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
            problem = std::string("no audio device opens (") + SDL_GetError() + ")";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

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
