// The office's hints: the first rule whose terms hold and whose screen it names shows its hint;
// a rule whose screen is another passes on to the next.
#include "game/levels/level05/Level05Names.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/levels/level05/SheriffTestEnv.h"

#include <functional>

namespace level05test {
namespace {

using namespace level05;

class SheriffHintTest : public SheriffTest {
protected:
    void SetUp() override {
        SheriffTest::SetUp();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kModeRoom));
    }
    void GoTo(const char16_t* screen) {
        const std::u16string id(screen);
        ASSERT_TRUE(Level().ChangeScreen(&id, -1, nullptr, false, false));
    }
};

constexpr PointF kWayToRoom2{930.0f, 350.0f};
constexpr PointF kWayBackToRoom{512.0f, 700.0f};
constexpr PointF kBack{504.0f, 26.0f};

TEST_F(SheriffHintTest, FirstRuleWithItsScreenAnswers) {
    struct Case {
        const char* name;
        const char16_t* screen;
        const char16_t* item; // null: an empty hand
        std::function<void()> arrange;
        int answer;
        int kind;
        std::vector<PointF> points;
    };
    const auto events = [this](std::vector<std::pair<const char16_t*, int>> values) {
        return [this, values] {
            for (const auto& [name, value] : values)
                SetEvent(name, value);
        };
    };
    const Case cases[] = {
        {"box solved, picture still: to the back room",
         kScrRoom,
         nullptr,
         events({{kEvGameYaschik, 2}}),
         2,
         6,
         {kWayToRoom2}},
        {"the same in the back room", kScrRoom2, nullptr, events({{kEvGameYaschik, 3}}), 2, 6, {{188, 399}}},
        {"the same in the safe passes on to the lock's rule",
         kScrSafe,
         nullptr,
         events({{kEvGameYaschik, 2}, {kEvSafeUnlock, 2}}),
         2,
         0,
         {{491, 185}}},
        {"nothing holds", kScrRoom, nullptr, events({}), 0, -1, {}},
        {"safe open, lever not pulled, in the back room",
         kScrRoom2,
         nullptr,
         events({{kEvSafeUnlock, 2}, {u"picture_move", 1}}),
         2,
         6,
         {kWayBackToRoom}},
        {"scraps before the box", kScrRoom, kItemPapers, events({}), 1, -1, {}},
        {"scraps with the candles lit",
         kScrRoom,
         kItemPapers,
         events({{kEvYaschikState, 1}}),
         2,
         2,
         {{0, 0}, {284, 501}}},
        {"matches in the back room", kScrRoom2, kItemMatches, events({}), 2, 7, {{0, 0}, kWayBackToRoom}},
        {"matches in the room", kScrRoom, kItemMatches, events({}), 2, 2, {{0, 0}, {284, 501}}},
        {"paper applied, in the room", kScrRoom, nullptr, events({{kEvYaschikState, 2}}), 2, 0, {{284, 501}}},
        {"lever item in the safe passes on: nothing", kScrSafe, u"id_kit_rychag", events({}), 0, -1, {}},
        {"any item once the safe is open",
         kScrRoom,
         kItemMatches,
         events({{kEvSafeUnlock, 3}, {kEvRychagMove, 1}}),
         2,
         2,
         {{0, 0}, {284, 501}}},
        {"empty hand once the safe is open, sheriff not taken",
         kScrRoom,
         nullptr,
         events({{kEvSafeUnlock, 3}, {kEvRychagMove, 1}}),
         2,
         6,
         {{216, 284}}},
        {"box solved, picture still, at the levers",
         kScrRychags,
         nullptr,
         events({{kEvGameYaschik, 2}}),
         2,
         0,
         {{526, 441}}},
        {"tool bag part in the room", kScrRoom, u"id_kit_01", events({}), 2, 0, {{231, 193}}},
        {"star in the room", kScrRoom, kItemStar, events({}), 2, 2, {{0, 0}, {526, 374}}},
        {"an item in the safe once it is open, lever not pulled",
         kScrSafe,
         kItemMatches,
         events({{kEvSafeUnlock, 2}}),
         2,
         0,
         {{487, 185}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_level.reset();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kModeRoom));
        GoTo(c.screen);
        c.arrange();
        CScreenItem* item = nullptr;
        if (c.item) {
            item = Level().FindItem(c.item, -1, false);
            if (!item) {
                // An item the demo's office lacks: a stand-in with its id.
                static CScreenItem standIn;
                standIn.id = c.item;
                item = &standIn;
            }
        }
        EXPECT_EQ(Level().ShowLevelHint(item), c.answer);
        EXPECT_EQ(Services().LastHintMode(), c.kind);
        const std::vector<PointF>& points = Services().LastHintPoints();
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The first point of an item's hint is its inventory place, not pinned here.
            if (c.item && i == 0 && c.points.size() == 2)
                continue;
            EXPECT_FLOAT_EQ(points[i].x, c.points[i].x) << i;
            EXPECT_FLOAT_EQ(points[i].y, c.points[i].y) << i;
        }
    }
}

// In the box the scraps point at the glass, the matches at the glass while it is on and at
// the first unlit candle once it is off.
TEST_F(SheriffHintTest, InTheBoxTheItemsPointIntoTheBox) {
    m_level.reset();
    ASSERT_TRUE(Build(false, Level005Scene_Sherif::kStartInBox));
    const struct {
        const char* name;
        const char16_t* item;
        std::function<void()> arrange;
        PointF target;
    } cases[] = {
        {"scraps", kItemPapers, [this] { SetEvent(kEvYaschikState, 1); }, {611, 350}},
        {"matches on the glass", kItemMatches, [] {}, {537, 354}},
        {"matches at the candles", kItemMatches, [this] { Level().OnLButtonDown(550, 500, 1); }, kCandlePoints[0]},
        {"matches past the first candle", kItemMatches,
         [this] {
             Hold(kItemMatches);
             Level().OnLButtonDown(kCandleRects[0].left, kCandleRects[0].top, 1);
         },
         kCandlePoints[1]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Level().CancelDialog();
        CScreenItem* item = Level().FindItem(c.item, -1, false);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Level().ShowLevelHint(item), 2);
        EXPECT_EQ(Services().LastHintMode(), 2);
        ASSERT_EQ(Services().LastHintPoints().size(), 2u);
        EXPECT_FLOAT_EQ(Services().LastHintPoints()[1].x, c.target.x);
        EXPECT_FLOAT_EQ(Services().LastHintPoints()[1].y, c.target.y);
    }
}

TEST_F(SheriffHintTest, InTheBoxEveryHintPointsAtTheBackButton) {
    m_level.reset();
    ASSERT_TRUE(Build(false, Level005Scene_Sherif::kStartInBox));
    EXPECT_EQ(Level().ShowLevelHint(nullptr), 2);
    EXPECT_EQ(Services().LastHintMode(), 6);
    ASSERT_EQ(Services().LastHintPoints().size(), 1u);
    EXPECT_FLOAT_EQ(Services().LastHintPoints()[0].x, kBack.x);
    EXPECT_EQ(Level().ShowLevelItemHint(Level().FindItem(kItemPapers, -1, false)), 2);
    EXPECT_EQ(Services().LastHintMode(), 6);
}

} // namespace
} // namespace level05test
