#include "tests/game/levels/level03/BankTestEnv.h"

#include "engine/core/SceneRegistry.h"
#include "game/levels/level03/Level03Names.h"

namespace level03test {
namespace {

using BankStartTest = BankTest;

TEST_F(BankStartTest, BuildsOnTheDemoWithoutWarningsAndStartsItsComics) {
    ASSERT_TRUE(Build(false, 3));
    EXPECT_TRUE(m_warnings.empty() || (m_warnings.size() == 1 && m_warnings[0].empty()))
        << (m_warnings.empty() ? "" : m_warnings[0]);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeStartComics);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"main_pers_change_clothes"), 1);
    EXPECT_GE(Level().GetPulseTimer(), 0);
    EXPECT_EQ(Level().GetOlderIdleRepeats(), 2);
    EXPECT_GE(Level().GetSmoke(), 0);
    EXPECT_GE(Level().GetLightEmitter(), 0);
}

TEST_F(BankStartTest, RoomModeIsInteractiveFromTheStart) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    EXPECT_TRUE(Level().IsInteractive());
}

// Each start opens its mode as the story does, and says what the story has said by then: the
// dynamite with its puzzle and its event, the comics modes with their comics, the safe at the
// cabinet with the paper brought; past the dynamite the first letter is read.
TEST_F(BankStartTest, EachStartOpensItsModeAsTheStoryDoes) {
    const struct {
        int start;
        bool comics;
        bool puzzle;
        int dynamiteStarted;
        int letter;
    } cases[] = {
        {Level003Scene::kModeTimer, false, true, 1, 0},
        {Level003Scene::kModeRoom, false, false, 0, Level003Scene::kLetterRead},
        {Level003Scene::kModeSafe, false, true, 0, Level003Scene::kLetterRead},
        {Level003Scene::kModeStartComics, true, false, 0, 0},
        {Level003Scene::kModeEnterComics, true, false, 0, 0},
        {Level003Scene::kModeEndComics, true, false, 0, Level003Scene::kLetterRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        m_level.reset();
        ASSERT_TRUE(Build(false, c.start));
        EXPECT_EQ(Level().GetMode(), c.start);
        EXPECT_EQ(Level().IsComicsPlaying(), c.comics);
        EXPECT_EQ(Level().IsMinigameMode(), c.puzzle);
        EXPECT_EQ(Event(u"dynamite_game_started"), c.dynamiteStarted);
        EXPECT_EQ(Event(u"show_first_mail"), c.letter);
    }
    // The safe's start stands at the cabinet's safe, the paper brought.
    ASSERT_TRUE(Build(false, Level003Scene::kModeSafe));
    EXPECT_EQ(Screen(), level03::kScrSafe);
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafePaperBrought);
}

TEST_F(BankStartTest, TheBankIsSceneFour) {
    EXPECT_TRUE(SceneRegistry::Instance().Has(kSceneLevel003));
}

} // namespace
} // namespace level03test
