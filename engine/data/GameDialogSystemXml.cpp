// The "game_dialog_system" XML form of EGameDialogSystem.
#include "engine/data/GameDialogSystem.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names, titles and sounds are in the ANSI code page, dialogue lines in UTF-8; a missing
// attribute reads as empty.
std::u16string AnsiAttribute(const TiXmlElement& element, const char* name) {
    return XmlAttributeAnsi(&element, name);
}

// Tests for presence itself, so that the caller can tell a missing attribute from one that holds
// 0. When it is missing, value keeps whatever the caller put there, which makes that the default.
bool IntAttribute(const TiXmlElement& element, const char* name, int& value) {
    if (element.Attribute(name) == nullptr) {
        return false;
    }
    value = XmlAttributeInt(&element, name, 0);
    return true;
}

std::vector<std::u16string> ReadTextStrings(const TiXmlElement& block) {
    std::vector<std::u16string> lines;
    for (const TiXmlElement* line = block.FirstChildElement("text_string"); line != nullptr;
         line = line->NextSiblingElement("text_string")) {
        lines.push_back(XmlAttributeUtf8(line, "value"));
    }
    return lines;
}

// A null parent means no visits, so callers pass the result of FirstChildElement straight in. Only
// direct children of the given name are visited, in document order. A return inside a visitor ends
// that one child and the loop goes on, which the readers below use to skip an entry.
template <typename Visit> void ForEachChild(const TiXmlElement* parent, const char* name, Visit visit) {
    if (parent == nullptr) {
        return;
    }
    for (const TiXmlElement* child = parent->FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        visit(*child);
    }
}

} // namespace

bool EGameDialogSystem::LoadXml(const std::u16string& path) {
    XmlDocument document;
    switch (document.LoadFromPack(path)) {
    case XmlDocument::Result::Missing:
        engine::LogWarning("%s: dialogue file not found in the pack", m_sourceName.c_str());
        return false;
    case XmlDocument::Result::Malformed:
        return false;
    case XmlDocument::Result::Ok:
        break;
    }
    const TiXmlElement* root = document.Root("game_dialog_system");
    // Without the expected root nothing is added or cleared, and the load still counts as a
    // success.
    if (root == nullptr) {
        return true;
    }
    // Actors and events must be in place before the groups, because phrases and terms are stored
    // as indexes found by FindActor and FindEvent, and a term without a value copies the one of
    // its event.
    ReadXmlActors(*root);
    ReadXmlEvents(*root);
    // AddEvent already refreshes the loaded copy for every event. This call matters when the list
    // was cleared and no event followed: without it ResetEvents would bring the earlier events
    // back.
    KeepLoadedEvents();
    ReadXmlGroups(*root);
    return true;
}

void EGameDialogSystem::ReadXmlActors(const TiXmlElement& root) {
    ForEachChild(root.FirstChildElement("actors"), "actor",
                 [this](const TiXmlElement& actor) { AddActor(AnsiAttribute(actor, "name"), u"none"); });
}

void EGameDialogSystem::ReadXmlEvents(const TiXmlElement& root) {
    const TiXmlElement* list = root.FirstChildElement("events_list");
    // A document without "events_list" leaves the held events alone, while an empty "events_list"
    // removes them all.
    if (list == nullptr) {
        return;
    }
    ClearEvents();
    ForEachChild(list, "event", [this](const TiXmlElement& event) {
        std::u16string name = AnsiAttribute(event, "name");
        // AddEvent does not look for duplicates, and a second event of the same name could not be
        // reached by name, since FindEvent stops at the first.
        if (FindEvent(name) >= 0) {
            engine::LogWarning("%s: event \"%s\" defined twice; the first one is kept", m_sourceName.c_str(),
                               Utf8FromWide(name).c_str());
            return;
        }
        // An event without a "value" starts at -1, and a term that names it without a value of its
        // own then takes -1 too.
        int value = -1;
        IntAttribute(event, "value", value);
        AddEvent(std::move(name), u"none", value);
    });
}

void EGameDialogSystem::ReadXmlGroups(const TiXmlElement& root) {
    ForEachChild(root.FirstChildElement("dialogs_list"), "dialogs", [this](const TiXmlElement& groupElement) {
        // Filled aside and added only once its actors are known. A skipped group takes no slot, so
        // later groups move down by one index.
        DialogGroup group;
        if (ReadXmlGroup(groupElement, group)) {
            AddDialogGroup(group);
        }
    });
}

bool EGameDialogSystem::ReadXmlGroup(const TiXmlElement& groupElement, DialogGroup& group) const {
    bool known = true;
    ForEachChild(groupElement.FirstChildElement("actors"), "actor", [&](const TiXmlElement& actor) {
        const std::u16string name = AnsiAttribute(actor, "name");
        const int index = FindActor(name);
        // Only the first unknown name is logged. The loop still pushes -1 for each unknown actor,
        // but the group is dropped below, so no such index reaches the stored groups.
        if (index < 0 && known) {
            engine::LogWarning("%s: dialogue group (line %d) names unknown actor \"%s\"; group skipped",
                               m_sourceName.c_str(), groupElement.Row(), Utf8FromWide(name).c_str());
            known = false;
        }
        group.actors.push_back(index);
    });
    // Decided before the dialogues are read, so a skipped group does not also log warnings about
    // its phrases and terms.
    if (!known) {
        return false;
    }
    ForEachChild(&groupElement, "dialog",
                 [&](const TiXmlElement& dialog) { group.dialogues.push_back(ReadXmlDialog(dialog)); });
    return true;
}

GameDialog EGameDialogSystem::ReadXmlDialog(const TiXmlElement& dialogElement) const {
    GameDialog dialog;
    // A random or select child stands in for the "dialog" element for everything below it.
    const TiXmlElement* source = &dialogElement;
    // When both children are present the random one wins, so at most one of the two flags is set
    // here.
    if (const TiXmlElement* random = dialogElement.FirstChildElement("random_dialog")) {
        source = random;
        dialog.randomFlag = 1;
    } else if (const TiXmlElement* select = dialogElement.FirstChildElement("select_dialog")) {
        source = select;
        dialog.selectFlag = 1;
    }
    dialog.id = AnsiAttribute(*source, "title");
    if (const TiXmlElement* terms = source->FirstChildElement("terms")) {
        ReadXmlTerms(terms->FirstChildElement("term_in"), dialog.termsIn);
        // In a select dialogue each place carries its own "term_out", read further down, so one at
        // this level is passed over.
        if (dialog.selectFlag == 0) {
            ReadXmlTerms(terms->FirstChildElement("term_out"), dialog.termsOut);
        }
    }
    if (dialog.randomFlag != 0) {
        ForEachChild(source->FirstChildElement("random_places"), "random_place", [&](const TiXmlElement& place) {
            std::vector<GameDialogPhrase> phrases;
            ReadXmlPhrases(place.FirstChildElement("phrases"), phrases);
            // A place without phrases still adds an empty list, which keeps positions equal to the
            // order in the document.
            dialog.randomPlaces.push_back(std::move(phrases));
        });
    } else if (dialog.selectFlag != 0) {
        ForEachChild(source->FirstChildElement("select_places"), "select_place", [&](const TiXmlElement& element) {
            DialogSelectPlace place;
            if (const TiXmlElement* block = element.FirstChildElement("text_block")) {
                if (const char* color = block->Attribute("color")) {
                    char* end = nullptr;
                    // Read as hexadecimal with or without "0x": "ff8000" gives 16744448. If no
                    // digit could be read, end stays at color and the block keeps its default
                    // colour.
                    const unsigned long parsed = std::strtoul(color, &end, 16);
                    if (end != color) {
                        place.textBlock.color = static_cast<uint32_t>(parsed);
                    }
                }
                place.textBlock.lines = ReadTextStrings(*block);
            }
            ReadXmlTerms(element.FirstChildElement("term_out"), place.termsOut);
            ReadXmlPhrases(element.FirstChildElement("phrases"), place.phrases);
            dialog.selectPlaces.push_back(std::move(place));
        });
    } else {
        ReadXmlPhrases(source->FirstChildElement("phrases"), dialog.phrases);
    }
    return dialog;
}

void EGameDialogSystem::ReadXmlTerms(const TiXmlElement* parent, std::vector<DialogTerm>& terms) const {
    ForEachChild(parent, "term", [&](const TiXmlElement& element) {
        DialogTerm term;
        const std::u16string name = AnsiAttribute(element, "name");
        term.eventIndex = FindEvent(name);
        // A term naming an unknown event is kept with a negative index, not skipped, so code that
        // uses the list must test the index before using it.
        if (term.eventIndex < 0) {
            engine::LogWarning("%s: a term (line %d) names unknown event \"%s\"", m_sourceName.c_str(), element.Row(),
                               Utf8FromWide(name).c_str());
        }
        // The fallback is the value the event holds at this moment: for an event loaded with 3, a
        // term without "value" gets 3. A term with an unknown event gets 0, as there is nothing to
        // index.
        if (!IntAttribute(element, "value", term.value)) {
            term.value = term.eventIndex >= 0 ? GetEvents()[term.eventIndex].value : 0;
        }
        const char* param = element.Attribute("param");
        // A string_view must not be built from a null pointer, so a missing attribute becomes an
        // empty text.
        const std::string_view mode = param != nullptr ? param : "";
        // The match is exact. A missing "param", or any text other than the two words tested,
        // means equal.
        term.compareMode = mode == "not_equal" ? kTermNotEqual : mode == "less" ? kTermLess : kTermEqual;
        terms.push_back(term);
    });
}

void EGameDialogSystem::ReadXmlPhrases(const TiXmlElement* phrasesElement,
                                       std::vector<GameDialogPhrase>& phrases) const {
    ForEachChild(phrasesElement, "phrase", [&](const TiXmlElement& element) {
        GameDialogPhrase phrase;
        const std::u16string actor = AnsiAttribute(element, "actor");
        // The index refers to the system's whole actor list, not to the actors named by the group,
        // and the phrase is not checked against the group's own.
        phrase.actorIndex = FindActor(actor);
        if (phrase.actorIndex < 0) {
            engine::LogWarning("%s: a phrase (line %d) names unknown actor \"%s\"; phrase skipped",
                               m_sourceName.c_str(), element.Row(), Utf8FromWide(actor).c_str());
            return;
        }
        const TiXmlElement* blocks = element.FirstChildElement("text_blocks");
        // Only a missing "text_blocks" drops the phrase; one that is present but empty gives a
        // phrase with no blocks.
        if (blocks == nullptr) {
            engine::LogWarning("%s: a phrase (line %d) without \"text_blocks\" is skipped", m_sourceName.c_str(),
                               element.Row());
            return;
        }
        phrase.sound = AnsiAttribute(element, "sound");
        ForEachChild(blocks, "text_block", [&](const TiXmlElement& block) {
            int time = 0;
            IntAttribute(block, "time", time);
            // The two vectors run in parallel: times[i] belongs to textBlocks[i]. Both are pushed
            // for every block, with 0 for a missing "time", so they stay equally long.
            phrase.textBlocks.push_back(ReadTextStrings(block));
            phrase.times.push_back(time);
        });
        phrases.push_back(std::move(phrase));
    });
}
