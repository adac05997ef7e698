/*
 * Starts the game program as a separate process through the shell and examines what it leaves
 * behind. RunGameScript turns the script and the capture folder into environment assignments and
 * hands over to RunGameProgram, which waits for the process and gathers its status and stderr
 * text. A test then gives the capture folder to ReadCaptures, or one picture to RoomDrawn. The
 * script builders return text, which has to be stored in a file first because the runner takes a
 * path.
 */
#include "tests/support/GameProgram.h"

#include "tests/support/DemoGame.h"
#include "tests/support/TempDir.h"

#include <sys/wait.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace testsupport {

ProgramRun RunGameProgram(const std::filesystem::path& program, const std::filesystem::path& dataHome,
                          const std::string& environment, const std::filesystem::path& gameFolder) {
    // dataHome has to be absolute: the shell opens this path after its cd, ReadFileText from the
    // test's own directory.
    const std::filesystem::path errFile = dataHome / "stderr.txt";
    // environment stays unquoted so that the shell reads it as assignments for this one command.
    const std::string command = "cd '" + gameFolder.string() + "' && XDG_DATA_HOME='" + dataHome.string() + "' " +
                                environment + " timeout 120 '" + program.string() + "' >/dev/null 2>'" +
                                errFile.string() + "'";
    const int status = std::system(command.c_str());
    // timeout exits with 124 when it has to stop the program, so a hang shows as 124 and not as
    // -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(errFile)};
}

ProgramRun RunGameScript(const std::filesystem::path& program, const std::filesystem::path& dataHome,
                         const std::filesystem::path& script, const std::filesystem::path& captureDir,
                         const std::string& environment) {
    return RunGameProgram(program, dataHome,
                          "VORREL_INPUT_SCRIPT='" + script.string() + "' VORREL_CAPTURE_DIR='" + captureDir.string() +
                              "' " + environment,
                          BuiltDemoGame());
}

std::map<std::string, platform::gfx::PixelBuffer> ReadCaptures(const std::filesystem::path& folder,
                                                               const std::vector<std::string>& names) {
    std::map<std::string, platform::gfx::PixelBuffer> captures;
    for (const std::string& name : names) {
        platform::gfx::PixelBuffer frame;
        if (platform::gfx::DecodeImageFile(folder / (name + ".png"), frame))
            captures[name] = std::move(frame);
    }
    return captures;
}

bool RoomDrawn(const std::filesystem::path& capture) {
    constexpr int kWidth = 1024;
    constexpr int kAbovePanel = 660;
    platform::gfx::PixelBuffer frame;
    // The size test also keeps the loops below inside the frame.
    if (!platform::gfx::DecodeImageFile(capture, frame) || frame.width < kWidth || frame.height < kAbovePanel)
        return false;
    std::size_t lit = 0;
    for (int y = 0; y < kAbovePanel; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = frame.At(x, y);
            if (((p >> 16) & 0xFF) > 8 || ((p >> 8) & 0xFF) > 8 || (p & 0xFF) > 8)
                ++lit;
        }
    }
    // 1024 * 660 is 675840 pixels, so 337921 have to be lit.
    return lit * 2 > static_cast<std::size_t>(kWidth) * kAbovePanel;
}

std::string ScriptThroughTheStartUp() {
    return "at 300\nclick 20 20\nat 2500\nclick 20 20\nat 4700\nclick 20 20\nat 7000\nclick 20 20\n"
           "at 15000\nclick 20 20\n";
}

std::string ScriptToTheMainMenu() {
    return ScriptThroughTheStartUp() + "when scene 14\n";
}

} // namespace testsupport
