// Sound decoding: the input is decoded whole as a sample and opened as a stream from a file,
// as the game does with its effects and its music, and a little of each is mixed, looped.
#include "platform/Audio.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int kMixFrames = 4096;

void PlayAndMix(platform::audio::Mixer& mixer, platform::audio::Handle channel, std::vector<float>& buffer) {
    mixer.SetVolume(channel, 0.5f);
    mixer.Play(channel);
    for (int pass = 0; pass < 4; ++pass)
        mixer.Mix(buffer.data(), kMixFrames);
    mixer.Rewind(channel);
    mixer.Mix(buffer.data(), kMixFrames);
}

} // namespace

VORREL_FUZZ_TARGET(sound) {
    std::vector<float> buffer(static_cast<std::size_t>(kMixFrames) * platform::audio::kOutputChannels);
    platform::audio::Mixer mixer;
    if (const platform::audio::Handle sample = mixer.LoadSample(data, size, 2, true)) {
        PlayAndMix(mixer, mixer.SampleChannel(sample), buffer);
        mixer.FreeSample(sample);
    }
    const auto file = fuzz::WriteFile("input.snd", fuzz::AsText(data, size));
    if (const platform::audio::Handle stream = mixer.OpenStream(file, true)) {
        PlayAndMix(mixer, stream, buffer);
        mixer.FreeStream(stream);
    }
    return 0;
}
