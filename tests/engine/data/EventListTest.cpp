/*
 * Pins down how a store of named integer events answers and obeys lists of entries, and how such
 * lists travel to and from XML. The store tests start from the same three events, act on them by
 * name, index or entry list, then read the values back in index order. The XML tests parse small
 * texts into entries and compare the result, and the last one writes a list, prints it and parses
 * it again. Calls that may warn run between a stderr capture and its release, which must stay
 * paired because GoogleTest allows one stderr capture at a time.
 */
#include "engine/data/EventList.h"
#include "engine/data/GameDialogSystem.h"

#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// a = 0, b = 5, c = -2, as a loaded file would give them.
void FillStore(EGameDialogSystem& store) {
    store.AddEvent(u"a", u"none", 0);
    store.AddEvent(u"b", u"none", 5);
    // This name is the Cyrillic letter, not the Latin one it resembles, so a lookup with u"c"
    // would miss it; use kC.
    store.AddEvent(WideFromUtf8("с"), u"none", -2);
}

// Reads by index, so the result follows the order of the AddEvent calls and also shows an event
// whose name repeats an earlier one.
std::vector<int> Values(const EGameDialogSystem& store) {
    std::vector<int> values;
    for (int i = 0; i < store.GetEventCount(); ++i) {
        values.push_back(store.GetEventValueByIndex(i));
    }
    return values;
}

// The defaults make a plain "set" entry that compares with "equal", so a case spells out a mode
// only where it matters.
EventListEntry Entry(std::u16string name, int value, int apply = kApplySet, int compare = kCompareEqual) {
    return EventListEntry{std::move(name), value, apply, compare};
}

const std::u16string kC = WideFromUtf8("с");

TEST(EventStore, CheckTerms) {
    struct Case {
        const char* name;
        EventList list;
        bool holds;
    };
    // All entries must hold for the list to hold. With a = 0 and c = -2, "a is not 1" and "c is
    // -2" are both true, so that list passes. The "nope" entry asks for 0 and still fails, so an
    // unknown name is not treated here as an event of value 0.
    const std::vector<Case> cases = {
        {"empty list holds", {}, true},
        {"equal entries that all hold", {Entry(u"a", 0), Entry(u"b", 5), Entry(kC, -2)}, true},
        {"one equal entry fails", {Entry(u"a", 0), Entry(u"b", 4), Entry(kC, -2)}, false},
        {"not equal 0 holds for a non-zero event", {Entry(u"b", 0, kApplySet, kCompareNotEqual)}, true},
        {"not equal 0 fails for a zero event", {Entry(u"a", 0, kApplySet, kCompareNotEqual)}, false},
        {"not equal and equal together", {Entry(u"a", 1, kApplySet, kCompareNotEqual), Entry(kC, -2)}, true},
        {"another compare mode never fails", {Entry(u"b", 99, kApplySet, 2), Entry(u"a", 7, kApplySet, -1)}, true},
        {"apply mode plays no part", {Entry(u"b", 5, kApplyAdd)}, true},
        {"an unknown event is not met", {Entry(u"a", 0), Entry(u"nope", 0)}, false},
        {"an unknown event is not met with not equal either", {Entry(u"nope", 3, kApplySet, kCompareNotEqual)}, false},
    };
    // One store serves all the cases because CheckTerms must leave the values alone; the
    // comparison after the loop proves that it did.
    EGameDialogSystem store;
    FillStore(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.CheckTerms(&c.list), c.holds);
        // The captured text is dropped: it only keeps warnings out of the test log, and this test
        // makes no demand on their wording.
        testing::internal::GetCapturedStderr();
    }
    EXPECT_FALSE(store.CheckTerms(nullptr));
    EXPECT_EQ(Values(store), (std::vector<int>{0, 5, -2}));
}

TEST(EventStore, ApplyTerms) {
    struct Case {
        const char* name;
        EventList list;
        std::vector<int> values; // a, b, c afterwards
    };
    // Entries work one after another on the live values. Setting a to 10 and then adding 5 gives
    // 15, and two adds of 1 take c from -2 to 0, so repeated names are not merged.
    const std::vector<Case> cases = {
        {"set", {Entry(u"a", 3)}, {3, 5, -2}},
        {"add", {Entry(u"b", -7, kApplyAdd)}, {0, -2, -2}},
        {"two adds of 1 raise by 2", {Entry(kC, 1, kApplyAdd), Entry(kC, 1, kApplyAdd)}, {0, 5, 0}},
        {"a later entry sees an earlier one",
         {Entry(u"a", 10), Entry(u"a", 5, kApplyAdd), Entry(u"b", 1)},
         {15, 1, -2}},
        {"add then set", {Entry(u"b", 5, kApplyAdd), Entry(u"b", 4)}, {0, 4, -2}},
        {"an unknown event changes nothing, the rest still apply",
         {Entry(u"nope", 4), Entry(u"nope", 1, kApplyAdd), Entry(u"a", 2)},
         {2, 5, -2}},
        {"another apply mode does nothing", {Entry(u"a", 9, 2)}, {0, 5, -2}},
        {"compare mode plays no part", {Entry(u"a", 6, kApplySet, kCompareNotEqual)}, {6, 5, -2}},
        {"empty list", {}, {0, 5, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ApplyTerms changes the store, so each case needs a fresh one or its expected values
        // would depend on the cases before it.
        EGameDialogSystem store;
        FillStore(store);
        testing::internal::CaptureStderr();
        // The result is true even when a name is unknown or an apply mode does nothing; among the
        // calls here only a null list gives false.
        EXPECT_TRUE(store.ApplyTerms(&c.list));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Values(store), c.values);
    }
    EGameDialogSystem store;
    EXPECT_FALSE(store.ApplyTerms(nullptr));
}

TEST(EventStore, NamesAndIndexesTheStoreLacksReadAsZeroWithAWarning) {
    EGameDialogSystem store;
    FillStore(store);
    // The duplicate is still stored, at index 3, so the store now has four events while lookups by
    // name keep finding index 1.
    store.AddEvent(u"b", u"none", 8); // a second "b": the first wins
    EXPECT_EQ(store.FindEvent(u"b"), 1);
    EXPECT_EQ(store.GetEventValue(u"b"), 5);
    // Names are case-sensitive, and -1 is the answer for a name that is not there.
    EXPECT_EQ(store.FindEvent(u"B"), -1);

    testing::internal::CaptureStderr();
    EXPECT_EQ(store.GetEventValue(u"missing_event"), 0);
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("missing_event"), std::string::npos) << warning;
    // One newline means one warning line for one failed read.
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1);

    // Valid indexes run from 0 to 3 here, so 4 is the first one past the end.
    for (int index : {-1, 4, 1000}) {
        SCOPED_TRACE(index);
        std::u16string name = u"unchanged";
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.GetEventValueByIndex(index), 0);
        warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(std::to_string(index)), std::string::npos) << warning;
        EXPECT_FALSE(store.GetEventName(index, name));
        // A failed call leaves the caller's string as it was, so the return value has to be
        // checked before the name is used.
        EXPECT_EQ(name, u"unchanged");
        EXPECT_FALSE(store.SetEventValueByIndex(index, 1));
    }

    testing::internal::CaptureStderr();
    // Setting an unknown name reports true but adds no event and changes no value: the list below
    // still has four entries, the last being the second "b" with its 8.
    EXPECT_TRUE(store.SetEventValue(u"missing_event", 3));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Values(store), (std::vector<int>{0, 5, -2, 8}));

    std::u16string name;
    EXPECT_TRUE(store.GetEventName(2, name));
    EXPECT_EQ(name, kC);
    // The index is the way to reach the second "b", since its name leads to the first.
    EXPECT_TRUE(store.SetEventValueByIndex(3, 1));
    EXPECT_EQ(store.GetEventValueByIndex(3), 1);
}

TEST(EventStore, ResetEventsReturnsToTheLoadedValues) {
    EGameDialogSystem store;
    FillStore(store);
    store.SetEventValue(u"a", 11);
    store.SetEventValueByIndex(1, 12);
    const EventList adds{Entry(kC, 4, kApplyAdd)};
    store.ApplyTerms(&adds);
    // Direct sets and an applied list all count as changes to undo; c is 2 because 4 was added to
    // -2.
    EXPECT_EQ(Values(store), (std::vector<int>{11, 12, 2}));
    store.ResetEvents();
    EXPECT_EQ(Values(store), (std::vector<int>{0, 5, -2}));
    // A second reset in a row must neither add nor drop events.
    store.ResetEvents();
    EXPECT_EQ(store.GetEventCount(), 3);

    // Each added event takes a new loaded copy of all events, with the values they hold then.
    store.SetEventValue(u"b", 7);
    const std::u16string longName(40, u'x');
    store.AddEvent(longName, u"none", 3);
    store.SetEventValue(longName, 9);
    store.SetEventValue(u"a", 1);
    store.ResetEvents();
    // b returns to 7, not 5, because it was 7 when the long name was added. The 1 in a came after
    // that, so a goes back to 0, and the new event returns from 9 to the 3 it was added with.
    EXPECT_EQ(Values(store), (std::vector<int>{0, 7, -2, 3}));
    EXPECT_EQ(store.FindEvent(longName), 3);
}

TEST(EventStore, SnapshotEvents) {
    EGameDialogSystem store;
    FillStore(store);
    store.SetEventValue(u"b", 6);
    // Only the names matter as input. The values 100, -4 and 0 and the add and not-equal modes
    // must not show up in the result, and the repeated "b" must yield two entries.
    const EventList names{Entry(u"b", 100, kApplyAdd, kCompareNotEqual), Entry(u"a", -4), Entry(u"b", 0)};
    EventList out{Entry(u"stale", 1)};
    ASSERT_TRUE(store.SnapshotEvents(&names, &out));
    // The output is replaced, not extended, so "stale" is gone; each entry holds the current value
    // with the set and equal modes.
    EXPECT_EQ(out, (EventList{Entry(u"b", 6), Entry(u"a", 0), Entry(u"b", 6)}));

    // The snapshot holds as a condition until the events move on.
    EXPECT_TRUE(store.CheckTerms(&out));
    store.SetEventValue(u"a", 1);
    EXPECT_FALSE(store.CheckTerms(&out));

    EventList same{Entry(kC, 0, kApplyAdd)};
    // The same list may be input and output, so the names must not be lost by clearing the output
    // before they are read.
    ASSERT_TRUE(store.SnapshotEvents(&same, &same));
    EXPECT_EQ(same, (EventList{Entry(kC, -2)}));

    EXPECT_FALSE(store.SnapshotEvents(nullptr, &out));
    EXPECT_FALSE(store.SnapshotEvents(&names, nullptr));
}

// A result of -1 stands for a missing name or a null list, so it cannot be told apart from an
// entry that holds -1.
TEST(EventListValue, FirstEntryOfTheNameOrMinusOne) {
    EGameDialogSystem store;
    FillStore(store);
    const EventList list{Entry(u"x", 3), Entry(u"y", 4), Entry(u"x", 5)};
    EXPECT_EQ(GetEventListValue(&list, u"x"), 3);
    EXPECT_EQ(GetEventListValue(&list, u"y"), 4);
    EXPECT_EQ(GetEventListValue(&list, u"b"), -1); // the store's events play no part
    EXPECT_EQ(GetEventListValue(nullptr, u"x"), -1);
}

// --- XML form ---------------------------------------------------------------------------

struct ParsedXml {
    TiXmlDocument document;
    // Points into the tree owned by document, so it must not be used after this object is gone.
    const TiXmlElement* root = nullptr;

    explicit ParsedXml(const std::string& text) {
        document.Parse(text.c_str());
        // Null when the text yields no element, which is why callers assert on root before they
        // read from it.
        root = document.RootElement();
    }
};

TEST(EventListXml, ReadEventListEntry) {
    struct Case {
        const char* xml;
        bool allowAdd;
        EventListEntry expected;
    };
    // Among several "param" children the last known value wins: set, add, "x" and an empty one end
    // as add, since the last two are skipped. With allowAdd false, "add" is ignored and the entry
    // stays at set. An unknown "equal_param" reads as equal.
    const std::vector<Case> cases = {
        {"<event name=\"door\" value=\"3\"/>", true, Entry(u"door", 3)},
        {"<event name=\"door\"/>", true, Entry(u"door", 0)},
        {"<event name=\"d\" value=\"-4\" equal_param=\"not_equal\"/>", true, Entry(u"d", -4, 0, kCompareNotEqual)},
        {"<event name=\"d\" value=\"1\" equal_param=\"equal\"/>", true, Entry(u"d", 1)},
        {"<event name=\"d\" equal_param=\"less\"/>", true, Entry(u"d", 0)},
        {"<event name=\"d\"><add_params><param value=\"add\"/></add_params></event>", true, Entry(u"d", 0, kApplyAdd)},
        {"<event name=\"d\"><add_params><param value=\"add\"/></add_params></event>", false, Entry(u"d", 0)},
        {"<event name=\"d\"><add_params><param value=\"add\"/><param value=\"set\"/></add_params></event>", true,
         Entry(u"d", 0)},
        {"<event name=\"d\"><add_params><param value=\"set\"/><param value=\"add\"/><param value=\"x\"/>"
         "<param/></add_params></event>",
         true, Entry(u"d", 0, kApplyAdd)},
        // Names are in the ANSI code page: C0 is the Cyrillic capital A.
        {"<event name=\"\xC0\xE1\" value=\"2\"/>", true, Entry(WideFromUtf8("Аб"), 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        ParsedXml xml(c.xml);
        ASSERT_NE(xml.root, nullptr);
        // Starts with every field different from the defaults, so a field the reader failed to
        // overwrite would show up in the comparison.
        EventListEntry entry = Entry(u"old", 77, kApplyAdd, kCompareNotEqual);
        EXPECT_TRUE(ReadEventListEntry(xml.root, &entry, c.allowAdd));
        EXPECT_EQ(entry, c.expected);
    }

    ParsedXml xml("<event name=\"d\"/>");
    EventListEntry entry = Entry(u"old", 1);
    EXPECT_FALSE(ReadEventListEntry(nullptr, &entry, true));
    EXPECT_EQ(entry, Entry(u"old", 1));
    EXPECT_FALSE(ReadEventListEntry(xml.root, nullptr, true));
}

TEST(EventListXml, ReadEventListAppendsInDocumentOrder) {
    ParsedXml xml("<show_events><event name=\"a\" value=\"1\"/><other name=\"x\"/>"
                  "<event name=\"b\" equal_param=\"not_equal\"><add_params><param value=\"add\"/></add_params>"
                  "</event></show_events>");
    EventList list{Entry(u"kept", 9)};
    ASSERT_TRUE(ReadEventList(xml.root, &list, true));
    EXPECT_EQ(list, (EventList{Entry(u"kept", 9), Entry(u"a", 1), Entry(u"b", 0, kApplyAdd, kCompareNotEqual)}));

    // A null element counts as a list with no events: the call succeeds and the three entries
    // stay. ReadEventListEntry, by contrast, returns false for a null element.
    EXPECT_TRUE(ReadEventList(nullptr, &list, true));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(ReadEventList(xml.root, nullptr, true));

    // An event without a name is kept with an empty one, and said so.
    ParsedXml nameless("<list><event value=\"2\"/></list>");
    EventList read;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ReadEventList(nameless.root, &read, false));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("without a name"), std::string::npos);
    EXPECT_EQ(read, (EventList{Entry(u"", 2)}));
}

TEST(EventListXml, IncompleteOrOddEventsWarnOnceNamingFileAndLine) {
    struct Case {
        const char* xml;
        const char* warning; // empty: silent
    };
    const std::vector<Case> cases = {
        {"<event name=\"a\" value=\"1\" equal_param=\"equal\"/>", ""},
        {"<event name=\"a\" value=\"1\" equal_param=\"not_equal\"/>", ""},
        {"<event name=\"a\"/>", "events.xml: an \"event\" without a value (line 2); read as empty and 0"},
        {"<event value=\"1\"/>", "events.xml: an \"event\" without a name (line 2); read as empty and 0"},
        {"<event/>", "events.xml: an \"event\" without a name and a value (line 2)"},
        // Files rely on unknown comparisons reading as equal; they are pointed out all the same.
        {"<event name=\"a\" value=\"1\" equal_param=\"less\"/>",
         "events.xml: an \"event\" compares with \"less\" (line 2); read as \"equal\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        XmlDocument document;
        ASSERT_TRUE(document.Parse(std::string("<list>\n") + c.xml + "</list>", "events.xml"));
        EventList read;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ReadEventList(document.Document().RootElement(), &read, true));
        const std::string captured = testing::internal::GetCapturedStderr();
        // A warning does not cost the entry: incomplete events are still read and appended.
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].compareMode, std::string_view(c.xml).find("not_equal") != std::string_view::npos
                                           ? kCompareNotEqual
                                           : kCompareEqual);
        if (*c.warning == '\0') {
            EXPECT_EQ(captured, "");
        } else {
            EXPECT_NE(captured.find(c.warning), std::string::npos) << captured;
            // Lacking both name and value must give one combined line, not two.
            EXPECT_EQ(std::count(captured.begin(), captured.end(), '\n'), 1) << captured;
        }
    }
}

TEST(EventListXml, WrittenListReadsBackWithNamesValuesAndCompareModes) {
    // Covers what the text form could damage: a negative number, the largest 32-bit int, Cyrillic
    // letters, and the characters & " < that XML must escape.
    const EventList written{
        Entry(u"plain", 0),
        Entry(u"negative", -12345, kApplyAdd, kCompareNotEqual),
        Entry(WideFromUtf8("Событие_ё"), 7, kApplyAdd),
        Entry(u"amp&\"quote<", 2147483647),
        Entry(u"odd_compare", 1, kApplySet, 2),
    };
    TiXmlDocument out;
    // InsertEndChild stores a copy of the element it is given and returns that copy, so root
    // belongs to out and is the node that gets written.
    TiXmlElement* root = out.InsertEndChild(TiXmlElement("task_list_data"))->ToElement();
    ASSERT_TRUE(WriteEventListXml(root, &written));
    TiXmlPrinter printer;
    out.Accept(&printer);

    ParsedXml in(printer.CStr());
    ASSERT_NE(in.root, nullptr);
    EventList read;
    ASSERT_TRUE(ReadEventList(in.root, &read, true));
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].value, written[i].value);
        // XML tells only two compare modes apart, so the 2 in "odd_compare" comes back as equal.
        EXPECT_EQ(read[i].compareMode, written[i].compareMode == kCompareNotEqual ? kCompareNotEqual : kCompareEqual);
        // Holds although reading allowed "add": the entries written with the add mode come back as
        // set, so a caller that needs the apply mode must keep it elsewhere.
        EXPECT_EQ(read[i].applyMode, kApplySet);
    }

    // Only a not-equal entry carries "equal_param"; the apply mode is never written.
    const TiXmlElement* first = in.root->FirstChildElement("event");
    EXPECT_EQ(first->Attribute("equal_param"), nullptr);
    // Entries are written in list order, so first is "plain" and its sibling is "negative", the
    // one with the not-equal mode.
    EXPECT_STREQ(first->NextSiblingElement("event")->Attribute("equal_param"), "not_equal");
    EXPECT_EQ(first->FirstChildElement("add_params"), nullptr);

    EXPECT_FALSE(WriteEventListXml(nullptr, &written));
    EXPECT_FALSE(WriteEventListXml(root, nullptr));
}

} // namespace
