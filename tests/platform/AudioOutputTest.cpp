#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"
#include "tests/support/Sounds.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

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

// The real back end with no device to play on: one line of its own on stderr says the game
// runs silent, and the sound libraries' own lines (ALSA writes eight when it finds no card) do
// not get through. A card number no machine has stands for a machine without sound.
TEST(AudioOutput, NoDeviceIsOneLineOfOurOwn) {
    testsupport::TempDir dir;
    const std::string log = (dir.Path() / "stderr.txt").string();
    const int status = testsupport::RunInChild([&] {
        const int file = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0 || dup2(file, STDERR_FILENO) < 0)
            _exit(10);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        setenv("AUDIODEV", "hw:31", 1);
        if (!platform::Init(platform::BackendKind::Sdl))
            _exit(11);
        const bool started = audio::StartOutput();
        audio::StopOutput();
        platform::Shutdown();
        _exit(started ? 12 : 0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the output must fail to start";
    std::vector<std::string> lines;
    std::istringstream text(testsupport::ReadFileText(dir.Path() / "stderr.txt"));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << testsupport::ReadFileText(dir.Path() / "stderr.txt");
    EXPECT_EQ(lines[0].rfind("platform: ", 0), 0u);
    EXPECT_NE(lines[0].find("the game runs silent"), std::string::npos);
}

} // namespace
