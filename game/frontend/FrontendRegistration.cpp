/*
 * Tells the engine's scene registry how to build the front-end scenes, one factory for each scene
 * code. Nothing is built here: a factory runs when its scene is wanted and takes what it needs
 * from the context it is given then.
 */
#include "game/frontend/FrontendRegistration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/LoadingScreenData.h"
#include "engine/core/SceneRegistry.h"
#include "game/frontend/Level14SurveyVersionEnd.h"
#include "game/frontend/MMFirstLoadingScene.h"
#include "game/frontend/MMLoadingScene.h"
#include "game/frontend/MainMenuScene.h"
#include "game/frontend/ShowingLogosScene.h"

namespace game {

namespace {

// The game object always hands over its loading-screen data; a caller that has none gets
// screens without texts.
const LoadingScreenData& LoadingDataOf(const SceneBuildContext& context) {
    // Static because a reference to it is returned; a local object would be gone before the
    // scene's constructor could read it.
    static const LoadingScreenData kNone;
    return context.loadingData ? *context.loadingData : kNone;
}

} // namespace

void RegisterFrontendModule() {
    SceneRegistry& registry = SceneRegistry::Instance();
    registry.Register(kSceneLogos, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CShowingLogosScene>();
    });
    registry.Register(kSceneFirstLoading, [](const SceneBuildContext& context) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CMMFirstLoadingScene>(LoadingDataOf(context));
    });
    // The only factory here that also passes on the level title, which comes from the same context
    // as the loading data.
    registry.Register(kSceneLoading, [](const SceneBuildContext& context) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CMMLoadingScene>(LoadingDataOf(context), context.levelTitle);
    });
    registry.Register(kSceneMainMenu, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CMainMenuScene>();
    });
    registry.Register(kSceneSurveyEnd, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
        return std::make_unique<CLevel14SurveyVersionEnd>();
    });
}

} // namespace game
