#include "tests/e2e/DemoLevelScene.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/graphics/TextureManager.h"

#include <memory>

bool DemoLevelScene::Init() {
    log.push_back("init");
    deferredDuringInit = GlobalTextureManager().IsDeferredLoading();
    if (!GameScene::LoadDialogResources(kParamFile))
        return false;
    EQelDialogScene::SetDialogMode(0, true);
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

void RegisterDemoLevel(int sceneId) {
    SceneRegistry::Instance().Register(sceneId, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<DemoLevelScene>());
    });
}
