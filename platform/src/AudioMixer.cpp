/*
 * Keeps samples, voices and streams in maps by handle and adds the playing ones together on
 * request. LoadSample stores decoded sound, SampleChannel makes voices that share it, and
 * OpenStream makes a channel with a decoder of its own. Play, Stop and the other controls reach
 * voices and streams alike through their Channel. Mix and Advance both go through MixAll, which
 * moves each playing channel on and stops those that run out. One recursive mutex guards the maps
 * and all they hold, while decoding and opening files happen before it is taken.
 */
#include "platform/Audio.h"

#include "AudioDecoder.h"
#include "DecodedSounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace platform::audio {
// Named rather than anonymous: the mixer's state below holds these types, and an anonymous
// namespace there reads as a header's when the file is compiled in a batch.
namespace mixing {

// The top two bits of a handle tell what it names; the rest count up and are never reused
// while the mixer lives.
constexpr Handle kSampleTag = 1u << 30;
// With id 5 a sample is 0x40000005, a voice 0x80000005 and a stream 0xC0000005.
constexpr Handle kVoiceTag = 2u << 30;
constexpr Handle kStreamTag = 3u << 30;
// No kind has both bits clear, so 0 is free to mean no handle.
constexpr Handle kTagMask = 3u << 30;
constexpr Handle kIdMask = ~kTagMask;

enum class State { Stopped, Playing, Paused };

// The part voices and streams have in common, so the controls need not know which one they work
// on.
struct Channel {
    State state = State::Stopped;
    bool ended = false; // ran to its end; the next play starts over
    bool loop = false;
    float volume = 1.0f;
    std::int64_t played = 0; // frames produced since this playback began
};

struct Sample {
    // Interleaved stereo that is not changed after loading, so the voices can share it without
    // copies.
    std::shared_ptr<const std::vector<float>> pcm;
    std::int64_t frames = 0;
    bool loop = false;
    std::vector<Handle> voices; // one slot per allowed playback; 0 = never used
};

struct Voice {
    Channel channel;
    Handle sample = 0;
    // The voice's own reference to the sample's sound, which keeps it alive for as long as the
    // voice exists.
    std::shared_ptr<const std::vector<float>> pcm;
    std::int64_t frames = 0;
    // Counted in frames, so the float index is twice this.
    std::int64_t position = 0;
};

struct Stream {
    Channel channel;
    std::unique_ptr<detail::StreamDecoder> decoder;
};

} // namespace mixing

using namespace mixing;

struct Mixer::Impl {
    // Recursive, so a thread that called Lock can still use the other methods; mutable, so the
    // const queries can lock it.
    mutable std::recursive_mutex mutex;
    Handle nextId = 1;
    std::map<Handle, Sample> samples;
    std::map<Handle, Voice> voices;
    std::map<Handle, Stream> streams;

    Handle NewHandle(Handle tag) {
        const Handle id = nextId;
        // One counter serves all three kinds. When the mask brings it round to zero it goes on
        // from one.
        nextId = (nextId + 1) & kIdMask;
        if (nextId == 0)
            nextId = 1;
        return tag | id;
    }

    // The caller must hold the lock. A sample's handle gives null, since a sample is played
    // through its voices. The pointer holds until that entry is erased, as map entries do not
    // move.
    Channel* Find(Handle h) {
        switch (h & kTagMask) {
        case kVoiceTag:
            if (auto it = voices.find(h); it != voices.end())
                return &it->second.channel;
            return nullptr;
        case kStreamTag:
            if (auto it = streams.find(h); it != streams.end())
                return &it->second.channel;
            return nullptr;
        default:
            return nullptr;
        }
    }

    // The handle must be one that Find has just accepted: operator[] would otherwise create an
    // entry, for a stream one without a decoder. State and played stay, so a playing channel goes
    // on from the start.
    void RewindChannel(Handle h, Channel& c) {
        c.ended = false;
        if ((h & kTagMask) == kVoiceTag)
            voices[h].position = 0;
        else
            streams[h].decoder->Rewind();
    }

    // With out null the voice moves on unheard.
    void MixVoice(Voice& v, float* out, int frames) {
        Channel& c = v.channel;
        const float* pcm = v.pcm->data();
        int done = 0;
        while (done < frames) {
            // The end is noticed when more frames are wanted, so a voice that finishes exactly on
            // the last frame of a pass still counts as playing until the next pass. A looping
            // voice needs at least one frame to get out of this loop, which holds because
            // DecodeWhole fails on empty sound.
            if (v.position >= v.frames) {
                if (!c.loop) {
                    c.state = State::Stopped;
                    c.ended = true;
                    break;
                }
                v.position = 0;
            }
            // The run ends at the request's end or the sound's: a looping voice of 200 frames
            // fills a request of 512 with runs of 200, 200 and 112.
            const int n = static_cast<int>(std::min<std::int64_t>(frames - done, v.frames - v.position));
            if (out) {
                const float* src = pcm + 2 * v.position;
                float* dst = out + 2 * done;
                const float vol = c.volume;
                for (int i = 0; i < 2 * n; ++i)
                    dst[i] += src[i] * vol;
            }
            v.position += n;
            done += n;
        }
        c.played += done;
    }

    // Adds every playing channel into out; with out null they move on unheard.
    void MixAll(float* out, int frames);

    void MixStream(Stream& s, float* out, int frames) {
        Channel& c = s.channel;
        const int done = s.decoder->Render(out, frames, c.volume, c.loop);
        c.played += done;
        // Render gives fewer frames than asked when the source has run out, so a short count is
        // the end signal.
        if (done < frames) {
            c.state = State::Stopped;
            c.ended = true;
        }
    }
};

namespace {

// Decodes kept for the whole process, across mixers: up to 8M samples (32 MB, about 90 seconds
// of stereo at the output rate).
detail::DecodedSounds& KeptDecodes() {
    static detail::DecodedSounds kept(std::size_t{8} << 20);
    return kept;
}

} // namespace

Mixer::Mixer() : m_impl(std::make_unique<Impl>()) {}

Mixer::~Mixer() = default;

Handle Mixer::LoadSample(const void* data, std::size_t size, int maxVoices, bool loop, std::string* problem) {
    if (problem)
        problem->clear();
    // Refused before the costly decoding; problem stays empty in this case.
    if (maxVoices < 1)
        return 0;
    detail::DecodedSounds::Decode decode = KeptDecodes().Find(data, size);
    if (!decode.pcm) {
        // Decoding happens outside the lock: it can take a while and touches no shared state.
        auto pcm = std::make_shared<std::vector<float>>();
        if (!detail::DecodeWhole(data, size, *pcm, &decode.problem)) {
            if (problem)
                *problem = decode.problem;
            return 0;
        }
        decode.pcm = std::move(pcm);
        // Kept together with its warning, so a later load of the same bytes can report it again.
        KeptDecodes().Keep(data, size, decode);
    }
    if (problem)
        *problem = decode.problem;
    std::shared_ptr<const std::vector<float>> pcm = std::move(decode.pcm);
    std::lock_guard lock(m_impl->mutex);
    const Handle h = m_impl->NewHandle(kSampleTag);
    Sample& s = m_impl->samples[h];
    s.frames = static_cast<std::int64_t>(pcm->size() / 2);
    s.pcm = std::move(pcm);
    s.loop = loop;
    // Zero is no voice's handle, so every slot starts out free.
    s.voices.assign(static_cast<std::size_t>(maxVoices), 0);
    return h;
}

Handle Mixer::SampleChannel(Handle sample) {
    std::lock_guard lock(m_impl->mutex);
    auto it = m_impl->samples.find(sample);
    if (it == m_impl->samples.end())
        return 0;
    Sample& s = it->second;
    // A free slot or an idle voice first; otherwise the voice that has played longest.
    std::size_t slot = s.voices.size();
    // Below any real count, so a voice that has not yet produced a frame can be chosen too.
    std::int64_t longest = -1;
    std::size_t longestSlot = 0;
    for (std::size_t i = 0; i < s.voices.size() && slot == s.voices.size(); ++i) {
        const Channel* c = m_impl->Find(s.voices[i]);
        // A paused voice is not idle and competes by its frames played. A voice handed out but not
        // yet started is idle, so play it before asking for another, or the next call may replace
        // it. With all busy at 900, 4000 and 1200 frames, the second gives way.
        if (!c || c->state == State::Stopped) {
            slot = i;
        } else if (c->played > longest) {
            longest = c->played;
            longestSlot = i;
        }
    }
    if (slot == s.voices.size())
        slot = longestSlot;
    // The replaced voice's handle stops working, and calls with it return false. For a slot that
    // was never used this erases nothing.
    m_impl->voices.erase(s.voices[slot]);
    const Handle h = m_impl->NewHandle(kVoiceTag);
    Voice& v = m_impl->voices[h];
    v.sample = sample;
    v.pcm = s.pcm;
    v.frames = s.frames;
    // The loop setting is copied, so SetLoop on this voice leaves the sample and its other voices
    // alone. The voice starts stopped, at full volume.
    v.channel.loop = s.loop;
    s.voices[slot] = h;
    return h;
}

bool Mixer::FreeSample(Handle sample) {
    std::lock_guard lock(m_impl->mutex);
    auto it = m_impl->samples.find(sample);
    if (it == m_impl->samples.end())
        return false;
    // The voices go with their sample, so their handles become unknown even in the middle of
    // playing.
    for (Handle v : it->second.voices)
        m_impl->voices.erase(v);
    m_impl->samples.erase(it);
    return true;
}

Handle Mixer::OpenStream(const std::filesystem::path& file, bool loop, std::string* problem) {
    // Opening reads from disk, so it is done before the lock and does not hold up the mixing.
    auto decoder = detail::StreamDecoder::Open(file, problem);
    if (!decoder)
        return 0;
    std::lock_guard lock(m_impl->mutex);
    const Handle h = m_impl->NewHandle(kStreamTag);
    Stream& s = m_impl->streams[h];
    s.decoder = std::move(decoder);
    s.channel.loop = loop;
    return h;
}

bool Mixer::FreeStream(Handle stream) {
    std::lock_guard lock(m_impl->mutex);
    return (stream & kTagMask) == kStreamTag && m_impl->streams.erase(stream) > 0;
}

bool Mixer::Play(Handle channel, bool restart) {
    std::lock_guard lock(m_impl->mutex);
    Channel* c = m_impl->Find(channel);
    if (!c)
        return false;
    // Without restart a stopped or paused channel goes on from where it was. One that ran to its
    // end has nothing left and starts over.
    if (restart || c->ended)
        m_impl->RewindChannel(channel, *c);
    // A channel resumed from pause keeps its count, which SampleChannel uses to find the voice
    // that has played longest.
    if (c->state == State::Stopped)
        c->played = 0;
    c->state = State::Playing;
    return true;
}

bool Mixer::Stop(Handle channel) {
    std::lock_guard lock(m_impl->mutex);
    Channel* c = m_impl->Find(channel);
    if (!c)
        return false;
    // The position is kept; Play decides whether to go on from it.
    c->state = State::Stopped;
    return true;
}

bool Mixer::Pause(Handle channel) {
    std::lock_guard lock(m_impl->mutex);
    Channel* c = m_impl->Find(channel);
    if (!c || c->state != State::Playing)
        return false;
    c->state = State::Paused;
    return true;
}

bool Mixer::Rewind(Handle channel) {
    std::lock_guard lock(m_impl->mutex);
    Channel* c = m_impl->Find(channel);
    if (!c)
        return false;
    m_impl->RewindChannel(channel, *c);
    return true;
}

bool Mixer::IsActive(Handle channel) const {
    std::lock_guard lock(m_impl->mutex);
    const Channel* c = m_impl->Find(channel);
    return c && c->state == State::Playing;
}

bool Mixer::IsPaused(Handle channel) const {
    std::lock_guard lock(m_impl->mutex);
    const Channel* c = m_impl->Find(channel);
    return c && c->state == State::Paused;
}

bool Mixer::SetVolume(Handle channel, float volume) {
    std::lock_guard lock(m_impl->mutex);
    Channel* c = m_impl->Find(channel);
    if (!c)
        return false;
    // std::clamp lets NaN through, and one such volume would spoil the whole mix, so it becomes
    // silence.
    c->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return true;
}

bool Mixer::GetVolume(Handle channel, float& volume) const {
    std::lock_guard lock(m_impl->mutex);
    const Channel* c = m_impl->Find(channel);
    if (!c)
        return false;
    volume = c->volume;
    return true;
}

bool Mixer::SetLoop(Handle channel, bool loop) {
    std::lock_guard lock(m_impl->mutex);
    Channel* c = m_impl->Find(channel);
    if (!c)
        return false;
    c->loop = loop;
    return true;
}

// The id counter is not reset, so a handle from before does not match a sound loaded right after.
void Mixer::Clear() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->voices.clear();
    m_impl->samples.clear();
    m_impl->streams.clear();
}

void Mixer::Mix(float* out, int frames) {
    // A null buffer has to stop here, because to MixAll it means moving on unheard.
    if (!out || frames <= 0)
        return;
    // The channels add to what is there, so the buffer must start from silence. Sums are not
    // limited: two samples of 0.8 at full volume give 1.6.
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * kOutputChannels);
    m_impl->MixAll(out, frames);
}

void Mixer::Advance(int frames) {
    if (frames > 0)
        m_impl->MixAll(nullptr, frames);
}

void Mixer::Impl::MixAll(float* out, int frames) {
    // Held for the whole pass, so changes made between Lock and Unlock are heard together.
    std::lock_guard lock(mutex);
    for (auto& [h, v] : voices)
        if (v.channel.state == State::Playing)
            MixVoice(v, out, frames);
    for (auto& [h, s] : streams)
        if (s.channel.state == State::Playing)
            MixStream(s, out, frames);
}

// Needs an Unlock on the same thread for each call; until then mixing on another thread waits.
void Mixer::Lock() {
    m_impl->mutex.lock();
}

void Mixer::Unlock() {
    m_impl->mutex.unlock();
}

} // namespace platform::audio
