/*
 * Registers a factory for the prologue under its scene code, so the scene is built when the
 * registry calls it.
 */
#include "game/levels/level00/Level00Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level00/Level00Scene.h"

#include <memory>

namespace game {

void RegisterLevel00Module() {
    SceneRegistry::Instance().Register(kSceneLevel00Excavation, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CLevel00_Raskopki21>());
    });
}

} // namespace game
