#include "game/interface/InterfaceRegistration.h"

namespace game {

void RegisterInterfaceModule() {}

} // namespace game
