#pragma once

#include "engine/scene/AbstractScene.h"

#include <cstdint>

// What the temple's effects share: each is a scene of its own that keeps its particle systems and
// sprites in its own object table, takes no input, and does nothing until its owner starts it.
class CTempleEffectScene : public EAbstractScene {
public:
    bool Init() override = 0;
    void Render(const SpriteHolder& holder) override = 0;
    void Update(std::uint32_t now) override = 0;

protected:
    // Starting a system keeps its duration with -1 or 0; stopping lets its particles live out
    // unless killed.
    void StartSystem(int handle, int durationMs);
    void StopSystem(int handle, bool kill);
    // Scale at birth and death, in hundredths.
    void SetSystemScale(int handle, int birthHundredths, int deathHundredths);
    void PlaceObject(int handle, float x, float y);
    void ShowObject(int handle, bool visible);
};

// The random brightness of a glowing ball: a new alpha on the first update on which more than the
// drawn interval (300 to 1300 ms) has passed since the last change.
class BallFlicker {
public:
    void Restart();
    // True when a change is due now (the start is taken at the first call).
    bool Due(std::uint32_t now);
    int GetInterval() const { return m_interval; }

private:
    static int DrawInterval();

    int m_interval = 0;
    int m_start = -1;
};
