#pragma once

#include "engine/audio/SoundMaster.h"
#include "engine/data/DataPack.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"
#include "tools/pack_builder/PackWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// Mono 16-bit frames first, first + 1, ...: a mixed value tells the playback position.
inline std::vector<std::int16_t> Ramp(int frames, int first = 1) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[i] = static_cast<std::int16_t>(first + i);
    return out;
}

inline float Level(int value) {
    return static_cast<float>(value) / 32768.0f;
}

// Left channel of the next frames of the running headless output.
inline std::vector<float> MixLeft(int frames) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    platform::audio::Mix(stereo.data(), frames);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        left[i] = stereo[2 * i];
    return left;
}

// Sounds in a pack (samples) and below a game folder (streams), all mono 44.1 kHz ramps:
// data\sfx\ a.wav b.wav c.wav d.wav (1000 frames), short.wav (100 frames),
// sub\beep.wav (10 frames); on disk Data/SFX/Music.wav and amb.wav (5000 frames).
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackWriter writer;
        for (const char16_t* name : {u"a.wav", u"b.wav", u"c.wav", u"d.wav"})
            writer.Add(std::u16string(u"data\\sfx\\") + name, testsupport::MakeWav16(44100, 1, Ramp(1000)));
        writer.Add(u"data\\sfx\\short.wav", testsupport::MakeWav16(44100, 1, Ramp(100)));
        writer.Add(u"data\\sfx\\sub\\beep.wav", testsupport::MakeWav16(44100, 1, Ramp(10)));
        writer.AddFile(u"data\\sfx\\broken.wav", "RIFF not really");
        ASSERT_TRUE(writer.Write(m_packDir.Path() / "test.pak"));
        GlobalDataPack().Close();
        ASSERT_TRUE(GlobalDataPack().Open(m_packDir.Path() / "test.pak"));

        m_oldFolder = platform::files::GameFolder();
        platform::files::SetGameFolder(m_gameDir.Path());
        m_gameDir.WriteFile("Data/SFX/Music.wav", testsupport::MakeWav16(44100, 1, Ramp(5000)));
        m_gameDir.WriteFile("Data/SFX/amb.wav", testsupport::MakeWav16(44100, 1, Ramp(5000)));
    }

    void TearDown() override {
        GlobalDataPack().Close();
        platform::files::SetGameFolder(m_oldFolder);
    }

    testsupport::TempDir m_packDir;
    testsupport::TempDir m_gameDir;
    std::filesystem::path m_oldFolder;
};

} // namespace soundtest
