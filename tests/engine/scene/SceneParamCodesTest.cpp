// Every object and particle parameter code, in both the integer and the float form.
#include "engine/scene/AbstractScene.h"
#include "engine/scene/MoveObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "tests/engine/scene/SceneTestEnv.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace scenetest {
namespace {

// The overrides do nothing, so the scene never moves its objects on by itself. A test changes an
// object through a parameter code and then feeds that object's own clock with Run.
class ParamScene : public EAbstractScene {
public:
    void Render(const SpriteHolder&) override {}
    bool Init() override { return true; }
    void Update(std::uint32_t) override {}
};

// Reads the particle system's fields straight, so a test can see what a code stored without
// emitting particles and judging them by their looks.
class Emitter : public ParticleSystem2d {
public:
    int Rate() const { return m_rate; }
    int AlphaBirth() const { return m_alphaBirth; }
    int AlphaMiddle() const { return m_alphaMiddle; }
    int AlphaDeath() const { return m_alphaDeath; }
    float ScaleBirth() const { return m_scaleBirth; }
    float ScaleDeath() const { return m_scaleDeath; }
    int SpeedMin() const { return m_speedMin; }
    int SpeedMax() const { return m_speedMax; }
    int Blend() const { return m_blendMode; }
    const std::vector<std::uint32_t>& Colors() const { return m_colorList; }
    int FixedAnimation() const { return m_fixedAnimation; }
    bool Relative() const { return m_relativeToEmitter; }
    ParticleRect Spawn() const { return m_spawnRect; }
};

class SceneParamCodes : public SceneEnvTest {
protected:
    // The base SetUp comes first because it makes the window. OpenPack comes last because it
    // builds the pack from the entries added up to then; an entry added later needs another
    // OpenPack.
    void SetUp() override {
        SceneEnvTest::SetUp();
        // The size matters to the anchoring row of IntegerForm: half of 40 by 20 is the (20, 10)
        // that code 12 adds to the position.
        AddImage(u"data\\tex\\o.png", SolidImage(40, 20, 0xFFFFFFFFu));
        // Two animations, so that the play row can ask for animation 1 and be told apart from
        // animation 0, which each object starts with.
        AddText(u"data\\anim\\o.xml", R"(<animation_set><animation><frame>o.png</frame><frame>o.png</frame>
</animation><animation><frame>o.png</frame></animation></animation_set>)");
        OpenPack();
    }

    // A two-animation object at (100, 100), top-left anchored.
    int AddSprite() {
        const int handle = m_scene.AddAniObject(u"o.xml");
        EXPECT_NE(handle, -1);
        m_scene.GetAniObject(handle)->SetPosition(100.0f, 100.0f);
        return handle;
    }

    // Feeds the object updates every 10 ms from 0 to endMs.
    void Run(EAniObject& object, int endMs) {
        // The end is included, so Run(o, 20) gives updates at 0, 10 and 20. Each call starts again
        // at 0: a second Run with a later end goes over the earlier times again and does not
        // continue from where the first one stopped.
        for (int t = 0; t <= endMs; t += 10)
            object.Update(static_cast<std::uint32_t>(t));
    }

    // A new scene for each test. As a member it is destroyed after TearDown, so objects still in
    // it outlive the window and the engine state.
    ParamScene m_scene;
};

// The check is a std::function so that rows which need time to pass can capture the fixture and
// call Run, while the others look at the object straight after the command.
struct IntCase {
    const char* name;
    int code;
    int a;
    int b;
    std::function<void(EAniObject&)> check;
};

// Each row sends one code to a fresh object, expects it to be accepted and then looks at the
// object. Where a code has more than two values to carry, they are packed into the halves or bytes
// of one int.
TEST_F(SceneParamCodes, IntegerForm) {
    const IntCase cases[] = {
        {"0 rotation in radians, not degrees", 0, 90, 0, [](EAniObject& o) { EXPECT_EQ(o.GetRotation(), 90.0f); }},
        {"1 position", 1, 10, -20,
         [](EAniObject& o) {
             EXPECT_EQ(o.GetPosition().x, 10.0f);
             EXPECT_EQ(o.GetPosition().y, -20.0f);
         }},
        {"2 scale", 2, 2, 3,
         [](EAniObject& o) {
             // The integer form takes whole scale factors, 2 meaning twice the size; the particle
             // code 6 counts in hundredths instead.
             EXPECT_EQ(o.GetScale().x, 2.0f);
             EXPECT_EQ(o.GetScale().y, 3.0f);
         }},
        {"3 play", 3, 1, 2,
         [](EAniObject& o) {
             EXPECT_EQ(o.GetCurrentAnimation(), 1);
             EXPECT_EQ(o.GetLoopCount(), 2);
             EXPECT_TRUE(o.IsPlaying());
         }},
        {"4 stop", 4, 0, 0, [](EAniObject& o) { EXPECT_FALSE(o.IsPlaying()); }},
        {"5 hold last frame", 5, 7, 0, [](EAniObject& o) { EXPECT_TRUE(o.GetHoldLastFrame()); }},
        {"6 alpha from the low byte", 6, 0x1234, 0, [](EAniObject& o) { EXPECT_EQ(o.GetAlpha(), 0x34); }},
        {"7 pivot offset", 7, 5, 6,
         [](EAniObject& o) {
             EXPECT_EQ(o.GetPivotOffset().x, 5.0f);
             EXPECT_EQ(o.GetPivotOffset().y, 6.0f);
         }},
        {"8 animation offset", 8, 7, 8,
         [](EAniObject& o) {
             EXPECT_EQ(o.GetAnimationOffset().x, 7.0f);
             EXPECT_EQ(o.GetAnimationOffset().y, 8.0f);
         }},
        {"9 fade out after 500 ms over 100 ms", 9, 0, (500 << 16) | 100,
         [this](EAniObject& o) {
             // The second value carries both times: 500 in its high 16 bits is the delay and 100
             // in its low 16 bits the length. At 450 the delay still holds the alpha at 255; at
             // 700 the fade, due to end at 600, has reached 0.
             EXPECT_TRUE(o.IsFading());
             Run(o, 450);
             EXPECT_EQ(o.GetAlpha(), 255);
             Run(o, 700);
             EXPECT_EQ(o.GetAlpha(), 0);
         }},
        {"10 colour keeping the alpha", 10, 0x11223344, 0, [](EAniObject& o) { EXPECT_EQ(o.GetColor(), 0xFF223344u); }},
        {"10 whole colour", 10, 0x11223344, 1, [](EAniObject& o) { EXPECT_EQ(o.GetColor(), 0x11223344u); }},
        {"11 visibility", 11, 0, 0, [](EAniObject& o) { EXPECT_FALSE(o.IsVisible()); }},
        {"12 (1, 1): to centre anchoring in place", 12, 1, 1,
         [](EAniObject& o) {
             // The image is 40 by 20, so its centre lies at 100 + 20 and 100 + 10. The position
             // has to move there for the picture to stay where it was once it is anchored by its
             // centre.
             EXPECT_EQ(o.GetOrientation(), 1);
             EXPECT_EQ(o.GetPosition().x, 120.0f);
             EXPECT_EQ(o.GetPosition().y, 110.0f);
         }},
        {"12 other values only anchor", 12, 2, 0,
         [](EAniObject& o) {
             EXPECT_EQ(o.GetOrientation(), 2);
             EXPECT_EQ(o.GetPosition().x, 100.0f);
         }},
        {"13 pulse between two alphas", 13, 0x2010, 200,
         [](EAniObject& o) {
             // 0x2010 holds 0x10 in its low byte and 0x20 in the next one. The low one is taken at
             // once, before any update.
             EXPECT_EQ(o.GetAlpha(), 0x10);
             EXPECT_TRUE(o.IsFading());
         }},
        {"14 move to (100, 200) in 300 ms", 14, (200 << 16) | 100, 300,
         [this](EAniObject& o) {
             // The target's x is in the low half and its y in the high half. The object starts at
             // (100, 100), so only y moves: after 150 of 300 ms it is at 100 + 100 / 2 = 150.
             EXPECT_TRUE(o.IsMoving());
             Run(o, 150);
             EXPECT_FLOAT_EQ(o.GetPosition().y, 150.0f);
             Run(o, 320);
             EXPECT_EQ(o.GetPosition().x, 100.0f);
             EXPECT_EQ(o.GetPosition().y, 200.0f);
         }},
        {"14 signed low half, arithmetic high half", 14, static_cast<int>(0xFFFF0010u), 0,
         [this](EAniObject& o) {
             Run(o, 20); // a duration of 0 counts as 1 ms
             // 0xFFFF0010 splits into 0x0010, which is 16, and 0xFFFF, which must come out as -1
             // and not 65535; targets left of or above the origin depend on that.
             EXPECT_EQ(o.GetPosition().x, 16.0f);
             EXPECT_EQ(o.GetPosition().y, -1.0f);
         }},
        {"15 accepted, nothing", 15, 1, 1, [](EAniObject& o) { EXPECT_EQ(o.GetPosition().x, 100.0f); }},
        {"16 turn to 90 degrees in 500 ms", 16, 90, 500,
         [this](EAniObject& o) {
             // Code 16 takes degrees in the integer form, so 90 ends at pi / 2, while code 0
             // stores its 90 unconverted as radians.
             Run(o, 600);
             EXPECT_FLOAT_EQ(o.GetRotation(), 1.5707963f);
         }},
        {"16 with -1 spins a quarter turn per second", 16, 90, -1,
         [this](EAniObject& o) {
             Run(o, 1000); // from the angle of 1 radian it had
             EXPECT_NEAR(o.GetRotation(), 1.0f + engine::kPi / 2.0f, 1e-5);
             // This Run starts at 0 again, yet the angle expected is 1 + pi and not 1 + pi / 2 +
             // pi: the spin follows the clock and does not add up with the number of updates.
             Run(o, 2000);
             EXPECT_NEAR(o.GetRotation(), 1.0f + engine::kPi, 1e-5);
         }},
        {"17 turn by 180 degrees from the present angle", 17, 180, 100,
         [this](EAniObject& o) {
             Run(o, 200);
             EXPECT_NEAR(o.GetRotation(), 1.0f + engine::kPi, 1e-5);
         }},
        {"18 speed", 18, 24, 0, [](EAniObject& o) { EXPECT_EQ(o.GetFps(), 24.0f); }},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row keeps a fade, move or spin of one row out of the next.
        const int handle = AddSprite();
        EAniObject& object = *m_scene.GetAniObject(handle);
        object.PlayAnimation(0, -1);
        // An angle other than 0 tells the absolute turn from the relative one: code 16 ends at pi
        // / 2 whatever the start, code 17 at 1 + pi.
        object.SetRotation(1.0f);
        if (c.code == 17)
            object.Update(0);
        EXPECT_TRUE(m_scene.SetObjectParam(handle, c.code, c.a, c.b));
        if (c.code == 17)
            object.SetRotation(1.0f);
        c.check(object);
        // The check has to come before this, since the reference to the object is not used past
        // its removal.
        m_scene.RemoveObject(handle, true);
    }
}

// One object goes through the whole test, so the order counts: later checks build on the angle,
// position and alpha that earlier commands left behind.
TEST_F(SceneParamCodes, FloatFormAndRefusals) {
    const int handle = AddSprite();
    EAniObject& o = *m_scene.GetAniObject(handle);
    const struct {
        int code;
        float a;
        float b;
        bool result;
    } accepted[] = {{0, 0.5f, 0, true},    {1, 1.5f, 2.5f, true}, {2, 0.5f, 0.25f, true}, {7, 1.5f, 2.5f, true},
                    {8, 3.5f, 4.5f, true}, {15, 0, 0, true},      {18, 12.5f, 0, true}};
    // The values are checked only after all rows have run. That works because each row sets a
    // different property and none overwrites another's; code 15 sets nothing.
    for (const auto& c : accepted)
        EXPECT_EQ(m_scene.SetObjectParamF(handle, c.code, c.a, c.b), c.result) << c.code;
    EXPECT_EQ(o.GetRotation(), 0.5f);
    EXPECT_EQ(o.GetPosition().x, 1.5f);
    EXPECT_EQ(o.GetPosition().y, 2.5f);
    EXPECT_EQ(o.GetScale().y, 0.25f);
    EXPECT_EQ(o.GetPivotOffset().x, 1.5f);
    EXPECT_EQ(o.GetAnimationOffset().y, 4.5f);
    EXPECT_EQ(o.GetFps(), 12.5f);

    // Whole-number commands do nothing in the float form.
    o.Stop();
    // The arguments of 1 would leave a trace if a code were obeyed: 3 would start the stopped
    // object, 6 would set the alpha to 1 and 12 the anchoring to 1.
    for (int code : {3, 4, 5, 6, 9, 10, 11, 12})
        EXPECT_FALSE(m_scene.SetObjectParamF(handle, code, 1.0f, 1.0f)) << code;
    EXPECT_FALSE(o.IsPlaying());
    EXPECT_TRUE(o.IsVisible());
    EXPECT_EQ(o.GetAlpha(), 255);
    EXPECT_FALSE(o.IsFading());
    EXPECT_EQ(o.GetOrientation(), 0);

    // 13 and 14 are cut to whole numbers; 16 and 17 take radians.
    EXPECT_TRUE(m_scene.SetObjectParamF(handle, 14, static_cast<float>((5 << 16) | 40) + 0.9f, 0.9f));
    // The first value is 327720.9, small enough for a float to keep the fraction, and is cut to
    // 327720, which is 5 in the high half and 40 in the low one. The duration of 0.9 is cut to 0,
    // which counts as 1 ms, so 20 ms are enough.
    Run(o, 20);
    EXPECT_EQ(o.GetPosition().x, 40.0f);
    EXPECT_EQ(o.GetPosition().y, 5.0f);
    EXPECT_TRUE(m_scene.SetObjectParamF(handle, 13, 255.7f, 100.0f));
    // 255.7 is cut to 255, or 0x00FF, whose low byte becomes the alpha at once.
    EXPECT_EQ(o.GetAlpha(), 255);
    EXPECT_TRUE(m_scene.SetObjectParamF(handle, 16, 2.0f, 100.9f));
    Run(o, 200);
    EXPECT_FLOAT_EQ(o.GetRotation(), 2.0f);
    EXPECT_TRUE(m_scene.SetObjectParamF(handle, 17, 0.5f, 100.0f));
    Run(o, 200);
    // The relative turn adds its 0.5 to the 2.0 radians that the turn before it reached.
    EXPECT_FLOAT_EQ(o.GetRotation(), 2.5f);

    // Bad handles, other kinds and unknown codes.
    const int mover = m_scene.AddObject(std::make_unique<EMoveObject>(), EAbstractScene::kKindMove);
    // The mover's handle is valid but belongs to an object of another kind, and is refused just
    // like a handle that names nothing.
    for (int h : {-1, 99, mover}) {
        EXPECT_FALSE(m_scene.SetObjectParam(h, 1, 0, 0)) << h;
        EXPECT_FALSE(m_scene.SetObjectParamF(h, 1, 0, 0)) << h;
    }
    // 19 is the first number past the last known code. Both forms refuse it, whereas
    // SetParticleParam accepts an unknown code such as 40 and does nothing.
    for (int code : {19, 40}) {
        EXPECT_FALSE(m_scene.SetObjectParam(handle, code, 0, 0)) << code;
        EXPECT_FALSE(m_scene.SetObjectParamF(handle, code, 0, 0)) << code;
    }

    // Below 0 the integer form accepts the code and changes nothing; the float form refuses it.
    const PointF position = o.GetPosition();
    const float rotation = o.GetRotation();
    const PointF scale = o.GetScale();
    const std::uint8_t alpha = o.GetAlpha();
    // -1 and -13 mirror the working codes 1 and 13, which would show up a lookup by absolute
    // value; INT_MIN has no positive counterpart at all.
    for (int code : {-1, -13, INT_MIN}) {
        EXPECT_TRUE(m_scene.SetObjectParam(handle, code, 7, 9)) << code;
        EXPECT_FALSE(m_scene.SetObjectParamF(handle, code, 7.0f, 9.0f)) << code;
        // The handle counts before the code: a negative code is accepted for a real object but not
        // for handle -1.
        EXPECT_FALSE(m_scene.SetObjectParam(-1, code, 7, 9)) << code;
    }
    EXPECT_EQ(o.GetPosition().x, position.x);
    EXPECT_EQ(o.GetPosition().y, position.y);
    EXPECT_EQ(o.GetRotation(), rotation);
    EXPECT_EQ(o.GetScale().x, scale.x);
    EXPECT_EQ(o.GetScale().y, scale.y);
    EXPECT_EQ(o.GetAlpha(), alpha);
    EXPECT_TRUE(o.IsVisible());
    EXPECT_FALSE(o.IsPlaying());
    EXPECT_FALSE(o.IsMoving());
    EXPECT_FALSE(o.IsRotating());
}

// Particle codes are a numbering of their own: 3 is the rate here, while SetObjectParam takes 3 as
// play.
TEST_F(SceneParamCodes, ParticleCodes) {
    auto owned = std::make_unique<Emitter>();
    // Taken before the pointer is moved into the scene. The move hands over ownership but leaves
    // the emitter where it is, so the reference stays good while the scene keeps it.
    Emitter& e = *owned;
    const int handle = m_scene.AddObject(std::move(owned), EAbstractScene::kKindAni);
    const int plain = AddSprite();

    // The rows share one emitter and must stay in this order. Starting with 0 finds the 700 of the
    // row before, clearing the colours needs the one just added, and code 40 must find the rate
    // still at 45.
    const struct {
        const char* name;
        int code;
        int a;
        int b;
        std::function<void()> check;
    } cases[] = {
        {"1 start with a duration", 1, 700, 0,
         [&] {
             EXPECT_TRUE(e.IsRunning());
             EXPECT_EQ(e.GetDuration(), 700);
         }},
        {"1 start with 0 keeps it", 1, 0, 0, [&] { EXPECT_EQ(e.GetDuration(), 700); }},
        {"0 stop and kill", 0, 1, 0,
         [&] {
             EXPECT_FALSE(e.IsRunning());
             EXPECT_EQ(e.GetLiveCount(), 0);
         }},
        {"3 rate", 3, 45, 0, [&] { EXPECT_EQ(e.Rate(), 45); }},
        {"4 duration", 4, 1234, 0, [&] { EXPECT_EQ(e.GetDuration(), 1234); }},
        {"5 alphas from three bytes", 5, 0x7F1122EE, 0,
         [&] {
             // Read from the low end, 0x7F1122EE gives 0xEE at birth, 0x22 in the middle and 0x11
             // at death; the top byte 0x7F is ignored.
             EXPECT_EQ(e.AlphaBirth(), 0xEE);
             EXPECT_EQ(e.AlphaMiddle(), 0x22);
             EXPECT_EQ(e.AlphaDeath(), 0x11);
         }},
        {"6 scales in hundredths", 6, 150, 25,
         [&] {
             EXPECT_FLOAT_EQ(e.ScaleBirth(), 1.5f);
             EXPECT_FLOAT_EQ(e.ScaleDeath(), 0.25f);
             // The birth scale also becomes the emitter object's own scale: 150 hundredths give
             // 1.5 in both.
             EXPECT_FLOAT_EQ(e.GetScale().x, 1.5f);
         }},
        {"7 speeds", 7, 30, 30,
         [&] {
             EXPECT_EQ(e.SpeedMin(), 30);
             // With equal bounds the upper one is raised by one, from 30 to 31, so the range is
             // never empty here.
             EXPECT_EQ(e.SpeedMax(), 31);
         }},
        {"8 blend", 8, 1, 0, [&] { EXPECT_EQ(e.Blend(), 1); }},
        {"10 add a colour", 10, static_cast<int>(0xFF00FF00u), 0,
         [&] { EXPECT_EQ(e.Colors(), std::vector<std::uint32_t>{0xFF00FF00u}); }},
        {"9 clear the colours", 9, 0, 0, [&] { EXPECT_TRUE(e.Colors().empty()); }},
        {"11 fixed animation", 11, 3, 0, [&] { EXPECT_EQ(e.FixedAnimation(), 3); }},
        {"12 relative to the emitter", 12, 5, 0, [&] { EXPECT_TRUE(e.Relative()); }},
        {"2 without a rectangle: nothing", 2, 0, 0, [&] { EXPECT_EQ(e.Spawn().width, 0); }},
        {"40 accepted, nothing", 40, 1, 1, [&] { EXPECT_EQ(e.Rate(), 45); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(m_scene.SetParticleParam(handle, c.code, c.a, c.b));
        c.check();
    }

    // Code 2 cannot carry an address through an int; the typed form can.
    EXPECT_FALSE(m_scene.SetParticleParam(handle, 2, 0x1000, 0));
    ParticleRect rect{-5, -6, 30, -2};
    EXPECT_TRUE(m_scene.SetParticleSpawnRect(handle, &rect));
    // The call writes to the caller's rectangle: the height of -2 becomes 0 in rect itself. A
    // negative x or y is a normal place and is kept.
    EXPECT_EQ(rect.height, 0);
    EXPECT_EQ(e.Spawn().x, -5);
    EXPECT_EQ(e.Spawn().width, 30);
    // A null rectangle is accepted for an emitter; an object that is no emitter is refused even
    // with a good one.
    EXPECT_TRUE(m_scene.SetParticleSpawnRect(handle, nullptr));
    EXPECT_FALSE(m_scene.SetParticleSpawnRect(plain, &rect));

    EXPECT_FALSE(m_scene.SetParticleParam(plain, 3, 10, 0));
    EXPECT_FALSE(m_scene.SetParticleParam(-1, 3, 10, 0));
    EXPECT_EQ(m_scene.GetParticleSystem(handle), &e);
    EXPECT_EQ(m_scene.GetParticleSystem(plain), nullptr);
}

} // namespace
} // namespace scenetest
