#pragma once

#include "engine/scene/Tween.h"
#include "game/temple/level/TempleEffectScene.h"

#include <cstdint>
#include <vector>

// The temple's teleport: a column of glowing rings that opens from its middle, brightens, closes
// from its ends and leaves a short flash of wide rings at its foot. Its tweens run on twice the
// game time, so the whole animation takes half the milliseconds it is written in.
class CTempleTeleportParticles : public CTempleEffectScene {
public:
    static constexpr int kRingCount = 35;
    static constexpr int kColumnRings = 20; // rings 0 to 19
    static constexpr int kFirstDouble = 20; // rings 20 to 29 double the column's middle
    static constexpr int kFirstFoot = 30;   // rings 30 to 34 flash at the foot

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // Plays the animation with the column centred on x; the third value is not used.
    void Start(int x, int y, int unused);

    int GetRing(int index) const { return m_rings[static_cast<std::size_t>(index)]; }
    const data_tween::CDataTweener& GetTweener() const { return m_tweener; }

private:
    void TweenScale(int ring, PointF to, int duration, int delay);
    void TweenAlpha(int ring, int to, int duration, int delay);

    std::vector<int> m_rings;
    data_tween::CDataTweener m_tweener;
};
