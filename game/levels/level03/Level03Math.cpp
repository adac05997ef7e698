/*
 * Holds the level's fixed coordinates and timings and answers the scene's questions from them:
 * which wire may be cut, which safe button lies under a point, how far a scripted motion has gone.
 * The functions are stateless apart from TickWatch, which remembers the last frame between calls.
 * ClassifyCut builds on InDialWindow and the wire boxes. SafeButtonPoint and SafeButtonAt read one
 * table, so the place given for a button and its press area stay together. The board lookups
 * answer a bad row or column with -1 or a default point, while the wire lookups clamp their index.
 */
#include "game/levels/level03/Level03Math.h"

#include "engine/data/NumberText.h"
#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <cmath>

namespace level03 {

namespace {

// Dial windows as inclusive frame bands; wire 3 has one band.
struct DialBand {
    int first, last;
};
// The bands split frames 0 to 59 without gap or overlap, so a frame opens exactly one wire: frame
// 10 opens wire 1, frame 30 wire 3. Wire 3 repeats its band because an omitted entry would be {0,
// 0} and match frame 0.
constexpr DialBand kDialBands[kWireCount][2] = {
    {{0, 8}, {52, 59}},
    {{9, 14}, {46, 51}},
    {{15, 20}, {40, 45}},
    {{21, 39}, {21, 39}},
};
constexpr Box kWireBoxes[kWireCount] = {
    {572, 367, 617, 397},
    {625, 407, 670, 437},
    {622, 376, 667, 406},
    {634, 448, 689, 478},
};
constexpr PointF kWireHighlights[kWireCount] = {{533, 362}, {578, 403}, {567, 374}, {591, 424}};
// The sparks' place by wires cut: the first before any cut, then after each of the first three.
constexpr PointF kSparkPoints[3] = {{598, 379}, {650, 419}, {641, 387}};
constexpr PointF kSparkAfterSecondCut{661, 463};

// Each row is a permutation of 0 to 4. Row 0 is solved by pressing columns 2, 1, 0, 4, 3, which
// deliver chips 0, 1, 2, 3, 4 in that order.
constexpr int kChips[kSafeRows][kSafeColumns] = {
    {2, 1, 0, 4, 3}, {4, 0, 2, 3, 1}, {1, 0, 3, 4, 2}, {2, 1, 3, 4, 0}, {2, 1, 4, 0, 3},
};
constexpr PointF kButtons[kSafeRows][kSafeColumns] = {
    {{221, 193}, {292, 196}, {360, 199}, {427, 201}, {490, 202}},
    {{221, 264}, {292, 265}, {360, 267}, {426, 267}, {490, 269}},
    {{221, 334}, {292, 334}, {360, 335}, {426, 335}, {490, 334}},
    {{222, 404}, {292, 404}, {361, 403}, {427, 402}, {489, 401}},
    {{222, 477}, {292, 474}, {360, 470}, {425, 470}, {490, 468}},
};
constexpr PointF kHighlights[kSafeRows][kSafeColumns] = {
    {{222, 195}, {293, 196}, {361, 198}, {427, 201}, {491, 203}},
    {{222, 264}, {293, 266}, {362, 267}, {428, 268}, {491, 269}},
    {{223, 335}, {292, 334}, {362, 335}, {427, 336}, {491, 335}},
    {{222, 406}, {294, 405}, {361, 404}, {428, 403}, {491, 402}},
    {{223, 476}, {293, 474}, {362, 473}, {428, 471}, {491, 469}},
};
constexpr float kCellX[kSafeColumns] = {651, 706, 763, 821, 880};
constexpr float kCellY[kSafeRows] = {216, 272, 330, 387, 444};
constexpr float kLeverX = 546;
constexpr float kLeverY[kSafeRows] = {214, 279, 344, 408, 473};
constexpr int kButtonWidth = 47;
constexpr int kButtonHeight = 48;

bool ValidRowColumn(int row, int column) {
    return row >= 0 && row < kSafeRows && column >= 0 && column < kSafeColumns;
}

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

} // namespace

bool InDialWindow(int wire, int frame) {
    if (wire < 0 || wire >= kWireCount)
        return false;
    for (const DialBand& band : kDialBands[wire]) {
        if (frame >= band.first && frame <= band.last)
            return true;
    }
    return false;
}

const Box& WireCutBox(int wire) {
    return kWireBoxes[At(std::clamp(wire, 0, kWireCount - 1))];
}

PointF WireHighlightPoint(int wire) {
    return kWireHighlights[At(std::clamp(wire, 0, kWireCount - 1))];
}

PointF SparkPoint(int wiresCut) {
    // Tested before the clamp, which would otherwise turn 3 into index 2.
    if (wiresCut == 3)
        return kSparkAfterSecondCut;
    return kSparkPoints[At(std::clamp(wiresCut, 0, 2))];
}

// The next wire to cut is the one numbered `wiresCut`. With one wire cut and the hand on frame 10,
// box 1 is right, boxes 2 and 3 are wrong, and box 0, already cut, counts as nothing. On frame 20
// box 1 is wrong too.
Cut ClassifyCut(int wiresCut, int frame, int x, int y) {
    if (wiresCut < 0 || wiresCut >= kWireCount)
        return Cut::Nothing;
    const bool inWindow = InDialWindow(wiresCut, frame);
    if (inWindow && kWireBoxes[At(wiresCut)].Holds(x, y))
        return Cut::Right;
    // A later wire, or this one out of its window.
    for (int wire = inWindow ? wiresCut + 1 : wiresCut; wire < kWireCount; ++wire) {
        if (kWireBoxes[At(wire)].Holds(x, y))
            return Cut::Wrong;
    }
    return Cut::Nothing;
}

// 30 becomes 40.5, which then stays as it is; the result of a raise is always below 47.25.
float RaisedFps(float fps) {
    return fps < 35.0f ? fps * 1.35f : fps;
}

int WiresForSkip(float amount) {
    // Exact matches, not thresholds: 0.75 gives 1 wire, unlike SafeRowsForSkip, which would treat
    // it as 0.5.
    if (amount == 1.0f)
        return 4;
    if (amount == 0.5f)
        return 2;
    return 1;
}

std::uint8_t IntroAlpha(int elapsedMs) {
    // Three full pulses in 2000 ms. The quarter-turn shift starts the wave at 0, and the first
    // peak of 255 comes near 333 ms.
    const float t = static_cast<float>(elapsedMs) / 2000.0f;
    const float value = (std::sin(6.0f * engine::kPi * t - engine::kPi / 2.0f) * 0.5f + 0.5f) * 255.0f;
    return static_cast<std::uint8_t>(std::clamp(engine::TruncToInt(value), 0, 255));
}

std::uint8_t PulseAlpha(float progress) {
    // One pulse over the whole progress: 0 at the start, 255 at 0.5, 0 again at 1.
    const float value = (std::sin(2.0f * engine::kPi * progress - engine::kPi / 2.0f) / 2.0f + 0.5f) * 255.0f;
    return static_cast<std::uint8_t>(std::clamp(engine::TruncToInt(value), 0, 255));
}

int BurstLength(int random) {
    // For a non-negative value the result is 300 to 499.
    return 300 + random % 200;
}

int TickWatch::Arrive(int frame, int frameCount, bool running) {
    // Leaving a frame rearms the watch, so a hand resting on frame 31 over several calls reports
    // its tick once. The frame is recorded even while not running.
    if (frame != m_lastFrame)
        m_ticking = false;
    m_lastFrame = frame;
    if (!running || m_ticking)
        return 0;
    if (frame == 31) {
        m_ticking = true;
        return 1;
    }
    if (frame == frameCount - 1) {
        m_ticking = true;
        return 2;
    }
    return 0;
}

int ChipOf(int row, int column) {
    return ValidRowColumn(row, column) ? kChips[At(row)][At(column)] : -1;
}

PointF SafeButtonPoint(int row, int column) {
    return ValidRowColumn(row, column) ? kButtons[At(row)][At(column)] : PointF{};
}

PointF SafeHighlightPoint(int row, int column) {
    return ValidRowColumn(row, column) ? kHighlights[At(row)][At(column)] : PointF{};
}

PointF SafeCellPoint(int row, int column) {
    return ValidRowColumn(row, column) ? PointF{kCellX[At(column)], kCellY[At(row)]} : PointF{};
}

PointF SafeLeverPoint(int row) {
    return row >= 0 && row < kSafeRows ? PointF{kLeverX, kLeverY[At(row)]} : PointF{};
}

bool SafeButtonAt(int x, int y, int& row, int& column) {
    for (int r = 0; r < kSafeRows; ++r) {
        for (int c = 0; c < kSafeColumns; ++c) {
            const PointF p = kButtons[At(r)][At(c)];
            // The button's point is its top left corner. The first button holds x 221 to 267 and y
            // 193 to 240. The areas don't overlap, so the scan order doesn't matter; on a miss
            // `row` and `column` keep their values.
            const Box box{static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.x) + kButtonWidth,
                          static_cast<int>(p.y) + kButtonHeight};
            if (box.Holds(x, y)) {
                row = r;
                column = c;
                return true;
            }
        }
    }
    return false;
}

int SafeRowsForSkip(float amount) {
    if (amount >= 1.0f)
        return 5;
    if (amount >= 0.5f)
        return 3;
    if (amount >= 0.25f)
        return 2;
    return 0;
}

int LatchStep(int elapsedMs) {
    // A step lasts 3000 / 7, about 429 ms: 1500 ms gives 3.5, cut to 3, and 7 is reached only at
    // 3000 ms.
    const float t = std::min(static_cast<float>(elapsedMs) / 3000.0f, 1.0f);
    return static_cast<int>(static_cast<float>(kLatchStepLast) * t);
}

PointF VasePoint(float t) {
    // Steady sideways, accelerating downwards: from (137, 359) through (183, 404.5) at half time
    // to (229, 541).
    return {137.0f + 92.0f * t, 359.0f + 182.0f * t * t};
}

float VaseRotation(float t) {
    return -1.8849555f * t;
}

float KnifeDip(float progress) {
    // Three half waves: 7 at 1/6, -7 at 1/2, 7 at 5/6, and 0 at both ends.
    return 7.0f * std::sin(3.0f * engine::kPi * progress);
}

HandleParts HandleStep(int stage, float t) {
    if (stage == 2)
        return {{587.0f + 64.0f * t, -76.0f - 36.0f * t}, {559.0f + 14.0f * t, 149.0f - 16.0f * t}};
    return {{19.0f - 45.0f * t, -105.0f - 27.0f * t}, {399.0f - 19.0f * t, 172.0f - 16.0f * t}};
}

int PickCandidate(int random, int n) {
    if (n <= 0)
        return -1;
    // Blocks of 500 values share a candidate. With n = 3, 1234 gives 2, and 1700 wraps to 200 and
    // gives 0.
    return (random % (n * 500)) / 500;
}

// Only the page's first point is used, and `y` runs on across texts. From (100, 50), a text of two
// lines lands at (120, 50) and (100, 75), and the next text starts at (120, 100).
NotePage LayoutNotePage(const NotePage& page, const TextLookup& lookup, const TextWrap& wrap) {
    NotePage out;
    if (page.points.empty())
        return out;
    const float x = page.points.front().x;
    float y = page.points.front().y;
    for (const std::u16string& text : page.texts) {
        if (text.rfind(u"id_", 0) != 0)
            continue;
        const std::vector<std::u16string> lines = wrap(lookup(text));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out.texts.push_back(lines[i]);
            out.points.push_back({i == 0 ? x + 20.0f : x, y});
            y += 25.0f;
        }
    }
    if (!out.points.empty())
        out.points.back().x += 110.0f;
    return out;
}

bool ReadTwoInts(std::string_view text, int& first, int& second) {
    int a = 0;
    int b = 0;
    const std::size_t taken = number_text::ReadInt(text, a);
    if (taken == 0 || number_text::ReadInt(text.substr(taken), b) == 0)
        return false;
    // Written only after both reads succeed, so a failed call leaves the caller's values alone.
    first = a;
    second = b;
    return true;
}

} // namespace level03
