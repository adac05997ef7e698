#pragma once

#include "engine/scene/SceneMath.h"

#include <array>
#include <cstdint>
#include <vector>

// The lock room's curves and the lock board's grid, apart from the scene so that each can be
// checked on its own.
namespace level02 {

using engine::kPi;

// Ease at the end of a 2000 ms opening step: 0 until t = 0.75, then up to 0.15 at t = 1.
float OpeningEase(float t);
// The bar opening's width at step 0 (0 to 0.85) and step 2 (0.85 to 1.85), t being 0 to 1.
float OpeningProgressFirst(float t);
float OpeningProgressSecond(float t);
// The lamp light's alpha after the given ms of flicker.
int LampAlpha(int elapsedMs);
// The pendulum after the given ms: its angle, its half-swings since the start and the parity
// the tick follows (1 on even half-swings).
struct Pendulum {
    float angle = 0.0f;
    int halfSwings = 0;
    int parity = 1;
};
Pendulum PendulumAt(int elapsedMs);
// The lock's blink value (0 up to 255 and back) for the blink timer's progress.
int BlinkValue(float progress);

// 5 x 5 handles indexed [column][row].
using Grid = std::array<std::array<int, 5>, 5>;

// Swaps of random cells drawn from the engine generator: four values rand() % 5 in the order
// column 1, row 1, column 2, row 2, drawn again (all four) while both name one cell. The columns
// go to the first log, the rows to the second.
void ShuffleGrid(Grid& grid, int count, std::vector<int>& columns, std::vector<int>& rows);

// Whether the grid holds each handle of home exactly once.
bool IsPermutationOf(const Grid& grid, const Grid& home);

} // namespace level02
