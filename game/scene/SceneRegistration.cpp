#include "game/scene/SceneRegistration.h"

namespace game {

void RegisterSceneModule() {}

} // namespace game
