/*
 * Checks reads at given offsets against real files in a temporary folder: what comes back inside,
 * across and past the end, and what closing or opening again does. One file is read through a
 * table of edges, then cut, then closed, each step relying on the one before. The last test shares
 * one open file between four threads without a lock.
 */
#include "platform/ReadOnlyFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using platform::files::ReadOnlyFile;
using testsupport::TempDir;

namespace {

TEST(ReadOnlyFileTest, ReadsAtOffsetsAndStopsAtTheEnd) {
    TempDir dir;
    ReadOnlyFile file;
    ASSERT_TRUE(file.Open(dir.WriteFile("f.bin", "0123456789")));
    EXPECT_EQ(file.Size(), 10);

    // A read across the end is shortened, not refused: 5 bytes from offset 8 give 2. From the end
    // on it gives 0, and a negative offset gives -1.
    const struct {
        std::int64_t offset;
        std::size_t count;
        std::int64_t result;
        const char* bytes;
    } cases[] = {
        {0, 10, 10, "0123456789"}, {3, 4, 4, "3456"}, {8, 5, 2, "89"}, {10, 1, 0, ""},
        {1000, 4, 0, ""},          {4, 0, 0, ""},     {-1, 2, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.count));
        std::string buffer(c.count, '\0');
        const std::int64_t got = file.ReadAt(c.offset, buffer.data(), c.count);
        EXPECT_EQ(got, c.result);
        if (got >= 0) {
            EXPECT_EQ(buffer.substr(0, std::size_t(got)), c.bytes);
        }
    }

    // The size follows the file while it stays open.
    std::filesystem::resize_file(dir.Path() / "f.bin", 4);
    EXPECT_EQ(file.Size(), 4);
    char buffer[8];
    EXPECT_EQ(file.ReadAt(2, buffer, sizeof buffer), 2);

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Size(), -1);
    // -1 tells a closed file from an open one read at its end, which gives 0.
    EXPECT_EQ(file.ReadAt(0, buffer, 1), -1);
}

TEST(ReadOnlyFileTest, RefusesMissingFilesAndFolders) {
    TempDir dir;
    ReadOnlyFile file;
    EXPECT_FALSE(file.Open(dir.Path() / "missing.bin"));
    EXPECT_FALSE(file.Open(dir.Path()));
    EXPECT_FALSE(file.IsOpen());

    // Opening another file replaces the open one.
    ASSERT_TRUE(file.Open(dir.WriteFile("a.bin", "aaaa")));
    ASSERT_TRUE(file.Open(dir.WriteFile("b.bin", "bb")));
    char buffer[4] = {};
    EXPECT_EQ(file.ReadAt(0, buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "bb");
}

// Reads carry their own offset: threads sharing one file never get each other's bytes.
TEST(ReadOnlyFileTest, ThreadsReadOneFileIndependently) {
    TempDir dir;
    std::string contents;
    for (int i = 0; i < 4096; ++i)
        contents.push_back(char('a' + i % 26));
    ReadOnlyFile file;
    ASSERT_TRUE(file.Open(dir.WriteFile("shared.bin", contents)));

    // One slot for each thread, so counting needs no lock; the slots are read after the joins.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::string buffer(100, '\0');
            for (int round = 0; round < 2000; ++round) {
                // At most 3899, so 100 bytes fit within the 4096 and a short read is a mismatch.
                // In the same round the threads start at different letters (1000 % 26 is 12), so
                // swapped bytes show.
                const std::int64_t offset = (round * 37 + t * 1000) % 3900;
                if (file.ReadAt(offset, buffer.data(), buffer.size()) != 100 ||
                    buffer != contents.substr(std::size_t(offset), 100))
                    ++mismatches[std::size_t(t)];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
