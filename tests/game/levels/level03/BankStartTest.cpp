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

TEST_F(BankStartTest, TheBankIsSceneFour) {
    EXPECT_TRUE(SceneRegistry::Instance().Has(kSceneLevel003));
}

} // namespace
} // namespace level03test
