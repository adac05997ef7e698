// The lock room continued from its own save with each of its values damaged and with its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level02/Level02Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(LockRoomDamagedSave, EveryDamagedValueAndBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "lock room";
    table.sceneId = kSceneLevel002;
    table.startValue = Level002Scene::kStageRoom;
    constexpr int kSwapLogLength = 2 * static_cast<int>(Level002Scene::kSwapLogLimit);
    // The pieces are the level's own objects: any handle but one past the last will do here.
    const auto pieceGrid = [](const char* name) {
        return [name](savetable::BlockLayout& column) { column.List(name, 5, 0, INT_MAX - 1); };
    };
    table.block.Attribute("state", Level002Scene::kStageOpening, Level002Scene::kStageComics)
        .Int("opening pending", -1, 0)
        .List("swap log's first half", kSwapLogLength, INT_MIN, INT_MAX)
        .List("swap log's second half", kSwapLogLength, INT_MIN, INT_MAX)
        .Spare("spare")
        .Flag("door opened")
        .Flag("spanner applied")
        .Flag("oiler applied")
        .Int("hovered slot", -1, 2)
        .Int("first selected row", -1, 4)
        .Int("first selected column", -1, 4)
        .Int("second selected row", -1, 4)
        .Int("second selected column", -1, 4)
        .Int("hovered key", -1, 2)
        .Repeat(5, pieceGrid("lock piece"))
        .Repeat(5, pieceGrid("lock piece's home"))
        .Int("last swap column", 0, 4)
        .Int("last swap row", 0, 4)
        .Int("key slot clicks", 0, 2)
        .List("key states", 3, Level002Scene::kKeyAtStart, Level002Scene::kKeyLocked)
        .List("key slots", 3, -1, 2)
        .Int("held key", -1, 2)
        .Spare("spare lock value")
        .Spare("spare lock marker")
        .Int("lock state", Level002Scene::kLockStartKey, Level002Scene::kLockMechanism)
        .Flag("lock left")
        .Int("lock mechanism step", 0, 2)
        .Int("shuffle count", 0, Level002Scene::kShuffleSwaps)
        .Flag("lamp lit")
        .Int("opening step", 0, 4)
        .Int("paper stage", 0, 3);
    table.savedStages = {Level002Scene::kStageOpening, Level002Scene::kStageRoom, Level002Scene::kStageComics};
    // The door's lock is drawn alone over the room: its finds are out of sight and reach.
    table.closeUpStages = {Level002Scene::kStageLock};
    table.find = "id_mus_shkatulka";
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
