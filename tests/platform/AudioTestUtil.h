#pragma once

#include "platform/Audio.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace audiotest {

// Mono 16-bit samples whose frame k holds first + k: the mixed value tells the position.
std::vector<std::int16_t> Ramp(int frames, int first = 1);
// Mono samples all holding value.
std::vector<std::int16_t> Constant(int frames, std::int16_t value);
// What the mixer makes of a 16-bit value at full volume.
inline float Level(int value) {
    return static_cast<float>(value) / 32768.0f;
}

// Mixes frames and returns the left channel (the tests' sources are mono, so both match).
std::vector<float> MixLeft(platform::audio::Mixer& mixer, int frames);

// A sine of the given frequency and amplitude written as Ogg Vorbis; false when the encoder
// refuses.
bool WriteOggSine(const std::filesystem::path& file, int rate, int channels, int frames, double frequency,
                  double amplitude);

// Root mean square of the values from begin to end.
double Rms(const std::vector<float>& values, std::size_t begin, std::size_t end);

} // namespace audiotest
