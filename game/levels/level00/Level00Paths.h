#pragma once

#include "engine/scene/SpriteHolder.h"

#include <string>
#include <string_view>
#include <vector>

// The prologue's timed paths and its saved tutorial text, apart from the scene so that each can
// be checked on its own.
namespace level00 {

// The two arcs of the new transmitter's flight, at progress p (0 to 1) of arc 1 or 2.
PointF TransmitterArcPoint(int arc, float p);

// The storm's letterbox bars close in over 1500 ms: their y at progress p.
float TopBarY(float p);
float BottomBarY(float p);

// The white flash swells over 1300 ms: its alpha after elapsed ms (at most 1300).
int WhiteFlashAlpha(int elapsedMs);

// Where the sparks jump at each 100 ms tick: the bottom band or one of the two upper corners,
// drawn from the engine generator in a fixed order.
PointF NextSparkPoint();

// The two birds' places on their circle, seconds after the circle began.
PointF Bird1Point(float seconds);
PointF Bird2Point(float seconds);

// A drifting object that stopped starts again left of the screen on its row.
struct DriftRow {
    const char16_t* id;
    int y;
    int firstMs; // the first crossing, started by Init
    int againMs; // every later one
};
extern const DriftRow kDriftRows[5];

// The tutorial's saved values as the save's "tutorial_save" text: their count, then each value,
// each as five zero-padded digits and a blank.
std::string FormatTutorialSave(const std::vector<int>& values);
// The values back, the count dropped; each number decimal despite its leading zeros (a
// non-number gives 0).
std::vector<int> ParseTutorialSave(std::string_view text);

} // namespace level00
