/*
 * Registers a factory for the level's scene under its scene code, so the scene is built only when
 * the factory is called.
 */
#include "game/levels/level03/Level03Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level03/Level03Scene.h"

#include <memory>

namespace game {

void RegisterLevel03Module() {
    SceneRegistry::Instance().Register(kSceneLevel003, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<Level003Scene>());
    });
}

} // namespace game
