/*
 * Registers a factory under the temple's scene code; each call of it builds a new level scene and
 * ignores the context.
 */
#include "game/temple/level/TempleRegistration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/temple/level/Level10Temple.h"

#include <memory>

namespace game {

void RegisterTempleModule() {
    SceneRegistry::Instance().Register(kSceneLevel10Temple, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CLevel10_Temple>());
    });
}

} // namespace game
