/*
 * Registers a factory for kSceneLevel001 that ignores its build context and makes a new
 * Level001Scene whenever it is called.
 */
#include "game/levels/level01/Level01Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level01/Level01Scene.h"

#include <memory>

namespace game {

void RegisterLevel01Module() {
    SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<Level001Scene>());
    });
}

} // namespace game
