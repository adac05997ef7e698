#pragma once

#include "game/items/AniItem.h"
#include "game/items/ItemTween.h"

#include <cstdint>
#include <string_view>

// A tile of the red minigame: it fades in turning to its first angle, and each turn adds a
// quarter with a small swell (1.2 and back over 150 ms) around the rotation.
class RotateButton : public AniItem {
public:
    static constexpr int kTurnRest = 0;
    static constexpr int kTurnGrow = 1;
    static constexpr int kTurnSettle = 2;
    static constexpr int kTurnWaitRotation = 3;
    static constexpr int kTurnShrink = 5;
    static constexpr int kTurnRequested = 9;
    static constexpr float kTweenTime = 150.0f;

    RotateButton(EAbstractScene* scene, int durationMs, int quarterTurns);

    bool Load(std::u16string_view name, ItemPoint point) override;
    void Update(std::uint32_t now) override;
    // A quarter more, turned over the duration; in place when the angle is a whole turn.
    void Turn(int turnState);
    // Over four times the duration when ms is 0.
    void FadeToOver(int alpha, int ms);
    bool IsBusy() const { return m_busy; }
    int GetAngle() const { return m_angle; }
    int GetTurnState() const { return m_turnState; }
    int GetQuarterTurns() const { return m_quarterTurns; }

private:
    void StepTurn(std::uint32_t now);

    int m_quarterTurns = 0;
    int m_loadState = 0;
    int m_buttonDuration = 0;
    int m_turnState = kTurnRest;
    ItemTween m_tween;
    bool m_busy = false;
    float m_overshoot = 0.0f;
    int m_angle = 0;
};
