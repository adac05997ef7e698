/*
 * Builds the main menu's first screen and draws the player's name over it. Init reads the shared
 * parameter file, whose entries arrive one by one in OnParam and become either button captions or
 * the font and place of the name. The name is kept with half its width, which MeasureName must
 * refresh whenever the name or the font changes.
 */
#include "game/frontend/MMMainScene.h"

#include "engine/data/Strings.h"
#include "engine/scene/Font.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/MenuFiles.h"

#include <cmath>

CMMMainScene::~CMMMainScene() = default;

bool CMMMainScene::Init() {
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    LoadScreen(u"mainmenu/main/im_00.xml",
               {u"mainmenu/main/cobj_00.xml", u"mainmenu/main/cobj_01.xml", u"mainmenu/main/cobj_02.xml",
                u"mainmenu/main/cobj_03.xml", u"mainmenu/main/cobj_04.xml"},
               {u"mainmenu/main/cobj_00_light.xml", u"mainmenu/main/cobj_01_light.xml",
                u"mainmenu/main/cobj_02_light.xml", u"mainmenu/main/cobj_03_light.xml",
                u"mainmenu/main/cobj_04_light.xml"});
    return true;
}

bool CMMMainScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    const CaptionValue caption = ParseCaptionValue(value);
    if (name == "main_current_profile") {
        // Shown only until the host hands over a player's name, so it is taken as written.
        m_nameFont = frontend::MenuFont(WideFromUtf8(caption.font));
        m_name = WideFromUtf8(param);
        m_namePosition = {static_cast<float>(caption.x), static_cast<float>(caption.y)};
        MeasureName();
        return true;
    }
    // Only these entries become captions; other names are passed over, and the result is still
    // true.
    for (const char* key : {"main_change_player_title", "main_start_game", "main_options", "main_authors", "main_exit"})
        if (name == key)
            AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), true);
    return true;
}

// May come before or after the font is known, since OnParam measures again once it has the font.
// An OnParam call for the name entry replaces a name set earlier.
void CMMMainScene::SetProfileName(const std::u16string& name) {
    m_name = name;
    MeasureName();
}

void CMMMainScene::MeasureName() {
    // The fraction is cut off to keep the offset in whole pixels: a width of 101 gives 50, not
    // 50.5.
    if (m_nameFont)
        m_halfWidth = std::trunc(m_nameFont->GetTextWidth(m_name) / 2.0f);
}

void CMMMainScene::Render(const SpriteHolder& holder) {
    CMMBaseScene::Render(holder);
    if (!m_nameFont)
        return;
    // The name keeps full strength whatever the screen's alpha.
    const PointF at{m_namePosition.x - m_halfWidth, m_namePosition.y};
    // The black copy goes first, one pixel right and down, so that the white name lies over its
    // own shadow.
    m_nameFont->SetColor(0xFF000000u, true);
    m_nameFont->DrawText(holder, m_name, {at.x + 1.0f, at.y + 1.0f}, 0);
    m_nameFont->SetColor(0xFFFFFFFFu, true);
    m_nameFont->DrawText(holder, m_name, at, 0);
}
