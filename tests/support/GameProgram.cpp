#include "tests/support/GameProgram.h"

#include "tests/support/TempDir.h"

#include <sys/wait.h>

#include <cstdlib>

namespace testsupport {

ProgramRun RunGameProgram(const std::filesystem::path& program, const std::filesystem::path& dataHome,
                          const std::string& environment, const std::filesystem::path& gameFolder) {
    const std::filesystem::path errFile = dataHome / "stderr.txt";
    const std::string command = "cd '" + gameFolder.string() + "' && XDG_DATA_HOME='" + dataHome.string() + "' " +
                                environment + " timeout 120 '" + program.string() + "' >/dev/null 2>'" +
                                errFile.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(errFile)};
}

std::string ScriptThroughTheStartUp() {
    return "at 300\nclick 20 20\nat 2500\nclick 20 20\nat 4700\nclick 20 20\nat 7000\nclick 20 20\n"
           "at 15000\nclick 20 20\n";
}

std::string ScriptToTheMainMenu() {
    return ScriptThroughTheStartUp() + "when scene 14\n";
}

} // namespace testsupport
