// The prologue continued from its own save with its block removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "tests/game/levels/support/DamagedSaveTable.h"
#include "tests/support/walk/PrologueWalk.h"

#include <gtest/gtest.h>

namespace {

TEST(PrologueDamagedSave, AMissingCutOrDoubledBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "prologue";
    table.sceneId = kSceneLevel00Excavation;
    table.startValue = 0;
    // The tutorial holds the prologue until its first steps are done.
    table.arrive = walk::PrologueFirstSteps;
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
