/*
 * Gathers the registration functions of the game's modules behind one call, so that start-up code
 * needs to know a single name.
 */
#include "game/GameLayer.h"

#include "game/frontend/FrontendRegistration.h"
#include "game/interface/InterfaceRegistration.h"
#include "game/levels/level00/Level00Registration.h"
#include "game/levels/level01/Level01Registration.h"
#include "game/levels/level02/Level02Registration.h"
#include "game/levels/level03/Level03Registration.h"
#include "game/levels/level04/Level04Registration.h"
#include "game/levels/level05/Level05Registration.h"
#include "game/levels/level06/Level06Registration.h"
#include "game/levels/level07/Level07Registration.h"
#include "game/levels/level08/Level08Registration.h"
#include "game/levels/level11/Level11Registration.h"
#include "game/levels/level12/Level12Registration.h"
#include "game/scene/SceneRegistration.h"
#include "game/story/StoryRegistration.h"
#include "game/temple/level/TempleRegistration.h"

namespace game {

// A new module needs two things here: the include of its registration header and its call in this
// list. A module without a call stays unknown to the engine unless other code registers it, as a
// test may do for the one module it needs.
void RegisterGameLayer() {
    RegisterStoryModule();
    RegisterInterfaceModule();
    RegisterFrontendModule();
    RegisterSceneModule();
    RegisterLevel00Module();
    RegisterLevel01Module();
    RegisterLevel02Module();
    RegisterLevel03Module();
    RegisterLevel04Module();
    RegisterLevel05Module();
    RegisterLevel06Module();
    RegisterLevel07Module();
    RegisterLevel08Module();
    RegisterTempleModule();
    RegisterLevel11Module();
    RegisterLevel12Module();
}

} // namespace game
