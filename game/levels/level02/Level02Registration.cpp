/*
 * Registers a factory under kSceneLevel002 that ignores the build context and hands over a new
 * Level002Scene.
 */
#include "game/levels/level02/Level02Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level02/Level02Scene.h"

#include <memory>

namespace game {

void RegisterLevel02Module() {
    SceneRegistry::Instance().Register(kSceneLevel002, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<Level002Scene>());
    });
}

} // namespace game
