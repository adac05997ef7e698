/*
 * Steps one process-wide linear congruential state; each RandomUnit call uses up one RandomInt
 * step, so mixing the two shifts the sequence.
 */
#include "engine/data/Random.h"

namespace {
std::uint32_t g_state = 1;
}

void SeedRandom(std::uint32_t seed) {
    g_state = seed;
}

int RandomInt() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

float RandomUnit() {
    return static_cast<float>(RandomInt()) / 32767.0f;
}
