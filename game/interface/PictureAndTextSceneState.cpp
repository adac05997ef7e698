// A diary book's saved state, "tag_data": the page counts and, per opened page, which entries
// are active and seen, in the order of the entries after the layout.
#include "game/interface/PictureAndTextScene.h"

#include "engine/data/Log.h"
#include "engine/data/NumberText.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes active, then seen, as 0 or 1 and closes each entry with a comma and a blank. Two entries,
// the first active but unseen and the second both, give "1 0, 1 1, ", and an empty list gives an
// empty string. ReadStates depends on this order.
template <typename Entry> std::string States(const std::vector<Entry>& entries) {
    std::string states;
    for (const Entry& entry : entries) {
        states += entry.active ? "1 " : "0 ";
        states += entry.seen ? "1, " : "0, ";
    }
    return states;
}

// InsertEndChild stores a copy of the element, so the local one may go out of scope, but its
// attribute has to be set before the call.
void AppendStates(TiXmlElement& page, const char* name, const std::string& states) {
    TiXmlElement element(name);
    element.SetAttribute("states", states.c_str());
    page.InsertEndChild(element);
}

// Entries in order take the fields between commas, two integers each (missing ones are 0).
// The blank after the last comma is no field; entries without a field keep their values.
template <typename Entry> void ReadStates(const TiXmlElement* parent, const char* name, std::vector<Entry>& entries) {
    const TiXmlElement* element = parent ? parent->FirstChildElement(name) : nullptr;
    std::string states = XmlAttributeNarrow(element, "states");
    if (states.size() > CPictureAndTextScene::kMaxStatesChars) {
        engine::LogWarning("saved diary: a \"states\" value (line %d) longer than %zu characters is cut there",
                           element->Row(), CPictureAndTextScene::kMaxStatesChars);
        // The cut may fall inside a field, whose remainder is then read as it stands: "1 1" cut
        // after its first digit reads as active and not seen.
        states.resize(CPictureAndTextScene::kMaxStatesChars);
    }
    std::size_t start = 0;
    for (Entry& entry : entries) {
        // When the last field ran to the end of the text, start is one past its size, and substr
        // would throw for such a position.
        if (start > states.size())
            break;
        std::size_t end = states.find(',', start);
        if (end == std::string::npos)
            end = states.size();
        const std::string field = states.substr(start, end - start);
        // Only the last piece may be dropped as blank. In "1 0,,1 1" the empty middle field still
        // belongs to the second entry and clears both its flags.
        if (end == states.size() && field.find_first_not_of(" \t\r\n") == std::string::npos)
            break;
        start = end + 1;
        int active = 0;
        int seen = 0;
        // The returned count marks where the search for the second number begins; at 0 there is no
        // first number and the second is not tried.
        const std::size_t taken = number_text::ReadInt(field, active);
        if (taken > 0)
            number_text::ReadInt(std::string_view(field).substr(taken), seen);
        entry.active = active != 0;
        entry.seen = seen != 0;
    }
}

} // namespace

// Gives back a value within low and high unchanged, otherwise the nearer of the two, with a
// warning. The element must not be null, because its row is logged, and low must not exceed high.
int CPictureAndTextScene::BoundPage(const TiXmlElement* element, const char* name, int value, int low, int high) const {
    if (value >= low && value <= high)
        return value;
    const int bounded = std::clamp(value, low, high);
    engine::LogWarning("saved diary: \"%s\" %d (line %d) is beyond the book (%d pages); read as %d", name, value,
                       element->Row(), GetPageCount(), bounded);
    return bounded;
}

// The four page numbers are written as they are, but entry states only for pages already opened.
// LoadState takes the "tag_data" element made here, not the parent passed in.
bool CPictureAndTextScene::SaveState(TiXmlElement* parent) const {
    if (!parent)
        return false;
    TiXmlElement tag("tag_data");
    tag.SetAttribute("opened_page", m_opened);
    tag.SetAttribute("showed_page", m_showed);
    tag.SetAttribute("current_page", m_currentPage);
    tag.SetAttribute("last_opened_page", m_lastOpened);
    TiXmlElement opened("opened_pages");
    // m_opened may be one more than the page count: a book of 5 pages can have 6 opened, and then
    // 5 are written.
    const int end = std::min(GetPageCount(), m_opened);
    for (int i = 0; i < end; ++i) {
        const DiaryPage& page = m_pages[static_cast<std::size_t>(i)];
        TiXmlElement element("page");
        AppendStates(element, "pictures", States(page.pictures));
        AppendStates(element, "texts", States(page.texts));
        opened.InsertEndChild(element);
    }
    // The insert copies the whole subtree, so the pages must be complete before this line and the
    // tag before it goes into the parent.
    tag.InsertEndChild(opened);
    return parent->InsertEndChild(tag) != nullptr;
}

// An absent attribute leaves the member as it was. The page numbers are replaced before
// "opened_pages" is looked for, so they can have changed even when the result is false.
bool CPictureAndTextScene::LoadState(const TiXmlElement* element) {
    if (!element)
        return false;
    m_opened = XmlAttributeInt(element, "opened_page", m_opened);
    m_showed = XmlAttributeInt(element, "showed_page", m_showed);
    m_currentPage = XmlAttributeInt(element, "current_page", m_currentPage);
    m_lastOpened = XmlAttributeInt(element, "last_opened_page", m_lastOpened);
    // Opening counts pages by spreads, so an odd book opens one page past its last.
    const int openable = (GetPageCount() + 1) / 2 * 2;
    // For 5 pages openable is 6 / 2 * 2 = 6; for 4 pages it is 5 / 2 * 2 = 4, by integer division.
    // A saved 9 in the 5-page book thus becomes 6.
    m_opened = BoundPage(element, "opened_page", m_opened, 0, openable);
    m_showed = BoundPage(element, "showed_page", m_showed, 0, openable);
    m_lastOpened = BoundPage(element, "last_opened_page", m_lastOpened, -1, openable);
    // This is a page index and not a count, so the page count itself is already out of range. A
    // bad value becomes -1 instead of the nearest page.
    if (m_currentPage < -1 || m_currentPage >= GetPageCount()) {
        engine::LogWarning(
            "saved diary: \"current_page\" %d (line %d) is not a page of the book (%d pages); read as -1",
            m_currentPage, element->Row(), GetPageCount());
        m_currentPage = -1;
    }
    const TiXmlElement* opened = element->FirstChildElement("opened_pages");
    if (!opened)
        return false;
    // Saved pages are matched to the book's pages by position alone. Surplus saved pages are
    // ignored, and book pages without a saved one keep their states.
    std::size_t index = 0;
    for (const TiXmlElement* page = opened->FirstChildElement("page"); page && index < m_pages.size();
         page = page->NextSiblingElement("page"), ++index) {
        ReadStates(page, "pictures", m_pages[index].pictures);
        ReadStates(page, "texts", m_pages[index].texts);
    }
    // Comes after the bounds check and the entry states, so that the spread is made from the
    // loaded values; the page passed may be -1.
    CreateSpreadPictures(m_currentPage);
    SetArrows();
    return true;
}
