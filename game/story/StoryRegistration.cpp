#include "game/story/StoryRegistration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/story/CheatLocationScene.h"

namespace game {

void RegisterStoryModule() {
    SceneRegistry& registry = SceneRegistry::Instance();
    registry.Register(kSceneCheatLocation, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CheatLocationScene>();
    });
}

} // namespace game
