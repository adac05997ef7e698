/*
 * Gives tests a folder and environment variables that are put back when the owning object goes
 * away.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place, so the real name is known only after the call.
    std::string pattern = (fs::temp_directory_path() / "vorrel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

fs::path TempDir::WriteFile(std::string_view relative, std::string_view bytes) const {
    // The path must be relative, since joining an absolute one would discard m_path.
    const fs::path target = m_path / fs::path(std::string(relative));
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

fs::path TempDir::WriteFile(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    return WriteFile(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    // The old value is copied before setenv can invalidate the pointer; m_hadOld tells an empty
    // variable from an unset one.
    if (const char* old = std::getenv(name)) {
        m_hadOld = true;
        m_old = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_hadOld)
        setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

// m_dir is declared before m_env, so the folder exists before the variable names it, and the
// variable is restored before the folder is removed.
TempDataHome::TempDataHome() : m_env("XDG_DATA_HOME", m_dir.Path().string()) {}

} // namespace testsupport
