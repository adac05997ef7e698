#include "tests/e2e/DemoLevelScene.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/TextureManager.h"

#include <memory>

#include <tinyxml.h>

bool DemoLevelScene::Init() {
    log.push_back("init");
    deferredDuringInit = GlobalTextureManager().IsDeferredLoading();
    if (!GameScene::LoadDialogResources(kParamFile))
        return false;
    EQelDialogScene::SetDialogMode(0, true);
    // The level's own objects are recorded, so that the save keeps how they look.
    SetRecordUserObjects(true);
    flag = AddAniObjectAndPlay(kFlagFile, 0);
    AddToUpdateList(flag);
    SetRecordUserObjects(false);
    return true;
}

bool DemoLevelScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    EMinigameHelpScene::OnParam(name, value, param);
    return GameScene::ReadInitParam(name, value, param);
}

int DemoLevelScene::OnMessage(int message, int parameter) {
    log.push_back("message " + std::to_string(message) + " " + std::to_string(parameter));
    return GameScene::OnMessage(message, parameter);
}

void DemoLevelScene::OnBecameCurrent() {
    log.push_back("current");
}

void DemoLevelScene::Render(const SpriteHolder& holder) {
    GameScene::Render(holder);
    DrawFadeAndMenu(holder);
}

bool DemoLevelScene::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", stage);
    PushSaveInt(lastScreen);
    PushSaveInt(flagSeen ? 1 : 0);
    PushSaveBoolArray(screensSeen.data(), static_cast<int>(screensSeen.size()));
    return true;
}

bool DemoLevelScene::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    stage = XmlAttributeInt(element, "state", stage);
    PopSaveInt(&lastScreen);
    PopSaveBool(&flagSeen);
    PopSaveBoolArray(screensSeen.data(), static_cast<int>(screensSeen.size()));
    return true;
}

void DemoLevelScene::DrawOverBackground(const SpriteHolder& holder) {
    const std::u16string* screen = GetCurrentScreenId();
    if (!screen)
        return;
    const std::u16string_view screens[] = {u"id_room", u"id_shelf", u"id_yard"};
    for (std::size_t i = 0; i < screensSeen.size(); ++i) {
        if (*screen == screens[i]) {
            screensSeen[i] = 1;
            lastScreen = static_cast<int>(i);
        }
    }
    if (*screen == u"id_yard") {
        flagSeen = true;
        DrawObject(holder, flag);
    }
}

void RegisterDemoLevel(int sceneId) {
    SceneRegistry::Instance().Register(sceneId, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<DemoLevelScene>());
    });
}
