/*
 * Fills a contact object from its XML element and answers where, and in which stage, it can be
 * used. Read walks the element once and hands each contact child to ReadUse, which builds one
 * ContactUse from the in part (item, terms, cursor, regions) and the out part (effects, animation,
 * item states, dialogues). The uses stay in document order, and that order decides: GetUsePosition
 * and GetLightRegion go through them from the front and check item and terms against the event
 * store they are given.
 */
#include "game/scene/ContactObject.h"

#include "engine/data/Log.h"
#include "engine/data/NamedEventStore.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "game/scene/LevelXml.h"

#include <tinyxml.h>

#include <array>
#include <string_view>
#include <utility>

using levelxml::Ansi;
using levelxml::Is;
using levelxml::Utf8;

namespace {

struct WordValue {
    std::string_view word;
    int value;
};

// "none" maps to -1 and still counts as a cursor of its own, because ReadUseIn sets cursorGiven
// for every word found here. "light_particles" is not in the table; ReadUseIn tests for it
// separately.
constexpr std::array<WordValue, 7> kCursorWords{{
    {"normal", 0},
    {"zoom", 1},
    {"take", 2},
    {"dont_use", 4},
    {"door", 5},
    {"none", -1},
    {"dialog", 8},
}};

constexpr std::array<WordValue, 5> kItemStateWords{{
    {"active", 1},
    {"not_active", 0},
    {"take", 7},
    {"fade", 9},
    {"active_smart", 10},
}};

// Returns the table entry rather than its value, so that an unknown word (null) stays distinct
// from a word whose value is 0 or -1. The null check must come first: comparing a string_view with
// a null pointer is undefined.
template <std::size_t N> const WordValue* FindWord(const std::array<WordValue, N>& words, const char* text) {
    if (!text)
        return nullptr;
    for (const WordValue& entry : words) {
        if (entry.word == text)
            return &entry;
    }
    return nullptr;
}

// Appends in document order, which matters because GetUsePosition and GetLightRegion only look at
// the front region.
void ReadRegions(const TiXmlElement* regions, std::vector<LevelRect>& out) {
    if (!regions)
        return;
    for (const TiXmlElement* region = regions->FirstChildElement("region"); region;
         region = region->NextSiblingElement("region"))
        out.push_back(levelxml::ReadRect(region, "left", "top", "width", "height"));
}

void ReadUseIn(const TiXmlElement* in, ContactUse& use) {
    levelxml::WarnMissing(in, {"item_id"}, "read as empty");
    use.itemId = Ansi(in, "item_id");
    use.specialEvent = Utf8(in, "special_event");
    if (const TiXmlElement* cursor = in->FirstChildElement("special_cursor")) {
        levelxml::WarnMissing(cursor, {"cursor_state"}, "no cursor of its own");
        const char* word = cursor->Attribute("cursor_state");
        // The particle word is reached only when the table has no match, so a use gets either a
        // cursor kind or light particles. With neither, cursorGiven stays false and cursorKind
        // keeps its meaningless 0.
        if (const WordValue* kind = FindWord(kCursorWords, word)) {
            use.cursorGiven = true;
            use.cursorKind = kind->value;
        } else if (Is(cursor, "cursor_state", "light_particles")) {
            use.lightParticles = true;
        }
    }
    levelxml::ReadEvents(in->FirstChildElement("event_list"), use.terms, true);
    ReadRegions(in->FirstChildElement("regions"), use.regions);
    // The title is looked up once, here, so the use holds the finished text. The object's own
    // title in Read is stored as written instead.
    if (const TiXmlElement* special = in->FirstChildElement("special_params"); special && special->Attribute("title"))
        use.title = ETextTable::Instance().GetText(Utf8(special, "title"));
}

// Flags are only ever moved away from their defaults, each by one exact word; another word or a
// missing attribute leaves the default standing.
void ReadAnimationParams(const TiXmlElement* element, ContactAnimationParams& params) {
    levelxml::WarnMissing(element, {"count_loop"}, "read as endless");
    params.animation = XmlAttributeInt(element, "ani", params.animation);
    params.loops = XmlAttributeInt(element, "count_loop", -1);
    if (Is(element, "latest_default", "true"))
        params.holdLastFrame = true;
    if (Is(element, "user_animation", "true"))
        params.holdForLevel = true;
    if (Is(element, "only_user_animation", "true"))
        params.noAnimationAfterHold = true;
    if (Is(element, "fade_mode_for_change_animation", "false"))
        params.fadeOnChange = false;
    if (const TiXmlElement* change = element->FirstChildElement("change_pos")) {
        params.changePosition = true;
        params.target = {XmlAttributeFloat(change, "x", 0.0f), XmlAttributeFloat(change, "y", 0.0f)};
    }
    // Shares target with change_pos and is read after it. With change_pos at (10, 20) and
    // move_to_pos at (30, 40), both flags are set but target ends as (30, 40).
    if (const TiXmlElement* move = element->FirstChildElement("move_to_pos")) {
        params.move = true;
        params.target = {XmlAttributeFloat(move, "x", 0.0f), XmlAttributeFloat(move, "y", 0.0f)};
        params.moveTime = XmlAttributeInt(move, "time", 0);
    }
    // Only "back" counts as a change; with another word changeDrawMode stays false and the
    // drawMode of 1 is not a request.
    if (const TiXmlElement* draw = element->FirstChildElement("change_draw_mode");
        draw && Is(draw, "draw_mode", "back")) {
        params.changeDrawMode = true;
        params.drawMode = 0;
    }
    if (const TiXmlElement* region = element->FirstChildElement("change_region")) {
        params.changeRegion = true;
        params.region = levelxml::ReadRect(region, "left", "top", "width", "height");
    }
    if (const TiXmlElement* focus = element->FirstChildElement("change_focus_image")) {
        params.changeFocusImage = true;
        params.focusAnimation = XmlAttributeInt(focus, "ani", 0);
        params.focusX = XmlAttributeInt(focus, "x", 0);
        params.focusY = XmlAttributeInt(focus, "y", 0);
    }
}

void ReadUseOut(const TiXmlElement* out, ContactUse& use) {
    if (Is(out, "hint_particles", "none"))
        use.hintParticles = -1;
    else if (Is(out, "hint_particles", "show"))
        use.hintParticles = 1;
    // Only the third word keeps the item in the cursor. With an unknown or missing word the
    // defaults hold: the item is consumed and does not stay.
    if (Is(out, "using_item", "dont_killed")) {
        use.itemConsumed = false;
    } else if (Is(out, "using_item", "killed")) {
        use.itemConsumed = true;
    } else if (Is(out, "using_item", "dont_killed_and_stay_in_cursor")) {
        use.itemConsumed = false;
        use.itemStaysInCursor = true;
    }
    if (Is(out, "mimics_mode", "bad"))
        use.mimics = 2;
    else if (Is(out, "mimics_mode", "none"))
        use.mimics = 0;
    if (const TiXmlElement* params = out->FirstChildElement("animation_params"))
        ReadAnimationParams(params, use.animation);
    levelxml::ReadEvents(out->FirstChildElement("event_list"), use.effects, true);
    if (const TiXmlElement* items = out->FirstChildElement("items_list")) {
        for (const TiXmlElement* item = items->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item")) {
            // Null covers both a missing attribute and an unknown word, so either one drops the
            // entry while the rest of the list is still read.
            const WordValue* state = FindWord(kItemStateWords, item->Attribute("state"));
            if (!state) {
                // Carrying an undefined state would set the item to garbage when the use runs.
                engine::LogWarning("%s: <item> (line %d) of a use's \"items_list\" has no known \"state\"; left out",
                                   levelxml::SourceName(item).c_str(), item->Row());
                continue;
            }
            use.itemStates.push_back({Ansi(item, "id"), state->value});
        }
    }
    if (const TiXmlElement* uploads = out->FirstChildElement("upload_contact_objects_list")) {
        for (const TiXmlElement* upload = uploads->FirstChildElement("contact_object"); upload;
             upload = upload->NextSiblingElement("contact_object"))
            use.uploadContactObjects.emplace_back(Ansi(upload, "id"));
    }
    if (const TiXmlElement* instructions = out->FirstChildElement("take_additional_instructions")) {
        for (const TiXmlElement* instruction = instructions->FirstChildElement("instruction"); instruction;
             instruction = instruction->NextSiblingElement("instruction")) {
            // A new entry for each round, since the previous one has been moved from. The command
            // is stored unchecked, unlike the item states above.
            TakeInstruction entry;
            entry.command = Utf8(instruction, "command");
            levelxml::ReadEvents(instruction->FirstChildElement("event_list"), entry.events, false);
            use.instructions.push_back(std::move(entry));
        }
    }
    // A single dialog and a dialogs list can both be present: the single one goes first and the
    // list is added behind it, so one plus two gives three dialogues. nextDialogue leaves -1 for
    // 0, the front of the list.
    if (const TiXmlElement* dialog = out->FirstChildElement("dialog")) {
        use.dialogues.push_back(Ansi(dialog, "id"));
        use.nextDialogue = 0;
    }
    if (const TiXmlElement* dialogs = out->FirstChildElement("dialogs")) {
        if (Is(dialogs, "select_mode", "random"))
            use.randomDialogue = true;
        // Both into the one pause: "pause" wins.
        use.pause = XmlAttributeInt(dialogs, "pause_after_dialog", use.pause);
        // The value read just before serves as the fallback: pause_after_dialog of 500 with no
        // pause leaves 500, while a pause of 200 replaces it.
        use.pause = XmlAttributeInt(dialogs, "pause", use.pause);
        for (const TiXmlElement* dialog = dialogs->FirstChildElement("dialog"); dialog;
             dialog = dialog->NextSiblingElement("dialog"))
            use.dialogues.push_back(Ansi(dialog, "id"));
        use.nextDialogue = 0;
    }
}

} // namespace

// Meant for a freshly made object: lists are appended to and missing attributes keep the present
// values, so a second call would add the uses again. The owner is kept as a plain pointer and must
// outlive the object's queries.
bool CContactObject::Read(const TiXmlElement* element, LevelModelOwner* sceneOwner) {
    if (!element || !sceneOwner)
        return false;
    owner = sceneOwner;

    fileName = Utf8(element, "filename");
    id = Utf8(element, "id");
    contactTicket = XmlAttributeInt(element, "contact_ticket", contactTicket);
    renderTicket = XmlAttributeInt(element, "render_ticket", renderTicket);
    if (Is(element, "mimics_mode", "none"))
        mimics = 0;
    if (Is(element, "special_cursor", "zoom")) {
        specialCursor = true;
        cursorKind = 1;
    }

    if (const TiXmlElement* special = element->FirstChildElement("special_params")) {
        if (special->Attribute("title"))
            title = Utf8(special, "title");
        // Without the attribute the member's default, kDrawFront, stays. With it, an unknown word
        // gives kDrawDefault, so leaving draw_mode out is not the same as writing an unlisted
        // word.
        if (const char* draw = special->Attribute("draw_mode")) {
            const std::string_view word(draw);
            drawMode = word == "front" ? kDrawFront : word == "super_front" ? kDrawSuperFront : kDrawDefault;
        }
    }
    ReadAdditionalParams(element->FirstChildElement("additional_params"));
    if (const TiXmlElement* disable = element->FirstChildElement("disable_mode")) {
        // Each event_list becomes a list of its own, and GetLightRegion treats them as
        // alternatives: one that holds is enough to give no region.
        for (const TiXmlElement* list = disable->FirstChildElement("event_list"); list;
             list = list->NextSiblingElement("event_list")) {
            EventList terms;
            levelxml::ReadEvents(list, terms, true);
            disableLists.push_back(std::move(terms));
        }
    }
    if (const TiXmlElement* door = element->FirstChildElement("door_cursor_mode"))
        levelxml::ReadEvents(door->FirstChildElement("event_list"), doorCursorTerms, true);
    for (const TiXmlElement* contact = element->FirstChildElement("contact"); contact;
         contact = contact->NextSiblingElement("contact"))
        ReadUse(contact);
    return true;
}

void CContactObject::ReadAdditionalParams(const TiXmlElement* element) {
    if (!element)
        return;
    if (element->Attribute("focus_image"))
        focusImageFile = Utf8(element, "focus_image");
    if (const char* mode = element->Attribute("focus_mode")) {
        const std::string_view word(mode);
        focusMode = word == "inside" ? kFocusInside : word == "back" ? kFocusBack : kFocusDefault;
    }
    // "for_all_modes" sets both flags, which makes IsAvailableInStage true in stage 0 and in stage
    // 1; "true" alone limits the object to stage 0 of those two.
    if (Is(element, "only_for_items_mode", "true")) {
        onlyForItemsMode = true;
    } else if (Is(element, "only_for_items_mode", "for_all_modes")) {
        onlyForItemsMode = true;
        forAllModes = true;
    }
    if (const TiXmlElement* fades = element->FirstChildElement("fade_co_list_for_hint_use_items")) {
        for (const TiXmlElement* fade = fades->FirstChildElement("fade_co"); fade;
             fade = fade->NextSiblingElement("fade_co")) {
            if (fade->Attribute("id"))
                hintFadeList.push_back(Utf8(fade, "id"));
        }
    }
    if (const TiXmlElement* hint = element->FirstChildElement("hint_position")) {
        hasHintPosition = true;
        hintPosition = {static_cast<float>(XmlAttributeInt(hint, "x", 0)),
                        static_cast<float>(XmlAttributeInt(hint, "y", 0))};
    }
    if (Is(element, "hint_particles", "show"))
        hintParticles = 1;
}

// Adds a use even when in or out is missing, so an index into uses matches the position of the
// contact element. What is not read keeps the defaults of ContactUse.
void CContactObject::ReadUse(const TiXmlElement* element) {
    ContactUse use;
    if (const TiXmlElement* in = element->FirstChildElement("in"))
        ReadUseIn(in, use);
    if (const TiXmlElement* out = element->FirstChildElement("out"))
        ReadUseOut(out, use);
    uses.push_back(std::move(use));
}

// The store is checked before the hint position, so a null store gives (0, 0) even for an object
// with a hint. A caller cannot tell that result from a region whose corner lies at (0, 0).
PointF CContactObject::GetUsePosition(const NamedEventStore* store, bool centre, bool ignoreHintPosition,
                                      const std::u16string& itemId) const {
    if (!store)
        return {};
    if (hasHintPosition && !ignoreHintPosition)
        return hintPosition;
    for (const ContactUse& use : uses) {
        // A use without regions is skipped and a later one may still match; GetLightRegion stops
        // at such a use instead.
        if (use.regions.empty() || use.itemId != itemId || !store->CheckTerms(&use.terms))
            continue;
        const LevelRect& region = use.regions.front();
        PointF point{static_cast<float>(region.left), static_cast<float>(region.top)};
        // Halved as floats, so odd sizes keep their half: left 100, top 50, width 31 and height 20
        // give (115.5, 60).
        if (centre) {
            point.x += static_cast<float>(region.width) / 2.0f;
            point.y += static_cast<float>(region.height) / 2.0f;
        }
        return point;
    }
    return {};
}

const LevelRect* CContactObject::GetLightRegion(const NamedEventStore* store, const std::u16string& itemId) const {
    if (!store)
        return nullptr;
    for (const EventList& list : disableLists) {
        // Empty lists are passed over, so a disable_mode with an empty event_list does not take
        // the light region away.
        if (!list.empty() && store->CheckTerms(&list))
            return nullptr;
    }
    for (const ContactUse& use : uses) {
        if (use.itemId != itemId || !store->CheckTerms(&use.terms))
            continue;
        // The first use that fits settles the answer: if it has no regions the result is null,
        // even when a later use would have one. The pointer leads into uses and lasts only as long
        // as that list is unchanged.
        return use.regions.empty() ? nullptr : &use.regions.front();
    }
    return nullptr;
}

// Stage 0 admits only objects marked for items mode, stage 1 the unmarked ones and those for all
// modes. Any other stage, including the -1 used without an owner, admits every object.
bool CContactObject::IsAvailableInStage() const {
    const int stage = owner ? owner->GetModelScreenStage() : -1;
    if (stage == 0)
        return onlyForItemsMode;
    if (stage == 1)
        return !onlyForItemsMode || forAllModes;
    return true;
}
