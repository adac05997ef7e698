#pragma once

#include "engine/core/EngineReset.h"
#include "tests/support/Packs.h"
#include "tests/support/Sounds.h"
#include "tests/support/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundtest {

using testsupport::Level;
using testsupport::MixLeft;
using testsupport::Ramp;

// Sounds in a pack (samples) and below a game folder (streams), all mono 44.1 kHz ramps:
// data\sfx\ a.wav b.wav c.wav d.wav (1000 frames), short.wav (100 frames),
// sub\beep.wav (10 frames); on disk Data/SFX/Music.wav and amb.wav (5000 frames).
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::PackEntries entries;
        for (const char16_t* name : {u"a.wav", u"b.wav", u"c.wav", u"d.wav"})
            entries.emplace_back(std::u16string(u"data\\sfx\\") + name, testsupport::MakeWav16(44100, 1, Ramp(1000)));
        entries.emplace_back(u"data\\sfx\\short.wav", testsupport::MakeWav16(44100, 1, Ramp(100)));
        entries.emplace_back(u"data\\sfx\\sub\\beep.wav", testsupport::MakeWav16(44100, 1, Ramp(10)));
        entries.emplace_back(u"data\\sfx\\broken.wav", testsupport::Bytes("RIFF not really"));
        m_pack = std::make_unique<testsupport::ScopedPack>(entries);

        m_gameFolder.Dir().WriteFile("Data/SFX/Music.wav", testsupport::MakeWav16(44100, 1, Ramp(5000)));
        m_gameFolder.Dir().WriteFile("Data/SFX/amb.wav", testsupport::MakeWav16(44100, 1, Ramp(5000)));
    }

    // The sound master's sounds, the cue host and the pack go with the one reset.
    void TearDown() override { ResetEngineState(); }

    testsupport::ScopedGameFolder m_gameFolder;
    std::unique_ptr<testsupport::ScopedPack> m_pack;
};

} // namespace soundtest
