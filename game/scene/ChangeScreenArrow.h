#pragma once

#include "engine/scene/AbstractScene.h"

#include <array>
#include <cstdint>
#include <string_view>

class CGameScreen;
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

// The arrows that lead from the current screen to its neighbours: up to two slots at ten fixed
// places of the screen. A scene of its own, with its own objects, held by the game scene.
class CChangeScreenArrow : public virtual EAbstractScene {
public:
    static constexpr int kSlotCount = 2;
    static constexpr int kDirectionCount = 10;
    static constexpr std::u16string_view kRegionLightFile = u"interface1/change_screen/region_light.xml";
    static constexpr std::u16string_view kArrowFile = u"interface1/change_screen/region_arrow.xml";
    static constexpr std::u16string_view kArrowGlowFile = u"interface1/change_screen/region_arrow_light.xml";

    CChangeScreenArrow() = default;
    ~CChangeScreenArrow() override = default;

    // "arrow_change_screen_mode" of the level's "init_data": "new_mode" leaves the old mode.
    // False without an element.
    bool ReadMode(const TiXmlElement* initData);
    // Every slot's three objects; false when one cannot be made.
    bool Init() override;
    // The objects of the filled slots, region light first.
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;

    bool IsOldMode() const { return m_oldMode; }
    const ArrowSlot& GetSlot(int index) const { return m_slots[static_cast<std::size_t>(index & 1)]; }

private:
    bool m_oldMode = true;
    std::array<ArrowSlot, kSlotCount> m_slots;
};
