// The emitter's simulation on a hand-fed clock with a seeded generator, its parameter file, and
// its drawing (normal and additive) through the headless renderer.
#include "engine/scene/ParticleSystem2d.h"
#include "engine/data/Random.h"
#include "engine/scene/SceneMath.h"
#include "tests/engine/scene/SceneTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace scenetest {
namespace {

namespace gfx = platform::gfx;

// Opens the emitter's protected ranges and pool count to the tests. Its StopEmitting override
// counts calls before passing them on, which also catches a stop that Update makes by itself when
// the duration runs out.
class InspectableEmitter : public ParticleSystem2d {
public:
    int SpeedMin() const { return m_speedMin; }
    int SpeedMax() const { return m_speedMax; }
    int AngleMin() const { return m_angleMin; }
    int AngleMax() const { return m_angleMax; }
    int FreeCount() const { return m_freeCount; }
    bool ScaleRampOn() const { return m_scaleRampOn; }
    int StopCalls() const { return m_stopCalls; }
    void StopEmitting(bool kill) override {
        ++m_stopCalls;
        ParticleSystem2d::StopEmitting(kill);
    }

private:
    int m_stopCalls = 0;
};

// Starts an endless run and feeds updates every stepMs from startMs; returns the live count
// after each update.
std::vector<int> RunCounts(ParticleSystem2d& emitter, int startMs, int stepMs, int updates) {
    std::vector<int> counts;
    // Start(-1) keeps the duration set earlier, so the run is endless only while the emitter still
    // has its default of -1.
    emitter.Start(-1);
    for (int i = 0; i < updates; ++i) {
        // The first update after a start only takes the clock, which is why it gives a count of 0
        // at whatever rate.
        emitter.Update(static_cast<std::uint32_t>(startMs + i * stepMs));
        counts.push_back(emitter.GetLiveCount());
    }
    return counts;
}

// One particle born at time 21 (rate 50: one per 20 ms), then no more.
void BirthOne(ParticleSystem2d& emitter) {
    emitter.SetRate(50);
    emitter.Start(-1);
    // This update sets the starting time; the next comes 1 ms past the 20 ms interval, because an
    // interval must be exceeded, not just reached.
    emitter.Update(0);
    emitter.Update(21);
    // A failed ASSERT leaves this helper only, not the test that called it. It also needs a
    // function returning void, which is why the emitter is passed in and not returned.
    ASSERT_EQ(emitter.GetLiveCount(), 1);
    // Stopping without a kill leaves the particle alive, and later updates go on ageing it. Its
    // age at time t is t - 21.
    emitter.StopEmitting(false);
}

TEST(ParticleSystem2d, EmissionCountsOverTime) {
    struct Case {
        const char* name;
        int rate;
        int stepMs;
        std::vector<int> counts;
    };
    // Births follow from rate times time: 300 per second over 20 ms is 6 a frame, and 2000 per
    // second is 40. At 10 per second a particle comes with the first update past 100, 200 and 300
    // ms, so at 120, 220 and 320. A rate of 100000 asks for 2000 in one frame and gets the 1000
    // the pool holds.
    const Case cases[] = {
        {"300 per second, 20 ms frames: none at the first update, then 6", 300, 20, {0, 6, 12, 18, 24}},
        {"2000 per second: the clock test always passes, the count catches up", 2000, 20, {0, 40, 80, 120}},
        {"10 per second: one particle each time 100 ms have passed",
         10,
         20,
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}},
        {"rate 0 emits nothing", 0, 20, {0, 0, 0, 0}},
        {"a negative rate emits nothing", -30, 20, {0, 0, 0, 0}},
        {"the pool holds 1000", 100000, 20, {0, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedRandom(7);
        ParticleSystem2d emitter;
        // A life of 100 seconds outlasts every row, so the live count equals the number of births.
        emitter.SetLifeRange(100000, 100000);
        emitter.SetRate(c.rate);
        EXPECT_EQ(RunCounts(emitter, 1000, c.stepMs, static_cast<int>(c.counts.size())), c.counts);
    }
}

TEST(ParticleSystem2d, DurationStartAndStop) {
    {
        SCOPED_TRACE("a 1000 ms run stops at the first update more than 1000 ms after its first");
        SeedRandom(1);
        InspectableEmitter emitter;
        emitter.Start(1000);
        // The last pass is at 1500, exactly 1000 ms after the first update, and the emitter must
        // still run: the duration has to be exceeded.
        for (int t = 0; t <= 1000; t += 100) {
            emitter.Update(static_cast<std::uint32_t>(500 + t));
            EXPECT_TRUE(emitter.IsRunning()) << t;
        }
        const int alive = emitter.GetLiveCount();
        EXPECT_GT(alive, 0);
        emitter.Update(1600);
        EXPECT_FALSE(emitter.IsRunning());
        // The test never calls StopEmitting here, so the one call counted came from Update,
        // through the virtual function.
        EXPECT_EQ(emitter.StopCalls(), 1);
        // The particles then alive finish their lives (at most 2000 ms) and none is born.
        emitter.Update(2000);
        EXPECT_LE(emitter.GetLiveCount(), alive);
        // A pass skips the entry that moves into a dead one's place, so the dead leave over a
        // few passes.
        for (int t = 3700; t < 3900; t += 20)
            emitter.Update(static_cast<std::uint32_t>(t));
        // No particle is born after 1600 and none lives longer than 2000 ms, so all have run out
        // before the passes from 3700 on. Those passes only clear away what earlier ones skipped.
        EXPECT_EQ(emitter.GetLiveCount(), 0);
        // Each dead particle must have given its slot back, or later runs would have fewer to use.
        EXPECT_EQ(emitter.FreeCount(), ParticleSystem2d::kPoolSize);
    }
    {
        SCOPED_TRACE("0 and -1 keep the duration set before");
        ParticleSystem2d emitter;
        EXPECT_EQ(emitter.GetDuration(), -1);
        emitter.Start(500);
        // Only a positive duration replaces the stored one, as the 200 further down does.
        emitter.Start(0);
        EXPECT_EQ(emitter.GetDuration(), 500);
        emitter.Start(-1);
        EXPECT_EQ(emitter.GetDuration(), 500);
        emitter.Start(200);
        EXPECT_EQ(emitter.GetDuration(), 200);
    }
}

TEST(ParticleSystem2d, KillEmptiesThePoolAndItStaysSound) {
    SeedRandom(3);
    InspectableEmitter emitter;
    // The updates reach 1580 ms, so particles with short lives have already died and given back
    // their slots out of order. That mixes the free slots before the kill.
    RunCounts(emitter, 0, 20, 80); // lives 500..2000 ms: particles die in no particular order
    ASSERT_GT(emitter.GetLiveCount(), 100);
    emitter.StopEmitting(true);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
    EXPECT_EQ(emitter.FreeCount(), ParticleSystem2d::kPoolSize);
    EXPECT_FALSE(emitter.IsRunning());

    // Filling the whole pool again must hand out every slot exactly once.
    emitter.SetRate(100000);
    // Nothing may die while the pool fills, or a slot could rightly be handed out a second time.
    emitter.SetLifeRange(100000, 100000);
    emitter.Start(-1);
    emitter.Update(5000);
    // 20 ms at this rate ask for 2000 births, twice the pool, so the pool has to be emptied
    // completely.
    emitter.Update(5020);
    ASSERT_EQ(emitter.GetLiveCount(), ParticleSystem2d::kPoolSize);
    // Addresses identify the slots. One handed out twice would count once in the set and bring its
    // size below the pool's.
    std::set<const Particle*> slots;
    for (int i = 0; i < emitter.GetLiveCount(); ++i)
        slots.insert(&emitter.GetLiveParticle(i));
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(ParticleSystem2d::kPoolSize));
}

TEST(ParticleSystem2d, SpawnRectangle) {
    {
        SCOPED_TRACE("birth points cover the rectangle and stay inside it");
        SeedRandom(11);
        ParticleSystem2d emitter;
        emitter.SetPosition(100.0f, 200.0f);
        emitter.SetLifeRange(100000, 100000);
        // The numbers are an offset from the emitter, then width and height. The far edges are
        // exclusive: x runs from 100 - 10 = 90 to 90 + 30 - 1 = 119, and y from 205 to 224.
        ParticleRect rect{-10, 5, 30, 20};
        emitter.SetSpawnRect(rect);
        RunCounts(emitter, 0, 20, 20);
        ASSERT_GT(emitter.GetLiveCount(), 100);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < emitter.GetLiveCount(); ++i) {
            const PointF b = emitter.GetLiveParticle(i).birthPoint;
            minX = std::min(minX, b.x);
            maxX = std::max(maxX, b.x);
            minY = std::min(minY, b.y);
            maxY = std::max(maxY, b.y);
            // Birth points lie on whole pixels, so a cast to int and back must not change them.
            EXPECT_EQ(b.x, static_cast<float>(static_cast<int>(b.x)));
        }
        // The exact edges are expected, so the seeded births must hit the outermost columns and
        // rows. Another seed, or another order of random draws, can fail these lines while the
        // emitter still works.
        EXPECT_EQ(minX, 90.0f);
        EXPECT_EQ(maxX, 119.0f);
        EXPECT_EQ(minY, 205.0f);
        EXPECT_EQ(maxY, 224.0f);
    }
    const ParticleRect flat[] = {{5, 5, 0, 40}, {5, 5, 40, 0}, {5, 5, -20, 40}};
    // The loop takes a copy because SetSpawnRect writes its correction into the rectangle it is
    // given, and the table is const.
    for (ParticleRect rect : flat) {
        SCOPED_TRACE("a rectangle without area puts every particle on the emitter");
        SeedRandom(2);
        ParticleSystem2d emitter;
        emitter.SetPosition(50.0f, 60.0f);
        emitter.SetSpawnRect(rect);
        EXPECT_GE(rect.width, 0); // a negative size is mended in the caller's rectangle too
        RunCounts(emitter, 0, 20, 5);
        ASSERT_GT(emitter.GetLiveCount(), 0);
        for (int i = 0; i < emitter.GetLiveCount(); ++i) {
            EXPECT_EQ(emitter.GetLiveParticle(i).birthPoint.x, 50.0f);
            EXPECT_EQ(emitter.GetLiveParticle(i).birthPoint.y, 60.0f);
        }
    }
}

TEST(ParticleSystem2d, ColourListAndColourRamp) {
    {
        SCOPED_TRACE("every colour of the list is used and nothing else");
        SeedRandom(5);
        ParticleSystem2d emitter;
        const std::uint32_t list[] = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(emitter.AddColor(list[i]), i);
        RunCounts(emitter, 0, 20, 10);
        // Comparing sets catches both a colour that was never drawn and one that is not on the
        // list. The third colour has an alpha byte of 0x80, which must come through unchanged.
        std::set<std::uint32_t> seen;
        for (int i = 0; i < emitter.GetLiveCount(); ++i)
            seen.insert(emitter.GetLiveParticle(i).color);
        EXPECT_EQ(seen, std::set<std::uint32_t>(std::begin(list), std::end(list)));
        emitter.ClearColors();
        emitter.SetColor(0xFF123456u, true);
        emitter.Update(1000);
        // The last live entry is taken as the newest. Entries before it may be older and still
        // carry a colour from the cleared list.
        EXPECT_EQ(emitter.GetLiveParticle(emitter.GetLiveCount() - 1).color, 0xFF123456u);
    }
    {
        SCOPED_TRACE("the ramp runs birth - middle - death over the life, alpha byte 0");
        SeedRandom(5);
        ParticleSystem2d emitter;
        emitter.SetLifeRange(1000, 1000);
        emitter.SetColors(0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu);
        BirthOne(emitter);
        // The middle colour is reached at half the life. At age 250 the first half is itself half
        // done, so red has fallen and green has risen to 127.5, cut to 0x7F.
        const struct {
            int age;
            std::uint32_t color;
        } steps[] = {{0, 0xFF0000u}, {250, 0x7F7F00u}, {500, 0x00FF00u}, {750, 0x007F7Fu}, {1000, 0x0000FFu}};
        for (const auto& s : steps) {
            emitter.Update(static_cast<std::uint32_t>(21 + s.age));
            EXPECT_EQ(emitter.GetLiveParticle(0).color, s.color) << s.age;
        }
    }
    {
        SCOPED_TRACE("a long pause of the clock ends the life with the ramps inside their range");
        SeedRandom(5);
        ParticleSystem2d emitter;
        emitter.SetLifeRange(1000, 1000);
        // Red leaves in the second half: the ramp's widest channel.
        emitter.SetColors(0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u);
        BirthOne(emitter);
        // One update takes the particle from age 0 to 10000 seconds on a life of one. Without a
        // limit, the ramps would be worked out for an age ten thousand times the life.
        emitter.Update(21 + 10'000'000);
        EXPECT_EQ(emitter.GetLiveCount(), 0);
    }
}

TEST(ParticleSystem2d, AlphaScaleAndMotionOverALife) {
    SeedRandom(9);
    ParticleSystem2d emitter;
    emitter.SetPosition(300.0f, 400.0f);
    emitter.SetLifeRange(1000, 1000);
    emitter.SetSpeedRange(100, 100);    // 100..101: 100 unless the generator gives its maximum
    emitter.SetAngleRange(0, 0, false); // 0..1 degree: 0
    // These are the scales at birth and at death, not a minimum and a maximum, so the second may
    // also be the smaller one.
    emitter.SetScaleRange(1.0f, 3.0f);
    emitter.SetAcceleration(0.0f, 40.0f);
    emitter.SetSpinRange(2.0f, 2.0f);
    BirthOne(emitter);
    EXPECT_EQ(emitter.GetScale().x, 1.0f); // the emitter takes the birth scale
    // The positions in the table hold for speed 100 only, so a draw of 101 stops the test here and
    // not in every row.
    ASSERT_EQ(emitter.GetLiveParticle(0).speed, 100);

    // Alpha falls from 255 to 17 by half the life and then to 0: (255 + 17) / 2 = 136 at 250, and
    // 17 / 2 is cut to 8 at 750. The acceleration moves a particle by a * t * t, without a factor
    // of one half: 40 * 0.25 * 0.25 = 2.5 pixels at 250. Scale and rotation grow evenly with age.
    const struct {
        int age;
        int alpha;
        float scale;
        float x;
        float y;
        float rotation;
    } steps[] = {
        {0, 255, 1.0f, 300.0f, 400.0f, 0.0f},  {250, 136, 1.5f, 325.0f, 402.5f, 0.5f},
        {500, 17, 2.0f, 350.0f, 410.0f, 1.0f}, {750, 8, 2.5f, 375.0f, 422.5f, 1.5f},
        {1000, 0, 3.0f, 400.0f, 440.0f, 2.0f},
    };
    for (const auto& s : steps) {
        emitter.Update(static_cast<std::uint32_t>(21 + s.age));
        ASSERT_EQ(emitter.GetLiveCount(), 1) << s.age;
        // The reference is taken anew after each update, because an update may move entries in the
        // live list.
        const Particle& p = emitter.GetLiveParticle(0);
        EXPECT_EQ(p.alpha, s.alpha) << s.age;
        EXPECT_FLOAT_EQ(p.scale, s.scale) << s.age;
        EXPECT_NEAR(p.position.x, s.x, 1e-3) << s.age;
        EXPECT_NEAR(p.position.y, s.y, 1e-3) << s.age;
        EXPECT_FLOAT_EQ(p.rotation, s.rotation) << s.age;
    }
    // At an age equal to its life a particle is still alive, with alpha 0; it goes one millisecond
    // later.
    emitter.Update(21 + 1001);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
}

TEST(ParticleSystem2d, DirectionSourcesAndRanges) {
    {
        SCOPED_TRACE("facing: a particle moves along minus its initial rotation");
        SeedRandom(4);
        ParticleSystem2d emitter;
        emitter.SetLifeRange(1000, 1000);
        emitter.SetRotationRange(0.5f, 0.5f);
        // The last argument makes the rotation decide the direction. The angles 0 to 3 given with
        // it must have no effect, or the result would not be exactly -0.5.
        emitter.SetAngleRange(0.0f, 3.0f, true);
        BirthOne(emitter);
        EXPECT_FLOAT_EQ(emitter.GetLiveParticle(0).direction, -0.5f);
    }
    {
        SCOPED_TRACE("relative to the emitter: particles follow it");
        SeedRandom(4);
        ParticleSystem2d emitter;
        emitter.SetLifeRange(1000, 1000);
        // This range becomes 0..1, and the check needs a draw of 0. A speed of 1 would carry the
        // particle 0.079 pixels in 79 ms, too far for the comparison.
        emitter.SetSpeedRange(0, 0);
        emitter.SetRelativeToEmitter(true);
        BirthOne(emitter);
        // The emitter moves after the birth, so a particle tied to its birth point would stay
        // behind.
        emitter.SetPosition(40.0f, 70.0f);
        emitter.Update(100);
        EXPECT_FLOAT_EQ(emitter.GetLiveParticle(0).position.x, 40.0f);
        EXPECT_FLOAT_EQ(emitter.GetLiveParticle(0).position.y, 70.0f);
    }
    {
        SCOPED_TRACE("ranges without width get one unit; angles become whole degrees");
        InspectableEmitter emitter;
        emitter.SetSpeedRange(50, 50);
        EXPECT_EQ(emitter.SpeedMin(), 50);
        EXPECT_EQ(emitter.SpeedMax(), 51);
        // A maximum below the minimum is dropped and replaced by the minimum plus one, so 20 plays
        // no part in the result.
        emitter.SetSpeedRange(80, 20);
        EXPECT_EQ(emitter.SpeedMax(), 81);
        // One radian is 57.3 degrees, cut to 57. The range then has no width, so its upper end
        // becomes 58.
        emitter.SetAngleRange(1.0f, 1.0f, false);
        EXPECT_EQ(emitter.AngleMin(), 57);
        EXPECT_EQ(emitter.AngleMax(), 58);
        emitter.SetAngleRange(-engine::kPi / 2.0f, engine::kPi, false);
        EXPECT_EQ(emitter.AngleMin(), -90);
        EXPECT_EQ(emitter.AngleMax(), 180);
    }
    {
        SCOPED_TRACE("a life range of 0 still lives a millisecond");
        SeedRandom(4);
        ParticleSystem2d emitter;
        emitter.SetLifeRange(0, 0);
        BirthOne(emitter);
        EXPECT_EQ(emitter.GetLiveParticle(0).life, 1u);
        // Age 1 is the end of the one-millisecond life: alpha has run down to 0, but the particle
        // is removed only by the next update.
        emitter.Update(22);
        EXPECT_EQ(emitter.GetLiveParticle(0).alpha, 0);
        emitter.Update(23);
        EXPECT_EQ(emitter.GetLiveCount(), 0);
    }
    {
        SCOPED_TRACE("defaults: lives 500..2000 ms, speeds 40..120, alpha 255 at birth");
        SeedRandom(8);
        ParticleSystem2d emitter;
        RunCounts(emitter, 0, 20, 10);
        ASSERT_GT(emitter.GetLiveCount(), 20);
        for (int i = 0; i < emitter.GetLiveCount(); ++i) {
            const Particle& p = emitter.GetLiveParticle(i);
            EXPECT_GE(p.life, 500u);
            EXPECT_LE(p.life, 2000u);
            EXPECT_GE(p.speed, 40);
            EXPECT_LE(p.speed, 120);
        }
        // The newest particle was born in the last update and has not aged yet, so it still shows
        // its birth alpha.
        EXPECT_EQ(emitter.GetLiveParticle(emitter.GetLiveCount() - 1).alpha, 255);
    }
}

// ---- Loading and drawing ----

class ParticleDraw : public SceneEnvTest {
protected:
    void SetUp() override {
        // The base class sets up first, since the pictures and texts below are added through its
        // functions.
        SceneEnvTest::SetUp();
        gfx::PixelBuffer dot = SolidImage(8, 8, 0xFFFFFFFFu);
        AddImage(u"data\\tex\\p\\dot.png", dot);
        gfx::PixelBuffer soft;
        soft.Resize(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Doubling the coordinates puts the centre between pixels 7 and 8 without
                // fractions. The distance is at least 2, which gives alpha 255 - 30 = 225, and the
                // farthest pixel drawn has 14 and alpha 45. The limit of 16 keeps the alpha from
                // going below zero, which would spoil the shift.
                const int d = std::abs(2 * x - 15) + std::abs(2 * y - 15);
                soft.At(x, y) = d < 16 ? ((static_cast<std::uint32_t>(255 - d * 15) << 24) | 0xFFFFFFu) : 0;
            }
        AddImage(u"data\\tex\\p\\soft.png", soft);
        // Animation 0 is the hard dot and animation 1 the soft one; the tests pick between them
        // with SetFixedAnimation.
        AddText(u"data\\anim\\p\\dot.xml", R"(<animation_set><animation><frame>p/dot.png</frame></animation>
<animation><frame>p/soft.png</frame></animation></animation_set>)");
        AddText(u"data\\anim\\particles\\dots.xml", R"(<object><object_params>
<param name="ignored" value="1"/><param name="sprite_filename" value="p/dot.xml"/></object_params></object>)");
        AddText(
            u"data\\anim\\particles\\broken.xml",
            R"(<object><object_params><param name="sprite_filename" value="p/none.xml"/></object_params></object>)");
        OpenPack();
    }

    // Leaves out the alpha byte, so the tests compare colour alone.
    static std::uint32_t Pixel(const gfx::PixelBuffer& frame, int x, int y) { return frame.At(x, y) & 0xFFFFFFu; }
};

TEST_F(ParticleDraw, LoadsItsSpriteFromTheParameterFile) {
    ParticleSystem2d emitter;
    ASSERT_TRUE(emitter.Load(u"particles/dots.xml"));
    EXPECT_EQ(emitter.GetAnimationCount(), 2);
    // Loading also centres the sprite, so a particle's position is the middle of its picture.
    EXPECT_EQ(emitter.GetOrientation(), EAniObject::kOrientCentre);

    ParticleSystem2d broken;
    // The result of Load speaks for the parameter file only. Whether there is anything to draw
    // shows in the animation count.
    EXPECT_TRUE(broken.Load(u"particles/broken.xml")); // the file reads; the sprite has no frames
    EXPECT_EQ(broken.GetAnimationCount(), 0);

    ParticleSystem2d missing;
    EXPECT_FALSE(missing.Load(u"particles/none.xml"));
}

TEST_F(ParticleDraw, BlendModesAndDrawOrder) {
    // Two particles on the same spot: a red one, then a green one.
    auto makeEmitter = [](int blend, bool reversed) {
        auto emitter = std::make_unique<ParticleSystem2d>();
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // lambda that returns the emitter.
        EXPECT_TRUE(emitter->Load(u"particles/dots.xml"));
        emitter->SetPosition(100.0f, 100.0f);
        emitter->SetSpeedRange(0, 0);
        emitter->SetSpinRange(0.0f, 0.0f);
        emitter->SetLifeRange(100000, 100000);
        emitter->SetFixedAnimation(0);
        emitter->SetBlendMode(blend);
        emitter->SetDrawReversed(reversed);
        emitter->SetRate(50);
        emitter->Start(-1);
        emitter->Update(0);
        // A particle takes its colour at birth, so changing the list between updates gives a known
        // order: red is born at 21 and green at 42.
        emitter->AddColor(0xFF800000u);
        emitter->Update(21);
        emitter->ClearColors();
        emitter->AddColor(0xFF008000u);
        emitter->Update(42);
        EXPECT_EQ(emitter->GetLiveCount(), 2);
        // The older particle has already lost a little alpha. Full alpha for both makes the
        // expected pixel values exact.
        emitter->SetLiveAlpha(255);
        return emitter;
    };
    // Red and green use separate channels, so a covered particle leaves no trace in normal mode,
    // while an additive sum shows both halves at full strength.
    const struct {
        const char* name;
        int blend;
        bool reversed;
        std::uint32_t centre;
    } cases[] = {
        {"normal: the later particle lies on top", 0, false, 0x008000u},
        {"reversed: the earlier one lies on top", 0, true, 0x800000u},
        {"additive: the two add up", ParticleSystem2d::kBlendAdditive, false, 0x808000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto emitter = makeEmitter(c.blend, c.reversed);
        const gfx::PixelBuffer frame = Render([&](const SpriteHolder& h) { emitter->Draw(h); }, Holder());
        EXPECT_EQ(Pixel(frame, 100, 100), c.centre);
        EXPECT_EQ(Pixel(frame, 95, 100), 0u); // centred: the dot spans 96..103
        EXPECT_EQ(Pixel(frame, 96, 96), c.centre);
        // The renderer must be back in normal mode after the additive pass, or whatever is drawn
        // next would be added too.
        EXPECT_EQ(m_window.GetRenderer()->GetBlendMode(), gfx::BlendMode::Normal);
        EXPECT_EQ(emitter->GetPosition().x, 100.0f); // restored after the pass
    }
    {
        SCOPED_TRACE("hidden, or without live particles: nothing");
        auto emitter = makeEmitter(0, false);
        emitter->SetVisible(false);
        gfx::PixelBuffer frame = Render([&](const SpriteHolder& h) { emitter->Draw(h); }, Holder());
        EXPECT_EQ(Pixel(frame, 100, 100), 0u);
        emitter->SetVisible(true);
        // The emitter is visible again at this point, so the empty frame can only come from the
        // missing particles.
        emitter->StopEmitting(true);
        frame = Render([&](const SpriteHolder& h) { emitter->Draw(h); }, Holder());
        EXPECT_EQ(Pixel(frame, 100, 100), 0u);
    }
}

TEST_F(ParticleDraw, AdditiveEmitterGoldenFrame) {
    // The picture depends on each random draw and on their order. A change in how many numbers a
    // birth takes alters the frame even when the effect looks just as good.
    SeedRandom(1234);
    ParticleSystem2d emitter;
    ASSERT_TRUE(emitter.Load(u"particles/dots.xml"));
    emitter.SetPosition(512.0f, 384.0f);
    emitter.SetBlendMode(ParticleSystem2d::kBlendAdditive);
    emitter.SetFixedAnimation(1);
    emitter.SetRate(400);
    emitter.SetLifeRange(800, 1600);
    emitter.SetSpeedRange(60, 220);
    emitter.SetAngleRange(-engine::kPi, 0.0f, false);
    emitter.SetGravity(120.0f);
    emitter.SetScaleRange(1.5f, 0.5f);
    emitter.SetAlphas(200, 120, 0);
    emitter.AddColor(0xFFFF8020u);
    emitter.AddColor(0xFF40A0FFu);
    emitter.AddColor(0xFFFFFF60u);
    ParticleRect rect{-40, -10, 80, 20};
    emitter.SetSpawnRect(rect);
    emitter.Start(-1);
    // The run lasts 1200 ms with lives of 800 to 1600, so by the end some particles have died and
    // their places in the list have been refilled. The draw order after such moves is therefore
    // part of the picture.
    for (int t = 0; t <= 1200; t += 20)
        emitter.Update(static_cast<std::uint32_t>(t));
    // Makes sure that the frame holds a dense cloud before it is compared, so an almost empty
    // picture is reported as a simulation failure.
    ASSERT_GT(emitter.GetLiveCount(), 200);
    const gfx::PixelBuffer frame = Render([&](const SpriteHolder& h) { emitter.Draw(h); }, Holder());
    testsupport::ExpectMatchesGolden(frame, "particles_additive");
}

} // namespace
} // namespace scenetest
