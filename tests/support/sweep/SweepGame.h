#pragma once

#include "tests/support/GameHost.h"
#include "tests/support/walk/RandomPlayer.h"
#include "tests/support/walk/Walker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class EGame;
class GameScene;

namespace inputscript {
class ScriptRunner;
}

namespace sweep {

// The demo game booted on a host at a level start and driven through one input-script runner, step
// by step, each step written down as it ends with the clock reading it began at ("at <ms>"), so
// that the record replays the run exactly: in-process (randomplay::Replay reads its "# expect"
// lines) and in the game program (VORREL_INPUT_SCRIPT with the start's VORREL_START). A step that
// cannot be done records why; every later one then does nothing (as the walk's steps do).
class SweepGame {
public:
    SweepGame(testsupport::GameHost& host, const randomplay::LevelStart& start);
    ~SweepGame();
    SweepGame(const SweepGame&) = delete;
    SweepGame& operator=(const SweepGame&) = delete;

    // Boots the built demo game with the start request and runs the real start-up, after which
    // the start's scene loads.
    bool Boot();
    // On until the start's scene shows, its loading done.
    bool RunToTheStart();

    testsupport::GameHost& Host() { return m_host; }
    EGame& Game() { return m_host.Game(); }
    const randomplay::LevelStart& Start() const { return m_start; }
    // The current scene as a level; null in the menus and the loading screens.
    GameScene* Level();
    // The clock since the runner was made, as the record's "at" lines read it.
    std::int64_t Now() const;

    bool Ok() const { return m_failure.empty(); }
    // What failed and why.
    const std::string& Failure() const { return m_failure; }
    // The check that failed by its name ("page turned", "diary shown"); "steps" when a step could
    // not be done.
    const std::string& FailedCheck() const { return m_failedCheck; }
    bool Fail(const std::string& why) { return FailCheck("steps", why); }
    bool FailCheck(const std::string& check, const std::string& detail);

    // Input-script steps, one line a step.
    bool Run(std::string_view steps);
    // One pass outside a step.
    bool Pass();
    // Passes until the condition holds; false after maxMs of game time.
    bool PassUntil(const std::function<bool()>& condition, const std::string& what, int maxMs = 120'000);
    // Passes until the clock reads ms.
    bool PassTo(std::int64_t ms);

    // An expectation of the random player's checks (randomplay::CheckExpectation) on the current
    // scene; written down as "# expect <what>" where the replay can evaluate it (the start's
    // level), else as a note.
    bool Expect(const std::string& what);
    // The comics page shown now, for "page turned".
    void MarkPage();
    // A line of the record that the replay skips.
    void Note(const std::string& text);

    // Steps the walk knows (a minigame solved by its moves), by the walk's hand: its passes and
    // scripts bypass the record, which then no longer replays the run by itself.
    bool Walk(const std::function<bool(walk::Walker&)>& steps);
    // The record replays the run: no walk's step was taken.
    bool RecordReplays() const { return m_recordReplays; }
    const std::string& Record() const { return m_record; }

    // After every pass, the runner's and the walk's.
    std::function<void()> afterPass;

private:
    void AfterPass();
    void WriteAt(std::int64_t ms);

    testsupport::GameHost& m_host;
    randomplay::LevelStart m_start;
    std::unique_ptr<inputscript::ScriptRunner> m_runner;
    std::unique_ptr<walk::Walker> m_walker;
    std::string m_record;
    // The clock reading the record brings a replay to.
    std::int64_t m_recordedTo = 0;
    bool m_recordReplays = true;
    std::string m_markedPage;
    std::string m_failure;
    std::string m_failedCheck;
};

} // namespace sweep
