#pragma once

#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <vector>

class EAbstractScene;

// A sparkle that waits 1 to 4 seconds unseen, then appears spinning at the next point of its
// list, grows over 500 ms and shrinks over 500 ms. The main menu glints over its logo with two;
// the in-game menu's logo is one.
struct LogoGlint {
    enum State { kWaiting = 0, kGrowing = 1, kShrinking = 2 };
    static constexpr int kPhaseMs = 500;
    static constexpr int kMinDelayMs = 1000;
    static constexpr int kDelayRangeMs = 3000;

    int sparkle = -1;
    std::vector<PointF> points;
    int nextPoint = 0;
    int state = kWaiting;
    int startTime = -1;
    int delay = 0;
};

// One step of the glint at the time now; the sparkle is an object of the scene (a missing one
// is skipped, the steps go on).
void AnimateLogoGlint(EAbstractScene& scene, LogoGlint& glint, std::uint32_t now);
