#pragma once

#include <cstdint>

class SoundCueTable;

// One named cue of a sound cue table: a sound master index with its volume group, loop
// flag and optional random repeat.
class CSfxItem {
public:
    enum Group { kEffects = 0, kSounds = 1, kMusic = 2 };

    CSfxItem(int sound, bool loop, int group, bool freeOnClear);
    virtual ~CSfxItem() = default;
    virtual void Update(std::uint32_t now);

    void SetRandomRepeat(std::uint32_t minimumMs, std::uint32_t rangeMs);
    // The player's volume of the cue's group, 0..1; 1 for a group that does not exist.
    float GetGroupVolume() const;

    int Sound() const { return m_sound; }
    int GroupId() const { return m_group; }
    bool Loop() const { return m_loop; }
    bool FreeOnClear() const { return m_freeOnClear; }
    bool IsPlaying() const { return m_playing; }
    bool RandomRepeat() const { return m_randomRepeat; }
    std::uint32_t RepeatMinimum() const { return m_repeatMinimum; }
    std::uint32_t RepeatRange() const { return m_repeatRange; }
    // Length of the pause being waited out; meaningful once a pause was picked.
    std::uint32_t RepeatDelay() const { return m_repeatDelay; }

private:
    friend class SoundCueTable;
    void UpdateRandomRepeat(std::uint32_t now);

    std::uint32_t m_repeatMinimum = 0;
    std::uint32_t m_repeatRange = 0;
    int m_repeatStart = -1; // -1: no pause picked yet
    std::uint32_t m_repeatDelay = 0;
    int m_group = kSounds;
    int m_sound = -1;
    bool m_loop = false;
    bool m_randomRepeat = false;
    bool m_freeOnClear = true;
    bool m_playing = false;
};
