#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/DataPack.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tools/pack_builder/PackWriter.h"

namespace testsupport {

// Builds a pack of the given entries in a temporary folder and opens it as the global pack
// for the object's lifetime.
class ScopedPack {
public:
    explicit ScopedPack(const std::vector<std::pair<std::u16string, std::string>>& entries) {
        PackWriter writer;
        for (const auto& [name, bytes] : entries) {
            writer.AddFile(name, bytes);
        }
        const auto path = m_dir.Path() / "test.pak";
        EXPECT_TRUE(writer.Write(path));
        GlobalDataPack().Close();
        EXPECT_TRUE(GlobalDataPack().Open(path));
    }
    ~ScopedPack() { GlobalDataPack().Close(); }
    ScopedPack(const ScopedPack&) = delete;
    ScopedPack& operator=(const ScopedPack&) = delete;

private:
    TempDir m_dir;
};

// Points the game folder at a fresh temporary folder, restoring the old one afterwards.
class ScopedGameFolder {
public:
    ScopedGameFolder() : m_old(platform::files::GameFolder()) { platform::files::SetGameFolder(m_dir.Path()); }
    ~ScopedGameFolder() { platform::files::SetGameFolder(m_old); }
    ScopedGameFolder(const ScopedGameFolder&) = delete;
    ScopedGameFolder& operator=(const ScopedGameFolder&) = delete;

    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    std::filesystem::path m_old;
};

} // namespace testsupport
