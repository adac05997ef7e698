// The smithy continued from its own save with each of its values damaged and with its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level04/Level04Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Scene = Level004Scene_Kuznica;
using namespace level04;

TEST(SmithyDamagedSave, EveryDamagedValueAndBlockContinuesWithTheMenu) {
    // Nothing is checked while the table is being filled; the checks run in ExpectEveryRowHolds at
    // the end, so each field must be set before that call.
    savetable::LevelTable table;
    table.level = "smithy";
    table.sceneId = kSceneLevel004Smithy;
    table.startValue = Scene::kModeRoom;
    // Each ranged entry names a saved value with its lowest and highest legal number, both
    // included; lists give their length first. In the notch states, the spinner starts and the
    // count at first failure, -1 means unmarked, standing and no failure yet. The spinner starts
    // hold times, hence INT_MAX as their upper limit. When the scene's legal range for a value
    // changes, its bounds here must follow.
    table.block.Int("mode", Scene::kModeRoom, Scene::kModeFinishComics)
        .Int("selected top sign", -1, 0)
        .Int("selected bottom sign", -1, 0)
        .Spare("target sign")
        .Flag("target row")
        .List("top answer list", kSignCellCount, 0, kSignCellCount - 1)
        .List("bottom answer list", kSignCellCount, 0, kSignCellCount - 1)
        .Int("count at first failure", -1, kLeverCount)
        .List("notch states", kCellCount, -1, 1)
        // The longest lever has four notches.
        .Repeat(kLeverCount,
                [](savetable::BlockLayout& lever) {
                    // Two values per lever, state before notch. The notch limit is shared: 3
                    // counts as in range for lever 2 as well, whose own last notch is 1.
                    lever.Int("lever state", SmithyLever::kIdle, SmithyLever::kLocked)
                        .Int("lever notch", 0, kMaxNotches - 1);
                })
        .Int("board state", Scene::kBoardReady, Scene::kBoardFirstOpen)
        .List("tally", kLeverCount, -1, kLeverCount)
        .List("previous tally", kLeverCount, -1, kLeverCount)
        .List("spinner starts", kLeverCount, -1, INT_MAX)
        .List("tally counts", kTallyRows, 0, kLeverCount)
        .Int("matched count", 0, kLeverCount)
        .Int("last match", -1, kLeverCount - 1)
        .List("matched list", kLeverCount, 0, kLeverCount - 1)
        .Flag("top row locked")
        .Flag("bottom row locked")
        .Flag("auto-solve")
        .Int("auto steps", 0, kLeverCount)
        .Flag("first-open flag")
        .Flag("reserved flag")
        .Int("cursor kind", -1, 0)
        .Int("intro marker", 0, Scene::kIntroEntered)
        .Flag("reserved flag")
        .Flag("reserved flag")
        .Int("bread-bin wait", -1, 1)
        .Int("glow index", 0, kGlowHotCount - 1)
        .Int("previous glow index", 0, kGlowHotCount - 1)
        .Flag("fire-up flag")
        .Int("horseshoe stage", -1, 2)
        .Int("press-return marker", -1, Scene::kPressSoundsDue)
        .Int("focus stage", 0, 3)
        .Int("plank reminder", -1, 0)
        .Spare("reserved")
        .Int("horseshoe hand-over", -1, 1);
    // Each mode named in this test sits in just one of the three stage lists; the start value
    // kModeRoom is among the saved ones.
    table.savedStages = {Scene::kModeRoom, Scene::kModeStartComics, Scene::kModeFinishComics};
    // The lever board is drawn alone over the forge: its finds are out of sight and reach.
    table.closeUpStages = {Scene::kModeBoard};
    table.unsavedStages = {Scene::kModeStartInRoom2, Scene::kModeSurvey};
    table.find = "obj_plank1";
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
