/*
 * Checks that a folder's lock has one holder at a time, between two objects in one process and
 * between two processes, and that a folder that can't be created is told apart from one held
 * elsewhere.
 */
#include "platform/InstanceLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::InstanceLock;

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    testsupport::TempDir dir;
    const auto folder = dir.Path() / "Vorrel" / "Game";
    InstanceLock first;
    ASSERT_EQ(first.Acquire(folder), InstanceLock::Result::Acquired);
    EXPECT_TRUE(first.IsHeld());

    InstanceLock second;
    EXPECT_EQ(second.Acquire(folder), InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_EQ(second.Acquire(folder), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, AnotherProcessIsRefusedWhileHeldAndAdmittedAfterwards) {
    testsupport::TempDir dir;
    auto tryInChild = [&]() {
        const int status = testsupport::RunInChild([&] {
            InstanceLock lock;
            // The answer travels back as the exit code. _exit leaves at once, without running the
            // exit handlers the child shares with the test program.
            _exit(lock.Acquire(dir.Path()) == InstanceLock::Result::Acquired ? 0 : 1);
        });
        // A child ended by a signal gives -1, which matches neither expected answer.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        InstanceLock held;
        ASSERT_EQ(held.Acquire(dir.Path()), InstanceLock::Result::Acquired);
        EXPECT_EQ(tryInChild(), 1);
    }
    // Nothing called Release: leaving the scope has to free the lock.
    EXPECT_EQ(tryInChild(), 0);
}

TEST(InstanceLock, FolderThatCannotBeMadeIsUnavailable) {
    testsupport::TempDir dir;
    // A regular file stands where a parent folder would be needed, so "sub" can't be created under
    // it.
    const auto blocker = dir.WriteFile("file", "x");
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(blocker / "sub"), InstanceLock::Result::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace
