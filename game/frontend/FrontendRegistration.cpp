#include "game/frontend/FrontendRegistration.h"

namespace game {

void RegisterFrontendModule() {}

} // namespace game
