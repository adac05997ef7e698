#pragma once

// The family base lives with the game scene, where the temple (below the levels) finds it too.
#include "game/scene/LevelScene.h"
