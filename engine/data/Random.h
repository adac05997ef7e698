#pragma once

#include <cstdint>

// The engine's one pseudo-random generator, with the classic C library contract so that seeded
// runs repeat exactly. Unseeded, it behaves as if seeded with 1.
void SeedRandom(std::uint32_t seed);
// 0 to 32767.
int RandomInt();
// RandomInt() / 32767: 0.0 to 1.0, both ends reachable.
float RandomUnit();
