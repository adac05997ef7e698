// The panel's part of the level's save file: "interface_panel_data" with the completed and
// key-item screens and the task list inside it.
#include "game/interface/InterfacePanelScene.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/SceneMath.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

namespace {

// A flag counts as set when present and not starting with '0'.
bool ReadFlag(const TiXmlElement* element, const char* name) {
    // Only the first character is looked at: "1" is set and "0" is clear, but the word "false"
    // would count as set. SaveState therefore writes these flags as "1" and "0".
    const char* value = element->Attribute(name);
    return value && value[0] != '0';
}

// A saved key-item offset beyond a screen's width or height either way, bounded with a warning:
// positions are summed from it when an item flies to the paper.
float BoundOffset(const TiXmlElement* element, const char* name, float limit) {
    // A missing attribute reads as 0, which is within bounds and gives no warning.
    const float value = XmlAttributeFloat(element, name, 0.0f);
    if (value >= -limit && value <= limit)
        return value;
    // With a limit of 800, a saved -900 becomes -800, while -800 itself passes unchanged.
    const float bounded = std::clamp(value, -limit, limit);
    const TiXmlDocument* document = element->GetDocument();
    engine::LogWarning("%s: key items \"%s\" %g (line %d) is off the screen; read as %g",
                       document ? document->Value() : "saved panel", name, static_cast<double>(value), element->Row(),
                       static_cast<double>(bounded));
    return bounded;
}

} // namespace

bool InterfacePanelScene::SaveState(TiXmlElement* parent) const {
    if (!parent)
        return false;
    // Each element belongs to a unique_ptr until it is linked. LinkEndChild then makes the TinyXML
    // parent its owner, so release must go with the link or the node would be deleted twice.
    auto data = std::make_unique<TiXmlElement>("interface_panel_data");
    const EAniObject* lock = GetAniObject(m_inventoryLock);
    const EAniObject* back = GetAniObject(m_backButton);
    // An object that cannot be found is saved as 0, the same as a hidden one.
    data->SetAttribute("inventory_locked", lock && lock->IsVisible() ? 1 : 0);
    data->SetAttribute("button_back_visible", back && back->IsVisible() ? 1 : 0);
    data->SetAttribute("inventory_now", m_inventoryOpen ? 1 : 0);
    // Written as a word, unlike the numeric flags above. LoadState compares it with exactly
    // "true", so both sides must change together.
    data->SetAttribute("lighted_dnevnik", IsDiaryHighlighted() ? "true" : "false");

    auto allTaken = std::make_unique<TiXmlElement>("screens_take_all");
    for (const std::u16string& id : m_allTakenScreens) {
        auto screen = std::make_unique<TiXmlElement>("screen");
        screen->SetAttribute("id", Utf8FromWide(id).c_str());
        allTaken->LinkEndChild(screen.release());
    }
    data->LinkEndChild(allTaken.release());

    // Linked even when there are no key-item screens. LoadState stops early when this element is
    // absent, so an empty one still matters.
    auto keyItems = std::make_unique<TiXmlElement>("screens_keyitems");
    for (const auto& [id, state] : m_keyItemScreens) {
        auto screen = std::make_unique<TiXmlElement>("screen");
        screen->SetAttribute("id", Utf8FromWide(id).c_str());
        screen->SetAttribute("flag_start_remember", state.startRemembering ? "1" : "0");
        screen->SetAttribute("flag_remember", state.remembering ? "1" : "0");
        // Offsets are saved as whole pixels: 12.7 comes back as 12.
        screen->SetAttribute("offset_x", engine::TruncToInt(state.offset.x));
        screen->SetAttribute("offset_y", engine::TruncToInt(state.offset.y));
        keyItems->LinkEndChild(screen.release());
    }
    data->LinkEndChild(keyItems.release());

    // The plain pointer is taken before release empties the unique_ptr. It stays valid because the
    // parent now owns the element, and the task list writes into it.
    TiXmlElement* panel = data.get();
    parent->LinkEndChild(data.release());
    // The result is the task list's alone. The panel's element is already linked to the parent
    // even when this is false.
    return m_taskList.SaveState(panel);
}

bool InterfacePanelScene::LoadState(const TiXmlElement* parent, bool minigameSave) {
    const TiXmlElement* data = parent ? parent->FirstChildElement("interface_panel_data") : nullptr;
    if (!data)
        return false;
    // A missing attribute means unlocked.
    SetObjectParam(m_inventoryLock, kObjVisible, XmlAttributeInt(data, "inventory_locked", 0) != 0 ? 1 : 0, 0);
    // Kept for the owner, which shows or hides the back button itself.
    m_savedBackButtonVisible = XmlAttributeInt(data, "button_back_visible", 0) != 0;
    // Inside a minigame the paper stays as the minigame left it.
    if (!minigameSave)
        SetInventoryOpenNow(XmlAttributeInt(data, "inventory_now", 0) != 0);
    // This can only switch the highlight on. Any other value leaves the diary as it is.
    if (XmlAttributeNarrow(data, "lighted_dnevnik") == "true")
        StartDiaryHighlight();

    if (const TiXmlElement* allTaken = data->FirstChildElement("screens_take_all")) {
        for (const TiXmlElement* screen = allTaken->FirstChildElement("screen"); screen;
             screen = screen->NextSiblingElement("screen")) {
            // Loaded ids join those already in m_allTakenScreens, which is not emptied first.
            // Elements without an id are passed over.
            if (screen->Attribute("id"))
                m_allTakenScreens.insert(XmlAttributeUtf8(screen, "id"));
        }
    }

    const TiXmlElement* keyItems = data->FirstChildElement("screens_keyitems");
    // Leaving here skips the task list, but what was read above stays applied, so false does not
    // mean that nothing changed.
    if (!keyItems)
        return false;
    for (const TiXmlElement* screen = keyItems->FirstChildElement("screen"); screen;
         screen = screen->NextSiblingElement("screen")) {
        ScreenKeyItemsState state;
        state.startRemembering = ReadFlag(screen, "flag_start_remember");
        state.remembering = ReadFlag(screen, "flag_remember");
        // Each axis is bounded by its own screen size, in both directions.
        state.offset = {BoundOffset(screen, "offset_x", static_cast<float>(ERenderWindow::kLogicalWidth)),
                        BoundOffset(screen, "offset_y", static_cast<float>(ERenderWindow::kLogicalHeight))};
        // Replaces a state already kept for the screen, so the last of several elements with the
        // same id wins.
        m_keyItemScreens[XmlAttributeUtf8(screen, "id")] = state;
    }
    // The task list finds its data inside the same element. Its outcome does not affect the
    // answer.
    m_taskList.LoadState(data);
    return true;
}
