#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"
#include "tests/support/Sounds.h"
#include "tests/support/WavWriter.h"

#include <gtest/gtest.h>

namespace {

namespace audio = platform::audio;

TEST(AudioOutput, EveryCallFailsHarmlesslyUntilTheOutputIsStarted) {
    audio::StopOutput();
    EXPECT_FALSE(audio::IsOutputStarted());
    const auto wav = testsupport::MakeWav16(44100, 1, testsupport::Ramp(10));
    EXPECT_EQ(audio::LoadSample(wav.data(), wav.size(), 3, false), 0u);
    EXPECT_EQ(audio::OpenStream("x.wav", false), 0u);
    EXPECT_FALSE(audio::Play(1));
    float volume = 0.0f;
    EXPECT_FALSE(audio::GetVolume(1, volume));
    { audio::ScopedLock lock; }
    std::vector<float> out(8, 7.0f);
    EXPECT_FALSE(audio::Mix(out.data(), 4));
    for (float x : out)
        EXPECT_EQ(x, 0.0f);
    audio::StopOutput();
}

TEST(AudioOutput, HeadlessOutputIsMixedByHandAndFindsStreamsIgnoringCase) {
    const testsupport::HeadlessPlatform headless;
    ASSERT_TRUE(headless.Started());
    const testsupport::ScopedGameFolder folder;
    folder.Dir().WriteFile("Data/SFX/Music.WAV", testsupport::MakeWav16(44100, 1, testsupport::Ramp(100)));

    ASSERT_TRUE(audio::StartOutput());
    EXPECT_TRUE(audio::IsOutputStarted());
    EXPECT_TRUE(audio::StartOutput()); // already running
    const audio::Handle stream = audio::OpenStream("data\\sfx\\music.wav", true);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(audio::OpenStream("data\\sfx\\other.wav", true), 0u);
    {
        // The lock is the one every call takes, so calls from the same thread still work.
        audio::ScopedLock lock;
        ASSERT_TRUE(audio::Play(stream));
        ASSERT_TRUE(audio::SetVolume(stream, 0.5f));
    }
    std::vector<float> out(2 * 150);
    ASSERT_TRUE(audio::Mix(out.data(), 150));
    EXPECT_EQ(out[0], 0.5f * testsupport::Level(1));
    EXPECT_EQ(out[2 * 120 + 1], 0.5f * testsupport::Level(21));

    audio::StopOutput();
    EXPECT_FALSE(audio::IsOutputStarted());
    EXPECT_FALSE(audio::IsActive(stream));
}

} // namespace
