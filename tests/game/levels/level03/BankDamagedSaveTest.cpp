// The bank continued from its own save with each of its values damaged and with its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level03/Level03Math.h"
#include "game/levels/level03/Level03Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

namespace {

using level03::kSafeColumns;
using level03::kSafeRows;

TEST(BankDamagedSave, EveryDamagedValueAndBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "bank";
    table.sceneId = kSceneLevel003;
    table.startValue = Level003Scene::kModeRoom;
    // The demo bank's parameter file lays out two note pages.
    constexpr int kLastNotePage = 1;
    // Each number is given with its lowest and highest valid value, both included. Where -1 is the
    // lower bound it stands beside the real indices, as in the selected row, -1 to kSafeRows - 1.
    // A count reaches one further than an index: row fill goes up to kSafeColumns, while a cell's
    // content stops at kSafeColumns - 1. The entries describe one block in sequence, so a field
    // added to or moved in the save needs the same change here.
    table.block.Attribute("state", Level003Scene::kModeTimer, Level003Scene::kModeEndComics)
        .Int("timer start pending", -1, 0)
        .Int("farewell stage", 0, 3)
        .Int("wires cut", 0, level03::kWireCount)
        .Flag("sparks running")
        .Int("timer state", Level003Scene::kTimerIntro, Level003Scene::kTimerDefused)
        .Flag("handle parts shown")
        .Int("handle stage", 1, 3)
        .Int("cabinet follow-up", -1, 667)
        .Flag("first hint pending")
        .Repeat(kSafeRows, [](savetable::BlockLayout& row) { row.Flags("button highlight", kSafeColumns); })
        .Int("unlock step", -1, level03::kLatchStepLast)
        .Int("page being read", -1, kLastNotePage)
        .Int("page shown", 0, kLastNotePage)
        .List("row fill", kSafeRows, 0, kSafeColumns)
        .Repeat(kSafeRows,
                [](savetable::BlockLayout& row) { row.List("cell content", kSafeColumns, -1, kSafeColumns - 1); })
        .Repeat(kSafeRows, [](savetable::BlockLayout& row) { row.Flags("pressed mark", kSafeColumns); })
        .Int("selected row", -1, kSafeRows - 1)
        .Flag("half-key waiting")
        .Int("safe state", Level003Scene::kSafeNoPaper, Level003Scene::kSafeNotesFading)
        .Int("item flight stage", 0, 3)
        .Int("letter stage", 0, 2)
        .Flag("package cut")
        .Int("table lid stage", -1, 3)
        .Int("wait-paper counter", 0, 2);
    // Modes are named one by one here, while the state entry above takes the whole range between
    // two enumerators; a mode added inside that range widens the entry but not this list.
    table.savedStages = {Level003Scene::kModeTimer,       Level003Scene::kModeRoom,
                         Level003Scene::kModeSafe,        Level003Scene::kModeStartComics,
                         Level003Scene::kModeEnterComics, Level003Scene::kModeEndComics};
    table.find = "obj_inkpot";
    // The table is only data up to this point, so it has to be complete before the call.
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
