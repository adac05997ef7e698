/*
 * Reads a takeable thing from the level file, creates its scene objects and answers questions
 * about it during play. Read comes first and just fills fields; LoadResources then uses the stored
 * file names, draw mode and position to add objects and keep their handles, with -1 for none.
 * Sub-items go through both steps along with their parent. The queries afterwards combine those
 * handles with the regions, the state and the term lists, which are checked against an event
 * store.
 */
#include "game/scene/ScreenItem.h"

#include "engine/data/NamedEventStore.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/LevelXml.h"

#include <tinyxml.h>

#include <array>
#include <utility>

using levelxml::Ansi;
using levelxml::Is;
using levelxml::Utf8;

namespace {

struct ModeWord {
    std::string_view word;
    int kind;
    int subKind;
};

// One word sets both values: "item_lighting" gives kind 1 and sub-kind 5. A word not listed here
// leaves a plain object, which Read sets before it searches.
constexpr std::array<ModeWord, 9> kModes{{
    {"object", CScreenItem::kKindObject, CScreenItem::kSubKindPlain},
    {"item", CScreenItem::kKindItem, CScreenItem::kSubKindPlain},
    {"item_to_dnevnik", CScreenItem::kKindItem, CScreenItem::kSubKindToDiary},
    {"item_dont_showing_to_paper", CScreenItem::kKindItem, CScreenItem::kSubKindNotOnPaper},
    {"object_dont_showing_to_paper", CScreenItem::kKindObject, CScreenItem::kSubKindNotOnPaper},
    {"object_key_for_stage1", CScreenItem::kKindObject, CScreenItem::kSubKindKeyForStage1},
    {"item_locked_if_not_active", CScreenItem::kKindItem, CScreenItem::kSubKindLockedIfNotActive},
    {"item_lighting", CScreenItem::kKindItem, CScreenItem::kSubKindLighting},
    {"item_dont_showing_to_paper_and_to_dnevnik", CScreenItem::kKindItem, CScreenItem::kSubKindNotOnPaperNorDiary},
}};

// Appends in file order, after any id already in the list. A dialog without an id adds an empty
// string, so the list can be non-empty yet hold no usable id. The flag picks the encoding: the
// item's own dialogues are read as code-page text, the locked ones as UTF-8.
void ReadDialogIds(const TiXmlElement* dialogs, std::vector<std::u16string>& ids, bool ansi) {
    for (const TiXmlElement* dialog = dialogs->FirstChildElement("dialog"); dialog;
         dialog = dialog->NextSiblingElement("dialog"))
        ids.push_back(ansi ? Ansi(dialog, "id") : Utf8(dialog, "id"));
}

// Positions are kept in reading order and GetHintPosition takes the first whose terms hold. One
// without terms always holds, so it hides those read after it.
void ReadHintPosition(const TiXmlElement* element, CScreenItem& item) {
    item.hasHintPositions = true;
    ItemHintPosition position;
    levelxml::ReadEvents(element->FirstChildElement("event_list"), position.terms, false);
    position.x = XmlAttributeInt(element, "x", 0);
    position.y = XmlAttributeInt(element, "y", 0);
    item.hintPositions.push_back(std::move(position));
}

} // namespace

// Expects a freshly made item: lists are appended to and several flags can be switched on but not
// off, while just the fields reset at the top start over. Missing attributes cause a warning, not
// a failure.
bool CScreenItem::Read(const TiXmlElement* element, LevelModelOwner* sceneOwner) {
    if (!element)
        return false;
    // An owner set earlier wins over the argument, and sub-items below receive this same owner.
    if (!owner)
        owner = sceneOwner;
    object = -1;
    kind = kKindObject;
    state = kStateActive;
    x = 0;
    y = 0;
    sourceLine = element->Row();

    levelxml::WarnMissing(element, {"filename", "id", "mode", "state"}, "read with defaults");
    if (element->Attribute("title"))
        title = ETextTable::Instance().GetText(Utf8(element, "title"));
    fileName = Ansi(element, "filename");
    lightFileName = Utf8(element, "filename_light");
    hintFileName = Ansi(element, "filename_hint");
    // Being present is enough here, whatever the value; "key_for_locked" below must be exactly
    // "true".
    if (element->Attribute("is_scheme"))
        scheme = true;
    if (Is(element, "key_for_locked", "true"))
        keyForLocked = true;
    id = Ansi(element, "id");
    if (const char* mode = element->Attribute("mode")) {
        kind = kKindObject;
        subKind = kSubKindPlain;
        for (const ModeWord& entry : kModes) {
            if (entry.word == mode) {
                kind = entry.kind;
                subKind = entry.subKind;
            }
        }
        // This word is not in the table, so the item stays a plain object and differs just by
        // being held back.
        if (std::string_view(mode) == "object_show_after_take_all")
            thirdMode = 0;
    }
    // The value is not looked at; having the attribute holds the item back.
    if (element->Attribute("mode1"))
        thirdMode = 0;
    // Any other word, or none, keeps the active state set at the top.
    if (Is(element, "state", "not_active"))
        state = kStateNotActive;
    else if (Is(element, "state", "active"))
        state = kStateActive;

    ReadLockedEvents(element->FirstChildElement("locked_events"));
    ReadModeHide(element->FirstChildElement("mode_hide"));

    // The single dialog is read before the "dialogs" list, so its id comes first. The next index
    // is 0 once there is an id and otherwise keeps its default of -1, so it can be tested before
    // the list is used.
    if (const TiXmlElement* dialog = element->FirstChildElement("dialog")) {
        dialogues.push_back(Ansi(dialog, "id"));
        nextDialogue = 0;
    }
    if (const TiXmlElement* dialogs = element->FirstChildElement("dialogs")) {
        if (Is(dialogs, "select_mode", "random"))
            randomDialogue = true;
        ReadDialogIds(dialogs, dialogues, true);
        if (!dialogues.empty())
            nextDialogue = 0;
    }
    levelxml::ReadEvents(element->FirstChildElement("event_list"), takeEvents, false);
    if (const TiXmlElement* uploads = element->FirstChildElement("upload_contact_objects_list")) {
        for (const TiXmlElement* upload = uploads->FirstChildElement("contact_object"); upload;
             upload = upload->NextSiblingElement("contact_object"))
            uploadContactObjects.emplace_back(Ansi(upload, "id"));
    }
    if (const TiXmlElement* subitems = element->FirstChildElement("subitems")) {
        for (const TiXmlElement* child = subitems->FirstChildElement("item"); child;
             child = child->NextSiblingElement("item")) {
            // Each sub-item is allocated on its own, so its address survives growth of the list.
            // Reading is recursive: a sub-item may have "subitems" too.
            auto subItem = std::make_unique<CScreenItem>();
            if (subItem->Read(child, owner))
                subItems.push_back(std::move(subItem));
        }
    }
    if (const TiXmlElement* instructions = element->FirstChildElement("take_additional_instructions")) {
        for (const TiXmlElement* instruction = instructions->FirstChildElement("instruction"); instruction;
             instruction = instruction->NextSiblingElement("instruction")) {
            TakeInstruction entry;
            entry.command = Utf8(instruction, "command");
            levelxml::ReadEvents(instruction->FirstChildElement("event_list"), entry.events, false);
            takeInstructions.push_back(std::move(entry));
        }
    }
    return true;
}

// Locking terms may stand directly under the element or inside "in_events"; both end up in one
// list, which IsTakeable checks as a whole. The "do_events" are kept apart, since they are not
// conditions of the lock.
void CScreenItem::ReadLockedEvents(const TiXmlElement* element) {
    if (!element)
        return;
    levelxml::ReadEvents(element, lockTerms, false);
    levelxml::ReadEvents(element->FirstChildElement("in_events"), lockTerms, false);
    levelxml::ReadEvents(element->FirstChildElement("do_events"), lockedClickEvents, false);
    if (const TiXmlElement* dialog = element->FirstChildElement("dialog")) {
        lockedDialogues.push_back(Utf8(dialog, "id"));
        nextLockedDialogue = 0;
    }
    if (const TiXmlElement* dialogs = element->FirstChildElement("dialogs")) {
        ReadDialogIds(dialogs, lockedDialogues, false);
        if (!lockedDialogues.empty())
            nextLockedDialogue = 0;
    }
}

void CScreenItem::ReadModeHide(const TiXmlElement* element) {
    if (!element)
        return;
    if (Is(element, "hide_mode", "unfade"))
        hideMode = kHideUnfade;
    else if (Is(element, "hide_mode", "slowly_hide"))
        hideMode = kHideSlowly;
    else if (Is(element, "hide_mode", "only_unfade"))
        hideMode = kHideOnlyUnfade;

    if (const TiXmlElement* draw = element->FirstChildElement("draw_mode")) {
        constexpr std::array<std::string_view, 5> kDrawWords{"front", "normal", "back", "before_interface_front",
                                                             "only_gudget"};
        // The index found becomes the draw mode, so the order of the words must match the kDraw
        // constants: "back" at index 2 is kDrawBack. An unknown word keeps the normal mode.
        for (std::size_t i = 0; i < kDrawWords.size(); ++i) {
            if (Is(draw, "mode", kDrawWords[i]))
                drawMode = static_cast<int>(i);
        }
    }
    // The element alone decides that the file places the item. A missing coordinate is then read
    // as 0, not taken from the picture.
    if (const TiXmlElement* position = element->FirstChildElement("position")) {
        x = XmlAttributeInt(position, "x", 0);
        y = XmlAttributeInt(position, "y", 0);
        positionFromObject = false;
    }
    if (const TiXmlElement* region = element->FirstChildElement("take_region")) {
        // "right" and "bottom" hold the width and the height.
        takeRegion = levelxml::ReadRect(region, "left", "top", "right", "bottom");
        for (const TiXmlElement* extra = region->FirstChildElement("add_region"); extra;
             extra = extra->NextSiblingElement("add_region"))
            additionalRegions.push_back(levelxml::ReadRect(extra, "left", "top", "right", "bottom"));
    }
    if (const TiXmlElement* positions = element->FirstChildElement("hint_positions")) {
        for (const TiXmlElement* position = positions->FirstChildElement("hint_position"); position;
             position = position->NextSiblingElement("hint_position"))
            ReadHintPosition(position, *this);
    }
    // Read after the list above, so this position is the last one tried.
    if (const TiXmlElement* position = element->FirstChildElement("hint_position"))
        ReadHintPosition(position, *this);
}

bool CScreenItem::LoadResources(LevelModelOwner* sceneOwner) {
    if (!sceneOwner)
        return false;
    if (!owner)
        owner = sceneOwner;
    EAbstractScene& scene = owner->GetModelScene();

    // A picture that cannot be made does not stop the loading. The lookups further down are made
    // with whatever handle resulted, and each result is tested before use.
    object = scene.AddAniObject(fileName);
    if (object != -1) {
        scene.AddToUpdateList(object);
        if (drawMode == kDrawOnlyGudget)
            scene.GetAniObject(object)->PlayAnimation(0, -1);
    }
    if (!lightFileName.empty()) {
        lightObject = scene.AddAniObject(lightFileName);
        // The light starts hidden, and HideLightOutside hides it again when the point leaves the
        // take region.
        if (EAniObject* light = scene.GetAniObject(lightObject))
            light->SetVisible(false);
    }
    hintObject = -1;
    if (!hintFileName.empty())
        hintObject = scene.AddAniObject(hintFileName);
    if (EAniObject* picture = scene.GetAniObject(object)) {
        // Without a position from the file the item adopts the picture's own, cut to whole pixels
        // (12.9 becomes 12); otherwise the picture is moved to the item. This has to happen before
        // the hint object is placed, as that uses the same x and y.
        if (positionFromObject) {
            x = engine::TruncToInt(picture->GetPosition().x);
            y = engine::TruncToInt(picture->GetPosition().y);
        } else {
            picture->SetPositionInt(x, y);
        }
    }
    if (EAniObject* hint = scene.GetAniObject(hintObject)) {
        hint->SetPositionInt(x, y);
        hint->PlayAnimation(0, -1);
    }
    for (const std::unique_ptr<CScreenItem>& subItem : subItems)
        subItem->LoadResources(owner);
    return true;
}

// Regions are compared as read from the file, without adding the item's x and y.
bool CScreenItem::ContainsPoint(float px, float py) const {
    if (takeRegion.Contains(px, py))
        return true;
    for (const LevelRect& region : additionalRegions) {
        if (region.Contains(px, py))
            return true;
    }
    return false;
}

PointF CScreenItem::GetHintPosition(const NamedEventStore* store) const {
    if (!store)
        return {};
    // Only the size of the region counts here, not its left and top: an item at (100, 50) with a
    // 40 by 20 region gives (120, 60).
    PointF point{static_cast<float>(x) + static_cast<float>(takeRegion.width) / 2.0f,
                 static_cast<float>(y) + static_cast<float>(takeRegion.height) / 2.0f};
    if (hasHintPositions) {
        for (const ItemHintPosition& position : hintPositions) {
            if (store->CheckTerms(&position.terms))
                return {static_cast<float>(position.x), static_cast<float>(position.y)};
        }
    }
    return point;
}

// The terms work in reverse: when they hold, the item is locked. The empty list must be tested
// first, because an empty list always holds and would lock an item that has no terms. With no
// store from the caller or the owner, the terms are ignored and the item can be taken.
bool CScreenItem::IsTakeable(const NamedEventStore* store) const {
    if (!enabled || locked || state != kStateActive)
        return false;
    if (!store && owner)
        store = owner->GetModelEventStore();
    return lockTerms.empty() || !store || !store->CheckTerms(&lockTerms);
}

bool CScreenItem::IsShownOnScreen() const {
    if (!owner)
        return false;
    const EAniObject* picture = owner->GetModelScene().GetAniObject(object);
    // A zero scale on either axis is enough to count as not shown.
    return picture && picture->IsVisible() && picture->GetScale().x != 0.0f && picture->GetScale().y != 0.0f;
}

void CScreenItem::HideLightOutside(float px, float py) {
    if (!owner || subKind != kSubKindLighting || state != kStateActive)
        return;
    // Additional regions are left out here, unlike in ContainsPoint, so a point inside one of them
    // still hides the light.
    if (takeRegion.Contains(px, py))
        return;
    if (EAniObject* light = owner->GetModelScene().GetAniObject(lightObject))
        light->SetVisible(false);
}

// Appends to the caller's list without clearing it: the item's own handles first, then those of
// each sub-item in turn. Objects that were not made are skipped, so no -1 gets in.
void CScreenItem::AppendObjectHandles(std::vector<int>& handles) const {
    for (const int handle : {object, lightObject, hintObject}) {
        if (handle != -1)
            handles.push_back(handle);
    }
    for (const std::unique_ptr<CScreenItem>& subItem : subItems)
        subItem->AppendObjectHandles(handles);
}
