// The headers nearly every game source includes, precompiled once for all the game's modules
// where the compiler gains by it (see game/CMakeLists.txt): the standard library, TinyXML and
// the game scene's. Each source still includes what it uses: the builds without it check that.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <tinyxml.h>

#include "game/scene/GameScene.h"
