// The signals that end a session reach the game as one request through the event pump, ahead of
// everything waiting, and never as the window's close.
#include "platform/Events.h"
#include "platform/Platform.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

using platform::events::Event;
using platform::events::EventType;

std::vector<EventType> PollAllTypes() {
    std::vector<EventType> types;
    Event e;
    while (platform::events::PollEvent(e))
        types.push_back(e.type);
    return types;
}

long Count(const std::vector<EventType>& types, EventType type) {
    return std::count(types.begin(), types.end(), type);
}

struct SessionSignal {
    const char* name;
    int signal;
};

void PrintTo(const SessionSignal& signal, std::ostream* out) {
    *out << signal.name;
}

class SessionEndSignals : public ::testing::TestWithParam<SessionSignal> {};

// The request comes before the events already waiting (the headless activation and a key),
// which still follow; no window close is made of it.
TEST_P(SessionEndSignals, BecomeOneRequestAheadOfWaitingEventsAndNeverAClose) {
    testsupport::HeadlessPlatform session;
    ASSERT_TRUE(session.Started());
    Event key;
    key.type = EventType::KeyDown;
    ASSERT_TRUE(platform::events::PushEvent(key));
    ASSERT_EQ(raise(GetParam().signal), 0);
    EXPECT_EQ(PollAllTypes(),
              (std::vector<EventType>{EventType::EndSession, EventType::FocusGained, EventType::KeyDown}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndSignals,
                         ::testing::Values(SessionSignal{"SIGTERM", SIGTERM}, SessionSignal{"SIGINT", SIGINT},
                                           SessionSignal{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionEnd, SeveralSignalsMakeOneRequestThatAFlushKeeps) {
    testsupport::HeadlessPlatform session;
    ASSERT_TRUE(session.Started());
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        ASSERT_EQ(raise(sig), 0);
    // Scenes flush the queue when they change; the game must still hear that the session ends.
    platform::events::FlushEvents();
    const std::vector<EventType> types = PollAllTypes();
    EXPECT_EQ(Count(types, EventType::EndSession), 1);
    EXPECT_EQ(Count(types, EventType::Quit), 0);
    EXPECT_TRUE(PollAllTypes().empty());
}

TEST(SessionEnd, ARequestNobodyTookDiesWithTheSession) {
    testsupport::HeadlessPlatform session;
    ASSERT_TRUE(session.Started());
    ASSERT_EQ(raise(SIGTERM), 0);
    platform::Shutdown();
    ASSERT_TRUE(platform::Init(platform::BackendKind::Headless));
    EXPECT_EQ(Count(PollAllTypes(), EventType::EndSession), 0);
}

// The three exit statuses say what happened in the child: 42 its own handler ran, 0 it went on.
TEST(SessionEnd, TheHandlersBeforeComeBackAndAnIgnoredSignalStaysIgnored) {
    const int status = testsupport::RunInChild([] {
        struct sigaction own {};
        own.sa_handler = [](int) { _exit(42); };
        sigaction(SIGTERM, &own, nullptr);
        signal(SIGHUP, SIG_IGN);
        if (!platform::Init(platform::BackendKind::Headless))
            _exit(1);
        // nohup's choice holds during the session.
        raise(SIGHUP);
        if (Count(PollAllTypes(), EventType::EndSession) != 0)
            _exit(2);
        platform::Shutdown();
        raise(SIGTERM);
        _exit(3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

// `timeout` sends its signal to the game and then to the game's process group: the second must
// not end the game before it has saved.
TEST(SessionEnd, ASignalRepeatedIsStillTheOneRequest) {
    const int status = testsupport::RunInChild([] {
        if (!platform::Init(platform::BackendKind::Headless))
            _exit(1);
        raise(SIGTERM);
        raise(SIGTERM);
        const bool one = Count(PollAllTypes(), EventType::EndSession) == 1;
        raise(SIGTERM);
        const bool again = Count(PollAllTypes(), EventType::EndSession) == 1;
        platform::Shutdown();
        _exit(one && again ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
