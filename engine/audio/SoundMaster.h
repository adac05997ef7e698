#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One sound file known to the sound master: a sample decoded from the pack, or a stream
// read from disk while it plays. Channel operations act on the record's handle: the stream
// itself, or the sample's most recent playback.
struct SoundRecord {
    std::u16string path;
    std::uint32_t stream = 0;
    std::uint32_t sample = 0;
    std::uint32_t channel = 0;
    bool isStream = false;
    bool loop = false;
    bool paused = false;
    int fadeState = 0; // 0 none, 1 towards fadeTo, 2 out and then stop
    bool startPending = false;
    std::uint32_t fadeStart = 0;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    std::uint32_t fadeDuration = 1000;
    float volume = 1.0f; // given to every new playback of a sample

    std::uint32_t Handle() const { return isStream ? stream : channel; }
    void Start();
    void StopChannel();
    void PauseChannel();
    void SetChannelVolume(float v);
    float GetChannelVolume() const;
    void SetChannelLoop(bool loop);
    void Rewind();
    void ReleaseHandle();
    bool IsChannelPlaying() const;
    bool IsFreed() const { return stream == 0 && sample == 0; }
};

// The table of every loaded sound, addressed by index. A freed record keeps its slot and
// index until FreeAll; loading the same path again fills it.
class ESoundMaster {
public:
    ESoundMaster() = default;
    virtual ~ESoundMaster();
    ESoundMaster(const ESoundMaster&) = delete;
    ESoundMaster& operator=(const ESoundMaster&) = delete;

    // Starts the sound output. When it fails the game runs on silent: every later call does
    // nothing harmful.
    bool Init();
    // Index of the record for "data\\sfx\\" + name, or -1. Samples come from the pack, streams
    // from disk.
    int Load(std::u16string_view name, bool stream, bool loop);
    // fadeMs -1 means 1000 ms; 0 applies at once.
    bool Play(int index, bool fadeIn, int fadeMs);
    void Stop(int index, bool fadeOut, int fadeMs);
    // Play resumes: a stream where it stopped, a sample with a new playback.
    void Pause(int index);
    void SetVolume(int index, float volume, bool fade);
    float GetVolume(int index);
    void SetLoop(int index, bool loop);
    bool IsPlaying(int index);
    bool IsPaused(int index);
    // False only for an index outside the table.
    bool Free(int index);
    // Frees everything and stops the sound output.
    void FreeAll();
    // Advances the fades to the game time now (ms).
    void Update(std::uint32_t now);

    int Count() const { return static_cast<int>(m_records.size()); }
    // The record at index, freed or not; null outside the table.
    const SoundRecord* Record(int index) const;

private:
    // The record at index unless the index is bad or the record freed.
    SoundRecord* Live(int index);
    // Moves a fade to its end at once.
    void FinishFade(int index);
    static std::uint32_t FadeLength(int fadeMs);

    std::vector<SoundRecord> m_records;
};

ESoundMaster& GlobalSoundMaster();
