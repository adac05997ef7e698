/*
 * Writes down the commands a game object receives and the events a listener hears, for tests that
 * run on the demo pack.
 */
#include "tests/game/story/TitlesTestEnv.h"

#include "engine/core/GameCodes.h"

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
    // A null event is logged as -1, keeping codes and senders the same length.
    codes.push_back(event ? event->m_type : -1);
    senders.push_back(sender);
    return answer;
}

void TitlesTest::SetUp() {
    DemoGameTest::SetUp();
    // A fatal failure in the base set-up returns from that function only, so it must be caught
    // here.
    if (HasFatalFailure())
        return;
    OpenDemoPackWith({});
}

} // namespace titlestest
