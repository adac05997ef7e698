// The bar continued from its own save with its block removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BarDamagedSave, AMissingCutOrDoubledBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "bar";
    table.sceneId = kSceneLevel001;
    EXPECT_EQ(savetable::RunDamagedSaveTable(table), std::vector<std::string>{});
}

} // namespace
