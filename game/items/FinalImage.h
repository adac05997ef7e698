#pragma once

#include "game/items/AniItem.h"
#include "game/items/ItemTween.h"

#include <cstdint>
#include <string_view>

// The blue minigame's closing picture: hidden until its first update, then it grows from nothing,
// holds, and flies to its target shrinking away, each over the duration.
class FinalImage : public AniItem {
public:
    static constexpr int kStateDone = 0;
    static constexpr int kStateLoaded = 2;
    static constexpr int kStateGrow = 79;
    static constexpr int kStateHold = 81;
    static constexpr int kStateFly = 83;

    FinalImage(EAbstractScene* scene, int durationMs);

    bool Load(std::u16string_view name, ItemPoint point) override;
    void Update(std::uint32_t now) override;
    void SetTarget(ItemPoint target) { m_target = target; }
    int GetState() const { return m_state; }

private:
    float m_imageDuration = 0.0f;
    int m_state = kStateLoaded;
    ItemTween m_tween;
    ItemPoint m_target;
};
