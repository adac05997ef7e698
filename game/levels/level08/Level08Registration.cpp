/*
 * Registers a factory under the scene code kSceneLevel08Indians; it ignores the build context and
 * gives its caller ownership of the new scene.
 */
#include "game/levels/level08/Level08Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level08/Level08Scene.h"

#include <memory>

namespace game {

void RegisterLevel08Module() {
    SceneRegistry::Instance().Register(kSceneLevel08Indians, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CLevel08_Indeez>());
    });
}

} // namespace game
