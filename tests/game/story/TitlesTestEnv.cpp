#include "tests/game/story/TitlesTestEnv.h"

#include "engine/core/GameCodes.h"
#include "engine/data/TextTable.h"

namespace titlestest {

int RecordingGame::Command(int code, std::intptr_t parameter) {
    commands.emplace_back(code, static_cast<int>(parameter));
    if (code == kCmdGoToScene || code == kCmdSetSceneParameter)
        return 0;
    return EGame::Command(code, parameter);
}

std::vector<std::pair<int, int>> RecordingGame::TakeCommands() {
    std::vector<std::pair<int, int>> out;
    for (const auto& command : commands) {
        if (command.first != kCmdSetCursorKind)
            out.push_back(command);
    }
    commands.clear();
    return out;
}

bool EventLog::OnEvent(void* sender, event_system::CEvent* event) {
    codes.push_back(event ? event->m_type : -1);
    senders.push_back(sender);
    return answer;
}

void TitlesTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    m_game = std::make_unique<RecordingGame>();
    ASSERT_TRUE(m_game->CreateRenderWindow(u"titles tests", 1024, 768, false));
    OpenDemoPackWith({});
}

void TitlesTest::TearDown() {
    m_game.reset();
    m_pack.reset();
}

void TitlesTest::OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                                  const std::vector<std::u16string>& removed) {
    const testsupport::PackEntries entries = testsupport::DemoPackEntries(replaced, removed);
    m_pack.reset();
    m_pack = std::make_unique<testsupport::ScopedPack>(entries);
    ETextTable::Instance().Clear();
}

platform::gfx::PixelBuffer TitlesTest::Frame(const std::function<void(const SpriteHolder&)>& draw) {
    platform::gfx::PixelBuffer frame;
    const SpriteHolder holder = m_game->GetSprite();
    EXPECT_NE(holder.renderer, nullptr);
    if (!holder.renderer)
        return frame;
    holder.renderer->SetBlendMode(platform::gfx::BlendMode::Normal);
    holder.renderer->Clear();
    draw(holder);
    holder.renderer->Present();
    EXPECT_TRUE(holder.renderer->ReadPixels(frame));
    return frame;
}

} // namespace titlestest
