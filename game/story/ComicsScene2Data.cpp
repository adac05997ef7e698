// The reader of "comics_data2": comics, slide groups, slides with their text blocks and actions.
#include "game/story/ComicsActionReactors.h"
#include "game/story/ComicsParsing.h"
#include "game/story/ComicsScene2.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

namespace {

using Comics = CComicsScene2::COMICS;
using Slide = Comics::SLIDE;
using Action = Slide::ACTION;

// Slides of later "slides" groups carry the group in their names, so aliases match only inside
// one group. Empty names stay empty: an empty alias child means "has its own object".
std::u16string GroupSuffix(int group) {
    // The first group stays without a suffix, so a slide "intro" keeps its name there, while the
    // same name in the second "slides" element (group 1) becomes "intro__group_1".
    return group > 0 ? u"__group_" + WideFromAscii(std::to_string(group)) : std::u16string();
}

std::u16string Grouped(const TiXmlElement* element, const char* name, const std::u16string& suffix) {
    std::u16string value = XmlAttributeUtf8(element, name);
    if (!value.empty())
        value += suffix;
    return value;
}

// A text id, or a literal text that the table does not know.
std::u16string LookUpText(const std::u16string& id) {
    // An empty table entry counts as unknown, so the id itself appears as the text instead of a
    // blank.
    std::u16string text = ETextTable::Instance().GetText(id);
    return text.empty() ? id : text;
}

// Alias children whose master is not an earlier action of the comics get no object.
struct OrphanCount {
    // The count runs over the comics of one file, while the two names below keep only the first
    // orphan, which is enough for a single warning.
    int count = 0;
    std::u16string firstChild;
    std::u16string firstComics;

    void Check(const Comics& comics) {
        // The pointers refer to strings inside the actions, so the comics must not change while
        // the check runs. Slides and actions are walked in the same order as in COMICS::Init,
        // which is what makes "earlier" mean the same thing in both.
        std::vector<const std::u16string*> masters;
        for (const auto& slide : comics.slides) {
            for (const auto& action : slide->actions) {
                if (!action->aliasChild.empty()) {
                    bool found = false;
                    for (const std::u16string* master : masters)
                        found = found || *master == action->aliasChild;
                    // The increment runs only for an orphan, so each one is counted, and the names
                    // are stored just for the one that finds the count at zero.
                    if (!found && count++ == 0) {
                        firstChild = action->aliasChild;
                        firstComics = comics.id;
                    }
                }
                // The action's own master name is added after its child name was checked, so an
                // action that names itself as its master still counts as an orphan.
                if (!action->aliasMaster.empty())
                    masters.push_back(&action->aliasMaster);
            }
        }
    }
};

} // namespace

// The result tells whether the "comics_data2" element exists, not whether it holds any comics: an
// empty element still gives true. ComicsScene::ParseComicsData uses it to choose the action
// format.
bool CComicsScene2::ParseComicsData2(const TiXmlElement* parent) {
    const TiXmlElement* data = parent ? parent->FirstChildElement("comics_data2") : nullptr;
    if (!data)
        return false;
    OrphanCount orphans;
    for (const TiXmlElement* element = data->FirstChildElement("comics"); element;
         element = element->NextSiblingElement("comics")) {
        auto comics = std::make_unique<COMICS>();
        comics->Parse(element);
        // The check has to come before the move below, which leaves the local pointer empty.
        orphans.Check(*comics);
        m_comics.push_back(std::move(comics));
    }
    if (orphans.count > 0)
        engine::LogWarning("%s: %d alias child action(s) name no master before them and get no object "
                           "(first: \"%s\" in comics \"%s\")",
                           comics::SourceName(data).c_str(), orphans.count, Utf8FromWide(orphans.firstChild).c_str(),
                           Utf8FromWide(orphans.firstComics).c_str());
    return true;
}

// Flattens the "slides" groups into one list in document order. The group number lives on only as
// a suffix in the names, and an empty "slides" element still uses up a number.
bool Comics::Parse(const TiXmlElement* element) {
    if (!element)
        return false;
    id = XmlAttributeUtf8(element, "id");
    int group = 0;
    for (const TiXmlElement* slidesElement = element->FirstChildElement("slides"); slidesElement;
         slidesElement = slidesElement->NextSiblingElement("slides"), ++group) {
        for (const TiXmlElement* slideElement = slidesElement->FirstChildElement("slide"); slideElement;
             slideElement = slideElement->NextSiblingElement("slide")) {
            auto slide = std::make_unique<SLIDE>();
            // A plain back pointer to the comics. It stays valid when ParseComicsData2 moves the
            // comics into its list, because only the unique_ptr moves, not the object.
            slide->owner = this;
            slide->Parse(slideElement, group);
            slides.push_back(std::move(slide));
        }
    }
    return true;
}

bool Slide::Parse(const TiXmlElement* element, int group) {
    if (!element)
        return false;
    const std::u16string suffix = GroupSuffix(group);
    name = Grouped(element, "name", suffix);
    // A slide without a time gets -1, and since Update compares elapsed >= time, it starts running
    // on its first update.
    time = XmlAttributeInt(element, "time", -1);
    ParseTextData(element->FirstChildElement("text_data"));
    keyFrame = XmlAttributeUtf8(element, "key_frame");
    if (const TiXmlElement* actionsElement = element->FirstChildElement("actions")) {
        for (const TiXmlElement* actionElement = actionsElement->FirstChildElement("action"); actionElement;
             actionElement = actionElement->NextSiblingElement("action")) {
            auto action = std::make_unique<ACTION>();
            action->owner = this;
            action->Parse(actionElement, group);
            actions.push_back(std::move(action));
        }
    }
    return true;
}

bool Slide::ParseTextData(const TiXmlElement* element) {
    if (!element)
        return false;
    for (const TiXmlElement* blockElement = element->FirstChildElement("text_block"); blockElement;
         blockElement = blockElement->NextSiblingElement("text_block")) {
        TEXT_BLOCK block;
        // Only the id is kept here. COMICS::ResolveAuthors turns it into a portrait handle later.
        block.authorId = XmlAttributeUtf8(blockElement, "author_id");
        // A block without a "text" child is still added, so the slide counts as one with text when
        // a skip looks for its next stop.
        if (const TiXmlElement* text = blockElement->FirstChildElement("text")) {
            block.text = LookUpText(XmlTextUtf8(text));
            block.SplitMarkup();
        }
        textBlocks.push_back(std::move(block));
    }
    return true;
}

// Cuts the text at each break marker and takes the centring marker off each piece. A text of
// "one", marker, "two" gives two paragraphs, and a marker at the very end gives an empty last one.
// The lists are cleared first, so a second call does not double them.
void Slide::TEXT_BLOCK::SplitMarkup() {
    paragraphs.clear();
    alignment.clear();
    hasBreaks = false;
    std::size_t start = 0;
    for (std::size_t at = text.find(kBreakMarker); at != std::u16string::npos; at = text.find(kBreakMarker, start)) {
        paragraphs.push_back(text.substr(start, at - start));
        hasBreaks = true;
        start = at + kBreakMarker.size();
    }
    // The rest after the last marker, or the whole text if there is none, so there is at least one
    // paragraph even for an empty text.
    paragraphs.push_back(text.substr(start));
    for (std::u16string& paragraph : paragraphs) {
        const bool centred = paragraph.starts_with(kCentreMarker);
        if (centred)
            paragraph.erase(0, kCentreMarker.size());
        comics::CutWide(paragraph);
        // One entry for each paragraph, so both lists share their indexes.
        alignment.push_back(centred ? kCentred : kNormal);
    }
}

bool Action::Parse(const TiXmlElement* element, int group) {
    if (!element)
        return false;
    const std::u16string suffix = GroupSuffix(group);
    aliasMaster = Grouped(element, "alias_master", suffix);
    aliasChild = Grouped(element, "alias_child", suffix);
    id = Grouped(element, "id", suffix);
    // These three values take no group suffix: they are not names that aliases match by.
    fileName = XmlAttributeUtf8(element, "filename");
    command = XmlAttributeUtf8(element, "command");
    parameters = XmlAttributeUtf8(element, "params");
    // The reactor is built from the command and its parameters, so both must be read first.
    // Playback tests it for null and treats an action without one as done.
    reactor = CreateReactor(command, parameters);
    return true;
}
