/*
 * Shows scrolling credits between two mask pictures. Init loads the texts and pictures and reads
 * the credits file from the data pack; LoadCredits turns its elements into m_lines, and
 * RestartCredits gives each line a fixed offset from a common origin. Update then moves only that
 * origin, and Render adds the offsets to it, draws the lines inside the window and restarts the
 * scroll once the last line has passed the top.
 */
#include "game/frontend/MMAuthorsScene.h"

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/Font.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/MenuFiles.h"

#include <cmath>
#include <vector>

namespace {
constexpr const char* kCreditsFile = "data/scr_eng/mainmenu_authors.xml";
constexpr float kSeparatorAdvance = 10.0f;
constexpr float kSpaceAdvance = 30.0f;
constexpr float kBigAdvance = 24.0f;
constexpr float kSmallAdvance = 34.0f;
} // namespace

CMMAuthorsScene::~CMMAuthorsScene() = default;

bool CMMAuthorsScene::Init() {
    // AddText and LoadCredits look their texts up in this table, so it is loaded before either can
    // run.
    ETextTable::Instance().Load(menufiles::kLanguage, u"mainmenu_authors_texts.xml");
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    // These three stay out of LoadScreen's lists because Render draws them itself: the separator
    // at moving positions, the masks after the credits.
    m_separator = CreateObject(u"mainmenu/authors/cobj_02.xml");
    m_upperMask = CreateObject(u"mainmenu/authors/front_up.xml");
    m_lowerMask = CreateObject(u"mainmenu/authors/front_down.xml");
    LoadScreen(u"mainmenu/authors/im_00.xml", {u"mainmenu/authors/cobj_00.xml", u"mainmenu/authors/cobj_01.xml"},
               {u"mainmenu/authors/cobj_00_light.xml"});

    // The credits come from the pack only.
    std::string entry = kCreditsFile;
    std::vector<std::uint8_t> bytes;
    // Returning here leaves m_running false, so Update never moves the origin and there are no
    // lines to draw.
    if (!GlobalDataPack().ReadEntryNarrow(entry, bytes)) {
        engine::LogWarning("%s: credits file missing from the pack; the credits show no text", kCreditsFile);
        return false;
    }
    XmlDocument document;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (document.Parse(text, kCreditsFile, TIXML_ENCODING_UTF8))
        LoadCredits(document.Root("authors"));
    // Must follow LoadCredits, since the offsets are computed from m_lines.
    RestartCredits();
    return true;
}

bool CMMAuthorsScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    // The value carries font, colour and position, while param is the id of the text; other names
    // are accepted and ignored.
    if (name == "authors_title" || name == "authors_button_return") {
        const CaptionValue caption = ParseCaptionValue(value);
        AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), true);
    }
    return true;
}

void CMMAuthorsScene::LoadCredits(const TiXmlElement* authors) {
    if (authors == nullptr)
        return;
    // Read before the lines, because each line copies one of these pointers. Without this element
    // both stay null and text lines take no room.
    if (const TiXmlElement* fonts = authors->FirstChildElement("fonts")) {
        m_bigFont = frontend::MenuFontNarrow(XmlAttributeNarrow(fonts, "big"));
        m_smallFont = frontend::MenuFontNarrow(XmlAttributeNarrow(fonts, "small"));
    }
    const TiXmlElement* text = authors->FirstChildElement("text");
    if (text == nullptr)
        return;
    for (const TiXmlElement* element = text->FirstChildElement("line"); element;
         element = element->NextSiblingElement("line")) {
        CreditsLine line;
        // A separator attribute wins over space, and either one means that font and text are not
        // read.
        if (element->Attribute("separator")) {
            line.separator = true;
        } else if (element->Attribute("space")) {
            line.space = true;
        } else {
            const std::string font = XmlAttributeNarrow(element, "font");
            // Any other font name leaves line.font null, so the line is kept but neither drawn nor
            // given height.
            if (font == "small") {
                line.font = m_smallFont;
            } else if (font == "big") {
                line.font = m_bigFont;
                line.big = true;
            }
            line.text = ETextTable::Instance().GetText(XmlAttributeUtf8(element, "text"));
        }
        m_lines.push_back(std::move(line));
    }
}

void CMMAuthorsScene::RestartCredits() {
    m_offsets.clear();
    float y = 0.0f;
    // Each line records y before adding its own height. Big, small, separator and one more line
    // get the offsets 0, 24, 58 and 68.
    for (const CreditsLine& line : m_lines) {
        m_offsets.push_back({0.0f, y});
        if (line.separator)
            y += kSeparatorAdvance;
        else if (line.space)
            y += kSpaceAdvance;
        else if (line.font)
            y += line.big ? kBigAdvance : kSmallAdvance;
    }
    m_running = true;
    // Restarting needs no clock: -1 makes the next Update take its own time as the start. This
    // lets Render restart the scroll too.
    m_startTime = -1;
    m_origin = kOrigin;
}

int CMMAuthorsScene::HandleMessage(int message, int parameter) {
    if (message == 0)
        RestartCredits();
    return CMMBaseScene::HandleMessage(message, parameter);
}

void CMMAuthorsScene::Update(std::uint32_t now) {
    CMMBaseScene::Update(now);
    if (!m_running)
        return;
    if (m_startTime == -1)
        m_startTime = static_cast<int>(now);
    const float elapsed = static_cast<float>(static_cast<int>(now) - m_startTime);
    // Computed from the whole elapsed time rather than step by step, so the speed does not depend
    // on the frame rate. After 4000 ms y is 588 - 100 = 488.
    m_origin.y = kOrigin.y - elapsed * kPixelsPerSecond / 1000.0f;
}

void CMMAuthorsScene::Render(const SpriteHolder& holder) {
    CMMBaseScene::Render(holder);
    const std::size_t count = m_offsets.size();
    for (std::size_t i = 0; i < count && i < m_lines.size(); ++i) {
        const PointF p{m_origin.x + m_offsets[i].x, m_origin.y + m_offsets[i].y};
        // Offsets never decrease, so once the last line is above the window all the others are
        // too. The restart rebuilds m_offsets and moves m_origin, which makes p stale; hence the
        // break, and the next frame starts afresh.
        if (p.y < kWindowTop) {
            if (i + 1 == m_lines.size()) {
                RestartCredits();
                break;
            }
            continue;
        }
        // Later lines lie no higher, so none of them can be visible. The origin starts at 588, 5
        // pixels below this limit, so the first line appears after about 200 ms.
        if (p.y > kWindowBottom)
            break;
        const CreditsLine& line = m_lines[i];
        if (line.separator) {
            // One picture serves every separator line: it is moved to whole pixels and drawn again
            // for each.
            if (EAniObject* separator = GetAniObject(m_separator)) {
                separator->SetPosition(std::trunc(p.x), std::trunc(p.y));
                separator->Draw(holder);
            }
        } else if (line.font) {
            line.font->SetColor(0xFF000000u, true);
            // Switched on for this draw alone and off right after, since the font is held by
            // pointer and other texts may use it.
            line.font->SetSubpixelY(true);
            line.font->DrawText(holder, line.text, {p.x - line.font->GetTextWidth(line.text) / 2.0f, p.y}, 0);
            line.font->SetSubpixelY(false);
        }
    }
    // Drawn last to lie over the credits, because the window test looks only at a line's y and not
    // at its height.
    DrawObject(holder, m_upperMask);
    DrawObject(holder, m_lowerMask);
}
