#pragma once

#include "game/levels/level05/Level05Math.h"

#include <array>

// The levers close-up in numbers: where the loose plates are picked, which plate each slot
// wants, where a slot shows its plate, and the levers' targets.
namespace level05 {

inline constexpr int kPlateCount = 9;
inline constexpr int kNoPlate = -1;

// The plates' pick areas, plate 0 to 8 (left, top, right, bottom; right and bottom excluded).
inline constexpr std::array<BoxRect, kPlateCount> kPlatePickRects{{{206, 190, 293, 252},
                                                                   {787, 226, 864, 298},
                                                                   {192, 291, 256, 386},
                                                                   {585, 101, 658, 165},
                                                                   {39, 420, 136, 497},
                                                                   {280, 391, 380, 468},
                                                                   {699, 536, 784, 622},
                                                                   {359, 56, 438, 133},
                                                                   {406, 220, 499, 296}}};

// The plate each slot wants, slot 0 to 8: the win layout and the auto-solve's order.
inline constexpr std::array<int, kPlateCount> kSlotTargetPlate{4, 5, 0, 2, 7, 1, 6, 3, 8};

// The levers' positions that open the cage: lever 1, 2, 3.
inline constexpr std::array<int, 3> kLeverTargets{2, 1, 1};

// The animation of a plate's in-slot picture that shows it in the slot: the picture rows run
// the other way round to the slots.
int SlotPicturePosition(int slot);

// The first plate, in order 0 to 8, whose pick area holds the point and that lies loose
// (its entry -1); -1 for none.
int PlateAt(const std::array<int, kPlateCount>& plateEvents, float x, float y);

// Whether every slot holds its wanted plate.
bool IsWinLayout(const std::array<int, kPlateCount>& slots);

// Which of a lever's three position pictures its state shows: 0, 1, anything else the third.
int LeverPicture(int state);

// The first lever (1 to 3) off its target, 0 when all three are set.
int FirstLeverOffTarget(int r1, int r2, int r3);

// A restored plate index: -1 to 8 stand, anything else is no plate.
bool IsPlateIndex(int value);

} // namespace level05
