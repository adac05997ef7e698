// The boundaries of the mine's timed rules: each comparison is strict, so the value on the
// boundary itself does not yet count.
#include "game/levels/level09/Level09Motion.h"

#include <gtest/gtest.h>

namespace level09test {
namespace {

TEST(MineMotion, EachTimedRuleStartsOnlyPastItsBoundary) {
    const struct {
        const char* rule;
        bool onBoundary;
        bool justPast;
    } cases[] = {
        {"hook lift armed past q 0.75", level09::HookLiftArmed(0.75f), level09::HookLiftArmed(0.7501f)},
        {"boomerang hits past x 623", level09::BoomerangHitsBucket(623.0f), level09::BoomerangHitsBucket(623.01f)},
        {"lift past 1000 of the 2000 ms step", level09::WheelLiftDue(1000), level09::WheelLiftDue(1001)},
        {"splash past 1100 ms", level09::SplashDue(1100), level09::SplashDue(1101)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.onBoundary) << c.rule;
        EXPECT_TRUE(c.justPast) << c.rule;
    }
}

TEST(MineMotion, TheHookThrowIsTheSquareOfItsTimeAndTheFireSizeIsTruncated) {
    EXPECT_FLOAT_EQ(level09::HookThrowQ(1000), 0.25f);
    EXPECT_FLOAT_EQ(level09::HookThrowQ(3000), 1.0f);
    // 818 - 61 x 0.3 = 799.7 and 31 + 84 x 0.3 = 56.2 are cut, not rounded; 20 x 0.3 + 10 = 16.
    const level09::BoxFireLook look = level09::BoxFireAt(0.3f);
    EXPECT_EQ(look.area.x, 799);
    EXPECT_EQ(look.area.height, 56);
    EXPECT_EQ(look.flameRate, 16);
    EXPECT_EQ(look.thirdRate, 13);
    EXPECT_FLOAT_EQ(look.flameScale, 0.6f);
    EXPECT_FLOAT_EQ(look.secondScale, 0.3f);
}

} // namespace
} // namespace level09test
