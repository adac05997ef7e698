#pragma once

#include "platform/Audio.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// Sound fixtures: mono 16-bit samples to write with MakeWav16, and reading mixed output.

// Frame k holds first + k: a mixed value tells the playback position.
std::vector<std::int16_t> Ramp(int frames, int first = 1);
// Every frame holds value.
std::vector<std::int16_t> Constant(int frames, std::int16_t value);
// What the mixer makes of a 16-bit value at full volume.
inline float Level(int value) {
    return static_cast<float>(value) / 32768.0f;
}

// Mixes frames and returns the left channel (mono sources give both channels alike).
std::vector<float> MixLeft(platform::audio::Mixer& mixer, int frames);
// The same from the started process-wide output.
std::vector<float> MixLeft(int frames);

// A sine of the given frequency and amplitude written as Ogg Vorbis; false when the encoder
// refuses.
bool WriteOggSine(const std::filesystem::path& file, int rate, int channels, int frames, double frequency,
                  double amplitude);

// Root mean square of values[begin, end).
double SampleRms(const std::vector<float>& values, std::size_t begin, std::size_t end);

} // namespace testsupport
