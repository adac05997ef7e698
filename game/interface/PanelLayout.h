#pragma once

#include "engine/scene/SceneMath.h"

// Fixed places of the interface panel, in logical screen pixels.
namespace panel_layout {

constexpr int kPlaceCount = 7;
// Side of an inventory or find-list cell.
constexpr int kCellSize = 71;
constexpr float kHalfCell = 35.5f;

constexpr float kInventoryPlaceX[kPlaceCount] = {318.0f, 394.0f, 469.0f, 547.0f, 622.0f, 698.0f, 775.0f};
constexpr float kInventoryPlaceY = 685.0f;
// Find-list places lie this far below the paper's top (687 with the paper closed).
constexpr float kFindPlaceX[kPlaceCount] = {314.0f, 390.0f, 466.0f, 543.0f, 619.0f, 695.0f, 771.0f};
constexpr float kFindPlaceBelowPaper = 25.0f;
// Find-list place rectangles with the paper closed: left, top, right, bottom.
constexpr int kFindPlaceRects[kPlaceCount][4] = {
    {315, 687, 386, 758}, {390, 687, 461, 758}, {466, 687, 537, 758}, {543, 687, 614, 758},
    {619, 687, 690, 758}, {695, 687, 766, 758}, {771, 687, 842, 758},
};
// The group row has one point only.
constexpr float kGroupPointX = 437.0f;
constexpr float kGroupPointY = 689.0f;

// Rectangles, left and top inclusive, right and bottom exclusive.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;
    constexpr bool Contains(int x, int y) const { return engine::HalfOpenRectContains(left, top, right, bottom, x, y); }
};
constexpr Rect kPanelBand{0, 675, 1024, 768};
constexpr Rect kPanelCorner{0, 621, 90, 649};
constexpr Rect kItemRow{312, 679, 850, 763};

} // namespace panel_layout
