/*
 * Drives SoundCueTable together with the global sound master and checks the effect on real
 * records, volumes and mixed samples. A cue is registered with a file and a flag word, then played
 * by name; the tests follow it through the master or by pulling frames with MixLeft. The sound
 * data are ramps, so one mixed value tells the playback position. Two clocks are fed by hand:
 * table.Update starts waiting, delayed and repeating plays, while master.Update moves the fades.
 * The fixture's host supplies the loading state and the group percentages that the table asks for.
 */
#include "SoundFixture.h"

#include "engine/audio/SoundCueHost.h"
#include "engine/audio/SoundCueTable.h"
#include "engine/audio/SoundMaster.h"
#include "engine/data/Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using soundtest::Level;
using soundtest::MixLeft;

// The group number indexes the array directly, so only groups 0 to 2 may reach this host. The item
// built with group 7 further down has to settle its volume without asking.
class FakeHost : public ISoundCueHost {
public:
    bool IsLoadingSceneCurrent() override { return loading; }
    int GroupVolumePercent(int group) override { return percent[group]; }

    bool loading = false;
    int percent[3] = {100, 100, 100};
};

// The host is registered by plain pointer. It is a member of the fixture, so it still exists when
// the base class's TearDown resets the engine.
class SoundCueTableTest : public soundtest::SoundTest {
protected:
    // The base class goes first because it creates the pack and the game folder that the cues load
    // from.
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(GlobalSoundMaster().Init());
        SetSoundCueHost(&host);
    }

    // Asks the master whether the record is sounding, which can differ from the cue's own
    // IsPlaying: during a fade-out the cue already counts as stopped while its record still
    // sounds. An unregistered name gives false.
    bool Sounding(const SoundCueTable& table, const char16_t* cue) {
        const CSfxItem* item = table.Cue(table.FindCue(cue));
        return item && master.IsPlaying(item->Sound());
    }
    // The cue must be registered, since the looked-up item is used without a null check.
    float Volume(const SoundCueTable& table, const char16_t* cue) {
        return master.GetVolume(table.Cue(table.FindCue(cue))->Sound());
    }

    ESoundMaster& master = GlobalSoundMaster();
    FakeHost host;
};

// The rows pin down each flag bit: 0x01 stream, 0x02 autoplay, 0x04 loop, 0x08 group 0, 0x10 the
// long repeat, 0x20 keep on clear, 0x40 the short repeat, 0x80 group 2, and group 1 when neither
// group bit is set. Two rows settle conflicts: 0x88 gives group 0, so 0x08 wins over 0x80, and
// 0x50 gives 2000/2000, so 0x40 wins over 0x10.
TEST_F(SoundCueTableTest, FlagsChooseKindLoopGroupAutoplayRepeatAndKeeping) {
    const struct {
        int flags;
        int group;
        bool stream;
        bool loop;
        bool autoplay;
        bool freeOnClear;
        std::uint32_t repeatMinimum; // 0: no random repeat
        std::uint32_t repeatRange;
    } cases[] = {
        {0x00, 1, false, false, false, true, 0, 0},        {0x04, 1, false, true, false, true, 0, 0},
        {0x08, 0, false, false, false, true, 0, 0},        {0x0C, 0, false, true, false, true, 0, 0},
        {0x0E, 0, false, true, true, true, 0, 0},          {0x0F, 0, true, true, true, true, 0, 0},
        {0x12, 1, false, false, true, true, 15000, 10000}, {0x18, 0, false, false, false, true, 15000, 10000},
        {0x2C, 0, false, true, false, false, 0, 0},        {0x40, 1, false, false, false, true, 2000, 2000},
        {0x85, 2, true, true, false, true, 0, 0},          {0x50, 1, false, false, false, true, 2000, 2000},
        {0x88, 0, false, false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        SoundCueTable table;
        ASSERT_EQ(table.AddCue(u"cue", c.stream ? u"music.wav" : u"a.wav", c.flags), 0);
        const CSfxItem& cue = *table.Cue(0);
        EXPECT_EQ(cue.GroupId(), c.group);
        EXPECT_EQ(cue.Loop(), c.loop);
        EXPECT_EQ(cue.FreeOnClear(), c.freeOnClear);
        EXPECT_EQ(cue.RandomRepeat(), c.repeatMinimum != 0);
        EXPECT_EQ(cue.RepeatMinimum(), c.repeatMinimum);
        EXPECT_EQ(cue.RepeatRange(), c.repeatRange);
        const SoundRecord& record = *master.Record(cue.Sound());
        EXPECT_EQ(record.isStream, c.stream);
        EXPECT_EQ(record.loop, c.loop);
        // Registering a cue makes no sound even with the autoplay bit; the first Update starts it.
        EXPECT_FALSE(master.IsPlaying(cue.Sound()));
        table.Update(0);
        EXPECT_EQ(master.IsPlaying(cue.Sound()), c.autoplay);
        table.Stop(u"cue");
    }
}

// A failed load returns -1 and takes no index, so the next cue registered still gets 0.
TEST_F(SoundCueTableTest, RegistrationFailuresAndRepeatedNames) {
    SoundCueTable table;
    // The failed load warns on stderr. The text is captured and dropped here because only the
    // return value matters.
    testing::internal::CaptureStderr();
    EXPECT_EQ(table.AddCue(u"gone", u"missing.wav", 0), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(table.FindCue(u"gone"), -1);
    EXPECT_FALSE(table.Play(u"gone"));
    table.Stop(u"gone");

    ASSERT_EQ(table.AddCue(u"click", u"a.wav", 0), 0);
    ASSERT_EQ(table.AddCue(u"click", u"b.wav", 0), 1);
    // A repeated name adds a second cue instead of replacing the first, and the lookup finds the
    // newer one: index 1, with both still counted.
    EXPECT_EQ(table.FindCue(u"click"), 1);
    EXPECT_EQ(table.FindCue(u"Click"), -1); // names are case-sensitive
    EXPECT_EQ(table.CueCount(), 2);
}

// A cue takes its group's percentage at the moment it plays, so 20 percent becomes a volume of
// 0.2.
TEST_F(SoundCueTableTest, GroupVolumesFollowTheSettingsAndApplyOnlyToPlayingCues) {
    host.percent[0] = 20;
    host.percent[1] = 50;
    host.percent[2] = 80;
    SoundCueTable table;
    table.AddCue(u"fx", u"a.wav", 0x08);
    table.AddCue(u"snd", u"b.wav", 0);
    table.AddCue(u"mus", u"music.wav", 0x85);
    table.AddCue(u"idle", u"c.wav", 0);
    for (const char16_t* cue : {u"fx", u"snd", u"mus"})
        ASSERT_TRUE(table.Play(cue));
    EXPECT_FLOAT_EQ(Volume(table, u"fx"), 0.2f);
    EXPECT_FLOAT_EQ(Volume(table, u"snd"), 0.5f);
    EXPECT_FLOAT_EQ(Volume(table, u"mus"), 0.8f);

    // The flag picks which groups follow the setting. With false, 30 percent reaches groups 1 and
    // 2 and leaves fx at 0.2; with true, 60 percent reaches groups 0 and 2 and leaves snd at 0.3.
    // Group 2 follows both, and the idle cue stays at 1.0 because it is not playing.
    const struct {
        int percent;
        bool effects;
        float fx, snd, mus;
    } settings[] = {{30, false, 0.2f, 0.3f, 0.3f}, {60, true, 0.6f, 0.3f, 0.6f}};
    for (const auto& s : settings) {
        table.ApplyVolumeSetting(s.percent, s.effects);
        EXPECT_FLOAT_EQ(Volume(table, u"fx"), s.fx);
        EXPECT_FLOAT_EQ(Volume(table, u"snd"), s.snd);
        EXPECT_FLOAT_EQ(Volume(table, u"mus"), s.mus);
        EXPECT_FLOAT_EQ(Volume(table, u"idle"), 1.0f);
    }
    // A stopped cue takes its group's volume again when it plays.
    ASSERT_TRUE(table.Play(u"idle"));
    // The value is 0.5 and not 0.3, because playing reads the host's 50 percent, which
    // ApplyVolumeSetting did not change.
    EXPECT_FLOAT_EQ(Volume(table, u"idle"), 0.5f);

    // An unknown group plays at full volume, and so does a known group once no host is set.
    EXPECT_FLOAT_EQ(CSfxItem(0, false, 7, true).GetGroupVolume(), 1.0f);
    SetSoundCueHost(nullptr);
    EXPECT_FLOAT_EQ(table.Cue(0)->GetGroupVolume(), 1.0f);
}

// After 100 mixed frames a second Play of the sample starts over at frame 1, while the paused
// stream goes on at frame 101.
TEST_F(SoundCueTableTest, PlayRestartsAPlayingCueAndResumesAPausedStream) {
    SoundCueTable table;
    table.AddCue(u"snd", u"a.wav", 0);
    table.AddCue(u"mus", u"music.wav", 0x85);
    ASSERT_TRUE(table.Play(u"snd"));
    MixLeft(100);
    ASSERT_TRUE(table.Play(u"snd"));
    EXPECT_EQ(MixLeft(1)[0], Level(1));
    table.Stop(u"snd");

    ASSERT_TRUE(table.Play(u"mus"));
    MixLeft(100);
    table.PauseAll(true);
    for (float x : MixLeft(10))
        EXPECT_EQ(x, 0.0f);
    ASSERT_TRUE(table.Play(u"mus"));
    EXPECT_EQ(MixLeft(1)[0], Level(101));
}

// Fading belongs to group 2. The cues of groups 0 and 1 ignore the fade request and start or stop
// at once.
TEST_F(SoundCueTableTest, OnlyMusicFadesInAndOut) {
    SoundCueTable table;
    table.AddCue(u"snd", u"a.wav", 0x04);
    table.AddCue(u"fx", u"b.wav", 0x0C);
    table.AddCue(u"mus", u"music.wav", 0x85);
    for (const char16_t* cue : {u"snd", u"fx", u"mus"})
        ASSERT_TRUE(table.Play(cue, true, 0, -1));
    EXPECT_FLOAT_EQ(Volume(table, u"snd"), 1.0f);
    EXPECT_FLOAT_EQ(Volume(table, u"fx"), 1.0f);
    EXPECT_FLOAT_EQ(Volume(table, u"mus"), 0.0f);
    // The first master update only fixes the starting time of the fade. From 1000 the one-second
    // fade is half done at 1500 and over once the time has passed 2000.
    master.Update(1000);
    master.Update(1500);
    EXPECT_FLOAT_EQ(Volume(table, u"mus"), 0.5f);
    master.Update(2001);
    EXPECT_FLOAT_EQ(Volume(table, u"mus"), 1.0f);

    for (const char16_t* cue : {u"snd", u"fx", u"mus"})
        table.Stop(cue, true, -1);
    EXPECT_FALSE(Sounding(table, u"snd"));
    EXPECT_FALSE(Sounding(table, u"fx"));
    EXPECT_TRUE(Sounding(table, u"mus"));
    // The fade-out counts from this update, so the sound ends at the first update later than 4000.
    master.Update(3000);
    master.Update(4001);
    EXPECT_FALSE(Sounding(table, u"mus"));

    // The same split for everything at once.
    for (const char16_t* cue : {u"snd", u"mus"})
        ASSERT_TRUE(table.Play(cue));
    table.FadeOutAll();
    EXPECT_FALSE(Sounding(table, u"snd"));
    EXPECT_TRUE(Sounding(table, u"mus"));
    // The cue gives up its playing state at once, although the master keeps the record sounding
    // until the fade ends.
    EXPECT_FALSE(table.Cue(table.FindCue(u"mus"))->IsPlaying());
    master.Update(5000);
    master.Update(6001);
    EXPECT_FALSE(Sounding(table, u"mus"));
}

// While loading, Play only queues the request and returns true, even for a name that has no cue.
TEST_F(SoundCueTableTest, PlaysWaitWhileTheLoadingSceneIsCurrent) {
    SoundCueTable table;
    table.AddCue(u"snd", u"a.wav", 0);
    host.loading = true;
    EXPECT_TRUE(table.Play(u"snd"));
    EXPECT_TRUE(table.Play(u"unknown")); // looked up only when it is due
    EXPECT_FALSE(Sounding(table, u"snd"));
    table.Update(100); // still loading: the plays wait on
    EXPECT_FALSE(Sounding(table, u"snd"));
    host.loading = false;
    table.Update(200);
    EXPECT_TRUE(Sounding(table, u"snd"));
    EXPECT_TRUE(table.Cue(0)->IsPlaying());
}

// The call itself has no time to count from, so the 500 ms run from the update at 10000. The delay
// must be exceeded, not just reached: 10500 is still silent and 10501 plays.
TEST_F(SoundCueTableTest, DelayedPlaysCountFromTheFirstUpdateAfterTheCall) {
    SoundCueTable table;
    table.AddCue(u"snd", u"a.wav", 0);
    // Unlike a play queued during loading, a delayed play looks its name up at once and refuses an
    // unknown one.
    EXPECT_FALSE(table.Play(u"unknown", false, 500));
    EXPECT_TRUE(table.Play(u"snd", false, 500));
    EXPECT_FALSE(Sounding(table, u"snd"));
    const struct {
        std::uint32_t now;
        bool sounding;
    } steps[] = {{10000, false}, {10400, false}, {10500, false}, {10501, true}};
    for (const auto& s : steps) {
        table.Update(s.now);
        EXPECT_EQ(Sounding(table, u"snd"), s.sounding) << s.now;
    }
}

TEST_F(SoundCueTableTest, RandomRepeatsWaitASeededRandomPauseAfterEachReplay) {
    const struct {
        int flags;
        std::uint32_t minimum, range;
    } cases[] = {{0x40, 2000, 2000}, {0x10, 15000, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Works out the two pauses in advance: the minimum plus a random share of the range, cut
        // to whole milliseconds. With 2000 and 2000, a draw of 0.25 would give 2500.
        SeedRandom(4242);
        std::uint32_t expected[2];
        for (auto& e : expected)
            e = static_cast<std::uint32_t>(static_cast<float>(c.minimum) + RandomUnit() * static_cast<float>(c.range));
        // Seeding again rewinds the generator, so the table draws the same two values. Another
        // draw in between would shift them.
        SeedRandom(4242);

        SoundCueTable table;
        table.AddCue(u"rep", u"short.wav", c.flags);
        const CSfxItem& cue = *table.Cue(0);
        ASSERT_TRUE(table.Play(u"rep"));
        std::uint32_t now = 50000;
        for (std::uint32_t delay : expected) {
            MixLeft(200); // the short sound runs out
            ASSERT_FALSE(Sounding(table, u"rep"));
            // The update that finds the sound finished draws the pause and starts counting it. At
            // exactly now + delay the cue is still silent; one millisecond later it replays.
            table.Update(now);
            EXPECT_EQ(cue.RepeatDelay(), delay);
            EXPECT_GE(delay, c.minimum);
            EXPECT_LE(delay, c.minimum + c.range);
            table.Update(now + delay);
            EXPECT_FALSE(Sounding(table, u"rep"));
            now += delay + 1;
            table.Update(now);
            EXPECT_TRUE(Sounding(table, u"rep"));
        }
        // Stopping every sound leaves the repeat going; stopping the cue ends it.
        table.StopAllPlaying(false);
        EXPECT_FALSE(Sounding(table, u"rep"));
        // This update starts the third pause, whose length was not worked out above, so the next
        // one jumps past the longest pause possible.
        table.Update(now);
        table.Update(now + c.minimum + c.range + 1);
        EXPECT_TRUE(Sounding(table, u"rep"));
        table.Stop(u"rep");
        // Two updates are needed to prove the repeat is gone: a live one would start its pause at
        // the first and replay by the second, as 100000 exceeds the longest pause of 25000.
        table.Update(now + 100000);
        table.Update(now + 200000);
        EXPECT_FALSE(Sounding(table, u"rep"));
    }
}

TEST_F(SoundCueTableTest, PauseAllIsIdempotentBothWays) {
    SoundCueTable table;
    table.AddCue(u"mus", u"music.wav", 0x85);
    table.AddCue(u"amb", u"amb.wav", 0x05);
    table.AddCue(u"idle", u"a.wav", 0);
    table.PauseAll(false); // nothing paused: nothing happens
    EXPECT_FALSE(Sounding(table, u"idle"));
    ASSERT_TRUE(table.Play(u"mus"));
    ASSERT_TRUE(table.Play(u"amb"));
    MixLeft(100);
    table.PauseAll(true);
    EXPECT_FALSE(Sounding(table, u"mus"));
    EXPECT_FALSE(Sounding(table, u"amb"));
    // A cue played after the pause sounds normally; the pause holds only what was playing when it
    // was called.
    ASSERT_TRUE(table.Play(u"idle"));
    table.PauseAll(true); // paused already: idle keeps playing
    EXPECT_TRUE(Sounding(table, u"idle"));
    table.Stop(u"idle");
    table.PauseAll(false);
    EXPECT_TRUE(Sounding(table, u"mus"));
    EXPECT_TRUE(Sounding(table, u"amb"));
    // Resuming touches only the cues that the pause stopped, so one stopped by name stays silent.
    EXPECT_FALSE(Sounding(table, u"idle"));
    // Both streams hold the same ramp and stopped after 100 frames, so each resumes at frame 101
    // and the mix is twice that level.
    EXPECT_EQ(MixLeft(1)[0], 2 * Level(101));
    table.PauseAll(false);
    EXPECT_TRUE(Sounding(table, u"mus"));
}

TEST_F(SoundCueTableTest, ATableGoingAwayStopsAndFreesOnlyWhatIsItsAlone) {
    auto keeper = std::make_unique<SoundCueTable>();
    int kept = 0;
    int freed = 0;
    {
        SoundCueTable table;
        // 0x25 is the looping stream 0x05 plus the keep bit 0x20. That bit lets the record go on
        // playing after its table is gone.
        table.AddCue(u"kept", u"amb.wav", 0x25);
        table.AddCue(u"freed", u"a.wav", 0x04);
        ASSERT_TRUE(table.Play(u"kept"));
        ASSERT_TRUE(table.Play(u"freed"));
        // The record indices are noted now because the cues vanish with the table, while the
        // master's records can still be looked up.
        kept = table.Cue(0)->Sound();
        freed = table.Cue(1)->Sound();
    }
    EXPECT_TRUE(master.IsPlaying(kept));
    EXPECT_TRUE(master.Record(freed)->IsFreed());
    // A later table registering the kept file shares its record.
    EXPECT_EQ(keeper->AddCue(u"kept", u"amb.wav", 0x05), 0);
    EXPECT_EQ(keeper->Cue(0)->Sound(), kept);

    // A record two tables hold survives the first table; its sound stops only when the
    // table going away started it and the other did not.
    ASSERT_EQ(keeper->AddCue(u"shared", u"b.wav", 0x04), 1);
    const int shared = keeper->Cue(1)->Sound();
    {
        SoundCueTable other;
        // The same file with the same loop flag gives this table the record that keeper already
        // holds.
        other.AddCue(u"shared", u"b.wav", 0x04);
        ASSERT_TRUE(other.Play(u"shared"));
    }
    EXPECT_FALSE(master.Record(shared)->IsFreed());
    EXPECT_FALSE(master.IsPlaying(shared));
    ASSERT_TRUE(keeper->Play(u"shared"));
    EXPECT_TRUE(master.IsPlaying(shared));
    {
        SoundCueTable other;
        other.AddCue(u"shared", u"b.wav", 0x04);
        // Both tables have now started the sound, so the one going away must leave it running for
        // keeper.
        ASSERT_TRUE(other.Play(u"shared"));
    }
    EXPECT_TRUE(master.IsPlaying(shared));

    // The last holder frees it; StopAll drops the names with the cues.
    keeper->StopAll();
    EXPECT_TRUE(master.Record(shared)->IsFreed());
    EXPECT_TRUE(master.Record(kept)->IsFreed()); // keeper took it without 0x20
    EXPECT_EQ(keeper->FindCue(u"shared"), -1);
    EXPECT_FALSE(keeper->Play(u"shared"));
    // Numbering starts at 0 again because StopAll left the table empty.
    EXPECT_EQ(keeper->AddCue(u"new", u"c.wav", 0), 0);
    EXPECT_EQ(keeper->FindCue(u"kept"), -1);
}

} // namespace
