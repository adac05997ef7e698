// The headers nearly every test source includes, precompiled once for all the test programs
// (see CMakeLists.txt here): the standard library, TinyXML and GoogleTest, as the alone-check's
// test prelude lists them, and the game scene's.
#pragma once

#include "scripts/source-check-test-prelude.h"

#include "game/scene/GameScene.h"
