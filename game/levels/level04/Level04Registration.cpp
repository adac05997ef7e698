/*
 * Puts a builder for the smithy into the scene registry; each call makes a new scene and hands its
 * ownership to the caller.
 */
#include "game/levels/level04/Level04Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level04/Level04Scene.h"

#include <memory>

namespace game {

void RegisterLevel04Module() {
    SceneRegistry::Instance().Register(kSceneLevel004Smithy, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<Level004Scene_Kuznica>());
    });
}

} // namespace game
