// The lock room continued from its own save with its block removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level02/Level02Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

namespace {

TEST(LockRoomDamagedSave, AMissingCutOrDoubledBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "lock room";
    table.sceneId = kSceneLevel002;
    table.startValue = Level002Scene::kStageRoom;
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
