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
    // A level started afresh saves at once and then every five minutes; one restored from a save
    // never saves by the timer.
    if (!IsIntroSuppressed()) {
        autoSave.Subscribe(CAutoSaveHelper::kEventSave, this);
        autoSave.RequestSave();
    }
    return true;
}

void DemoLevelScene::Update(std::uint32_t now) {
    GameScene::Update(now);
    m_now = now;
    autoSave.Tick(static_cast<int>(now), CanOpenInGameMenu(IsInteractionAllowed() && !IsInGameMenuOpen()));
}

bool DemoLevelScene::OnEvent(void* sender, event_system::CEvent* event) {
    if (sender == static_cast<void*>(&autoSave) && event && event->m_type == CAutoSaveHelper::kEventSave) {
        autosaves.push_back(m_now);
        SaveGame(nullptr, 0);
        return true;
    }
    return GameScene::OnEvent(sender, event);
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
