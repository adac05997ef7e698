/*
 * Forwards a command to the game object when there is one.
 */
#include "game/story/StoryGame.h"

#include "engine/core/Game.h"

namespace story {

int PostCommand(int code, std::intptr_t parameter) {
    EGame* game = GetGame();
    return game ? game->Command(code, parameter) : -1;
}

} // namespace story
