// The prologue continued from its own save with each of its values damaged and with its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level00/Level00Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"
#include "tests/support/walk/PrologueWalk.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using Level = CLevel00_Raskopki21;

TEST(PrologueDamagedSave, EveryDamagedValueAndBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "prologue";
    table.sceneId = kSceneLevel00Excavation;
    table.startValue = 0;
    // The tutorial holds the prologue until its first steps are done.
    table.arrive = walk::PrologueFirstSteps;
    table.block.Attribute("state", Level::kRoomStage, Level::kComicsStage)
        .Int("comics list", Level::kComicsStart, Level::kComicsTeleport)
        .Int("transmitter flight phase", 0, 4)
        .Int("fade phase", 0, Level::kFadeDone)
        .Int("policeman phase", 0, 3)
        .Spare("spare")
        .Flag("transmitter flown")
        .Int("portal phase", 0, Level::kPortalBars)
        .Int("spark flicker tick", 0, INT_MAX)
        .Int("start marker", Level::kMarkerIdle, Level::kMarkerAfterFadeIn);
    savetable::ExpectEveryRowHolds(table);
}

// The prologue's stages in a save left with the coin still on the paper: the room and the comics
// stage, which without its comics running goes back to the room with one warning.
TEST(PrologueDamagedSave, EveryStageOfItsSaveContinuesAsTheMainMenuContinuesIt) {
    savetable::LevelTable table;
    table.level = "prologue";
    table.sceneId = kSceneLevel00Excavation;
    table.startValue = 0;
    // The opening's lines and the tutorial's question (asked a second after the 3.5 s start line)
    // pass with clicks on the paper.
    table.arrive = [](walk::Walker& walker) {
        std::string opening = "when scene 12\nwait 6000\nclick 590 350\n";
        for (int i = 0; i < 14; ++i)
            opening += "wait 1200\nclick 600 740\n";
        return walker.Run(opening + "wait 1500\n");
    };
    table.block.Attribute("state", Level::kRoomStage, Level::kComicsStage);
    table.savedStages = {Level::kRoomStage, Level::kComicsStage};
    table.find = "obj_coin";
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
