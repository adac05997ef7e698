// The railway's frame: building, start modes, the routing by mode, comics hand-offs, screen
// entries and the gates.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level06/Level06Names.h"
#include "tests/game/levels/level06/RailwayTestEnv.h"

namespace level06test {
namespace {

using namespace level06;

TEST_F(RailwayTest, BuildsQuietlyWithItsObjectsAndCues) {
    ASSERT_TRUE(Build(false, Level006Scene_Railroad::kModeRoom));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Level006Scene_Railroad::kModeRoom);
    // The level's cues follow the game scene's, in their table's order, with their loop flags.
    const SoundCueTable& cues = Level().GetLevelCues();
    const int first = cues.CueCount() - static_cast<int>(std::size(kCues));
    for (int i = 0; i < static_cast<int>(std::size(kCues)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cues.FindCue(kCues[i].name), first + i);
        ASSERT_NE(cues.Cue(first + i), nullptr);
        EXPECT_EQ(cues.Cue(first + i)->Loop(), kCues[i].flags == 4);
    }
}

} // namespace
} // namespace level06test
