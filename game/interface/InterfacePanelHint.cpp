// The word-hint button: its ready state, its sparkles and the pause of its recharge.
#include "game/interface/InterfacePanelScene.h"

#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"

#include <cmath>
#include <numbers>

namespace {

// The sparkles ring the button.
constexpr float kRingRadiusX = 40.0f;
constexpr float kRingRadiusY = 36.0f;

} // namespace

void InterfacePanelScene::SetWordHintReady() {
    SetObjectParam(m_wordHintFill, kObjVisible, 0, 0);
    SetObjectParam(m_wordHintButton, kObjVisible, 1, 0);
    SetHintParticles(true);
    m_wordHintState = kHintReady;
}

void InterfacePanelScene::OnWordHintTimer() {
    SetWordHintReady();
    PlayCue(kCueHintFilled);
}

bool InterfacePanelScene::IsWordHintCharging() const {
    return IsTimerRunning(m_wordHintTimer);
}

void InterfacePanelScene::PauseWordHintTimer(bool paused) {
    PauseTimer(m_wordHintTimer, paused);
}

void InterfacePanelScene::SetHintParticles(bool on) {
    ParticleSystem2d* sparkle = GetParticleSystem(m_hintSparkleEmitter);
    if (!sparkle)
        return;
    if (on)
        sparkle->Start(-1);
    else
        sparkle->StopEmitting(false);
}

void InterfacePanelScene::UpdateHintSparkleRing() {
    EAniObject* sparkle = GetAniObject(m_hintSparkleEmitter);
    if (!sparkle)
        return;
    const float a = static_cast<float>(RandomInt() % 360) * std::numbers::pi_v<float> / 180.0f;
    const PointF centre = *m_hintSparkleCentre;
    sparkle->SetPosition(centre.x + kRingRadiusX * std::cos(a), centre.y + kRingRadiusY * std::sin(a));
}
