/*
 * Makes sample data and Ogg files for audio tests and measures what comes out of the mixer. Both
 * MixLeft forms mix into an interleaved stereo buffer and reduce it through Left.
 */
#include "tests/support/Sounds.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>

namespace testsupport {

std::vector<std::int16_t> Ramp(int frames, int first) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    // Ramp(3, 10) gives 10, 11, 12; first + i has to stay within 32767 for the values to keep
    // rising.
    for (int i = 0; i < frames; ++i)
        out[i] = static_cast<std::int16_t>(first + i);
    return out;
}

std::vector<std::int16_t> Constant(int frames, std::int16_t value) {
    return std::vector<std::int16_t>(static_cast<std::size_t>(frames), value);
}

namespace {
std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left(stereo.size() / 2);
    // Samples lie as L0 R0 L1 R1, so left frame 1 is at index 2.
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = stereo[2 * i];
    return left;
}
} // namespace

std::vector<float> MixLeft(platform::audio::Mixer& mixer, int frames) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    mixer.Mix(stereo.data(), frames);
    return Left(stereo);
}

std::vector<float> MixLeft(int frames) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    platform::audio::Mix(stereo.data(), frames);
    return Left(stereo);
}

bool WriteOggSine(const std::filesystem::path& file, int rate, int channels, int frames, double frequency,
                  double amplitude) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out)
        return false;
    // Interleaved by frame: in stereo, frame 2 of channel 1 is at index 5.
    std::vector<float> pcm(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<std::size_t>(i) * channels + c] =
                static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    const bool ok = sf_writef_float(out, pcm.data(), frames) == frames;
    // sf_close comes first in the condition so that the file is closed even after a short write.
    return sf_close(out) == 0 && ok;
}

// The values 3 and 4 give sqrt(25 / 2), about 3.54. An empty range gives 0 instead of dividing by
// zero; end must not exceed the size.
double SampleRms(const std::vector<float>& values, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(values[i]) * values[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

} // namespace testsupport
