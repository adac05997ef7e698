#pragma once

#include "game/items/AniItem.h"
#include "game/items/ItemTween.h"

#include <cstdint>
#include <string_view>

class SoundCueTable;

// One tile of the blue room's pairs: a frame, a picture and a cover at one place. Opening and
// closing narrow the shown items to nothing in x and widen the others back, one flip time each.
class PairTile {
public:
    // The flip steps; 16 and 18 are requests that start the opening and the closing.
    static constexpr int kFlipIdle = 0;
    static constexpr int kFlipOpenShrink = 10;
    static constexpr int kFlipOpenGrow = 11;
    static constexpr int kFlipCloseWait = 12;
    static constexpr int kFlipCloseShrink = 13;
    static constexpr int kFlipCloseGrow = 14;
    static constexpr int kFlipOpen = 16;
    static constexpr int kFlipCloseNow = 17;
    static constexpr int kFlipClose = 18;
    // Which items are drawn.
    static constexpr int kDrawOpen = 3;
    static constexpr int kDrawCovered = 5;
    static constexpr float kFlipTime = 150.0f;
    static constexpr int kDurationMs = 1000;

    explicit PairTile(EAbstractScene* scene);

    bool Load(std::u16string_view frameName, std::u16string_view faceName, std::u16string_view backName,
              ItemPoint place, int durationMs);
    void Update(std::uint32_t now);
    void Draw(const SpriteHolder& holder);

    void SetFlipState(int state) { m_flipState = state; }
    int GetFlipState() const { return m_flipState; }
    void SetMatched(bool matched) { m_matched = matched; }
    bool IsMatched() const { return m_matched; }
    void SetHighlightable(bool highlightable) { m_highlightable = highlightable; }
    bool IsHighlightable() const { return m_highlightable; }
    bool IsBusy() const { return m_busy; }
    int GetDrawMode() const { return m_drawMode; }
    // Over the tile's duration when ms is 0.
    void FadeOut(int ms);
    static bool ValuesEqual(const PairTile& a, const PairTile& b) { return a.m_value == b.m_value; }
    void SetValue(int value) { m_value = value; }
    int GetValue() const { return m_value; }
    // 0 and 1 the frame, 2 and 3 the face, 4 the back.
    AniItem& GetItem(int index);
    const AniItem& Frame() const { return m_frame; }
    platform::gfx::Rect GetScreenRect() const { return m_frame.GetScreenRect(); }
    ItemPoint GetPlace() const { return m_place; }

private:
    void CentreItems();
    // One flip time from one x scale to the other for both items; true at its end.
    bool StepScale(std::uint32_t now, AniItem& a, AniItem& b, float from, float to);
    void StepFlip(std::uint32_t now);

    int m_value = -1;
    EAbstractScene* m_scene = nullptr;
    AniItem m_frame;
    AniItem m_face;
    AniItem m_back;
    ItemPoint m_place;
    int m_phase = 0;
    bool m_matched = false;
    int m_duration = kDurationMs;
    int m_flipState = kFlipIdle;
    int m_drawMode = kDrawCovered;
    ItemTween m_flip{-1.0f, kFlipTime, 0.0f};
    // A mismatched pair shows for four flip times before it turns back.
    ItemTween m_closeWait{-1.0f, 4.0f * kFlipTime, 0.0f};
    bool m_busy = false;
    bool m_highlightable = true;
    SoundCueTable* m_cues = nullptr;
};
