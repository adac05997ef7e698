// The lock room end to end: the real game object, booted in-process and headless on the
// generated demo game folder, enters the lock room through its own loading screen with a start
// stage: the start comics, the opening under the bars and the room played by clicks up to the
// request for the bar; the door lock solved by clicks worked out from the level's board; the
// charged skip; a save taken on the board continued. Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/levels/level02/Level02Scene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

class LockRoomRun : public ::testing::Test {
protected:
    void Start(int stage) {
        ASSERT_TRUE(testsupport::PrepareDemoLevelStart(m_host, kSceneLevel002, stage));
        ASSERT_TRUE(m_host.Start());
    }
    Level002Scene* Level() { return dynamic_cast<Level002Scene*>(m_host.Game().GetCurrentScene()); }
    void Run(const std::string& script) {
        const GameHost::ScriptRun run = m_host.RunScript(script);
        ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded) << script;
    }

    GameHost m_host;
};

std::string Click(PointF point) {
    return "click " + std::to_string(static_cast<int>(point.x)) + " " + std::to_string(static_cast<int>(point.y)) +
           "\n";
}

// The middle of a cell.
PointF CellCentre(int column, int row) {
    const PointF p = Level002Scene::CellPoint(column, row);
    return {p.x + 36.0f, p.y + 36.0f};
}

// Clicks that bring the board home, one swap at a time, worked out from the level's grid: each
// cell in turn gets its home piece from where that piece lies. The first swap's first piece is
// captured while it is selected, when a capture is named.
std::string SolvingClicks(level02::Grid grid, const level02::Grid& home, const std::string& capture) {
    std::string script;
    bool captured = capture.empty();
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            if (grid[c][r] == home[c][r])
                continue;
            for (int c2 = 0; c2 < 5; ++c2)
                for (int r2 = 0; r2 < 5; ++r2)
                    if (grid[c2][r2] == home[c][r]) {
                        script += "move " + Click(CellCentre(c, r)).substr(6);
                        script += Click(CellCentre(c, r));
                        if (!captured) {
                            script += "wait 250\ncapture " + capture + "\n";
                            captured = true;
                        }
                        script += Click(CellCentre(c2, r2));
                        script += "wait 600\n";
                        std::swap(grid[c][r], grid[c2][r2]);
                    }
        }
    }
    return script;
}

TEST_F(LockRoomRun, StartComicsOpeningAndTheRoomLeadToTheBar) {
    Start(Level002Scene::kStageComics);
    ::testing::internal::CaptureStderr();
    int maxStep = -1;
    bool sawComics = false;
    walk::Walker walker(m_host);
    walker.afterPass = [&] {
        if (Level002Scene* level = Level()) {
            sawComics = sawComics || level->IsComicsPlaying();
            if (level->GetStage() == Level002Scene::kStageOpening)
                maxStep = std::max(maxStep, level->GetOpeningStep());
        }
    };
    ASSERT_TRUE(walk::LockRoomOpening(walker)) << walker.Failure();
    GameHost::ScriptRun opening;
    opening.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(opening.captures, {"e2e_lockroom_opening_bars"});
    EXPECT_TRUE(sawComics);
    EXPECT_EQ(maxStep, 4);

    // The room by presses, the lock skipped once charged: the door opens with everything
    // collected and the paper swept, and the door timer asks for the bar.
    ASSERT_TRUE(walk::LockRoomFindsAndTools(walker) && walk::LockRoomSafe(walker) && walk::LockRoomCode(walker) &&
                walk::LockRoomSkipTheLock(walker))
        << walker.Failure();
    EXPECT_TRUE(walker.PassUntil(
        [&] {
            return m_host.Game().GetTargetSceneId() == kSceneLevel001 ||
                   m_host.Game().GetCurrentSceneId() != kSceneLevel002;
        },
        "the bar asked for", 200));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// How much brighter a 21 x 21 box round a point became between two frames.
int BrightnessGain(const platform::gfx::PixelBuffer& before, const platform::gfx::PixelBuffer& after, int x, int y) {
    const auto brightness = [](std::uint32_t argb) {
        return static_cast<int>(((argb >> 16) & 0xFFu) + ((argb >> 8) & 0xFFu) + (argb & 0xFFu)) / 3;
    };
    int gain = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx)
            gain += brightness(after.At(x + dx, y + dy)) - brightness(before.At(x + dx, y + dy));
    return gain / (21 * 21);
}

TEST_F(LockRoomRun, TheLitLampGlowsOverItsPlace) {
    Start(Level002Scene::kStageRoom);
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 3\nwait 3000\n") && walk::LockRoomFindsAndTools(walker) &&
                walk::LockRoomSafe(walker) && walker.UseItemAt(u"id_lamp_base", 675, 360) &&
                walker.Run("move 900 100\nwait 300\n"))
        << walker.Failure();
    const platform::gfx::PixelBuffer dark = m_host.Frame();
    ASSERT_TRUE(walker.UseItemAt(u"id_matches", 675, 360) && walker.Run("move 900 100\nwait 1500\n"))
        << walker.Failure();
    ASSERT_TRUE(Level()->IsLampLit());
    const platform::gfx::PixelBuffer lit = m_host.Frame();
    // The lamp stands on its place (600-750, 330-390); the wall left of the door stays as it was.
    EXPECT_GE(BrightnessGain(dark, lit, 675, 350), 20);
    EXPECT_LE(BrightnessGain(dark, lit, 150, 340), 2);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(LockRoomRun, TheLockIsSolvedAndTheDoorOpens) {
    Start(Level002Scene::kStageLock);
    ::testing::internal::CaptureStderr();
    // The start key turns, the lids slide apart and the first remark runs out (captured while
    // it shows, its two lines in the box between the side panel's plates).
    GameHost::ScriptRun run = m_host.RunScript("when scene 3\nwait 4200\ncapture e2e_lockroom_remark\nwait 3800\n");
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    const GameHost::ScriptRun remark = std::move(run);
    Level002Scene* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetLockState(), Level002Scene::kLockBoard);
    ASSERT_FALSE(level->IsDialogRunning());
    const std::string board = SolvingClicks(level->GetPieceGrid(), level->GetHomeGrid(), "e2e_lockroom_board_selected");
    bool selected = false;
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t) {
        if (Level002Scene* l = Level())
            selected = selected || l->GetFirstRow() != -1;
    };
    // The second remark runs out and the keys come; keys 2, 0 and 1 go into slots 0, 1 and 2.
    run = m_host.RunScript(board + "wait 4500\n"
                                   "click 600 452\nclick 300 250\n"
                                   "click 600 300\nclick 380 370\n"
                                   "click 600 376\nclick 300 490\n"
                                   "wait 400\ncapture e2e_lockroom_keys_in_slots\n"
                                   "wait 6000\n"
                                   "expect scene 3\n",
                           hooks);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(level->ArePiecesHome());
    EXPECT_EQ(level->GetSlots(), (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(level->GetLockState(), Level002Scene::kLockFinished);
    EXPECT_EQ(level->GetStage(), Level002Scene::kStageRoom);
    EXPECT_TRUE(level->IsDoorOpened());
    EXPECT_EQ(level->GetEventStore().GetEventValue(u"key_steam_to_door_zamok"), 2);
    EXPECT_EQ(level->GetEventStore().GetEventValue(u"show_first_help"), 2);
    testsupport::ExpectCapturedGoldens(remark.captures, {"e2e_lockroom_remark"});
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_lockroom_board_selected", "e2e_lockroom_keys_in_slots"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(LockRoomRun, TheChargedSkipFinishesTheLock) {
    Start(Level002Scene::kStageLock);
    ::testing::internal::CaptureStderr();
    // The skip button charges for the level's 5000 ms once the lids are open.
    GameHost::ScriptRun run = m_host.RunScript("when scene 3\nwait 9000\n");
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    Level002Scene* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetLockState(), Level002Scene::kLockBoard);
    EXPECT_FLOAT_EQ(level->GetProgress(), 1.0f);
    EAniObject* skip = level->GetAniObject(level->EMinigameHelpScene::GetSkipButton());
    ASSERT_NE(skip, nullptr);
    const platform::gfx::Rect rect = skip->GetScreenRect();
    const PointF centre{static_cast<float>((rect.left + rect.right) / 2),
                        static_cast<float>((rect.top + rect.bottom) / 2)};
    run = m_host.RunScript("move " + Click(centre).substr(6) + "wait 100\n" + Click(centre) + "wait 3000\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->ArePiecesHome());
    EXPECT_EQ(level->GetSlots(), (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(level->GetStage(), Level002Scene::kStageRoom);
    EXPECT_TRUE(level->IsDoorOpened());
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(LockRoomRun, ASaveTakenOnTheBoardContinuesThere) {
    Start(Level002Scene::kStageLock);
    ::testing::internal::CaptureStderr();
    // The board takes clicks once the first remark has run out.
    GameHost::ScriptRun run = m_host.RunScript("when scene 3\nwait 8000\n");
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    Level002Scene* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetLockState(), Level002Scene::kLockBoard);
    ASSERT_FALSE(level->IsDialogRunning());
    // One swap made, then the profile's save as the timed save writes it.
    const std::string clicks = SolvingClicks(level->GetPieceGrid(), level->GetHomeGrid(), "");
    const std::size_t cut = clicks.find("wait 600\n");
    ASSERT_NE(cut, std::string::npos);
    Run(clicks.substr(0, cut + 9));
    const level02::Grid grid = level->GetPieceGrid();
    ASSERT_NE(grid, level->GetHomeGrid());
    ASSERT_TRUE(level->SaveGame(nullptr, 0));

    // Continue: the profile read again, the level asked for with no start value, the save applied.
    EGame& game = m_host.Game();
    game.GetDialogSystem().ResetEvents();
    ASSERT_TRUE(game.GetProfiles().Load(CProfilesData::kFileName));
    ASSERT_NE(game.GetCurrentProfile(), nullptr);
    ASSERT_NE(game.GetCurrentProfile()->saveDocument, nullptr);
    game.Command(kCmdSetSceneParameter, kNoStartValue);
    game.Command(kCmdGoToScene, game.GetCurrentProfile()->levelNumber);
    game.Command(kCmdApplySave, 1);
    m_host.Pass();
    ASSERT_TRUE(m_host.PassUntilScene(kSceneLevel002, 200));
    level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsIntroSuppressed());
    EXPECT_EQ(level->GetStage(), Level002Scene::kStageLock);
    EXPECT_EQ(level->GetLockState(), Level002Scene::kLockBoard);
    EXPECT_EQ(level->GetPieceGrid(), grid);
    EXPECT_TRUE(level->IsMinigameMode());

    // The board solved from where the save left it, the keys put in, the door open.
    run = m_host.RunScript("wait 1000\ncapture e2e_lockroom_board_restored\n" +
                           SolvingClicks(level->GetPieceGrid(), level->GetHomeGrid(), "") +
                           "wait 4500\n"
                           "click 600 452\nclick 300 250\n"
                           "click 600 300\nclick 380 370\n"
                           "click 600 376\nclick 300 490\n"
                           "wait 8000\n");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->ArePiecesHome());
    EXPECT_EQ(level->GetSlots(), (std::array<int, 3>{2, 0, 1}));
    EXPECT_TRUE(level->IsDoorOpened());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_lockroom_board_restored"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
