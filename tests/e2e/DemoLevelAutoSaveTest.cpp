// The demo level's timed saving as every level does it: a fresh start saves at the end of Init and
// then after five minutes of play, only while the menu could open; a level restored from a save
// never saves by the timer. The level runs in the real game object; its updates are driven by
// hand with chosen game times.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using testsupport::GameHost;

constexpr std::uint32_t kPeriod = CAutoSaveHelper::kPeriodMs;

class DemoLevelAutoSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::PrepareDemoLevelStart(
            m_host, kSceneLevel001, std::nullopt, [] { RegisterDemoLevel(kSceneLevel001); },
            testsupport::kRunSettingsSystemCursor));
        ASSERT_TRUE(m_host.Start());
        m_host.PassToSceneNotingScenes(kSceneLevel001);
        m_host.Pass();
        m_level = dynamic_cast<DemoLevelScene*>(m_host.Game().GetCurrentScene());
        ASSERT_NE(m_level, nullptr);
    }
    void TearDown() override { EXPECT_EQ(m_host.Shutdown(), 0); }

    // The saves asked for since the last look.
    std::vector<std::uint32_t> TakeSaves() { return std::exchange(m_level->autosaves, {}); }

    GameHost m_host;
    DemoLevelScene* m_level = nullptr;
};

TEST_F(DemoLevelAutoSave, AFreshLevelSavesAtOnceAndThenEveryFiveMinutes) {
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{0});
    // The period began at the level's first update in the game loop.
    const int first = m_level->autoSave.GetFirstTick();
    ASSERT_GT(first, 0);
    const auto start = static_cast<std::uint32_t>(first);

    m_level->Update(start + kPeriod);
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{});
    m_level->Update(start + kPeriod + 20);
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{start + kPeriod + 20});
    // The next period counts from the tick after the save.
    m_level->Update(start + kPeriod + 40);
    m_level->Update(start + 2 * kPeriod + 40);
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{});
    m_level->Update(start + 2 * kPeriod + 60);
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{start + 2 * kPeriod + 60});
}

TEST_F(DemoLevelAutoSave, ADueSaveWaitsForTheMenuAndForDialogues) {
    TakeSaves();
    const auto start = static_cast<std::uint32_t>(m_level->autoSave.GetFirstTick());
    std::uint32_t now = start + kPeriod + 1;

    // The menu open.
    m_level->GetInGameMenu().SetVisible(true, false, false, false);
    m_level->Update(now);
    m_level->Update(now += 20);
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{});
    m_level->GetInGameMenu().SetVisible(false, false, false, false);
    m_level->Update(now += 20);
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{now});

    // A dialogue running.
    m_level->Update(now += 20);
    ASSERT_TRUE(m_level->StartDialog(u"demo01_painting", false));
    now += kPeriod + 20;
    m_level->Update(now);
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{});
    m_level->EQelDialogScene::FinishDialog(now);
    while (m_level->IsDialogRunning())
        m_level->Update(now += 20);
    m_level->Update(now += 20);
    EXPECT_EQ(TakeSaves(), std::vector<std::uint32_t>{now});
}

TEST_F(DemoLevelAutoSave, ALevelRestoredFromASaveNeverSavesByTheTimer) {
    DemoLevelScene restored;
    restored.OnMessage(kMsgApplySaveFollows, 1);
    ASSERT_TRUE(restored.Init());
    restored.Update(1000);
    restored.Update(1000 + kPeriod + 1);
    // The timer published its event; nobody listened.
    EXPECT_EQ(restored.autoSave.GetFirstTick(), -1);
    restored.Update(1000 + 3 * kPeriod);
    EXPECT_EQ(restored.autosaves, std::vector<std::uint32_t>{});
}

} // namespace
