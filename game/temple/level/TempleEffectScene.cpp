/*
 * Gives effect scenes short wrappers over the numeric parameter commands, and a timer that fires
 * at random intervals. The timer is polled: Due returns true once when the wait is over and draws
 * a new one.
 */
#include "game/temple/level/TempleEffectScene.h"

#include "engine/data/Random.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/SceneParamCodes.h"

#include <cmath>

void CTempleEffectScene::StartSystem(int handle, int durationMs) {
    SetParticleParam(handle, kPartStart, durationMs, 0);
}

void CTempleEffectScene::StopSystem(int handle, bool kill) {
    SetParticleParam(handle, kPartStop, kill ? 1 : 0, 0);
}

void CTempleEffectScene::SetSystemScale(int handle, int birthHundredths, int deathHundredths) {
    SetParticleParam(handle, kPartScaleRange, birthHundredths, deathHundredths);
}

void CTempleEffectScene::PlaceObject(int handle, float x, float y) {
    SetObjectParamF(handle, kObjPosition, x, y);
}

void CTempleEffectScene::ShowObject(int handle, bool visible) {
    SetObjectParam(handle, kObjVisible, visible ? 1 : 0, 0);
}

int BallFlicker::DrawInterval() {
    // The shortest wait is 300 ms; a random value of 0.25 gives 550 ms.
    return 300 + static_cast<int>(std::floor(1000.0f * RandomUnit()));
}

void BallFlicker::Restart() {
    m_start = -1;
    m_interval = DrawInterval();
}

bool BallFlicker::Due(std::uint32_t now) {
    // The wait starts at the first poll after a restart or a firing, so time spent without polling
    // in between is not counted.
    if (m_start == -1)
        m_start = static_cast<int>(now);
    if (now - static_cast<std::uint32_t>(m_start) <= static_cast<std::uint32_t>(m_interval))
        return false;
    m_start = -1;
    m_interval = DrawInterval();
    return true;
}
