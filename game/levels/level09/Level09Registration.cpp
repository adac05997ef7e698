/*
 * Ties the scene code kSceneLevel09Mine to a factory that makes a new CLevel09_Shaxta per call and
 * ignores the build context.
 */
#include "game/levels/level09/Level09Registration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/levels/level09/Level09Scene.h"

#include <memory>

namespace game {

void RegisterLevel09Module() {
    SceneRegistry::Instance().Register(kSceneLevel09Mine, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CLevel09_Shaxta>());
    });
}

} // namespace game
