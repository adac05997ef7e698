// System cursors through the headless back end: icons decoded from disk, the system shapes, the
// display counter, and what happens to cursors across a shutdown.
#include "platform/SystemCursor.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "tests/platform/CursorIconFixture.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

namespace cursor = platform::cursor;

// Every test gets a new headless session and folder, which is why the tests can expect the record
// and the display counter to start from zero.
class CursorTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a session.
    void SetUp() override { ASSERT_TRUE(m_platform.Started()); }

    testsupport::HeadlessPlatform m_platform;
    testsupport::TempDir m_dir;
};

TEST_F(CursorTest, IconsAndSystemShapes) {
    const auto good = m_dir.WriteFile("Zoom.ico", testsupport::MakeIcon(32, 0xFF20C040u));
    const auto junk = m_dir.WriteFile("junk.ico", std::string_view("not an icon at all"));
    const auto empty = m_dir.WriteFile("empty.ico", std::string_view());

    auto zoom = cursor::LoadIconCursor(good);
    ASSERT_NE(zoom, nullptr);
    // The name is the file's own name without its folder; the record below reports the current
    // cursor by it.
    EXPECT_EQ(zoom->Name(), "Zoom.ico");
    // Wrong content, no content and no file all give null, not a cursor that fails later.
    for (const auto& bad : {junk, empty, m_dir.Path() / "missing.ico"})
        EXPECT_EQ(cursor::LoadIconCursor(bad), nullptr) << bad;

    auto arrow = cursor::MakeSystemCursor(cursor::SystemShape::Arrow);
    auto wait = cursor::MakeSystemCursor(cursor::SystemShape::Wait);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(arrow->Name(), "arrow");
    EXPECT_EQ(wait->Name(), "wait");

    EXPECT_EQ(cursor::GetHeadlessRecord().setCalls, 0);
    EXPECT_EQ(cursor::GetHeadlessRecord().current, "");
    // Setting null changes neither the current cursor nor the call count, so the second step still
    // expects "Zoom.ico" and 1.
    const struct {
        const cursor::Cursor* set;
        const char* current;
        int calls;
    } steps[] = {
        {zoom.get(), "Zoom.ico", 1}, {nullptr, "Zoom.ico", 1}, {wait.get(), "wait", 2}, {arrow.get(), "arrow", 3}};
    for (const auto& s : steps) {
        cursor::SetCursor(s.set);
        EXPECT_EQ(cursor::GetHeadlessRecord().current, s.current);
        EXPECT_EQ(cursor::GetHeadlessRecord().setCalls, s.calls);
    }
}

TEST_F(CursorTest, DisplayCounter) {
    // Each call returns the counter after its own change, and the counter goes beyond 0 both ways:
    // two hides reach -2, and three shows then lead to 1.
    const struct {
        bool show;
        int count;
    } steps[] = {{false, -1}, {false, -2}, {true, -1}, {true, 0}, {true, 1}, {false, 0}};
    for (const auto& s : steps)
        EXPECT_EQ(cursor::ShowCursor(s.show), s.count);
    const cursor::HeadlessRecord record = cursor::GetHeadlessRecord();
    EXPECT_EQ(record.showCalls, 3);
    EXPECT_EQ(record.hideCalls, 3);
    EXPECT_EQ(record.displayCount, 0);
}

// Moving the pointer is recorded in window pixels and reaches the game as a move without button
// flags, behind what already waits.
TEST_F(CursorTest, PointerWarpsAreRecordedAndQueuedAsMoves) {
    namespace events = platform::events;
    auto window = platform::gfx::Window::Open("warp", 320, 240, false);
    ASSERT_NE(window, nullptr);
    // Drops what the session's start and the window left waiting, so that exactly the key and the
    // two moves are counted below.
    events::FlushEvents();
    events::Event key;
    key.type = events::EventType::KeyDown;
    key.virtualKey = 0x41;
    ASSERT_TRUE(events::PushEvent(key));
    EXPECT_TRUE(window->WarpPointer(10, 20));
    // Left of and below the 320x240 window: the position is passed on as given, not clamped.
    EXPECT_TRUE(window->WarpPointer(-5, 300));

    const std::vector<cursor::PointerWarp> expected{{10, 20}, {-5, 300}};
    EXPECT_EQ(cursor::GetHeadlessRecord().warps, expected);
    std::vector<events::Event> seen;
    for (events::Event e; events::PollEvent(e);)
        seen.push_back(e);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, events::EventType::KeyDown);
    // Event 0 is the key, so event i belongs to warp i - 1.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(seen[i].type, events::EventType::MouseMove);
        EXPECT_EQ(seen[i].x, expected[i - 1].x);
        EXPECT_EQ(seen[i].y, expected[i - 1].y);
        EXPECT_EQ(seen[i].keyFlags, 0);
    }
}

TEST_F(CursorTest, CursorsOutliveAShutdownHarmlessly) {
    auto wait = cursor::MakeSystemCursor(cursor::SystemShape::Wait);
    cursor::ShowCursor(false);
    platform::Shutdown();
    // Without a running session no cursor can be made.
    EXPECT_EQ(cursor::MakeSystemCursor(cursor::SystemShape::Arrow), nullptr);
    ASSERT_TRUE(platform::Init(platform::BackendKind::Headless));
    // A new session starts with a fresh record and counter; the old cursor is dead.
    EXPECT_EQ(cursor::GetHeadlessRecord().hideCalls, 0);
    // The hide before the shutdown left -1. A counter carried over would give 0 here; 1 shows that
    // it started again from 0.
    EXPECT_EQ(cursor::ShowCursor(true), 1);
    cursor::SetCursor(wait.get());
    EXPECT_EQ(cursor::GetHeadlessRecord().setCalls, 0);
    // Freed while the new session runs: a cursor of an ended session must still be destroyed
    // without trouble.
    wait.reset();
}

} // namespace
