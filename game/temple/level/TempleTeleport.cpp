/*
 * Plays the teleport animation by queueing timed scale and alpha changes on 35 ring sprites. Init
 * makes the rings, Start resets and places them and fills the tweener, and each Update then only
 * moves the tweener's clock; Init must come first, as Start returns without its full set of rings.
 */
#include "game/temple/level/TempleTeleport.h"

#include "engine/data/Random.h"
#include "engine/scene/AdditivePass.h"
#include "engine/scene/SceneParamCodes.h"

#include <cstdlib>

bool CTempleTeleportParticles::Init() {
    m_rings.clear();
    for (int i = 0; i < kRingCount; ++i) {
        const int ring = AddAniObject(u"particles/ps_temple_teleport_ring.xml");
        SetObjectParam(ring, kObjAlpha, 0, 0);
        m_rings.push_back(ring);
    }
    return true;
}

void CTempleTeleportParticles::Render(const SpriteHolder& holder) {
    const ScopedAdditivePass additive(holder);
    for (const int ring : m_rings)
        DrawObject(holder, ring);
}

void CTempleTeleportParticles::Update(std::uint32_t now) {
    // Doubling the clock makes a tween of 500 run in 250 ms of game time.
    m_tweener.Update(static_cast<int>(2 * now));
}

// Takes a ring's index, not its handle. The tween gets a pointer into the object, so the ring must
// exist as long as the tween runs.
void CTempleTeleportParticles::TweenScale(int ring, PointF to, int duration, int delay) {
    if (PointF* scale = GetObjectScalePtr(GetRing(ring)))
        m_tweener.AddPointTween(scale, to, duration, delay);
}

void CTempleTeleportParticles::TweenAlpha(int ring, int to, int duration, int delay) {
    if (std::uint8_t* alpha = GetObjectAlphaPtr(GetRing(ring)))
        m_tweener.AddByteTween(alpha, static_cast<std::uint8_t>(to), duration, delay);
}

void CTempleTeleportParticles::Start(int x, int y, int) {
    if (static_cast<int>(m_rings.size()) != kRingCount)
        return;
    for (int i = 0; i < kRingCount; ++i) {
        const int ring = GetRing(i);
        SetObjectParam(ring, kObjAlpha, 0, 0);
        SetObjectParam(ring, kObjOrientation, 1, 0);
        SetObjectParamF(ring, kObjScale, i < kColumnRings ? 0.0f : 1.0f, 0.7f);
        SetObjectParam(ring, kObjColor, static_cast<int>(0xAA6A8BC1u), 0);
    }
    // Drops what is left of an earlier run, which would otherwise go on changing the same rings.
    m_tweener.Clear();

    // The column opens from its ninth ring outwards, 8 to 10 pixels apart downwards.
    float offset = 0.0f;
    for (int j = 0; j < kColumnRings; ++j) {
        PlaceObject(GetRing(j), static_cast<float>(x), static_cast<float>(y) - 100.0f + offset);
        offset += 10.0f * (0.8f + 0.2f * RandomUnit());
        // Ring 9 starts at 0, ring 0 at 900 and ring 19 at 1000, so the column is open at 1500,
        // when the doubles begin to brighten.
        const int delay = std::abs(9 - j) * 100;
        TweenScale(j, {1.0f, 0.7f}, 500, delay);
        TweenAlpha(j, 255, 500, delay);
    }
    for (int i = kFirstDouble; i < kFirstFoot; ++i) {
        if (const EAniObject* middle = GetAniObject(GetRing(i - 15)))
            PlaceObject(GetRing(i), middle->GetPosition().x, middle->GetPosition().y);
        TweenAlpha(i, 255, 1000, 1500);
    }
    // The column closes from both ends; the doubles after it.
    for (int l = 0; l < 10; ++l) {
        for (const int ring : {l, 19 - l}) {
            TweenScale(ring, {0.0f, 0.5f}, 1000, 1000 + 200 * l);
            TweenAlpha(ring, 0, 1000, 1000 + 200 * l);
        }
    }
    for (int m = 0; m < 5; ++m) {
        for (const int ring : {kFirstDouble + m, 29 - m}) {
            // The scale waits 3500 + 200 m in all. The alpha's shorter delay meets it if counted
            // from the end of its rise: 1500 + 1000 + 1000 = 3500 for m = 0.
            TweenScale(ring, {0.0f, 0.5f}, 1000, 3500 + 200 * m);
            TweenAlpha(ring, 0, 1000, 1000 + 200 * m);
        }
    }
    // Five rings of growing width flash at the foot and fade while narrowing.
    for (int n = 0; n < 5; ++n) {
        const int ring = kFirstFoot + n;
        SetObjectParam(GetRing(ring), kObjPosition, x, y - 10);
        SetObjectParamF(GetRing(ring), kObjScale, 0.5f + 0.3f * static_cast<float>(n), 0.7f);
        TweenAlpha(ring, 128 + 19 * n, 1000, 3500);
        TweenAlpha(ring, 0, 1000, 0);
        TweenScale(ring, {0.3f * static_cast<float>(n), 0.5f}, 1000, 4500);
    }
    m_tweener.Start();
}
