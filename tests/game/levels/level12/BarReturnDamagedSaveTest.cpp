// The bar's second visit continued from its own save with each saved value damaged and its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level12/Level12Names.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BarReturnDamagedSave, EveryDamagedValueContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "bar again";
    table.sceneId = kSceneLevel12BarReturn;
    table.block.Attribute("state", level12::kStagePlay, level12::kStageComics)
        .Spare("reserved")
        .Int("exit state", -1, 1);
    table.savedStages = {level12::kStagePlay, level12::kStageComics};
    table.find = "obj_mug";
    EXPECT_EQ(savetable::RunDamagedSaveTable(table), std::vector<std::string>{});
}

} // namespace
