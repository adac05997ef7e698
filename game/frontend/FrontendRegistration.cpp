#include "game/frontend/FrontendRegistration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/frontend/MainMenuScene.h"

namespace game {

void RegisterFrontendModule() {
    SceneRegistry::Instance().Register(kSceneMainMenu, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CMainMenuScene>();
    });
}

} // namespace game
