#include "game/GameLayer.h"

#include "game/frontend/FrontendRegistration.h"
#include "game/interface/InterfaceRegistration.h"
#include "game/scene/SceneRegistration.h"
#include "game/story/StoryRegistration.h"

namespace game {

void RegisterGameLayer() {
    RegisterStoryModule();
    RegisterInterfaceModule();
    RegisterFrontendModule();
    RegisterSceneModule();
}

} // namespace game
