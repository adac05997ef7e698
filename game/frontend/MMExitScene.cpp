/*
 * Builds a confirmation screen: Init reads its captions from the shared params file through
 * OnParam and then loads its pictures and two buttons.
 */
#include "game/frontend/MMExitScene.h"

#include "engine/data/Strings.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/MenuFiles.h"

CMMExitScene::~CMMExitScene() = default;

bool CMMExitScene::Init() {
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    LoadScreen(u"mainmenu/exit/im_00.xml",
               {u"mainmenu/exit/cobj_00.xml", u"mainmenu/exit/cobj_01.xml", u"mainmenu/exit/cobj_02.xml"},
               {u"mainmenu/exit/cobj_01_light.xml", u"mainmenu/exit/cobj_02_light.xml"});
    return true;
}

bool CMMExitScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    // Whole names are compared, not a prefix, so a further caption in the file shows up only once
    // its name is added here.
    if (name == "exit_title" || name == "exit_button_no" || name == "exit_button_yes") {
        const CaptionValue caption = ParseCaptionValue(value);
        AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), true);
    }
    return true;
}
