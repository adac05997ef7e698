/*
 * Turns the XML of one level screen into a model of items, contact objects, animations, texts and
 * nested subscreens, creates its scene objects and answers searches over it. Read comes first,
 * then LoadResources, which adds objects for the file names read and records their handles for
 * RemoveObjects. Contact objects stay in file order, while two ticket lists of indexes into them
 * give the click order and the render order. Each subscreen leads to another screen, its own or a
 * linked one, so reading, loading and searching recurse downwards through them, and searches can
 * also climb through parentScreen.
 */
#include "game/scene/GameScreen.h"

#include "engine/data/Log.h"
#include "engine/data/NamedEventStore.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/LevelXml.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

using levelxml::Ansi;
using levelxml::Is;
using levelxml::Utf8;

namespace {

PointF ReadHintEnterPosition(const TiXmlElement* element) {
    return {static_cast<float>(XmlAttributeInt(element, "x", static_cast<int>(CGameScreen::kDefaultHintEnter.x))),
            static_cast<float>(XmlAttributeInt(element, "y", static_cast<int>(CGameScreen::kDefaultHintEnter.y)))};
}

// Reverses the stretch between the first and the last entry that match.
template <typename Match> void ReverseStretch(std::vector<ContactTicket>& order, Match match) {
    const auto first = std::find_if(order.begin(), order.end(), match);
    if (first == order.end())
        return;
    // base() of the reverse hit points one past the last match, so the reversed range includes it.
    // Entries in between are moved whether they match or not.
    const auto last = std::find_if(order.rbegin(), order.rend(), match).base();
    std::reverse(first, last);
}

bool IsUnticketed(const ContactTicket& entry) {
    return entry.ticket == -1;
}

bool IsTicketed(const ContactTicket& entry) {
    return entry.ticket != -1;
}

} // namespace

CGameScreen::~CGameScreen() = default;

// Only a null argument makes this fail; missing children are tolerated. The owner has to be set
// before the children are read, as items, contact objects and subscreens are handed it.
bool CGameScreen::Read(const TiXmlElement* element, LevelModelOwner* sceneOwner) {
    if (!element || !sceneOwner)
        return false;
    if (!owner)
        owner = sceneOwner;

    // Attributes come first because ReadContactObjects needs inverseContactQueue to finish its
    // orders.
    ReadAttributes(element);
    if (const TiXmlElement* position = element->FirstChildElement("hint_enter_pos"))
        hint.enterPosition = ReadHintEnterPosition(position);
    if (const TiXmlElement* params = element->FirstChildElement("additional_params")) {
        if (Is(params, "visible_toolbar", "false"))
            hint.toolbarVisible = false;
        else if (Is(params, "visible_toolbar", "true"))
            hint.toolbarVisible = true;
    }
    if (const TiXmlElement* dialog = element->FirstChildElement("dialog"))
        dialogId = Ansi(dialog, "id");
    ReadEnvironment(element->FirstChildElement("environment"));
    if (const TiXmlElement* list = element->FirstChildElement("items_list")) {
        for (const TiXmlElement* child = list->FirstChildElement("item"); child;
             child = child->NextSiblingElement("item")) {
            auto item = std::make_unique<CScreenItem>();
            if (item->Read(child, owner))
                items.push_back(std::move(item));
        }
    }
    ReadTexts(element->FirstChildElement("texts"));
    ReadContactObjects(element->FirstChildElement("contact_objects"));
    ReadSubScreens(element->FirstChildElement("subscreens"));
    return true;
}

void CGameScreen::ReadAttributes(const TiXmlElement* element) {
    levelxml::WarnMissing(element, {"filename", "id"}, "read as empty");
    fileName = Ansi(element, "filename");
    id = Ansi(element, "id");
    defaultFadeDirection = XmlAttributeInt(element, "change_screen_fade_dir", defaultFadeDirection);
    if (Is(element, "inverse_contact_queue", "true"))
        inverseContactQueue = true;
    // A value that cannot be parsed costs only its own entry; GetFadeDirection then gives the
    // default direction for that screen.
    for (const char* name : {"change_screen_fade_dir1", "change_screen_fade_dir2"}) {
        const char* value = element->Attribute(name);
        if (!value)
            continue;
        std::string word;
        int direction = 0;
        if (!levelxml::ScanWordAndInt(value, word, direction)) {
            engine::LogWarning("%s: <screen> (line %d) \"%s\" is not a screen id and a direction; ignored",
                               levelxml::SourceName(element).c_str(), element->Row(), name);
            continue;
        }
        ScreenFadeDirection entry;
        entry.direction = direction;
        AnsiToWide(word, entry.screenId);
        fadeDirections.push_back(std::move(entry));
    }
    if (Is(element, "mode_fade_screen_out_now", "false"))
        fadeOutNow = false;
    if (element->Attribute("parent_collect_screen"))
        parentCollectScreen = Utf8(element, "parent_collect_screen");
}

void CGameScreen::BoundIntervals(const TiXmlElement* element, CGameAnimationObject& animation) {
    // The wait is drawn as min + random % (max - min): a day either way keeps both in int.
    constexpr int kLimit = CGameAnimationObject::kMaxIntervalMs;
    // The default of -1 lies inside the range and passes unchanged. With both ends at a day, the
    // widest difference is 172,800,000 ms, far under the int maximum of 2,147,483,647.
    for (int* interval : {&animation.minInterval, &animation.maxInterval}) {
        if (*interval >= -kLimit && *interval <= kLimit)
            continue;
        const int bounded = std::clamp(*interval, -kLimit, kLimit);
        engine::LogWarning("%s: animation object \"%s\": time interval %d (line %d) read as %d",
                           levelxml::SourceName(element).c_str(), Utf8FromWide(animation.id).c_str(), *interval,
                           element->Row(), bounded);
        *interval = bounded;
    }
}

void CGameScreen::ReadEnvironment(const TiXmlElement* element) {
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("animation_object"); child;
         child = child->NextSiblingElement("animation_object")) {
        levelxml::WarnMissing(
            child, {"filename", "id", "animation_mode", "draw_mode", "min_time_interval", "max_time_interval"},
            "read as empty, cycle, back, no interval");
        CGameAnimationObject animation;
        animation.fileName = Ansi(child, "filename");
        animation.id = Ansi(child, "id");
        if (Is(child, "animation_mode", "timer"))
            animation.mode = CGameAnimationObject::kModeTimer;
        if (Is(child, "draw_mode", "front"))
            animation.drawMode = CGameAnimationObject::kDrawFront;
        animation.minInterval = XmlAttributeInt(child, "min_time_interval", -1);
        animation.maxInterval = XmlAttributeInt(child, "max_time_interval", -1);
        BoundIntervals(child, animation);
        animations.push_back(std::move(animation));
    }
}

void CGameScreen::ReadTexts(const TiXmlElement* element) {
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("text"); child;
         child = child->NextSiblingElement("text")) {
        levelxml::WarnMissing(child, {"text", "color"}, "read as empty, opaque white");
        auto text = std::make_unique<ScreenText>();
        text->fontFile = Ansi(child, "font");
        text->x = XmlAttributeFloat(child, "x", 0.0f);
        text->y = XmlAttributeFloat(child, "y", 0.0f);
        text->offsetX = XmlAttributeFloat(child, "offset_x", 0.0f);
        text->offsetY = XmlAttributeFloat(child, "offset_y", 0.0f);
        // Degrees in the file become radians: 90 / 180 * pi is about 1.571.
        text->angle = XmlAttributeFloat(child, "angle", 0.0f) / 180.0f * engine::kPi;
        if (const char* color = child->Attribute("color")) {
            std::uint32_t argb = 0;
            if (levelxml::ScanHex(color, argb))
                text->color = argb;
            else
                engine::LogWarning("%s: <text> (line %d) \"color\" is not a hexadecimal colour; read as opaque white",
                                   levelxml::SourceName(child).c_str(), child->Row());
        }
        if (child->Attribute("text"))
            SplitLines(ETextTable::Instance().GetText(Utf8(child, "text")), text->lines);
        texts.push_back(std::move(text));
    }
}

void CGameScreen::ReadContactObjects(const TiXmlElement* element) {
    if (element) {
        for (const TiXmlElement* child = element->FirstChildElement("contact_object"); child;
             child = child->NextSiblingElement("contact_object")) {
            auto contact = std::make_unique<CContactObject>();
            contact->Read(child, owner);
            // The index is the size before the push, so it names the object pushed on the next
            // line. Swapping the two lines would make each ticket point one too far.
            AddToOrders(contact->contactTicket, contact->renderTicket, static_cast<int>(contactObjects.size()));
            contactObjects.push_back(std::move(contact));
        }
    }
    // Render order: the unticketed in reverse file order, then the ticketed by falling ticket.
    ReverseStretch(renderOrder, IsTicketed);
    // Turns the unticketed round in both lists: click order then takes them in reverse file order,
    // render order in file order. The subscreens are not read yet, and each nested screen follows
    // its own attribute.
    if (inverseContactQueue)
        ReverseUnticketedOrder(false);
}

// Click order is rising tickets, equal ones in file order, then the unticketed in file order.
// Render order is built with the unticketed in front and the tickets rising. For objects 0, 1 and
// 2 with tickets -1, 5 and 2, click order is 2, 1, 0 and render order 0, 2, 1; the reversal in
// ReadContactObjects makes the latter 0, 1, 2, the mirror of the click order.
void CGameScreen::AddToOrders(int ticketForContact, int ticketForRender, int index) {
    if (ticketForContact == -1) {
        contactOrder.push_back({-1, index});
    } else {
        const auto before = std::find_if(contactOrder.begin(), contactOrder.end(), [&](const ContactTicket& entry) {
            return entry.ticket == -1 || entry.ticket > ticketForContact;
        });
        contactOrder.insert(before, {ticketForContact, index});
    }
    if (ticketForRender == -1) {
        renderOrder.insert(renderOrder.begin(), {-1, index});
    } else {
        // Using >= puts a later object before an earlier one with the same ticket; once
        // ReadContactObjects has reversed the stretch, they are back in file order.
        const auto before = std::find_if(renderOrder.begin(), renderOrder.end(),
                                         [&](const ContactTicket& entry) { return entry.ticket >= ticketForRender; });
        renderOrder.insert(before, {ticketForRender, index});
    }
}

void CGameScreen::ReadSubScreens(const TiXmlElement* element) {
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("subscreen"); child;
         child = child->NextSiblingElement("subscreen")) {
        auto subScreen = std::make_unique<CSubScreen>();
        if (subScreen->Read(child, this, owner))
            subScreens.push_back(std::move(subScreen));
    }
}

// This is a toggle: a second call restores the first order. AddToOrders keeps the unticketed in
// one unbroken stretch of each list, so no ticketed entry is moved.
void CGameScreen::ReverseUnticketedOrder(bool recursive) {
    ReverseStretch(renderOrder, IsUnticketed);
    ReverseStretch(contactOrder, IsUnticketed);
    if (!recursive)
        return;
    for (const std::unique_ptr<CSubScreen>& subScreen : subScreens) {
        if (CGameScreen* screen = subScreen->GetScreen())
            screen->ReverseUnticketedOrder(true);
    }
}

// Apart from a null owner, only a background that cannot be added, here or in a nested screen,
// makes this fail; other pictures may end up with a handle of -1. Handles recorded before a
// failure stay in the list for RemoveObjects.
bool CGameScreen::LoadResources(LevelModelOwner* sceneOwner) {
    if (!sceneOwner)
        return false;
    if (!owner)
        owner = sceneOwner;
    EAbstractScene& scene = owner->GetModelScene();
    const auto keep = [this](int handle) {
        if (handle != -1)
            objectHandles.push_back(handle);
        return handle;
    };

    background = keep(scene.AddAniObject(fileName));
    if (background == -1)
        return false;
    for (CGameAnimationObject& animation : animations) {
        animation.object = keep(scene.AddAniObject(animation.fileName));
        animation.waitStart = -1;
    }
    for (const std::unique_ptr<CScreenItem>& item : items) {
        item->LoadResources(owner);
        // The items' handles join the same list, because RemoveObjects goes by that list alone.
        item->AppendObjectHandles(objectHandles);
    }
    for (const std::unique_ptr<CContactObject>& contact : contactObjects) {
        contact->object = keep(scene.AddAniObject(contact->fileName));
        if (contact->focusImageFile.empty())
            continue;
        contact->focusObject = keep(scene.AddAniObject(contact->focusImageFile));
        if (EAniObject* focus = scene.GetAniObject(contact->focusObject)) {
            scene.AddToUpdateList(contact->focusObject);
            focus->SetVisible(false);
        }
    }
    for (const std::unique_ptr<ScreenText>& text : texts)
        text->font.Load(text->fontFile);
    for (const std::unique_ptr<CSubScreen>& subScreen : subScreens) {
        if (!subScreen->focus.focusImageFile.empty())
            subScreen->focus.focusObject = keep(scene.AddAniObject(subScreen->focus.focusImageFile));
    }
    for (const std::unique_ptr<CSubScreen>& subScreen : subScreens) {
        CGameScreen* screen = subScreen->GetScreen();
        if (screen && !screen->LoadResources(owner))
            return false;
    }
    return true;
}

// Nested screens go first. Clearing the list makes a second call remove nothing, while fields such
// as background keep their old numbers until LoadResources sets them again.
void CGameScreen::RemoveObjects(EAbstractScene& scene) {
    for (const std::unique_ptr<CSubScreen>& subScreen : subScreens) {
        if (CGameScreen* screen = subScreen->GetScreen())
            screen->RemoveObjects(scene);
    }
    for (const int handle : objectHandles)
        scene.RemoveObject(handle, true);
    objectHandles.clear();
}

// A null id or a screen without an entry gives the default direction; of two entries for one
// screen the first counts.
int CGameScreen::GetFadeDirection(const std::u16string* screenId) const {
    if (screenId) {
        for (const ScreenFadeDirection& entry : fadeDirections) {
            if (entry.screenId == *screenId)
                return entry.direction;
        }
    }
    return defaultFadeDirection;
}

bool CGameScreen::IsLockedByStore(const CScreenItem& item) const {
    return lockStore && !item.lockTerms.empty() && lockStore->CheckTerms(&item.lockTerms);
}

CScreenItem* CGameScreen::FindItemHere(std::u16string_view itemId) {
    // This id asks for a random pick among the items that pass the filters. Only kKindItem counts
    // here, while the search by name below also takes kKindObject but refuses items with
    // keyForLocked set.
    if (itemId == kRandomItemId) {
        const NamedEventStore* levelStore = owner ? owner->GetModelEventStore() : nullptr;
        std::vector<CScreenItem*> candidates;
        for (const std::unique_ptr<CScreenItem>& item : items) {
            if (!item->enabled || item->kind != CScreenItem::kKindItem || IsLockedByStore(*item))
                continue;
            if (item->subKind == CScreenItem::kSubKindLockedIfNotActive && !item->IsTakeable(levelStore))
                continue;
            candidates.push_back(item.get());
        }
        if (candidates.empty())
            return nullptr;
        // The cast to an unsigned type comes before the remainder, so the index stays in range
        // even for a negative random number.
        return candidates[static_cast<std::size_t>(RandomInt()) % candidates.size()];
    }
    for (const std::unique_ptr<CScreenItem>& item : items) {
        if (item->id == itemId && item->enabled && !item->keyForLocked &&
            (item->kind == CScreenItem::kKindObject || item->kind == CScreenItem::kKindItem) && !IsLockedByStore(*item))
            return item.get();
    }
    return nullptr;
}

// Mode 0 looks at this screen alone, 1 goes on into the subscreens, 2 climbs through parentScreen.
// Modes 1 and 2 need subScreen, but it is not written on every success, so a caller that reads it
// should set it beforehand.
CScreenItem* CGameScreen::FindItem(std::u16string_view itemId, int mode, CSubScreen** subScreen) {
    if (mode == 0)
        return FindItemHere(itemId);
    if (!subScreen || (mode != 1 && mode != 2))
        return nullptr;
    if (CScreenItem* item = FindItemHere(itemId)) {
        // At the top of the climb the link reported is the one LinkScreen stored on this screen,
        // if there is one. An item found on a screen that has a parent leaves subScreen as it was.
        if (mode == 2 && !parentScreen)
            *subScreen = holdingSubScreen;
        return item;
    }
    if (mode == 2)
        return parentScreen ? parentScreen->FindItem(itemId, 2, subScreen) : nullptr;
    for (const std::unique_ptr<CSubScreen>& link : subScreens) {
        CGameScreen* screen = link->GetScreen();
        // The deeper answer is thrown away, because the caller gets the link that leaves its own
        // screen. With the item behind link A and then link B, the result is A, the next one to
        // enter.
        CSubScreen* below = nullptr;
        if (CScreenItem* item = screen ? screen->FindItem(itemId, 1, &below) : nullptr) {
            *subScreen = link.get();
            return item;
        }
    }
    return nullptr;
}

// Takes the first contact in file order. Its active flag, action state and disable lists are not
// looked at here, though UseAtPoint does test them on a click.
CContactObject* CGameScreen::FindUseTargetHere(const NamedEventStore* store, const CScreenItem& item) {
    for (const std::unique_ptr<CContactObject>& contact : contactObjects) {
        for (const ContactUse& use : contact->uses) {
            if (use.itemId == item.id && store->CheckTerms(&use.terms))
                return contact.get();
        }
    }
    return nullptr;
}

// The modes work as in FindItem, with one difference: the climb in mode 2 never writes subScreen.
CContactObject* CGameScreen::FindUseTarget(const NamedEventStore* store, const CScreenItem* item, int mode,
                                           CSubScreen** subScreen) {
    if (!store || !item)
        return nullptr;
    if (mode == 0)
        return FindUseTargetHere(store, *item);
    if (!subScreen || (mode != 1 && mode != 2))
        return nullptr;
    if (CContactObject* contact = FindUseTargetHere(store, *item))
        return contact;
    if (mode == 2)
        return parentScreen ? parentScreen->FindUseTarget(store, item, 2, subScreen) : nullptr;
    for (const std::unique_ptr<CSubScreen>& link : subScreens) {
        CGameScreen* screen = link->GetScreen();
        CSubScreen* below = nullptr;
        if (CContactObject* contact = screen ? screen->FindUseTarget(store, item, 1, &below) : nullptr) {
            *subScreen = link.get();
            return contact;
        }
    }
    return nullptr;
}

// Ids are appended to what the list already holds, duplicates included, and the return value
// counts only those added by this call. A kind of -1 takes every kind.
int CGameScreen::CollectItemIds(std::vector<std::u16string>& ids, int kind) const {
    int count = 0;
    for (const std::unique_ptr<CScreenItem>& item : items) {
        if (kind == -1 || item->kind == kind) {
            ids.push_back(item->id);
            ++count;
        }
    }
    for (const std::unique_ptr<CSubScreen>& subScreen : subScreens) {
        if (const CGameScreen* screen = subScreen->GetScreen())
            count += screen->CollectItemIds(ids, kind);
    }
    return count;
}

// The regions depend on the held item and the store, so they have to be rebuilt when either
// changes, as ApplyUse does after its effects.
void CGameScreen::RebuildLightRegions(const NamedEventStore* store, const std::u16string& heldItemId) {
    hint.lightRegions.clear();
    for (const std::unique_ptr<CContactObject>& contact : contactObjects) {
        if (contact->hintParticles != 1)
            continue;
        if (const LevelRect* region = contact->GetLightRegion(store, heldItemId))
            PushBackIndex(hint.lightRegions, *region);
    }
}

// Gathers pointers to animation offsets, not ids. Slot 0 is the background and slot k + 1 is
// contact object k, so object 3 is in slot 4. A missing picture gives null, which keeps the later
// slots in place.
void CGameScreen::CollectObjectIds(std::vector<PointF*>& offsets) const {
    offsets.clear();
    const auto offsetOf = [this](int handle) -> PointF* {
        EAniObject* picture = owner ? owner->GetModelScene().GetAniObject(handle) : nullptr;
        return picture ? picture->GetAnimationOffsetPtr() : nullptr;
    };
    offsets.push_back(offsetOf(background));
    for (const std::unique_ptr<CContactObject>& contact : contactObjects)
        offsets.push_back(offsetOf(contact->object));
}

// ---- CSubScreen ----

CSubScreen::CSubScreen() : m_ownedScreen(std::make_unique<CGameScreen>()), m_screen(m_ownedScreen.get()) {}

bool CSubScreen::Read(const TiXmlElement* element, CGameScreen* parent, LevelModelOwner* owner) {
    if (!element)
        return false;
    if (const TiXmlElement* params = element->FirstChildElement("additional_params")) {
        if (params->Attribute("focus_image"))
            focus.focusImageFile = Utf8(params, "focus_image");
        if (Is(params, "change_screen_effect", "fade"))
            focus.fadeEffect = true;
        if (const TiXmlElement* byEvent = params->FirstChildElement("title_by_event")) {
            for (const TiXmlElement* entry = byEvent->FirstChildElement("title_element"); entry;
                 entry = entry->NextSiblingElement("title_element")) {
                SubScreenTitle title;
                title.title = ETextTable::Instance().GetText(Utf8(entry, "title"));
                // Only "contact" sets cursorFlag here, and CanEnter skips titles without it when
                // it picks a cursor.
                if (Is(entry, "cursor", "contact")) {
                    title.cursorKind = 3;
                    title.cursorFlag = true;
                }
                levelxml::ReadEvents(entry->FirstChildElement("event_list"), title.terms, false);
                titles.push_back(std::move(title));
            }
        }
    }
    if (const TiXmlElement* list = element->FirstChildElement("regions")) {
        for (const TiXmlElement* region = list->FirstChildElement("region"); region;
             region = region->NextSiblingElement("region"))
            regions.push_back(levelxml::ReadRect(region, "left", "top", "width", "height"));
    }
    if (const TiXmlElement* position = element->FirstChildElement("hint_enter_pos"))
        hintEnterPosition = ReadHintEnterPosition(position);
    // The entry lists may sit in an event_lists element or directly under the subscreen; when the
    // wrapper is present, the direct ones are not read.
    if (const TiXmlElement* lists = element->FirstChildElement("event_lists"))
        ReadEventLists(lists, &enterLists);
    else
        ReadEventLists(element, &enterLists);
    ReadEventLists(element->FirstChildElement("locked_events_list"), &lockingLists);

    const TiXmlElement* screenElement = element->FirstChildElement("screen");
    if (!screenElement || !m_screen->Read(screenElement, owner)) {
        engine::LogWarning("%s: <subscreen> (line %d) has no \"screen\"; left out",
                           levelxml::SourceName(element).c_str(), element->Row());
        return false;
    }
    // The climbs in FindItem and FindUseTarget follow this pointer.
    m_screen->parentScreen = parent;
    return true;
}

bool CSubScreen::ReadEventLists(const TiXmlElement* element, std::vector<EventList>* lists) {
    if (!lists)
        return false;
    if (!element)
        return true;
    for (const TiXmlElement* list = element->FirstChildElement("event_list"); list;
         list = list->NextSiblingElement("event_list")) {
        EventList terms;
        levelxml::ReadEvents(list, terms, false);
        // An empty list must not be stored: CanEnter takes any entry in enterLists as a sign that
        // entering has a condition.
        if (!terms.empty())
            lists->push_back(std::move(terms));
    }
    return true;
}

// Locks come first: one locking list that holds closes the subscreen, whatever the enter lists
// say. If there are enter lists, one of them must hold. Without a store the locks are not tested,
// but any enter list keeps the subscreen closed.
bool CSubScreen::CanEnter(const NamedEventStore* store, const PointF* point, int* cursorKind) const {
    if (store) {
        for (const EventList& list : lockingLists) {
            if (store->CheckTerms(&list))
                return false;
        }
    }
    if (!enterLists.empty()) {
        const bool open = store && std::any_of(enterLists.begin(), enterLists.end(),
                                               [store](const EventList& list) { return store->CheckTerms(&list); });
        if (!open)
            return false;
    }
    // With no regions none_of is true, so any given point is refused; a null point skips the test.
    if (point && std::none_of(regions.begin(), regions.end(),
                              [point](const LevelRect& r) { return r.Contains(point->x, point->y); }))
        return false;
    // cursorKind is written only when entering is allowed and a title's terms hold, so the caller
    // sets the default. If several hold, the last one wins.
    if (cursorKind && store) {
        for (const SubScreenTitle& title : titles) {
            if (title.cursorFlag && !title.terms.empty() && store->CheckTerms(&title.terms))
                *cursorKind = title.cursorKind;
        }
    }
    return true;
}

// The link's own screen is destroyed here, so pointers into it end with it. The linked one is not
// owned and has to outlive its use through this link. Null leaves no screen, which the walks over
// subScreens test for. parentScreen is not set; holdingSubScreen is the way back that FindItem
// reports.
void CSubScreen::LinkScreen(CGameScreen* linked) {
    m_ownedScreen.reset();
    m_screen = linked;
    if (linked)
        linked->holdingSubScreen = this;
}
