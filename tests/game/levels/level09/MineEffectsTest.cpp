// The mine's emitters as the player sees them once the story has started them: each one's
// particles at birth, at half their life and at their end, the flicker of the falling water and
// the splash's wandering place under the waterfall.
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "tests/game/levels/level09/MineLevelEnv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace level09test {
namespace {

using Id = CLevel09_Shaxta::EmitterId;

// A particle as it was born, and as a later frame inside the watched window found it.
struct ParticleSample {
    Particle born;
    Particle seen;
    std::uint32_t age;
};

// Follows an emitter's particles from frame to frame; only what happens between from and to
// (ms of the level's clock) is kept.
class ParticleWatch {
public:
    ParticleWatch(const ParticleSystem2d* emitter, std::uint32_t from, std::uint32_t to)
        : m_emitter(emitter), m_from(from), m_to(to) {}

    void Look(std::uint32_t now) {
        if (now < m_from || now > m_to)
            return;
        for (int i = 0; i < m_emitter->GetLiveCount(); ++i) {
            const Particle& p = m_emitter->GetLiveParticle(i);
            if (p.birthTime != now)
                continue;
            m_tracked.emplace_back(&p, births.size());
            births.push_back(p);
        }
        for (const auto& [slot, index] : m_tracked) {
            const Particle& born = births[index];
            // A slot taken by a later particle is no longer the one followed.
            const std::uint32_t age = now - born.birthTime;
            if (slot->birthTime == born.birthTime && age > 0 && age <= born.life)
                samples.push_back({born, *slot, age});
        }
    }

    std::vector<Particle> births;
    std::vector<ParticleSample> samples;

private:
    const ParticleSystem2d* m_emitter;
    std::uint32_t m_from;
    std::uint32_t m_to;
    std::vector<std::pair<const Particle*, std::size_t>> m_tracked;
};

// A value that goes from birth to middle over the first half of a life and on to death over
// the second.
float ThreePoint(float birth, float middle, float death, float t) {
    return t < 0.5f ? birth + (middle - birth) * 2.0f * t : middle + (death - middle) * std::min(1.0f, 2.0f * t - 1.0f);
}

int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFFu);
}

struct Range {
    float lo;
    float hi;
};

// Every value lies in the range (either way round) and, for a range wider than slack, the
// values reach into its first and last quarter.
void ExpectSpread(const std::vector<float>& values, Range range, float slack, const char* what) {
    ASSERT_FALSE(values.empty()) << what;
    const float lo = std::min(range.lo, range.hi);
    const float hi = std::max(range.lo, range.hi);
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    EXPECT_GE(*least, lo - slack) << what;
    EXPECT_LE(*most, hi + slack) << what;
    if (hi - lo <= slack)
        return;
    EXPECT_LE(*least, lo + (hi - lo) / 4.0f + slack) << what;
    EXPECT_GE(*most, hi - (hi - lo) / 4.0f - slack) << what;
}

constexpr std::uint32_t kRunMs = 5000;
// The boomerang's timer is the wheel's too: it flies once the wheel no longer needs it.
constexpr std::uint32_t kBoomerangAtMs = 2000;

// The mine with its water running, its box burning, the papers' smoke puffed and the
// boomerang's sparks flown, frame by frame every 10 ms; each emitter watched in the window in
// which the story keeps its look steady (ms from the start of the run).
class MineEffectsTest : public MineTest {
protected:
    struct Window {
        Id which;
        std::uint32_t from;
        std::uint32_t to;
    };

    void RunTheMine(const std::vector<Window>& windows) {
        BuildInHall();
        const std::uint32_t start = m_now;
        for (const Window& window : windows) {
            m_watches.emplace(window.which,
                              ParticleWatch(Emitter(window.which), start + window.from, start + window.to));
            m_windows.push_back({window.which, start + window.from, start + window.to});
        }
        // The lid is open: its end lets the water run, the wheel turning in vain without the gears.
        SetEvents({{u"minigame_state", 0}, {u"rychag2_state", 2}});
        const std::u16string lid(u"cobj_03_2");
        Mine().OnContactObjectActionDone(&lid);
        event_system::CEvent settled(CLightBugs::kEventSettled);
        Mine().OnEvent(static_cast<event_system::CEventPublisher*>(&Mine().GetBugSwarm()), &settled);
        const std::u16string papers(u"cobj_00_1");
        Mine().OnContactObjectUsed(&papers, true);
        bool boomerangFlying = true;
        while (m_now - start <= kRunMs) {
            if (m_now - start == kBoomerangAtMs) {
                ASSERT_GE(Mine().GetWheelState(), 3);
            }
            if (m_now - start >= kBoomerangAtMs && boomerangFlying)
                boomerangFlying = !Mine().Act(m_now, u"cobj_02");
            const std::uint32_t now = m_now;
            Pass(10);
            for (auto& [which, watch] : m_watches)
                watch.Look(now);
            for (const Window& window : m_windows) {
                if (now >= window.from && now <= window.to)
                    m_rates[window.which].insert(Emitter(window.which)->GetRate());
            }
            m_splashPlaces.push_back(Emitter(CLevel09_Shaxta::kSplash)->GetPosition());
        }
    }

    std::map<Id, ParticleWatch> m_watches;
    std::vector<Window> m_windows;
    std::map<Id, std::set<int>> m_rates;
    std::vector<PointF> m_splashPlaces;
};

using Mine = CLevel09_Shaxta;
using Colours = std::array<std::uint32_t, 3>;

using engine::kPi;
constexpr Range kTurn{0.0f, 6.2831850f};
constexpr Range kStill{0.0f, 0.0f};
constexpr Range kUp{-1.5707963f, -1.5707963f};
constexpr Range kFall{1.0471975f, 1.3089969f};
constexpr Colours kFlameColours{0xffffffu, 0xf6ff52u, 0x800000u};
constexpr Colours kSmokeColours{0x7a7a7au, 0x7a7a7au, 0x7a7a7au};
constexpr auto kUnset = std::nullopt;

// Where each emitter's particles are born (a box: x, y, width, height), how many a second and
// how they are drawn about their place (-1: not the level's choice); watched from and to (ms of
// the run) while the story keeps its look steady: the water runs from 0 to about 1500 ms, the
// splash from about 1100 to 2400, the fire is at full size from 2000 to 5000, the sparks fly at
// 4000, the puff comes at 0.
struct EmitterPlace {
    const char* name;
    Id which;
    std::uint32_t from, to;
    int x, y, width, height;
    int rate;
    int orientation;
};
const EmitterPlace kPlaces[] = {
    {"smoke puff", Mine::kSmokePuff, 0, 2500, 438, 561, 122, 96, 50, -1},
    {"flames", Mine::kFlames, 2100, 4900, 757, 511, 170, 115, 30, 4},
    {"second flame", Mine::kSecondFlame, 2100, 4900, 757, 511, 170, 115, 30, 1},
    {"third flame", Mine::kThirdFlame, 2100, 4900, 757, 511, 170, 115, 20, 1},
    {"smoke", Mine::kSmoke, 2100, 4900, 757, 511, 170, 115, 20, 1},
    {"second smoke", Mine::kSecondSmoke, 2100, 4900, 757, 511, 170, 115, 20, 1},
    {"waterfall", Mine::kWaterfall, 0, 1400, 592, 76, 0, 0, 100, 1},
    {"waterfall spray", Mine::kWaterfallSpray, 0, 1400, 592, 76, 0, 0, 200, 4},
    {"splash", Mine::kSplash, 1100, 2500, 614, 529, 114, 39, 30, 1},
    {"steam", Mine::kSteam, 0, kRunMs, 874, 333, 148, 80, 15, -1},
    {"sparks", Mine::kSparks, 3900, 4400, 661, 594, 0, 0, 200, -1},
};

// What each particle is given at birth: its life (ms), speed (px/s), direction, turn and spin
// (radians); an unset range is not the level's choice.
struct BirthLook {
    Id which;
    Range life;
    std::optional<Range> speed;
    Range direction;
    std::optional<Range> rotation;
    std::optional<Range> spin;
};
const BirthLook kBirths[] = {
    {Mine::kSmokePuff, {1500, 1600}, Range{1, 2}, {-kPi, 0.0f}, kUnset, kUnset},
    {Mine::kFlames, {450, 500}, Range{17, 25}, kUp, kUnset, kStill},
    {Mine::kSecondFlame, {1000, 1000}, kUnset, kUp, kTurn, kStill},
    {Mine::kThirdFlame, {1000, 1000}, kUnset, kUp, kTurn, kStill},
    {Mine::kSmoke, {3500, 3500}, kUnset, kUp, kTurn, kStill},
    {Mine::kSecondSmoke, {3500, 3500}, kUnset, kUp, kTurn, kStill},
    {Mine::kWaterfall, {1100, 1100}, Range{250, 250}, kFall, kTurn, kUnset},
    {Mine::kWaterfallSpray, {1100, 1100}, Range{250, 250}, kFall, Range{1.0471975f, -1.0471975f}, kStill},
    {Mine::kSplash, {700, 700}, Range{50, 50}, kUp, kTurn, kStill},
    {Mine::kSteam, {1180, 2000}, Range{5, 7}, {-1.9634953f, -1.1780972f}, kUnset, kUnset},
    {Mine::kSparks, {200, 200}, Range{80, 90}, {1.2566370f, 1.8849555f}, kUnset, kUnset},
};

// How each particle changes over its life: alpha and colour (RGB) at birth, half life and end,
// the scale from birth to end, the pull on its path (px/s²); the flickering water's colours are
// the next test's.
struct LifeLook {
    Id which;
    std::array<int, 3> alphas;
    std::optional<Range> scale;
    std::optional<Colours> colours;
    std::optional<PointF> acceleration;
};
const LifeLook kLives[] = {
    {Mine::kSmokePuff, {17, 51, 0}, Range{2.0f, 2.5f}, Colours{0xefd280u, 0xefd280u, 0xefd280u}, PointF{0, -20}},
    {Mine::kFlames, {255, 255, 0}, Range{0.0f, 2.0f}, kFlameColours, kUnset},
    {Mine::kSecondFlame, {255, 255, 0}, Range{0.0f, 1.0f}, kFlameColours, kUnset},
    {Mine::kThirdFlame, {255, 255, 0}, Range{0.0f, 2.0f}, Colours{0xffffffu, 0xffc144u, 0x800000u}, kUnset},
    {Mine::kSmoke, {255, 255, 0}, Range{0.0f, 2.0f}, kSmokeColours, kUnset},
    {Mine::kSecondSmoke, {255, 255, 0}, Range{0.0f, 2.0f}, kSmokeColours, kUnset},
    {Mine::kWaterfall, {255, 255, 255}, Range{0.5f, 1.0f}, kUnset, PointF{-25, 200}},
    {Mine::kWaterfallSpray, {255, 255, 255}, Range{0.5f, 0.5f}, kUnset, PointF{-25, 200}},
    {Mine::kSplash, {255, 255, 0}, Range{0.2f, 1.0f}, kUnset, PointF{0, 50}},
    {Mine::kSteam, {0, 64, 0}, Range{1.2f, 3.2f}, Colours{0xffffffu, 0xffffffu, 0xffffffu}, kUnset},
    {Mine::kSparks, {255, 240, 0}, kUnset, Colours{0x5555ffu, 0x5555ffu, 0x5555ffu}, kUnset},
};

template <typename Row, std::size_t N> const Row& RowOf(const Row (&rows)[N], Id which) {
    return *std::find_if(std::begin(rows), std::end(rows), [which](const Row& row) { return row.which == which; });
}

// Whether the particle, seen at the age given, has the alpha, scale, colour and path its look
// gives that age.
bool LooksAsAtAge(const LifeLook& look, const ParticleSample& sample, std::uint32_t age) {
    const float t = static_cast<float>(age) / static_cast<float>(sample.born.life);
    const auto threePoint = [t](const auto& values, int shift) {
        return ThreePoint(static_cast<float>(Channel(values[0], shift)), static_cast<float>(Channel(values[1], shift)),
                          static_cast<float>(Channel(values[2], shift)), t);
    };
    const Colours alphas{static_cast<std::uint32_t>(look.alphas[0]), static_cast<std::uint32_t>(look.alphas[1]),
                         static_cast<std::uint32_t>(look.alphas[2])};
    if (std::fabs(static_cast<float>(sample.seen.alpha) - threePoint(alphas, 0)) > 1.0f)
        return false;
    if (look.scale && std::fabs(sample.seen.scale - (look.scale->lo + (look.scale->hi - look.scale->lo) * t)) > 1e-3f)
        return false;
    if (look.colours) {
        for (const int shift : {16, 8, 0}) {
            if (std::fabs(static_cast<float>(Channel(sample.seen.color, shift)) - threePoint(*look.colours, shift)) >
                1.0f)
                return false;
        }
    }
    if (look.acceleration && age >= 300) {
        const float s = static_cast<float>(age) / 1000.0f;
        const float run = static_cast<float>(sample.born.speed) * s;
        const PointF from = sample.born.birthPoint;
        const float ax = (sample.seen.position.x - from.x - sample.born.directionX * run) / (s * s);
        const float ay = (sample.seen.position.y - from.y - sample.born.directionY * run) / (s * s);
        if (std::fabs(ax - look.acceleration->x) > 1.0f || std::fabs(ay - look.acceleration->y) > 1.0f)
            return false;
    }
    return true;
}

// Whole degrees and the truncation of the angle range leave a particle's direction up to 2.5
// degrees off the range it was given.
constexpr float kDirectionSlack = 0.044f;

TEST_F(MineEffectsTest, EachEmitterShowsTheLookItWasGiven) {
    std::vector<Window> windows;
    for (const EmitterPlace& place : kPlaces)
        windows.push_back({place.which, place.from, place.to});
    RunTheMine(windows);
    for (const EmitterPlace& place : kPlaces) {
        SCOPED_TRACE(place.name);
        const ParticleWatch& watch = m_watches.at(place.which);
        ASSERT_GE(watch.births.size(), 3u);
        std::vector<float> xs, ys, lives, speeds, directions, rotations, spins;
        for (const Particle& born : watch.births) {
            xs.push_back(born.birthPoint.x);
            ys.push_back(born.birthPoint.y);
            lives.push_back(static_cast<float>(born.life));
            speeds.push_back(static_cast<float>(born.speed));
            directions.push_back(born.direction);
            rotations.push_back(born.initialRotation);
            spins.push_back(born.spin);
        }
        const auto x0 = static_cast<float>(place.x);
        const auto y0 = static_cast<float>(place.y);
        ExpectSpread(xs, {x0, x0 + static_cast<float>(place.width)}, 0.5f, "birth x");
        ExpectSpread(ys, {y0, y0 + static_cast<float>(place.height)}, 0.5f, "birth y");
        EXPECT_EQ(m_rates[place.which], std::set<int>{place.rate});
        if (place.orientation != -1) {
            EXPECT_EQ(Emitter(place.which)->GetOrientation(), place.orientation);
        }

        const BirthLook& birth = RowOf(kBirths, place.which);
        ExpectSpread(lives, birth.life, 1.0f, "life");
        if (birth.speed)
            ExpectSpread(speeds, *birth.speed, 1.0f, "speed");
        ExpectSpread(directions, birth.direction, kDirectionSlack, "direction");
        if (birth.rotation)
            ExpectSpread(rotations, *birth.rotation, 1e-3f, "rotation");
        if (birth.spin)
            ExpectSpread(spins, *birth.spin, 1e-4f, "spin");

        // A particle moved in the live list by another's death is aged a frame or more late.
        const LifeLook& life = RowOf(kLives, place.which);
        bool sawMiddle = false;
        bool sawEnd = false;
        for (const ParticleSample& sample : watch.samples) {
            const float t = static_cast<float>(sample.age) / static_cast<float>(sample.born.life);
            sawMiddle = sawMiddle || std::fabs(t - 0.5f) < 0.05f;
            sawEnd = sawEnd || t > 0.6f;
            if (sample.age < 50)
                continue;
            bool looks = false;
            for (std::uint32_t late = 0; late <= 30 && !looks; late += 10)
                looks = LooksAsAtAge(life, sample, sample.age - late);
            EXPECT_TRUE(looks) << "t " << t << " alpha " << sample.seen.alpha << " scale " << sample.seen.scale
                               << " colour " << std::hex << sample.seen.color;
        }
        EXPECT_TRUE(sawMiddle);
        EXPECT_TRUE(sawEnd);
    }
}

// Each frame the falling water takes one new colour: a grey from 150 to 255 with its blue a
// tenth stronger, up to 255.
TEST_F(MineEffectsTest, TheFallingWaterFlickersInABluishGreyThatChangesEveryFrame) {
    RunTheMine({{Mine::kWaterfall, 0, 1400}, {Mine::kWaterfallSpray, 0, 1400}, {Mine::kSplash, 1100, 2500}});
    std::set<int> greys;
    for (const Id which : {Mine::kWaterfall, Mine::kWaterfallSpray, Mine::kSplash}) {
        SCOPED_TRACE(which);
        std::map<std::uint32_t, std::set<std::uint32_t>> colourOfFrame;
        for (const Particle& born : m_watches.at(which).births)
            colourOfFrame[born.birthTime].insert(born.color);
        ASSERT_GE(colourOfFrame.size(), 20u);
        std::uint32_t previous = 0;
        int changes = 0;
        for (const auto& [time, colours] : colourOfFrame) {
            ASSERT_EQ(colours.size(), 1u) << time;
            const std::uint32_t colour = *colours.begin();
            const int grey = Channel(colour, 16);
            EXPECT_EQ(colour >> 24, 0xFFu);
            EXPECT_EQ(Channel(colour, 8), grey);
            EXPECT_EQ(Channel(colour, 0), static_cast<int>(std::min(1.1f * static_cast<float>(grey), 255.0f))) << grey;
            greys.insert(grey);
            changes += colour != previous ? 1 : 0;
            previous = colour;
        }
        EXPECT_GE(changes, static_cast<int>(colourOfFrame.size()) * 9 / 10);
    }
    EXPECT_GE(*greys.begin(), 150);
    EXPECT_LE(*greys.begin(), 154);
    EXPECT_GE(*greys.rbegin(), 251);
}

// Over the room the lid is drawn once more, above the falling water, but only while the spray
// has a live particle.
TEST_F(MineTest, TheLidCoversTheWaterfallOnlyWhileTheSprayLives) {
    BuildInHall();
    Mine().Enter(u"id_room2");
    EAniObject* lid = Mine().ContactAni(u"cobj_03_2");
    ASSERT_NE(lid, nullptr);
    const auto lidDrawnOver = [&] {
        const auto over = [&] {
            return DrawnFrame([&](const SpriteHolder& holder) { Mine().DrawOverScreen(holder); });
        };
        const auto shown = over();
        lid->SetVisible(false);
        const auto hidden = over();
        lid->SetVisible(true);
        return shown != hidden;
    };
    const ParticleSystem2d* spray = Emitter(Mine::kWaterfallSpray);
    ASSERT_EQ(spray->GetLiveCount(), 0);
    EXPECT_FALSE(lidDrawnOver());
    SetEvent(u"rychag2_state", 2);
    const std::u16string id(u"cobj_03_2");
    Mine().OnContactObjectActionDone(&id);
    ASSERT_TRUE(PassUntil([&] { return spray->GetLiveCount() > 0; }, 1000));
    EXPECT_TRUE(lidDrawnOver());
}

// Every frame the splash moves to a new point of the line from (614, 568) to (728, 529) under
// the waterfall, both coordinates cut to whole pixels from one random step along it.
TEST_F(MineEffectsTest, TheSplashWandersAlongTheFootOfTheWaterfall) {
    RunTheMine({});
    ASSERT_GE(m_splashPlaces.size(), 400u);
    std::set<float> xs;
    for (const PointF& at : m_splashPlaces) {
        // The steps along the line that give this whole x, and those that give this whole y.
        const float xFrom = (at.x - 614.0f) / 114.0f;
        const float xTo = (at.x - 613.0f) / 114.0f;
        const float yFrom = (567.0f - at.y) / 39.0f;
        const float yTo = (568.0f - at.y) / 39.0f;
        EXPECT_LT(std::max({xFrom, yFrom, -1e-6f}), std::min({xTo, yTo, 1.0f + 1e-6f}) + 1e-6f) << at.x << " " << at.y;
        xs.insert(at.x);
    }
    EXPECT_LE(*xs.begin(), 616.0f);
    EXPECT_GE(*xs.rbegin(), 726.0f);
    EXPECT_GE(xs.size(), 80u);
}

} // namespace
} // namespace level09test
