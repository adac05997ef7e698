#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// Sound output: a software mixer fed with decoded samples (whole files held in memory) and
// streams (files on disk decoded while they play). Everything is mixed at 44100 Hz stereo
// into 32-bit floats.
//
// A channel is a sample voice or a stream; all channel calls take its handle. Handle 0 is
// never valid. A handle of something freed or taken over stays invalid for good, so calls
// on it fail harmlessly (false).
namespace platform::audio {

using Handle = std::uint32_t;

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
// Sample rates a sample or stream may have; files outside are refused (a rate far above the
// output's makes every mix call read a mountain of source frames, one far below it a mountain of
// output frames).
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
// Playbacks one sample keeps at once unless the caller asks otherwise.
constexpr int kDefaultSampleVoices = 3;

// The mixer core. Owns no device: whoever drives it calls Mix. Every call is guarded by one
// internal lock, so the audio thread and the game thread may use it together.
class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Decodes a whole WAV or Ogg Vorbis file held in memory (the caller keeps ownership of
    // the bytes; the mixer keeps its own decoded copy). At most maxVoices playbacks of the
    // sample sound at once. 0 when the bytes cannot be decoded, hold no sound or have a sample
    // rate outside kMinSampleRate..kMaxSampleRate. problem (when given) says why; when the load
    // succeeds it holds a warning about a damaged file that plays what it holds (a WAV cut
    // short), or is empty.
    Handle LoadSample(const void* data, std::size_t size, int maxVoices, bool loop, std::string* problem = nullptr);
    // A voice for a new playback of the sample, stopped at position 0, volume 1, with the
    // sample's loop flag. A voice that is neither playing nor paused is reused first;
    // when all are busy the one that has played longest is taken over (its old handle
    // becomes invalid). 0 for a bad sample handle.
    Handle SampleChannel(Handle sample);
    // Frees the sample and all its voices.
    bool FreeSample(Handle sample);

    // Opens a file for streaming; it is decoded bit by bit while it plays. 0 when the file
    // cannot be opened or decoded, or is refused as LoadSample refuses; problem as there.
    Handle OpenStream(const std::filesystem::path& file, bool loop, std::string* problem = nullptr);
    bool FreeStream(Handle stream);

    // Starts or resumes the channel from where it is. A channel that ran to its end, or
    // restart, starts from the beginning.
    bool Play(Handle channel, bool restart = false);
    // Stops and keeps the position.
    bool Stop(Handle channel);
    // Fails when the channel is not playing.
    bool Pause(Handle channel);
    bool Rewind(Handle channel);
    // True only while the channel is producing sound (not stopped, paused or ended).
    bool IsActive(Handle channel) const;
    bool IsPaused(Handle channel) const;
    // Linear volume, clamped to 0..1; takes effect at the next mixed frame.
    bool SetVolume(Handle channel, float volume);
    bool GetVolume(Handle channel, float& volume) const;
    bool SetLoop(Handle channel, bool loop);

    // Frees every sample and stream.
    void Clear();

    // Fills out with frames interleaved stereo frames: the sum of every playing channel.
    // Not clipped.
    void Mix(float* out, int frames);
    // Moves every playing channel on by frames as Mix does (ends, loops and takeovers come
    // alike) without making the sound: for output nobody hears. A stream mixed after it goes on
    // from the same place.
    void Advance(int frames);

    // Holds the mixer lock across several calls, so the audio thread never mixes a state
    // half way through (for example a playback started before its volume is set).
    void Lock();
    void Unlock();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The process-wide output. StartOutput opens the output of the running back end (a real device
// for Sdl, none for Headless, where the caller pumps Mix). Nothing starts it implicitly.
// When it is not started, or starting failed, every call below fails harmlessly: loads
// return 0, channel calls false, and Mix gives silence.
bool StartOutput();
// Closes the device and frees every sample and stream. Harmless when not started.
void StopOutput();
bool IsOutputStarted();

Handle LoadSample(const void* data, std::size_t size, int maxVoices, bool loop, std::string* problem = nullptr);
Handle SampleChannel(Handle sample);
bool FreeSample(Handle sample);
// contentPath is relative to the game folder, '\\' or '/' separated, and is found
// case-insensitively.
Handle OpenStream(std::string_view contentPath, bool loop, std::string* problem = nullptr);
bool FreeStream(Handle stream);
bool Play(Handle channel, bool restart = false);
bool Stop(Handle channel);
bool Pause(Handle channel);
bool Rewind(Handle channel);
bool IsActive(Handle channel);
bool SetVolume(Handle channel, float volume);
bool GetVolume(Handle channel, float& volume);
bool SetLoop(Handle channel, bool loop);
// Mixes the started output by hand (the headless back end's only consumer). False, with
// silence in out, when not started.
bool Mix(float* out, int frames);
// Mixer::Advance on the started output; false when not started.
bool Advance(int frames);

// Holds the output's mixer lock for its lifetime; does nothing when not started.
class ScopedLock {
public:
    ScopedLock();
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mixer* m_mixer;
};

} // namespace platform::audio
