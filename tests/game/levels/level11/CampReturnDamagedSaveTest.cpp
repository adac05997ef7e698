// The camp's second visit continued from its own save with each saved value damaged and its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level11/Level11Names.h"
#include "tests/game/levels/support/DamagedSaveTable.h"
#include "tests/support/walk/CampReturnWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CampReturnDamagedSave, EveryDamagedValueContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "camp again";
    table.sceneId = kSceneLevel11IndiansReturn;
    table.block.Attribute("state", level11::kStagePlay, level11::kStageComics)
        .Spare("reserved")
        .Int("return state", -1, 0);
    // Saved once the start dialogue is over and the gadget out, the camp taking presses.
    table.arrive = [](walk::Walker& walker) {
        return walk::CampReturnStart(walker, "") && walker.Run("wait 1500\n") &&
               walker.PassUntil([&] { return walker.Idle(); }, "the camp taking presses");
    };
    table.savedStages = {level11::kStagePlay, level11::kStageComics};
    table.find = "mod_it_01";
    EXPECT_EQ(savetable::RunDamagedSaveTable(table), std::vector<std::string>{});
}

} // namespace
