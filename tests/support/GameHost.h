#pragma once

#include "engine/core/GameBoot.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"
#include "tests/support/TempDir.h"
#include "tools/input_script/ScriptRunner.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class EGame;

namespace testsupport {

// The game under test: the real game object, started through the boot the program uses,
// headless on a hand-driven clock, with a game folder and a per-user folder ($XDG_DATA_HOME) of
// its own. The test writes the content (a pack of entries, the startable content, demo sets)
// or points it at the built demo game, registers its scenes, starts the game and drives it by
// passes, pushed events or input scripts. Everything is shut down and the engine-wide state
// reset when the host goes.
class GameHost {
public:
    // The clock stands at clockStartMicroseconds until passes move it.
    explicit GameHost(std::int64_t clockStartMicroseconds = 1'000'000);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The game folder: a fresh temporary one unless UseGameFolder names another (which the
    // game then only reads, e.g. BuiltDemoGame()).
    void UseGameFolder(const std::filesystem::path& folder);
    // The built demo game as the game folder; false, failing the test, when the build has not
    // generated it.
    bool UseBuiltDemoGame();
    const std::filesystem::path& GameFolder() const { return m_gameFolderPath; }
    // Writes below the game folder (only the host's own).
    const TempDir& OwnGameFolder() const { return m_gameFolder; }
    // The pack of the game folder, data/data_eng.pak.
    bool WritePack(const PackEntries& entries);
    // A pack the game starts on (StartablePackEntries) and the loose files beside it.
    bool WriteStartableContent();
    // The game folder generated from these demo sets (demo/<set>).
    bool GenerateDemoSets(const std::vector<std::string>& sets);

    // $XDG_DATA_HOME, and the per-user folder below it for a title.
    const std::filesystem::path& Home() const { return m_home.Path(); }
    std::filesystem::path UserFolder(std::string_view title) const;
    // Writes the title's "profiles.xml" with one current profile "A" saving to profile1.xml,
    // with these attributes on its settings (e.g. fullscreen="0" special_cursor="1").
    void WriteProfile(std::string_view title, std::string_view settingsAttributes) const;

    // How Start boots: headless, the clock moved by frameMs (20) before each pass. Change
    // before Start.
    BootOptions& Options() { return m_options; }

    // Opens the content and starts the game; false when either fails. A host that has run a
    // game before shuts it down first.
    bool Start();
    bool IsStarted() const { return m_boot && m_boot->GetGame(); }
    GameBoot& Boot() { return *m_boot; }
    EGame& Game() { return m_boot->Game(); }
    // Passes of the frame loop.
    void Pass(int count = 1);
    // Passes (Pass and scripts alike) made by the caller instead of the boot (a benchmark that
    // times a pass's parts), with how far a hand-driven clock moves before each (the frame time
    // when not given); empty gives them back to the boot.
    void SetPass(std::function<void(GameBoot&, std::optional<int> advanceMs)> pass) { m_pass = std::move(pass); }
    // Passes until the scene is current with its loading hand-over done; false after maxPasses.
    bool PassUntilScene(int id, int maxPasses = 20);
    // Passes, each followed by the texture worker's finish, until the scene is current (at most
    // maxPasses); the ids of the scenes that became current on the way, in order.
    std::vector<int> PassToSceneNotingScenes(int id, int maxPasses = 200);
    void PushEvent(const platform::events::Event& event);
    // The presented frame as the logical 1024x768 screen.
    platform::gfx::PixelBuffer Frame();
    // Shuts the game down; its exit code. The host may start another afterwards.
    int Shutdown();

    // An input script run in-process on the started game. Captures are kept here instead of
    // being written; the sound output of every pass moves on, and is mixed and recorded when asked.
    struct ScriptRun {
        inputscript::ScriptRunner::Result result;
        // The status the game program would exit with (the game is still up: see Shutdown).
        int status = 0;
        std::map<std::string, platform::gfx::PixelBuffer> captures;
        // Interleaved stereo at the output rate, from the start of the run (keepAudio).
        std::vector<float> audio;
    };
    struct ScriptHooks {
        // The frame time is the boot's (Options().frameMs), whatever these say.
        inputscript::ScriptRunner::Settings settings;
        // After each pass, with the clock's reading (milliseconds since the run began).
        std::function<void(std::int64_t elapsedMs)> afterPass;
        // Records the sound output in ScriptRun::audio: a long walk's would take hundreds of MB.
        bool keepAudio = false;
    };
    // Fails the test (and runs nothing) when the script does not parse.
    ScriptRun RunScript(std::string_view text, const ScriptHooks& hooks);
    ScriptRun RunScript(std::string_view text) { return RunScript(text, ScriptHooks{}); }
    ScriptRun RunScriptFile(const std::filesystem::path& file, const ScriptHooks& hooks);
    ScriptRun RunScriptFile(const std::filesystem::path& file) { return RunScriptFile(file, ScriptHooks{}); }
    // A script runner on the started game whose passes are the host's, at the boot's frame time.
    std::unique_ptr<inputscript::ScriptRunner> NewScriptRunner(inputscript::ScriptRunner::Settings settings);

private:
    void RunOnePass(std::optional<int> advanceMs = std::nullopt);
    ScriptRun Run(const inputscript::InputScript& script, const ScriptHooks& hooks);

    TempDataHome m_home;
    ScopedManualClock m_clock;
    HeadlessPlatform m_platform;
    TempDir m_gameFolder;
    std::filesystem::path m_gameFolderPath;
    std::filesystem::path m_oldGameFolder;
    BootOptions m_options;
    std::unique_ptr<GameBoot> m_boot;
    std::function<void(GameBoot&, std::optional<int> advanceMs)> m_pass;
};

} // namespace testsupport
