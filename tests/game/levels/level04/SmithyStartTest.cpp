// The smithy's building and frame: the start modes, the room objects and cues Init makes, the
// glow's steps, the autosave on the board and the survey screen's mode.
#include "game/levels/level04/Level04Names.h"
#include "tests/game/levels/level04/SmithyTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"

namespace level04test {
namespace {

using Scene = Level004Scene_Kuznica;

TEST_F(SmithyTest, StartComicsPlaysWithoutWarnings) {
    ASSERT_TRUE(Build(false, Scene::kModeStartComics));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_TRUE(Level().IsComicsPlaying());
    EXPECT_FALSE(Level().IsInteractionAllowed());
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"kuznica_podkova1_take"), 1);
}

// The finish comics' mode goes on only with them: a start in it plays them, or nothing would end
// it.
TEST_F(SmithyTest, TheFinishComicsStartPlaysThem) {
    ASSERT_TRUE(Build(false, Scene::kModeFinishComics));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Scene::kModeFinishComics);
    EXPECT_TRUE(Level().IsComicsPlaying());
    EXPECT_FALSE(Level().IsInteractionAllowed());
}

} // namespace
} // namespace level04test
