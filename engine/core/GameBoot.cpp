/*
 * Carries one run of the game from opening the resource pack to the exit code. The order is fixed:
 * OpenContent, Start, then RunPass until IsRunning turns false, then Shutdown; RunGame chains
 * these steps. Each step that succeeds leaves a flag or an owned object behind, and Shutdown reads
 * those to undo just what was reached, so it also serves after a failed Start and from the
 * destructor. m_exitCode is set to -1 by a failing Start and otherwise taken from the game object
 * on the way out.
 */
#include "engine/core/GameBoot.h"

#include "engine/core/CrashDumpHelper.h"
#include "engine/core/EntryPoint.h"
#include "engine/core/Game.h"
#include "engine/core/GameTitle.h"
#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Files.h"

namespace {

constexpr const char* kPackName = "data/data_eng.pak";
constexpr const char16_t* kTitleTextId = u"id_dlg_text_interface_init_params_00165";

} // namespace

bool IsDeveloperSwitchOn(const std::optional<std::string>& value) {
    return value && *value == "1";
}

GameBoot::GameBoot(BootOptions options) : m_options(std::move(options)) {}

GameBoot::~GameBoot() {
    Shutdown();
}

bool GameBoot::OpenContent() {
    const auto pack = platform::files::FindLooseFile(kPackName);
    if (!pack || !GlobalDataPack().Open(*pack)) {
        engine::LogWarning("cannot open the resource pack %s (looked in %s)", kPackName,
                           platform::files::GameFolder().string().c_str());
        return false;
    }
    m_contentOpen = true;
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
    SetGameTitle(ETextTable::Instance().GetText(kTitleTextId));
    // Asked for only now because the per-user folder depends on the title set just above.
    m_userFolder = PerUserFolder();
    return true;
}

bool GameBoot::Start() {
    if (m_game || m_shutDown)
        return false;
    if (!m_contentOpen) {
        m_exitCode = -1;
        return false;
    }
    if (m_options.registerGameLayer)
        m_options.registerGameLayer();
    // A clock that was already manual leaves m_clockSwitched false, so Shutdown does not take it
    // away from the caller who set it up.
    if (m_options.manualClock && !platform::clock::IsManual()) {
        platform::clock::UseManualClock();
        m_clockSwitched = true;
    }
    if (!platform::Init(m_options.backend)) {
        m_exitCode = -1;
        return false;
    }
    m_platformStarted = true;

    m_crashDumps = std::make_unique<CCrashDumpHelper>(WideFromUtf8(m_userFolder.string()));
    m_game = std::make_unique<EGame>();
    m_game->SetDeveloperMode(m_options.developerMode);
    // Subscribed before InitApplication, so a crash during start-up already reaches the game
    // object.
    m_crashDumps->Subscribe(CCrashDumpHelper::kCrashEvent, m_game.get());
    // On failure the game object stays in m_game; Shutdown still has to unsubscribe and free it.
    if (!InitApplication(*m_game)) {
        m_exitCode = -1;
        return false;
    }
    // Nothing activates a window without a window system: the headless back end's first
    // event is its activation. Taking it now spares the first pass the inactive wait.
    if (platform::CurrentBackend() == platform::BackendKind::Headless) {
        platform::events::Event event;
        if (platform::events::PollEvent(event))
            if (const EBaseGame::WindowProc proc = m_game->GetWindowProc())
                proc(event);
    }
    return true;
}

bool GameBoot::IsRunning() const {
    return m_game && !m_shutDown && m_game->IsRunning();
}

void GameBoot::RunPass(std::optional<int> advanceMs) {
    if (!IsRunning())
        return;
    // With the default options RunPass() asks for 20 ms and RunPass(0) leaves the clock where it
    // is. Without the manualClock option the value has no effect.
    const int advance = advanceMs.value_or(m_options.frameMs);
    if (m_options.manualClock && advance > 0 && platform::clock::IsManual())
        platform::clock::AdvanceMilliseconds(advance);
    const ERenderWindow* window = m_game->GetRenderWindow();
    // Read before the pass, since the pass itself can change the window's state. With a limit of
    // 3, the third pass that began with an active window calls Quit; other passes do not count.
    const bool renders = window && window->IsActive();
    RunFramePass(*m_game);
    if (renders && m_options.frameLimit > 0 && ++m_presented >= m_options.frameLimit)
        m_game->Quit();
}

int GameBoot::RunUntilQuit() {
    while (IsRunning())
        RunPass();
    return Shutdown();
}

int GameBoot::Shutdown() {
    if (m_shutDown)
        return m_exitCode;
    m_shutDown = true;
    // A -1 from Start is kept; the game's own code is read only while ours is still 0, and before
    // the game is freed.
    if (m_game && m_exitCode == 0)
        m_exitCode = m_game->GetExitCode();
    // The crash handler holds a plain pointer to the game, so it must let go before
    // ShutdownApplication frees it.
    if (m_crashDumps && m_game)
        m_crashDumps->RemoveListener(m_game.get());
    if (m_game || m_platformStarted)
        ShutdownApplication(m_game);
    else if (m_contentOpen)
        GlobalDataPack().Close();
    m_crashDumps.reset();
    if (m_platformStarted)
        platform::Shutdown();
    m_platformStarted = false;
    if (m_clockSwitched)
        platform::clock::UseRealClock();
    m_clockSwitched = false;
    return m_exitCode;
}

int RunGame(const BootOptions& options) {
    GameBoot boot(options);
    if (!boot.OpenContent())
        return 0;
    if (!boot.Start())
        return boot.Shutdown();
    return boot.RunUntilQuit();
}

int RunGame(platform::BackendKind backend, int frameLimit) {
    BootOptions options;
    options.backend = backend;
    options.frameLimit = frameLimit;
    return RunGame(options);
}
