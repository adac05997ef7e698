#include "engine/scene/SceneMath.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A rectangle holds its left and top edges but not its right and bottom ones, whatever the
// coordinates' type: two rectangles that touch never both take a click.
TEST(SceneMath, HalfOpenRectHoldsItsLeftAndTopEdgesOnly) {
    const struct {
        int x;
        int y;
        bool inside;
    } cases[] = {
        {10, 20, true}, {29, 49, true},  {30, 20, false}, {10, 50, false},
        {9, 20, false}, {10, 19, false}, {30, 50, false}, {20, 35, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(engine::HalfOpenRectContains(10, 20, 30, 50, c.x, c.y), c.inside);
        EXPECT_EQ(engine::HalfOpenRectContains<float>(10, 20, 30, 50, static_cast<float>(c.x), static_cast<float>(c.y)),
                  c.inside);
        EXPECT_EQ(engine::HalfOpenRectContains<std::int64_t>(10, 20, 30, 50, c.x, c.y), c.inside);
    }
    EXPECT_TRUE(engine::HalfOpenRectContains(10.0f, 20.0f, 30.0f, 50.0f, 29.99f, 49.99f));
    EXPECT_FALSE(engine::HalfOpenRectContains(10.0f, 20.0f, 10.0f, 50.0f, 10.0f, 20.0f)); // empty: holds nothing
}

} // namespace
