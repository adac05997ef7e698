/*
 * Registers a maker for the hut scene under its scene code; each call builds a fresh scene and
 * ignores the build context.
 */
#include "game/levels/level13/Level13Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level13/Level13Scene.h"

#include <memory>

namespace game {

void RegisterLevel13Module() {
    SceneRegistry::Instance().Register(kSceneLevel13HutReturn, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CLevel13_HizhinaReturn>());
    });
}

} // namespace game
