/*
 * Checks how ESoundMaster turns sound paths into numbered records and plays, fades, pauses and
 * frees them. Load finds or fills a slot, and the other calls take that slot's index, so many
 * tests compare indices to see whether a record was shared, reused or refused. Fades move only
 * when Update is called with a time, which lets the tests step through them exactly. What is
 * really heard is read with MixLeft, where the ramp data reveal the frame being played. Init must
 * come before loading, and again after FreeAll.
 */
#include "SoundFixture.h"

#include "engine/audio/SoundMaster.h"
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using soundtest::Level;
using soundtest::MixLeft;

// This master is a member of the fixture, separate from the global one the cue tests use. Its
// sounds are therefore released here, before the base class resets the engine and its files.
class SoundMasterTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(master.Init());
    }
    void TearDown() override {
        master.FreeAll();
        SoundTest::TearDown();
    }

    ESoundMaster master;
};

// Paths are compared after being lowered, given backslashes and prefixed with data\sfx\, so
// different spellings reach one record. The unchanged sample handle shows that the second call did
// not load the file again.
TEST_F(SoundMasterTest, SamePathAndFlagsShareOneRecordLoadedOnce) {
    const int a = master.Load(u"a.wav", false, false);
    ASSERT_EQ(a, 0);
    const std::uint32_t sample = master.Record(a)->sample;
    EXPECT_EQ(master.Load(u"A.WAV", false, false), a);
    EXPECT_EQ(master.Record(a)->sample, sample);
    EXPECT_EQ(master.Record(a)->path, u"data\\sfx\\a.wav");

    const int beep = master.Load(u"sub/beep.wav", false, false);
    EXPECT_EQ(beep, 1);
    EXPECT_EQ(master.Record(beep)->path, u"data\\sfx\\sub\\beep.wav");
    EXPECT_EQ(master.Load(u"SUB\\Beep.wav", false, false), beep);

    const int music = master.Load(u"music.wav", true, true);
    EXPECT_EQ(music, 2);
    EXPECT_TRUE(master.Record(music)->isStream);
    EXPECT_EQ(master.Load(u"music.wav", true, true), music);
    EXPECT_EQ(master.Count(), 3);
}

// The loop flag is not part of the slot's identity: asking for the same path with the other flag
// replaces the sound in place and keeps the index.
TEST_F(SoundMasterTest, TheOtherLoopFlagFillsTheSameSlotAndSilencesTheOldSound) {
    const struct {
        const char16_t* name;
        bool stream;
    } cases[] = {{u"a.wav", false}, {u"music.wav", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stream);
        const int index = master.Load(c.name, c.stream, false);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(master.Play(index, false, -1));
        // A copy, not a reference: the next Load overwrites this slot, and the old handle is still
        // needed to check that it was released.
        const SoundRecord old = *master.Record(index);

        EXPECT_EQ(master.Load(c.name, c.stream, true), index);
        const SoundRecord& now = *master.Record(index);
        EXPECT_TRUE(now.loop);
        EXPECT_NE(now.Handle(), old.Handle());
        // The old handle was stopped and freed with the slot it lost.
        EXPECT_FALSE(platform::audio::IsActive(old.Handle()));
        // Freeing a handle that is already gone returns false, which proves that the master gave
        // it up.
        EXPECT_FALSE(c.stream ? platform::audio::FreeStream(old.stream) : platform::audio::FreeSample(old.sample));
        for (float x : MixLeft(64))
            ASSERT_EQ(x, 0.0f);
        // And the slot plays the new sound.
        ASSERT_TRUE(master.Play(index, false, -1));
        EXPECT_EQ(MixLeft(1)[0], Level(1));
        master.Stop(index, false, -1);
    }
    EXPECT_EQ(master.Count(), 2);
}

// Freeing marks the record but leaves it in the table, so b keeps index 1 and a returns to index 0
// when loaded again. With no slot free after that, c.wav gets the new index 2.
TEST_F(SoundMasterTest, AFreedSlotIsReusedByTheNextLoadOfItsPath) {
    const int a = master.Load(u"a.wav", false, false);
    const int b = master.Load(u"b.wav", false, false);
    ASSERT_TRUE(master.Play(a, false, -1));
    EXPECT_TRUE(master.Free(a));
    EXPECT_TRUE(master.Record(a)->IsFreed());
    EXPECT_FALSE(master.IsPlaying(a));
    EXPECT_TRUE(master.Free(a)); // freed already, still inside the table
    EXPECT_FALSE(master.Free(-1));
    EXPECT_FALSE(master.Free(master.Count()));
    EXPECT_EQ(master.Load(u"a.wav", false, false), a);
    EXPECT_FALSE(master.Record(a)->IsFreed());
    EXPECT_EQ(master.Load(u"c.wav", false, false), 2);
    EXPECT_NE(a, b);
}

TEST_F(SoundMasterTest, BadAndFreedIndicesDoNothing) {
    const int a = master.Load(u"a.wav", false, false);
    const int freed = master.Load(u"b.wav", false, false);
    ASSERT_TRUE(master.Free(freed));
    // Covers both sides of the table's edges: before the start, one past the end, a freed slot
    // inside it, and far outside.
    for (int index : {-1, master.Count(), freed, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(master.Play(index, true, -1));
        master.Pause(index);
        EXPECT_FALSE(master.IsPaused(index));
        master.SetVolume(index, 0.3f, false);
        master.SetVolume(index, 0.3f, true);
        master.SetLoop(index, true);
        master.Stop(index, true, -1);
        EXPECT_EQ(master.GetVolume(index), 0.0f);
        EXPECT_FALSE(master.IsPlaying(index));
    }
    // Had any of the refused calls started a fade, this update would move it. The valid record
    // must also keep its full volume.
    master.Update(5000);
    for (float x : MixLeft(32))
        EXPECT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(master.GetVolume(a), 1.0f);
}

TEST_F(SoundMasterTest, FadesRunOverGameTimeWithMinusOneMeaningOneSecond) {
    const int a = master.Load(u"a.wav", false, true);
    ASSERT_TRUE(master.Play(a, true, -1));
    // Play with a fade sets the volume to 0 at once, before any update, so the sound cannot start
    // with a loud moment.
    EXPECT_EQ(master.GetVolume(a), 0.0f);
    EXPECT_TRUE(master.IsPlaying(a));
    // The first update sets the start of the fade, whatever its time is. From 5000 with a length
    // of 1000, the volume at 5250 is 250 / 1000 = 0.25.
    const struct {
        std::uint32_t now;
        float volume;
    } fadeIn[] = {{5000, 0.0f}, {5250, 0.25f}, {5500, 0.5f}, {6000, 1.0f}, {6001, 1.0f}};
    for (const auto& step : fadeIn) {
        master.Update(step.now);
        EXPECT_FLOAT_EQ(master.GetVolume(a), step.volume) << step.now;
    }
    EXPECT_EQ(master.Record(a)->fadeState, 0);

    master.Stop(a, true, -1);
    // A fading stop keeps the record playing until an update later than the end: at 8000 the
    // volume is already 0 but the sound still runs, and 8001 stops it.
    const struct {
        std::uint32_t now;
        float volume;
        bool playing;
    } fadeOut[] = {{7000, 1.0f, true}, {7750, 0.25f, true}, {8000, 0.0f, true}, {8001, 0.0f, false}};
    for (const auto& step : fadeOut) {
        master.Update(step.now);
        EXPECT_FLOAT_EQ(master.GetVolume(a), step.volume) << step.now;
        EXPECT_EQ(master.IsPlaying(a), step.playing) << step.now;
    }
    // The record keeps the silence for its next playback until a volume is set.
    ASSERT_TRUE(master.Play(a, false, -1));
    EXPECT_EQ(master.GetVolume(a), 0.0f);
    master.SetVolume(a, 1.0f, false);
    EXPECT_EQ(MixLeft(1)[0], Level(1)); // stopped by the fade, so rewound
}

TEST_F(SoundMasterTest, AFadeKeepsItsLengthAndAPlainVolumeIsOverriddenWhileFading) {
    const int a = master.Load(u"a.wav", false, true);
    ASSERT_TRUE(master.Play(a, true, 200));
    master.Update(100);
    master.Update(200);
    EXPECT_FLOAT_EQ(master.GetVolume(a), 0.5f);
    master.SetVolume(a, 0.9f, false);
    EXPECT_FLOAT_EQ(master.GetVolume(a), 0.9f);
    // The fade computes its value from the elapsed time and not from the current volume, so the
    // 0.9 is lost: (250 - 100) / 200 = 0.75.
    master.Update(250);
    EXPECT_FLOAT_EQ(master.GetVolume(a), 0.75f);
    master.Update(301);
    // SetVolume with fade reuses the last length (200 ms).
    master.SetVolume(a, 0.5f, true);
    master.Update(1000);
    // Halfway from 1.0 down to 0.5 is 0.75. With the default length of one second it would still
    // be at 0.95.
    master.Update(1100);
    EXPECT_FLOAT_EQ(master.GetVolume(a), 0.75f);
}

// A length of 0 must not be divided by. The target is applied directly and no fade is left running
// for Update to work on.
TEST_F(SoundMasterTest, AZeroLengthFadeAppliesAtOnce) {
    const int a = master.Load(u"a.wav", false, true);
    master.SetVolume(a, 0.6f, false);
    // The fade's target is the volume set on the record beforehand, so it arrives at 0.6 and not
    // at full volume.
    ASSERT_TRUE(master.Play(a, true, 0));
    EXPECT_FLOAT_EQ(master.GetVolume(a), 0.6f);
    EXPECT_EQ(master.Record(a)->fadeState, 0);
    master.SetVolume(a, 0.2f, true); // the length stays 0
    EXPECT_FLOAT_EQ(master.GetVolume(a), 0.2f);
    master.Update(10);
    EXPECT_FALSE(std::isnan(master.GetVolume(a)));
    // With no length to wait for, a fading stop ends the sound inside the call and leaves the
    // volume at 0.
    master.Stop(a, true, 0);
    EXPECT_FALSE(master.IsPlaying(a));
    EXPECT_EQ(master.GetVolume(a), 0.0f);
}

// Pausing keeps a stream's position, so after 100 frames it continues with frame 101. A sample
// loses its position and starts again at frame 1.
TEST_F(SoundMasterTest, PlayAfterPauseResumesAStreamAndRestartsASample) {
    const int music = master.Load(u"music.wav", true, false);
    const int a = master.Load(u"a.wav", false, false);
    for (int index : {music, a})
        ASSERT_TRUE(master.Play(index, false, -1));
    MixLeft(100);
    for (int index : {music, a}) {
        master.Pause(index);
        EXPECT_TRUE(master.IsPaused(index));
        EXPECT_FALSE(master.IsPlaying(index));
    }
    for (float x : MixLeft(10))
        EXPECT_EQ(x, 0.0f);

    ASSERT_TRUE(master.Play(music, false, -1));
    EXPECT_FALSE(master.IsPaused(music));
    EXPECT_EQ(MixLeft(1)[0], Level(101));
    // The stream has to be silent before the sample plays, or the next mixed frame would be the
    // sum of both.
    master.Stop(music, false, -1);
    ASSERT_TRUE(master.Play(a, false, -1));
    EXPECT_EQ(MixLeft(1)[0], Level(1));
}

// A failed load takes no slot: the count stays at the one good sound. The warning must name the
// full path so that the file can be found.
TEST_F(SoundMasterTest, LoadFailsWithAWarningAndLeavesTheTableAlone) {
    master.Load(u"a.wav", false, false);
    const struct {
        const char16_t* name;
        bool stream;
    } cases[] = {{u"missing.wav", false}, {u"broken.wav", false}, {u"missing.ogg", true}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(master.Load(c.name, c.stream, false), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("warning:"), std::string::npos) << err;
        EXPECT_NE(err.find("data\\sfx\\"), std::string::npos) << err;
    }
    EXPECT_EQ(master.Count(), 1);
}

// Damaged sounds as samples (in a pack) and as streams (loose files): each says what is wrong in
// one line; the one cut short still plays.
TEST_F(SoundMasterTest, DamagedSoundsGiveOneWarningEach) {
    auto fast = testsupport::MakeWav16(1152157696, 1, soundtest::Ramp(3));
    auto cut = testsupport::MakeWav16(44100, 1, soundtest::Ramp(1000));
    // Keeps the 44-byte header, which still claims 1000 frames or 2000 bytes, but only 600 frames
    // or 1200 bytes of sound. Those two numbers appear in the expected warning.
    cut.resize(44 + 2 * 600);
    const auto empty = testsupport::MakeWav16(44100, 1, {});
    m_pack.reset(); // closes the fixture's pack before this one opens
    m_pack = std::make_unique<testsupport::ScopedPack>(testsupport::PackEntries{
        {u"data\\sfx\\fast.wav", fast}, {u"data\\sfx\\cut.wav", cut}, {u"data\\sfx\\empty.wav", empty}});
    // Streams are read from the game folder and samples from the pack, so each damaged file is
    // provided in both places.
    m_gameFolder.Dir().WriteFile("Data/SFX/fast.wav", fast);
    m_gameFolder.Dir().WriteFile("Data/SFX/cut.wav", cut);
    m_gameFolder.Dir().WriteFile("Data/SFX/empty.wav", empty);

    const struct {
        const char16_t* name;
        bool plays;
        const char* warning;
    } cases[] = {{u"fast.wav", false, "fast.wav: sample rate 1152157696 Hz is outside 8000..192000 Hz\n"},
                 {u"empty.wav", false, "empty.wav: holds no sound\n"},
                 {u"cut.wav", true, "cut.wav: cut short: holds 1200 of the 2000 bytes of sound its header claims\n"}};
    for (const bool stream : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (stream ? "stream " : "sample ") << c.warning);
            testing::internal::CaptureStderr();
            const int index = master.Load(c.name, stream, false);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(index >= 0, c.plays);
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            // Only the end of the line is compared, which leaves open how the path before the file
            // name is written.
            EXPECT_TRUE(err.ends_with(c.warning)) << err;
        }
    }
}

TEST_F(SoundMasterTest, WithoutOutputEverythingIsSilentAndHarmless) {
    // After FreeAll the master has no output. Loads then fail without a warning, as nothing is
    // wrong with the files, until Init runs again and numbering restarts at 0.
    master.FreeAll();
    EXPECT_EQ(master.Count(), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(master.Load(u"a.wav", false, false), -1);
    EXPECT_EQ(master.Load(u"music.wav", true, false), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(master.Play(0, false, -1));
    master.Update(100);
    master.FreeAll(); // a second time does no harm
    ASSERT_TRUE(master.Init());
    EXPECT_EQ(master.Load(u"a.wav", false, false), 0);
}

} // namespace
