/*
 * Holds three timed helpers for the level: looping alpha fades, a queue of object movements and a
 * set of tweened effects. Each is filled or started by a story step and then advanced by its own
 * update method, which the caller must keep calling. The fades and movements send commands to
 * scene objects, while the tweens write straight into object memory through pointers. The move
 * queue separates filling from starting, so steps are added first and StartMoveSequence is called
 * last.
 */
#include "engine/scene/SceneParamCodes.h"
#include "game/temple/level/Level10Temple.h"

#include <cmath>

// ---- Fade cycles ----

void CLevel10_Temple::AddFadeCycle(const char16_t* contactId, const std::vector<std::uint8_t>& alphas) {
    FadeCycle cycle;
    cycle.object = GetContactObjectAniId(contactId, GetRootScreen());
    cycle.alphas = alphas;
    // The first update moves to index 1 before fading, so the first value in the list is used last
    // in each round: three values run 1, 2, 0.
    cycle.position = 0;
    m_fadeCycles.push_back(std::move(cycle));
}

void CLevel10_Temple::UpdateFadeCycles(std::uint32_t) {
    for (FadeCycle& cycle : m_fadeCycles) {
        // The empty check protects the indexing below, and the fading check holds the cycle until
        // the previous fade has ended.
        if (cycle.alphas.empty() || IsObjectFading(cycle.object))
            continue;
        cycle.position += 1;
        if (cycle.position >= static_cast<int>(cycle.alphas.size()))
            cycle.position = 0;
        SetObjectParam(cycle.object, kObjFadeTo, cycle.alphas[static_cast<std::size_t>(cycle.position)],
                       cycle.stepTime);
    }
}

// Sends nothing to the objects. It must come before a lasting fade on the same objects, or the
// next update would fade them back to a cycle value.
void CLevel10_Temple::ClearFadeCycles() {
    m_fadeCycles.clear();
}

// ---- Move sequence ----

void CLevel10_Temple::AddMoveStep(const char16_t* contactId, PointF offset, int moveTime, int nextAfter) {
    MoveStep step;
    step.object = GetContactObjectAniId(contactId, GetRootScreen());
    step.offset = offset;
    step.moveTime = moveTime;
    // Counted from the start of this step, not from the end of its movement, so a value below
    // moveTime makes neighbouring steps overlap.
    step.nextAfter = nextAfter;
    step.start = -1;
    m_moveSteps.push_back(step);
}

void CLevel10_Temple::StartMoveSequence() {
    m_moveStepIndex = 0;
}

void CLevel10_Temple::UpdateMoveSequence(std::uint32_t now) {
    if (m_moveStepIndex == -1)
        return;
    // A restored index has no steps behind it: the sequence counts as finished.
    if (m_moveStepIndex < 0 || m_moveStepIndex >= static_cast<int>(m_moveSteps.size())) {
        m_moveStepIndex = -1;
        return;
    }
    MoveStep& step = m_moveSteps[static_cast<std::size_t>(m_moveStepIndex)];
    // The target is worked out when the step starts, from where the object is then, so an earlier
    // step on the same object is taken into account. A missing object still uses up its waiting
    // time.
    if (step.start == -1) {
        step.start = static_cast<int>(now);
        if (const PointF* at = GetObjectPositionPtr(step.object)) {
            const int x = static_cast<int>(at->x + step.offset.x);
            const int y = static_cast<int>(at->y + step.offset.y);
            // The mask keeps the sign bits of a negative x out of the half that holds y: -5 is
            // stored as 0xFFFB.
            SetObjectParam(step.object, kObjMoveTo, (x & 0xFFFF) | (y << 16), step.moveTime);
        }
        return;
    }
    // The comparison is strict, so even a wait of 0 needs a later time, and steps never start in
    // the same update.
    if (now - static_cast<std::uint32_t>(step.start) > static_cast<std::uint32_t>(step.nextAfter)) {
        m_moveStepIndex += 1;
        if (m_moveStepIndex == static_cast<int>(m_moveSteps.size()))
            m_moveStepIndex = -1;
    }
}

void CLevel10_Temple::ClearMoveSequence() {
    // The index is left alone; if it still points into the emptied list, the next update resets it
    // to -1.
    m_moveSteps.clear();
}

// ---- Tween effects ----

void CLevel10_Temple::StartTweenEffect(int kind) {
    m_electricFlashMode = kind;
    // The tweener works on raw pointers into objects, so old tweens are dropped first and the
    // objects must outlive the new ones.
    m_tweener.Clear();
    if (kind == 0) {
        const int delays[] = {0, 100};
        for (std::size_t i = 0; i < 2; ++i) {
            std::uint8_t* alpha = GetObjectAlphaPtr(m_electricToSheet[i]);
            if (!alpha)
                continue;
            *alpha = 0;
            m_tweener.AddByteTween(alpha, 255, 200, delays[i]);
            m_tweener.AddByteTween(alpha, 0, 400, 0);
        }
    } else if (kind == 2) {
        CGameScreen* root = GetRootScreen();
        const int latch = GetContactObjectAniId(u"cobj_46__2", root);
        if (std::uint8_t* alpha = GetObjectAlphaPtr(latch))
            m_tweener.AddByteTween(alpha, 255, 1000, 0);
        struct LatchMove {
            const char16_t* id;
            float dx, dy;
            int delay;
        };
        // Delays run from the common start: the two side pieces move at 1000 ms, once the latch
        // has faded in, the latch follows at 2000 ms and cobj_35__2 at 3000 ms, ending at 4000 ms.
        constexpr LatchMove kMoves[] = {{u"cobj_45__2", 19.0f, 0.0f, 1000},
                                        {u"cobj_47__2", -16.0f, 0.0f, 1000},
                                        {u"cobj_46__2", -11.0f, 9.0f, 2000},
                                        {u"cobj_35__2", 0.0f, 112.0f, 3000}};
        for (const LatchMove& move : kMoves) {
            PointF* position = GetObjectPositionPtr(GetContactObjectAniId(move.id, root));
            if (!position)
                continue;
            // The end point is relative to the current position, so starting the effect again from
            // its end would shift the pieces further.
            m_tweener.AddPointTween(position, PointF{position->x + move.dx, position->y + move.dy}, 1000, move.delay);
        }
    }
    m_tweener.Start();
}

void CLevel10_Temple::UpdateTweenEffect(std::uint32_t now) {
    m_tweener.Update(static_cast<int>(now));
}

void CLevel10_Temple::DrawTweenEffect(const SpriteHolder& holder) {
    if (m_electricFlashMode != 0)
        return;
    DrawObject(holder, m_electricToSheet[0]);
    DrawObject(holder, m_electricToSheet[1]);
}
