#pragma once

#include "engine/scene/SceneMath.h"
#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>

// The rail-switch board's rules as plain data and functions, apart from the scene: the cell
// table, hit rectangles, neighbours, the vagonettes' moves, the swap's and the pulse's timing,
// the win test, and the train's part offsets.
namespace level06 {

inline constexpr int kColumns = 4;
inline constexpr int kRows = 5;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kNoPiece = -1;
inline constexpr int kStraightPiece = 0;
inline constexpr int kVagonettePiece = 1;

// A cell's grid point and its piece type.
struct CellSpec {
    PointF point;
    int type;
};
extern const std::array<CellSpec, kCellCount> kCellTable;

// The cells each vagonette starts on (top, bottom).
inline constexpr std::array<std::array<int, 2>, 2> kVagonetteStart{{{5, 9}, {10, 14}}};

// The middle row that must hold four straight pieces.
inline constexpr std::array<int, 4> kTrackRow{8, 9, 10, 11};

// Left and top inside, right and bottom outside.
struct HitRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(int x, int y) const { return engine::HalfOpenRectContains(left, top, right, bottom, x, y); }
    bool operator==(const HitRect&) const = default;
};

// The hit rectangle of a piece whose grid point is p: 142 by 109, 8 pixels below the point.
HitRect CellRect(PointF p);
// A vagonette standing on its top and bottom cells' points.
HitRect VagonetteRect(PointF top, PointF bottom);

// Up, down, left, right as far as they exist, the remaining places -1.
std::array<int, 4> Neighbours(int cell);

// The cell a vagonette on (top, bottom) goes to, by the types of the cells: two cells when the
// far cell takes it, else one; vagonette 0 looks down first, vagonette 1 up. -1: blocked.
int VagonetteTarget(const std::array<int, kCellCount>& types, int vagonette, int top, int bottom);
// The new top cell for a move to `cell`: a cell below the bottom brings the top to the cell
// above it.
int NewTopCell(int cell, int bottom);
// |dy| at 100 pixels a second, whole milliseconds.
int VagonetteMoveMs(float fromY, float toY);

// A swap's progress after `elapsed` ms: 0 to 1 over 300 ms; done once past its end.
inline constexpr int kSwapMs = 300;
struct SwapProgress {
    float t;
    bool done;
};
SwapProgress SwapAt(int elapsed);

// The selected piece's brightness `elapsed` ms after the selection: between 0.5 and 1.
float SelectionPulse(int elapsed);

bool IsTrackComplete(const std::array<int, kCellCount>& types);

// The train's parts, relative to the train's position.
inline constexpr PointF kTrainBaseOffset{103.0f, 62.0f};
inline constexpr PointF kBigWheelOffset{196.0f, 138.0f};
inline constexpr std::array<PointF, 6> kSmallWheelOffsets{
    {{96.0f, 166.0f}, {176.0f, 166.0f}, {509.0f, 166.0f}, {565.0f, 166.0f}, {648.0f, 166.0f}, {703.0f, 166.0f}}};
inline constexpr PointF kSteamOffset{159.0f, 27.0f};
inline constexpr PointF kSteamWithoutTrain{512.0f, 374.0f};
inline constexpr PointF kTrainTarget{1200.0f, 151.0f};
inline constexpr PointF kShadowTarget{1200.0f, 156.0f};
inline constexpr int kTrainRunMs = 15000;

// One rail cell of the board.
struct RailPiece {
    HitRect rect;
    PointF position;
    // The cell's object for the skip's fade; -1 makes the cell unselectable.
    int sprite = 0;
    int type = kNoPiece;
    bool unlit = false;
    int vagonette = -1;
    // 0 while the cell's swap animates, -1 otherwise.
    int swapRunning = -1;
    PointF swapFrom;
    PointF swapTo;
    int swapStart = -1;
};

// One vagonette, two cells tall.
struct RailVagonette {
    int object = -1;
    int spare = 0;
    int top = -1;
    int bottom = -1;
    bool greyed = true;
};

} // namespace level06
