/*
 * Registers a factory for kSceneLevel11IndiansReturn that builds a new CLevel11_IndeezReturn on
 * each call and makes no use of the build context.
 */
#include "game/levels/level11/Level11Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level11/Level11Scene.h"

#include <memory>

namespace game {

void RegisterLevel11Module() {
    SceneRegistry::Instance().Register(kSceneLevel11IndiansReturn, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CLevel11_IndeezReturn>());
    });
}

} // namespace game
