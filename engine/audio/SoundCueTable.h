#pragma once

#include "engine/audio/SfxItem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Flag bits of SoundCueTable::AddCue.
enum SoundCueFlags : int {
    kCueStream = 0x01,   // streamed from disk instead of a sample from the pack
    kCueAutoplay = 0x02, // plays at the table's next update
    kCueLoop = 0x04,
    kCueEffects = 0x08,     // effects group; wins over kCueMusic
    kCueRepeatLong = 0x10,  // random repeat, 15 to 25 s apart
    kCueKeepOnClear = 0x20, // survives the table: neither stopped nor freed with it
    kCueRepeatShort = 0x40, // random repeat, 2 to 4 s apart; wins over kCueRepeatLong
    kCueMusic = 0x80,
};

// One row of a cue table written in code: the cue's name, its file (relative to "data\\sfx\\") and
// its SoundCueFlags.
struct SoundCueRow {
    std::u16string_view name;
    std::u16string_view file;
    int flags = 0;
};

struct DelayedCuePlay {
    std::u16string name;
    bool fade = false;
    int startTime = -1; // ms; -1 until the first update sees the record
    std::uint32_t delay = 0;
};

// The named sounds of one scene or scene part. Plays wait while the loading scene is current,
// may be delayed, and the table stops and frees its sounds when it goes away.
class SoundCueTable {
public:
    SoundCueTable();
    ~SoundCueTable();
    SoundCueTable(const SoundCueTable&) = delete;
    SoundCueTable& operator=(const SoundCueTable&) = delete;

    // fileName is relative to "data\\sfx\\"; flags are SoundCueFlags. The cue index, or -1
    // when the sound cannot be loaded (the name is then not registered).
    int AddCue(std::u16string_view cueName, std::u16string_view fileName, int flags);
    int FindCue(std::u16string_view cueName) const;
    // Only music fades; a playing cue restarts, a paused one resumes.
    bool Play(std::u16string_view cueName, bool fade = false, std::uint32_t delayMs = 0, int fadeMs = -1);
    // Only music fades out; other groups stop at once.
    void Stop(std::u16string_view cueName, bool fade = false, int fadeMs = -1);
    void Update(std::uint32_t now);
    // percent / 100 to every playing cue of the music group, and of the effects group when
    // effects is true, else of the sounds group.
    void ApplyVolumeSetting(int percent, bool effects);
    void FadeOutAll();
    // Stops every playing cue's sound (fading every group when fade); the cues stay marked
    // playing, so random repeats go on.
    void StopAllPlaying(bool fade);
    // Idempotent both ways: a second pause, or a resume without a pause, does nothing.
    void PauseAll(bool pause);
    // Stops and frees the sounds of every cue not kept on clear, and drops all cues.
    void StopAll();

    int CueCount() const { return static_cast<int>(m_cues.size()); }
    const CSfxItem* Cue(int index) const;

private:
    CSfxItem* CueAt(int index) const;
    void FlushDeferred();
    void UpdateDelayed(std::uint32_t now);
    // Whether another live table holds a cue on the sound, and whether one of those is marked
    // playing.
    void FindOtherUsers(int sound, bool& used, bool& playing) const;

    std::vector<std::unique_ptr<CSfxItem>> m_cues;
    std::map<std::u16string, int, std::less<>> m_names;
    std::vector<std::u16string> m_deferred;
    std::vector<DelayedCuePlay> m_delayed;
    std::vector<std::u16string> m_pausedNames;
};
