// A diary book's reader: its section of "dnevnik_data.xml", the fonts it names, and the layout
// of each page's texts into lines at load time.
#include "game/interface/PictureAndTextScene.h"

#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Every line of the attribute, each a text id replaced by its text.
std::vector<std::u16string> TextLines(const TiXmlElement* element, const char* name) {
    std::vector<std::u16string> ids;
    SplitLines(XmlAttributeUtf8(element, name), ids);
    std::vector<std::u16string> lines;
    for (const std::u16string& id : ids)
        lines.push_back(ETextTable::Instance().GetText(id));
    return lines;
}

// Builds the book's path in the pack from the file name and the path format. LoadBookFile also
// puts it in front of each failure reason.
std::string BookPath() {
    std::u16string path = FormatWide(CPictureAndTextScene::kBookFile, CPictureAndTextScene::kPathFormat);
    ConvertSlashes(path, false);
    return Utf8FromWide(path);
}

} // namespace

bool CPictureAndTextScene::LoadBookFile(const char* sectionName, bool blankPages) {
    const std::string path = BookPath();
    std::vector<std::uint8_t> bytes;
    if (!GlobalDataPack().ReadEntry(WideFromUtf8(path), bytes)) {
        m_failure = path + ": not in the pack";
        return false;
    }
    // Parsed here rather than through XmlDocument: the game reports a broken book once, with
    // the reason kept here, when it cannot start.
    TiXmlDocument document;
    // The view points into bytes without copying, so bytes must stay unchanged while the parser
    // reads it.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string failure;
    const bool parsed = ParseXmlText(document, text, path, TIXML_DEFAULT_ENCODING, &failure);
    const TiXmlElement* root = document.RootElement();
    if (!parsed || !root) {
        // A document can parse and still have no root element; the parser gives no reason for that
        // case, so one is written here.
        m_failure = path + ": " + (parsed ? "malformed XML (no root element, line 0)" : failure);
        return false;
    }
    // A book without its section stays empty.
    const TiXmlElement* section = root->FirstChildElement(sectionName);
    // LoadBook also returns false for a null section, but without setting a reason, so a missing
    // section must be caught before the call. On other failures LoadSectionFont has set the
    // reason, and the path is added in front.
    if (section && !LoadBook(section, blankPages)) {
        m_failure = path + ": " + m_failure;
        return false;
    }
    return true;
}

bool CPictureAndTextScene::LoadSectionFont(const TiXmlElement* section, const char* attribute, EFont& font) {
    // A font the section does not name is no failure; the font object is left as it was.
    if (!section->Attribute(attribute))
        return true;
    const std::u16string name = XmlAttributeUtf8(section, attribute);
    if (!font.Load(name)) {
        m_failure = std::string("<") + section->Value() + "> names the font \"" + Utf8FromWide(name) + "\" (" +
                    attribute + "), which cannot be loaded";
        return false;
    }
    font.SetColor(0xFF000000u, true);
    font.SetLetterSpacing(1);
    return true;
}

bool CPictureAndTextScene::LoadBook(const TiXmlElement* section, bool blankPages) {
    if (!section)
        return false;
    // The fonts come before the pages because ReadPage already wraps texts with the main font's
    // widths. The first failure stops the reading before a page is added.
    if (!LoadSectionFont(section, "font", m_mainFont) || !LoadSectionFont(section, "font_title", m_titleFont) ||
        !LoadSectionFont(section, "font_title_bold", m_boldFont))
        return false;
    for (const TiXmlElement* element = section->FirstChildElement("page"); element;
         element = element->NextSiblingElement("page")) {
        // Pages are appended to those already held, so a second call extends the book rather than
        // replacing it.
        m_pages.push_back(ReadPage(element));
        // The blank page keeps each page read on the left of its spread: in a book that starts
        // empty, three page elements fill indexes 0, 2 and 4, with blanks at 1, 3 and 5.
        if (blankPages) {
            DiaryPage blank;
            blank.mainFont = &m_mainFont;
            m_pages.push_back(std::move(blank));
        }
    }
    return true;
}

DiaryPage CPictureAndTextScene::ReadPage(const TiXmlElement* element) {
    DiaryPage page;
    // The page points to this scene's own font, so it must not be used after the scene is gone.
    page.mainFont = &m_mainFont;
    const TiXmlElement* pictures = element->FirstChildElement("pictures");
    for (const TiXmlElement* item = pictures ? pictures->FirstChildElement("picture") : nullptr; item;
         item = item->NextSiblingElement("picture")) {
        DiaryPicture picture;
        // Only the file name is kept here; CreateSpreadPictures makes the object later.
        picture.fileName = XmlAttributeUtf8(item, "filename");
        ReadEventList(item->FirstChildElement("event_list"), &picture.terms, true);
        // An entry without terms is active from the start; the others wait for ActivateEntries.
        picture.active = picture.terms.empty();
        page.pictures.push_back(std::move(picture));
    }
    const TiXmlElement* texts = element->FirstChildElement("texts");
    for (const TiXmlElement* item = texts ? texts->FirstChildElement("text") : nullptr; item;
         item = item->NextSiblingElement("text"))
        PlaceText(ReadText(item), page);
    return page;
}

DiaryText CPictureAndTextScene::ReadText(const TiXmlElement* element) const {
    DiaryText text;
    const bool hasTitle = element->Attribute("title") != nullptr;
    const bool hasBoldTitle = element->Attribute("title_bold") != nullptr;
    // The three forms exclude each other: a title attribute wins over text, and text over add_text
    // paragraphs. The position, step, width and terms below are read for all of them.
    if (hasTitle || hasBoldTitle) {
        text.isTitle = true;
        if (hasTitle)
            text.lines = TextLines(element, "title");
        if (hasBoldTitle) {
            text.boldTitle = ETextTable::Instance().GetText(XmlAttributeUtf8(element, "title_bold"));
            text.hasBoldTitle = true;
            // DrawText draws the bold title during its pass over the first line. Without this
            // empty line, a text that has only a bold title would have no lines and would not be
            // drawn.
            text.lines.emplace_back();
        }
        if (element->Attribute("align_to_center_x")) {
            text.centred = true;
            text.centreX = XmlAttributeFloat(element, "align_to_center_x", 0.0f);
        }
    } else if (element->Attribute("text")) {
        text.lines = TextLines(element, "text");
    } else if (const TiXmlElement* paragraphs = element->FirstChildElement("add_text")) {
        for (const TiXmlElement* item = paragraphs->FirstChildElement("text"); item;
             item = item->NextSiblingElement("text")) {
            DiaryTextSegment segment;
            // Here one id gives a whole paragraph, and its text is split into lines. In TextLines
            // it is the attribute that is split, and each id gives one line.
            SplitLines(ETextTable::Instance().GetText(XmlAttributeUtf8(item, "text")), segment.lines);
            if (item->Attribute("pos_x")) {
                segment.hasX = true;
                segment.x = XmlAttributeFloat(item, "pos_x", 0.0f);
            }
            if (item->Attribute("width")) {
                segment.hasWidth = true;
                segment.width = XmlAttributeInt(item, "width", 0);
            }
            segment.bold = item->Attribute("font_bold") != nullptr;
            text.segments.push_back(std::move(segment));
        }
    }
    text.x = XmlAttributeFloat(element, "pos_x", 0.0f);
    text.y = XmlAttributeFloat(element, "pos_y", 0.0f);
    text.offsetX = XmlAttributeFloat(element, "offset_x", 0.0f);
    text.offsetY = XmlAttributeFloat(element, "offset_y", 15.0f);
    // A missing width reads as 0, which tells PlaceText to keep the lines unwrapped.
    text.width = XmlAttributeInt(element, "width", 0);
    ReadEventList(element->FirstChildElement("event_list"), &text.terms, true);
    text.active = text.terms.empty();
    return text;
}

void CPictureAndTextScene::PlaceText(DiaryText text, DiaryPage& page) {
    // Paragraphs are laid out whatever the text's own width is, since each segment brings its own;
    // the width decides only for texts without segments.
    if (text.width == 0 && text.segments.empty())
        page.texts.push_back(std::move(text));
    else if (!text.segments.empty())
        LayOutParagraphs(text, page);
    else if (text.width > 0)
        Wrap(text, page);
    // A negative width drops the text.
}

void CPictureAndTextScene::LayOutParagraphs(const DiaryText& text, DiaryPage& page) {
    float y = text.y;
    for (const DiaryTextSegment& segment : text.segments) {
        // The copy carries over the terms, active flag and step, so each paragraph becomes an
        // entry of its own that appears under the same conditions as the whole text. Its lines are
        // cleared to hold only this paragraph's.
        DiaryText copy = text;
        copy.segments.clear();
        copy.lines.clear();
        copy.lineStyles.clear();
        for (const std::u16string& line : segment.lines) {
            // A width the font refuses (not above 0) leaves the line as it is.
            if (segment.hasWidth && m_mainFont.WrapText(static_cast<float>(segment.width), line, &copy.lines, true))
                copy.lineStyles.resize(copy.lines.size(), DiaryText::kStyleMain);
            else {
                copy.lines.push_back(line);
                // Bold applies only to a paragraph without a width; one with a width is in the
                // main font, even when its line could not be wrapped.
                copy.lineStyles.push_back(segment.bold && !segment.hasWidth ? DiaryText::kStyleBold
                                                                            : DiaryText::kStyleMain);
            }
        }
        if (segment.hasX)
            copy.x = segment.x;
        copy.y = y;
        // The next paragraph starts one step below the last line of this one: from y 100 with a
        // step of 15, three lines stand at 100, 115 and 130, and the next paragraph begins at 145.
        y += static_cast<float>(copy.lines.size()) * text.offsetY;
        page.texts.push_back(std::move(copy));
    }
}

void CPictureAndTextScene::Wrap(const DiaryText& text, DiaryPage& page) {
    // Every line is wrapped in turn, each resulting line becoming a text of its own below the last.
    float y = text.y;
    for (const std::u16string& line : text.lines) {
        std::vector<std::u16string> wrapped;
        // PlaceText calls this only for a width above 0, so the result of the wrap is not tested.
        m_mainFont.WrapText(static_cast<float>(text.width), line, &wrapped, false);
        for (std::u16string& one : wrapped) {
            DiaryText copy = text;
            copy.segments.clear();
            copy.lines = {std::move(one)};
            copy.lineStyles = {DiaryText::kStyleMain};
            copy.y = y;
            // The step runs on across the source lines: from y 200 with a step of 15, a line
            // wrapped in two takes 200 and 215, and the next source line starts at 230. Each copy
            // holds a single line, so DrawText adds no step of its own.
            y += text.offsetY;
            page.texts.push_back(std::move(copy));
        }
    }
}
