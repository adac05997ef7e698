/*
 * Registers the diary books, then a builder for the cheat diary scene that ignores its context and
 * makes a new scene on each call.
 */
#include "game/interface/InterfaceRegistration.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/interface/CheatDnevnikScene.h"
#include "game/interface/DiaryBooks.h"

#include <memory>

namespace game {

void RegisterInterfaceModule() {
    RegisterDiaryBooks();
    SceneRegistry::Instance().Register(kSceneCheatDiary, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<CCheatDnevnikScene>());
    });
}

} // namespace game
