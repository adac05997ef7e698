/*
 * Keeps integer events in a live vector beside a loaded copy that ResetEvents restores. Setters
 * touch only the live vector, but AddEvent copies all of it, so a value set before a later
 * AddEvent becomes part of what a reset returns to. CheckTerms compares a list of entries with the
 * live values and ApplyTerms changes them. A list from SnapshotEvents can be given to ApplyTerms
 * later to put the captured values back.
 */
#include "engine/data/NamedEventStore.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"

#include <utility>

int NamedEventStore::AddEvent(std::u16string name, std::u16string text, int value) {
    m_events.push_back(NamedEvent{std::move(name), std::move(text), value});
    KeepLoadedEvents();
    return GetEventCount() - 1;
}

void NamedEventStore::KeepLoadedEvents() {
    // Every added event refreshes the copy. With room for all the events the assignment reuses
    // the copy's own strings; a fresh copy each time made loading quadratic in allocations.
    m_loadedEvents.reserve(m_events.capacity());
    m_loadedEvents = m_events;
}

int NamedEventStore::FindEvent(std::u16string_view name) const {
    for (size_t i = 0; i < m_events.size(); ++i) {
        if (m_events[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The 0 for an unknown name looks the same as an event that holds 0; use FindEvent where the
// difference matters.
int NamedEventStore::GetEventValue(std::u16string_view name) const {
    const int index = FindEvent(name);
    if (index < 0) {
        WarnUnknown(name);
        return 0;
    }
    return m_events[index].value;
}

bool NamedEventStore::SetEventValue(std::u16string_view name, int value) {
    const int index = FindEvent(name);
    if (index < 0) {
        WarnUnknown(name);
        return true;
    }
    m_events[index].value = value;
    return true;
}

int NamedEventStore::GetEventValueByIndex(int index) const {
    if (!IsIndexValid(index)) {
        WarnBadIndex(index);
        return 0;
    }
    return m_events[index].value;
}

// A bad index fails without a warning, unlike in GetEventValueByIndex, and leaves name as it was.
bool NamedEventStore::GetEventName(int index, std::u16string& name) const {
    if (!IsIndexValid(index)) {
        return false;
    }
    name = m_events[index].name;
    return true;
}

bool NamedEventStore::SetEventValueByIndex(int index, int value) {
    if (!IsIndexValid(index)) {
        return false;
    }
    m_events[index].value = value;
    return true;
}

void NamedEventStore::ResetEvents() {
    m_events = m_loadedEvents;
}

bool NamedEventStore::CheckTerms(const EventList* list) const {
    if (list == nullptr) {
        return false;
    }
    // Stops at the first entry that fails. With a at 1 and b at 0, the list "a equal 1, b not
    // equal 0" passes its first entry and fails on the second.
    for (const EventListEntry& entry : *list) {
        const int index = FindEvent(entry.name);
        if (index < 0) {
            WarnUnknown(entry.name);
            return false;
        }
        const int value = m_events[index].value;
        if (entry.compareMode == kCompareEqual && value != entry.value) {
            return false;
        }
        if (entry.compareMode == kCompareNotEqual && value == entry.value) {
            return false;
        }
    }
    return true;
}

bool NamedEventStore::ApplyTerms(const EventList* list) {
    if (list == nullptr) {
        return false;
    }
    for (const EventListEntry& entry : *list) {
        if (entry.applyMode == kApplySet) {
            SetEventValue(entry.name, entry.value);
        } else if (entry.applyMode == kApplyAdd) {
            // Adding needs the current value, so the event is looked up here instead of going
            // through SetEventValue. An unknown name skips only its own entry. An event at
            // 2147483647 with 1 added becomes -2147483648.
            const int index = FindEvent(entry.name);
            if (index < 0) {
                WarnUnknown(entry.name);
                continue;
            }
            // Wraps like the 32-bit sum content was written against, without signed overflow.
            m_events[index].value =
                static_cast<int>(static_cast<unsigned>(m_events[index].value) + static_cast<unsigned>(entry.value));
        }
    }
    return true;
}

bool NamedEventStore::SnapshotEvents(const EventList* names, EventList* out) const {
    if (names == nullptr || out == nullptr) {
        return false;
    }
    // Built aside so that names and out may be the same list.
    EventList snapshot;
    snapshot.reserve(names->size());
    for (const EventListEntry& entry : *names) {
        // An unknown name is warned about and recorded as 0, so out has as many entries as names,
        // in the same order.
        snapshot.push_back(EventListEntry{entry.name, GetEventValue(entry.name), kApplySet, kCompareEqual});
    }
    *out = std::move(snapshot);
    return true;
}

void NamedEventStore::WarnUnknown(std::u16string_view name) const {
    // The temporary string from Utf8FromWide lives until the end of the full statement, so its
    // c_str() stays valid throughout the call.
    engine::LogWarning("%s: no event named \"%s\"", m_sourceName.empty() ? "event store" : m_sourceName.c_str(),
                       Utf8FromWide(name).c_str());
}

void NamedEventStore::WarnBadIndex(int index) const {
    engine::LogWarning("%s: no event at index %d (the store holds %d)",
                       m_sourceName.empty() ? "event store" : m_sourceName.c_str(), index, GetEventCount());
}
