/*
 * Runs a whole game inside a test and cleans up after it. Content is written or chosen first, then
 * Start creates the boot object, and only after that may passes, frames or scripts be used, since
 * they dereference it. Passes made by Pass, the scene waits and the script runners all go through
 * RunOnePass, so a replacement set with SetPass covers them. Frames are drawn deferred by default
 * and checked only around those that a script may capture.
 */
#include "tests/support/GameHost.h"

#include "engine/core/EngineReset.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Files.h"
#include "tests/support/DemoGame.h"
#include "tests/support/Drawing.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace testsupport {

// The initialisers follow the member order: the host's own folder exists before its path is taken,
// and the old game folder is saved before the body replaces it.
GameHost::GameHost(std::int64_t clockStartMicroseconds)
    : m_clock(clockStartMicroseconds), m_platform(false), m_gameFolderPath(m_gameFolder.Path()),
      m_oldGameFolder(platform::files::GameFolder()) {
    platform::files::SetGameFolder(m_gameFolderPath);
    m_options.backend = platform::BackendKind::Headless;
    m_options.manualClock = true;
}

GameHost::~GameHost() {
    // The game goes first, while its folder, clock and platform are still in place; those members
    // are destroyed only after this body.
    m_boot.reset();
    platform::files::SetGameFolder(m_oldGameFolder);
    ResetEngineState();
}

void GameHost::UseGameFolder(const fs::path& folder) {
    m_gameFolderPath = folder;
    platform::files::SetGameFolder(folder);
}

bool GameHost::UseBuiltDemoGame() {
    if (!fs::exists(BuiltDemoPack())) {
        ADD_FAILURE() << "the demo game folder is not generated";
        return false;
    }
    UseGameFolder(BuiltDemoGame());
    return true;
}

bool GameHost::WritePack(const PackEntries& entries) {
    return testsupport::WritePack(entries, m_gameFolderPath / "data" / "data_eng.pak");
}

bool GameHost::WriteStartableContent() {
    WriteStartableLooseFiles(m_gameFolder);
    return WritePack(StartablePackEntries());
}

bool GameHost::GenerateDemoSets(const std::vector<std::string>& sets) {
    return GenerateDemoGame(sets, m_gameFolderPath);
}

fs::path GameHost::UserFolder(std::string_view title) const {
    return m_home.Path() / "Vorrel" / fs::path(std::string(title));
}

// The attributes go into the XML as they are, so the caller must pass well-formed, escaped text. A
// folder that cannot be created shows up as a failed write below.
void GameHost::WriteProfile(std::string_view title, std::string_view settingsAttributes) const {
    const fs::path folder = UserFolder(title);
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const std::string text = "<object><object_params><param name=\"current_profile\" value=\"A\" />"
                             "<param name=\"profile\" value=\"A\" param=\"profile1.xml\"><settings " +
                             std::string(settingsAttributes) + " /></param></object_params></object>";
    EXPECT_TRUE(platform::files::WriteFileAtomically(folder / "profiles.xml", text.data(), text.size()));
}

bool GameHost::Start() {
    // Without this reset the new boot would be constructed while the old one still lives, because
    // the assignment drops the old one last.
    m_boot.reset();
    m_boot = std::make_unique<GameBoot>(m_options);
    if (!m_boot->OpenContent() || !m_boot->Start())
        return false;
    // As the program draws: frames turn into pixels only where they are read.
    SetGameDrawing(Game(), platform::gfx::HeadlessDrawing::Deferred);
    return true;
}

void GameHost::Pass(int count) {
    for (int i = 0; i < count; ++i)
        RunOnePass();
}

void GameHost::RunOnePass(std::optional<int> advanceMs) {
    // An empty advanceMs is passed on as it is, leaving the step to the boot or the replacement.
    if (m_pass)
        m_pass(*m_boot, advanceMs);
    else
        m_boot->RunPass(advanceMs);
}

bool GameHost::PassUntilScene(int id, int maxPasses) {
    // The state is checked once more than passes are made: 20 passes allow 21 checks, and 0 only
    // looks at the present state.
    for (int i = 0; i <= maxPasses; ++i) {
        const EGame& game = Game();
        // Being current is not enough: a pending target or a different requested scene means that
        // a change is still under way.
        if (game.GetCurrentSceneId() == id && game.GetTargetSceneId() == kSceneNone && game.GetRequestedSceneId() == id)
            return true;
        if (i < maxPasses)
            Pass();
    }
    return false;
}

std::vector<int> GameHost::PassToSceneNotingScenes(int id, int maxPasses) {
    std::vector<int> scenes;
    // A scene that is already current makes no pass and gives an empty list.
    for (int pass = 0; pass < maxPasses && Game().GetCurrentSceneId() != id; ++pass) {
        Pass();
        GlobalTextureManager().JoinWorker();
        const int current = Game().GetCurrentSceneId();
        // Only repeats in a row are dropped: 1, 1, 2, 2, 1 is noted as 1, 2, 1.
        if (scenes.empty() || scenes.back() != current)
            scenes.push_back(current);
    }
    return scenes;
}

void GameHost::PushEvent(const platform::events::Event& event) {
    EXPECT_TRUE(platform::events::PushEvent(event));
}

platform::gfx::PixelBuffer GameHost::Frame() {
    platform::gfx::PixelBuffer frame;
    EXPECT_TRUE(inputscript::ReadPresentedFrame(Game(), frame)) << "no frame to read";
    return frame;
}

int GameHost::Shutdown() {
    // The boot object is kept; the next Start or the destructor drops it.
    return m_boot ? m_boot->Shutdown() : 0;
}

GameHost::ScriptRun GameHost::RunScript(std::string_view text, const ScriptHooks& hooks) {
    inputscript::InputScript script;
    std::string error;
    if (!inputscript::ParseInputScript(text, "script", script, error)) {
        // The empty run returned here has status 0, so the recorded test failure is the only sign
        // of the error.
        ADD_FAILURE() << error;
        return {};
    }
    return Run(script, hooks);
}

GameHost::ScriptRun GameHost::RunScriptFile(const fs::path& file, const ScriptHooks& hooks) {
    inputscript::InputScript script;
    std::string error;
    if (!inputscript::LoadInputScript(file, script, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    return Run(script, hooks);
}

// Needs a boot object. The runner keeps a pointer to this host and is given the present game, so
// it must not outlive the host or be used across another Start.
std::unique_ptr<inputscript::ScriptRunner> GameHost::NewScriptRunner(inputscript::ScriptRunner::Settings settings) {
    settings.frameMs = m_boot->Options().frameMs;
    return std::make_unique<inputscript::ScriptRunner>(
        Game(), [this](int advanceMs) { RunOnePass(advanceMs); }, std::move(settings));
}

GameHost::ScriptRun GameHost::Run(const inputscript::InputScript& script, const ScriptHooks& hooks) {
    // Declared before the runner, whose callbacks hold references to it, so it outlives them.
    ScriptRun run;
    if (!IsStarted()) {
        ADD_FAILURE() << "start the game before running a script";
        return run;
    }
    const std::unique_ptr<inputscript::ScriptRunner> runner = NewScriptRunner(hooks.settings);
    runner->captureSink = [&run](const std::string& name, const platform::gfx::PixelBuffer& frame) {
        // A name captured twice keeps the later frame.
        run.captures[name] = frame;
        return true;
    };
    if (hooks.keepAudio)
        runner->audioSink = [&run](const float* stereo, int frames) {
            // Each frame is two floats, left and right: 160 frames append 320 values.
            run.audio.insert(run.audio.end(), stereo, stereo + static_cast<std::ptrdiff_t>(frames) * 2);
        };
    runner->afterPass = hooks.afterPass;
    // The frames a script captures are compared with golden images: the passes that may draw
    // them draw both ways.
    runner->beforePass = [this](bool frameMayBeCaptured) {
        if (IsStarted())
            SetGameDrawing(Game(), frameMayBeCaptured ? platform::gfx::HeadlessDrawing::Checked
                                                      : platform::gfx::HeadlessDrawing::Deferred);
    };
    run.result = runner->Run(script);
    // The last pass may have been a checked one, so later passes need the default mode set again.
    if (IsStarted())
        SetGameDrawing(Game(), platform::gfx::HeadlessDrawing::Deferred);
    run.status = run.result.Status(Game().GetExitCode());
    return run;
}

} // namespace testsupport
