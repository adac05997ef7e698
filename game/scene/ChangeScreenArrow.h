#pragma once

#include "engine/scene/AbstractScene.h"
#include "engine/scene/SceneMath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CGameScreen;
class CSubScreen;
class GameScene;
class NamedEventStore;
class TiXmlElement;

// One place the arrow can show: a highlighted region, the arrow and its glow, all playing the
// animation of the slot's direction.
struct ArrowSlot {
    int regionLight = -1;
    int arrow = -1;
    int arrowGlow = -1;
    int direction = -1; // -1: the slot is empty
    CGameScreen* target = nullptr;
};

// Where a direction's arrow stands on the screen; right and bottom are outside.
struct ArrowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(int x, int y) const { return engine::HalfOpenRectContains(left, top, right, bottom, x, y); }
};

// The arrows that lead from the current screen to its neighbours: up to two slots at ten fixed
// places of the screen. A scene of its own, with its own objects, held by the game scene.
class CChangeScreenArrow : public virtual EAbstractScene {
public:
    static constexpr int kSlotCount = 2;
    static constexpr int kDirectionCount = 10;
    static constexpr std::u16string_view kRegionLightFile = u"interface1/change_screen/region_light.xml";
    static constexpr std::u16string_view kArrowFile = u"interface1/change_screen/region_arrow.xml";
    static constexpr std::u16string_view kArrowGlowFile = u"interface1/change_screen/region_arrow_light.xml";
    static constexpr std::array<ArrowRect, kDirectionCount> kDirectionRects{{
        {12, 307, 91, 377},
        {911, 309, 990, 376},
        {52, 325, 104, 393},
        {152, 90, 242, 141},
        {657, 276, 738, 330},
        {735, 91, 805, 171},
        {105, 252, 172, 330},
        {37, 401, 92, 471},
        {668, 133, 759, 193},
        {46, 320, 112, 397},
    }};
    // Where the arrow and its glow stand; each direction's animation places its picture.
    static constexpr PointF kArrowPosition{13.0f, 278.0f};
    // The deferred glow pulses with this period and ends after more than four periods.
    static constexpr int kGlowPeriodMs = 200;

    CChangeScreenArrow() = default;
    ~CChangeScreenArrow() override = default;

    // "arrow_change_screen_mode" of the level's "init_data": "new_mode" leaves the old mode.
    // False without an element.
    bool ReadMode(const TiXmlElement* initData);
    // Every slot's three objects; false when one cannot be made.
    bool Init() override;
    // The objects of the filled slots, region light first.
    void Render(const SpriteHolder& holder) override;
    // The deferred glow, then the filled slots' objects.
    void Update(std::uint32_t now) override;

    // Fills the slots from the current screen's enterable sub-screens (at most two), then its
    // parent; the newest arrow glows (after a delay when deferred, in 1 ms when instant). True
    // when a slot is filled. While arrows are not allowed the slots only empty.
    bool Refresh(const std::vector<std::unique_ptr<CSubScreen>>* subScreens, CGameScreen* parent,
                 const NamedEventStore* store, GameScene& scene, bool deferred, bool instant);
    // Nothing is hovered; the slots fade out (in 1 ms and emptied when instant, else 100 ms).
    void Hide(bool instant);
    // Whether a slot that leads to one of the listed sub-screens lies under the point; keeps the
    // hovered slot.
    bool HitTest(int x, int y, const std::vector<std::unique_ptr<CSubScreen>>* subScreens);
    // The same over every filled slot; a hover it finds holds against HitTest.
    bool HitTestAll(int x, int y);
    // -1 / null when nothing is hovered.
    int GetHoveredDirection() const;
    CGameScreen* GetHoveredTarget() const;

    // Levels switch the arrows off and on; Refresh honours it.
    void SetAllowed(bool allowed) { m_allowed = allowed; }
    bool IsAllowed() const { return m_allowed; }

    bool IsOldMode() const { return m_oldMode; }
    const ArrowSlot& GetSlot(int index) const { return m_slots[static_cast<std::size_t>(index & 1)]; }
    int GetHoveredSlot() const { return m_hovered; }
    int GetPendingSlot() const { return m_pendingSlot; }
    bool IsGlowDeferred() const { return m_deferred; }

private:
    // A direction from content outside the table gives no arrow (warned once per refresh).
    static int CheckedDirection(int direction, const CGameScreen* screen);
    void ShowSlot(ArrowSlot& slot, int direction, CGameScreen* target);
    void Unhover();
    // The hovered slot changes to hit (>= 0).
    void Hover(int hit);

    bool m_oldMode = true;
    bool m_allowed = true;
    std::array<ArrowSlot, kSlotCount> m_slots;
    int m_hovered = -1;
    bool m_deferred = false;
    int m_glowTimer = -1;
    int m_pendingSlot = -1;
    bool m_hoverLock = false;
};
