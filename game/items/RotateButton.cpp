/*
 * Runs a tile that turns by quarters, with a swell and shrink around each turn. Load orders the
 * fade and the first rotation, and the first Update measures and centres the tile. Turn orders the
 * rotation at once and stores the state it is given; Update then carries the swell from there, and
 * the shrink waits until the rotation has stopped.
 */
#include "game/items/RotateButton.h"

#include "engine/scene/AbstractScene.h"
#include "engine/scene/SceneParamCodes.h"

RotateButton::RotateButton(EAbstractScene* scene, int durationMs, int quarterTurns)
    : AniItem(scene, 0, false), m_quarterTurns(quarterTurns), m_buttonDuration(durationMs),
      m_angle(static_cast<int>(quarterTurns * 90.0)) {
    m_tween.length = kTweenTime;
}

bool RotateButton::Load(std::u16string_view name, ItemPoint point) {
    AniItem::Load(name, point);
    if (m_scene) {
        m_scene->SetObjectParam(m_object, kObjAlpha, 0, 0);
        m_scene->SetObjectParam(m_object, kObjFadeTo, 255, m_buttonDuration);
        m_scene->SetObjectParam(m_object, kObjRotateTo, m_angle, m_buttonDuration);
    }
    return true;
}

void RotateButton::Update(std::uint32_t now) {
    AniItem::Update(now);
    if (m_loadState == 0) {
        MeasureSize();
        SetOrientation(1);
        PlaceObjectAt({m_point.x + m_width / 2, m_point.y + m_height / 2});
        m_loadState = 10;
    }
    StepTurn(now);
}

void RotateButton::StepTurn(std::uint32_t now) {
    switch (m_turnState) {
    case kTurnRequested:
        m_turnState = kTurnGrow;
        m_busy = true;
        break;
    case kTurnGrow: {
        const float p = m_tween.Step(now);
        // A fifth of the progress is added: halfway, at 75 ms, the scale is 1.1.
        SetScale(1.0f + p / 5.0f, 1.0f + p / 5.0f);
        if (m_tween.Ended()) {
            m_tween.Reset();
            m_overshoot = 0.2f;
            SetScale(1.2f, 1.2f);
            m_turnState = kTurnSettle;
        }
        break;
    }
    case kTurnSettle:
        m_turnState = kTurnWaitRotation;
        break;
    // The rotation has its own duration, which may be longer than the swell, so the tile stays
    // large until it stops.
    case kTurnWaitRotation:
        if (!IsRotating())
            m_turnState = kTurnShrink;
        break;
    case kTurnShrink: {
        const float p = m_tween.Step(now);
        // Starts from the 1.2 the swell left and falls by a fifth of the progress: 1.1 at 75 ms.
        SetScale(m_overshoot + 1.0f - p / 5.0f, m_overshoot + 1.0f - p / 5.0f);
        if (m_tween.Ended()) {
            m_tween.Reset();
            SetScale(1.0f, 1.0f);
            m_turnState = kTurnRest;
            m_busy = false;
        }
        break;
    }
    default:
        break;
    }
}

void RotateButton::Turn(int turnState) {
    m_turnState = turnState;
    // The angle keeps growing and is not wrapped, so 270 goes on to 360 instead of back to 0; the
    // test below takes the remainder for that reason.
    m_angle = static_cast<int>(m_angle + 90.0);
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjRotateTo, m_angle, m_buttonDuration);
    m_inPlace = m_angle % 360 == 0;
}

void RotateButton::FadeToOver(int alpha, int ms) {
    AniItem::FadeToOver(alpha, ms == 0 ? 4 * m_buttonDuration : ms);
}
