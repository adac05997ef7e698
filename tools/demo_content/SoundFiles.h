#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace democontent {

// A generated sound: one of a few synthetic waves, written in the format the file name ends
// with (".wav" 16-bit PCM, ".ogg" Ogg Vorbis).
struct SoundSpec {
    enum class Wave { Silence, Sine, Square, Noise, Notes };
    Wave wave = Wave::Sine;
    int durationMs = 500;
    int rate = 44100;
    int channels = 1;
    float frequency = 440.0f;
    // Notes plays these frequencies one after another, each an equal share of the duration.
    std::vector<float> notes;
    float volume = 0.5f;
    // Decay: the level falls away over the sound instead of holding.
    bool decay = false;
};

bool ParseWave(std::string_view name, SoundSpec::Wave& wave);

// Interleaved samples, -1..1.
std::vector<float> SynthesizeSound(const SoundSpec& spec);

// Writes the serial into every page of an Ogg stream of one logical stream and renews the pages'
// checksums. False, with the bytes partly rewritten, when they are not whole Ogg pages.
bool SetOggStreamSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial);

// The bytes of a sound file; an Ogg stream's serial follows from the file name alone, so the
// same sound under the same name always gives the same bytes.
bool EncodeSound(const SoundSpec& spec, std::string_view fileName, std::vector<std::uint8_t>& out, std::string& error);

} // namespace democontent
