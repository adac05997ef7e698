/*
 * Drives the demo level for tests through a game host: it boots the game, waits for the level
 * scene, then feeds it input by pushing an event and running a pass. StartLevel has to succeed
 * before the level queries are used, since they dereference the scene pointer it stores.
 */
#include "tests/e2e/DemoLevelRunSupport.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"

namespace demorun {

using platform::events::Event;
using platform::events::EventType;

// The cast drops any fraction: left 10 and width 5 give x 12.
Point Centre(const LevelRect& region) {
    return {static_cast<int>(region.left + region.width / 2), static_cast<int>(region.top + region.height / 2)};
}

void DemoLevelRun::StartLevel(const std::function<void()>& registerLevel) {
    ASSERT_TRUE(testsupport::PrepareDemoLevelStart(m_host, kSceneLevel001, std::nullopt, registerLevel));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(m_host.Start());
    m_host.PassToSceneNotingScenes(kSceneLevel001);
    // The cast gives null if the current scene is of another class, and the assertion then ends
    // the start.
    m_demoLevel = dynamic_cast<DemoLevelScene*>(m_host.Game().GetCurrentScene());
    ASSERT_NE(m_demoLevel, nullptr);
}

void DemoLevelRun::TearDown() {
    // Ends the capture begun in StartLevel.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

void SendEvent(testsupport::GameHost& host, EventType type, Point point, int keyFlags) {
    Event event;
    event.type = type;
    event.x = point.x;
    event.y = point.y;
    event.keyFlags = keyFlags;
    host.PushEvent(event);
    host.Pass();
}

void ClickAt(testsupport::GameHost& host, Point point) {
    SendEvent(host, EventType::MouseMove, point, 0);
    SendEvent(host, EventType::MouseButtonDown, point, platform::events::kKeyFlagLeft);
    SendEvent(host, EventType::MouseButtonUp, point, 0);
}

void PressKey(testsupport::GameHost& host, std::uint8_t key) {
    Event event;
    event.type = EventType::KeyDown;
    event.virtualKey = key;
    host.PushEvent(event);
    host.Pass();
    // The same event is reused, so the release carries the key code set for the press.
    event.type = EventType::KeyUp;
    host.PushEvent(event);
    host.Pass();
}

bool DemoLevelRun::PassUntil(const std::function<bool()>& condition) {
    for (int pass = 0; pass < 500; ++pass) {
        if (condition())
            return true;
        m_host.Pass();
    }
    // The loop tests before each pass, so this last look catches a condition met by the 500th.
    return condition();
}

bool DemoLevelRun::Collected(const std::u16string& id) {
    // An id that is not found counts as not collected.
    const CScreenItem* item = m_demoLevel->FindItem(id, -1, false);
    return item && item->state == CScreenItem::kStateCollected;
}

std::u16string DemoLevelRun::Screen() {
    return m_demoLevel->GetCurrentScreenId() ? *m_demoLevel->GetCurrentScreenId() : u"";
}

} // namespace demorun
