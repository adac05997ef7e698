#pragma once

#include "game/levels/level00/TutorialScene.h"

#include <vector>

namespace level00 {

// The places on screen each tutorial step lets clicks through, one list per step: the panel's
// buttons, the find paper, the first inventory places, the policeman and the backpack.
std::vector<TutorialRectList> TutorialStepRects();

} // namespace level00
