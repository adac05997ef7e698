// The temple continued from its own save with each of its saved values damaged and its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/temple/level/Level10Temple.h"
#include "tests/game/levels/support/DamagedSaveTable.h"
#include "tests/support/walk/TempleWalk.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Describes the temple's saved block as a table of named values with their allowed ranges and
// hands it to the shared damaged-save runner. The table also tells the runner how to reach the
// level and which modes belong to the saved and the unsaved stages. The runner answers with a list
// of strings, and an empty list is a pass.
TEST(TempleDamagedSave, EveryDamagedValueContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "temple";
    table.sceneId = kSceneLevel10Temple;
    // The two numbers of an entry are its lowest and highest allowed value, so 0 to 0 for the fade
    // cycle count admits nothing but 0. List and Flags take a count first: "lift sprites" stands
    // for five values, each from -1 to INT_MAX. "staff object" appears twice because there are two
    // such values in a row, so the second is not a duplicate to remove.
    table.block.Attribute("state", CLevel10_Temple::kModeRoom, CLevel10_Temple::kModeLast)
        .Attribute("comics_state", 0, 3)
        .Int("gadget step", -1, 4)
        .Flag("kit power pending")
        .Flag("puff pending")
        .Spare("puff object")
        .Flag("columns pending")
        .Flag("columns moving")
        .Flag("statue wake pending")
        // The save is made before any fade cycle: the queue holds none.
        .Int("fade cycle count", 0, 0)
        .Spare("fade cycle spare")
        .Int("move step", -1, INT_MAX)
        .Int("room step", CLevel10_Temple::kStepNone, CLevel10_Temple::kStepBackFromRed)
        .Int("box teleport phase", -1, 1)
        .List("green beam sprites", 3, -1, INT_MAX)
        .Int("green beam phase", -1, 1)
        .List("green ray sprites", 3, -1, INT_MAX)
        .Int("green ray phase", -1, 1)
        .Int("knife action", -1, 1)
        .Int("stones step", -1, 2)
        .List("lift sprites", 5, -1, INT_MAX)
        .Int("lift phase", -1, 2)
        // Whole milliseconds of the game clock over 1000.
        .Float("lift float seconds", 0.0f, 4294967.0f)
        .List("lift flight step", 3, -1, 4)
        .List("flying sprites", 9, -1, INT_MAX)
        .List("flight states", 3, -1, 0)
        .List("flight timers", 3, -1, INT_MAX)
        .Int("screen entry command", -1, CLevel10_Temple::kEntryKeyItemArrived)
        .Int("flash mode", 0, 2)
        .Flag("red launch pending")
        .Flags("postament parts started", 3)
        .Flag("postament crystal shown")
        .Int("staff state", -1, 1111)
        .Int("staff timer", -1, INT_MAX)
        .Int("staff object", -1, INT_MAX)
        .Int("staff object", -1, INT_MAX)
        .Flag("shake active")
        .Flag("spheres active")
        .Flag("spheres appearing")
        .Flag("room five active")
        .Int("dragged statuette", -1, INT_MAX)
        .Flag("click free")
        .Int("statuette return step", -1, -1)
        .Int("sarcophagus state", -1, 21);
    table.arrive = [](walk::Walker& walker) { return walk::TempleFirstArrival(walker); };
    // The modes are sorted into these two lists by hand. A new mode reaches the runner as a stage
    // only when it is added to one of them.
    table.savedStages = {CLevel10_Temple::kModeRoom,  CLevel10_Temple::kModeComics, CLevel10_Temple::kModeBlue,
                         CLevel10_Temple::kModeGreen, CLevel10_Temple::kModeRed,    CLevel10_Temple::kModeSpiders,
                         CLevel10_Temple::kModeLast};
    table.unsavedStages = {CLevel10_Temple::kModeClosingTitle, CLevel10_Temple::kModeFifthRoomStart};
    table.find = "obj_room01_0";
    // Comparing with an empty vector, instead of only testing for emptiness, makes a failure print
    // the strings that came back.
    EXPECT_EQ(savetable::RunDamagedSaveTable(table), std::vector<std::string>{});
}

} // namespace
