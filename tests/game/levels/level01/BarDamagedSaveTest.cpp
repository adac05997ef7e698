// The bar continued from its own save with its block removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

namespace {

TEST(BarDamagedSave, AMissingCutOrDoubledBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "bar";
    table.sceneId = kSceneLevel001;
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
