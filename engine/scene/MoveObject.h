#pragma once

#include "engine/scene/AniObject.h"

#include <cstdint>
#include <vector>

// A sprite that walks through timed steps, each a straight move to a target point, optionally
// switching animation at each step. Timing follows the time given to Update.
class EMoveObject : public EAniObject {
public:
    struct Step {
        PointF target;
        int duration = 1;
        std::uint8_t flag = 0; // kept with the step, without effect
        int animation = -1;    // -1 keeps the playing animation
    };

    EMoveObject() = default;
    ~EMoveObject() override;

    void Update(std::uint32_t now) override;

    // -1 for a duration of 0.
    int AddStep(PointF target, int durationMs, std::uint8_t flag, int animation);
    bool StartMoving();
    // The object stays where it is.
    void StopMoving();
    void ClearSteps();
    bool IsMoving() const { return m_moving; }
    int GetCurrentStep() const { return m_moving ? m_currentStep : -1; }
    float GetStepProgress(std::uint32_t now) const;
    int GetStepCount() const { return static_cast<int>(m_steps.size()); }

private:
    std::vector<Step> m_steps;
    bool m_moving = false;
    int m_stepStart = -1;
    int m_currentStep = -1;
    PointF m_stepFrom;
};
