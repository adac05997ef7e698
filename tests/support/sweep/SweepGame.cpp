/*
 * Drives a booted demo game through one script runner and builds, as it goes, a text record of the
 * steps with their clock readings. Boot() has to come first, since it makes the runner that Run(),
 * Pass() and the waits use; Expect() and MarkPage() add comment lines to the same record. The
 * first failure is stored, and from then on the driving methods see Ok() false and return without
 * touching the game. Walk() hands the game to a separate walker whose passes go unrecorded.
 */
#include "tests/support/sweep/SweepGame.h"

#include "engine/core/Game.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/scene/GameScene.h"
#include "tests/support/GameProgram.h"
#include "tests/support/walk/RandomChecks.h"
#include "tools/input_script/InputScript.h"
#include "tools/input_script/ScriptRunner.h"

#include <algorithm>
#include <sstream>

namespace sweep {
namespace {

using Outcome = inputscript::ScriptRunner::Outcome;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

SweepGame::SweepGame(testsupport::GameHost& host, const randomplay::LevelStart& start) : m_host(host), m_start(start) {}

// Defaulted here and not in the header, which only forward-declares ScriptRunner: unique_ptr needs
// the complete type to delete it.
SweepGame::~SweepGame() = default;

bool SweepGame::Boot() {
    if (!m_host.UseBuiltDemoGame())
        return Fail("the demo game is not built");
    m_host.Options().registerGameLayer = game::RegisterGameLayer;
    if (!m_host.Start())
        return Fail("the game did not start");
    inputscript::ScriptRunner::Settings settings;
    settings.start = inputscript::StartRequest{m_start.scene, m_start.value};
    m_runner = m_host.NewScriptRunner(settings);
    // Hooked in before the first step, so that the start-up's passes already go through
    // AfterPass().
    m_runner->afterPass = [this](std::int64_t) { AfterPass(); };
    return Run(testsupport::ScriptThroughTheStartUp());
}

bool SweepGame::RunToTheStart() {
    return Run("when scene " + std::to_string(m_start.scene) + "\n");
}

GameScene* SweepGame::Level() {
    return m_host.IsStarted() ? dynamic_cast<GameScene*>(Game().GetCurrentScene()) : nullptr;
}

std::int64_t SweepGame::Now() const {
    return m_runner ? m_runner->ElapsedMs() : 0;
}

bool SweepGame::FailCheck(const std::string& check, const std::string& detail) {
    // Only the first failure is kept, as later ones may just follow from it. The detail must not
    // be empty, because Ok() reads an empty m_failure as success. The constant false lets callers
    // write "return Fail(...)".
    if (m_failure.empty()) {
        m_failedCheck = check;
        m_failure = detail;
    }
    return false;
}

void SweepGame::WriteAt(std::int64_t ms) {
    // Times in the record only rise: with m_recordedTo at 1040, a step begun at 1040 adds no line,
    // one begun at 1100 adds "at 1100".
    if (ms <= m_recordedTo)
        return;
    m_record += "at " + std::to_string(ms) + "\n";
    m_recordedTo = ms;
}

bool SweepGame::Run(std::string_view steps) {
    std::istringstream lines{std::string(steps)};
    std::string line;
    while (Ok() && std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        inputscript::InputScript script;
        std::string error;
        if (!inputscript::ParseInputScript(line, "sweep", script, error))
            return Fail("the step \"" + line + "\" does not parse: " + error);
        const std::int64_t began = Now();
        const inputscript::ScriptRunner::Result result = m_runner->Run(script);
        // A step is written down once it has ended, so that a press made during it (the sweep's,
        // from the pass hook) comes first in the record, at its own time.
        if (StartsWith(line, "wait ") || StartsWith(line, "at ")) {
            WriteAt(Now());
        } else {
            // A click begun at 1000 and ended at 1040 gives "at 1000" and the click, and leaves
            // m_recordedTo at 1040: replaying the click uses up those 40 ms itself.
            WriteAt(began);
            m_record += line + "\n";
            m_recordedTo = std::max(m_recordedTo, Now());
        }
        if (result.outcome == Outcome::GameQuit)
            return Fail("the game ended at \"" + line + "\"");
        if (result.outcome != Outcome::ScriptEnded)
            return Fail("the step \"" + line + "\" failed: " + randomplay::DescribeState(Game()));
    }
    return Ok();
}

bool SweepGame::Pass() {
    if (!Ok())
        return false;
    m_runner->Pass();
    return Game().IsRunning() || Fail("the game ended");
}

bool SweepGame::PassUntil(const std::function<bool()>& condition, const std::string& what, int maxMs) {
    const std::int64_t deadline = Now() + maxMs;
    // The condition is tested before the deadline, so one that already holds costs no pass and one
    // that comes true on the last pass still counts.
    while (Ok() && !condition()) {
        if (Now() >= deadline)
            return Fail("waited " + std::to_string(maxMs) + " ms in vain for " + what + ": " +
                        randomplay::DescribeState(Game()));
        Pass();
    }
    return Ok();
}

bool SweepGame::PassTo(std::int64_t ms) {
    while (Ok() && Now() < ms)
        Pass();
    return Ok();
}

bool SweepGame::Expect(const std::string& what) {
    if (!Ok())
        return false;
    const int scene = Game().GetCurrentSceneId();
    WriteAt(Now());
    // The replay judges its checks on the start's level only.
    m_record += (scene == m_start.scene ? "# expect " : "# checked: ") + what + "\n";
    if (const std::optional<randomplay::Fault> fault = randomplay::CheckExpectation(Game(), scene, what, m_markedPage))
        return FailCheck(what, fault->detail);
    return true;
}

void SweepGame::MarkPage() {
    WriteAt(Now());
    m_record += "# mark page\n";
    m_markedPage = randomplay::PageSignature(Game());
}

void SweepGame::Note(const std::string& text) {
    m_record += "# " + text + "\n";
}

bool SweepGame::Walk(const std::function<bool(walk::Walker&)>& steps) {
    if (!Ok())
        return false;
    m_recordReplays = false;
    if (!m_walker) {
        m_walker = std::make_unique<walk::Walker>(m_host);
        m_walker->afterPass = [this] {
            // Read anew on each pass, so a hook set or changed after the walker was made still
            // runs.
            if (afterPass)
                afterPass();
        };
    }
    Note("steps of the walk, not written here");
    return steps(*m_walker) || Fail(m_walker->Failure());
}

void SweepGame::AfterPass() {
    // One texture loads a pass, so that every run (and every copy of it) loads alike, and no
    // loader thread is left running when the process is copied.
    GlobalTextureManager().JoinWorker();
    if (afterPass)
        afterPass();
}

} // namespace sweep
