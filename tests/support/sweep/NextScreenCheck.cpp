#include "tests/support/sweep/NextScreenCheck.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/scene/Button.h"
#include "game/scene/GameScene.h"
#include "tests/support/TempDir.h"
#include "tests/support/sweep/ButtonPlaces.h"
#include "tests/support/sweep/SweepGame.h"
#include "tests/support/walk/Walker.h"
#include "tools/input_script/ScriptRunner.h"

#include <sstream>
#include <vector>

namespace sweep {
namespace {

using randomplay::Answer;

// Longer than any line, fade, take or machine of the demo levels runs without a press.
constexpr int kAnswerWithinMs = 60'000;
// The game has answered alike this long: a press still on its way has been served.
constexpr int kQuietMs = 600;
// A line or a title card still up after this long is pressed on.
constexpr int kPressLinesAfterMs = 1'000;
// Menus, the diary and hint choices closed before the screen under them is checked.
constexpr int kMostRounds = 6;
// Enough for the menu's and the diary's fades and a button's press look.
const char* const kAfterPress = "wait 800\n";
const char* const kEscape = "key Escape\nwait 800\n";

std::string PointText(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// The pointer comes onto the point and rests a moment before the press, as a player's does.
std::string PressSteps(int x, int y) {
    return "move " + PointText(x, y) + "\nwait 100\nclick " + PointText(x, y) + "\n" + kAfterPress;
}

std::string State(SweepGame& game) {
    return randomplay::DescribeState(game.Game());
}

bool LineOrTitleUp(SweepGame& game) {
    GameScene* level = game.Level();
    return level && (level->IsDialogRunning() || level->GetLevelTitle().IsRunning());
}

class NextScreenCheck {
public:
    NextScreenCheck(SweepGame& game, bool thorough, std::filesystem::path stderrFile)
        : m_game(game), m_thorough(thorough), m_stderrFile(std::move(stderrFile)) {}

    bool Run() {
        for (int round = 0; round < kMostRounds && m_game.Ok(); ++round) {
            switch (SettleAnswer(m_game)) {
            case Answer::kNone:
                return m_game.FailCheck("answers", "nothing answered within " + std::to_string(kAnswerWithinMs) +
                                                       " ms: " + State(m_game));
            case Answer::kMenuOpen:
                MenuClosesByEscape();
                break;
            case Answer::kDiaryOpen:
                DiaryShowsAndCloses();
                break;
            case Answer::kHintChoice:
                // A question of the level's own (the tutorial's offer) holds the level and the
                // hint button until it is answered, and Escape does nothing while choosing: the
                // answer is the player's to give, past what this check presses.
                if (!HintButtonShown() && m_game.Level() && !m_game.Level()->IsInteractive()) {
                    m_game.Note("the hint's choice waits for the level's own question");
                    return true;
                }
                m_game.Note("check: the hint button ends the hint's choice");
                PressRole(ButtonRole::kPanelHint) && m_game.Expect("hint choice over");
                break;
            case Answer::kComicsPage:
                return NextTurnsThePage();
            case Answer::kSidePanel:
                return SidePanelAnswers();
            case Answer::kMenuAllowed:
                return MenuOpensByEscape() && (!m_thorough || LeftAndContinued());
            case Answer::kMainMenu:
                return m_game.Expect("scene " + std::to_string(kSceneMainMenu));
            }
        }
        return m_game.Ok() && m_game.FailCheck("answers", "still covered after " + std::to_string(kMostRounds) +
                                                              " menus, diaries and choices closed: " + State(m_game));
    }

private:
    bool HintButtonShown() {
        int x = 0;
        int y = 0;
        return LivePlace(m_game.Game(), ButtonRole::kPanelHint, x, y);
    }

    bool PressRole(ButtonRole role) {
        int x = 0;
        int y = 0;
        if (!LivePlace(m_game.Game(), role, x, y))
            return m_game.FailCheck("button shown", "no live place: " + State(m_game));
        return m_game.Run(PressSteps(x, y));
    }

    bool MenuClosesByEscape() {
        m_game.Note("check: Escape closes the in-game menu");
        GameScene* level = m_game.Level();
        // From another of its screens Escape goes back to the main one first.
        if (level && level->GetInGameMenu().GetCurrentScreenIndex() != CInGameMenuScene::kMainScreen)
            m_game.Run(kEscape);
        return m_game.Expect("menu on its main screen") && m_game.Run(kEscape) && m_game.Expect("menu closed");
    }

    bool MenuOpensByEscape() {
        m_game.Note("check: Escape opens the in-game menu");
        return m_game.Expect("menu allowed") && m_game.Run("key Escape\nwait 1000\n") && m_game.Expect("menu open");
    }

    // The pixels around the point, as the frame shows them now.
    // The open diary is drawn: its close button is in the frame the level last drew; and that
    // button closes it.
    bool DiaryShowsAndCloses() {
        m_game.Note("check: the open diary shows, and its close button closes it");
        int x = 0;
        int y = 0;
        if (!m_game.Expect("diary open"))
            return false;
        auto* level = dynamic_cast<GameScene*>(m_game.Game().GetCurrentScene());
        if (!level || !LivePlace(m_game.Game(), ButtonRole::kDiaryClose, x, y))
            return m_game.FailCheck("diary shown", "no close button: " + State(m_game));
        const auto* close = dynamic_cast<const EButton*>(level->GetAniObject(level->GetDiaryCloseButton()));
        if (!close || !close->IsDrawn())
            return m_game.FailCheck("diary shown", "the diary was open, but its close button (" + PointText(x, y) +
                                                       ") was not in the frame");
        return m_game.Run(PressSteps(x, y)) && m_game.Expect("diary closed");
    }

    bool NextTurnsThePage() {
        m_game.Note("check: NEXT turns the comics page");
        int x = 512;
        int y = 384;
        // Where the comics has no NEXT button, a press on the picture turns the page.
        LivePlace(m_game.Game(), ButtonRole::kComicsNext, x, y);
        if (!m_game.Expect("page shown"))
            return false;
        m_game.MarkPage();
        return m_game.Run(PressSteps(x, y)) && m_game.Expect("page turned");
    }

    // Back to the side panel after closing what one of its buttons opened.
    bool BackToTheSidePanel() {
        return SettleAnswer(m_game) == Answer::kSidePanel ||
               m_game.FailCheck("side panel up", "the side panel did not come back: " + State(m_game));
    }

    bool SidePanelAnswers() {
        m_game.Note("check: the side panel's MENU opens the in-game menu");
        if (!m_game.Expect("side panel up") || !PressRole(ButtonRole::kSideMenu) || !m_game.Expect("menu open") ||
            !m_game.Run(kEscape) || !m_game.Expect("menu closed") || !m_thorough || !BackToTheSidePanel())
            return m_game.Ok();
        m_game.Note("check: the side panel's DIARY opens the diary");
        return PressRole(ButtonRole::kSideDiary) && DiaryShowsAndCloses() && BackToTheSidePanel() &&
               MenuOpensByEscape() && LeftAndContinued();
    }

    std::string LastWarning() {
        std::string last;
        std::istringstream text(testsupport::ReadFileText(m_stderrFile));
        std::string line;
        while (std::getline(text, line))
            if (line.find("warning:") != std::string::npos)
                last = line;
        return last.empty() ? std::string() : " (the last: " + last + ")";
    }

    // From the open menu: the level left (its save written) and continued, then, where it lets its
    // menu open again, left and continued once more: a save the continued level writes must
    // continue too.
    bool LeftAndContinued() {
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                const Answer answer = SettleAnswer(m_game);
                if (answer == Answer::kNone)
                    return m_game.FailCheck("answers", "the continued level answers nothing: " + State(m_game));
                if (answer != Answer::kMenuAllowed && answer != Answer::kSidePanel)
                    return m_game.Ok();
                if (!MenuOpensByEscape())
                    return false;
            }
            const int scene = m_game.Game().GetCurrentSceneId();
            const int warnings = engine::WarningCount();
            m_game.Note("check: the level left through the menu comes back from its save without a warning");
            if (!m_game.Run(walk::LeaveFromTheOpenMenuAndContinueSteps(scene)))
                return false;
            GameScene* level = m_game.Level();
            if (!level || !level->IsIntroSuppressed())
                return m_game.FailCheck("continued from its save",
                                        "the level came back without its save: " + State(m_game));
            const int written = engine::WarningCount() - warnings;
            if (written != 0)
                return m_game.FailCheck("continued without a warning",
                                        std::to_string(written) + " warnings while the level was left and continued" +
                                            (round == 1 ? " a second time" : "") + LastWarning());
        }
        return SettleAnswer(m_game) != Answer::kNone ||
               m_game.FailCheck("answers", "the continued level answers nothing: " + State(m_game));
    }

    SweepGame& m_game;
    bool m_thorough;
    std::filesystem::path m_stderrFile;
};

} // namespace

Answer SettleAnswer(SweepGame& game) {
    const std::int64_t start = game.Now();
    std::int64_t linePressed = start;
    Answer steady = Answer::kNone;
    std::int64_t steadySince = start;
    while (game.Ok()) {
        const Answer found = randomplay::FindAnswer(game.Game(), game.Game().GetCurrentSceneId());
        // The menu and the diary cover a line; what they cover answers once it is over.
        const bool line = found != Answer::kMenuOpen && found != Answer::kDiaryOpen && LineOrTitleUp(game);
        const Answer answer = line ? Answer::kNone : found;
        if (answer != steady) {
            steady = answer;
            steadySince = game.Now();
        }
        if (answer != Answer::kNone && game.Now() - steadySince >= kQuietMs)
            return answer;
        if (game.Now() - start >= kAnswerWithinMs)
            break;
        if (line && game.Now() - linePressed >= kPressLinesAfterMs) {
            game.Run("click 512 200\n");
            linePressed = game.Now();
            continue;
        }
        game.Pass();
    }
    return Answer::kNone;
}

bool CheckTheNextScreen(SweepGame& game, bool thorough, const std::filesystem::path& stderrFile) {
    return NextScreenCheck(game, thorough, stderrFile).Run();
}

} // namespace sweep
