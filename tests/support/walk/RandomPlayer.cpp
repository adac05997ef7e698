#include "tests/support/walk/RandomPlayer.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/scene/GameScene.h"
#include "tests/support/GameProgram.h"
#include "tests/support/walk/RandomBurst.h"
#include "tests/support/walk/RandomChecks.h"
#include "tools/input_script/InputScript.h"
#include "tools/input_script/ScriptRunner.h"

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace randomplay {
namespace {

// Longer than any line, fade, take or machine of the demo levels runs without a press.
constexpr int kAnswerWithinMs = 60'000;
// A check starts once the game has answered alike this long: a button's press is served when its
// press look ends, so a press of the burst may still be on its way.
constexpr int kQuietMs = 600;
// A line or a title card still up after this long is pressed on.
constexpr int kPressLinesAfterMs = 1'000;
// The skip button of a side panel fills within this.
constexpr int kChargeWithinMs = 90'000;
// Long enough for the menu's and the diary's fades and for a button's press look to end.
const char* const kSettleAfterKey = "wait 800\n";
// Where a line or a title card is pressed on: above the panels, below the screen arrows.
const char* const kLinePress = "click 512 200\n";
// The main menu's start continues the saved level.
const char* const kContinueFromTheMainMenu = "wait 1000\nclick 747 430\n";

// The panel's word-hint button.
constexpr Pointer kWordHint{227, 719};

const char* const kExpect = "# expect ";
const char* const kMarkPage = "# mark page";

// One run of the random player or of a script it wrote: the game on the host, the script runner
// whose passes every step goes through, the record and the checks.
class Session {
public:
    Session(testsupport::GameHost& host, const LevelStart& start) : m_host(host), m_start(start), m_watch(start) {}

    // Boots the demo game with the start request; no pass made yet.
    bool Boot() {
        if (!m_host.UseBuiltDemoGame())
            return Stop({"boot", "the demo game is not built"});
        m_host.Options().registerGameLayer = game::RegisterGameLayer;
        if (!m_host.Start())
            return Stop({"boot", "the game did not start"});
        inputscript::ScriptRunner::Settings settings;
        settings.start = inputscript::StartRequest{m_start.scene, m_start.value};
        m_runner = m_host.NewScriptRunner(settings);
        m_runner->afterPass = [this](std::int64_t) {
            m_watch.AfterPass(m_host.Game());
            if (m_watchedAnswer && FindAnswer(m_host.Game(), m_start.scene) != *m_watchedAnswer)
                m_answerMoved = true;
        };
        return true;
    }

    EGame& Game() { return m_host.Game(); }
    const LevelStart& Start() const { return m_start; }
    bool Over() const { return !m_report.faults.empty() || m_watch.Finished(); }
    bool Left() const { return m_watch.Left(); }
    void Continued() { m_watch.Continued(); }
    Pointer& PointerAt() { return m_pointer; }

    void Note(const std::string& comment) { m_report.script += "# " + comment + "\n"; }
    void EndBlock() { m_report.script += "\n"; }

    // Runs the steps and writes them down; false once the run is over.
    bool Run(const std::string& steps) {
        if (Over())
            return false;
        inputscript::InputScript script;
        std::string error;
        if (!inputscript::ParseInputScript(steps, "random", script, error))
            return Stop({"script", error});
        m_report.script += steps;
        const inputscript::ScriptRunner::Result result = m_runner->Run(script);
        return AfterSteps(result.outcome);
    }

    // Writes down the passes made since `since` (the runner's clock) as one wait: a pass is not
    // always one frame time long (the menus and an inactive window sleep).
    void Waited(std::int64_t since) {
        const std::int64_t ms = m_runner->ElapsedMs() - since;
        if (ms > 0)
            m_report.script += "wait " + std::to_string(ms) + "\n";
    }
    std::int64_t Now() const { return m_runner->ElapsedMs(); }

    // One pass outside a step; false once the run is over.
    bool Pass() {
        m_runner->Pass();
        return AfterSteps(Game().IsRunning() ? inputscript::ScriptRunner::Outcome::ScriptEnded
                                             : inputscript::ScriptRunner::Outcome::GameQuit);
    }

    bool Expect(std::string_view what) {
        if (Over())
            return false;
        m_report.script += kExpect + std::string(what) + "\n";
        if (std::optional<Fault> fault = CheckExpectation(Game(), m_start.scene, what, m_markedPage))
            return Stop(std::move(*fault));
        ++m_report.expectationsMet;
        return true;
    }

    // From now on every pass notes whether the game still answers so; AnswerMoved tells, and
    // ends the watch.
    void WatchAnswer(Answer answer) {
        m_watchedAnswer = answer;
        m_answerMoved = false;
    }
    bool AnswerMoved() {
        m_watchedAnswer.reset();
        return m_answerMoved;
    }

    // Whether the expectation holds now; nothing written.
    bool Holds(std::string_view what) {
        return !CheckExpectation(Game(), m_start.scene, what, m_markedPage).has_value();
    }

    void MarkPage() {
        m_report.script += std::string(kMarkPage) + "\n";
        m_markedPage = PageSignature(Game());
    }

    // Passes until the game answers (or the run is over); lines and title cards are pressed on.
    // A game that does not answer within the limit fails the run.
    Answer Settle() {
        const std::int64_t start = Now();
        std::int64_t since = start;
        std::int64_t linePressed = start;
        Answer steady = Answer::kNone;
        std::int64_t steadySince = start;
        while (!Over()) {
            const Answer answer = FindAnswer(Game(), m_start.scene);
            if (answer != steady) {
                steady = answer;
                steadySince = Now();
            }
            if (answer != Answer::kNone && Now() - steadySince >= kQuietMs) {
                Waited(since);
                return answer;
            }
            if (Now() - start >= kAnswerWithinMs) {
                Waited(since);
                Expect("answers");
                return Answer::kNone;
            }
            if (Now() - linePressed >= kPressLinesAfterMs && LineOrTitleUp()) {
                Waited(since);
                Run(kLinePress);
                since = linePressed = Now();
                continue;
            }
            if (!Pass())
                break;
        }
        Waited(since);
        return Answer::kNone;
    }

    // Passes until the side panel's skip is charged (or the limit), written down as one wait.
    void WaitForTheCharge() {
        const std::int64_t start = Now();
        while (Now() - start < kChargeWithinMs) {
            const EMinigameHelpScene* side = CurrentLevel();
            if (!side || !side->IsFullyShown() || side->GetProgress() >= 1.0f || !Pass())
                break;
        }
        Waited(start);
    }

    GameScene* CurrentLevel() {
        return Game().GetCurrentSceneId() == m_start.scene ? dynamic_cast<GameScene*>(Game().GetCurrentScene())
                                                           : nullptr;
    }

    RunReport Finish(const std::string& header) {
        RunReport report = std::move(m_report);
        report.script = header + report.script;
        report.finished = m_watch.Finished();
        if (m_runner)
            report.endState = "at " + std::to_string(Now()) + " ms: " + DescribeState(Game());
        return report;
    }
    void CountBurst() { ++m_report.bursts; }

private:
    bool Stop(Fault fault) {
        if (m_report.faults.empty())
            m_report.faults.push_back(std::move(fault));
        return false;
    }

    bool AfterSteps(inputscript::ScriptRunner::Outcome outcome) {
        if (m_watch.Early())
            return Stop(*m_watch.Early());
        switch (outcome) {
        case inputscript::ScriptRunner::Outcome::ScriptEnded:
            break;
        case inputscript::ScriptRunner::Outcome::GameQuit:
            return Stop({"game ended", "the game stopped running; " + DescribeState(Game())});
        case inputscript::ScriptRunner::Outcome::WhenTimedOut:
            return Stop({"scene never came", DescribeState(Game())});
        default:
            return Stop({"script step failed", DescribeState(Game())});
        }
        return !Over();
    }

    bool LineOrTitleUp() {
        GameScene* level = CurrentLevel();
        return level && (level->IsDialogRunning() || level->GetLevelTitle().IsRunning());
    }

    testsupport::GameHost& m_host;
    LevelStart m_start;
    EndingWatch m_watch;
    std::unique_ptr<inputscript::ScriptRunner> m_runner;
    RunReport m_report;
    std::string m_markedPage;
    Pointer m_pointer;
    std::optional<Answer> m_watchedAnswer;
    bool m_answerMoved = false;
};

std::string StartUp(const LevelStart& start) {
    return testsupport::ScriptThroughTheStartUp() + "when scene " + std::to_string(start.scene) + "\n";
}

std::string Header(const LevelStart& start, const std::string& how) {
    return "# The random player " + how + " at " + start.what + " (VORREL_START=" + StartText(start) +
           "). From build/demo_game:\n#   VORREL_INPUT_SCRIPT=<this file> VORREL_START=" + StartText(start) +
           " ../game/game\n\n";
}

// Moves the pointer onto the point, lets it rest, presses.
std::string PressOn(int x, int y) {
    return "move " + PointText(x, y) + "\nwait 100\nclick " + PointText(x, y) + "\n";
}

// What a check does: where the game stands before (an expectation), the press, what the press
// must bring (an expectation). A press the game did not take counts at once when the game stood
// still meanwhile; when it moved on (a fade, a line) while the press was on its way (a button acts
// when its press look ends), the press is tried once more when the game answers alike again.
struct Press {
    const char* before;
    std::function<std::string()> steps;
    const char* after;
    // A comics page is marked before each press.
    bool marksPage = false;
};

bool PressAndExpect(Session& session, Answer answer, const Press& press) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            session.Note("not taken: once more when the game answers alike");
            if (session.Settle() != answer)
                return false;
        }
        // A button the scene no longer shows is no press to check.
        const std::string steps = press.steps();
        if (steps.empty())
            return false;
        session.Expect(press.before);
        if (press.marksPage)
            session.MarkPage();
        session.WatchAnswer(answer);
        session.Run(steps);
        const bool moved = session.AnswerMoved();
        if (attempt == 1 || !moved || session.Holds(press.after))
            break;
    }
    return session.Expect(press.after);
}

// The press on a button of the current level, wherever it stands when the press is written; the
// fallback point where the button does not show (none: no press).
std::function<std::string()> PressLevelButton(Session& session, std::function<int(GameScene&)> handle,
                                              Pointer fallback = {-1, -1}) {
    return [&session, handle = std::move(handle), fallback] {
        GameScene* level = session.CurrentLevel();
        int x = 0;
        int y = 0;
        if (!level || !ButtonPlace(*level, handle(*level), x, y)) {
            if (fallback.x < 0)
                return std::string();
            x = fallback.x;
            y = fallback.y;
        }
        session.PointerAt() = {x, y};
        return PressOn(x, y) + kSettleAfterKey;
    };
}

std::string EscapeKey() {
    return std::string("key Escape\n") + kSettleAfterKey;
}

// Escape opens the in-game menu; once more closes it.
void CheckEscape(Session& session, Answer answer) {
    session.Note("check: Escape opens the in-game menu");
    if (PressAndExpect(session, answer, {"menu allowed", EscapeKey, "menu open"})) {
        session.Run(EscapeKey());
        session.Expect("menu closed");
    }
}

// The side panel's menu button opens the in-game menu (Escape closes it); its diary button opens
// the diary (the diary's close button closes it).
void CheckSidePanelButton(Session& session, bool diary) {
    session.Note(diary ? "check: the side panel's diary button opens the diary"
                       : "check: the side panel's menu button opens the menu");
    const auto button = [diary](GameScene& level) {
        const EMinigameHelpScene& side = level;
        return diary ? side.GetDiaryButton() : side.GetMainMenuButton();
    };
    if (!PressAndExpect(session, Answer::kSidePanel,
                        {"side panel up", PressLevelButton(session, button), diary ? "diary open" : "menu open"}))
        return;
    if (!diary) {
        session.Run(EscapeKey());
        session.Expect("menu closed");
        return;
    }
    session.Run(PressLevelButton(session, [](GameScene& level) { return level.GetDiaryCloseButton(); })());
    session.Expect("diary closed");
}

// The check the answer asks for; false once the run is over.
bool CheckAnswer(Session& session, Answer answer, RandomSource& random) {
    switch (answer) {
    case Answer::kNone:
        break;
    case Answer::kMenuOpen: {
        // From another of its screens Escape goes back to the main one first.
        session.Note("check: Escape closes the in-game menu");
        GameScene* level = session.CurrentLevel();
        if (level && level->GetInGameMenu().GetCurrentScreenIndex() != CInGameMenuScene::kMainScreen) {
            session.Expect("menu on another screen");
            session.Run(EscapeKey());
        }
        PressAndExpect(session, answer, {"menu on its main screen", EscapeKey, "menu closed"});
        break;
    }
    case Answer::kHintChoice:
        session.Note("check: the hint button again ends the hint's choice");
        PressAndExpect(session, answer,
                       {"hint choosing",
                        [&session] {
                            session.PointerAt() = kWordHint;
                            return PressOn(kWordHint.x, kWordHint.y) + kSettleAfterKey;
                        },
                        "hint choice over"});
        break;
    case Answer::kDiaryOpen:
        session.Note("check: the diary's close button closes it");
        PressAndExpect(session, answer,
                       {"diary open",
                        PressLevelButton(session, [](GameScene& level) { return level.GetDiaryCloseButton(); }),
                        "diary closed"});
        break;
    case Answer::kComicsPage:
        // Where the comics has no NEXT button, a press on the picture turns the page.
        session.Note("check: NEXT turns the comics page");
        PressAndExpect(
            session, answer,
            {"page shown",
             PressLevelButton(session, [](GameScene& level) { return level.GetComicsNextButton(); }, {512, 384}),
             "page turned", true});
        break;
    case Answer::kSidePanel: {
        const int pick = random.Below(3);
        if (pick < 2)
            CheckSidePanelButton(session, pick == 1);
        else
            CheckEscape(session, answer);
        break;
    }
    case Answer::kMenuAllowed:
        CheckEscape(session, answer);
        break;
    case Answer::kMainMenu:
        if (session.Left()) {
            session.Note("check: the main menu's start continues the level");
            session.Expect("scene " + std::to_string(kSceneMainMenu));
            session.Run(kContinueFromTheMainMenu + std::string("when scene ") + std::to_string(session.Start().scene) +
                        "\n");
            session.PointerAt() = {747, 430};
            session.Continued();
            session.Expect("scene " + std::to_string(session.Start().scene));
        }
        break;
    }
    session.EndBlock();
    return !session.Over();
}

// Sometimes, with a side panel up, its skip is waited for and pressed.
void MaybeSkip(Session& session, RandomSource& random) {
    GameScene* level = session.CurrentLevel();
    const EMinigameHelpScene* side = level;
    int x = 0;
    int y = 0;
    if (!side || !side->IsFullyShown() || !random.Chance(30) || !ButtonPlace(*level, side->GetSkipButton(), x, y))
        return;
    session.Note("the skip charged, then pressed");
    session.WaitForTheCharge();
    level = session.CurrentLevel();
    if (level && ButtonPlace(*level, side->GetSkipButton(), x, y)) {
        session.Run(PressOn(x, y));
        session.PointerAt() = {x, y};
    }
    session.EndBlock();
}

std::vector<std::string> SplitBlocks(std::string_view script) {
    std::vector<std::string> blocks(1);
    std::istringstream lines{std::string(script)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            if (!blocks.back().empty())
                blocks.emplace_back();
            continue;
        }
        blocks.back() += line + "\n";
    }
    if (blocks.back().empty())
        blocks.pop_back();
    return blocks;
}

int CountExpectations(std::string_view script) {
    int count = 0;
    for (std::size_t at = script.find(kExpect); at != std::string_view::npos; at = script.find(kExpect, at + 1))
        count += at == 0 || script[at - 1] == '\n' ? 1 : 0;
    return count;
}

std::string JoinBlocks(const std::vector<std::string>& blocks) {
    std::string script;
    for (const std::string& block : blocks)
        script += block + "\n";
    return script;
}

} // namespace

const std::vector<LevelStart>& LevelStarts() {
    static const std::vector<LevelStart> starts{
        {"the dig site's room and tutorial", kSceneLevel00Excavation, 0},
        {"the dig site's start comics", kSceneLevel00Excavation, 1},
        {"the bar's start comics", kSceneLevel001, -1},
        {"the lock room's opening", kSceneLevel002, 0},
        {"the lock room", kSceneLevel002, 1},
        {"the lock room's door lock", kSceneLevel002, 2},
        {"the lock room's start comics", kSceneLevel002, 3},
        {"the bank's dynamite", kSceneLevel003, 0},
        {"the bank", kSceneLevel003, 1},
        {"the bank's safe", kSceneLevel003, 2},
        {"the bank's start comics", kSceneLevel003, 3},
        {"the bank's entry comics", kSceneLevel003, 4},
        {"the bank's farewell comics", kSceneLevel003, 5},
        {"the smithy's forge", kSceneLevel004Smithy, 0},
        {"the smithy's lever board", kSceneLevel004Smithy, 1},
        {"the smithy's start comics", kSceneLevel004Smithy, 2},
        {"the smithy's finish comics", kSceneLevel004Smithy, 3},
        {"the smithy's second room", kSceneLevel004Smithy, 4},
        {"the sheriff's office", kSceneLevel005Sheriff, 0},
        {"the sheriff's candle box", kSceneLevel005Sheriff, 1},
        {"the sheriff's start comics", kSceneLevel005Sheriff, 2},
        {"the sheriff's ring lock", kSceneLevel005Sheriff, 3},
        {"the sheriff's finish comics", kSceneLevel005Sheriff, 4},
        {"the railway's yard", kSceneLevel006Railroad, 0},
        {"the rail puzzle", kSceneLevel006Railroad, 1},
        {"the railway's start comics", kSceneLevel006Railroad, 2},
        {"the railway's finish comics", kSceneLevel006Railroad, 3},
        {"the hut", kSceneLevel07Hut, 1},
        {"the hut's ring lock", kSceneLevel07Hut, 2},
        {"the hut's diary", kSceneLevel07Hut, 3},
        {"the camp", kSceneLevel08Indians, 0},
        {"the camp's start comics", kSceneLevel08Indians, 1},
        {"the camp's letter", kSceneLevel08Indians, 2},
        {"the mine", kSceneLevel09Mine, 0},
        {"the mine's start comics", kSceneLevel09Mine, 1},
        {"the gear puzzle", kSceneLevel09Mine, 2},
        {"the temple's first room", kSceneLevel10Temple, 0},
        {"the temple's start comics", kSceneLevel10Temple, 1},
        {"the temple's blue minigame", kSceneLevel10Temple, 2},
        {"the temple's green minigame", kSceneLevel10Temple, 3},
        {"the temple's red minigame", kSceneLevel10Temple, 4},
        {"the temple's spiders' room", kSceneLevel10Temple, 5},
        {"the temple's last minigame", kSceneLevel10Temple, 6},
        {"the temple's closing title", kSceneLevel10Temple, 7},
        {"the temple's fifth room", kSceneLevel10Temple, 666},
        {"the camp again", kSceneLevel11IndiansReturn, 0},
        {"the camp again's start comics", kSceneLevel11IndiansReturn, 1},
        {"the bar again", kSceneLevel12BarReturn, 0},
        {"the bar again's finish comics", kSceneLevel12BarReturn, 1},
        {"the hut again", kSceneLevel13HutReturn, 0},
    };
    return starts;
}

std::optional<LevelStart> FindLevelStart(int scene, int value) {
    for (const LevelStart& start : LevelStarts())
        if (start.scene == scene && start.value == value)
            return start;
    return std::nullopt;
}

std::string StartText(const LevelStart& start) {
    return std::to_string(start.scene) + ":" + std::to_string(start.value);
}

RunReport PlayRandomly(testsupport::GameHost& host, const LevelStart& start, std::uint64_t seed,
                       const PlaySettings& settings) {
    Session session(host, start);
    RandomSource random(seed);
    if (session.Boot() && session.Run(StartUp(start))) {
        session.EndBlock();
        for (int burst = 0; burst < settings.bursts && !session.Over(); ++burst) {
            session.CountBurst();
            MaybeSkip(session, random);
            session.Note("burst " + std::to_string(burst + 1));
            const std::vector<Place> places = CollectPlaces(session.Game());
            for (const std::string& block :
                 WriteBurst(random, places, random.Between(1, settings.actionsPerBurst), session.PointerAt())) {
                if (!session.Run(block))
                    break;
                session.EndBlock();
            }
            const Answer answer = session.Settle();
            CheckAnswer(session, answer, random);
        }
    }
    return session.Finish(Header(start, "with seed " + std::to_string(seed)));
}

RunReport Replay(testsupport::GameHost& host, const LevelStart& start, std::string_view script) {
    Session session(host, start);
    if (!session.Boot())
        return session.Finish({});
    std::string steps;
    const auto flush = [&] {
        if (!steps.empty())
            session.Run(std::exchange(steps, {}));
    };
    std::istringstream lines{std::string(script)};
    std::string line;
    while (std::getline(lines, line) && !session.Over()) {
        if (line.rfind(kExpect, 0) == 0) {
            flush();
            session.Expect(std::string_view(line).substr(std::string_view(kExpect).size()));
        } else if (line == kMarkPage) {
            flush();
            session.MarkPage();
        } else if (line.empty()) {
            flush();
            session.EndBlock();
        } else if (line[0] != '#') {
            steps += line + "\n";
        }
    }
    flush();
    return session.Finish(Header(start, "replayed"));
}

std::string Shorten(const LevelStart& start, const RunReport& report) {
    if (report.faults.empty())
        return report.script;
    // The same fault at the same place: the script's last expectation failing (or, for a fault no
    // expectation names, after every expectation held), not one before it.
    const std::string& check = report.faults.front().check;
    const int unmet = CountExpectations(report.script) - report.expectationsMet;
    const auto stillFails = [&](const std::vector<std::string>& blocks) {
        const std::string script = JoinBlocks(blocks);
        testsupport::GameHost host;
        const RunReport again = Replay(host, start, script);
        return !again.faults.empty() && again.faults.front().check == check &&
               CountExpectations(script) - again.expectationsMet == unmet;
    };
    std::vector<std::string> blocks = SplitBlocks(report.script);
    // The first blocks (the header and the start-up) and the last (where the fault showed) stay;
    // runs of blocks in between go, halving the run's length down to single blocks.
    constexpr std::size_t kKeptAtStart = 2;
    for (std::size_t chunk = blocks.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t first = blocks.size() > kKeptAtStart + 1 ? blocks.size() - 1 : kKeptAtStart;
             first > kKeptAtStart;) {
            const std::size_t from = first > kKeptAtStart + chunk ? first - chunk : kKeptAtStart;
            std::vector<std::string> shorter(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(from));
            shorter.insert(shorter.end(), blocks.begin() + static_cast<std::ptrdiff_t>(first), blocks.end());
            if (stillFails(shorter))
                blocks = std::move(shorter);
            first = from;
        }
    }
    blocks.front() += "# Shortened to the blocks that still meet the fault: " + check + "\n";
    return JoinBlocks(blocks);
}

std::string Describe(const std::vector<Fault>& faults) {
    std::string text;
    for (const Fault& fault : faults)
        text += fault.check + ": " + fault.detail + "\n";
    return text;
}

} // namespace randomplay
