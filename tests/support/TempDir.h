#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes a file below the folder (parents created); returns its full path.
    std::filesystem::path WriteFile(std::string_view relative, std::string_view bytes) const;
    std::filesystem::path WriteFile(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path m_path;
};

// The whole file as it is on disk; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& file);

// Sets an environment variable for the lifetime of the object, restoring the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_hadOld = false;
    std::string m_old;
};

// $XDG_DATA_HOME pointed at a fresh temporary folder for the object's lifetime: the per-user
// folders of whatever runs meanwhile are made below it.
class TempDataHome {
public:
    TempDataHome();
    const TempDir& Dir() const { return m_dir; }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    ScopedEnv m_env;
};

} // namespace testsupport
