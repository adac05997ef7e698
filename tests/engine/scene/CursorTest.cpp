// The game cursor: drawn-mode kinds and blinking on a hand-fed clock, and system-mode switches
// checked through the headless back end's record.
#include "engine/scene/Cursor.h"
#include "platform/SystemCursor.h"
#include "tests/engine/scene/SceneTestEnv.h"
#include "tests/platform/CursorIconFixture.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

namespace pc = platform::cursor;

class CursorTest : public SceneEnvTest {
protected:
    void SetUp() override {
        SceneEnvTest::SetUp();
        // Found whatever the case on disk; the dialog icon is missing.
        m_dir.WriteFile("Data/TEX/cursor/ZOOM.ico", testsupport::MakeIcon(32, 0xFFFF0000u));
        m_dir.WriteFile("Data/TEX/cursor/take.ICO", testsupport::MakeIcon(16, 0xFF00FF00u));
        AddImage(u"data\\tex\\c\\a.png", SolidImage(8, 8, 0xFFFFFFFFu));
        AddImage(u"data\\tex\\c\\b.png", SolidImage(8, 8, 0xFFFF0000u));
        AddText(u"data\\anim\\cursor\\cursor.xml", R"(<animation_set><animation><frame>c/a.png</frame></animation>
<animation><frame>c/b.png</frame></animation></animation_set>)");
        OpenPack();
        ASSERT_TRUE(m_cursor.Load(u"cursor/cursor.xml"));
        m_cursor.SetClock([this] { return m_now; });
        // The game hides the system cursor at start-up.
        pc::ShowCursor(false);
    }

    std::uint32_t m_now = 0;
    ECursor m_cursor;
};

TEST_F(CursorTest, SystemModeShowsTheIconOfEachKind) {
    EXPECT_TRUE(m_cursor.InitInput());
    m_cursor.SetSystemMode(true);
    m_cursor.SetSystemMode(true);
    EXPECT_TRUE(m_cursor.IsSystemMode());
    EXPECT_EQ(pc::GetHeadlessRecord().showCalls, 1);
    EXPECT_EQ(pc::GetHeadlessRecord().displayCount, 0);

    const struct {
        int kind;
        const char* shown;
        int setCalls;
    } steps[] = {
        {ECursor::kKindZoom, "ZOOM.ico", 1},
        {ECursor::kKindZoom, "ZOOM.ico", 1}, // unchanged: not set again
        {ECursor::kKindTake, "take.ICO", 2},
        {ECursor::kKindWait, "wait", 3},
        {5, "arrow", 4},
        {ECursor::kKindDialog, "arrow", 5}, // its icon is missing
        {-1, "arrow", 6},
    };
    const SpriteHolder holder = Holder();
    for (const auto& s : steps) {
        EXPECT_TRUE(m_cursor.SetKind(s.kind));
        m_cursor.Draw(holder);
        EXPECT_EQ(pc::GetHeadlessRecord().current, s.shown) << s.kind;
        EXPECT_EQ(pc::GetHeadlessRecord().setCalls, s.setCalls) << s.kind;
    }

    // Nothing is drawn in system mode.
    m_cursor.SetPosition(100.0f, 100.0f);
    const auto frame = Render([&](const SpriteHolder& h) { m_cursor.Draw(h); }, holder);
    EXPECT_EQ(frame.At(102, 102), 0xFF000000u);

    m_cursor.SetSystemMode(false);
    EXPECT_EQ(pc::GetHeadlessRecord().hideCalls, 2);
    EXPECT_EQ(pc::GetHeadlessRecord().displayCount, -1);
}

TEST_F(CursorTest, PointerLeavingAndEntering) {
    const struct {
        const char* name;
        bool startSystem;
        bool switchTo;
        int finalCount; // 0 shows the system cursor, -1 hides it
    } cases[] = {
        {"drawn to system while outside: applied on entering", false, true, 0},
        {"system to drawn while outside: applied on entering", true, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ECursor cursor;
        ASSERT_TRUE(cursor.Load(u"cursor/cursor.xml"));
        cursor.SetSystemMode(c.startSystem);
        const int before = pc::GetHeadlessRecord().displayCount;
        cursor.SetPointerInside(false);
        // In drawn mode the system cursor shows while outside, where no sprite follows.
        EXPECT_EQ(pc::GetHeadlessRecord().displayCount, c.startSystem ? before : before + 1);
        EXPECT_FALSE(cursor.SetKind(1));
        cursor.SetSystemMode(c.switchTo);
        EXPECT_EQ(cursor.IsSystemMode(), c.startSystem); // not yet
        cursor.SetPointerInside(false);                  // no change, no show call
        cursor.SetPointerInside(true);
        EXPECT_EQ(cursor.IsSystemMode(), c.switchTo);
        EXPECT_EQ(pc::GetHeadlessRecord().displayCount, c.finalCount);
        cursor.SetSystemMode(false); // back to the start-up state for the next case
    }
    // A kind asked for outside the window changes nothing.
    m_cursor.SetKind(1);
    m_cursor.SetPointerInside(false);
    EXPECT_FALSE(m_cursor.SetKind(0));
    EXPECT_EQ(m_cursor.GetKind(), 1);
}

TEST_F(CursorTest, DrawnKinds) {
    EXPECT_FALSE(m_cursor.SetKind(-1));
    EXPECT_FALSE(m_cursor.IsVisible());
    EXPECT_TRUE(m_cursor.SetKind(0)); // shows it again
    EXPECT_TRUE(m_cursor.IsVisible());
    EXPECT_EQ(m_cursor.GetKind(), 0);
    EXPECT_FALSE(m_cursor.SetKind(0)); // already showing
    EXPECT_TRUE(m_cursor.SetKind(1));
    EXPECT_EQ(m_cursor.GetKind(), 1);
    EXPECT_TRUE(m_cursor.IsPlaying());
    m_cursor.OnMouseMove(300, 200, 0);
    EXPECT_EQ(m_cursor.GetPosition().x, 300.0f);
    EXPECT_EQ(m_cursor.GetPosition().y, 200.0f);
    const auto frame = Render([&](const SpriteHolder& h) { m_cursor.Draw(h); }, Holder());
    EXPECT_EQ(frame.At(302, 202), 0xFFFF0000u);
}

TEST_F(CursorTest, BlinkRunsOnTheClockWithPausedSpans) {
    m_cursor.SetPosition(100.0f, 100.0f);
    m_cursor.StartBlink(2);
    const struct {
        std::uint32_t elapsed;
        bool blinking;
        bool drawn;
    } steps[] = {{0, true, true},   {99, true, true},   {100, true, false}, {199, true, false}, {200, true, true},
                 {850, true, true}, {900, true, false}, {901, false, true}, {2000, false, true}};
    for (const auto& s : steps) {
        m_now = 5000 + s.elapsed;
        m_cursor.Update(7); // the argument is not the cursor's clock
        EXPECT_EQ(m_cursor.IsBlinking(), s.blinking) << s.elapsed;
        const auto frame = Render([&](const SpriteHolder& h) { m_cursor.Draw(h); }, Holder());
        EXPECT_EQ(frame.At(102, 102) == 0xFFFFFFFFu, s.drawn) << s.elapsed;
    }
}

} // namespace
} // namespace scenetest
