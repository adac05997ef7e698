/*
 * Runs one glint as a three-state machine: wait, grow, shrink, then wait again. All progress lives
 * in the LogoGlint passed in, so the caller keeps it between calls and passes times from one
 * steady millisecond clock. A startTime of -1 marks a state just entered, which takes its start
 * from the next call that handles it.
 */
#include "game/frontend/LogoGlint.h"

#include "engine/data/Random.h"
#include "engine/scene/AbstractScene.h"

namespace {
// One turn a second, for longer than any glint lasts.
constexpr int kSpinDegrees = 36000;
constexpr int kSpinMs = 100000;
} // namespace

void AnimateLogoGlint(EAbstractScene& scene, LogoGlint& glint, std::uint32_t now) {
    const int time = static_cast<int>(now);
    EAniObject* sparkle = scene.GetAniObject(glint.sparkle);
    switch (glint.state) {
    case LogoGlint::kWaiting:
        if (glint.startTime == -1) {
            glint.startTime = time;
            // A non-negative random number gives 1000 to 3999 ms; 4500 gives 1500 + 1000 = 2500.
            glint.delay = RandomInt() % LogoGlint::kDelayRangeMs + LogoGlint::kMinDelayMs;
            if (sparkle)
                sparkle->SetVisible(false);
        }
        if (time - glint.startTime > glint.delay) {
            glint.startTime = -1;
            glint.state = LogoGlint::kGrowing;
            if (sparkle) {
                sparkle->SetVisible(true);
                sparkle->SetScale(0.0f, 0.0f);
            }
            scene.SetObjectParam(glint.sparkle, kObjRotateTo, kSpinDegrees, kSpinMs);
            if (!glint.points.empty()) {
                const PointF at = glint.points[static_cast<std::size_t>(glint.nextPoint)];
                if (sparkle)
                    sparkle->SetPosition(at.x, at.y);
                // Wraps round: three points are used as 0, 1, 2, 0.
                glint.nextPoint = (glint.nextPoint + 1) % static_cast<int>(glint.points.size());
            }
        }
        break;
    case LogoGlint::kGrowing:
    case LogoGlint::kShrinking: {
        if (glint.startTime == -1)
            glint.startTime = time;
        // After 125 ms s is 0.25, so the scale is 0.25 when growing and 0.75 when shrinking.
        const float s = static_cast<float>(time - glint.startTime) / static_cast<float>(LogoGlint::kPhaseMs);
        const bool growing = glint.state == LogoGlint::kGrowing;
        // A late call can overshoot the phase, so the scale is set to its exact end value instead
        // of passing 1 or dropping below 0.
        if (s > 1.0f) {
            if (sparkle)
                sparkle->SetUniformScale(growing ? 1.0f : 0.0f);
            glint.startTime = -1;
            glint.state = growing ? LogoGlint::kShrinking : LogoGlint::kWaiting;
        } else if (sparkle) {
            sparkle->SetUniformScale(growing ? s : 1.0f - s);
        }
        break;
    }
    default:
        break;
    }
}
