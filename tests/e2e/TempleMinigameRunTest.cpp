// The temple's real minigames end to end: the game object, booted in-process and headless on the
// generated demo game folder, enters the temple with the state that opens each minigame; the
// minigame's rules line is dismissed, the minigame is played by presses worked out from its own
// state (the spiders' room by the side panel's skip once charged) to its end; the last
// minigame's solve comes back to the temple as the finish comics. A run started as
// VORREL_START=16:<state> asks opens the same minigames.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/temple/level/Level10Temple.h"
#include "game/temple/minigames/Minigame04Scene.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "game/temple/minigames/TempleRoomMinigame.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"
#include "tools/input_script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using testsupport::GameHost;

// Every stderr line of a run that has all five minigames: none is expected, so each is shown.
void ExpectQuietRun(const std::string& captured, int state) {
    std::istringstream lines(captured);
    std::string line;
    while (std::getline(lines, line))
        ADD_FAILURE() << state << ": " << line;
}

// The temple at the state, with its minigame open and the minigame's rules line dismissed.
class TempleMinigameStart {
public:
    explicit TempleMinigameStart(int state) : m_state(state) {}

    ::testing::AssertionResult Open() {
        if (!testsupport::StartLevelRun(host, kSceneLevel10Temple, m_state, kSceneMainMenu, next))
            return ::testing::AssertionFailure() << "the game did not start";
        ::testing::internal::CaptureStderr();
        m_capturing = true;
        if (!walk::TempleMinigameOpen(walker, m_state))
            return ::testing::AssertionFailure() << walker.Failure();
        temple = walk::Temple(walker);
        return ::testing::AssertionSuccess();
    }
    // The run's stderr checked, and the game shut down.
    void Finish() {
        m_capturing = false;
        ExpectQuietRun(::testing::internal::GetCapturedStderr(), m_state);
        EXPECT_EQ(host.Shutdown(), 0) << m_state;
    }
    ~TempleMinigameStart() {
        if (m_capturing)
            ::testing::internal::GetCapturedStderr();
    }

    // The side panel's SKIP pressed once its charge is full.
    bool SkipWhenCharged() {
        const int chargePasses = temple->GetPeriod() / 20 + 200;
        return walker.PassUntil([&] { return temple->GetProgress() == 1.0f; }, "the skip charged", chargePasses) &&
               walker.PressButton(*temple, temple->EMinigameHelpScene::GetSkipButton());
    }

    std::shared_ptr<testsupport::LevelStandInRecord> next = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost host;
    walk::Walker walker{host};
    CLevel10_Temple* temple = nullptr;

private:
    int m_state;
    bool m_capturing = false;
};

// The green room's cut-scene over: the lift has come up and given the control back.
bool ControlBackWithTheLift(CLevel10_Temple& temple) {
    return temple.Event(u"level_state") == 33 && temple.IsInteractive() && temple.IsCursorVisible();
}

// Counts the "finished" results a minigame publishes.
class FinishedCount : public event_system::IEventListener {
public:
    bool OnEvent(void*, event_system::CEvent* event) override {
        count += event && event->m_type == kMinigameFinished ? 1 : 0;
        return true;
    }
    int count = 0;
};

// The four rooms' minigames, each played to its end over the temple: the result is published
// once, and the temple takes it back into its room with the minigame marked solved.
TEST(TempleMinigameRun, EachRealRoomMinigameOpensFromTheTempleAndItsResultComesBack) {
    const struct {
        int state;
        const char16_t* room;   // where the minigame opens and returns to
        const char16_t* solved; // its event, 2 once solved
        std::function<bool(walk::Walker&)> play;
    } cases[] = {
        {CLevel10_Temple::kModeBlue, u"id_room", u"minigame_blue", walk::TempleSolveBlue},
        {CLevel10_Temple::kModeGreen, u"id_room3", u"minigame_green", walk::TempleSolveGreen},
        {CLevel10_Temple::kModeRed, u"id_room4", u"minigame_red", walk::TempleSolveRed},
        {CLevel10_Temple::kModeSpiders, u"id_room3", u"minigame_spiders", walk::TempleSkipSpiders},
    };
    for (const auto& c : cases) {
        [&] {
            TempleMinigameStart run(c.state);
            ASSERT_TRUE(run.Open()) << c.state;
            EXPECT_EQ(*run.temple->GetCurrentScreenId(), c.room) << c.state;
            EXPECT_EQ(run.temple->GetMinigameForMode(c.state), run.temple->GetMinigame(c.state - 1)) << c.state;
            // The green room just opened over the temple: its scrambled picture, veil, star and panel.
            if (c.state == CLevel10_Temple::kModeGreen) {
                ASSERT_TRUE(run.walker.Run("wait 2600\ncapture e2e_temple_real_green_opened\n"))
                    << run.walker.Failure();
                testsupport::ExpectCapturedGoldens(run.walker.captures, {"e2e_temple_real_green_opened"});
            }
            // The spiders' room over the green room: the veil and the spider; its help line, asked
            // again with the side panel's help button, tells the player to wait for the skip.
            if (c.state == CLevel10_Temple::kModeSpiders) {
                ASSERT_TRUE(run.walker.Run("wait 2500\nmove 108 739\nwait 40\nclick 108 739\nwait 1000\n"
                                           "capture e2e_temple_spiders_room\nclick 512 300\nwait 100\n"))
                    << run.walker.Failure();
                testsupport::ExpectCapturedGoldens(run.walker.captures, {"e2e_temple_spiders_room"});
            }
            EAbstractScene* minigame = run.temple->GetMinigame(c.state - 1);
            ASSERT_NE(minigame, nullptr) << c.state;
            FinishedCount finished;
            minigame->Subscribe(kMinigameFinished, &finished);
            EXPECT_EQ(finished.count, 0) << c.state;
            ASSERT_TRUE(c.play(run.walker)) << c.state << ": " << run.walker.Failure();
            EXPECT_TRUE(run.walker.PassUntil(
                [&] {
                    if (auto* room = dynamic_cast<TempleRoomMinigame*>(minigame))
                        return room->GetState() == TempleRoomMinigame::kStateDone;
                    auto* spiders = dynamic_cast<CTemple_Minigame04Scene*>(minigame);
                    return spiders && spiders->GetState() == CTemple_Minigame04Scene::kStateDone;
                },
                "the minigame's result published", 1500))
                << c.state << ": " << run.walker.Failure();
            CLevel10_Temple* temple = run.temple;
            EXPECT_TRUE(run.walker.PassUntil(
                [&] {
                    return temple->GetLevelMode() == CLevel10_Temple::kModeRoom && !temple->IsScreenFadeRunning() &&
                           temple->GetPendingRoomStep() == -1 && *temple->GetCurrentScreenId() == c.room;
                },
                "back in the room", 5000))
                << c.state << ": " << run.walker.Failure();
            EXPECT_FALSE(temple->IsMinigameMode()) << c.state;
            EXPECT_EQ(temple->Event(c.solved), 2) << c.state;
            EXPECT_EQ(finished.count, 1) << c.state;
            minigame->Unsubscribe(-1, &finished);
            run.Finish();
        }();
    }
}

// Back from the green minigame, the room's cut-scene takes the control until the lift has come
// up. A line that ends within it (here the first room's, marked unsaid so that it comes there) leaves
// the control taken: Back, pressed twice as the line ends, does nothing, and the lift gives the
// control back.
TEST(TempleMinigameRun, ALineEndingInTheGreenRoomsCutSceneLeavesTheControlTaken) {
    TempleMinigameStart run(CLevel10_Temple::kModeGreen);
    ASSERT_TRUE(run.Open());
    CLevel10_Temple* temple = run.temple;
    temple->GetEventStore().SetEventValue(u"find_father", 0);
    ASSERT_TRUE(run.SkipWhenCharged()) << run.walker.Failure();
    const auto cutScene = [&] { return temple->Event(u"level_state") >= 16 && temple->IsDialogRunning(); };
    ASSERT_TRUE(run.walker.PassUntil(cutScene, "a line over the cut-scene", 500)) << run.walker.Failure();
    ASSERT_TRUE(run.walker.Run("move 505 28\nwait 120\nclick 505 28\nwait 20\nclick 505 28\nwait 500\n"))
        << run.walker.Failure();
    EXPECT_FALSE(temple->IsDialogRunning());
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room3");
    EXPECT_FALSE(temple->IsInteractive());
    EXPECT_FALSE(temple->IsCursorVisible());
    // The lift's line, said as it hands the control back, ends by itself.
    EXPECT_TRUE(run.walker.PassUntil([&] { return !temple->IsDialogRunning() && ControlBackWithTheLift(*temple); },
                                     "the control back with the lift", 1500))
        << run.walker.Failure();
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room3");
    run.Finish();
}

// Back from the green minigame the room fades in before its cut-scene takes the control. A player
// who walks on into the red room as it fades in (here the first room's line, which the test marks
// unsaid, comes over the fade; the first press ends it and gives the input back, the second walks
// through the right edge) keeps the input there: the cut-scene waits for the green room, plays
// when it shows again, and the lift hands the control back there.
TEST(TempleMinigameRun, AWalkOutOfTheGreenRoomAsItFadesInLeavesItsCutSceneWaitingThere) {
    TempleMinigameStart run(CLevel10_Temple::kModeGreen);
    ASSERT_TRUE(run.Open());
    CLevel10_Temple* temple = run.temple;
    temple->GetEventStore().SetEventValue(u"find_father", 0);
    walk::Walker& walker = run.walker;
    ASSERT_TRUE(run.SkipWhenCharged() &&
                walker.PassUntil([&] { return temple->Event(u"level_state") == 15 && temple->IsDialogRunning(); },
                                 "the green room fading in with a line", 500) &&
                walker.Run("move 960 400\nwait 40\nclick 960 400\nwait 40\nclick 960 400\nwait 100\n"))
        << walker.Failure();
    ASSERT_EQ(*temple->GetCurrentScreenId(), u"id_room4");
    // The red room's first comics, clicked through; then the room is the player's.
    const auto playersRoom = [&] {
        if (temple->IsComicsPlaying())
            walker.Run("wait 900\nclick 512 384\nwait 300\n");
        return temple->GetLevelMode() == CLevel10_Temple::kModeRoom && !temple->IsDialogRunning() &&
               temple->IsInteractive() && temple->IsCursorVisible() && temple->IsSaveAllowedNow();
    };
    EXPECT_TRUE(walker.PassUntil(playersRoom, "the red room given to the player", 1500)) << walker.Failure();
    EXPECT_EQ(temple->Event(u"level_state"), 15);

    // Back through the portal room into the green room, which shows now.
    const auto back = [&] {
        for (int y = 0; y < 768; y += 4)
            for (int x = 0; x < 1024; x += 4)
                if (temple->IsPointOnBackButton(x, y))
                    return walker.Run("move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 60\nclick " +
                                      std::to_string(x) + " " + std::to_string(y) + "\nwait 600\n");
        return walker.Fail("no back button");
    };
    ASSERT_TRUE(back() && back() &&
                walker.Check(*temple->GetCurrentScreenId() == u"id_room2", "not in the portal room") &&
                walker.Run("move 960 400\nwait 60\nclick 960 400\nwait 100\n"))
        << walker.Failure();
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room3");
    EXPECT_TRUE(walker.PassUntil(
        [&] {
            if (temple->IsDialogRunning())
                walker.Run("click 512 300\nwait 60\n");
            return ControlBackWithTheLift(*temple);
        },
        "the cut-scene played and the control back with the lift", 1500))
        << walker.Failure();
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room3");
    run.Finish();
}

// The diary opened by the side panel's button as the spiders' room is skipped: the room's result
// changes the screen through black under the diary. Its close button, pressed as the green room
// comes in behind it, closes it.
TEST(TempleMinigameRun, TheDiaryOverTheSpidersResultClosesByItsButtonAsTheRoomChangesBehindIt) {
    TempleMinigameStart run(CLevel10_Temple::kModeSpiders);
    ASSERT_TRUE(run.Open());
    CLevel10_Temple* temple = run.temple;
    walk::Walker& walker = run.walker;
    const std::string close = walker.ButtonAt(*temple, temple->GetDiaryCloseButton());
    ASSERT_TRUE(walk::TempleSkipSpiders(walker) && walker.Run("wait 800\nmove 979 728\nwait 100\nclick 979 728\n") &&
                walker.PassUntil([&] { return temple->IsDiaryOpen() && temple->IsScreenFadeRunning(); },
                                 "the room's result changing the screen under the diary", 200) &&
                walker.Run("wait 400\nmove " + close + "\nwait 40\nclick " + close + "\n"))
        << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return !temple->IsDiaryOpen(); }, "the diary closed", 100)) << walker.Failure();
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room3");
    EXPECT_EQ(temple->GetLevelMode(), CLevel10_Temple::kModeRoom);
    run.Finish();
}

// A game left in a room's minigame and continued opens in it with its help line said again, as
// when the minigame first opened.
TEST(TempleMinigameRun, AContinueInARoomMinigameSaysItsHelpLineAgain) {
    const struct {
        int state;
        const char16_t* help;
    } cases[] = {
        {2, u"id_dlg_minigame_blue_help"},
        {3, u"id_dlg_minigame_green_help"},
        {4, u"id_dlg_minigame_red_help"},
        {5, u"id_dlg_minigame_spiders_help"},
    };
    for (const auto& c : cases) {
        GameHost host;
        auto next = std::make_shared<testsupport::LevelStandInRecord>();
        ASSERT_TRUE(testsupport::StartLevelRun(host, kSceneLevel10Temple, c.state, kSceneLevel11IndiansReturn, next));
        walk::Walker walker(host);
        // Left through the in-game menu, continued from the main menu's start.
        ASSERT_TRUE(walk::TempleMinigameOpen(walker, c.state) &&
                    walker.Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                               "when scene 14\nwait 1000\nclick 747 430\nwhen scene 16\n"))
            << c.state << ": " << walker.Failure();
        const auto saysHelp = [&] {
            CLevel10_Temple* temple = walk::Temple(walker);
            if (!temple || !temple->IsIntroSuppressed() || !temple->IsDialogRunning())
                return false;
            const std::size_t index = static_cast<std::size_t>(temple->GetRunState().dialogIndex);
            return temple->IsMinigameMode() && index < temple->GetDialogs().size() &&
                   temple->GetDialogs()[index].id == c.help;
        };
        EXPECT_TRUE(walker.PassUntil(saysHelp, "the help line", 100)) << c.state << ": " << walker.Failure();
        EXPECT_EQ(host.Shutdown(), 0) << c.state;
    }
}

// The last minigame from its opening: the cover, the briefing and its help line, the three boards
// solved by computed moves; its solve comes back to the temple as the finish comics.
TEST(TempleMinigameRun, TheRealLastMinigameIsPlayedThroughAndTheFinishComicsFollow) {
    TempleMinigameStart run(CLevel10_Temple::kModeLast);
    ASSERT_TRUE(run.Open());
    EXPECT_EQ(*run.temple->GetCurrentScreenId(), u"id_room");
    ASSERT_TRUE(walk::TempleSolveLast(run.walker)) << run.walker.Failure();
    CLevel10_Temple* temple = run.temple;
    EXPECT_TRUE(run.walker.PassUntil(
        [&] {
            return temple->GetLevelMode() == CLevel10_Temple::kModeComics && !temple->IsScreenFadeRunning() &&
                   temple->GetPendingRoomStep() == -1 && *temple->GetCurrentScreenId() == u"id_room";
        },
        "the finish comics", 1500))
        << run.walker.Failure();
    EXPECT_EQ(temple->Event(u"minigame_last"), 2);
    EXPECT_FALSE(temple->IsMinigameMode());
    // Set for the briefing's help line; its dialogue end put it back.
    EXPECT_EQ(temple->Event(u"dlg_first_say_in_last_minigame"), 0);
    EXPECT_EQ(temple->GetComicsState(), 3);
    EXPECT_TRUE(temple->IsComicsPlaying());
    run.Finish();
}

// What VORREL_START=16:<state> gives the script run: once the start-up has handed over, the temple
// opens with that state, in that minigame's mode with the minigame built.
TEST(TempleMinigameRun, AStartRequestForTheTempleWithAMinigameStateOpensThatMinigame) {
    for (int state = CLevel10_Temple::kModeBlue; state <= CLevel10_Temple::kModeLast; ++state) {
        SCOPED_TRACE(state);
        [&] {
            inputscript::StartRequest request;
            ASSERT_TRUE(inputscript::ParseStartRequest("16:" + std::to_string(state), request)) << state;
            GameHost host;
            auto menu = std::make_shared<testsupport::LevelStandInRecord>();
            ASSERT_TRUE(testsupport::PrepareDemoLevelStart(host, kSceneMainMenu, std::nullopt, [menu] {
                testsupport::RegisterLevelStandIn(kSceneMainMenu, menu);
            }));
            ASSERT_TRUE(host.Start()) << state;
            GameHost::ScriptHooks hooks;
            hooks.settings.start = request;
            const GameHost::ScriptRun run = host.RunScript("when scene 16\nwait 1000\n", hooks);
            EXPECT_EQ(run.status, 0) << state;
            EXPECT_EQ(menu->builds, 1) << state;
            auto* temple = dynamic_cast<CLevel10_Temple*>(host.Game().GetCurrentScene());
            ASSERT_NE(temple, nullptr) << state;
            EXPECT_EQ(temple->GetLevelMode(), state);
            EXPECT_TRUE(temple->IsMinigameMode()) << state;
            EXPECT_NE(temple->GetMinigameForMode(state), nullptr) << state;
            EXPECT_EQ(temple->GetMinigameForMode(state), temple->GetMinigame(state - 1)) << state;
            EXPECT_EQ(host.Shutdown(), 0) << state;
        }();
    }
}

} // namespace
