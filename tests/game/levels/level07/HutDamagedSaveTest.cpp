// The hut continued from its own save with each of its values damaged and with its block removed,
// cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using level07::kPlaceCount;
using level07::kTwoPi;

// A ring's angle goes on by whole turns: any finite one is the ring's.
constexpr float kAnyAngleLow = std::numeric_limits<float>::lowest();
// With lowest() below, the pair spans the finite floats and leaves out NaN and the infinities. The
// lower bound cannot be min(), which for a float is the smallest positive normal value and would
// shut out zero and the negative turns.
constexpr float kAnyAngleHigh = std::numeric_limits<float>::max();

TEST(HutDamagedSave, EveryDamagedValueAndBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "hut";
    table.sceneId = kSceneLevel07Hut;
    table.startValue = CLevel07_Hizhina::kModeRoom;
    // Both bounds belong to a range: with three rings the hovered and the dragged ring run from
    // -1, for none, to 2, and a place index ends at kPlaceCount - 1.
    table.block.Attribute("state", CLevel07_Hizhina::kModeComics, CLevel07_Hizhina::kModeViewer)
        .Int("comics step", 0, 1)
        .Int("ring lock state", HutRingLock::kOpening, HutRingLock::kDone)
        .Int("sparkle radius", 100, 306)
        .Repeat(3,
                [](savetable::BlockLayout& ring) {
                    // The ring's own angle and its copy at the grab add up over turns, so they
                    // take any finite value; the pointer and home angles stay within one turn
                    // either way.
                    ring.Float("ring angle", kAnyAngleLow, kAnyAngleHigh)
                        .Flag("ring spare flag")
                        .Flags("ring spare marks", 8)
                        .Int("ring state", HutRing::kFree, HutRing::kLocked)
                        .Int("ring locked icon", -1, kPlaceCount - 1)
                        .Float("ring angle at grab", kAnyAngleLow, kAnyAngleHigh)
                        .Float("pointer angle at grab", -kTwoPi, kTwoPi)
                        .Float("ring home angle", -kTwoPi, kTwoPi)
                        .Int("ring home index", 0, kPlaceCount - 1);
                })
        .Int("aligned place", -1, kPlaceCount - 1)
        .Float("arrow angle", -kTwoPi, kTwoPi)
        .Int("avoided index", 0, kPlaceCount - 1)
        .Float("arrow turn start", -kTwoPi, kTwoPi)
        .Float("arrow turn end", -kTwoPi, kTwoPi)
        .Int("hovered ring", -1, 2)
        .Int("arrow turns", 0, 3)
        .Int("target icon", 0, kPlaceCount - 1)
        .Int("dragged ring", -1, 2)
        .Float("pointer angle", -kTwoPi, kTwoPi)
        .Flag("lock solved")
        .Int("scenario step", 0, 6)
        .Int("books start request", 0, 1)
        .Int("diary item step", 0, 3)
        .Flag("spare flag")
        .Int("diary spread", 0, level07::kSpreadCount - 1)
        .Spare("viewer spare")
        .Int("action sub-step", 0, 1)
        .Int("acid step", 0, 2)
        .Int("diary spread shown", 0, level07::kSpreadCount - 1)
        .Int("snake state", 0, 3);
    table.savedStages = {CLevel07_Hizhina::kModeComics, CLevel07_Hizhina::kModeRoom, CLevel07_Hizhina::kModeRingLock,
                         CLevel07_Hizhina::kModeViewer};
    // A start value, not a mode the hut stays in: a hut built with it is in kModeRingLock after
    // its first entry, and that is the stage listed as saved.
    table.unsavedStages = {CLevel07_Hizhina::kStartRingLock};
    // This find lies in the room, the stage the table starts in.
    table.find = "mod_it_lamp";
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
