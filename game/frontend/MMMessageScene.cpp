/*
 * Shows a message as a stack of centred lines on a panel with one button. Init reads the font,
 * place and colour for the message and adds the button's caption, then notes how many captions the
 * layout has. SetMessage relies on that count to replace its own lines and keep the rest, so Init
 * has to run first.
 */
#include "game/frontend/MMMessageScene.h"

#include "engine/data/Strings.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/Font.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/MenuFiles.h"

#include <cmath>

CMMMessageScene::~CMMMessageScene() = default;

bool CMMMessageScene::Init() {
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    LoadScreen(u"mainmenu/exit/im_00.xml", {u"mainmenu/exit/cobj_02.xml"}, {u"mainmenu/exit/cobj_02_light.xml"});
    // Taken after the parameters are loaded, so that the button's caption falls before the mark
    // and survives each SetMessage.
    m_firstLine = m_texts.size();
    return true;
}

bool CMMMessageScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    const CaptionValue caption = ParseCaptionValue(value);
    if (name == "message_text") {
        m_font = frontend::MenuFont(WideFromUtf8(caption.font));
        m_x = BoundCaptionCoordinate(u"message_text", "x", caption.x, ERenderWindow::kLogicalWidth);
        m_y = BoundCaptionCoordinate(u"message_text", "y", caption.y, ERenderWindow::kLogicalHeight);
        m_colour = caption.colour;
    } else if (name == "message_button_ok") {
        AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), true);
    }
    return true;
}

bool CMMMessageScene::SetMessage(std::u16string_view text) {
    // The old lines go before the font is checked, so a false result also leaves no earlier
    // message on screen.
    m_texts.resize(m_firstLine);
    m_lines.clear();
    if (m_font == nullptr)
        return false;
    m_font->WrapText(kWrapWidth, text, &m_lines, false);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        MenuText line;
        line.font = m_font;
        line.colour = m_colour;
        line.text = m_lines[i];
        // Placed as the layout's own centred captions are.
        line.x = std::trunc(static_cast<float>(m_x) - m_font->GetTextWidth(line.text) / 2.0f);
        // With m_y at 300 the first line stands at 290, the second at 320 and the third at 350.
        line.y = static_cast<float>(m_y + static_cast<int>(i) * kLineStep - 10);
        m_texts.push_back(std::move(line));
    }
    return true;
}
