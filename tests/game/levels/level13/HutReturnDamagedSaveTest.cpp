// The hut's return continued from its own save with each saved value damaged and its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level13/Level13Names.h"
#include "tests/game/levels/support/DamagedSaveTable.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HutReturnDamagedSave, EveryDamagedValueContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "hut again";
    table.sceneId = kSceneLevel13HutReturn;
    table.block.Attribute("state", level13::kStageRoom, level13::kStageRoom)
        .Int("glue start", -1, 0)
        .Int("tool step", -1, 5)
        .Int("reply index", 0, 2);
    // Saved once the intro has asked for the room's finds and its line is over.
    table.arrive = [](walk::Walker& walker) {
        return walker.Run("when scene 19\n") &&
               walker.PassUntil([&] { return walker.Value(u"take_all_items") == 1; }, "the intro asked for") &&
               walker.Run("wait 20\n") && walker.PassUntil([&] { return walker.Idle(); }, "the intro over");
    };
    table.savedStages = {level13::kStageRoom};
    table.find = "obj_spoon";
    EXPECT_EQ(savetable::RunDamagedSaveTable(table), std::vector<std::string>{});
}

} // namespace
