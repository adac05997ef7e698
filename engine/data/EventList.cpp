#include "engine/data/EventList.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"

#include <string>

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
        if (entry.compareMode == kCompareNotEqual) {
            event.SetAttribute("equal_param", "not_equal");
        }
        element->InsertEndChild(event);
    }
    return true;
}

bool ReadEventListEntry(const TiXmlElement* element, EventListEntry* entry, bool allowAddParams) {
    if (element == nullptr || entry == nullptr) {
        return false;
    }
    if (element->Attribute("name") == nullptr) {
        engine::LogWarning("event list: an \"event\" without a name (line %d)", element->Row());
    }
    entry->name = XmlAttributeAnsi(element, "name");
    entry->value = XmlAttributeInt(element, "value", 0);
    entry->applyMode = kApplySet;
    entry->compareMode = kCompareEqual;
    if (const char* equal = element->Attribute("equal_param")) {
        if (std::string_view(equal) == "not_equal") {
            entry->compareMode = kCompareNotEqual;
        }
    }
    if (!allowAddParams) {
        return true;
    }
    if (const TiXmlElement* params = element->FirstChildElement("add_params")) {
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
    if (list == nullptr) {
        return false;
    }
    if (element == nullptr) {
        return true;
    }
    for (const TiXmlElement* event = element->FirstChildElement("event"); event != nullptr;
         event = event->NextSiblingElement("event")) {
        EventListEntry entry;
        ReadEventListEntry(event, &entry, allowAddParams);
        list->push_back(std::move(entry));
    }
    return true;
}
