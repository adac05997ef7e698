/*
 * Binds the menu's opening to CLevel00_ComicsScene, so callers need only EAbstractScene.
 */
#include "game/frontend/OpeningSequence.h"

#include "game/story/Level00ComicsScene.h"

std::unique_ptr<EAbstractScene> MakeOpeningSequence() {
    return std::make_unique<CLevel00_ComicsScene>();
}
