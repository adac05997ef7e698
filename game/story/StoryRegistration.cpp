/*
 * Ties three scene codes to the functions that build their scenes. Registering creates no scene:
 * each function makes a new one, owned by the caller, whenever it is called, and ignores the build
 * context because these scenes are constructed without arguments.
 */
#include "game/story/StoryRegistration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/story/CheatComicsScene.h"
#include "game/story/CheatLocationScene.h"
#include "game/story/Level00ComicsScene.h"

namespace game {

void RegisterStoryModule() {
    SceneRegistry& registry = SceneRegistry::Instance();
    registry.Register(kSceneCheatLocation, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CheatLocationScene>();
    });
    registry.Register(kSceneCheatComics, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CheatComicsScene>();
    });
    registry.Register(kSceneLevel00Comics, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CLevel00_ComicsScene>();
    });
}

} // namespace game
