/*
 * Turns elapsed time or progress into the numbers that move the lock room's pictures, and shuffles
 * and checks the lock's grid. Callers keep the start times, and nothing is stored here between
 * calls. The two opening curves share one ease so that they meet.
 */
#include "game/levels/level02/Level02Math.h"

#include "engine/data/Random.h"

#include <algorithm>
#include <cmath>

namespace level02 {

float OpeningEase(float t) {
    if (t <= 0.75f)
        return 0.0f;
    return 0.15f * (1.0f - std::sin((t - 0.75f) / 0.25f * kPi / 2.0f + kPi / 2.0f));
}

float OpeningProgressFirst(float t) {
    return t - OpeningEase(t);
}

float OpeningProgressSecond(float t) {
    // Starts where the first curve ends, 1 - 0.15 = 0.85.
    return 1.15f * t + 0.85f - OpeningEase(t);
}

int LampAlpha(int elapsedMs) {
    const float e = static_cast<float>(elapsedMs) / 1500.0f / 1.5f;
    const float v =
        (std::sin(7.3333f * e + 3.147345f) * std::sin(1.7777778f * e + 1000.0f) * std::cos(1.3567f * e - 300.0f) +
         1.0f) /
        2.0f;
    // The flicker v lies in 0 to 1, so alpha stays within 153 to 255.
    return static_cast<int>((0.4f * v + 0.6f) * 255.0f);
}

Pendulum PendulumAt(int elapsedMs) {
    const float s = static_cast<float>(elapsedMs) / 400.0f;
    Pendulum pendulum;
    pendulum.angle = std::sin(s) / 10.0f;
    // A half-swing lasts 400 * kPi, about 1257 ms; at 2000 ms s is 5, giving one half-swing and
    // parity 0.
    pendulum.halfSwings = static_cast<int>(s / kPi);
    pendulum.parity = pendulum.halfSwings % 2 == 0 ? 1 : 0;
    return pendulum;
}

int BlinkValue(float progress) {
    return static_cast<int>((std::sin(2.0f * kPi * progress - kPi / 2.0f) / 2.0f + 0.5f) * 255.0f);
}

void ShuffleGrid(Grid& grid, int count, std::vector<int>& columns, std::vector<int>& rows) {
    for (int i = 0; i < count; ++i) {
        int c1 = 0;
        int r1 = 0;
        int c2 = 0;
        int r2 = 0;
        do {
            c1 = RandomInt() % 5;
            r1 = RandomInt() % 5;
            c2 = RandomInt() % 5;
            r2 = RandomInt() % 5;
        } while (c1 == c2 && r1 == r2);
        // Both cells of a swap are logged side by side, so reading the logs backwards in pairs
        // undoes the shuffle.
        columns.push_back(c1);
        columns.push_back(c2);
        rows.push_back(r1);
        rows.push_back(r2);
        std::swap(grid[static_cast<std::size_t>(c1)][static_cast<std::size_t>(r1)],
                  grid[static_cast<std::size_t>(c2)][static_cast<std::size_t>(r2)]);
    }
}

bool IsPermutationOf(const Grid& grid, const Grid& home) {
    std::vector<int> a;
    std::vector<int> b;
    for (std::size_t c = 0; c < 5; ++c) {
        a.insert(a.end(), grid[c].begin(), grid[c].end());
        b.insert(b.end(), home[c].begin(), home[c].end());
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // Equal sorted lists are not enough: a handle repeated in home fails too.
    return a == b && std::adjacent_find(b.begin(), b.end()) == b.end();
}

} // namespace level02
