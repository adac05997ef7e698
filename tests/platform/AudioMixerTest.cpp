/*
 * Drives a mixer straight from the tests, with no output device, so a channel's position moves
 * only when a test calls Mix, MixLeft or Advance. The sounds are built in memory, or in a
 * temporary folder for streams, mostly as ramps whose mixed value gives away the frame being
 * played, or as constants in which a gap or a wrong volume shows at once. A sample must be loaded
 * and then given a channel, while a stream is opened as a channel directly. Behaviour common to
 * both is tested through one parameterized fixture; voice takeover, resampling, refusals and stale
 * handles have tests of their own.
 */
#include "platform/Audio.h"
#include "platform/Files.h"
#include "tests/support/Sounds.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::audio::Handle;
using platform::audio::Mixer;
using testsupport::Level;
using testsupport::MakeWav16;
using testsupport::MixLeft;

// Returns the sample's handle, which is not yet playable: SampleChannel must turn it into a
// channel. The WAV bytes die on return, so tests using this helper also rely on the mixer not
// reading the caller's buffer later.
Handle LoadSample(Mixer& m, const std::vector<std::int16_t>& mono, bool loop, int voices = 3) {
    const auto wav = MakeWav16(44100, 1, mono);
    return m.LoadSample(wav.data(), wav.size(), voices, loop);
}

// A channel of either kind over the same mono 44.1 kHz content.
enum class Kind { Sample, Stream };

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Kind.
// Its text also becomes the test name's suffix through PrintToString below, so it may hold only
// characters allowed in a test name.
void PrintTo(Kind kind, std::ostream* out) {
    *out << (kind == Kind::Sample ? "Sample" : "Stream");
}

class ChannelKinds : public ::testing::TestWithParam<Kind> {
protected:
    // Gives an idle channel of the kind under test, so a test body need not know which one it has.
    // The stream's file has a fixed name; a second Open in the same test would write over the file
    // of the first.
    Handle Open(const std::vector<std::int16_t>& mono, bool loop) {
        if (GetParam() == Kind::Sample)
            return m.SampleChannel(LoadSample(m, mono, loop));
        return m.OpenStream(dir.WriteFile("s.wav", MakeWav16(44100, 1, mono)), loop);
    }

    // Declared before the mixer so that it is destroyed after it: open streams are gone before the
    // folder holding their files.
    testsupport::TempDir dir;
    Mixer m;
};

INSTANTIATE_TEST_SUITE_P(Audio, ChannelKinds, ::testing::Values(Kind::Sample, Kind::Stream),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// The source is a constant 0.5 (16384 / 32768), so the mixed value is half the volume in force.
// Six cases of 16 frames use 96 of the 4000 frames, so the sound can't end during the test.
TEST(AudioMixer, VolumeIsLinearClampedAndTakesEffectWhilePlaying) {
    Mixer m;
    const Handle v = m.SampleChannel(LoadSample(m, testsupport::Constant(4000, 16384), false));
    float volume = 0.0f;
    ASSERT_TRUE(m.GetVolume(v, volume));
    EXPECT_EQ(volume, 1.0f);
    ASSERT_TRUE(m.Play(v));
    // Values outside 0..1 are accepted and clamped, not refused. NaN needs its own handling to
    // become 0, because comparisons with it are false and a plain clamp would let it through into
    // the mix.
    const struct {
        float set;
        float expect;
    } cases[] = {{1.0f, 1.0f}, {0.25f, 0.25f}, {0.0f, 0.0f},
                 {2.0f, 1.0f}, {-1.0f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(m.SetVolume(v, c.set));
        ASSERT_TRUE(m.GetVolume(v, volume));
        EXPECT_EQ(volume, c.expect);
        std::vector<float> stereo(2 * 16);
        m.Mix(stereo.data(), 16);
        for (float x : stereo)
            EXPECT_FLOAT_EQ(x, 0.5f * c.expect);
    }
}

TEST(AudioMixer, LoopingSampleWrapsWithoutAGapAndStopsAtTheEndOnceLoopIsCleared) {
    Mixer m;
    const Handle v = m.SampleChannel(LoadSample(m, testsupport::Ramp(100), true));
    ASSERT_TRUE(m.Play(v));
    // Odd block sizes put the wrap in the middle of a block.
    std::vector<float> out;
    // The blocks add up to 250 frames, two and a half passes of the 100-frame ramp; the wraps fall
    // 26 frames into the third block and 26 into the fourth.
    for (int block : {37, 37, 100, 76}) {
        const auto part = MixLeft(m, block);
        out.insert(out.end(), part.begin(), part.end());
    }
    ASSERT_EQ(out.size(), 250u);
    for (int k = 0; k < 250; ++k)
        ASSERT_EQ(out[k], Level(k % 100 + 1)) << k;

    // The channel stands at frame 50 of its third pass. Clearing the loop must not cut that pass:
    // frames 51 to 100 of the ramp still sound, then ten frames of silence follow.
    ASSERT_TRUE(m.SetLoop(v, false));
    const auto tail = MixLeft(m, 60);
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(tail[k], Level(51 + k));
    for (int k = 50; k < 60; ++k)
        EXPECT_EQ(tail[k], 0.0f);
    EXPECT_FALSE(m.IsActive(v));
}

TEST_P(ChannelKinds, IsActiveEndsWithTheSoundAndPlayStartsOverAfterTheEnd) {
    const Handle c = Open(testsupport::Ramp(100), false);
    EXPECT_FALSE(m.IsActive(c));
    ASSERT_TRUE(m.Play(c));
    EXPECT_TRUE(m.IsActive(c));
    // The block outlasts the sound by 50 frames, so the end falls inside it and the rest must be
    // filled with silence.
    const auto out = MixLeft(m, 150);
    EXPECT_EQ(out[99], Level(100));
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_FALSE(m.IsActive(c));
    // A finished channel is neither active nor paused, and the next Play starts at the first frame
    // with no Rewind in between.
    EXPECT_FALSE(m.IsPaused(c));
    ASSERT_TRUE(m.Play(c));
    EXPECT_EQ(MixLeft(m, 1)[0], Level(1));
}

TEST_P(ChannelKinds, PauseThenPlayResumesAtTheSamePosition) {
    const Handle c = Open(testsupport::Ramp(1000), false);
    EXPECT_FALSE(m.Pause(c)); // not playing
    ASSERT_TRUE(m.Play(c));
    MixLeft(m, 30);
    ASSERT_TRUE(m.Pause(c));
    EXPECT_FALSE(m.IsActive(c));
    EXPECT_TRUE(m.IsPaused(c));
    // Mixing while paused gives silence and must not move the position: 30 frames were played
    // before, so the next one heard is the 31st.
    for (float x : MixLeft(m, 10))
        EXPECT_EQ(x, 0.0f);
    ASSERT_TRUE(m.Play(c));
    EXPECT_TRUE(m.IsActive(c));
    EXPECT_EQ(MixLeft(m, 1)[0], Level(31));
}

TEST_P(ChannelKinds, StopKeepsThePositionAndRewindGoesBackToTheStart) {
    const Handle c = Open(testsupport::Ramp(1000), false);
    ASSERT_TRUE(m.Play(c));
    MixLeft(m, 30);
    ASSERT_TRUE(m.Stop(c));
    EXPECT_FALSE(m.IsActive(c));
    for (float x : MixLeft(m, 5))
        EXPECT_EQ(x, 0.0f);
    ASSERT_TRUE(m.Play(c));
    EXPECT_EQ(MixLeft(m, 10)[0], Level(31));
    // Rewind leaves the playing state as it is. Here the channel goes on sounding from frame 1;
    // after the Stop below it stays silent until Play is called.
    ASSERT_TRUE(m.Rewind(c)); // while playing
    EXPECT_EQ(MixLeft(m, 10)[0], Level(1));
    ASSERT_TRUE(m.Stop(c));
    ASSERT_TRUE(m.Rewind(c));
    EXPECT_FALSE(m.IsActive(c));
    ASSERT_TRUE(m.Play(c));
    EXPECT_EQ(MixLeft(m, 10)[0], Level(1));
    // The second argument restarts a channel that is already playing. Ten frames have been mixed,
    // so without it the next value would be Level(11).
    ASSERT_TRUE(m.Play(c, true));
    EXPECT_EQ(MixLeft(m, 1)[0], Level(1));
}

// A sample has as many voices as it was loaded with, three here by the helper's default. Asking
// for a fourth channel takes a voice away, and the handle that owned it goes dead instead of
// steering the new owner's sound.
TEST(AudioMixer, FourthPlayOfASampleTakesOverTheVoiceThatPlayedLongest) {
    Mixer m;
    const Handle s = LoadSample(m, testsupport::Ramp(1000), false);
    const Handle a = m.SampleChannel(s);
    m.Play(a);
    MixLeft(m, 30);
    const Handle b = m.SampleChannel(s);
    m.Play(b);
    MixLeft(m, 20);
    const Handle c = m.SampleChannel(s);
    m.Play(c);
    MixLeft(m, 10); // a at 60, b at 30, c at 10

    // The takeover happens here, when the channel is asked for and before it is played: a is
    // already silent and its handle refused in the checks that follow.
    const Handle d = m.SampleChannel(s);
    ASSERT_NE(d, 0u);
    EXPECT_FALSE(m.IsActive(a));
    EXPECT_FALSE(m.Play(a));
    EXPECT_FALSE(m.SetVolume(a, 0.5f));
    EXPECT_TRUE(m.IsActive(b));
    EXPECT_TRUE(m.IsActive(c));
    ASSERT_TRUE(m.Play(d));
    // The sum shows that b and c were left undisturbed: b goes on at its 31st frame, c at its
    // 11th, and d begins at its first.
    EXPECT_FLOAT_EQ(MixLeft(m, 1)[0], Level(31) + Level(11) + Level(1));

    // An idle voice is reused before a busy one is taken over.
    ASSERT_TRUE(m.Stop(c));
    // By now b has played longest, yet the stopped c loses its voice, since idle voices are taken
    // first. The new channel stays idle until played.
    const Handle e = m.SampleChannel(s);
    EXPECT_FALSE(m.Play(c));
    EXPECT_TRUE(m.IsActive(b));
    EXPECT_TRUE(m.IsActive(d));
    EXPECT_FALSE(m.IsActive(e));

    // Freeing a sample also ends the channels still playing it, and its handle can be neither
    // opened nor freed again.
    ASSERT_TRUE(m.FreeSample(s));
    EXPECT_FALSE(m.IsActive(b));
    EXPECT_FALSE(m.SampleChannel(s));
    EXPECT_FALSE(m.FreeSample(s));
}

TEST(AudioMixer, StreamsLoopWithoutAGapAtAnyRate) {
    const struct {
        int rate;
        int channels;
    } cases[] = {{44100, 1}, {44100, 2}, {22050, 1}, {32000, 2}};
    // The constant sound is 1000 frames long in each case, so 5120 mixed frames cross the loop
    // point several times. A gap, or a resampler that loses its history at the wrap, would show as
    // a value other than Level(8192).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        testsupport::TempDir dir;
        const auto file =
            dir.WriteFile("dc.wav", MakeWav16(c.rate, c.channels, testsupport::Constant(1000 * c.channels, 8192)));
        Mixer m;
        const Handle looping = m.OpenStream(file, true);
        ASSERT_TRUE(m.Play(looping));
        for (int block = 0; block < 10; ++block)
            for (float x : MixLeft(m, 512))
                ASSERT_FLOAT_EQ(x, Level(8192));
        EXPECT_TRUE(m.IsActive(looping));
        ASSERT_TRUE(m.FreeStream(looping));

        // Without loop the stream lasts its length converted to the output rate.
        const Handle once = m.OpenStream(file, false);
        ASSERT_TRUE(m.Play(once));
        const auto out = MixLeft(m, 4000);
        int sounding = 0;
        while (sounding < 4000 && out[sounding] != 0.0f)
            ++sounding;
        // At 32000 Hz, for example, 1000 frames last 1378.125 output frames; the margin of two
        // allows for rounding and for the resampler's edge. The 4000 frames mixed outlast the
        // longest case, 2000 frames at 22050 Hz.
        EXPECT_NEAR(sounding, 1000.0 * 44100 / c.rate, 2.0);
        EXPECT_FALSE(m.IsActive(once));
    }
}

TEST(AudioMixer, TwoStreamsCrossfade) {
    testsupport::TempDir dir;
    Mixer m;
    const Handle a =
        m.OpenStream(dir.WriteFile("a.wav", MakeWav16(44100, 1, testsupport::Constant(3000, 16384))), true);
    const Handle b = m.OpenStream(dir.WriteFile("b.wav", MakeWav16(44100, 1, testsupport::Constant(5000, 8192))), true);
    ASSERT_TRUE(m.SetVolume(b, 0.0f));
    ASSERT_TRUE(m.Play(a));
    ASSERT_TRUE(m.Play(b));
    // Halfway, at t = 0.5, the mix is 0.25 + 0.125 = 0.375. The 7700 frames mixed in all outlast
    // both files, so the streams also loop during the fade, and one at volume 0 still counts as
    // active.
    for (int step = 0; step <= 10; ++step) {
        const float t = static_cast<float>(step) / 10.0f;
        m.SetVolume(a, 1.0f - t);
        m.SetVolume(b, t);
        for (float x : MixLeft(m, 700))
            ASSERT_NEAR(x, 0.5f * (1.0f - t) + 0.25f * t, 1e-6f) << step;
    }
    EXPECT_TRUE(m.IsActive(a));
    EXPECT_TRUE(m.IsActive(b));
}

// Compares neighbouring values in [begin, end), with zero counted as positive. A sine crosses
// twice a period, so the count measures its frequency; a range of fewer than two values gives 0.
int CountSignChanges(const std::vector<float>& v, std::size_t begin, std::size_t end) {
    int n = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        n += (v[i - 1] < 0.0f) != (v[i] < 0.0f);
    return n;
}

TEST(AudioMixer, DecodesOggFromMemoryAndFromFileAtTheOutputRate) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "tone.ogg";
    // One second of 441 Hz at half scale, recorded at half the output rate.
    ASSERT_TRUE(testsupport::WriteOggSine(file, 22050, 1, 22050, 441.0, 0.5));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::files::ReadWholeFile(file, bytes));

    Mixer m;
    const Handle voice = m.SampleChannel(m.LoadSample(bytes.data(), bytes.size(), 1, false));
    ASSERT_NE(voice, 0u);
    const Handle stream = m.OpenStream(file, false);
    ASSERT_NE(stream, 0u);
    for (Handle c : {voice, stream}) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(m.Play(c));
        const auto out = MixLeft(m, 46000);
        // The window keeps clear of both ends of the tone, where coding and resampling may disturb
        // the level. A sine of amplitude 0.5 has an RMS of about 0.354.
        EXPECT_NEAR(testsupport::SampleRms(out, 2000, 42000), 0.5 / std::sqrt(2.0), 0.02);
        // One second at 441 Hz gives 882 crossings. A tone played without converting its 22050 Hz
        // rate would come out at twice the pitch and end halfway.
        EXPECT_NEAR(CountSignChanges(out, 0, 44100), 2 * 441, 4);
        EXPECT_EQ(testsupport::SampleRms(out, 44300, 46000), 0.0);
        EXPECT_FALSE(m.IsActive(c));
    }
}

// Sound nobody hears is moved on, not made: ends, loops and takeovers come at the frames they come
// when mixed, and a stream mixed afterwards goes on from the same place.
TEST(AudioMixer, AdvanceMovesChannelsOnAsMixDoes) {
    testsupport::TempDir dir;
    auto cutShort = MakeWav16(44100, 1, testsupport::Ramp(3000));
    // Keeps the 44-byte header and 1700 of the 3000 frames it claims, so the end must come where
    // the data stops.
    cutShort.resize(44 + 2 * 1700);
    const std::filesystem::path ogg = dir.Path() / "tone.ogg";
    ASSERT_TRUE(testsupport::WriteOggSine(ogg, 22050, 1, 5000, 441.0, 0.5));
    const struct Case {
        const char* what;
        std::filesystem::path file;
        bool loop;
    } cases[] = {
        {"44.1 kHz once", dir.WriteFile("a.wav", MakeWav16(44100, 1, testsupport::Ramp(9000))), false},
        {"44.1 kHz looping", dir.WriteFile("b.wav", MakeWav16(44100, 1, testsupport::Ramp(2500))), true},
        {"22.05 kHz stereo once", dir.WriteFile("c.wav", MakeWav16(22050, 2, testsupport::Ramp(2 * 3100))), false},
        {"32 kHz looping", dir.WriteFile("d.wav", MakeWav16(32000, 1, testsupport::Ramp(1900))), true},
        {"cut short", dir.WriteFile("e.wav", cutShort), false},
        {"Vorbis once", ogg, false},
        {"Vorbis looping", ogg, true},
    };
    // Pieces of a pass's length and odd ones, across chunk and file ends.
    const int pieces[] = {882, 1, 2047, 882, 3000, 5, 882, 4096, 882, 882, 2049, 882};
    // Two mixers are given the same channels and the same pieces, one by mixing and the other by
    // Advance, so the mixed one serves as the reference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(platform::files::ReadWholeFile(c.file, bytes));
        Mixer mixed;
        Mixer moved;
        const Handle mixedStream = mixed.OpenStream(c.file, c.loop);
        const Handle movedStream = moved.OpenStream(c.file, c.loop);
        const Handle mixedVoice = mixed.SampleChannel(mixed.LoadSample(bytes.data(), bytes.size(), 1, c.loop));
        const Handle movedVoice = moved.SampleChannel(moved.LoadSample(bytes.data(), bytes.size(), 1, c.loop));
        ASSERT_TRUE(mixedStream && movedStream && mixedVoice && movedVoice);
        for (Handle h : {mixedStream, mixedVoice})
            mixed.Play(h);
        for (Handle h : {movedStream, movedVoice})
            moved.Play(h);
        int at = 0;
        for (const int frames : pieces) {
            MixLeft(mixed, frames);
            moved.Advance(frames);
            at += frames;
            EXPECT_EQ(moved.IsActive(movedStream), mixed.IsActive(mixedStream)) << "stream after " << at;
            EXPECT_EQ(moved.IsActive(movedVoice), mixed.IsActive(mixedVoice)) << "sample after " << at;
        }
        // Mixed again: the same sound from the first frame on.
        const std::vector<float> want = MixLeft(mixed, 3000);
        const std::vector<float> got = MixLeft(moved, 3000);
        // Compared exactly, not nearly: the advanced channels must resume with the same position
        // and the same resampling state, or the values would differ slightly.
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "frame " << i;
    }
}

// Files that froze the mixer, asked for gigabytes or played nothing without a word: refused the
// same way as a sample and as a stream, with the reason.
TEST(AudioMixer, RatesOutsideTheRangeAndEmptyFilesAreRefusedWithTheirReason) {
    auto tiny = MakeWav16(1152157696, 1, testsupport::Ramp(3));
    tiny.push_back(0); // 51 bytes
    // Converted to 44100 Hz, these 20000 frames would become 882 million.
    const auto slow = MakeWav16(1, 1, std::vector<std::int16_t>(20000, 100));
    const auto headerOnly = MakeWav16(44100, 1, {});
    auto cutInHeader = MakeWav16(44100, 1, testsupport::Ramp(1000));
    cutInHeader.resize(44); // the header claims 2000 bytes, none are there
    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"51 bytes at 1152157696 Hz", tiny, "sample rate 1152157696 Hz is outside 8000..192000 Hz"},
        {"40 KB at 1 Hz", slow, "sample rate 1 Hz is outside"},
        {"just below the range", MakeWav16(7999, 1, testsupport::Ramp(100)), "sample rate 7999 Hz"},
        {"just above the range", MakeWav16(192001, 1, testsupport::Ramp(100)), "sample rate 192001 Hz"},
        {"header only", headerOnly, "holds no sound"},
        {"header only, data claimed", cutInHeader, "holds no sound"},
    };
    testsupport::TempDir dir;
    Mixer m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string problem;
        EXPECT_EQ(m.LoadSample(c.bytes.data(), c.bytes.size(), 1, true, &problem), 0u);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        // Cleared so that the stream has to give the reason itself and can't pass on the text left
        // by the sample.
        problem.clear();
        EXPECT_EQ(m.OpenStream(dir.WriteFile("s.wav", c.bytes), true, &problem), 0u);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
    // The ends of the range play.
    for (const int rate : {8000, 192000}) {
        SCOPED_TRACE(rate);
        // A tenth of a second at either rate is about 4410 output frames, so frame 2000 lies well
        // inside the sound and 5000 frames run past its end.
        const auto wav = MakeWav16(rate, 1, testsupport::Constant(rate / 10, 16384));
        // Starts non-empty to show that a load with nothing to report clears the text.
        std::string problem = "stale";
        const Handle voice = m.SampleChannel(m.LoadSample(wav.data(), wav.size(), 1, false, &problem));
        EXPECT_EQ(problem, "");
        const Handle stream = m.OpenStream(dir.WriteFile("ok.wav", wav), false, &problem);
        EXPECT_EQ(problem, "");
        for (Handle c : {voice, stream}) {
            ASSERT_TRUE(m.Play(c));
            const auto out = MixLeft(m, 5000);
            EXPECT_NEAR(out[2000], 0.5f, 1e-3f);
            EXPECT_FALSE(m.IsActive(c));
        }
    }
}

TEST_P(ChannelKinds, AWavCutShortPlaysWhatItHoldsWithAWarning) {
    auto wav = MakeWav16(44100, 1, testsupport::Constant(1000, 16384));
    wav.resize(44 + 2 * 600); // 600 of the 1000 frames the header claims
    std::string problem;
    Handle channel = 0;
    if (GetParam() == Kind::Sample)
        channel = m.SampleChannel(m.LoadSample(wav.data(), wav.size(), 1, false, &problem));
    else
        channel = m.OpenStream(dir.WriteFile("cut.wav", wav), false, &problem);
    // A valid handle together with a non-empty problem means a warning; a refusal returns 0.
    ASSERT_NE(channel, 0u);
    EXPECT_EQ(problem, "cut short: holds 1200 of the 2000 bytes of sound its header claims");
    ASSERT_TRUE(m.Play(channel));
    const auto out = MixLeft(m, 1000);
    EXPECT_EQ(out[599], 0.5f);
    EXPECT_EQ(out[600], 0.0f);
    EXPECT_FALSE(m.IsActive(channel));
}

// Decodes are kept for the process: the same bytes loaded again, by another mixer too, give the
// same sound and the same warning.
TEST(AudioMixer, ASoundLoadedAgainPlaysAndWarnsAsTheFirstTime) {
    auto wav = MakeWav16(44100, 1, testsupport::Ramp(1000));
    wav.resize(44 + 2 * 700);
    std::vector<std::vector<float>> mixes;
    for (int load = 0; load < 2; ++load) {
        // The first mixer is gone before the second load, so nothing held by a mixer itself can
        // carry the sound or its warning over.
        Mixer m;
        std::string problem;
        const Handle channel = m.SampleChannel(m.LoadSample(wav.data(), wav.size(), 1, false, &problem));
        ASSERT_NE(channel, 0u);
        EXPECT_EQ(problem, "cut short: holds 1400 of the 2000 bytes of sound its header claims") << load;
        ASSERT_TRUE(m.Play(channel));
        mixes.push_back(MixLeft(m, 1000));
    }
    EXPECT_EQ(mixes[0], mixes[1]);
    // Guards the comparison above against passing on two silent mixes: the last frame present
    // sounds and the next is silent.
    EXPECT_NE(mixes[0][699], 0.0f);
    EXPECT_EQ(mixes[0][700], 0.0f);
}

TEST(AudioMixer, RefusesWhatItCannotDecodeAndIgnoresBadHandles) {
    testsupport::TempDir dir;
    Mixer m;
    const auto wav = MakeWav16(44100, 1, testsupport::Ramp(10));
    const std::string garbage = "definitely not a sound file";
    EXPECT_EQ(m.LoadSample(garbage.data(), garbage.size(), 3, false), 0u);
    EXPECT_EQ(m.LoadSample(wav.data(), 20, 3, false), 0u); // cut inside the header
    EXPECT_EQ(m.LoadSample(nullptr, 0, 3, false), 0u);
    // Good data, but no voices to play it on.
    EXPECT_EQ(m.LoadSample(wav.data(), wav.size(), 0, false), 0u);
    EXPECT_EQ(m.OpenStream(dir.Path() / "missing.ogg", false), 0u);
    EXPECT_EQ(m.OpenStream(dir.WriteFile("text.ogg", garbage), false), 0u);

    const Handle sample = m.LoadSample(wav.data(), wav.size(), 3, false);
    ASSERT_NE(sample, 0u);
    float volume = 0.0f;
    // Handles that name no channel: zero, one never given out, and a loaded sample's own, which
    // must not pass for a channel although it is valid elsewhere.
    for (Handle bad : {Handle{0}, Handle{12345}, sample}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m.Play(bad));
        EXPECT_FALSE(m.Stop(bad));
        EXPECT_FALSE(m.Pause(bad));
        EXPECT_FALSE(m.Rewind(bad));
        EXPECT_FALSE(m.IsActive(bad));
        EXPECT_FALSE(m.SetVolume(bad, 0.5f));
        EXPECT_FALSE(m.GetVolume(bad, volume));
        EXPECT_FALSE(m.SetLoop(bad, true));
        EXPECT_FALSE(m.FreeStream(bad));
    }
    const Handle voice = m.SampleChannel(sample);
    // The other way round, a channel's handle must not be taken for a sample's.
    EXPECT_FALSE(m.FreeSample(voice));
    EXPECT_EQ(m.SampleChannel(voice), 0u);
    // Clear drops channels and samples alike, so handles from before it are refused and not
    // reused.
    m.Clear();
    EXPECT_FALSE(m.Play(voice));
    EXPECT_FALSE(m.FreeSample(sample));
}

} // namespace
