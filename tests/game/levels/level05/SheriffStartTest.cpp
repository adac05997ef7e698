// The office's start: the start value chooses the opening mode, and the level is built without
// a warning from its demo content.
#include "tests/game/levels/level05/SheriffTestEnv.h"

#include "game/levels/level05/Level05Names.h"

namespace level05test {
namespace {

using SheriffStartTest = SheriffTest;

TEST_F(SheriffStartTest, StartValueChoosesTheOpeningMode) {
    struct Case {
        int startValue;
        int mode;
        bool interactive;
        bool cursorAnimation;
        bool comicsPlays;
        // The ring lock's event, as its contact sets it.
        int lockEvent;
    };
    // A comics mode plays its comics, or nothing would end it; the comics mode no step of the
    // story enters opens the room.
    const Case cases[] = {
        {2, Level005Scene_Sherif::kModeStartComics, false, true, true, 0},
        {666, Level005Scene_Sherif::kModeBox, false, false, false, 0},
        {0, Level005Scene_Sherif::kModeRoom, true, true, false, 0},
        {3, Level005Scene_Sherif::kModeLock, false, true, false, 1},
        {4, Level005Scene_Sherif::kModeFinishComics, false, true, true, 0},
        {5, Level005Scene_Sherif::kModeRoom, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startValue);
        m_level.reset();
        ASSERT_TRUE(Build(false, c.startValue));
        EXPECT_EQ(Warnings(), std::vector<std::string>{});
        EXPECT_EQ(Level().GetMode(), c.mode);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
        EXPECT_EQ(Level().IsCursorAnimationEnabled(), c.cursorAnimation);
        EXPECT_EQ(Level().IsComicsPlaying(), c.comicsPlays);
        EXPECT_EQ(Level().GetBoxState(), Level005Scene_Sherif::kBoxGlassOn);
        EXPECT_EQ(Event(level05::kEvRingsMinigameState), c.lockEvent);
    }
}

// The room draws the open diary itself, inside the screen frame: not the diary alone.
TEST_F(SheriffStartTest, TheRoomDrawsTheOpenDiaryInsideTheScreenFrame) {
    ASSERT_TRUE(Build(true, Level005Scene_Sherif::kModeRoom));
    Level().SetOpen(true, &m_host.Game().GetDialogSystem(), &Level().GetEventStore(), -1);
    ASSERT_TRUE(Level().IsDiaryOpen());
    const auto inRoom = DrawnFrame();
    ASSERT_FALSE(inRoom.empty());
    EXPECT_TRUE(inRoom != DrawnFrame([this](const SpriteHolder& holder) { Level().DnevnikScene::Render(holder); }));
}

} // namespace
} // namespace level05test
