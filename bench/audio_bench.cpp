// Mixing cost of a busy scene: 30 sample voices and two Ogg music streams, one second of
// output in device-sized blocks.
#include "platform/Audio.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace audio = platform::audio;

// Interleaved samples with the same value in every channel of a frame, starting at phase zero and
// peaking at 0.1, so that many voices can be summed at a modest level.
std::vector<float> Sine(int rate, int channels, int frames, double frequency) {
    std::vector<float> pcm(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<std::size_t>(i) * channels + c] =
                static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    return pcm;
}

// False when the file can't be opened, is written short or fails to close. The pcm holds
// interleaved samples, so its size divided by the channels gives the frames.
bool WriteSound(const std::filesystem::path& file, int format, int rate, int channels, const std::vector<float>& pcm) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(pcm.size()) / channels;
    const bool ok = sf_writef_float(out, pcm.data(), frames) == frames;
    // The close stands first in the condition, so that the file is closed even after a short
    // write.
    return sf_close(out) == 0 && ok;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(file));
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f) {
        // Cut to the bytes really read, so that a short read leaves no zero tail.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

void BM_MixOneSecond32Voices(benchmark::State& state) {
    // Declared before the mixer and so destroyed after it: the streams play from files in this
    // folder.
    const testsupport::TempDir folder;
    const std::filesystem::path& dir = folder.Path();
    audio::Mixer mixer;
    std::vector<audio::Handle> channels;

    // Ten effects of half a second, three voices each, some recorded at 22050 Hz.
    for (int i = 0; i < 10; ++i) {
        // Odd effects get the lower rate, five of the ten; rate / 2 frames last half a second at
        // either.
        const int rate = i % 2 ? 22050 : 44100;
        const auto file = dir / ("fx" + std::to_string(i) + ".ogg");
        if (!WriteSound(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, rate, 1, Sine(rate, 1, rate / 2, 300.0 + 50 * i))) {
            state.SkipWithError("cannot write a fixture");
            return;
        }
        const auto bytes = ReadAll(file);
        const audio::Handle sample = mixer.LoadSample(bytes.data(), bytes.size(), 3, true);
        // Each voice starts before the next is asked for; an idle voice would be handed out again.
        for (int v = 0; v < 3; ++v) {
            channels.push_back(mixer.SampleChannel(sample));
            mixer.Play(channels.back());
        }
    }
    // Two music tracks crossfading, ten seconds each, decoded while they play.
    for (int i = 0; i < 2; ++i) {
        const auto file = dir / ("music" + std::to_string(i) + ".ogg");
        if (!WriteSound(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, Sine(44100, 2, 441000, 220.0 + 110 * i))) {
            state.SkipWithError("cannot write a fixture");
            return;
        }
        channels.push_back(mixer.OpenStream(file, true));
    }
    // The effects' voices were started above with the result unchecked; this second Play checks
    // them along with the streams, and a zero handle from a failed load or open ends the benchmark
    // here.
    for (audio::Handle c : channels) {
        if (c == 0 || !mixer.Play(c)) {
            state.SkipWithError("a channel did not start");
            return;
        }
        mixer.SetVolume(c, 0.5f);
    }

    constexpr int kBlock = 1024;
    // Two floats a frame, for stereo output; Mix is given the count in frames, not floats.
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        // Whole blocks only, so the last may run past the second: a rate of 44100 would take 44
        // blocks, 45056 frames. Playback carries on from one iteration to the next.
        for (int done = 0; done < audio::kOutputRate; done += kBlock) {
            mixer.Mix(out.data(), kBlock);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["voices"] = static_cast<double>(channels.size());
    mixer.Clear();
}
BENCHMARK(BM_MixOneSecond32Voices)->Unit(benchmark::kMillisecond);

} // namespace
