#pragma once

#include "engine/scene/AbstractScene.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The fixed settings a temple effect gives one of its particle systems after loading it; an
// empty setting keeps the system's default. Angles are radians.
struct ParticleSetup {
    const char16_t* file = u"";
    bool additive = false;
    std::optional<std::uint32_t> spriteColor;
    std::vector<std::uint32_t> colorList;
    std::optional<std::uint32_t> colors[3]; // birth, middle, death (all three or none)
    std::optional<int> alphas[3];
    int rate = 0;
    std::optional<std::pair<int, int>> life;
    std::optional<std::pair<int, int>> speed;
    std::optional<std::pair<float, float>> angle;
    std::optional<std::pair<float, float>> rotation;
    std::optional<std::pair<float, float>> spin;
    std::optional<std::pair<float, float>> scale; // birth, death
    std::optional<int> duration;
    std::optional<int> anchor;
    std::optional<PointF> position;
};

// Adds the system from its file to the scene and applies the setup; -1 when the file gives none
// (every later command on it is then ignored).
int AddConfiguredParticles(EAbstractScene& scene, const ParticleSetup& setup);
