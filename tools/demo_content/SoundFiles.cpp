/*
 * Generates synthetic sounds and encodes them as WAV or Ogg Vorbis in memory. EncodeSound picks
 * the format from the file name, has SynthesizeSound compute the samples, and lets libsndfile
 * write them through callbacks that act on a MemoryFile over the output vector. Ogg output then
 * gets a second pass that replaces the stream serial in each page and renews its checksum. The
 * noise generator restarts for each sound and the serial comes from the name, so neither carries
 * state from one sound to the next.
 */
#include "tools/demo_content/SoundFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace democontent {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Fade in and out so that no sound starts or ends with a click.
constexpr double kEdgeSeconds = 0.005;

struct MemoryFile {
    // Borrowed from the caller of EncodeSound; it must stay in place until sf_close has returned.
    std::vector<std::uint8_t>* bytes;
    sf_count_t position = 0;
};

sf_count_t FileLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}

// Gives the new position, or -1 without moving when the target lies before the start. Positions
// past the end are allowed: FileRead then yields 0 bytes and FileWrite fills the gap with zeros.
sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = f->position;
    else if (whence == SEEK_END)
        base = static_cast<sf_count_t>(f->bytes->size());
    if (base + offset < 0)
        return -1;
    f->position = base + offset;
    return f->position;
}

sf_count_t FileRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(f->bytes->size());
    // The clamp covers both ends: a position past the end gives 0 instead of a negative count, and
    // a long request is cut to what is left.
    const sf_count_t n = std::clamp<sf_count_t>(size - f->position, 0, count);
    std::memcpy(ptr, f->bytes->data() + f->position, static_cast<std::size_t>(n));
    f->position += n;
    return n;
}

// Counts are in bytes here. Data under the position is overwritten, which lets the library go back
// and complete a header, and the vector grows only when the write runs past its end.
sf_count_t FileWrite(const void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const auto end = static_cast<std::size_t>(f->position + count);
    if (end > f->bytes->size())
        f->bytes->resize(end);
    std::memcpy(f->bytes->data() + f->position, ptr, static_cast<std::size_t>(count));
    f->position += count;
    return count;
}

sf_count_t FileTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

// The engine's own generator contract, so the noise is the same on every build.
class NoiseSource {
public:
    float Next() {
        // The state relies on unsigned arithmetic wrapping at 32 bits.
        m_state = m_state * 214013u + 2531011u;
        // Fifteen bits, 0 to 32767, are mapped onto -1 to 1. From the starting state of 1 the
        // first step gives 2745024, whose upper bits are 41, so the first value is about -0.997.
        return static_cast<float>((m_state >> 16) & 0x7FFF) / 16383.5f - 1.0f;
    }

private:
    std::uint32_t m_state = 1;
};

// The Ogg page checksum: CRC-32 with the polynomial 04C11DB7, no reflection, starting at 0.
std::uint32_t OggPageCrc(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Each byte enters at the top of the register and is shifted out highest bit first, as the
        // unreflected form requires.
        crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// A name's FNV-1a hash: a stream serial that differs from file to file but not from run to run.
std::uint32_t SerialFor(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // The cast keeps bytes above 0x7F from being sign-extended into the upper bits of the hash
    // where char is signed.
    for (char c : name)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

} // namespace

// Walks the pages from front to back, each page's size leading to the next. The bytes are changed
// in place and their number stays the same.
bool SetOggStreamSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial) {
    constexpr std::size_t kHeaderSize = 27;
    constexpr std::size_t kSerialAt = 14;
    constexpr std::size_t kCrcAt = 22;
    std::size_t page = 0;
    while (page < bytes.size()) {
        if (bytes.size() - page < kHeaderSize || std::memcmp(bytes.data() + page, "OggS", 4) != 0)
            return false;
        // The last header byte counts the entries of the segment table that follows it. Each entry
        // adds 0 to 255 bytes of body: two entries of 255 and 10 make a page of 27 + 2 + 265 = 294
        // bytes.
        const std::size_t segments = bytes[page + kHeaderSize - 1];
        if (bytes.size() - page < kHeaderSize + segments)
            return false;
        std::size_t size = kHeaderSize + segments;
        for (std::size_t s = 0; s < segments; ++s)
            size += bytes[page + kHeaderSize + s];
        if (bytes.size() - page < size)
            return false;
        // The checksum covers the whole page, including its own field, which must be zero while it
        // is computed. So the new serial goes in and the old checksum is zeroed before OggPageCrc
        // runs. Both fields are little-endian.
        for (int i = 0; i < 4; ++i) {
            bytes[page + kSerialAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(serial >> (8 * i));
            bytes[page + kCrcAt + static_cast<std::size_t>(i)] = 0;
        }
        const std::uint32_t crc = OggPageCrc(bytes.data() + page, size);
        for (int i = 0; i < 4; ++i)
            bytes[page + kCrcAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
        page += size;
    }
    return true;
}

// Names match exactly, lower case included; on an unknown name the wave is left as it was.
bool ParseWave(std::string_view name, SoundSpec::Wave& wave) {
    struct Entry {
        std::string_view name;
        SoundSpec::Wave wave;
    };
    static constexpr Entry kWaves[] = {{"silence", SoundSpec::Wave::Silence},
                                       {"sine", SoundSpec::Wave::Sine},
                                       {"square", SoundSpec::Wave::Square},
                                       {"noise", SoundSpec::Wave::Noise},
                                       {"notes", SoundSpec::Wave::Notes}};
    for (const Entry& e : kWaves) {
        if (e.name == name) {
            wave = e.wave;
            return true;
        }
    }
    return false;
}

std::vector<float> SynthesizeSound(const SoundSpec& spec) {
    // The 1LL makes the product 64-bit, so long sounds do not overflow an int; 500 ms at 44100
    // gives 22050 frames. At least one frame is always made.
    const auto frames = static_cast<std::size_t>(std::max<long long>(1, 1LL * spec.durationMs * spec.rate / 1000));
    const int channels = std::clamp(spec.channels, 1, 2);
    std::vector<float> out(frames * static_cast<std::size_t>(channels), 0.0f);
    if (spec.wave == SoundSpec::Wave::Silence)
        return out;

    NoiseSource noise;
    // Taken from the rounded frame count rather than durationMs, so the closing fade ends where
    // the samples end.
    const double seconds = static_cast<double>(frames) / spec.rate;
    const std::size_t noteCount = std::max<std::size_t>(spec.notes.size(), 1);
    const double noteSeconds = seconds / static_cast<double>(noteCount);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / spec.rate;
        // The level climbs over the first 5 ms and falls over the last 5 ms. A sound shorter than
        // 10 ms never reaches full level: one of 6 ms peaks at 0.6.
        double level = std::min({1.0, t / kEdgeSeconds, (seconds - t) / kEdgeSeconds});
        // Decay multiplies the edge fades and falls to about 0.018 (e to the -4) by the end,
        // whatever the duration.
        if (spec.decay)
            level *= std::exp(-4.0 * t / seconds);
        double v = 0.0;
        switch (spec.wave) {
        case SoundSpec::Wave::Sine:
            v = std::sin(kTwoPi * spec.frequency * t);
            break;
        case SoundSpec::Wave::Square:
            v = std::sin(kTwoPi * spec.frequency * t) >= 0.0 ? 0.5 : -0.5;
            break;
        case SoundSpec::Wave::Noise:
            // Drawn once per frame, not per channel, so stereo noise is the same on both sides.
            v = noise.Next();
            break;
        case SoundSpec::Wave::Notes: {
            // With four notes in 0.5 s each lasts 0.125 s, so t = 0.3 falls in note 2, 0.05 s
            // after its start. The min keeps rounding near the end from indexing past the last
            // note.
            const auto note = std::min(static_cast<std::size_t>(t / noteSeconds), noteCount - 1);
            const double inNote = t - static_cast<double>(note) * noteSeconds;
            // An empty list still counts as one note, played at the plain frequency.
            const double frequency = spec.notes.empty() ? spec.frequency : spec.notes[note];
            // Each note strikes and rings away, with a soft octave above it.
            const double envelope = std::min(1.0, inNote / kEdgeSeconds) * std::exp(-3.0 * inNote / noteSeconds) *
                                    std::min(1.0, (noteSeconds - inNote) / kEdgeSeconds);
            // The weights add up to 1, so the mix stays within -1 to 1. The sines run on the time
            // of the whole sound, and the envelope being near zero at note borders hides the jump
            // in phase.
            v = envelope * (0.8 * std::sin(kTwoPi * frequency * t) + 0.2 * std::sin(kTwoPi * 2.0 * frequency * t));
            break;
        }
        case SoundSpec::Wave::Silence:
            break;
        }
        const auto sample = static_cast<float>(v * level * spec.volume);
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = sample;
    }
    return out;
}

bool EncodeSound(const SoundSpec& spec, std::string_view fileName, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    SF_INFO info{};
    info.samplerate = spec.rate;
    // The same clamp as in SynthesizeSound, so the frame count derived from the samples below
    // agrees with their interleaving.
    info.channels = std::clamp(spec.channels, 1, 2);
    // The ending is compared with its case: ".WAV" is not accepted.
    if (fileName.ends_with(".wav")) {
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    } else if (fileName.ends_with(".ogg")) {
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    } else {
        error = "no sound format for \"" + std::string(fileName) + "\"";
        return false;
    }
    const std::vector<float> samples = SynthesizeSound(spec);
    SF_VIRTUAL_IO io{FileLength, FileSeek, FileRead, FileWrite, FileTell};
    MemoryFile file{&out};
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf) {
        error = sf_strerror(nullptr);
        return false;
    }
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(info.channels));
    const sf_count_t written = sf_writef_float(sf, samples.data(), frames);
    // The message has to be read while the handle is still open.
    if (written != frames)
        error = sf_strerror(sf);
    // Closing flushes what the encoder still holds and completes the file, so its result counts as
    // much as the write's, and the bytes are complete only from here on.
    const int closed = sf_close(sf);
    if (written != frames || closed != 0) {
        if (error.empty())
            error = "the sound encoder failed";
        out.clear();
        return false;
    }
    // The encoder picks a random stream serial; the same sources must give the same bytes.
    if (info.format == (SF_FORMAT_OGG | SF_FORMAT_VORBIS) && !SetOggStreamSerial(out, SerialFor(fileName))) {
        error = "the sound encoder wrote no Ogg pages";
        out.clear();
        return false;
    }
    return true;
}

} // namespace democontent
