/*
 * Runs a lock puzzle in which dragged rings must be turned to matching angles. Init builds the
 * objects and draws the starting angles, and must run before input has any effect. Mouse moves
 * then change a ring's angle, compare the rings with their targets and set the latch flags. Update
 * copies the angles to the pictures, stops the turning sound and publishes the result after a
 * wait, while Render chooses each latch's picture from the flags. ShowRings only sets the angles
 * and leaves the opening to a later Update.
 */
#include "game/levels/level05/MinigameBreakingLockScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level05/Level05Names.h"

#include <cmath>

namespace {

constexpr const char16_t* kBackFile = u"levels/minigame_breaking_lock/back.xml";
constexpr const char16_t* kHubFile = u"levels/minigame_breaking_lock/krug.xml";
constexpr const char16_t* kCursorFile = u"levels/minigame_breaking_lock/cursor.xml";
constexpr const char16_t* kSparksFile = u"particles/ps_button_in_mechanism.xml";

struct RingFiles {
    const char16_t* body;
    const char16_t* latch;
    const char16_t* highlight;
};
// Index 0 is the outermost ring and the last index the innermost. The pivots, radii and drawn
// angles are read with the same index, so the order here must agree with theirs.
constexpr RingFiles kRingFiles[level05::kRingCount] = {
    {u"levels/minigame_breaking_lock/ring0.xml", u"levels/minigame_breaking_lock/ring00.xml",
     u"levels/minigame_breaking_lock/ring01.xml"},
    {u"levels/minigame_breaking_lock/ring1.xml", u"levels/minigame_breaking_lock/ring10.xml",
     u"levels/minigame_breaking_lock/ring11.xml"},
    {u"levels/minigame_breaking_lock/ring2.xml", u"levels/minigame_breaking_lock/ring20.xml",
     u"levels/minigame_breaking_lock/ring21.xml"},
};

void SetLockCursorKind(int kind) {
    if (EGame* game = GetGame())
        game->Command(kCmdSetCursorKind, kind);
}

} // namespace

bool MinigameBreakingLockScene::Init() {
    m_backObject = AddAniObject(kBackFile);
    m_cursorObject = AddAniObject(kCursorFile);
    if (EAniObject* cursor = GetAniObject(m_cursorObject))
        cursor->SetPivotOffset(24.0f, 50.0f, false);
    m_hubObject = AddAniObject(kHubFile);

    // The angles and offsets are drawn together with the base angle that GetRingTarget later
    // combines them with, so the three belong to one draw and must not be mixed with another.
    const level05::RingAngles angles = level05::DrawRingAngles();
    m_baseAngle = angles.baseAngle;
    m_rings.assign(level05::kRingCount, LockRing{});
    for (int i = level05::kRingCount - 1; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        LockRing& ring = m_rings[index];
        ring.ringObject = AddAniObject(kRingFiles[index].body);
        ring.latchObject = AddAniObject(kRingFiles[index].latch);
        // Each latch has its own pivot because Update turns it by the same angle as its ring.
        if (EAniObject* latch = GetAniObject(ring.latchObject)) {
            latch->SetOrientation(0);
            latch->SetPivotOffset(level05::kLatchPivots[index].x, level05::kLatchPivots[index].y, false);
        }
        ring.highlightObject = AddAniObject(kRingFiles[index].highlight);
        SetObjectParam(ring.highlightObject, kObjAlpha, 0, 0);
        ring.angle = angles.angle[index];
        ring.offset = angles.offset[index];
        // The sparks are only set up here. They start when a latch opens in OnMouseMove.
        ring.sparks = AddParticleSystem(kSparksFile);
        if (ParticleSystem2d* sparks = GetParticleSystem(ring.sparks)) {
            sparks->SetRate(400);
            sparks->SetColor(0xFFFFFFFFu, true);
            sparks->SetUniformScale(1.0f);
            sparks->SetSpeedRange(80, 100);
            sparks->SetDuration(500);
        }
    }
    m_grabbedRing = -1;
    m_sounds.AddCue(level05::kCueLatchOpens, u"sounds/01/sg_014.ogg", 0);
    // The turning sound and the final sound share a file but have separate cues, so Update can
    // stop the turning cue by its own code.
    m_sounds.AddCue(level05::kCueRingTurns, u"sounds/01/sg_006.ogg", 0);
    m_sounds.AddCue(level05::kCueAllLatches, u"sounds/01/sg_006.ogg", 0);
    return true;
}

// Works the target out from the present angles on each call, so turning one ring can move another
// ring's target. An index outside the rings gives 0, which is also a possible angle and so does
// not mark an error.
float MinigameBreakingLockScene::GetRingTarget(int ring) const {
    if (ring < 0 || ring >= static_cast<int>(m_rings.size()))
        return 0.0f;
    std::array<float, level05::kRingCount> angle{};
    std::array<float, level05::kRingCount> offset{};
    for (std::size_t i = 0; i < m_rings.size() && i < angle.size(); ++i) {
        angle[i] = m_rings[i].angle;
        offset[i] = m_rings[i].offset;
    }
    return level05::RingTarget(angle, offset, m_baseAngle, ring);
}

int MinigameBreakingLockScene::HitTestRing(int x, int y, PointF) const {
    return level05::HitTestRing(x, y);
}

// A grab needs a ring under the pointer, no ring already held and a lock that is not yet open. The
// button counts as down even when nothing is grabbed, because Update holds back the finish until
// it is up.
int MinigameBreakingLockScene::OnButtonDown(int x, int y, int) {
    const int ring = HitTestRing(x, y, {});
    if (ring != -1 && m_grabbedRing == -1 && !m_allOpen && ring < static_cast<int>(m_rings.size())) {
        m_grabbedRing = ring;
        LockRing& held = m_rings[static_cast<std::size_t>(ring)];
        const EAniObject* body = GetAniObject(held.ringObject);
        // The drag starts from the body's shown rotation, which Update last copied from the ring's
        // angle.
        held.grabAngle = body ? body->GetRotation() : 0.0f;
        held.grabX = x;
        held.grabY = y;
        // This is the pointer angle from the last mouse move, not one worked out from this press.
        // OnMouseMove measures the drag against it.
        held.grabPointerAngle = m_pointerAngle;
    }
    m_buttonDown = true;
    return 0;
}

int MinigameBreakingLockScene::OnButtonUp(int, int, int) {
    m_grabbedRing = -1;
    m_buttonDown = false;
    return 0;
}

// Puts the sparks on the ring's inner edge, turned along with the ring. The angle is subtracted,
// so if the difference is 0 the point lies one radius to the right of the centre.
void MinigameBreakingLockScene::PlaceSparks(LockRing& ring, int index) {
    const float radius = level05::kRingInnerRadius[static_cast<std::size_t>(index)];
    const float x = static_cast<float>(level05::kLockCentreX) + radius * std::cos(level05::kSparkAngle - ring.angle);
    const float y = static_cast<float>(level05::kLockCentreY) + radius * std::sin(level05::kSparkAngle - ring.angle);
    if (EAniObject* sparks = GetAniObject(ring.sparks))
        sparks->SetPosition(x, y);
}

void MinigameBreakingLockScene::OnMouseMove(int x, int y, int keys) {
    if (m_rings.empty())
        return;
    // Hover.
    if (m_grabbedRing == -1)
        m_hoveredRing = m_allOpen ? -1 : HitTestRing(x, y, {});
    if (m_hoveredRing != -1) {
        LockRing& hovered = m_rings[static_cast<std::size_t>(m_hoveredRing)];
        // The flag starts the pulse once per hover; without it each mouse move would restart it.
        if (!hovered.highlighted) {
            hovered.highlighted = true;
            SetObjectParam(hovered.highlightObject, kObjPulseAlpha, 0xff00, 500);
        }
    } else {
        for (LockRing& ring : m_rings) {
            if (ring.highlighted) {
                ring.highlighted = false;
                SetObjectParam(ring.highlightObject, kObjFadeTo, 0, 200);
            }
        }
    }

    // This must be updated before the loop, which turns the held ring by the change in pointer
    // angle.
    m_pointerAngle = level05::PointerAngle(x, y);
    if (EAniObject* cursor = GetAniObject(m_cursorObject)) {
        cursor->SetRotation(-m_pointerAngle);
        cursor->SetPosition(static_cast<float>(x), static_cast<float>(y));
    }

    // The other rings are tested too, since a turn can shift their targets. After the lock is
    // solved the loop no longer runs, so the angles and latches stay as they were.
    for (int i = 0; i < level05::kRingCount && !m_finishPending; ++i) {
        LockRing& ring = m_rings[static_cast<std::size_t>(i)];
        PlaceSparks(ring, i);
        if (i == m_grabbedRing) {
            // The ring turns by the pointer's change since the grab. With a ring grabbed at 1.0, a
            // pointer angle of 0.5 then and 0.2 now, the new angle is 1.3 before wrapping.
            ring.angle = level05::WrapAngle(ring.grabAngle + ring.grabPointerAngle - m_pointerAngle);
            if (!m_rotateSoundOn) {
                m_sounds.Play(level05::kCueRingTurns, false, 0, -1);
                m_rotateSoundOn = true;
            }
            // Each move of a held ring clears the timer, so Update counts the silence from the
            // last move.
            m_rotateSoundTimer = -1;
        }
        const bool aligned = level05::IsAligned(ring.angle, GetRingTarget(i));
        // Only the change from shut to open plays the sound and the sparks; a ring resting at its
        // target does not repeat them.
        if (aligned && !ring.latchOpen) {
            m_sounds.Play(level05::kCueLatchOpens, false, 0, -1);
            ring.latchOpen = true;
            PlaceSparks(ring, i);
            SetParticleParam(ring.sparks, kPartStart, 300, 0);
            bool all = true;
            for (const LockRing& other : m_rings)
                all = all && other.latchOpen;
            if (all) {
                m_sounds.Play(level05::kCueAllLatches, false, 500, -1);
                // This is set before the release so that no ring can be grabbed again from here
                // on.
                m_allOpen = true;
                // The release lets the ring go, through the owning scene's own release.
                EAbstractScene* scene = this;
                scene->OnLButtonUp(x, y, keys);
                m_finishPending = true;
                m_finishTimerStart = -1;
                return;
            }
        } else if (!aligned && ring.latchOpen) {
            // A latch shuts without a sound when its ring leaves the target, or when the target
            // moves away from the ring.
            ring.latchOpen = false;
        }
    }
}

void MinigameBreakingLockScene::Update(std::uint32_t now) {
    m_sounds.Update(now);
    EAbstractScene::UpdateSlideGroups(now);
    for (const LockRing& ring : m_rings) {
        UpdateObject(now, ring.sparks);
        UpdateObject(now, ring.ringObject);
        UpdateObject(now, ring.latchObject);
    }

    // ShowRings leaves the state at 1. The latches wait until the outer ring has faded in, and
    // state 2 then keeps the move below from running again.
    if (m_solveState == 1 && !m_rings.empty() && !IsObjectFading(m_rings[0].ringObject)) {
        // A move of the lock's own opens the latches. Through the owning scene it would also move
        // every button off the real pointer, dropping a press on the side panel on its way.
        MinigameBreakingLockScene::OnMouseMove(100, 100, 0);
        m_solveState = 2;
    }

    // The wait starts on the first update with the button up. If that is at 1000, the event goes
    // out on the first update later than 1000 plus kFinishWaitMs.
    if (m_finishPending && !m_buttonDown) {
        SetLockCursorKind(-1);
        if (m_finishTimerStart == -1) {
            m_finishTimerStart = static_cast<int>(now);
        } else if (static_cast<int>(now) - m_finishTimerStart > level05::kFinishWaitMs) {
            RingLockSolvedEvent solved;
            // The event is a local object, so a listener must not keep a pointer to it after this
            // call.
            Publish(static_cast<event_system::CEventPublisher*>(this), &solved);
            // Clearing the flag makes the event go out once.
            m_finishPending = false;
        }
    } else {
        SetLockCursorKind(0);
        SetObjectParam(m_cursorObject, kObjVisible, 0, 0);
    }

    // Angles reach the pictures here, so a turn made in OnMouseMove or ShowRings shows from the
    // next update.
    for (const LockRing& ring : m_rings) {
        UpdateObject(now, ring.highlightObject);
        for (const int object : {ring.ringObject, ring.latchObject, ring.highlightObject}) {
            if (EAniObject* part = GetAniObject(object))
                part->SetRotation(ring.angle);
        }
    }

    if (m_rotateSoundOn) {
        // The first update after a move stamps the time. Stamped at 2000, the sound still plays at
        // 2100 and stops on an update at 2101 or later.
        if (m_rotateSoundTimer == -1) {
            m_rotateSoundTimer = static_cast<int>(now);
        } else if (static_cast<int>(now) - m_rotateSoundTimer > 100) {
            m_sounds.Stop(level05::kCueRingTurns, false, -1);
            m_rotateSoundOn = false;
        }
    }
}

void MinigameBreakingLockScene::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_backObject);
    for (const LockRing& ring : m_rings)
        DrawObject(holder, ring.ringObject);
    DrawObject(holder, m_hubObject);
    const auto isLatchOpen = [this](int index) { return m_rings[static_cast<std::size_t>(index)].latchOpen; };
    // Goes from the innermost ring outwards, so an outer ring's latch is drawn over an inner one.
    for (int i = static_cast<int>(m_rings.size()) - 1; i >= 0; --i) {
        const LockRing& ring = m_rings[static_cast<std::size_t>(i)];
        DrawObject(holder, ring.highlightObject);
        DrawObject(holder, ring.sparks);
        int state = 0;
        if (ring.latchOpen) {
            bool insideOpen = true;
            for (int inside = i + 1; inside < static_cast<int>(m_rings.size()); ++inside)
                insideOpen = insideOpen && isLatchOpen(inside);
            // A shut latch shows 0, an open one 2 if every ring inside it is open too, otherwise
            // 1. With rings 0 and 2 open and ring 1 shut, ring 2 shows 2, ring 1 shows 0 and ring
            // 0 shows 1.
            state = insideOpen ? 2 : 1;
        }
        SetObjectParam(ring.latchObject, kObjPlay, state, -1);
        DrawObject(holder, ring.latchObject);
    }
    DrawObject(holder, m_cursorObject);
}

void MinigameBreakingLockScene::ShowRings() {
    // Works once: further calls, during the fade or after it, change nothing.
    if (m_solveState != 0)
        return;
    m_solveState = 1;
    // The inner rings must be set first because an outer ring's target depends on them. The other
    // way round, it would be aimed at an angle about to change.
    for (int i = static_cast<int>(m_rings.size()) - 1; i >= 0; --i) {
        LockRing& ring = m_rings[static_cast<std::size_t>(i)];
        for (const int object : {ring.ringObject, ring.latchObject}) {
            SetObjectParam(object, kObjAlpha, 0, 0);
            SetObjectParam(object, kObjFadeTo, 255, 500);
        }
        ring.angle = level05::WrapAngle(GetRingTarget(i));
    }
}
