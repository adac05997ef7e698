#pragma once

#include <memory>

class EAbstractScene;

// The temple level owns its five minigames, each a scene of its own, numbered as its rooms are
// opened: 1 blue pairs, 2 green swap, 3 red rotate, 4 the spiders' room, 5 the last minigame.
// The level builds them here so that it needs none of their headers.
constexpr int kTempleMinigameCount = 5;

// A new, not yet initialised minigame; null with one warning for a number outside 1-5 or a
// minigame this build does not have.
std::unique_ptr<EAbstractScene> MakeTempleMinigame(int number);
