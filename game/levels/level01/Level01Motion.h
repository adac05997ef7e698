#pragma once

#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>
#include <string_view>

// The bar's per-frame motions and the machine's key order, as plain functions of time and
// values so that they can be checked apart from the scene.
namespace level01 {

// ms per radian of the lights' glow and of the chandeliers' swing; degrees of the swing.
constexpr int kDefaultLightSpeed = 1200;
constexpr int kDefaultChandelierSpeed = 3000;
constexpr int kDefaultChandelierAmplitude = 2;
// The chandeliers' pivot offsets (x; y is 0). Building gives chandelier 1 the first and
// chandelier 2 the second; every frame gives them the other way round, which then holds.
constexpr int kChandelierPivotFirst = 66;
constexpr int kChandelierPivotSecond = 85;

// A parameter that divides: 0 or below gives the fallback.
int DividingParam(int value, int fallback);

// The alphas of light up 1, light up 2, light down 1, 2 and 3 at `elapsed` ms of the glow.
std::array<int, 5> LightAlphas(int elapsed, int speedUp, int speedLeft);

// The rotations (radians) of chandelier 1 and chandelier 2 at `elapsed` ms of the swing.
std::array<float, 2> ChandelierAngles(int elapsed, int speed, int amplitudeDegrees);

// The machine's wheels: they turn while the machine runs and keep their angle while it is off.
class WheelClock {
public:
    // The angle for this frame; `running` is whether "onoff_value" is 1.
    float Update(std::uint32_t now, bool running);
    float GetAngle() const { return m_angle; }
    float GetBase() const { return m_base; }
    int GetStart() const { return m_start; }

private:
    float m_base = 0.0f;
    float m_angle = 0.0f;
    int m_start = -1;
};

// The key-order progress after a press of key `key` (1 to 5) whose value is now `value`; the
// order 3, 4, 5, 2, 1 counts up to 5, any other press keeps the progress. A released key
// resets it afterwards (ResetOnRelease).
int KeyOrderAfterPress(int key, int value, int progress);
int KeyOrderAfterRelease(int value, int progress);
// 1 to 5 for "id_co_button1" to "id_co_button5", else 0.
int KeyNumber(std::u16string_view contactId);

// The key sparkles' place: y drawn first, then x, in x 417 to 619, y 516 to 542.
PointF SparklePoint();

// The hook stick's place and phase `t` (0 to 1 over 2 s) at `elapsed` ms of its move.
PointF HookStickPoint(int elapsed);

} // namespace level01
