#pragma once

#include "platform/Platform.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CCrashDumpHelper;
class EGame;

// How one run of the game is set up. main, the tests and the benchmarks all start the game
// through GameBoot with these.
struct BootOptions {
    platform::BackendKind backend = platform::BackendKind::Headless;
    // Above 0: the game ends like a quit once it has presented that many frames.
    int frameLimit = 0;
    // Hand-driven clock: Start switches the clock to manual mode (unless it already is) and
    // Shutdown switches it back; RunUntilQuit advances it by frameMs before every pass.
    bool manualClock = false;
    int frameMs = 20;
    // The game object's developer switch (EBaseGame::IsDeveloperMode).
    bool developerMode = false;
    // Registers the game layer's scenes and game-level parts (game::RegisterGameLayer); may be
    // empty (the engine's own tests register what they need themselves).
    std::function<void()> registerGameLayer;
};

// The developer switch from the value of VORREL_DEVELOPER, which main reads: on only for exactly
// "1", so that no stray value turns on shortcuts that can cost a player's save.
bool IsDeveloperSwitchOn(const std::optional<std::string>& value);

// One run of the game, step by step: the entry function's start-up, frame loop and shutdown.
class GameBoot {
public:
    explicit GameBoot(BootOptions options);
    // Shuts down whatever was started, in order.
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Opens "data/data_eng.pak" below the game folder, loads "common_texts.xml" and resolves
    // the game title (and with it the per-user folder). False, with one line on stderr naming
    // the pack and the folder it looked in, when there is no pack: the program then ends with 0.
    bool OpenContent();
    // Registers the game layer, starts the platform, installs the crash handler, makes the game
    // object and starts it (InitApplication). False when the game cannot start (exit code -1).
    // OpenContent must have succeeded.
    bool Start();

    // The game object; null before Start and after Shutdown.
    EGame* GetGame() const { return m_game.get(); }
    // The game object; only between Start and Shutdown.
    EGame& Game() const { return *m_game; }

    // One pass of the frame loop (RunFramePass); counts presented frames against the limit. A
    // hand-driven clock first moves by the frame time, or by advanceMs when given.
    void RunPass(std::optional<int> advanceMs = std::nullopt);
    bool IsRunning() const;
    // Passes until the game quits (or the frame limit is reached); then shuts down. The exit code.
    int RunUntilQuit();
    // Frees the game, the crash handler and the platform, in order. Idempotent; the exit code:
    // 0 after a normal end, -1 when Start failed or the game ended because it could not go on.
    int Shutdown();

    const BootOptions& Options() const { return m_options; }
    // The per-user folder the run uses; empty before OpenContent.
    const std::filesystem::path& UserFolder() const { return m_userFolder; }

private:
    BootOptions m_options;
    std::filesystem::path m_userFolder;
    std::unique_ptr<EGame> m_game;
    std::unique_ptr<CCrashDumpHelper> m_crashDumps;
    bool m_contentOpen = false;
    bool m_platformStarted = false;
    bool m_clockSwitched = false;
    bool m_shutDown = false;
    int m_presented = 0;
    int m_exitCode = 0;
};

// The whole program: OpenContent (0 without a pack), Start (-1 when it fails), the frame loop,
// Shutdown. The exit code.
int RunGame(const BootOptions& options);
// The same with the default options for a back end.
int RunGame(platform::BackendKind backend, int frameLimit = 0);
