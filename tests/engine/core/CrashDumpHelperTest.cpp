/*
 * Checks that CCrashDumpHelper prepares its folder, installs the crash handler for its lifetime,
 * and on a crash writes a dump file and publishes an event. Real crashes are raised in a child
 * process, so the parent can inspect the exit status and the files left behind. Listeners report
 * through a marker file for the same reason: the child's memory is gone by then. The per-user
 * folder is redirected into a temporary directory, which starts empty for each test.
 */
#include "engine/core/CrashDumpHelper.h"
#include "engine/data/Strings.h"
#include "platform/Crash.h"
#include "platform/Files.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>

namespace fs = std::filesystem;
using testsupport::ReadFileText;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

constexpr const char* kTitle = "Crash Test Title";

// The folder must exist, or the iterator throws. The order of the names is unspecified, so callers
// should not rely on which dump comes first.
std::vector<std::string> DumpNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dmp")
            names.push_back(entry.path().filename().string());
    return names;
}

// Stands in for the game object: appends a line to a marker file for every crash event.
class MarkerListener : public event_system::IEventListener {
public:
    explicit MarkerListener(std::string marker) : m_marker(std::move(marker)) {}
    bool OnEvent(void* sender, event_system::CEvent* event) override {
        ++calls;
        // The sender arrives as a void pointer to the publisher base. The helper is cast to that
        // same base before comparing, because a base part may have a different address from the
        // whole object.
        const bool fromHelper = sender == static_cast<event_system::CEventPublisher*>(CCrashDumpHelper::Instance());
        // Plain open and write leave no buffer in the process, so the line reaches the file even
        // though the process ends straight after the crash. Append mode keeps the lines of earlier
        // runs.
        const int fd = open(m_marker.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            const std::string line =
                "event " + std::to_string(event->m_type) + (fromHelper ? " from helper\n" : " from elsewhere\n");
            [[maybe_unused]] ssize_t n = write(fd, line.data(), line.size());
            close(fd);
        }
        return true;
    }
    int calls = 0;

private:
    std::string m_marker;
};

// A segmentation fault as the handler sees one, with no undefined behaviour for the sanitizers
// to stop first.
void CrashNow() {
    raise(SIGSEGV);
}

// Each helper built here finds its folder through XDG_DATA_HOME, which the constructor points
// below the temporary directory before the test body runs.
class CrashDumpHelperTest : public ::testing::Test {
protected:
    CrashDumpHelperTest() : m_env("XDG_DATA_HOME", (m_home.Path() / "share").string()) {}

    std::u16string PerUserFolder() const { return WideFromUtf8(platform::files::PerUserFolder(kTitle).string()); }
    fs::path DumpFolder() const { return platform::files::PerUserFolder(kTitle) / "crash_dumps_info"; }
    fs::path Marker() const { return m_home.Path() / "marker"; }

    // The order matters: m_env is initialised from the path of m_home, so m_home must be declared
    // first.
    TempDir m_home;
    ScopedEnv m_env;
};

TEST_F(CrashDumpHelperTest, FirstStartCreatesTheWholeFolderAndTheSystemReportOnce) {
    // The per-user folder itself is missing at first, so the helper has to create the parent as
    // well as the dump folder.
    ASSERT_FALSE(fs::exists(platform::files::PerUserFolder(kTitle)));
    {
        CCrashDumpHelper helper(PerUserFolder(), "Renderer: test renderer");
        EXPECT_EQ(CCrashDumpHelper::Instance(), &helper);
        EXPECT_TRUE(platform::crash::IsCrashHandlerInstalled());
        // Joining with an empty path adds a trailing separator, which the helper's folder is
        // expected to carry.
        EXPECT_EQ(CCrashDumpHelper::DumpFolder(), DumpFolder() / "");
        ASSERT_TRUE(fs::is_directory(DumpFolder()));
        EXPECT_NE(ReadFileText(DumpFolder() / "system_info.txt").find("Renderer: test renderer\n"), std::string::npos);
    }
    EXPECT_EQ(CCrashDumpHelper::Instance(), nullptr);
    EXPECT_FALSE(platform::crash::IsCrashHandlerInstalled());

    // Replaces the report with a known text, so that a second start which rewrote it would be
    // noticed.
    std::ofstream(DumpFolder() / "system_info.txt") << "kept";
    { CCrashDumpHelper again(PerUserFolder(), "Renderer: another"); }
    EXPECT_EQ(ReadFileText(DumpFolder() / "system_info.txt"), "kept");
}

TEST_F(CrashDumpHelperTest, EachCrashWritesItsOwnReportAndTellsTheListener) {
    // Everything is built inside the child, because the handler and the subscription must belong
    // to the process that crashes.
    auto crashOnce = [&] {
        return testsupport::RunInChild([&] {
            CCrashDumpHelper helper(PerUserFolder(), "Renderer: test renderer");
            MarkerListener game(Marker().string());
            helper.Subscribe(CCrashDumpHelper::kCrashEvent, &game);
            CrashNow();
        });
    };

    int status = crashOnce();
    // The child must end by a normal exit and not by the signal itself. The code is 128 plus the
    // signal number, 139 where SIGSEGV is 11.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
    ASSERT_TRUE(fs::exists(DumpFolder() / "system_info.txt"));
    std::ofstream(DumpFolder() / "system_info.txt") << "first run's report";

    status = crashOnce();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);

    EXPECT_EQ(ReadFileText(DumpFolder() / "system_info.txt"), "first run's report");
    const auto names = DumpNames(DumpFolder());
    ASSERT_EQ(names.size(), 2u);
    // Both runs share one build stamp, so only the GUID part keeps the second dump from
    // overwriting the first.
    EXPECT_NE(names[0], names[1]);
    const std::regex shape(R"(\d{4}_[A-Z][a-z]{2}_\d{2}__\d{2}_\d{2}_\d{2}__)"
                           R"([0-9A-F]{8}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{12}\.dmp)");
    for (const auto& name : names)
        EXPECT_TRUE(std::regex_match(name, shape)) << name;
    EXPECT_EQ(ReadFileText(Marker()), "event 0 from helper\nevent 0 from helper\n");
}

TEST_F(CrashDumpHelperTest, ARemovedListenerHearsNothingMore) {
    // Pending (never published) and active (after a publish) subscriptions alike.
    for (const bool activated : {false, true}) {
        CCrashDumpHelper helper(PerUserFolder());
        MarkerListener game(Marker().string());
        MarkerListener other(Marker().string());
        helper.Subscribe(CCrashDumpHelper::kCrashEvent, &game);
        helper.Subscribe(CCrashDumpHelper::kCrashEvent, &other);
        if (activated) {
            // Publishing an unrelated type makes the pending subscriptions active without calling
            // either listener, so the counts below still start from 0.
            event_system::CEvent unrelated(7);
            helper.Publish(&helper, &unrelated);
        }
        helper.RemoveListener(&game);
        event_system::CEvent crash(CCrashDumpHelper::kCrashEvent);
        // The result counts the listeners reached: 1, as only the other one is left.
        EXPECT_EQ(helper.Publish(static_cast<event_system::CEventPublisher*>(&helper), &crash), 1) << activated;
        EXPECT_EQ(game.calls, 0) << activated;
        EXPECT_EQ(other.calls, 1) << activated;
    }
}

TEST_F(CrashDumpHelperTest, ACrashAfterTheGameObjectIsGoneStillWritesItsReport) {
    const int status = testsupport::RunInChild([&] {
        CCrashDumpHelper helper(PerUserFolder());
        auto game = std::make_unique<MarkerListener>(Marker().string());
        // The helper receives a plain pointer and does not own the listener, so the listener must
        // be removed before it is destroyed.
        helper.Subscribe(CCrashDumpHelper::kCrashEvent, game.get());
        // The shutdown order of the entry function: the game object leaves before the helper.
        helper.RemoveListener(game.get());
        game.reset();
        CrashNow();
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
    EXPECT_EQ(DumpNames(DumpFolder()).size(), 1u);
    // The marker is created by the first event a listener receives, so its absence shows that the
    // crash reached no listener.
    EXPECT_FALSE(fs::exists(Marker()));
}

TEST(CrashDumpFileName, IsTheBuildStampAndAFreshGuid) {
    // A missing output string is refused with false instead of being written through.
    EXPECT_FALSE(CCrashDumpHelper::MakeDumpFileName(nullptr));
    std::u16string first;
    std::u16string second;
    ASSERT_TRUE(CCrashDumpHelper::MakeDumpFileName(&first));
    ASSERT_TRUE(CCrashDumpHelper::MakeDumpFileName(&second));
    EXPECT_NE(first, second);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(Utf8FromWide(first).rfind(std::string(platform::crash::BuildStamp()) + "__", 0), 0u);
    // 21 characters of build stamp, 2 underscores, a GUID of 32 digits with 4 separators, and 4
    // for the extension make 63.
    EXPECT_EQ(first.size(), 21u + 2 + 36 + 4);
}

} // namespace
