/*
 * Hands the scene registry a factory under the railway's scene code; each run of it builds a new
 * scene as a base-class pointer.
 */
#include "game/levels/level06/Level06Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level06/Level06Scene.h"

#include <memory>

namespace game {

void RegisterLevel06Module() {
    SceneRegistry::Instance().Register(kSceneLevel006Railroad, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<Level006Scene_Railroad>());
    });
}

} // namespace game
