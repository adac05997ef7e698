// The railway continued from its own save with each of its values damaged and with its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level06/Level06Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Scene = Level006Scene_Railroad;
using level06::kCellCount;

// The body only describes the saved block, value by value with the lowest and highest number given
// for each; the checking starts at the last call, so the table has to be complete by then.
TEST(RailwayDamagedSave, EveryDamagedValueAndBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "railway";
    table.sceneId = kSceneLevel006Railroad;
    table.startValue = Scene::kModeRoom;
    // A cell's sprite is any object of the level, or -1 for a cell that cannot be selected.
    constexpr int kLastHandle = INT_MAX - 1;
    // The calls follow the order in which the level saves its values, so a value added to the save
    // needs its row at the same place here. With 20 cells the single ints come to 4 + 20 * 8 + 1 +
    // 2 * 2 + 5 = 174, and the three lists stand apart from them.
    table.block.Attribute("state", Scene::kModeRoom, Scene::kModeFinishComics)
        .Int("start-comics return", -1, 0)
        .Int("puzzle state", Scene::kPuzzlePlay, Scene::kPuzzleTrainGone)
        .Int("selected cell", -1, kCellCount - 1)
        .List("selection's neighbours", 4, -1, kCellCount - 1)
        .Int("cursor request", -1, 2)
        .Repeat(kCellCount,
                [](savetable::BlockLayout& cell) {
                    // Eight ints a cell, the sprite handle standing first and then three times
                    // more after the swap value. A new field here shifts whatever follows by 20
                    // ints.
                    cell.Int("cell sprite", -1, kLastHandle)
                        .Int("cell type", level06::kNoPiece, 2)
                        .Flag("cell unlit")
                        .Int("cell vagonette", -1, 1)
                        .Int("cell swap", -1, 0)
                        .Int("cell sprite again", -1, kLastHandle)
                        .Int("cell sprite again", -1, kLastHandle)
                        .Int("cell sprite again", -1, kLastHandle);
                })
        .Int("conveyor stage", 0, 2)
        .Repeat(2,
                [](savetable::BlockLayout& vagonette) {
                    // The spare int gets no range, unlike the two cells, which have to lie on the
                    // board.
                    vagonette.Spare("vagonette spare")
                        .List("vagonette cells", 2, 0, kCellCount - 1)
                        .Flag("vagonette greyed");
                })
        .Int("auto-solve step", -1, -1)
        .Flag("auto-solved")
        .Flag("train gone")
        .Flag("last comics slide")
        .Flag("comics fading");
    table.savedStages = {Scene::kModeRoom, Scene::kModePuzzle, Scene::kModeStartComics, Scene::kModeFinishComics};
    table.find = "obj_lamp";
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
