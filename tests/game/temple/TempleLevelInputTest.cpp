// Where the temple sends its frames and its input by mode: the open minigame, the dialogue, the
// fifth room's statuette, the closing title; the developer's Ctrl+click ending; one skip a click.
#include "engine/core/Game.h"
#include "engine/core/InputState.h"
#include "engine/scene/Button.h"
#include "tests/game/temple/TempleLevelTestEnv.h"

namespace templetest {
namespace {

class TempleInputTest : public TempleLevelTest {
protected:
    // Built in room play with the mode then set by hand and, when asked, a dialogue running.
    void BuildInMode(int mode, bool dialog) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Build(0, true));
        Temple().SetMode(mode);
        // A minigame's lines show in its strip, as entering it sets them.
        if (mode >= CLevel10_Temple::kModeBlue && mode <= CLevel10_Temple::kModeLast)
            Temple().SetDialogMode(1, true);
        if (dialog) {
            ASSERT_TRUE(Temple().StartDialog(u"id_dlg_blue_first", false, -1));
        }
        // Checked both ways: a row without a dialogue also fails if the build itself left one
        // running.
        ASSERT_EQ(Temple().IsDialogRunning(), dialog);
    }
    // Which minigames got which input, as "n: what x y".
    std::vector<std::string> Received() {
        // Lines are grouped by minigame number, not by time of arrival; order is kept only within
        // one minigame.
        std::vector<std::string> all;
        for (int n = 1; n <= 5; ++n)
            for (const std::string& line : Minigame(n).input)
                all.push_back(std::to_string(n) + ": " + line);
        return all;
    }
};

using Lines = std::vector<std::string>;

TEST_F(TempleInputTest, LeftPressGoesToTheOpenMinigameUnlessTheSpidersWaitForADialogue) {
    const struct {
        int mode;
        bool dialog;
        Lines received;
    } cases[] = {
        {CLevel10_Temple::kModeRoom, false, {}},
        {CLevel10_Temple::kModeComics, false, {}},
        {CLevel10_Temple::kModeBlue, false, {"1: down 5 6"}},
        {CLevel10_Temple::kModeBlue, true, {"1: down 5 6"}},
        {CLevel10_Temple::kModeGreen, true, {"2: down 5 6"}},
        {CLevel10_Temple::kModeRed, true, {"3: down 5 6"}},
        {CLevel10_Temple::kModeSpiders, false, {"4: down 5 6"}},
        {CLevel10_Temple::kModeSpiders, true, {}},
        {CLevel10_Temple::kModeLast, true, {"5: down 5 6"}},
        {CLevel10_Temple::kModeClosingTitle, false, {}},
    };
    for (const auto& c : cases) {
        // Each row builds anew, because the exact comparison below needs logs that start empty.
        BuildInMode(c.mode, c.dialog);
        const int result = Temple().OnLButtonDown(5, 6, 1);
        EXPECT_EQ(Received(), c.received) << c.mode << " " << c.dialog;
        if (!c.received.empty()) {
            EXPECT_EQ(result, 40 + c.mode - 1) << c.mode;
        }
    }
}

// The second left press and the release reach the last minigame alone; right press, move and key
// reach whichever of the listed minigames is open. In room play the right press cancels the
// statuette's drag with its own point and flags, before the move makes it follow.
TEST_F(TempleInputTest, OtherButtonsMovesAndKeysByMode) {
    const struct {
        int mode;
        Lines received;
        Lines statuette;
    } cases[] = {
        {CLevel10_Temple::kModeRoom, {}, {"cancel 7 8 2", "follow 7 8"}},
        {CLevel10_Temple::kModeComics, {}, {"follow 7 8"}},
        {CLevel10_Temple::kModeBlue, {"1: right 7 8", "1: move 7 8", "1: key 65 0"}, {}},
        {CLevel10_Temple::kModeSpiders, {"4: right 7 8", "4: move 7 8", "4: key 65 0"}, {}},
        {CLevel10_Temple::kModeLast, {"5: down2 7 8", "5: up 7 8", "5: right 7 8", "5: move 7 8", "5: key 65 0"}, {}},
    };
    for (const auto& c : cases) {
        BuildInMode(c.mode, false);
        Temple().OnLButtonDown2(7, 8, 1);
        Temple().OnLButtonUp(7, 8, 0);
        Temple().OnRButtonDown(7, 8, 2);
        Temple().OnMouseMove(7, 8, 0);
        Temple().OnKeyDown(65, 0);
        EXPECT_EQ(Received(), c.received) << c.mode;
        // The comics mode does not cancel the statuette's drag; the minigames neither.
        EXPECT_EQ(Temple().statuette, c.statuette) << c.mode;
    }
}

TEST_F(TempleInputTest, APressOutsideThePostamentsDropsTheDraggedStatuette) {
    ASSERT_TRUE(Build(0, true));
    // The five postaments' regions of the demo's fifth room.
    for (const int x : {170, 259, 290, 410, 530, 739})
        EXPECT_FALSE(Temple().IsOutsidePostaments(x, 470)) << x;
    // 169 and 260 miss the first region by one pixel while 170 and 259 are inside, so both ends of
    // its width belong to it. At x 200 the points with y 439 and 500 fail by height alone.
    for (const auto& [x, y] : {std::pair{169, 470}, {260, 470}, {200, 439}, {200, 500}, {900, 100}})
        EXPECT_TRUE(Temple().IsOutsidePostaments(x, y)) << x << " " << y;

    Temple().SetDragged(3);
    // The cursor is put far from the presses below, so the logged cancel shows which point was
    // used: it carries 31 32 and flags 0, not the press's 900 100 and 1.
    GlobalInputState().mouseX = 31;
    GlobalInputState().mouseY = 32;
    // The game scene's press moves the statuette along; only the cancels count here.
    auto cancels = [&] {
        Lines found;
        // rfind with start 0 can match only at the beginning of the line, which makes it a prefix
        // test.
        for (const std::string& line : Temple().statuette)
            if (line.rfind("cancel", 0) == 0)
                found.push_back(line);
        return found;
    };
    Temple().OnLButtonDown(200, 470, 1);
    EXPECT_TRUE(cancels().empty());
    EXPECT_FALSE(Temple().IsCursorVisible());
    EXPECT_TRUE(Temple().IsClickFree());
    // The log is not cleared after the first press, so the single cancel expected here also proves
    // that the press on a postament added none.
    Temple().OnLButtonDown(900, 100, 1);
    EXPECT_EQ(cancels(), Lines{"cancel 31 32 0"});
    // Without a statuette the point is not asked about.
    Temple().SetDragged(-1);
    // Without clearing, the cancel from the previous press would still be found.
    Temple().statuette.clear();
    Temple().OnLButtonDown(900, 100, 1);
    EXPECT_TRUE(cancels().empty());
    EXPECT_TRUE(Temple().AllowInteraction(false) == false);
    // Index 0 is a held object like any other; of the two values tried here, only -1 means an
    // empty hand.
    Temple().SetDragged(0);
    EXPECT_TRUE(Temple().AllowInteraction(false));
}

// Of the flag values tried, only 9 ends the game. 13 is 9 with 4 added and 1 is 9 without 8, so
// neither an extra flag nor a missing one is accepted.
TEST_F(TempleInputTest, CtrlClickEndsTheGameOnlyWithTheDeveloperSwitch) {
    const struct {
        bool developer;
        int keys;
        bool ends;
    } cases[] = {{true, 9, true}, {true, 13, false}, {true, 1, false}, {false, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.developer << " " << c.keys);
        // A failed ASSERT returns from the lambda only, so the other rows still run and the
        // developer switch is turned off after the loop.
        [&] {
            m_host.Game().SetDeveloperMode(c.developer);
            ASSERT_TRUE(Build(CLevel10_Temple::kModeBlue));
            // A cue has to be sounding beforehand, or the check that the ending silences it would
            // prove nothing.
            Temple().GetLevelCues().Play(u"5-я комната - огонь горит");
            Temple().OnLButtonDown(5, 6, c.keys);
            // The press goes on to the open minigame either way.
            EXPECT_EQ(Received(), Lines{"1: down 5 6"}) << c.keys;
            // The entry command is set by the press itself, while the mode is checked only after
            // time has passed: 777 is the pending ending and -1 means nothing is pending.
            EXPECT_EQ(Temple().GetScreenEntryCommand(), c.ends ? 777 : -1) << c.developer << c.keys;
            PassFor(1200);
            EXPECT_EQ(Temple().GetLevelMode(), c.ends ? CLevel10_Temple::kModeClosingTitle : CLevel10_Temple::kModeBlue)
                << c.developer << c.keys;
            EXPECT_EQ(CuePlaying(u"5-я комната - огонь горит"), !c.ends) << c.developer << c.keys;
            EXPECT_EQ(Temple().CanShowPauseMenu(), !c.ends);
        }();
    }
    m_host.Game().SetDeveloperMode(false);
}

TEST_F(TempleInputTest, TheClosingTitleTakesFramesAndPressesAlone) {
    m_host.Game().SetDeveloperMode(true);
    ASSERT_TRUE(Build(0, true));
    // State 5 has a script branch of its own, so the script would have work to do if it still ran
    // under the title.
    Temple().SetEvent(u"level_state", 5);
    Temple().OnLButtonDown(5, 6, 9);
    ASSERT_TRUE(PassUntil([&] { return Temple().GetLevelMode() == CLevel10_Temple::kModeClosingTitle; }, 2000));
    m_host.Game().SetDeveloperMode(false);
    // The script may have run on the way to the title, so its log is emptied once the mode has
    // been reached.
    Temple().frame.clear();
    const int lastUpdate = Temple().GetLastUpdate();
    PassFor(100);
    EXPECT_TRUE(Temple().frame.empty());
    EXPECT_EQ(Temple().GetLastUpdate(), lastUpdate);
    EXPECT_EQ(Temple().OnLButtonDown(5, 6, 1), 0);
    // The 777 of the ending has been used up by now, and this plain press must not set a new
    // command.
    EXPECT_EQ(Temple().GetScreenEntryCommand(), -1);
    // The title's end is the end of the game.
    event_system::CEvent finished(CFirstTitle::kEventFinished);
    // The title's finish event is published directly instead of playing the title through; the
    // temple must answer it with exactly one ending.
    Temple().GetFinalTitle().Publish(static_cast<event_system::CEventPublisher*>(&Temple().GetFinalTitle()), &finished);
    EXPECT_EQ(Temple().endings, 1);
}

TEST_F(TempleInputTest, OneClickOnSkipSkipsOnce) {
    for (const int mode : {CLevel10_Temple::kModeBlue, CLevel10_Temple::kModeGreen, CLevel10_Temple::kModeRed,
                           CLevel10_Temple::kModeSpiders}) {
        SCOPED_TRACE(mode);
        [&] {
            ASSERT_TRUE(Build(mode));
            // The skip button has to be enabled before the click, and a period of 200 fits well
            // within the 1500 passed next.
            Temple().SetHintPeriod(200);
            PassFor(1500);
            // A press while the room's help line runs only ends the line: let it end by itself.
            for (int i = 0; i < 500 && Temple().IsDialogRunning(); ++i)
                PassFor(20);
            // The wait above gives up after 500 rounds of 20, or 10000 in total, so a line that
            // never ends cannot hang the test.
            ASSERT_TRUE(Temple().IsFullyShown()) << mode;
            // The qualified call picks the help scene's own GetSkipButton, and the cast yields
            // null if the object found is not a button.
            EButton* skip = dynamic_cast<EButton*>(Temple().GetObject(Temple().EMinigameHelpScene::GetSkipButton()));
            ASSERT_NE(skip, nullptr);
            ASSERT_TRUE(skip->IsEnabled()) << mode;
            const platform::gfx::Rect area = skip->GetScreenRect();
            const int x = (area.left + area.right) / 2;
            const int y = (area.top + area.bottom) / 2;
            // The position is set in the global state as well as sent as a move, since the temple
            // may read the cursor from there instead of from the arguments, as the statuette's
            // cancel does.
            GlobalInputState().mouseX = x;
            GlobalInputState().mouseY = y;
            Temple().OnMouseMove(x, y, 0);
            PassFor(100);
            Temple().OnLButtonDown(x, y, 1);
            Temple().OnLButtonUp(x, y, 0);
            // The long wait gives a repeated skip from a later frame time to show up in the count.
            PassFor(1000);
            StandInMinigame& open = Minigame(mode - 1);
            EXPECT_EQ(open.Count(kMinigameSkip), 1) << mode;
            for (int n = 1; n <= 5; ++n) {
                if (n != mode - 1) {
                    EXPECT_EQ(Minigame(n).Count(kMinigameSkip), 0) << mode << " " << n;
                }
            }
        }();
    }
}

// Minigame 0 in a row means that none is open, as the numbers start at 1. Comics mode is the mixed
// case: the scene stands still while the script goes on.
TEST_F(TempleInputTest, FramesGoToTheOpenMinigameOnly) {
    const struct {
        int mode;
        bool sceneUpdated;
        int minigame;
    } cases[] = {{CLevel10_Temple::kModeRoom, true, 0},  {CLevel10_Temple::kModeComics, false, 0},
                 {CLevel10_Temple::kModeGreen, true, 2}, {CLevel10_Temple::kModeSpiders, true, 4},
                 {CLevel10_Temple::kModeLast, true, 5},  {CLevel10_Temple::kModeClosingTitle, false, 0}};
    for (const auto& c : cases) {
        BuildInMode(c.mode, false);
        const int before = Temple().GetLastUpdate();
        // Exactly one frame is passed, so a count of 1 also rules out updates during the build.
        Pass();
        EXPECT_EQ(Temple().GetLastUpdate() != before, c.sceneUpdated) << c.mode;
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(Minigame(n).updates, n == c.minigame ? 1 : 0) << c.mode << " " << n;
        // The script runs in every mode but the closing title.
        EXPECT_EQ(Temple().frame.empty(), c.mode == CLevel10_Temple::kModeClosingTitle) << c.mode;
    }
}

} // namespace
} // namespace templetest
