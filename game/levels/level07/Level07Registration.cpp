/*
 * Registers a factory under kSceneLevel07Hut; it ignores its build context and hands the caller
 * ownership of a new scene each time.
 */
#include "game/levels/level07/Level07Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level07/Level07Scene.h"

#include <memory>

namespace game {

void RegisterLevel07Module() {
    SceneRegistry::Instance().Register(kSceneLevel07Hut, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CLevel07_Hizhina>());
    });
}

} // namespace game
