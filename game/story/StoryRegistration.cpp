#include "game/story/StoryRegistration.h"

namespace game {

void RegisterStoryModule() {}

} // namespace game
