/*
 * Loads sounds, plays them by index and fades their volume over game time. Each record wraps a
 * stream or a sample, and its channel operations go through Handle(). Play, Stop and SetVolume
 * note a fade's end levels and leave its start time open; Update stamps the start on its next
 * pass, moves the volume and calls FinishFade at the end, so a fade with a length stands still
 * unless Update is called. Live turns bad and freed indexes into null, on which playback calls do
 * nothing.
 */
#include "engine/audio/SoundMaster.h"

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "platform/Audio.h"

namespace audio = platform::audio;

namespace {
constexpr int kSampleVoices = 3;
}

void SoundRecord::Start() {
    if (isStream) {
        audio::Play(stream, false);
        return;
    }
    // Each start asks for a channel anew and makes it the record's handle, so the stored volume
    // has to be given to it before it plays.
    channel = audio::SampleChannel(sample);
    audio::SetVolume(channel, volume);
    audio::Play(channel, false);
}

void SoundRecord::StopChannel() {
    audio::Stop(Handle());
}

void SoundRecord::PauseChannel() {
    audio::Pause(Handle());
}

void SoundRecord::SetChannelVolume(float v) {
    audio::SetVolume(Handle(), v);
    if (!isStream)
        volume = v;
}

float SoundRecord::GetChannelVolume() const {
    float v = 1.0f;
    if (!audio::GetVolume(Handle(), v))
        return 1.0f;
    return v;
}

void SoundRecord::SetChannelLoop(bool on) {
    audio::SetLoop(Handle(), on);
}

void SoundRecord::Rewind() {
    audio::Rewind(Handle());
}

void SoundRecord::ReleaseHandle() {
    // Zeroing the handle is what makes IsFreed true; the path stays, so a later Load can find the
    // slot and refill it.
    if (isStream) {
        audio::FreeStream(stream);
        stream = 0;
    } else {
        audio::FreeSample(sample);
        sample = 0;
    }
}

bool SoundRecord::IsChannelPlaying() const {
    return audio::IsActive(Handle());
}

ESoundMaster::~ESoundMaster() {
    for (SoundRecord& r : m_records)
        r.ReleaseHandle();
    // Leaves FreeAll no records to walk, just the output to stop.
    m_records.clear();
    FreeAll();
}

bool ESoundMaster::Init() {
    return audio::StartOutput();
}

SoundRecord* ESoundMaster::Live(int index) {
    if (index < 0 || index >= Count() || m_records[index].IsFreed())
        return nullptr;
    // Points into the vector, so it must not be kept across a Load, which may grow it.
    return &m_records[index];
}

const SoundRecord* ESoundMaster::Record(int index) const {
    return index >= 0 && index < Count() ? &m_records[index] : nullptr;
}

std::uint32_t ESoundMaster::FadeLength(int fadeMs) {
    return fadeMs < 0 ? 1000u : static_cast<std::uint32_t>(fadeMs);
}

int ESoundMaster::Load(std::u16string_view name, bool stream, bool loop) {
    std::u16string path = u"data\\sfx\\";
    path += name;
    ConvertSlashes(path, false);

    int slot = -1;
    for (int i = 0; i < Count(); ++i) {
        const SoundRecord& r = m_records[i];
        if (!EqualsIgnoreAsciiCase(r.path, path))
            continue;
        // A record of this path that is freed, of the other kind or with another loop flag is
        // marked for replacement, so a path never takes two slots. A sound at index 3 without
        // loop, asked for with loop, is loaded anew and index 3 then means the looping one.
        const bool live = stream ? r.stream != 0 : r.sample != 0;
        if (live && r.loop == loop)
            return i;
        slot = i;
    }

    // Without a running output nothing can load; the game is silent by design then.
    const bool quiet = !audio::IsOutputStarted();
    // Built aside and stored at the end: a failed load returns -1 and leaves an old record of the
    // same path as it was.
    SoundRecord record;
    record.isStream = stream;
    record.loop = loop;
    if (stream) {
        std::string problem;
        record.stream = audio::OpenStream(Utf8FromWide(path), loop, &problem);
        if (record.stream == 0) {
            if (!quiet)
                engine::LogWarning("cannot open sound stream %s%s%s", Utf8FromWide(path).c_str(),
                                   problem.empty() ? "" : ": ", problem.c_str());
            return -1;
        }
        if (!problem.empty())
            engine::LogWarning("sound stream %s: %s", Utf8FromWide(path).c_str(), problem.c_str());
    } else {
        std::vector<std::uint8_t> bytes;
        if (!GlobalDataPack().ReadEntry(path, bytes)) {
            if (!quiet)
                engine::LogWarning("sound %s is not in the pack", Utf8FromWide(path).c_str());
            return -1;
        }
        std::string problem;
        record.sample = audio::LoadSample(bytes.data(), bytes.size(), kSampleVoices, loop, &problem);
        // Taken now so that volume and loop calls made before the first Play have a handle to act
        // on.
        if (record.sample != 0)
            record.channel = audio::SampleChannel(record.sample);
        if (record.channel == 0) {
            audio::FreeSample(record.sample);
            if (!quiet)
                engine::LogWarning("cannot decode sound %s%s%s", Utf8FromWide(path).c_str(),
                                   problem.empty() ? "" : ": ", problem.c_str());
            return -1;
        }
        if (!problem.empty())
            engine::LogWarning("sound %s: %s", Utf8FromWide(path).c_str(), problem.c_str());
    }
    record.path = std::move(path);

    if (slot >= 0) {
        // The slot's old sound would otherwise play on with nothing left to stop it.
        SoundRecord& old = m_records[slot];
        if (!old.IsFreed()) {
            old.StopChannel();
            old.ReleaseHandle();
        }
        m_records[slot] = std::move(record);
        return slot;
    }
    m_records.push_back(std::move(record));
    return Count() - 1;
}

bool ESoundMaster::Play(int index, bool fadeIn, int fadeMs) {
    SoundRecord* r = Live(index);
    if (!r)
        return false;
    // The audio thread must not hear the new playback before its fade starts from silence.
    audio::ScopedLock lock;
    r->Start();
    r->paused = false;
    if (fadeIn) {
        // Read before the volume drops to 0, as this is the level the fade climbs to.
        // SoundCueTable::Play sets the group volume just before, so there the target is that
        // volume.
        const float target = GetVolume(index);
        SetVolume(index, 0.0f, false);
        r->fadeFrom = 0.0f;
        r->fadeTo = target;
        r->fadeState = 1;
        r->startPending = true;
        r->fadeDuration = FadeLength(fadeMs);
        if (r->fadeDuration == 0)
            FinishFade(index);
    } else {
        r->fadeState = 0;
        r->startPending = false;
    }
    return true;
}

void ESoundMaster::Stop(int index, bool fadeOut, int fadeMs) {
    SoundRecord* r = Live(index);
    if (!r)
        return;
    r->paused = false;
    if (fadeOut) {
        r->fadeState = 2;
        r->startPending = true;
        // Starting from the current level keeps a stop in the middle of a fade in from jumping in
        // volume.
        r->fadeFrom = r->GetChannelVolume();
        r->fadeTo = 0.0f;
        r->fadeDuration = FadeLength(fadeMs);
        if (r->fadeDuration == 0)
            FinishFade(index);
    } else {
        r->StopChannel();
        r->Rewind();
        r->fadeState = 0;
        r->startPending = false;
    }
}

void ESoundMaster::Pause(int index) {
    if (SoundRecord* r = Live(index)) {
        r->paused = true;
        r->PauseChannel();
    }
}

void ESoundMaster::SetVolume(int index, float volume, bool fade) {
    SoundRecord* r = Live(index);
    if (!r)
        return;
    if (!fade) {
        // Leaves the fade fields alone, because Update sets each step of a fade this way; a
        // running fade overwrites the value at the next update.
        r->SetChannelVolume(volume);
        return;
    }
    // This fade runs for the length left by the last fading Play or Stop, or the initial 1000 ms.
    r->fadeTo = volume;
    r->fadeFrom = r->GetChannelVolume();
    r->startPending = true;
    r->fadeState = 1;
    if (r->fadeDuration == 0)
        FinishFade(index);
}

float ESoundMaster::GetVolume(int index) {
    const SoundRecord* r = Live(index);
    return r ? r->GetChannelVolume() : 0.0f;
}

void ESoundMaster::SetLoop(int index, bool loop) {
    if (SoundRecord* r = Live(index))
        r->SetChannelLoop(loop);
}

bool ESoundMaster::IsPlaying(int index) {
    const SoundRecord* r = Live(index);
    return r && r->IsChannelPlaying();
}

bool ESoundMaster::IsPaused(int index) {
    const SoundRecord* r = Live(index);
    return r && r->paused;
}

bool ESoundMaster::Free(int index) {
    if (index < 0 || index >= Count())
        return false;
    SoundRecord& r = m_records[index];
    if (!r.IsFreed()) {
        if (r.IsChannelPlaying())
            Stop(index, false, -1);
        r.ReleaseHandle();
    }
    return true;
}

void ESoundMaster::FreeAll() {
    for (int i = 0; i < Count(); ++i)
        Free(i);
    // The handles are released before the output stops. Indexes handed out earlier are void from
    // here on.
    m_records.clear();
    audio::StopOutput();
}

void ESoundMaster::FinishFade(int index) {
    // Indexes the table directly, so callers must have checked the index.
    SoundRecord& r = m_records[index];
    r.startPending = false;
    const int state = r.fadeState;
    r.fadeState = 0;
    if (state == 2)
        Stop(index, false, -1);
    // After a fade out fadeTo is 0, so the volume stays at 0 and whoever plays the sound next has
    // to set it, as SoundCueTable::Play does.
    SetVolume(index, r.fadeTo, false);
}

void ESoundMaster::Update(std::uint32_t now) {
    for (int i = 0; i < Count(); ++i) {
        SoundRecord& r = m_records[i];
        if (r.IsFreed() || r.fadeState == 0)
            continue;
        if (r.startPending) {
            r.fadeStart = now;
            r.startPending = false;
        }
        // A zero length counts as over at once instead of dividing by zero.
        const float t =
            r.fadeDuration == 0 ? 2.0f : static_cast<float>(now - r.fadeStart) / static_cast<float>(r.fadeDuration);
        // A fade from 0 to 0.8 over 1000 ms gives 0.2 after 250 ms. At exactly 1000 ms t is 1: the
        // volume reaches its target, but the fade is finished by the next later update.
        if (t > 1.0f)
            FinishFade(i);
        else
            SetVolume(i, r.fadeFrom + (r.fadeTo - r.fadeFrom) * t, false);
    }
}

ESoundMaster& GlobalSoundMaster() {
    // Created on the first call; Init still has to start the output.
    static ESoundMaster master;
    return master;
}
