/*
 * Plays a scene's sounds by name, turning cue names into sound master indexes. Play starts a cue
 * at once or queues it: by name while the loading scene is current, with a timer when a delay is
 * given. Update sends what is due back through Play, then runs the random repeats. m_playing
 * records what the table started and has not stopped, even after a one-shot has run out; what is
 * audible is asked of the master. Tables can share a master index, so StopAll consults the other
 * live tables before freeing.
 */
#include "engine/audio/SoundCueTable.h"

#include "engine/audio/SoundCueHost.h"
#include "engine/audio/SoundMaster.h"

#include <algorithm>

namespace {

// Every table alive, so that a table going away can see which of its sounds others still use.
std::vector<const SoundCueTable*>& LiveTables() {
    static std::vector<const SoundCueTable*> tables;
    return tables;
}

bool LoadingSceneCurrent() {
    ISoundCueHost* host = GetSoundCueHost();
    return host && host->IsLoadingSceneCurrent();
}

} // namespace

SoundCueTable::SoundCueTable() {
    LiveTables().push_back(this);
}

SoundCueTable::~SoundCueTable() {
    StopAll();
    auto& tables = LiveTables();
    // The pointer has to leave the list before the object dies, or another table's FindOtherUsers
    // would follow it.
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

CSfxItem* SoundCueTable::CueAt(int index) const {
    return index >= 0 && index < CueCount() ? m_cues[index].get() : nullptr;
}

const CSfxItem* SoundCueTable::Cue(int index) const {
    return CueAt(index);
}

int SoundCueTable::AddCue(std::u16string_view cueName, std::u16string_view fileName, int flags) {
    const int group = (flags & kCueEffects) ? CSfxItem::kEffects
                      : (flags & kCueMusic) ? CSfxItem::kMusic
                                            : CSfxItem::kSounds;
    const bool stream = flags & kCueStream;
    const bool loop = flags & kCueLoop;
    const int sound = GlobalSoundMaster().Load(fileName, stream, loop);
    if (sound == -1)
        return -1;
    auto cue = std::make_unique<CSfxItem>(sound, loop, group, !(flags & kCueKeepOnClear));
    if (flags & kCueRepeatLong)
        cue->SetRandomRepeat(15000, 10000);
    if (flags & kCueRepeatShort)
        cue->SetRandomRepeat(2000, 2000);
    m_cues.push_back(std::move(cue));
    const int index = CueCount() - 1;
    // Adding a name again points it at the new cue; the older one stays in m_cues, out of reach by
    // name, and holds its sound until StopAll.
    m_names.insert_or_assign(std::u16string(cueName), index);
    if (flags & kCueAutoplay)
        m_deferred.emplace_back(cueName);
    return index;
}

int SoundCueTable::FindCue(std::u16string_view cueName) const {
    const auto it = m_names.find(cueName);
    return it == m_names.end() ? -1 : it->second;
}

bool SoundCueTable::Play(std::u16string_view cueName, bool fade, std::uint32_t delayMs, int fadeMs) {
    // Checked before the name is looked up, so an unknown name also returns true here. Only the
    // name is queued: the later play has no fade and no delay.
    if (LoadingSceneCurrent()) {
        m_deferred.emplace_back(cueName);
        return true;
    }
    CSfxItem* cue = CueAt(FindCue(cueName));
    if (!cue)
        return false;
    if (delayMs != 0) {
        m_delayed.push_back(DelayedCuePlay{std::u16string(cueName), fade, -1, delayMs});
        return true;
    }
    if (cue->m_group != CSfxItem::kMusic)
        fade = false;
    ESoundMaster& master = GlobalSoundMaster();
    master.SetVolume(cue->m_sound, cue->GetGroupVolume(), false);
    // Stop rewinds, which makes a playing cue start over. A paused one skips it, because a stream
    // would lose the position it resumes from.
    if (!master.IsPaused(cue->m_sound) && master.IsPlaying(cue->m_sound))
        master.Stop(cue->m_sound, false, -1);
    master.SetLoop(cue->m_sound, cue->m_loop);
    master.Play(cue->m_sound, fade, fadeMs);
    cue->m_playing = true;
    return true;
}

void SoundCueTable::Stop(std::u16string_view cueName, bool fade, int fadeMs) {
    CSfxItem* cue = CueAt(FindCue(cueName));
    if (!cue)
        return;
    if (cue->m_group != CSfxItem::kMusic)
        fade = false;
    GlobalSoundMaster().Stop(cue->m_sound, fade, fadeMs);
    cue->m_playing = false;
}

void SoundCueTable::Update(std::uint32_t now) {
    // Deferred plays go first, so an autoplay cue is already marked playing when its own Update
    // runs below and can draw its first pause.
    FlushDeferred();
    UpdateDelayed(now);
    for (auto& cue : m_cues)
        cue->Update(now);
}

void SoundCueTable::FlushDeferred() {
    // Taken out first: a play deferred again while walking waits for the next update.
    std::vector<std::u16string> names;
    names.swap(m_deferred);
    for (const std::u16string& name : names)
        Play(name, false, 0, -1);
}

void SoundCueTable::UpdateDelayed(std::uint32_t now) {
    // A delay of 500 first seen at 1000 plays at the first update after 1500. After an erase i
    // stays put, because the next record has moved into its place.
    for (std::size_t i = 0; i < m_delayed.size();) {
        DelayedCuePlay& d = m_delayed[i];
        if (d.startTime == -1) {
            d.startTime = static_cast<int>(now);
            ++i;
        } else if (now - static_cast<std::uint32_t>(d.startTime) > d.delay) {
            // Moved out first, since the erase below invalidates d.
            const DelayedCuePlay due = std::move(d);
            m_delayed.erase(m_delayed.begin() + static_cast<std::ptrdiff_t>(i));
            Play(due.name, due.fade, 0, -1);
        } else {
            ++i;
        }
    }
}

void SoundCueTable::ApplyVolumeSetting(int percent, bool effects) {
    ESoundMaster& master = GlobalSoundMaster();
    for (auto& cue : m_cues) {
        if (!master.IsPlaying(cue->m_sound))
            continue;
        if ((cue->m_group == CSfxItem::kEffects && !effects) || (cue->m_group == CSfxItem::kSounds && effects))
            continue;
        master.SetVolume(cue->m_sound, static_cast<float>(percent) / 100.0f, false);
    }
}

void SoundCueTable::FadeOutAll() {
    ESoundMaster& master = GlobalSoundMaster();
    for (const auto& [name, index] : m_names) {
        const CSfxItem* cue = CueAt(index);
        // Goes through the table's own Stop, which clears m_playing and so ends random repeats,
        // and which fades music alone.
        if (cue && master.IsPlaying(cue->m_sound))
            Stop(name, true, -1);
    }
}

void SoundCueTable::StopAllPlaying(bool fade) {
    ESoundMaster& master = GlobalSoundMaster();
    for (const auto& [name, index] : m_names) {
        const CSfxItem* cue = CueAt(index);
        if (cue && master.IsPlaying(cue->m_sound))
            master.Stop(cue->m_sound, fade, -1);
    }
}

void SoundCueTable::PauseAll(bool pause) {
    ESoundMaster& master = GlobalSoundMaster();
    if (pause) {
        if (!m_pausedNames.empty())
            return;
        for (const auto& [name, index] : m_names) {
            const CSfxItem* cue = CueAt(index);
            if (cue && master.IsPlaying(cue->m_sound)) {
                master.Pause(cue->m_sound);
                m_pausedNames.push_back(name);
            }
        }
        return;
    }
    // Only what this table paused is resumed, so cues that were silent at the pause stay silent.
    for (const std::u16string& name : m_pausedNames)
        if (const CSfxItem* cue = CueAt(FindCue(name)))
            master.Play(cue->m_sound, false, -1);
    m_pausedNames.clear();
}

void SoundCueTable::FindOtherUsers(int sound, bool& used, bool& playing) const {
    used = playing = false;
    // The master returns the same index for the same file, kind and loop flag, which is how two
    // tables come to share a sound. The walk goes on after a match, as a later cue may be the one
    // marked playing.
    for (const SoundCueTable* table : LiveTables()) {
        if (table == this)
            continue;
        for (const auto& cue : table->m_cues) {
            if (cue->m_sound != sound)
                continue;
            used = true;
            playing = playing || cue->m_playing;
        }
    }
}

void SoundCueTable::StopAll() {
    ESoundMaster& master = GlobalSoundMaster();
    for (const auto& cue : m_cues) {
        if (!cue->m_freeOnClear)
            continue;
        // A record other tables still hold stays loaded for them; its sound stops only when
        // this table started it and none of them did.
        bool used = false;
        bool playing = false;
        FindOtherUsers(cue->m_sound, used, playing);
        // Two cues of this table on one sound can both get here; the second finds the record freed
        // and its calls do nothing.
        if (!used) {
            master.Stop(cue->m_sound, false, -1);
            master.Free(cue->m_sound);
        } else if (cue->m_playing && !playing) {
            master.Stop(cue->m_sound, false, -1);
        }
    }
    m_cues.clear();
    // The names, queued plays and paused list all point into the cues just dropped.
    m_names.clear();
    m_deferred.clear();
    m_delayed.clear();
    m_pausedNames.clear();
}
