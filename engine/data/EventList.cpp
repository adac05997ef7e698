/*
 * Converts event lists to and from "event" child elements and looks up values in them by name.
 * Reading is lenient: ReadEventList walks the children and ReadEventListEntry fills one entry from
 * each, with a warning and a default for a missing attribute instead of a failure. Writing covers
 * less than reading, since the apply mode is left out: an entry held as kApplyAdd returns as
 * kApplySet after a round trip.
 */
#include "engine/data/EventList.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"

#include <string>

namespace {

// The file a warning names: readers parse through XmlDocument, which names the document.
std::string SourceName(const TiXmlElement* element) {
    // GetDocument gives null for an element that hangs in no document, hence the fixed fallback
    // name.
    const TiXmlDocument* document = element->GetDocument();
    if (document != nullptr && document->Value() != nullptr && *document->Value() != '\0') {
        return document->Value();
    }
    return "event list";
}

} // namespace

// Names must match exactly, case included. The result alone cannot tell a stored value of -1 from
// a missing entry.
int GetEventListValue(const EventList* list, std::u16string_view name) {
    if (list == nullptr) {
        return -1;
    }
    for (const EventListEntry& entry : *list) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return -1;
}

bool WriteEventListXml(TiXmlElement* element, const EventList* list) {
    if (element == nullptr || list == nullptr) {
        return false;
    }
    for (const EventListEntry& entry : *list) {
        TiXmlElement event("event");
        // Names go out through the code page the reader takes them back with, so that a saved
        // list keeps names outside ASCII.
        std::string name;
        WideToAnsi(entry.name, name);
        event.SetAttribute("name", name);
        event.SetAttribute("value", entry.value);
        // The reader takes a missing "equal_param" as equal, so only the other case needs the
        // attribute.
        if (entry.compareMode == kCompareNotEqual) {
            event.SetAttribute("equal_param", "not_equal");
        }
        // TinyXML inserts a copy, so the local element may go out of scope after each pass.
        element->InsertEndChild(event);
    }
    return true;
}

bool ReadEventListEntry(const TiXmlElement* element, EventListEntry* entry, bool allowAddParams) {
    if (element == nullptr || entry == nullptr) {
        return false;
    }
    const bool hasName = element->Attribute("name") != nullptr;
    const bool hasValue = element->Attribute("value") != nullptr;
    if (!hasName || !hasValue) {
        const char* missing = !hasName ? (!hasValue ? "a name and a value" : "a name") : "a value";
        engine::LogWarning("%s: an \"event\" without %s (line %d); read as empty and 0", SourceName(element).c_str(),
                           missing, element->Row());
    }
    entry->name = XmlAttributeAnsi(element, "name");
    entry->value = XmlAttributeInt(element, "value", 0);
    // Both modes are set afresh, so an entry the caller reuses does not carry over those of an
    // earlier element.
    entry->applyMode = kApplySet;
    entry->compareMode = kCompareEqual;
    if (const char* equal = element->Attribute("equal_param")) {
        const std::string_view word(equal);
        if (word == "not_equal") {
            entry->compareMode = kCompareNotEqual;
        } else if (word != "equal") {
            // Content written with other comparisons ("less") has always been read as equal.
            engine::LogWarning("%s: an \"event\" compares with \"%s\" (line %d); read as \"equal\"",
                               SourceName(element).c_str(), equal, element->Row());
        }
    }
    if (!allowAddParams) {
        return true;
    }
    if (const TiXmlElement* params = element->FirstChildElement("add_params")) {
        // The last recognised "param" wins: "add" followed by "set" ends as kApplySet. One with
        // another value, or with none, changes nothing.
        for (const TiXmlElement* param = params->FirstChildElement("param"); param != nullptr;
             param = param->NextSiblingElement("param")) {
            const char* mode = param->Attribute("value");
            if (mode == nullptr) {
                continue;
            }
            if (std::string_view(mode) == "add") {
                entry->applyMode = kApplyAdd;
            } else if (std::string_view(mode) == "set") {
                entry->applyMode = kApplySet;
            }
        }
    }
    return true;
}

bool ReadEventList(const TiXmlElement* element, EventList* list, bool allowAddParams) {
    // The list is tested before the element, so the call fails when both are missing.
    if (list == nullptr) {
        return false;
    }
    if (element == nullptr) {
        return true;
    }
    for (const TiXmlElement* event = element->FirstChildElement("event"); event != nullptr;
         event = event->NextSiblingElement("event")) {
        EventListEntry entry;
        // The result can be ignored because neither pointer is null here. An "event" with missing
        // attributes is therefore appended too, with its defaults.
        ReadEventListEntry(event, &entry, allowAddParams);
        list->push_back(std::move(entry));
    }
    return true;
}
