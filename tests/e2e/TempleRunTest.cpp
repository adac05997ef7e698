// The temple end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the temple through the logos stand-in with the state the level
// before (or the developer location grid) would hand over: the first arrival in the blue room;
// each minigame opened by its state and its result carried back into the rooms (the minigames
// are stand-ins here that report on a key); the fifth room as after the return from the camp;
// the developer's Ctrl+click, which runs the closing title and ends the game in the main menu.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/temple/level/Level10Temple.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "game/temple/minigames/TempleMinigames.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using testsupport::GameHost;

// Every line of the run's stderr is one of the factory's warnings for a minigame this build
// does not have yet.
void ExpectOnlyMissingMinigameWarnings(const std::string& captured) {
    std::istringstream lines(captured);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_EQ(line.rfind("warning: temple: there is no minigame ", 0), 0u) << line;
}

// A minigame in name only: a staff of the temple's set stands for its board; a key reports the
// next of its results (a click would also be the one that closes the rules line).
class RunStandInMinigame : public EAbstractScene {
public:
    explicit RunStandInMinigame(std::vector<int> results) : m_results(std::move(results)) {}

    bool Init() override {
        m_picture = AddAniObject(u"levels/level10_temple/room04/posoxs_big.xml");
        SetObjectParam(m_picture, kObjPosition, 492, 200);
        return m_picture != -1;
    }
    void Render(const SpriteHolder& holder) override { DrawObject(holder, m_picture); }
    void Update(std::uint32_t now) override { UpdateObject(now, m_picture); }
    int OnMessage(int code, int) override {
        starts += code == kMinigameStart ? 1 : 0;
        return 0;
    }
    void OnKeyDown(int, int) override {
        if (m_next < m_results.size()) {
            event_system::CEvent event(m_results[m_next++]);
            Publish(static_cast<event_system::CEventPublisher*>(this), &event);
        }
    }

    int starts = 0;

private:
    std::vector<int> m_results;
    std::size_t m_next = 0;
    int m_picture = -1;
};

class StandInMinigameTemple : public CLevel10_Temple {
protected:
    std::unique_ptr<EAbstractScene> MakeMinigame(int number) override {
        if (number == kTempleMinigameCount)
            return std::make_unique<RunStandInMinigame>(
                std::vector<int>{kMinigameCoverClosed, kMinigameBriefingGone, kLastMinigameSolved});
        return std::make_unique<RunStandInMinigame>(std::vector<int>{kMinigameFinished});
    }
};

class TempleRun : public ::testing::Test {
protected:
    CLevel10_Temple* Temple() { return dynamic_cast<CLevel10_Temple*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_menu = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(TempleRun, TheFirstArrivalInTheBlueRoom) {
    ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, 0, kSceneMainMenu, m_menu));
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::TempleFirstArrival(walker)) << walker.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_NE(temple, nullptr);
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room");
    EXPECT_EQ(temple->GetLevelMode(), 0);
    // Without the developer switch a Ctrl+click is a click.
    ASSERT_TRUE(walk::TempleCtrlClick(walker) && walker.Run("wait 1000\n")) << walker.Failure();
    EXPECT_EQ(temple->GetLevelMode(), 0);
    EXPECT_EQ(temple->GetScreenEntryCommand(), -1);
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_temple_first_room"});
    ExpectOnlyMissingMinigameWarnings(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(TempleRun, EachMinigameOpensFromTheTempleAndItsResultComesBack) {
    const struct {
        int state;
        const char16_t* room;   // where the minigame opens and returns to
        const char16_t* solved; // its event, 2 once solved
        int modeAfter;          // the last minigame's solve starts the finish comics
    } cases[] = {
        {2, u"id_room", u"minigame_blue", 0}, {3, u"id_room3", u"minigame_green", 0},
        {4, u"id_room4", u"minigame_red", 0}, {5, u"id_room3", u"minigame_spiders", 0},
        {6, u"id_room", u"minigame_last", 1},
    };
    for (const auto& c : cases) {
        GameHost host;
        ASSERT_TRUE(testsupport::PrepareDemoLevelStart(host, kSceneLevel10Temple, c.state, [] {
            SceneRegistry::Instance().Register(kSceneLevel10Temple, [](const SceneBuildContext&) {
                return std::unique_ptr<EAbstractScene>(std::make_unique<StandInMinigameTemple>());
            });
        }));
        ASSERT_TRUE(host.Start()) << c.state;
        walk::Walker walker(host);
        ASSERT_TRUE(walk::TempleMinigameOpen(walker, c.state)) << c.state << ": " << walker.Failure();
        auto* temple = dynamic_cast<CLevel10_Temple*>(host.Game().GetCurrentScene());
        ASSERT_NE(temple, nullptr);
        EXPECT_EQ(*temple->GetCurrentScreenId(), c.room) << c.state;
        if (c.state == 2) {
            ASSERT_TRUE(walker.Run("wait 1500\ncapture e2e_temple_minigame_blue\n")) << walker.Failure();
        }
        // The last one reports three times: its cover, its briefing (its help line then runs) and
        // its solve.
        const int reports = c.state == 6 ? 3 : 1;
        for (int i = 0; i < reports; ++i) {
            ASSERT_TRUE(walk::TempleReady(walker, "ready for report " + std::to_string(i)) &&
                        walker.Run("key R\nwait 100\n"))
                << c.state << ": " << walker.Failure();
        }
        EXPECT_TRUE(walker.PassUntil(
            [&] {
                return temple->GetLevelMode() == c.modeAfter && !temple->IsScreenFadeRunning() &&
                       temple->GetPendingRoomStep() == -1 && *temple->GetCurrentScreenId() == c.room;
            },
            "back in the room"))
            << c.state << ": " << walker.Failure();
        EXPECT_EQ(temple->Event(c.solved), 2) << c.state;
        EXPECT_FALSE(temple->IsMinigameMode()) << c.state;
        if (c.state == 6) {
            auto* last = dynamic_cast<RunStandInMinigame*>(temple->GetMinigame(5));
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->starts, 2);
            // Set with the help line; its end, clicked away, puts it back.
            EXPECT_EQ(temple->Event(u"dlg_first_say_in_last_minigame"), 0);
            EXPECT_EQ(temple->GetComicsState(), 3);
            EXPECT_TRUE(temple->IsComicsPlaying());
        }
        if (c.state == 2) {
            GameHost::ScriptRun run;
            run.captures = std::move(walker.captures);
            testsupport::ExpectCapturedGoldens(run.captures, {"e2e_temple_minigame_blue"});
        }
        EXPECT_EQ(host.Shutdown(), 0) << c.state;
    }
}

TEST_F(TempleRun, TheFifthRoomAsAfterTheReturnFromTheCamp) {
    ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, 666, kSceneMainMenu, m_menu));
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 16\n") && walk::TempleReady(walker, "the fifth room")) << walker.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_NE(temple, nullptr);
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room5");
    EXPECT_EQ(temple->GetLevelMode(), 0);
    EXPECT_EQ(temple->Event(u"level_state"), 44444);
    EXPECT_EQ(temple->Event(u"room5_opened"), 1);
    EXPECT_EQ(temple->Event(u"room3_comics"), 1);
    ExpectOnlyMissingMinigameWarnings(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// In the first room and in the fifth, whose entry otherwise ends the screen-entry hook early.
TEST_F(TempleRun, TheDevelopersCtrlClickEndsTheGame) {
    for (const int start : {0, 666}) {
        SCOPED_TRACE(start);
        m_menu = std::make_shared<testsupport::LevelStandInRecord>();
        m_host.Options().developerMode = true;
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, start, kSceneMainMenu, m_menu));
        ::testing::internal::CaptureStderr();
        walk::Walker walker(m_host);
        ASSERT_TRUE(walker.Run("when scene 16\n") && walk::TempleCtrlClick(walker)) << walker.Failure();
        ASSERT_TRUE(walker.PassUntil([&] { return Temple() && Temple()->GetLevelMode() == 7; }, "the closing title"))
            << walker.Failure();
        EXPECT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneMainMenu; },
                                     "the main menu after the closing title", 2500))
            << walker.Failure();
        EXPECT_EQ(m_menu->builds, 1);
        ExpectOnlyMissingMinigameWarnings(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(m_host.Shutdown(), 0);
    }
}

} // namespace
