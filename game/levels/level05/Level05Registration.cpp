/*
 * Registers a factory under kSceneLevel005Sheriff with the scene registry; each run of it builds a
 * new scene and hands over its ownership.
 */
#include "game/levels/level05/Level05Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level05/Level05Scene.h"

#include <memory>

namespace game {

void RegisterLevel05Module() {
    SceneRegistry::Instance().Register(kSceneLevel005Sheriff, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<Level005Scene_Sherif>());
    });
}

} // namespace game
