/*
 * Reports a cue's group volume and replays the cue at random intervals. Each repeat takes two
 * steps across Update calls: one stamps the time and draws a pause, a later one plays the sound
 * through the sound master and clears the stamp.
 */
#include "engine/audio/SfxItem.h"

#include "engine/audio/SoundCueHost.h"
#include "engine/audio/SoundMaster.h"
#include "engine/data/Random.h"

CSfxItem::CSfxItem(int sound, bool loop, int group, bool freeOnClear)
    : m_group(group), m_sound(sound), m_loop(loop), m_freeOnClear(freeOnClear) {}

void CSfxItem::Update(std::uint32_t now) {
    if (m_randomRepeat && m_playing)
        UpdateRandomRepeat(now);
}

void CSfxItem::SetRandomRepeat(std::uint32_t minimumMs, std::uint32_t rangeMs) {
    m_repeatMinimum = minimumMs;
    m_repeatRange = rangeMs;
    m_randomRepeat = true;
}

float CSfxItem::GetGroupVolume() const {
    if (m_group < kEffects || m_group > kMusic)
        return 1.0f;
    ISoundCueHost* host = GetSoundCueHost();
    return host ? static_cast<float>(host->GroupVolumePercent(m_group)) / 100.0f : 1.0f;
}

void CSfxItem::UpdateRandomRepeat(std::uint32_t now) {
    if (m_repeatStart == -1) {
        m_repeatStart = static_cast<int>(now);
        // With a minimum of 2000, a range of 2000 and a draw of 0.5 the pause is 3000 ms, counted
        // from this update and not from the end of the sound.
        m_repeatDelay = static_cast<std::uint32_t>(static_cast<float>(m_repeatMinimum) +
                                                   RandomUnit() * static_cast<float>(m_repeatRange));
        return;
    }
    if (now - static_cast<std::uint32_t>(m_repeatStart) > m_repeatDelay) {
        ESoundMaster& master = GlobalSoundMaster();
        master.SetVolume(m_sound, GetGroupVolume(), false);
        master.Play(m_sound, false, -1);
        m_repeatStart = -1;
    }
}
