/*
 * Turns elapsed milliseconds into light alphas, swing and wheel angles and the hook stick's
 * position, and steps the puzzle's key order. The scene keeps the start times and events and
 * passes them in; WheelClock alone holds state here. The speeds are divisors and must not be 0,
 * which DividingParam sees to when the scene reads them.
 */
#include "game/levels/level01/Level01Motion.h"

#include "engine/data/Random.h"
#include "engine/scene/SceneMath.h"

#include <cmath>

namespace level01 {

namespace {

constexpr float kDegreesToRadians = 0.0174532924f;
constexpr float kSixthTurn = 1.0471975f;

// One light's wave mapped to an alpha.
int GlowAlpha(float wave) {
    // Maps -1 to 0 and 1 to 255; a wave of 0 gives 127, as 127.5 is cut off.
    return static_cast<int>((wave / 2.0f + 0.5f) * 255.0f);
}

} // namespace

int DividingParam(int value, int fallback) {
    return value > 0 ? value : fallback;
}

// Different factors and phases keep the five lights out of step. At speed 1200 the first one
// repeats after about 7540 ms.
std::array<int, 5> LightAlphas(int elapsed, int speedUp, int speedLeft) {
    const float a = static_cast<float>(elapsed) / static_cast<float>(speedUp);
    const float b = static_cast<float>(elapsed) / static_cast<float>(speedLeft);
    return {GlowAlpha(std::sin(a)), GlowAlpha(std::cos(1.5f * a)), GlowAlpha(std::cos(b + 1.8f)),
            GlowAlpha(std::cos(1.2f * b + 1.5f)), GlowAlpha(std::sin(b + 0.4f))};
}

std::array<float, 2> ChandelierAngles(int elapsed, int speed, int amplitudeDegrees) {
    const float u = static_cast<float>(elapsed) / static_cast<float>(speed);
    const float amplitude = static_cast<float>(amplitudeDegrees) * kDegreesToRadians;
    // Chandelier 1 runs a sixth of a period ahead.
    return {std::sin(u + kSixthTurn) * amplitude, std::sin(u) * amplitude};
}

float WheelClock::Update(std::uint32_t now, bool running) {
    if (running) {
        if (m_start == -1)
            m_start = static_cast<int>(now);
        // The wheels turn 2 radians in 3000 ms: 1500 ms after a start from angle 0 the angle is 1.
        m_angle = m_base + 2.0f * static_cast<float>(static_cast<int>(now) - m_start) / 3000.0f;
    } else if (m_start != -1) {
        // Stopped where they are; the next run goes on from here.
        m_base = m_angle;
        m_start = -1;
    }
    return m_angle;
}

int KeyOrderAfterPress(int key, int value, int progress) {
    // Which key moves the progress on from each value.
    constexpr int kOrder[] = {3, 4, 5, 2, 1};
    // The range check comes before the lookup because a finished order, progress 5, would read
    // past the table.
    if (value == 1 && progress >= 0 && progress < 5 && kOrder[progress] == key)
        return progress + 1;
    return progress;
}

int KeyOrderAfterRelease(int value, int progress) {
    return value == 0 ? 0 : progress;
}

int KeyNumber(std::u16string_view contactId) {
    constexpr std::u16string_view kPrefix = u"id_co_button";
    // The exact length refuses "id_co_button12" and guarantees a last character for the digit.
    if (contactId.size() != kPrefix.size() + 1 || contactId.substr(0, kPrefix.size()) != kPrefix)
        return 0;
    const char16_t digit = contactId.back();
    return digit >= u'1' && digit <= u'5' ? digit - u'0' : 0;
}

PointF SparklePoint() {
    const int y = 516 + RandomInt() % 27;
    const int x = 417 + RandomInt() % 203;
    return {static_cast<float>(x), static_cast<float>(y)};
}

PointF HookStickPoint(int elapsed) {
    const float t = static_cast<float>(elapsed) / 2000.0f;
    // Half a sine wave over 2000 ms: from (499, 609) to (556, 595) at 1000 ms and back again.
    const float s = std::sin(t * engine::kPi);
    return {499.0f + 57.0f * s, 609.0f - 14.0f * s};
}

} // namespace level01
