#include "tests/support/walk/RandomPlayer.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "game/GameLayer.h"
#include "game/frontend/IGMenuScreens.h"
#include "game/frontend/MMMainScene.h"
#include "game/frontend/MainMenuScene.h"
#include "game/scene/GameScene.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/GameProgram.h"
#include "tests/support/walk/RandomBurst.h"
#include "tests/support/walk/RandomChecks.h"
#include "tests/support/walk/StderrRecord.h"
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
// A burst leaves through the in-game menu and continues from the main menu this often (percent).
constexpr int kLeaveChance = 25;
// A level's load is pressed through this often (percent), at the start and after each continue.
constexpr int kLoadPressChance = 60;
// How long presses go on once the loaded level shows, at most.
constexpr int kLoadPressesIntoTheLevelMs = 3'000;
// Warnings within this long of a continued level's coming count as the continue's.
constexpr int kContinueWarningsMs = 3'000;
// The main menu and its start button come within this.
constexpr int kMainMenuWithinMs = 10'000;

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
            NoteTheLevelsComing();
            NoteAWarning();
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
    // The level is current and no other scene is on its way.
    bool LevelSettled() {
        EGame& game = Game();
        return CurrentLevel() && game.GetTargetSceneId() == kSceneNone && game.GetRequestedSceneId() == m_start.scene &&
               game.GetDrawnSceneId() == m_start.scene;
    }
    // Since the level last came (the start or a continue); -1 while it is not up.
    std::int64_t LevelUpMs() const { return m_levelUpAt < 0 ? -1 : m_runner->ElapsedMs() - m_levelUpAt; }

    // The places the level showed last: where presses aim while it loads again.
    std::vector<Place>& LastPlaces() { return m_lastPlaces; }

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
        if (m_warning)
            return Stop(*m_warning);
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

    // A continue lasts from the level's going (after it was up) until it has been back a while.
    void NoteTheLevelsComing() {
        const bool up = LevelSettled();
        if (up && m_levelUpAt < 0)
            m_levelUpAt = m_runner->ElapsedMs();
        if (!up && m_levelUpAt >= 0 && !CurrentLevel()) {
            m_levelUpAt = -1;
            m_continuing = true;
        }
        if (m_continuing && LevelUpMs() >= kContinueWarningsMs)
            m_continuing = false;
    }

    // A save the game wrote itself is continued without a word, and the demo game warns of
    // nothing: the first warning is the run's fault, named by when it came.
    void NoteAWarning() {
        const int warnings = engine::WarningCount();
        if (warnings == m_warnings || m_warning)
            return;
        m_warnings = warnings;
        const std::string text = m_stderr.TakeNew();
        const RandomLevel* level = FindRandomLevel(m_start.scene);
        if (level && level->startWarning && text.find(level->startWarning) != std::string::npos &&
            text.find("warning: ", text.find("warning: ") + 1) == std::string::npos)
            return;
        m_warning = Fault{m_continuing ? "warning on continue" : "warning",
                          text.substr(0, text.find('\n')) + "; " + DescribeState(Game())};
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
    StderrRecord m_stderr;
    int m_warnings = engine::WarningCount();
    std::int64_t m_levelUpAt = -1;
    bool m_continuing = false;
    std::optional<Fault> m_warning;
    std::vector<Place> m_lastPlaces;
};

std::string WhenTheLevel(const LevelStart& start) {
    return "when scene " + std::to_string(start.scene) + "\n";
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

std::string WaitText(int ms) {
    return "wait " + std::to_string(ms) + "\n";
}

// From one pass to most of a second: the moments of a fade included.
std::string ShortWait(RandomSource& random) {
    return WaitText(random.Between(1, 40) * 20);
}

// A press as a player makes it: the pointer comes first and rests a moment, or the press moves it.
std::string PlayerPress(Session& session, RandomSource& random, int x, int y) {
    std::string steps;
    if (random.Chance(50))
        steps = "move " + PointText(x, y) + "\n" + WaitText(random.Between(1, 10) * 20);
    session.PointerAt() = {x, y};
    return steps + "click " + PointText(x, y) + "\n";
}

// Where a press reaches the scene's button now; false where it does not show.
bool RandomButtonPlace(EAbstractScene& scene, int handle, int& x, int& y) {
    const std::optional<testsupport::ScreenPoint> centre = testsupport::LiveButtonCentre(scene, handle);
    if (centre) {
        x = centre->x;
        y = centre->y;
    }
    return centre.has_value();
}

// A button of a screen of the level's in-game menu, where it shows.
bool InGameMenuButton(Session& session, int screen, int button, int& x, int& y) {
    GameScene* level = session.CurrentLevel();
    CMMBaseScene* page = level ? level->GetInGameMenu().GetScreen(screen) : nullptr;
    return page && level->IsInGameMenuOpen() && level->GetInGameMenu().GetCurrentScreenIndex() == screen &&
           RandomButtonPlace(*page, page->GetButton(button), x, y);
}

// The main menu's start button, where it shows.
bool MainMenuStart(Session& session, int& x, int& y) {
    auto* menu = dynamic_cast<CMainMenuScene*>(session.Game().GetCurrentScene());
    CMMBaseScene* page = menu && menu->GetCurrentScreenNumber() == CMainMenuScene::kMainScreen
                             ? menu->GetScreen(CMainMenuScene::kMainScreen)
                             : nullptr;
    return page && session.Game().GetCurrentSceneId() == kSceneMainMenu &&
           RandomButtonPlace(*page, page->GetButton(CMMMainScene::kStartGame), x, y);
}

// Passes until the condition holds or the time is up, written down as one wait.
bool PassUntil(Session& session, const std::function<bool()>& condition, int withinMs) {
    const std::int64_t start = session.Now();
    bool held = condition();
    while (!held && session.Now() - start < withinMs && session.Pass())
        held = condition();
    session.Waited(start);
    return held;
}

// Sometimes presses while the level loads, on the loading screen and into the loaded level's
// first frames, aimed where the level showed its places last (or shows them now); then on until
// the level shows. True when those presses left the level again through its menu.
bool PressWhileLoading(Session& session, RandomSource& random) {
    if (random.Chance(kLoadPressChance)) {
        session.Note("presses while the level loads");
        const int intoTheLevelMs = random.Between(0, kLoadPressesIntoTheLevelMs / 20) * 20;
        const std::int64_t start = session.Now();
        bool cameUp = false;
        while (!session.Over() && session.Now() - start < inputscript::kWhenTimeoutMs &&
               !(session.LevelSettled() && session.LevelUpMs() >= intoTheLevelMs)) {
            if (session.LevelSettled()) {
                cameUp = true;
                session.LastPlaces() = CollectPlaces(session.Game());
            }
            if (cameUp && session.Game().GetCurrentSceneId() == kSceneMainMenu) {
                session.Note("left again from the loaded level");
                return true;
            }
            if (!session.Run(WriteLoadingPress(random, session.LastPlaces(), session.PointerAt())))
                return false;
        }
    }
    session.Run(WhenTheLevel(session.Start()));
    return false;
}

// From the main menu the level's save is continued by the start button, as a player does, and
// it must come back from that save.
void ContinueFromTheMainMenu(Session& session, RandomSource& random) {
    // Presses in the first frames may leave again: a few rounds at most.
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds && !session.Over(); ++round) {
        session.Note("check: the main menu's start continues the level");
        session.Run("when scene " + std::to_string(kSceneMainMenu) + "\n");
        session.Expect("scene " + std::to_string(kSceneMainMenu));
        session.Run(ShortWait(random));
        int x = 0;
        int y = 0;
        const auto startShows = [&] { return MainMenuStart(session, x, y); };
        PassUntil(session, startShows, kMainMenuWithinMs);
        session.Run(PlayerPress(session, random, x, y));
        // The press is served when the button's press look ends; the presses go on once the main
        // menu has gone (before it, Escape would ask whether to quit).
        const auto menuGone = [&session] { return session.Game().GetCurrentSceneId() != kSceneMainMenu; };
        PassUntil(session, menuGone, kMainMenuWithinMs);
        session.Continued();
        if (!PressWhileLoading(session, random))
            break;
    }
    session.Expect("scene " + std::to_string(session.Start().scene));
    session.Expect("continued");
}

// Leaves through the in-game menu (Escape where it is not open, its exit button, yes), each
// press at a random moment of the screens' fades, then continues from the main menu; false when
// the menu did not open or come to its question now (the presses were the burst's then).
bool LeaveAndContinue(Session& session, RandomSource& random) {
    GameScene* level = session.CurrentLevel();
    if (!level)
        return false;
    session.Note("leave through the in-game menu");
    if (!level->IsInGameMenuOpen()) {
        session.LastPlaces() = CollectPlaces(session.Game());
        session.Run("key Escape\n" + ShortWait(random));
    }
    int x = 0;
    int y = 0;
    if (InGameMenuButton(session, CInGameMenuScene::kMainScreen, CIGMainScene::kExit, x, y))
        session.Run(PlayerPress(session, random, x, y) + ShortWait(random));
    if (!InGameMenuButton(session, CInGameMenuScene::kExitScreen, CIGExitScene::kYes, x, y)) {
        session.Note("no question to leave by yet");
        session.EndBlock();
        return false;
    }
    session.Run(PlayerPress(session, random, x, y));
    const auto levelGone = [&session] { return session.CurrentLevel() == nullptr; };
    if (!PassUntil(session, levelGone, kMainMenuWithinMs)) {
        session.Note("yes did not leave");
        session.EndBlock();
        return false;
    }
    ContinueFromTheMainMenu(session, random);
    session.EndBlock();
    return true;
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
        if (!level || !RandomButtonPlace(*level, handle(*level), x, y)) {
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
bool CheckAnswer(Session& session, Answer answer, RandomSource& random, PlayerKind player) {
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
        // Over a line running in the strip's box the menu waits: only the strip's buttons answer.
        GameScene* level = session.CurrentLevel();
        if (pick < 2 || !level || !level->IsSaveAllowedNow())
            CheckSidePanelButton(session, pick == 1);
        else
            CheckEscape(session, answer);
        break;
    }
    case Answer::kMenuAllowed:
        CheckEscape(session, answer);
        break;
    case Answer::kMainMenu:
        if (!session.Left())
            break;
        if (player == PlayerKind::kWithLeaves) {
            ContinueFromTheMainMenu(session, random);
            break;
        }
        // As the player with presses only wrote it, so that its seeds keep their roads.
        session.Note("check: the main menu's start continues the level");
        session.Expect("scene " + std::to_string(kSceneMainMenu));
        session.Run("wait 1000\nclick 747 430\n" + WhenTheLevel(session.Start()));
        session.PointerAt() = {747, 430};
        session.Continued();
        session.Expect("scene " + std::to_string(session.Start().scene));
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
    if (!side || !side->IsFullyShown() || !random.Chance(30) || !RandomButtonPlace(*level, side->GetSkipButton(), x, y))
        return;
    session.Note("the skip charged, then pressed");
    session.WaitForTheCharge();
    level = session.CurrentLevel();
    if (level && RandomButtonPlace(*level, side->GetSkipButton(), x, y)) {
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

RunReport PlayRandomly(testsupport::GameHost& host, const LevelStart& start, std::uint64_t seed,
                       const PlaySettings& settings) {
    Session session(host, start);
    RandomSource random(seed);
    const bool leaves = settings.player == PlayerKind::kWithLeaves;
    if (session.Boot() &&
        session.Run(testsupport::ScriptThroughTheStartUp() + (leaves ? std::string() : WhenTheLevel(start)))) {
        session.EndBlock();
        if (leaves) {
            if (PressWhileLoading(session, random))
                ContinueFromTheMainMenu(session, random);
            session.EndBlock();
        }
        for (int burst = 0; burst < settings.bursts && !session.Over(); ++burst) {
            session.CountBurst();
            MaybeSkip(session, random);
            session.Note("burst " + std::to_string(burst + 1));
            const std::vector<Place> places = CollectPlaces(session.Game());
            const std::vector<std::string> blocks =
                WriteBurst(random, places, random.Between(1, settings.actionsPerBurst), session.PointerAt());
            const std::size_t leaveAt =
                leaves && random.Chance(kLeaveChance)
                    ? static_cast<std::size_t>(random.Below(static_cast<int>(blocks.size()) + 1))
                    : blocks.size() + 1;
            // A leave the level did not let happen yet is tried again before each later block.
            bool leavePending = false;
            for (std::size_t block = 0; block <= blocks.size() && !session.Over(); ++block) {
                if (block == leaveAt || leavePending)
                    leavePending = !LeaveAndContinue(session, random);
                if (block == blocks.size() || !session.Run(blocks[block]))
                    break;
                session.EndBlock();
            }
            const Answer answer = session.Settle();
            CheckAnswer(session, answer, random, settings.player);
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
