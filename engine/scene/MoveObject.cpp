/*
 * Moves a sprite along a list of timed straight steps. StartMoving records the starting point, and
 * each Update then places the object between that point and the step's target until the list runs
 * out. A start time of -1 means the step's clock has not begun; the next Update sets it.
 */
#include "engine/scene/MoveObject.h"

EMoveObject::~EMoveObject() = default;

int EMoveObject::AddStep(PointF target, int durationMs, std::uint8_t flag, int animation) {
    if (durationMs == 0)
        return -1;
    m_steps.push_back({target, durationMs, flag, animation});
    return static_cast<int>(m_steps.size()) - 1;
}

bool EMoveObject::StartMoving() {
    // Starting again during a move changes nothing; it does not go back to the first step.
    if (m_moving)
        return true;
    if (m_steps.empty())
        return false;
    m_stepFrom = GetPosition();
    m_currentStep = 0;
    m_stepStart = -1;
    m_moving = true;
    if (m_steps.front().animation != -1)
        PlayAnimation(m_steps.front().animation, -1);
    return true;
}

void EMoveObject::StopMoving() {
    m_currentStep = -1;
    m_stepStart = -1;
    m_moving = false;
}

void EMoveObject::ClearSteps() {
    StopMoving();
    m_steps.clear();
}

float EMoveObject::GetStepProgress(std::uint32_t now) const {
    if (!m_moving || m_stepStart == -1)
        return 0.0f;
    const Step& step = m_steps[static_cast<std::size_t>(m_currentStep)];
    return static_cast<float>(static_cast<int>(now) - m_stepStart) / static_cast<float>(step.duration);
}

void EMoveObject::Update(std::uint32_t now) {
    EAniObject::Update(now);
    if (!m_moving)
        return;
    const int nowMs = static_cast<int>(now);
    if (m_stepStart == -1) {
        m_stepStart = nowMs;
        return;
    }
    // The step and its starting point are copied because the code below may advance to the next
    // step before the final position is set.
    const Step step = m_steps[static_cast<std::size_t>(m_currentStep)];
    const PointF from = m_stepFrom;
    // A step without a positive duration (none can be added with 0) ends at once.
    float x = step.duration > 0 ? static_cast<float>(nowMs - m_stepStart) / static_cast<float>(step.duration) : 2.0f;
    // A 200 ms step is a quarter of the way after 50 ms. At exactly 200 ms the object is on the
    // target, but the step ends at a later update.
    if (x > 1.0f) {
        x = 1.0f;
        ++m_currentStep;
        if (m_currentStep >= static_cast<int>(m_steps.size())) {
            StopMoving();
        } else {
            m_stepFrom = step.target;
            m_stepStart = -1;
            const int animation = m_steps[static_cast<std::size_t>(m_currentStep)].animation;
            if (animation != -1)
                PlayAnimation(animation, -1);
        }
    }
    SetPosition(from.x + (step.target.x - from.x) * x, from.y + (step.target.y - from.y) * x);
}
