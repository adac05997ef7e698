/*
 * Builds the in-game menu's main and exit screens from their picture lists and the shared
 * parameter file, and gives both the same message-driven fading. Each screen picks its own
 * captions out of that file by key and passes over the other entries. When a fade ends the screen
 * publishes its own event number, by which the menu scene learns that a closing fade is over.
 */
#include "game/frontend/IGMenuScreens.h"

#include "engine/data/Strings.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/MenuFiles.h"

#include <initializer_list>

namespace {

// Captions are added in the order in which the entries arrive, not in the order of the keys, so
// whoever addresses a caption by index depends on the file's order.
void AddCaptionIfOneOf(CMMBaseScene& screen, const std::string& name, const std::string& value,
                       const std::string& param, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (name == key) {
            const CaptionValue caption = ParseCaptionValue(value);
            screen.AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), true);
            return;
        }
    }
}

} // namespace

// The parameter packs two values: kFadeOut is 76800, whose low byte 0 is the alpha and whose upper
// part, 76800 >> 8, is 300 ms. Alpha and fade messages still go on to the base class afterwards;
// for the closing question the base's answer is replaced by 1 or 0.
int CIGFadingScreen::HandleMessage(int message, int parameter) {
    switch (message) {
    case kMsgSetAlpha:
        SetAlpha(static_cast<std::uint8_t>(parameter & 0xFF));
        break;
    case kMsgFade:
        FadeTo(static_cast<std::uint8_t>(parameter & 0xFF), static_cast<std::uint32_t>(parameter) >> 8);
        break;
    case kMsgIsClosing:
        CMMBaseScene::HandleMessage(message, parameter);
        return IsClosing() ? 1 : 0;
    default:
        break;
    }
    return CMMBaseScene::HandleMessage(message, parameter);
}

void CIGFadingScreen::OnFadeFinished() {
    PublishEvent(FadeFinishedEvent());
}

CIGMainScene::~CIGMainScene() = default;

bool CIGMainScene::Init() {
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    LoadScreen(u"mainmenu/ingame/main/im_00.xml",
               {u"mainmenu/ingame/main/cobj_01.xml", u"mainmenu/ingame/main/cobj_02.xml",
                u"mainmenu/ingame/main/cobj_03.xml", u"mainmenu/ingame/main/cobj_04.xml"},
               {u"mainmenu/ingame/main/cobj_01_light.xml", u"mainmenu/ingame/main/cobj_02_light.xml",
                u"mainmenu/ingame/main/cobj_03_light.xml"});
    return true;
}

bool CIGMainScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    AddCaptionIfOneOf(*this, name, value, param, {"ingame_main_return", "ingame_main_options", "ingame_main_exit"});
    return true;
}

CIGExitScene::~CIGExitScene() = default;

bool CIGExitScene::Init() {
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    LoadScreen(u"mainmenu/ingame/exit/im_00.xml",
               {u"mainmenu/ingame/exit/cobj_00.xml", u"mainmenu/ingame/exit/cobj_01.xml"},
               {u"mainmenu/ingame/exit/cobj_00_light.xml", u"mainmenu/ingame/exit/cobj_01_light.xml"});
    return true;
}

bool CIGExitScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    AddCaptionIfOneOf(*this, name, value, param,
                      {"ingame_exit_title", "ingame_exit_title1", "ingame_exit_no", "ingame_exit_yes"});
    return true;
}

// Other kinds are refused with -1 before they can reach the base class's message handling.
int CIGExitScene::OnCommand(int kind, int value, std::u16string_view) {
    if (kind < kMsgSetAlpha || kind > kMsgIsClosing)
        return -1;
    return HandleMessage(kind, value);
}
