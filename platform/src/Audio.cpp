/*
 * Holds the one mixer and the output device that plays it, and forwards the audio calls to that
 * mixer. StartOutput sets both pointers together and StopOutput clears both, so testing g_mixer
 * answers for the pair. While it is null, calls that return a handle give 0, those that return a
 * bool give false, and Mix writes silence.
 */
#include "platform/Audio.h"

#include "AudioDevice.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace platform::audio {
namespace {

// Plain pointers on purpose: they need no destructor at exit, so an engine object that
// stops the output from its own destructor finds them still valid (or null).
Mixer* g_mixer = nullptr;
detail::AudioDevice* g_device = nullptr;

} // namespace

bool StartOutput() {
    if (g_mixer)
        return true;
    auto mixer = std::make_unique<Mixer>();
    auto device =
        CurrentBackend() == BackendKind::Sdl ? detail::MakeSdlAudioDevice() : detail::MakeHeadlessAudioDevice();
    // The device is given a reference to the mixer, so the mixer is made first. If Open fails,
    // both are destroyed here and the globals stay null, so a later call can try again.
    if (!device->Open(*mixer))
        return false;
    g_mixer = mixer.release();
    g_device = device.release();
    return true;
}

void StopOutput() {
    if (!g_mixer)
        return;
    // Closing comes first: the SDL device's callback mixes through this mixer, and may no longer
    // run once the mixer is deleted.
    g_device->Close();
    delete g_device;
    g_device = nullptr;
    delete g_mixer;
    g_mixer = nullptr;
}

bool IsOutputStarted() {
    return g_mixer != nullptr;
}

Handle LoadSample(const void* data, std::size_t size, int maxVoices, bool loop, std::string* problem) {
    if (problem)
        problem->clear();
    return g_mixer ? g_mixer->LoadSample(data, size, maxVoices, loop, problem) : 0;
}

Handle SampleChannel(Handle sample) {
    return g_mixer ? g_mixer->SampleChannel(sample) : 0;
}

bool FreeSample(Handle sample) {
    return g_mixer && g_mixer->FreeSample(sample);
}

Handle OpenStream(std::string_view contentPath, bool loop, std::string* problem) {
    if (problem)
        problem->clear();
    if (!g_mixer)
        return 0;
    const auto file = files::FindLooseFile(contentPath);
    if (!file) {
        if (problem)
            *problem = "file not found";
        return 0;
    }
    return g_mixer->OpenStream(*file, loop, problem);
}

bool FreeStream(Handle stream) {
    return g_mixer && g_mixer->FreeStream(stream);
}
bool Play(Handle channel, bool restart) {
    return g_mixer && g_mixer->Play(channel, restart);
}
bool Stop(Handle channel) {
    return g_mixer && g_mixer->Stop(channel);
}
bool Pause(Handle channel) {
    return g_mixer && g_mixer->Pause(channel);
}
bool Rewind(Handle channel) {
    return g_mixer && g_mixer->Rewind(channel);
}
bool IsActive(Handle channel) {
    return g_mixer && g_mixer->IsActive(channel);
}
bool SetVolume(Handle channel, float volume) {
    return g_mixer && g_mixer->SetVolume(channel, volume);
}
bool GetVolume(Handle channel, float& volume) {
    return g_mixer && g_mixer->GetVolume(channel, volume);
}
bool SetLoop(Handle channel, bool loop) {
    return g_mixer && g_mixer->SetLoop(channel, loop);
}

bool Mix(float* out, int frames) {
    if (g_mixer) {
        g_mixer->Mix(out, frames);
        return true;
    }
    // A frame holds one float for each output channel, hence the product; a null buffer is left
    // alone.
    for (int i = 0; out && i < frames * kOutputChannels; ++i)
        out[i] = 0.0f;
    return false;
}

bool Advance(int frames) {
    if (!g_mixer)
        return false;
    g_mixer->Advance(frames);
    return true;
}

// Keeps the mixer it locked, so the destructor unlocks that one or none, whatever g_mixer holds by
// then. StopOutput must not run meanwhile, as it deletes the mixer.
ScopedLock::ScopedLock() : m_mixer(g_mixer) {
    if (m_mixer)
        m_mixer->Lock();
}

ScopedLock::~ScopedLock() {
    if (m_mixer)
        m_mixer->Unlock();
}

} // namespace platform::audio
