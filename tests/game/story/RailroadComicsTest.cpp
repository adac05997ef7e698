// The railroad's finish picture: the slides and the steam as Init leaves them, the switch to
// black and white at 4500 ms with the steam frozen, and a second showing that starts afresh.
#include "engine/scene/ParticleSystem2d.h"
#include "game/story/SceneForRailroadComics.h"
#include "tests/game/story/TitlesTestEnv.h"
#include "tests/support/GoldenImage.h"

#include <cmath>

namespace titlestest {
namespace {

using RailroadComicsTest = TitlesTest;

// Clock value of the first update. It is far from zero because the scene must count its 4500 ms
// from the first update it receives, not from the clock's own zero.
constexpr std::uint32_t kStart = 20000;

// Copies the positions in index order, so a later snapshot can be compared entry by entry. Without
// a steam system the list is empty, which callers must rule out before they compare.
std::vector<PointF> SteamPositions(const CSceneForRailroadComics& scene) {
    std::vector<PointF> positions;
    const ParticleSystem2d* steam = scene.GetParticleSystem(scene.GetSteam());
    for (int i = 0; steam && i < steam->GetLiveCount(); ++i)
        positions.push_back(steam->GetLiveParticle(i).position);
    return positions;
}

// Both ends are included, so a run that continues another has to start 20 ms after the previous
// end.
void RunScene(CSceneForRailroadComics& scene, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t t = from; t <= to; t += 20)
        scene.Update(t);
}

TEST_F(RailroadComicsTest, InitPansTheFirstSlideAndRunsTheSteamASecondAhead) {
    CSceneForRailroadComics scene;
    ASSERT_TRUE(scene.Init());
    EAniObject* slide = scene.GetAniObject(scene.GetSlide1());
    ASSERT_NE(slide, nullptr);
    // This is -pi/20, nine degrees in radians. The grey copy below must have the same tilt to
    // cover the coloured slide when it fades in.
    EXPECT_FLOAT_EQ(slide->GetRotation(), -0.15707964f);
    EXPECT_TRUE(slide->IsMoving());
    EAniObject* grey = scene.GetAniObject(scene.GetSlide1Grey());
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetPosition().x, 940.0f);
    EXPECT_EQ(grey->GetPosition().y, -79.0f);
    EXPECT_FLOAT_EQ(grey->GetRotation(), -0.15707964f);
    EXPECT_EQ(grey->GetAlpha(), 0);
    EXPECT_EQ(scene.GetAniObject(scene.GetSlide3Grey())->GetAlpha(), 0);
    EXPECT_EQ(scene.GetAniObject(scene.GetSlide3())->GetAlpha(), 255);

    // The steam already fills the picture: born over the last second of the run-ahead, the
    // oldest about to die.
    const ParticleSystem2d* steam = scene.GetParticleSystem(scene.GetSteam());
    ASSERT_NE(steam, nullptr);
    EXPECT_TRUE(steam->IsRunning());
    // No Update has been called yet, so these particles can come only from Init running the system
    // ahead.
    EXPECT_GT(steam->GetLiveCount(), 150);
    // Starts the search for the smallest birth time. If no particle is older than this, the value
    // stays at 990 and the check after the loop fails.
    std::uint32_t oldest = 990;
    for (int i = 0; i < steam->GetLiveCount(); ++i)
        oldest = std::min(oldest, steam->GetLiveParticle(i).birthTime);
    EXPECT_LE(oldest, 20u);
    EXPECT_EQ(steam->GetPosition().x, 96.0f);
    EXPECT_EQ(steam->GetPosition().y, 197.0f);
}

TEST_F(RailroadComicsTest, At4500MsTheSlidesTurnGreyWhereTheyStandAndTheSteamFreezes) {
    CSceneForRailroadComics scene;
    ASSERT_TRUE(scene.Init());
    // The last update falls exactly on 4500 ms and must still be in colour; the switch needs more
    // than that, which the next step at 4520 brings.
    RunScene(scene, kStart, kStart + 4500);
    EXPECT_FALSE(scene.IsSwitched());
    EAniObject* slide = scene.GetAniObject(scene.GetSlide1());
    const PointF beforeSwitch = slide->GetPosition();
    EXPECT_NE(beforeSwitch.x, 940.0f);
    scene.Update(kStart + 4520);
    ASSERT_TRUE(scene.IsSwitched());
    EXPECT_FALSE(slide->IsMoving());
    // Taken after the switching update, because this is the place the grey copy has to be moved to
    // from its starting point at 940, -79.
    const PointF stopped = slide->GetPosition();
    EAniObject* grey = scene.GetAniObject(scene.GetSlide1Grey());
    EXPECT_EQ(grey->GetPosition().x, stopped.x);
    EXPECT_EQ(grey->GetPosition().y, stopped.y);
    EXPECT_TRUE(grey->IsFading());
    EXPECT_TRUE(scene.GetAniObject(scene.GetSlide3Grey())->IsFading());

    const std::vector<PointF> frozen = SteamPositions(scene);
    // With an empty snapshot the comparison loop below would check nothing and pass.
    ASSERT_FALSE(frozen.empty());
    RunScene(scene, kStart + 4540, kStart + 6000);
    EXPECT_EQ(grey->GetAlpha(), 255);
    EXPECT_EQ(scene.GetAniObject(scene.GetSlide3Grey())->GetAlpha(), 255);
    EXPECT_EQ(slide->GetPosition().x, stopped.x);
    const std::vector<PointF> later = SteamPositions(scene);
    // Equal sizes show that no particle was born or died since the switch, and they make the
    // access by index below valid.
    ASSERT_EQ(later.size(), frozen.size());
    for (std::size_t i = 0; i < later.size(); ++i) {
        EXPECT_EQ(later[i].x, frozen[i].x);
        EXPECT_EQ(later[i].y, frozen[i].y);
    }
}

// Before the fix every Init added a second set of objects and kept "switched", so a picture shown
// again neither panned nor turned grey.
TEST_F(RailroadComicsTest, ASecondInitStartsThePictureAfreshWithTheSameObjects) {
    CSceneForRailroadComics scene;
    ASSERT_TRUE(scene.Init());
    const PointF start = scene.GetAniObject(scene.GetSlide1())->GetPosition();
    // Counted after the first Init, so that objects added a second time would show as a higher
    // number.
    const int objects = scene.GetObjectCount();
    RunScene(scene, kStart, kStart + 6000);
    ASSERT_TRUE(scene.IsSwitched());

    // Called on a scene that has already switched, so Init has to undo the grey copies, the
    // stopped slide and the frozen steam.
    ASSERT_TRUE(scene.Init());
    EXPECT_EQ(scene.GetObjectCount(), objects);
    EXPECT_FALSE(scene.IsSwitched());
    EAniObject* slide = scene.GetAniObject(scene.GetSlide1());
    EXPECT_EQ(slide->GetPosition().x, start.x);
    EXPECT_EQ(slide->GetPosition().y, start.y);
    EXPECT_TRUE(slide->IsMoving());
    EXPECT_EQ(scene.GetAniObject(scene.GetSlide1Grey())->GetAlpha(), 0);
    EXPECT_EQ(scene.GetAniObject(scene.GetSlide3Grey())->GetAlpha(), 0);
    EXPECT_GT(scene.GetParticleSystem(scene.GetSteam())->GetLiveCount(), 150);

    // The second showing begins 30 s after the first. Had the scene kept its old starting time,
    // more than 4500 ms would have passed at once and it would switch in its first update.
    const std::uint32_t again = kStart + 30000;
    RunScene(scene, again, again + 2000);
    EXPECT_NE(slide->GetPosition().x, start.x);
    EXPECT_FALSE(scene.IsSwitched());
    // Ends at 4520 ms of the second showing, the first step past the limit, just as in the first
    // showing.
    RunScene(scene, again + 2020, again + 4520);
    EXPECT_TRUE(scene.IsSwitched());
}

TEST_F(RailroadComicsTest, GoldenFramesInColourAndInBlackAndWhite) {
    CSceneForRailroadComics scene;
    ASSERT_TRUE(scene.Init());
    RunScene(scene, kStart, kStart + 2000);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { scene.Render(holder); }),
                                     "railroad_finish_colour");
    // Goes on with the same scene at the next step. The switch comes at 4520 ms, so this frame is
    // taken 680 ms after it, while the earlier one lies well before it.
    RunScene(scene, kStart + 2020, kStart + 5200);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { scene.Render(holder); }),
                                     "railroad_finish_grey");
}

} // namespace
} // namespace titlestest
