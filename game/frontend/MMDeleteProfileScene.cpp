/*
 * Shows the delete question with the name of the profile in it. Init takes the captions and the
 * look of the name from the params file through OnParam; the host then passes the name to
 * SetProfileName, which works out the shift that centres it, and Render draws it over the rest of
 * the screen. Init has to come first, because the name can only be measured with the font it
 * loads.
 */
#include "game/frontend/MMDeleteProfileScene.h"

#include "engine/data/Strings.h"
#include "engine/scene/Font.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/MenuFiles.h"

namespace {
constexpr std::string_view kDeletePrefix = "delete_profile_";
} // namespace

CMMDeleteProfileScene::~CMMDeleteProfileScene() = default;

bool CMMDeleteProfileScene::Init() {
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    LoadScreen(u"mainmenu/delete_player/im_00.xml",
               {u"mainmenu/delete_player/cobj_00.xml", u"mainmenu/delete_player/cobj_01.xml",
                u"mainmenu/delete_player/cobj_02.xml"},
               {u"mainmenu/delete_player/cobj_00_light.xml", u"mainmenu/delete_player/cobj_01_light.xml"});
    return true;
}

bool CMMDeleteProfileScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    if (!name.starts_with(kDeletePrefix))
        return true;
    const CaptionValue caption = ParseCaptionValue(value);
    if (name == "delete_profile_text") {
        m_nameFont = frontend::MenuFont(WideFromUtf8(caption.font));
        m_namePosition = {static_cast<float>(caption.x), static_cast<float>(caption.y)};
        m_nameColour = caption.colour;
        return true;
    }
    AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), true);
    return true;
}

void CMMDeleteProfileScene::SetProfileName(const std::u16string& name) {
    m_name = name;
    // Half the width to the left: a name 120 wide gets -60, so with a position of 500 it starts at
    // 440.
    if (m_nameFont)
        m_offset.x = -m_nameFont->GetTextWidth(m_name) / 2.0f;
}

void CMMDeleteProfileScene::Render(const SpriteHolder& holder) {
    CMMBaseScene::Render(holder);
    if (!m_nameFont)
        return;
    m_nameFont->SetColor(m_nameColour, true);
    m_nameFont->DrawText(holder, m_name, {m_namePosition.x + m_offset.x, m_namePosition.y + m_offset.y}, 0);
}
