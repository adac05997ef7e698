/*
 * Computes the prologue's positions and alphas from progress or elapsed time, and turns the
 * tutorial's saved numbers into text and back. The functions keep no state of their own; the spark
 * points alone draw from the random generator.
 */
#include "game/levels/level00/Level00Paths.h"

#include "engine/data/NumberText.h"
#include "engine/data/Random.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace level00 {

namespace {

constexpr float kBirdPeriodSeconds = 20.0f;
constexpr float kBird2Phase = 1.256637f;

} // namespace

const DriftRow kDriftRows[5] = {
    {u"cobj_05", 128, 400000, 800000}, {u"cobj_06", 58, 300000, 400000}, {u"cobj_07", 63, 500000, 800000},
    {u"cobj_08", 32, 450000, 500000},  {u"cobj_09", 72, 100000, 500000},
};

// Arc 1 goes from (110, 315) to (-40, 415), past the left edge; arc 2 comes back from (-40, 215)
// and ends at (110, 315), where arc 1 began.
PointF TransmitterArcPoint(int arc, float p) {
    if (arc == 1)
        return {110.0f - 150.0f * p, 100.0f * p * p + 315.0f};
    return {150.0f * p - 40.0f, 100.0f * p * p + 215.0f};
}

float TopBarY(float p) {
    return 128.0f * p - 128.0f;
}

float BottomBarY(float p) {
    return 768.0f - 128.0f * p;
}

// The fourth power keeps the flash faint for long: 650 ms gives 255 / 16, cut to 15, and 1300 ms
// gives 255. Later times would exceed a byte.
int WhiteFlashAlpha(int elapsedMs) {
    const float t = static_cast<float>(elapsedMs) / 1300.0f;
    return static_cast<int>(255.0f * t * t * t * t);
}

PointF NextSparkPoint() {
    switch (RandomInt() % 3) {
    case 0: {
        const int x = RandomInt() % 1014 + 6;
        const int y = RandomInt() % 42 + 699;
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    case 1: {
        const float x = RandomUnit() * 250.0f;
        // The height left for y shrinks as x grows, so the points fill a triangle in the corner; x
        // must be drawn first.
        const float y = RandomUnit() * (250.0f - x);
        return {x, y};
    }
    default: {
        const float x = RandomUnit() * 250.0f + 774.0f;
        const float y = RandomUnit() * x;
        return {x, y};
    }
    }
}

PointF Bird1Point(float seconds) {
    const float a = 2.0f * engine::kPi * seconds / kBirdPeriodSeconds + engine::kPi;
    return {100.0f * std::cos(a) + 680.0f, 20.0f * std::sin(a) + 30.0f};
}

// The negative angle sends this bird round the other way, and the phase sets it a fifth of a turn
// apart.
PointF Bird2Point(float seconds) {
    const float b = -2.0f * engine::kPi * seconds / kBirdPeriodSeconds + engine::kPi + kBird2Phase;
    return {100.0f * std::cos(b) + 680.0f, 20.0f * std::sin(b) + 50.0f};
}

// The values 3 and 12 become "00002 00003 00012 ", with a blank after the last one too.
std::string FormatTutorialSave(const std::vector<int>& values) {
    std::string text;
    char number[16];
    std::snprintf(number, sizeof number, "%05i ", static_cast<int>(values.size()));
    text += number;
    for (const int value : values) {
        std::snprintf(number, sizeof number, "%05i ", value);
        text += number;
    }
    return text;
}

std::vector<int> ParseTutorialSave(std::string_view text) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last number may have no blank after it, so the end is capped at the text's size.
        // Repeated blanks give empty pieces, which are skipped.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            int value = 0;
            number_text::ReadDecimal(text.substr(start, end - start), value);
            numbers.push_back(value);
        }
        start = end + 1;
    }
    if (!numbers.empty())
        numbers.erase(numbers.begin());
    return numbers;
}

} // namespace level00
