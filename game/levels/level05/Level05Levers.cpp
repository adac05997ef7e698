/*
 * Lookups for the levers close-up: each function works from its arguments and the header's tables
 * and keeps no state between calls.
 */
#include "game/levels/level05/Level05Levers.h"

namespace level05 {

// The outer rows of three swap and the middle one stays: slot 1 gives 7, slot 4 gives 4, slot 8
// gives 2.
int SlotPicturePosition(int slot) {
    if (slot < 3)
        return slot + 6;
    if (slot < 6)
        return slot;
    return slot - 6;
}

int PlateAt(const std::array<int, kPlateCount>& plateEvents, float x, float y) {
    for (int k = 0; k < kPlateCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (kPlatePickRects[index].Contains(x, y) && plateEvents[index] == -1)
            return k;
    }
    return kNoPlate;
}

bool IsWinLayout(const std::array<int, kPlateCount>& slots) {
    return slots == kSlotTargetPlate;
}

int LeverPicture(int state) {
    if (state == 0)
        return 0;
    if (state == 1)
        return 1;
    return 2;
}

int FirstLeverOffTarget(int r1, int r2, int r3) {
    if (r1 != kLeverTargets[0])
        return 1;
    if (r2 != kLeverTargets[1])
        return 2;
    if (r3 != kLeverTargets[2])
        return 3;
    return 0;
}

bool IsPlateIndex(int value) {
    return value >= -1 && value < kPlateCount;
}

} // namespace level05
