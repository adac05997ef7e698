#pragma once

#include "engine/graphics/RenderWindow.h"
#include "platform/Graphics.h"

// What a draw pass hands to every object: the renderer to draw with (null draws nothing) and
// how the logical 1024x768 screen lands on its back buffer.
struct SpriteHolder {
    platform::gfx::Renderer* renderer = nullptr;
    SceneMapping mapping;
};

// Two floats in logical pixels: positions, scales, offsets.
struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};
