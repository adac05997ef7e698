// The reader of the classic "comics_data": persons, button captions, strips with their sprites,
// slide sets, slides and texts.
#include "game/story/ComicsParsing.h"
#include "game/story/ComicsScene.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

namespace {

// DrawComics takes only the height from these two points and works out the horizontal place from
// the caption's width.
constexpr PointF kSkipCaptionPoint{44.0f, 723.0f};
constexpr PointF kNextCaptionPoint{926.0f, 723.0f};
constexpr int kCommonLineHeight = 26;

std::u16string LookUp(const std::u16string& id) {
    std::u16string text = ETextTable::Instance().GetText(id);
    return text.empty() ? id : text;
}

// A caption attribute holds a text id, then two numbers that nothing uses.
std::u16string ReadCaption(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    // A missing attribute gives an empty caption, just as one without a word does.
    if (!value)
        return {};
    const std::u16string wide = WideFromUtf8(value);
    comics::ValueScanner scanner(wide);
    const auto word = scanner.Word();
    return word ? LookUp(*word) : std::u16string();
}

// A text id or literal text, as lines; empty lines go.
std::vector<std::u16string> ReadLines(const TiXmlElement* element) {
    std::vector<std::u16string> lines;
    // The lookup is skipped without the attribute, so an element with no text simply has no lines.
    if (!element->Attribute("text"))
        return lines;
    SplitLines(LookUp(XmlAttributeUtf8(element, "text")), lines);
    std::erase_if(lines, [](const std::u16string& line) { return line.empty(); });
    return lines;
}

// Slides that name no sprite of their strip are skipped, with one warning per file.
struct SkippedSlides {
    int count = 0;
    std::u16string firstComics;
};

} // namespace

// Replaces what an earlier file left and reads both formats from the same parent. Each part is
// optional and a null parent is accepted, so the result is true in any case; whether there was
// action data shows in m_actionFormat.
bool ComicsScene::ParseComicsData(const TiXmlElement* parent) {
    m_actionFormat = false;
    m_display = {};
    m_comics.clear();
    m_persons.clear();
    // Indexes into the old lists mean nothing in the new ones.
    m_currentComics = -1;
    m_currentSlideSet = -1;
    m_currentSpeaker = -1;
    m_nextSpeaker = -1;

    // The conditional lets a null parent through as "no classic data", and the reset above still
    // takes effect.
    if (const TiXmlElement* data = parent ? parent->FirstChildElement("comics_data") : nullptr) {
        if (const TiXmlElement* params = data->FirstChildElement("common_params"))
            ReadCommonParams(params);
        SkippedSlides skipped;
        const TiXmlElement* list = data->FirstChildElement("comics_list");
        for (const TiXmlElement* element = list ? list->FirstChildElement("comics") : nullptr; element;
             element = element->NextSiblingElement("comics")) {
            ReadStrip(element);
            // ReadStrip adds exactly one strip, so the last one is the strip just read.
            ComicsStrip& strip = m_comics.back();
            for (ComicsSlideSet& set : strip.slideSets) {
                // Runs after the whole strip is read, when the number of sprites is final. With 4
                // sprites, slides naming 0 to 3 stay, while -1 or 4 are removed, so later code can
                // index the sprites by the slides that remain.
                const auto removed = std::erase_if(set.slides, [&](const ComicsSlide& slide) {
                    return slide.sprite < 0 || slide.sprite >= static_cast<int>(strip.sprites.size());
                });
                // The test for the first strip must come before the count grows below.
                if (removed > 0 && skipped.count == 0)
                    skipped.firstComics = strip.id;
                skipped.count += static_cast<int>(removed);
            }
        }
        if (skipped.count > 0)
            engine::LogWarning("%s: %d slide(s) name no sprite of their comics and are skipped (first in \"%s\")",
                               comics::SourceName(data).c_str(), skipped.count,
                               Utf8FromWide(skipped.firstComics).c_str());
    }
    // Read even when classic data was found. If a file has both, the action format wins, as
    // DrawComics looks at this flag first.
    m_actionFormat = m_comics2.ParseComicsData2(parent);
    return true;
}

// Called only if the element exists, so without it the line height, captions and their points keep
// the values they had.
void ComicsScene::ReadCommonParams(const TiXmlElement* params) {
    m_lineHeight = kCommonLineHeight;
    if (const TiXmlElement* persons = params->FirstChildElement("persons")) {
        for (const TiXmlElement* element = persons->FirstChildElement("person"); element;
             element = element->NextSiblingElement("person")) {
            ComicsPerson person;
            person.id = XmlAttributeUtf8(element, "id");
            person.fileName = XmlAttributeUtf8(element, "filename");
            // The order matters: m_currentSpeaker is an index into this list.
            m_persons.push_back(std::move(person));
        }
    }
    m_skipCaption = ReadCaption(params, "button_skip");
    m_nextCaption = ReadCaption(params, "button_next");
    m_skipCaptionPoint = kSkipCaptionPoint;
    m_nextCaptionPoint = kNextCaptionPoint;
}

// Reads one "comics" element and adds it even if its parts are missing. Slide numbers are taken as
// they stand; ParseComicsData checks them afterwards.
void ComicsScene::ReadStrip(const TiXmlElement* element) {
    ComicsStrip strip;
    strip.id = XmlAttributeUtf8(element, "id");
    // Slides refer to sprites by position, so the document order must be kept. The -1 says that no
    // object has been made for the sprite yet.
    if (const TiXmlElement* sprites = element->FirstChildElement("sprites")) {
        for (const TiXmlElement* sprite = sprites->FirstChildElement("sprite"); sprite;
             sprite = sprite->NextSiblingElement("sprite"))
            strip.sprites.push_back({XmlAttributeUtf8(sprite, "filename"), -1});
    }
    const TiXmlElement* list = element->FirstChildElement("slide_list");
    for (const TiXmlElement* setElement = list ? list->FirstChildElement("slide_set") : nullptr; setElement;
         setElement = setElement->NextSiblingElement("slide_set")) {
        ComicsSlideSet set;
        // Any other word, or no attribute, leaves the default mode of the set.
        const std::string mode = XmlAttributeNarrow(setElement, "show_mode");
        if (mode == "smart")
            set.showMode = 0;
        else if (mode == "slowly")
            set.showMode = 1;
        // Only the exact word "true" switches these two on; "True" or "1" count as false.
        set.waitsForNext = XmlAttributeNarrow(setElement, "next_button_wait") == "true";
        set.keyFrame = XmlAttributeNarrow(setElement, "key_frame") == "true";
        // The set's own default is passed as the fallback, so a missing time leaves it unchanged.
        set.showTime = XmlAttributeInt(setElement, "show_time", set.showTime);
        set.morphTime = XmlAttributeInt(setElement, "morph_time", set.morphTime);
        // A slide without a sprite number means sprite 0. In a strip with no sprites at all that
        // number is out of range too, and the slide is dropped later.
        for (const TiXmlElement* slide = setElement->FirstChildElement("slide"); slide;
             slide = slide->NextSiblingElement("slide"))
            set.slides.push_back({XmlAttributeInt(slide, "sprite", 0), XmlAttributeInt(slide, "ani", 0),
                                  XmlAttributeInt(slide, "param", 0)});
        // A text can be one page set or a row of "text_one" parts with their own authors. Both are
        // stored, but LayoutPage ignores the set's own lines as soon as there is one part.
        if (const TiXmlElement* text = setElement->FirstChildElement("text_set")) {
            set.text.author = XmlAttributeUtf8(text, "author");
            set.text.lines = ReadLines(text);
            for (const TiXmlElement* one = text->FirstChildElement("text_one"); one;
                 one = one->NextSiblingElement("text_one"))
                set.text.textOnes.push_back({XmlAttributeUtf8(one, "author"), -1, ReadLines(one)});
        }
        strip.slideSets.push_back(std::move(set));
    }
    m_comics.push_back(std::move(strip));
}
