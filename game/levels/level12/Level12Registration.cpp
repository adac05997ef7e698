/*
 * Registers a factory under kSceneLevel12BarReturn that builds a new CLevel12_BarReturn for each
 * call and hands its ownership to the caller.
 */
#include "game/levels/level12/Level12Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level12/Level12Scene.h"

#include <memory>

namespace game {

void RegisterLevel12Module() {
    SceneRegistry::Instance().Register(kSceneLevel12BarReturn, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CLevel12_BarReturn>());
    });
}

} // namespace game
