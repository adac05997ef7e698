// The sheriff's office continued from its own save with each of its values damaged and with its
// block removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level05/Level05Levers.h"
#include "game/levels/level05/Level05Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The table describes the saved block value by value, each with the lowest and highest number that
// counts as undamaged, and the stages to try. Nothing is checked until the last call, so the table
// must be complete by then.
TEST(SheriffDamagedSave, EveryDamagedValueAndBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "sheriff's office";
    table.sceneId = kSceneLevel005Sheriff;
    table.startValue = Level005Scene_Sherif::kModeRoom;
    // Ranges given by enumerators hold only while those stay the first and last of their enum: a
    // mode added after kModeFinishComics would need a new upper bound here. A lower bound of -1
    // admits the unset value, such as no hovered candle. INT_MAX - 1 leaves one int above the
    // plate ranges.
    table.block.Attribute("state", Level005Scene_Sherif::kModeRoom, Level005Scene_Sherif::kModeFinishComics)
        .Attribute("box_state", Level005Scene_Sherif::kBoxGlassOn, Level005Scene_Sherif::kBoxPieces)
        .Int("no-paper remark", 0, 2)
        .Int("empty-slot remark", 0, 2)
        .Int("start dialogue state", -1, Level005Scene_Sherif::kStartDialogDue)
        .Int("picture remark state", -1, 1)
        .Int("finish comics request", -1, 0)
        .Flag("bucket splash")
        .Int("hovered candle", -1, 2)
        .Flags("lit candles", 3)
        .Int("lit candle count", 0, 3)
        .Int("box screen request", 0, 2)
        .Int("levers stage", 0, 3)
        .Int("box cursor", -1, 7)
        .Repeat(level05::kPieceCount,
                [](savetable::BlockLayout& piece) {
                    // This layout is repeated for each piece and holds a state and a spare value,
                    // with no position.
                    piece
                        .Int("box piece state", Level005Scene_Sherif::kPieceLoose, Level005Scene_Sherif::kPieceSnapping)
                        .Spare("box piece spare");
                })
        .Flag("first pieces anchored")
        .List("box piece order", level05::kPieceCount, 0, level05::kPieceCount - 1)
        .Int("box win sequence", -1, Level005Scene_Sherif::kEndSolved)
        .Int("flicker step", 0, level05::kFlickerCount - 1)
        .Int("previous flicker step", 0, level05::kFlickerCount - 1)
        .Int("recent lock count", 0, 2)
        .List("recently locked pieces", 2, 0, level05::kPieceCount - 1)
        .Int("crowbar phase", 0, 1)
        .Int("room 2 collections", 0, 1000)
        .List("plate list", level05::kPlateCount, 0, INT_MAX - 1)
        .List("plate slot list", level05::kPlateCount, 0, INT_MAX - 1);
    table.savedStages = {Level005Scene_Sherif::kModeRoom, Level005Scene_Sherif::kModeStartComics,
                         Level005Scene_Sherif::kModeLock, Level005Scene_Sherif::kModeFinishComics};
    table.closeUpStages = {Level005Scene_Sherif::kModeBox};
    // kStartInBox is a way to start the level, so it stands here, while the box's own mode is
    // listed as a close-up.
    table.unsavedStages = {Level005Scene_Sherif::kModeComics, Level005Scene_Sherif::kStartInBox};
    table.find = "id_l05_cup";
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
