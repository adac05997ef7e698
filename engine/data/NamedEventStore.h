#pragma once

#include "engine/data/EventList.h"

#include <string>
#include <string_view>
#include <vector>

// A named integer event: the story's progress, keyed by its exact, case-sensitive name.
struct NamedEvent {
    std::u16string name;
    std::u16string text; // the rest of the script line, or "none" from XML; no rule reads it
    int value = 0;

    bool operator==(const NamedEvent&) const = default;
};

// The events of one dialogue system and the copy taken when loading ended, which
// ResetEvents returns to. Lookups are linear from the first event; the first of a name wins.
// Names or indexes the store does not hold read as 0 (and fail checks) with a warning,
// since content is meant to define every event it names.
class NamedEventStore {
public:
    // Appends without a duplicate check and refreshes the loaded copy; returns the new index.
    int AddEvent(std::u16string name, std::u16string text, int value);

    int FindEvent(std::u16string_view name) const;
    int GetEventValue(std::u16string_view name) const;
    // True also when the name is unknown (nothing changes then).
    bool SetEventValue(std::u16string_view name, int value);

    int GetEventCount() const { return static_cast<int>(m_events.size()); }
    int GetEventValueByIndex(int index) const;
    bool GetEventName(int index, std::u16string& name) const;
    bool SetEventValueByIndex(int index, int value);
    const std::vector<NamedEvent>& GetEvents() const { return m_events; }

    void ResetEvents();

    // Every entry must hold; an empty list holds, a missing one does not. An entry naming an
    // event the store lacks is not met.
    bool CheckTerms(const EventList* list) const;
    // Entries in order, each through SetEventValue, so later entries see earlier effects.
    bool ApplyTerms(const EventList* list);
    // out becomes one set/equal entry per entry of names, holding the event's current value.
    bool SnapshotEvents(const EventList* names, EventList* out) const;

protected:
    void ClearEvents() { m_events.clear(); }
    void KeepLoadedEvents();
    // Named in warnings; the file the store was last loaded from.
    std::string m_sourceName;

private:
    bool IsIndexValid(int index) const { return index >= 0 && index < GetEventCount(); }
    void WarnUnknown(std::u16string_view name) const;
    void WarnBadIndex(int index) const;

    std::vector<NamedEvent> m_events;
    std::vector<NamedEvent> m_loadedEvents;
};
