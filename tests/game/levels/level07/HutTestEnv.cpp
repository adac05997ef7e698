/*
 * Plays a player's mouse on the hut's level and reads back which cues, remarks and scene requests
 * came of it. Ring gestures start as an angle on a ring, become a screen point, and reach the
 * level as a press, moves and a release. The helpers act on the level in place, so a test has to
 * build one first.
 */
#include "tests/game/levels/level07/HutTestEnv.h"

#include "engine/core/InputState.h"

#include <algorithm>
#include <cmath>

namespace level07test {

using namespace level07;

void HutTest::EnterReadyLock() {
    ASSERT_TRUE(Build(false, CLevel07_Hizhina::kStartRingLock));
    ASSERT_EQ(m_level->GetMode(), CLevel07_Hizhina::kModeRingLock);
    ASSERT_TRUE(WaitReady());
}

bool HutTest::WaitReady() {
    // The start remark waits 500 ms after the first frame.
    const bool ready = PassUntil([&] { return Lock().state == HutRingLock::kReady && m_now > 10600; });
    // Runs after a time-out too, so the caller gets false with no remark left running.
    m_level->CancelDialog();
    return ready;
}

namespace {
// Screen y grows downwards, so an angle of -kPi / 2 gives the ring's top.
PointF OnRing(int ring, float angle) {
    const float r = kRingRadius[static_cast<std::size_t>(ring)];
    return {kRingCentre.x + r * std::cos(angle), kRingCentre.y + r * std::sin(angle)};
}
} // namespace

void HutTest::Grab(int ring, float angle) {
    const PointF p = OnRing(ring, angle);
    m_level->OnMouseMove(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 0);
    m_level->OnLButtonDown(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 1);
    m_level->OnLButtonDown2(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 1);
}

void HutTest::MoveTo(int ring, float angle) {
    const PointF p = OnRing(ring, angle);
    m_level->OnMouseMove(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 1);
}

// The last move only sets the pointer; the drag must be applied before the button goes up, or the
// ring would drop at its earlier angle.
int HutTest::Release(int ring, float angle) {
    MoveTo(ring, angle);
    // As the frame's drawing does before the release.
    Lock().ApplyDrag();
    const PointF p = OnRing(ring, angle);
    return m_level->OnLButtonUp(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 0);
}

// Icons sit kPi / 4 apart: with the arrow at 0 and target icon 2, the ring must stand at -kPi / 2.
float HutTest::RightAngle() const {
    const HutRingLock& lock = m_level->GetRingLock();
    return WrapAngle(-lock.arrowAngle - static_cast<float>(lock.targetIcon) * kPi / 4.0f);
}

int HutTest::TurnRing(int ring, float offset) {
    const float from = Lock().rings[static_cast<std::size_t>(ring)].angle;
    const float turn = WrapAngle(RightAngle() + offset - from);
    // Symmetric about the top, so that the pointer never crosses the half turn nor passes over the
    // minigame panel at the bottom.
    const float top = -kPi / 2.0f;
    Grab(ring, top - turn / 2.0f);
    MoveTo(ring, top);
    return Release(ring, top + turn / 2.0f);
}

void HutTest::PointerTo(int x, int y) {
    m_level->OnMouseMove(x, y, 0);
    GlobalInputState().OnMouseMove(x, y);
}

void HutTest::ClickAt(int x, int y) {
    PointerTo(x, y);
    m_level->OnLButtonDown(x, y, 1);
    m_level->OnLButtonUp(x, y, 0);
}

// One entry for each time the cue was asked for, repeats included: asked at 5000 with a delay of
// 300, it reads 5300.
std::vector<std::uint32_t> HutTest::CueTimes(const char16_t* cue) const {
    std::vector<std::uint32_t> times;
    for (const auto& played : m_services.PlayedCues()) {
        if (played.name == cue)
            times.push_back(played.askedAt + played.delayMs);
    }
    return times;
}

bool HutTest::Stopped(const char16_t* cue) const {
    return m_services.Stopped(cue);
}

bool HutTest::Said(const char16_t* remark) const {
    return m_services.Said(remark);
}

int HutTest::RequestedScene() {
    return m_host.Game().Command(kCmdGetTargetScene, 0);
}

int HutTest::StoredStartValue() {
    return m_host.Game().Command(kCmdGetSceneParameter, 0);
}

} // namespace level07test
