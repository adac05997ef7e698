// The hover title: pending until the second update after it changes, placed beside the pointer
// by cursor shape, pushed in from the right edge; and the screen captions' lines.
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <algorithm>
#include <optional>

namespace scenetest {
namespace {

class HoverTitleTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_level = std::make_unique<TestLevel>();
        ASSERT_TRUE(m_level->GetHoverFont().Load(GameScene::kHoverFontFile));
        ASSERT_TRUE(m_level->CreateHoverTitleBack());
    }

    // Where the title lands for a pointer at (x, y), or nothing when it is not drawn.
    std::optional<PointF> Draw(int x, int y, bool force = false) {
        m_level->titleDraws.clear();
        Frame([&](const SpriteHolder& holder) { m_level->DrawCursorItem(holder, x, y, force); });
        if (m_level->titleDraws.empty())
            return std::nullopt;
        return m_level->titleDraws.back().point;
    }

    const EAniObject& Back() const { return *m_level->GetAniObject(m_level->GetTitleBack()); }
};

TEST_F(HoverTitleTest, ANewTitleShowsFromTheSecondUpdate) {
    TestLevel& level = *m_level;
    level.SetHoverTitle(u"The door");
    const float width = level.GetHoverTitleWidth();
    EXPECT_GT(width, 0.0f);
    EXPECT_TRUE(level.IsHoverTitleShown());
    EXPECT_FALSE(level.IsHoverTitleReady());
    EXPECT_FLOAT_EQ(Back().GetScale().x, 0.0f);
    EXPECT_FALSE(Draw(100, 200));

    level.UpdateHoverTitle(1000);
    EXPECT_FALSE(level.IsHoverTitleReady());
    EXPECT_FALSE(Draw(100, 200));
    level.UpdateHoverTitle(1020);
    EXPECT_TRUE(level.IsHoverTitleReady());
    EXPECT_FLOAT_EQ(Back().GetScale().x, width + 6.0f);
    EXPECT_FLOAT_EQ(Back().GetScale().y, 20.0f);
    EXPECT_TRUE(Draw(100, 200));

    // The same title again changes nothing; another one is pending again.
    level.SetHoverTitle(u"The door");
    EXPECT_TRUE(level.IsHoverTitleReady());
    level.SetHoverTitleText(u"The chest");
    EXPECT_FALSE(level.IsHoverTitleReady());
    EXPECT_FALSE(Draw(100, 200));
    level.UpdateHoverTitle(1040);
    level.UpdateHoverTitle(1060);
    EXPECT_TRUE(Draw(100, 200));

    // A level may keep it; otherwise clearing hides it.
    level.keepTitle = true;
    level.ClearHoverTitle();
    EXPECT_TRUE(level.IsHoverTitleShown());
    level.keepTitle = false;
    level.ClearHoverTitle();
    EXPECT_FALSE(level.IsHoverTitleShown());
    EXPECT_EQ(level.GetHoverTitle(), u"");
    EXPECT_FALSE(Draw(100, 200));
    level.SetHoverTitleText(nullptr);
    EXPECT_FALSE(level.IsHoverTitleShown());
}

TEST_F(HoverTitleTest, OffsetsFollowTheCursorShape) {
    struct Row {
        int shape;
        PointF offset;
    };
    const Row rows[] = {{1, {0, -8}}, {2, {0, -8}}, {8, {0, -8}}, {3, {5, -8}}, {4, {5, -8}},
                        {5, {-5, 0}}, {0, {-5, 5}}, {6, {-5, 5}}, {7, {-5, 5}}, {-1, {-5, 5}}};
    for (const Row& row : rows) {
        m_level->SetTitleOffsetForCursor(row.shape);
        EXPECT_FLOAT_EQ(m_level->GetHoverTitleOffset().x, row.offset.x) << row.shape;
        EXPECT_FLOAT_EQ(m_level->GetHoverTitleOffset().y, row.offset.y) << row.shape;
    }
}

TEST_F(HoverTitleTest, PlacedBesideThePointerAndInsideTheRightEdge) {
    TestLevel& level = *m_level;
    level.SetHoverTitle(u"A rather long title for a door");
    level.UpdateHoverTitle(1000);
    level.UpdateHoverTitle(1020);
    const float w = level.GetHoverTitleWidth();
    level.SetTitleOffsetForCursor(3);

    // (x + w/2 + 24 + 5, y - 7 - 8), then back by w/2, up by 10 and 5.
    std::optional<PointF> at = Draw(100, 200);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->x, 129.0f);
    EXPECT_FLOAT_EQ(at->y, 170.0f);

    // Near the right edge the title ends 10 pixels inside the screen.
    at = Draw(1000, 200);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->x + w, 1014.0f);
    EXPECT_FLOAT_EQ(at->y, 170.0f);

    // With an item in the hand: 30 pixels higher there, and 10 to the right everywhere.
    CScreenItem held;
    level.HoldItem(&held);
    at = Draw(1000, 200);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->x + w, 1024.0f);
    EXPECT_FLOAT_EQ(at->y, 140.0f);
    EXPECT_EQ(level.titleDraws.back().held, &held);
    at = Draw(100, 200);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->x, 139.0f);
    EXPECT_FLOAT_EQ(at->y, 170.0f);
    level.HoldItem(nullptr);

    // Over a lit item the cursor's hand stands lower, and so does the title.
    ASSERT_TRUE(m_game->GetCursor().Load(u"cursor/cursor.xml"));
    m_game->Command(kCmdSetCursorKind, 8);
    ASSERT_EQ(m_game->Command(kCmdGetCursorKind, 0), 8);
    at = Draw(100, 200);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->y, 168.0f);
}

// The white letters stand one pixel left of and above their black shadow, which lies at the
// title's point.
TEST_F(HoverTitleTest, TheWhiteTextStandsUpAndLeftOfItsShadow) {
    TestLevel& level = *m_level;
    const std::u16string title = u"The door";
    level.SetHoverTitle(title);
    level.UpdateHoverTitle(1000);
    level.UpdateHoverTitle(1020);
    const std::optional<PointF> at = Draw(100, 200);
    ASSERT_TRUE(at);
    const auto drawn = Frame([&](const SpriteHolder& holder) { level.DrawCursorItem(holder, 100, 200, false); });
    const auto expected = Frame([&](const SpriteHolder& holder) {
        EFont& font = level.GetHoverFont();
        font.SetColor(0xFF000000u, true);
        font.DrawText(holder, title, *at, 0);
        font.SetColor(0xFFFFFFFFu, true);
        font.DrawText(holder, title, {at->x - 1.0f, at->y - 1.0f}, 0);
    });
    EXPECT_TRUE(drawn.pixels == expected.pixels);
}

TEST_F(HoverTitleTest, ForcedDrawingIgnoresInteractionAndReadiness) {
    TestLevel& level = *m_level;
    level.SetHoverTitle(u"The well");
    level.SetInteractive(false);
    EXPECT_FALSE(Draw(100, 200));
    EXPECT_TRUE(Draw(100, 200, true));
    level.UpdateHoverTitle(1000);
    level.UpdateHoverTitle(1020);
    EXPECT_FALSE(Draw(100, 200));
    level.SetInteractive(true);
    EXPECT_TRUE(Draw(100, 200));
}

// The rows of the frame in which any pixel is lit, as (first, last) bands.
std::vector<std::pair<int, int>> LitBands(const platform::gfx::PixelBuffer& frame) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < frame.height; ++y) {
        bool lit = false;
        for (int x = 0; x < frame.width && !lit; ++x)
            lit = (frame.At(x, y) & 0x00FFFFFFu) != 0;
        if (!lit)
            continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

TEST_F(HoverTitleTest, CaptionLinesStepByTheirOffsets) {
    auto text = std::make_unique<ScreenText>();
    ASSERT_TRUE(text->font.Load(u"demo01_caption.xml"));
    text->x = 100.0f;
    text->y = 100.0f;
    text->offsetY = 40.0f;
    text->lines = {u"One", u"Two", u"Three"};
    std::vector<std::unique_ptr<ScreenText>> texts;
    texts.push_back(std::move(text));

    const auto frame = Frame([&](const SpriteHolder& holder) { m_level->DrawScreenTexts(holder, &texts); });
    const auto bands = LitBands(frame);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].first - bands[0].first, 40);
    EXPECT_EQ(bands[2].first - bands[1].first, 40);
    EXPECT_EQ(texts[0]->font.GetColor(), 0xFFFFFFFFu);

    // No list draws nothing.
    EXPECT_TRUE(
        LitBands(Frame([&](const SpriteHolder& holder) { m_level->DrawScreenTexts(holder, nullptr); })).empty());
}

} // namespace
} // namespace scenetest

namespace scenetest {
namespace {

// Lit pixels inside a rectangle of the frame.
int LitIn(const platform::gfx::PixelBuffer& frame, int left, int top, int width, int height) {
    int lit = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, frame.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, frame.width); ++x)
            lit += (frame.At(x, y) & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    return lit;
}

TEST_F(GameSceneTest, TheItemTitleOrTheHeldItemFollowThePointer) {
    ASSERT_TRUE(BuildLevel());
    TestLevel& level = *m_level;
    CScreenItem* handle = level.FindItem(u"kit_handle", 1, false);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(level.AddInventoryItem(handle->object, handle, InterfacePanelScene::kListInventory, 0, false), -1);
    level.SetInventoryOpenNow(true);
    int x = 0;
    int y = 0;
    level.GetSlotPositionInt(InterfacePanelScene::kListInventory, true, 0, x, y);
    GlobalInputState().OnMouseMove(x, y);
    ASSERT_EQ(level.GetItemAtF(static_cast<float>(x), static_cast<float>(y), InterfacePanelScene::kListInventory),
              handle);
    const auto draw = [&] { return Frame([&](const SpriteHolder& holder) { level.DrawPanelItemTitle(holder); }); };
    // The title stands right of the pointer and above it.
    const auto titleArea = [&](const platform::gfx::PixelBuffer& frame) {
        return LitIn(frame, x + 60, y - 40, 80, 40);
    };
    const auto heldArea = [&](const platform::gfx::PixelBuffer& frame) { return LitIn(frame, x - 40, y - 45, 40, 30); };

    // The box grows to the title first; the text follows once it has.
    auto frame = draw();
    for (std::uint32_t now = 1000; now <= 1300; now += 20)
        level.Update(now);
    frame = draw();
    EXPECT_GT(titleArea(frame), 0);
    EXPECT_EQ(heldArea(frame), 0);

    // Nothing over a screen that hides the toolbar, during group collection, or while the level
    // keeps its own title.
    level.GetRootScreen()->hint.toolbarVisible = false;
    EXPECT_EQ(LitIn(draw(), 0, 0, 1024, 768), 0);
    level.GetRootScreen()->hint.toolbarVisible = true;
    level.SetGroupItems({u"obj_vase"});
    EXPECT_EQ(LitIn(draw(), 0, 0, 1024, 768), 0);
    level.SetGroupItems({});
    level.keepTitle = true;
    EXPECT_EQ(LitIn(draw(), 0, 0, 1024, 768), 0);
    level.keepTitle = false;

    // An item in the hand is drawn instead of any title, still not over a hidden toolbar.
    level.SetHeldItem(handle, true, false);
    ASSERT_EQ(level.GetHeldItem(), handle);
    frame = draw();
    EXPECT_GT(heldArea(frame), 0);
    EXPECT_EQ(titleArea(frame), 0);
    level.GetRootScreen()->hint.toolbarVisible = false;
    EXPECT_EQ(LitIn(draw(), 0, 0, 1024, 768), 0);
}

} // namespace
} // namespace scenetest
