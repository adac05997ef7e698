/*
 * Implements the fixture of the game tests by passing most calls on to the host that owns the
 * game. SetUp prepares the entries and the scenes. A test may still change the entries until
 * StartGame writes them into the pack and boots the game.
 */
#include "tests/engine/core/GameTestEnv.h"

#include "engine/core/GameCodes.h"

namespace gametest {

GameTest::GameTest() : m_host(5'000'000) {
    // The tests move the clock themselves.
    m_host.Options().manualClock = false;
}

void GameTest::SetUp() {
    testsupport::WriteStartableLooseFiles(m_host.OwnGameFolder());
    m_entries = StartablePackEntries();
    RegisterTestScenes(m_log);
}

bool GameTest::StartGame() {
    EXPECT_TRUE(m_host.WritePack(m_entries));
    return m_host.Start();
}

void GameTest::Pass(int count) {
    m_host.Pass(count);
}

bool GameTest::PassUntilScene(int id) {
    return m_host.PassUntilScene(id);
}

std::filesystem::path GameTest::UserFolder() const {
    return m_host.UserFolder(kTitle);
}

void GameTest::WriteProfile(const std::string& settingsAttributes) {
    m_host.WriteProfile(kTitle, settingsAttributes);
}

void GameTest::StartActive() {
    ASSERT_TRUE(StartGame());
    Pass(2);
    ASSERT_EQ(m_game->GetCurrentSceneId(), kSceneLogos);
    // Drops the start-up messages so that a test compares only its own.
    m_log.Take();
}

void GameTest::PushEvent(const platform::events::Event& event) {
    m_host.PushEvent(event);
}

} // namespace gametest
