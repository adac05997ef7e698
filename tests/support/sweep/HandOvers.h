#pragma once

#include "tests/support/sweep/HandOverSweep.h"

#include <string_view>
#include <vector>

namespace sweep {

// Every hand-over a player meets in the demo game, in the story's order.
const std::vector<HandOver>& HandOvers();
// Null for an id the table does not hold.
const HandOver* FindHandOver(std::string_view id);

} // namespace sweep
