// The mine continued from its own save with each saved value damaged and its block removed, cut
// short or written twice: the level's values, then the gear puzzle's.
#include "engine/core/GameCodes.h"
#include "game/levels/level09/Level09Motion.h"
#include "game/levels/level09/MinigameShaxta.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Describes the level's save block as a table, value by value with the bounds of each number, and
// hands it to a shared runner that returns a list of strings. The level's own values come first,
// then the gear puzzle's, with one group repeated for each gear. The test passes only when the
// returned list is empty.
TEST(MineDamagedSave, EveryDamagedValueContinuesWithTheMenu) {
    // Gears and pins count from 0, so bounds on an index use count minus one, while "gears on
    // target" is a tally and may reach kGearCount itself.
    constexpr int kLastGear = CMinigameShaxta::kGearCount - 1;
    constexpr int kLastPin = CMinigameShaxta::kPinCount - 1;
    savetable::LevelTable table;
    table.level = "mine";
    table.sceneId = kSceneLevel09Mine;
    table.block.Attribute("state", level09::kModeRoom, level09::kModeGearPuzzle)
        .Flag("finish comics")
        .Flag("gear puzzle closed")
        .Flag("finish comics pending")
        .Int("action state", -1, 3)
        .Int("action step", -1, 2)
        .Spare("reserved")
        .Flag("splash started")
        .Flag("box fire started")
        .Int("box state", -1, 3)
        .Flag("water first run")
        .Int("wheel state", 0, 4)
        .Flag("column phase A")
        .Flag("column phase B")
        .Int("puzzle cursor", 0, CMinigameShaxta::kCursorTake)
        .Repeat(CMinigameShaxta::kGearCount,
                [&](savetable::BlockLayout& gear) {
                    // These two start at 0, unlike "held gear" and "held from pin" below, whose
                    // range also admits -1.
                    gear.Flag("gear held").Int("gear level", 0, kLastGear).Int("gear pin", 0, kLastPin);
                })
        .Flag("hold state")
        .Int("hover gear", -1, kLastGear)
        .Spare("puzzle spare")
        .Int("held gear", -1, kLastGear)
        .Int("held from pin", -1, kLastPin)
        .List("pin tops", CMinigameShaxta::kPinCount, -1, kLastGear)
        .Flag("flash")
        .Int("gears on target", 0, CMinigameShaxta::kGearCount)
        .Flag("reported");
    table.savedStages = {level09::kModeRoom, level09::kModeComics, level09::kModeGearPuzzle};
    table.find = "obj_lamp";
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // returned strings.
    EXPECT_EQ(savetable::RunDamagedSaveTable(table), std::vector<std::string>{});
}

} // namespace
