// The bar's motions and the machine's key order as functions of time and values.
#include "engine/data/Random.h"
#include "game/levels/level01/Level01Motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace level01 {
namespace {

TEST(BarMotion, LightsAtGivenTimesAndSpeeds) {
    const struct {
        int elapsed;
        int up;
        int left;
        std::array<int, 5> alphas;
    } cases[] = {
        // At the start: sin 0, cos 0, cos 1.8, cos 1.5, sin 0.4.
        {0, 1200, 1200, {127, 255, 98, 136, 177}},
        // A quarter turn of the upper lights: sin(pi/2) = 1, cos(3pi/4).
        {1885, 1200, 1200, {254, 37, 3, 3, 244}},
        // The lower lights on their own speed.
        {0, 1200, 600, {127, 255, 98, 136, 177}},
        {600, 1200, 600, {188, 220, 7, 12, 253}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const std::array<int, 5> alphas = LightAlphas(c.elapsed, c.up, c.left);
        for (std::size_t i = 0; i < alphas.size(); ++i)
            EXPECT_NEAR(alphas[i], c.alphas[i], 1) << "light " << i;
    }
}

TEST(BarMotion, ChandeliersSwing) {
    // Both swing by the amplitude, chandelier 1 a sixth of a period ahead.
    const std::array<float, 2> start = ChandelierAngles(0, 3000, 2);
    EXPECT_NEAR(start[0], std::sin(1.0471975f) * 2 * 0.0174532924f, 1e-6);
    EXPECT_FLOAT_EQ(start[1], 0.0f);
    const std::array<float, 2> quarter = ChandelierAngles(4712, 3000, 2);
    EXPECT_NEAR(quarter[1], 2 * 0.0174532924f, 1e-5);
    // A whole period of 2 pi x 3000 ms (about 18.85 s) comes back.
    const std::array<float, 2> period = ChandelierAngles(18850, 3000, 2);
    EXPECT_NEAR(period[1], 0.0f, 1e-4);
    EXPECT_NEAR(period[0], start[0], 1e-4);
    // Amplitude 0 keeps them still.
    for (const int t : {0, 1000, 5000})
        EXPECT_EQ(ChandelierAngles(t, 3000, 0), (std::array<float, 2>{0.0f, 0.0f}));
}

TEST(BarMotion, DividingParametersKeepTheirDefaultAtZeroOrBelow) {
    const struct {
        int value;
        int result;
    } cases[] = {{0, 1200}, {-5, 1200}, {1, 1}, {900, 900}};
    for (const auto& c : cases)
        EXPECT_EQ(DividingParam(c.value, 1200), c.result) << c.value;
}

TEST(BarMotion, WheelsKeepTheirAngleAcrossOffAndOn) {
    WheelClock wheels;
    EXPECT_EQ(wheels.Update(1000, false), 0.0f);
    EXPECT_EQ(wheels.GetStart(), -1);
    // On at 2000: 2 radians per 3 s.
    EXPECT_FLOAT_EQ(wheels.Update(2000, true), 0.0f);
    EXPECT_FLOAT_EQ(wheels.Update(5000, true), 2.0f);
    // Off: they stop where they are, however long it lasts.
    EXPECT_FLOAT_EQ(wheels.Update(6000, false), 2.0f);
    EXPECT_FLOAT_EQ(wheels.GetBase(), 2.0f);
    EXPECT_EQ(wheels.GetStart(), -1);
    EXPECT_FLOAT_EQ(wheels.Update(60000, false), 2.0f);
    // On again: from there.
    EXPECT_FLOAT_EQ(wheels.Update(70000, true), 2.0f);
    EXPECT_FLOAT_EQ(wheels.Update(71500, true), 3.0f);
}

TEST(BarMotion, KeyOrder) {
    const struct {
        const char* name;
        std::vector<std::array<int, 2>> presses; // key, value
        int result;
    } cases[] = {
        {"the order", {{3, 1}, {4, 1}, {5, 1}, {2, 1}, {1, 1}}, 5},
        {"key 3 again at 1", {{3, 1}, {3, 1}}, 1},
        {"key 3 at 2", {{3, 1}, {4, 1}, {3, 1}}, 2},
        {"wrong first key", {{4, 1}, {3, 1}}, 1},
        {"a release after three", {{3, 1}, {4, 1}, {5, 1}, {1, 0}}, 0},
        {"a release of a key not yet pressed", {{3, 1}, {2, 0}}, 0},
        {"pressed key without value", {{3, 0}}, 0},
        {"past five", {{3, 1}, {4, 1}, {5, 1}, {2, 1}, {1, 1}, {3, 1}}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int progress = 0;
        for (const auto& [key, value] : c.presses)
            progress = KeyOrderAfterRelease(value, KeyOrderAfterPress(key, value, progress));
        EXPECT_EQ(progress, c.result);
    }
    EXPECT_EQ(KeyNumber(u"id_co_button1"), 1);
    EXPECT_EQ(KeyNumber(u"id_co_button5"), 5);
    for (const char16_t* other :
         {u"id_co_button6", u"id_co_button0", u"id_co_button", u"id_co_button12", u"id_co_onoff"})
        EXPECT_EQ(KeyNumber(other), 0);
}

TEST(BarMotion, SeededSparklesStayOverTheKeysAndDrawYFirst) {
    SeedRandom(3);
    PointF lowest{1e9f, 1e9f};
    PointF highest{-1e9f, -1e9f};
    for (int i = 0; i < 5000; ++i) {
        const PointF at = SparklePoint();
        lowest = {std::min(lowest.x, at.x), std::min(lowest.y, at.y)};
        highest = {std::max(highest.x, at.x), std::max(highest.y, at.y)};
    }
    EXPECT_EQ(lowest.x, 417.0f);
    EXPECT_EQ(highest.x, 619.0f);
    EXPECT_EQ(lowest.y, 516.0f);
    EXPECT_EQ(highest.y, 542.0f);

    SeedRandom(11);
    const int first = RandomInt();
    const int second = RandomInt();
    SeedRandom(11);
    const PointF at = SparklePoint();
    EXPECT_EQ(at.y, 516.0f + first % 27);
    EXPECT_EQ(at.x, 417.0f + second % 203);
}

TEST(BarMotion, HookStickPath) {
    EXPECT_EQ(HookStickPoint(0).x, 499.0f);
    EXPECT_EQ(HookStickPoint(0).y, 609.0f);
    // Furthest in at half time, back out at the end.
    EXPECT_NEAR(HookStickPoint(1000).x, 556.0f, 1e-3);
    EXPECT_NEAR(HookStickPoint(1000).y, 595.0f, 1e-3);
    EXPECT_NEAR(HookStickPoint(2000).x, 499.0f, 1e-3);
}

} // namespace
} // namespace level01
