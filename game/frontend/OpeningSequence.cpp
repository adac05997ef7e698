#include "game/frontend/OpeningSequence.h"

#include "engine/scene/AbstractScene.h"

std::unique_ptr<EAbstractScene> MakeOpeningSequence() {
    return nullptr;
}
