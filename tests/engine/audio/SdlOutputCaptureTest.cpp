#include "engine/audio/SoundMaster.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "tests/support/Packs.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

namespace {

// One second of 441 Hz at half scale: a whole number of periods, so it loops seamlessly.
std::vector<std::uint8_t> ToneWav() {
    std::vector<std::int16_t> pcm(44100);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] =
            static_cast<std::int16_t>(std::lround(16384.0 * std::sin(2.0 * std::numbers::pi * 441.0 * i / 44100.0)));
    return testsupport::MakeWav16(44100, 1, pcm);
}

// Milliseconds of sound the device has written to the capture file (stereo float at 44.1 kHz).
double CapturedMilliseconds(const std::filesystem::path& capture) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(capture, error);
    return error ? 0.0 : static_cast<double>(bytes) / (2 * sizeof(float)) / 44.1;
}

// Plays through the real device path, with SDL writing what the device would hear into a file
// at the pace of a real device, and reads the fade-in back from that file. The fade is driven
// by the device's own clock, the sound it has written so far: on a busy machine either thread
// may fall behind the wall clock, which would stretch or squeeze the fade as the file records it.
TEST(SdlOutputCapture, OneSecondFadeInReachesTheDevice) {
    testsupport::TempDir dir;
    const auto capture = dir.Path() / "capture.raw";
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testsupport::ScopedEnv file("SDL_DISKAUDIOFILE", capture.string());
    testsupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");

    const testsupport::ScopedPack pack(testsupport::PackEntries{{u"data\\sfx\\tone.wav", ToneWav()}});

    ASSERT_TRUE(platform::Init(platform::BackendKind::Sdl));
    platform::clock::UseRealClock();
    bool stalled = false;
    {
        ESoundMaster master;
        ASSERT_TRUE(master.Init());
        const int tone = master.Load(u"tone.wav", false, true);
        ASSERT_GE(tone, 0);
        const double start = CapturedMilliseconds(capture);
        const double wallStart = platform::clock::NowMilliseconds();
        ASSERT_TRUE(master.Play(tone, true, -1));
        for (double elapsed = 0.0; elapsed < 1600.0; elapsed = CapturedMilliseconds(capture) - start) {
            if (platform::clock::NowMilliseconds() - wallStart > 30000.0) {
                stalled = true;
                break;
            }
            master.Update(static_cast<std::uint32_t>(elapsed));
            platform::clock::SleepMilliseconds(2);
        }
        master.FreeAll();
    }
    platform::Shutdown();
    ASSERT_FALSE(stalled) << "the device stopped writing";

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::files::ReadWholeFile(capture, bytes));
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));

    // Loudness of the left channel in 10 ms windows, relative to the full tone.
    const double full = 0.5 / std::sqrt(2.0);
    constexpr std::size_t kWindow = 441;
    std::vector<double> level;
    for (std::size_t w = 0; (w + 1) * kWindow * 2 <= samples.size(); ++w) {
        double sum = 0.0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            const double x = samples[(w * kWindow + i) * 2];
            sum += x * x;
        }
        level.push_back(std::sqrt(sum / kWindow) / full);
    }
    ASSERT_GT(level.size(), 130u) << "capture too short";

    std::size_t onset = 0;
    while (onset < level.size() && level[onset] < 0.02)
        ++onset;
    std::size_t top = onset;
    while (top < level.size() && level[top] < 0.97)
        ++top;
    ASSERT_LT(top, level.size()) << "never reached full volume";
    // From 2% to 97% of a linear one-second ramp: about 950 ms.
    // The device's own buffering loosens the timing a little.
    EXPECT_GE(top - onset, 75u);
    EXPECT_LE(top - onset, 115u);
    ASSERT_LT(onset + 50, level.size());
    EXPECT_NEAR(level[onset + 48], 0.5, 0.12);
    for (std::size_t w = onset + 1; w < top; ++w)
        EXPECT_GE(level[w], level[w - 1] - 0.03) << "the fade went down at window " << w;
    // Then full volume until the end of the run (the last buffers may follow the stop).
    ASSERT_LT(top + 30, level.size());
    for (std::size_t w = top; w < top + 30; ++w)
        EXPECT_NEAR(level[w], 1.0, 0.04) << w;
}

} // namespace
