/*
 * Adds a small state machine for the scale to an animated item, together with a star particle
 * effect that is updated and drawn along with it. Load picks the first state, appearing or at
 * rest, and Update runs one tween step for the current state. The two pulse halves lead into each
 * other until the pulse is switched off, while appearing and vanishing end at rest. All states
 * share one tween, so it is reset whenever one of them ends.
 */
#include "game/items/Ball.h"

#include "engine/scene/AbstractScene.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"

Ball::Ball(EAbstractScene* scene, int durationMs) : AniItem(scene, durationMs, false), m_stars(scene, 0, false) {
    m_tween.length = static_cast<float>(durationMs);
}

bool Ball::Load(std::u16string_view name, ItemPoint point, bool visible) {
    bool loaded = AniItem::Load(name, point);
    m_visibleAtLoad = visible;
    // The earlier result stands last in the condition so that the object call is made even when a
    // step before it has failed.
    loaded = m_scene && m_scene->SetObjectParam(m_object, kObjOrientation, 1, 0) && loaded;
    loaded = m_scene && m_scene->SetObjectParam(m_object, kObjAlpha, visible ? 255 : 0, 0) && loaded;
    loaded = m_scene && m_scene->SetObjectParam(m_object, kObjFadeTo, 255, 0) && loaded;
    // The height is the reciprocal of the span so that the pulse halves join: with a span of 4 the
    // scale falls from 1.25 to 1 and rises back to 1.25. The span must not be 0.
    m_pulseHeight = 1.0f / m_pulseSpan;
    m_state = visible ? kStateRest : kStateAppear;
    if (m_stars.LoadParticles(u"particles/ps_star.xml"))
        m_stars.GetParticleSystem()->SetRate(kStarRate);
    return loaded;
}

void Ball::Update(std::uint32_t now) {
    // The base update comes first, so on the same frame the pulse scale is set after any scale the
    // base sets.
    AniItem::Update(now);
    const float tween = m_tween.length;
    switch (m_state) {
    case kStatePulseDown:
        StepTween(
            now, tween, [this](float p) { return 1.0f + m_pulseHeight - p / m_pulseSpan; }, 1.0f, kStatePulseUp);
        break;
    case kStatePulseUp:
        StepTween(
            now, tween, [this](float p) { return 1.0f + p / m_pulseSpan; }, 1.0f + m_pulseHeight, kStatePulseDown);
        break;
    case kStateAppear:
        // Appearing takes a quarter longer than the other states: 500 ms for a length of 400.
        StepTween(
            now, tween * 1.25f, [](float p) { return p; }, 1.0f, kStateRest);
        break;
    case kStateVanish:
        StepTween(
            now, tween, [](float p) { return 1.0f - p; }, 0.0f, kStateRest);
        break;
    default:
        break;
    }
    m_stars.Update(now);
}

// Steps a copy with the given length and writes back only start and progress, so the longer appear
// time does not stay in m_tween. At the end the exact end scale replaces the computed one, which
// may have run past it.
template <typename ScaleAt>
void Ball::StepTween(std::uint32_t now, float length, ScaleAt scaleAt, float endScale, int nextState) {
    // The tween keeps its own length field for the pulse halves; the appear runs longer.
    ItemTween step = m_tween;
    step.length = length;
    step.Step(now);
    m_tween.start = step.start;
    m_tween.progress = step.progress;
    SetBallScale(scaleAt(step.progress));
    if (!step.Ended())
        return;
    SetBallScale(endScale);
    // The next state needs a fresh start time, or it would go on from the finished tween.
    m_tween.Reset();
    m_state = nextState;
}

// Changes the object only; the scale stored in the base item stays as it was.
void Ball::SetBallScale(float scale) {
    m_currentScale = scale;
    ScaleObject(scale, scale);
}

void Ball::Draw(const SpriteHolder& holder) {
    // Drawn before the stars, so that they lie over the ball.
    AniItem::Draw(holder);
    m_stars.Draw(holder);
}

void Ball::SetPulse(bool on) {
    if (on) {
        m_state = kStatePulseDown;
        return;
    }
    m_state = kStateRest;
    // Keeps a later tween from counting from the start time of the stopped pulse.
    m_tween.start = -1.0f;
}
