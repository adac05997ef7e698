// The camp continued from its own save with each saved value damaged and its block removed, cut
// short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level08/Level08Motion.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Describes the camp's saved block as a table of named values with their bounds, then passes only
// if the shared runner returns an empty list for it.
TEST(CampDamagedSave, EveryDamagedValueContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "camp";
    table.sceneId = kSceneLevel08Indians;
    // The bounds are only the outer limits: start marker 1 and staples step 15 lie inside them,
    // yet a load resets both.
    table.block.Attribute("state", level08::kModeRoom, level08::kModeLetter)
        .Int("start marker", -1, 666)
        .Int("comics kind", 0, 1)
        .Int("letter flight step", 0, 2)
        .Int("spade step", 0, 4)
        .Int("herb drop step", 0, 2)
        .Flag("fire lit")
        .Int("bucket pour step", 0, 2)
        .Int("ladle step", 0, 4)
        .Int("sorrel step", 0, 3)
        .Int("saw step", 0, 4)
        .Int("cactus step", 0, 13)
        .Int("staples step", 0, 22)
        .Int("well step", -2, 5)
        .Int("dog phase", 0, 4)
        .Flag("brew steam");
    table.savedStages = {level08::kModeRoom, level08::kModeComics, level08::kModeLetter};
    table.find = "obj_feather";
    // Comparing with an empty vector, not testing empty(), makes a failure print the returned
    // strings.
    EXPECT_EQ(savetable::RunDamagedSaveTable(table), std::vector<std::string>{});
}

} // namespace
