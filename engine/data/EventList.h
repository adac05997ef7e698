#pragma once

#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

// One condition or effect on a named event, as content writes it in an event list.
struct EventListEntry {
    std::u16string name;
    int value = 0;
    int applyMode = 0;   // kApplySet or kApplyAdd; anything else applies nothing
    int compareMode = 0; // kCompareEqual or kCompareNotEqual; anything else never fails a check

    bool operator==(const EventListEntry&) const = default;
};

inline constexpr int kApplySet = 0;
inline constexpr int kApplyAdd = 1;
inline constexpr int kCompareEqual = 0;
inline constexpr int kCompareNotEqual = 1;

// Owned by whoever read it (an item, a contact object, a task, a diary picture ...).
using EventList = std::vector<EventListEntry>;

// The value of the first entry of that name; -1 when the list is missing or has no such entry.
int GetEventListValue(const EventList* list, std::u16string_view name);

// Appends one "event" child per entry: "name", "value" and, for not-equal entries only,
// "equal_param". The apply mode is not written. False when either argument is missing.
bool WriteEventListXml(TiXmlElement* element, const EventList* list);

// Fills the entry from one "event" element. "add_params" is honoured only when allowed.
// False, with nothing read, when the element or the entry is missing.
bool ReadEventListEntry(const TiXmlElement* element, EventListEntry* entry, bool allowAddParams);

// Appends one entry per "event" child, in document order. A missing element appends nothing
// and still succeeds; only a missing list fails.
bool ReadEventList(const TiXmlElement* element, EventList* list, bool allowAddParams);
