#include "game/scene/ChangeScreenArrow.h"

#include "game/scene/LevelXml.h"

#include <tinyxml.h>

bool CChangeScreenArrow::ReadMode(const TiXmlElement* initData) {
    if (!initData)
        return false;
    if (levelxml::Is(initData, "arrow_change_screen_mode", "new_mode"))
        m_oldMode = false;
    return true;
}

bool CChangeScreenArrow::Init() {
    for (ArrowSlot& slot : m_slots) {
        slot.regionLight = AddAniObject(kRegionLightFile);
        slot.arrow = AddAniObject(kArrowFile);
        slot.arrowGlow = AddAniObject(kArrowGlowFile);
        if (slot.regionLight == -1 || slot.arrow == -1 || slot.arrowGlow == -1)
            return false;
    }
    return true;
}

void CChangeScreenArrow::Render(const SpriteHolder& holder) {
    for (const ArrowSlot& slot : m_slots) {
        if (slot.direction == -1)
            continue;
        DrawObject(holder, slot.regionLight);
        DrawObject(holder, slot.arrow);
        DrawObject(holder, slot.arrowGlow);
    }
}

void CChangeScreenArrow::Update(std::uint32_t now) {
    for (const ArrowSlot& slot : m_slots) {
        if (slot.direction == -1)
            continue;
        UpdateObject(now, slot.regionLight);
        UpdateObject(now, slot.arrow);
        UpdateObject(now, slot.arrowGlow);
    }
}
