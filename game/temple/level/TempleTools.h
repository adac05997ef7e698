#pragma once

#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <vector>

// One sprite breathing through a short list of alphas, one fade after another.
struct FadeCycle {
    int object = -1;
    std::vector<std::uint8_t> alphas;
    int position = 0;
    // Kept only because saves carry it.
    int spare = 0;
    int stepTime = 500;
};

// One relative move of a cascade; the next step starts nextAfter ms after this one's start.
struct MoveStep {
    int object = -1;
    PointF offset{};
    int moveTime = 0;
    int nextAfter = 0;
    int start = -1;
};
