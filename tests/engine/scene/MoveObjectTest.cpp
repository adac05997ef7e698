// The move object's timed steps on a hand-fed clock.
#include "engine/scene/MoveObject.h"
#include "tests/engine/scene/SceneTestEnv.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

TEST(MoveObject, WalksItsStepsAndStops) {
    EMoveObject mover;
    EXPECT_FALSE(mover.StartMoving());
    // A step without duration is refused with -1 and not stored. Accepted steps return their
    // index, counted from 0.
    EXPECT_EQ(mover.AddStep({100.0f, 0.0f}, 0, 0, -1), -1);
    EXPECT_EQ(mover.GetStepCount(), 0);
    EXPECT_EQ(mover.AddStep({100.0f, 0.0f}, 500, 7, -1), 0);
    EXPECT_EQ(mover.AddStep({100.0f, 100.0f}, 500, 0, -1), 1);
    EXPECT_TRUE(mover.StartMoving());
    EXPECT_TRUE(mover.StartMoving()); // already moving

    // A step's time counts from the first update that finds it current, not from the end of the
    // step before. Step 1 becomes current at 1501 but starts at 1600, so 1850 is 250 of its 500 ms
    // and y is 50.
    const struct {
        int now;
        float x;
        float y;
        int step;
        float progress;
    } steps[] = {
        {1000, 0.0f, 0.0f, 0, 0.0f},                                        // the step's start is taken; no move yet
        {1250, 50.0f, 0.0f, 0, 0.5f},     {1500, 100.0f, 0.0f, 0, 1.0f},    // at the end, not past it
        {1501, 100.0f, 0.0f, 1, 0.0f},                                      // past it: resting exactly on the target
        {1600, 100.0f, 0.0f, 1, 0.0f},                                      // the next step starts here
        {1850, 100.0f, 50.0f, 1, 0.5f},   {2101, 100.0f, 100.0f, -1, 0.0f}, // the last step ends: stopped
        {3000, 100.0f, 100.0f, -1, 0.0f},
    };
    for (const auto& s : steps) {
        mover.Update(static_cast<std::uint32_t>(s.now));
        EXPECT_FLOAT_EQ(mover.GetPosition().x, s.x) << s.now;
        EXPECT_FLOAT_EQ(mover.GetPosition().y, s.y) << s.now;
        EXPECT_EQ(mover.GetCurrentStep(), s.step) << s.now;
        EXPECT_FLOAT_EQ(mover.GetStepProgress(static_cast<std::uint32_t>(s.now)), s.progress) << s.now;
    }
    EXPECT_FALSE(mover.IsMoving());

    // Stopping keeps the position; clearing removes the steps.
    mover.SetPosition(0.0f, 0.0f);
    // The run begins again at step 0 from the new position. Update 4000 takes the start, and 4100
    // is 100 of 500 ms, or 20 of 100 pixels. Had the stop been ignored, the update at 4400 would
    // have moved x to 80.
    ASSERT_TRUE(mover.StartMoving());
    mover.Update(4000);
    mover.Update(4100);
    mover.StopMoving();
    mover.Update(4400);
    EXPECT_FLOAT_EQ(mover.GetPosition().x, 20.0f);
    mover.ClearSteps();
    EXPECT_EQ(mover.GetStepCount(), 0);
    EXPECT_FALSE(mover.StartMoving());
}

class MoveObjectAnimations : public SceneEnvTest {};

TEST_F(MoveObjectAnimations, StepsSwitchAnimations) {
    AddImage(u"data\\tex\\m.png", SolidImage(4, 4, 0xFFFFFFFFu));
    AddText(u"data\\anim\\mover.xml", R"(<animation_set><animation><frame>m.png</frame></animation>
<animation><frame>m.png</frame></animation><animation><frame>m.png</frame></animation></animation_set>)");
    OpenPack();
    EMoveObject mover;
    ASSERT_TRUE(mover.Load(u"mover.xml"));
    mover.AddStep({10.0f, 0.0f}, 100, 0, 2);
    mover.AddStep({20.0f, 0.0f}, 100, 0, -1);
    mover.AddStep({30.0f, 0.0f}, 100, 0, 1);
    ASSERT_TRUE(mover.StartMoving());
    // The first step's animation is set by StartMoving itself, before any update.
    EXPECT_EQ(mover.GetCurrentAnimation(), 2);
    // The -1 of the second step keeps animation 2 from the step before. That step starts at 110
    // and is left at 211, 101 ms later; the third step's animation is set in that same update,
    // before its own time starts at 300.
    const struct {
        int now;
        int animation;
    } steps[] = {{0, 2}, {101, 2}, {110, 2}, {211, 1}, {300, 1}};
    for (const auto& s : steps) {
        mover.Update(static_cast<std::uint32_t>(s.now));
        EXPECT_EQ(mover.GetCurrentAnimation(), s.animation) << s.now;
    }
}

} // namespace
} // namespace scenetest
