// Event lists: every element of the document that holds "event" children is read as a list,
// applied to and checked against a store of named events, and written back out. What is
// written must read back with the same values and comparisons.
#include "engine/data/EventList.h"
#include "engine/data/NamedEventStore.h"
#include "engine/data/XmlDocument.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void CheckRoundTrip(const EventList& list) {
    TiXmlElement written("list");
    WriteEventListXml(&written, &list);
    EventList readBack;
    ReadEventList(&written, &readBack, false);
    if (readBack.size() != list.size())
        std::abort();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool notEqual = list[i].compareMode == kCompareNotEqual;
        if (readBack[i].value != list[i].value || (readBack[i].compareMode == kCompareNotEqual) != notEqual)
            std::abort();
    }
}

void ReadLists(const TiXmlElement* element, NamedEventStore& store, int depth) {
    if (depth > 64)
        return;
    for (; element; element = element->NextSiblingElement()) {
        if (element->FirstChildElement("event")) {
            EventList list;
            ReadEventList(element, &list, true);
            for (const EventListEntry& entry : list)
                if (store.FindEvent(entry.name) < 0)
                    store.AddEvent(entry.name, u"", 0);
            store.CheckTerms(&list);
            store.ApplyTerms(&list);
            store.ApplyTerms(&list);
            EventList snapshot;
            store.SnapshotEvents(&list, &snapshot);
            GetEventListValue(&list, u"a");
            CheckRoundTrip(list);
        }
        ReadLists(element->FirstChildElement(), store, depth + 1);
    }
}

} // namespace

VORREL_FUZZ_TARGET(event_list) {
    XmlDocument document;
    if (!document.Parse(fuzz::AsText(data, size), "fuzz.xml"))
        return 0;
    NamedEventStore store;
    ReadLists(document.Document().FirstChildElement(), store, 0);
    return 0;
}
