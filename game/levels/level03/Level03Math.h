#pragma once

#include "engine/scene/SceneMath.h"
#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The bank's numbers as plain functions: the dynamite dial and its wires, the safe board, the
// scripted motions and the note-page layout.
namespace level03 {

inline constexpr int kWireCount = 4;
inline constexpr int kSafeRows = 5;
inline constexpr int kSafeColumns = 5;

// A rectangle as left, top, right, bottom; left and top inside, right and bottom outside.
struct Box {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return engine::HalfOpenRectContains(left, top, right, bottom, x, y); }
};

// ---- The dynamite timer ----

// The dial hand's frame lies in the wire's window.
bool InDialWindow(int wire, int frame);
const Box& WireCutBox(int wire);
PointF WireHighlightPoint(int wire);
// Where the sparks burn while `wiresCut` wires are cut (0 to 3; with all four cut there are none).
PointF SparkPoint(int wiresCut);

enum class Cut { Nothing, Right, Wrong };
// A press at (x, y) with the hand on `frame` and `wiresCut` wires cut.
Cut ClassifyCut(int wiresCut, int frame, int x, int y);
// The hand's rate after a right cut.
float RaisedFps(float fps);
// Wires a skip cuts for its amount.
int WiresForSkip(float amount);
// The wire highlights' alpha in the intro, `elapsedMs` after it began.
std::uint8_t IntroAlpha(int elapsedMs);
// The hovered wire's pulse for the pulse timer's progress.
std::uint8_t PulseAlpha(float progress);
// A spark burst's length from one rand() value.
int BurstLength(int random);

// The tick cues: once when the hand arrives at frame 31, once when it arrives at its last frame.
class TickWatch {
public:
    // 0 nothing, 1 the first tick, 2 the second.
    int Arrive(int frame, int frameCount, bool running);
    void Reset() {
        m_ticking = false;
        m_lastFrame = -1;
    }

private:
    bool m_ticking = false;
    int m_lastFrame = -1;
};

// ---- The safe board ----

int ChipOf(int row, int column);
PointF SafeButtonPoint(int row, int column);
PointF SafeHighlightPoint(int row, int column);
PointF SafeCellPoint(int row, int column);
PointF SafeLeverPoint(int row);
// The button whose 47 x 48 area holds the point; false when none does.
bool SafeButtonAt(int x, int y, int& row, int& column);
// Rows a skip solves for its amount (0: none).
int SafeRowsForSkip(float amount);
// The unlock image reached `elapsedMs` into the latches' 3000 ms: 0 to 5 light an image each,
// and the count ends at kLatchStepLast, where it stays with the opened safe.
constexpr int kLatchStepLast = 7;
int LatchStep(int elapsedMs);

// ---- Scripted motions ----

// The vase's fall, t from 0 to 1 over 500 ms.
PointF VasePoint(float t);
float VaseRotation(float t);
// How far the knife dips during its first step.
float KnifeDip(float progress);
struct HandleParts {
    PointF screwdriver;
    PointF bolt;
};
// The screwdriver and bolt of handle stage 2 (right) or 1 (left) at t.
HandleParts HandleStep(int stage, float t);
// One of n candidates from one rand() value.
int PickCandidate(int random, int n);

// ---- Note pages ----

struct NotePage {
    std::vector<PointF> points;
    std::vector<std::u16string> texts;
};
using TextLookup = std::function<std::u16string(std::u16string_view id)>;
using TextWrap = std::function<std::vector<std::u16string>(const std::u16string& text)>;
// The page as drawn: every "id_" text looked up and wrapped, lines 25 pixels apart from the
// page's first point, a text's first line indented 20, the last line of the page moved right by
// 110 (the signature); other texts dropped.
NotePage LayoutNotePage(const NotePage& page, const TextLookup& lookup, const TextWrap& wrap);
// Two integers as C's "%i%i" reads them, the way number_text reads every number (decimal, 0x
// hex, leading-0 octal, optional sign; beyond int held at its end); false when either is missing.
bool ReadTwoInts(std::string_view text, int& first, int& second);

} // namespace level03
