// The smithy end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the smithy through its own loading screen with start value 2, as the
// bank hands over: the start comics, the forge (captured glowing), the workshop and the lever
// board solved by presses and one drag, with two levers locked (captured), a leave through the
// in-game menu and a continue on the board, then the press, the stamped part, the bread bin's
// steam and the horseshoe up to the request for the sheriff's office with start value 2. Nothing
// is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level04/Level04Board.h"
#include "game/levels/level04/Level04Scene.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/SavedFiles.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testsupport::GameHost;
using SmithyScene = Level004Scene_Kuznica;

class SmithyRun : public ::testing::Test {
protected:
    void Start(int startValue) {
        ASSERT_TRUE(
            testsupport::StartLevelRun(m_host, kSceneLevel004Smithy, startValue, kSceneLevel005Sheriff, m_next));
    }
    SmithyScene* Level() { return dynamic_cast<SmithyScene*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_next = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

// The profile's save as the leave wrote it: the smithy's queued ints and lists.
struct SavedUserData {
    bool found = false;
    bool hasState = false;
    std::vector<int> ints;
    std::vector<std::vector<int>> lists;
};

std::vector<int> Numbers(const char* text) {
    std::istringstream in(text ? text : "");
    return {std::istream_iterator<int>(in), std::istream_iterator<int>()};
}

SavedUserData ReadUserData(const std::filesystem::path& file) {
    SavedUserData data;
    TiXmlDocument document;
    if (!document.LoadFile(file.string().c_str()))
        return data;
    const TiXmlElement* user = testsupport::FindElementBelow(document.RootElement(), "user_data");
    if (!user)
        return data;
    data.found = true;
    data.hasState = user->Attribute("state") != nullptr;
    data.ints = Numbers(user->Attribute("group_int"));
    if (const TiXmlElement* lists = user->FirstChildElement("vec_group_int")) {
        for (const TiXmlElement* e = lists->FirstChildElement("group_int"); e; e = e->NextSiblingElement("group_int"))
            data.lists.push_back(Numbers(e->Attribute("group_int")));
    }
    return data;
}

// Every notch cell of the board is drawn where the board takes its press, framed in the colour
// of the lever it moves (that lever's own picture, sampled beside its number): each corner of
// the frame that no lever's picture covers shows it.
void ExpectNotchCellsDrawn(const platform::gfx::PixelBuffer& frame, SmithyScene& level) {
    std::vector<PointF> levers;
    for (int i = 0; i < level04::kLeverCount; ++i) {
        const EAniObject* lever = level.GetAniObject(level.GetLever(i).object);
        ASSERT_NE(lever, nullptr);
        levers.push_back(lever->GetPosition());
    }
    const auto underALever = [&](int x, int y) {
        return std::any_of(levers.begin(), levers.end(), [&](const PointF& at) {
            return std::abs(static_cast<float>(x) - at.x) <= 20.0f && std::abs(static_cast<float>(y) - at.y) <= 20.0f;
        });
    };
    for (const level04::NotchCell& cell : level04::kCells) {
        const PointF at = levers[static_cast<std::size_t>(cell.lever)];
        const std::uint32_t leverColour = frame.At(static_cast<int>(at.x) - 12, static_cast<int>(at.y));
        int seen = 0;
        for (const int dx : {5, level04::kCellSize - 5}) {
            for (const int dy : {5, level04::kCellSize - 5}) {
                if (underALever(cell.x + dx, cell.y + dy))
                    continue;
                ++seen;
                EXPECT_EQ(frame.At(cell.x + dx, cell.y + dy), leverColour)
                    << "the cell at " << walk::At(cell.x, cell.y) << " of lever " << cell.lever << ", corner "
                    << walk::At(cell.x + dx, cell.y + dy);
            }
        }
        EXPECT_GE(seen, 2) << "the cell at " << walk::At(cell.x, cell.y) << " hidden by levers";
    }
}

TEST_F(SmithyRun, LeversToTheSheriffWithALeaveOnTheBoard) {
    Start(2);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::SmithyArrival(walker)) << walker.Failure();
    ASSERT_TRUE(walker.Run("wait 300\ncapture e2e_smithy_forge\n")) << walker.Failure();
    ASSERT_TRUE(walk::SmithyToTheBoard(walker)) << walker.Failure();
    ASSERT_TRUE(walk::SmithyLockLevers(walker, {0, 1})) << walker.Failure();
    ASSERT_TRUE(walker.Run("move 600 700\nwait 1500\ncapture e2e_smithy_board_two_locked\n")) << walker.Failure();
    ExpectNotchCellsDrawn(walker.captures.at("e2e_smithy_board_two_locked"), *Level());

    ASSERT_TRUE(walk::SmithyLeaveAndContinueOnTheBoard(walker)) << walker.Failure();
    const SavedUserData saved = ReadUserData(m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml");
    ASSERT_TRUE(saved.found);
    EXPECT_FALSE(saved.hasState);
    ASSERT_EQ(saved.ints.size(), 41u);
    ASSERT_EQ(saved.lists.size(), 8u);
    EXPECT_EQ(saved.ints[0], SmithyScene::kModeBoard);
    // Levers 3 and 5 locked at their right notches, the others at home.
    EXPECT_EQ(std::vector<int>(saved.ints.begin() + 6, saved.ints.begin() + 18),
              (std::vector<int>{0, 1, 0, 0, 0, 0, 2, 0, 0, 1, 2, 2}));
    EXPECT_EQ(saved.ints[19], 2);
    EXPECT_EQ(saved.lists[7], (std::vector<int>{0, 1}));
    SmithyScene* level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetMode(), SmithyScene::kModeBoard);
    EXPECT_EQ(level->GetMatchedList(), (std::vector<int>{0, 1}));
    EXPECT_EQ(level->GetLever(3).state, SmithyLever::kLocked);

    // Lever 1 by a drag that starts on its cell; the rest by presses.
    ASSERT_TRUE(walker.Drag(654, 207, 700, 300, 200)) << walker.Failure();
    ASSERT_TRUE(
        walker.PassUntil([&] { return Level()->GetLever(1).state == SmithyLever::kLocked; }, "lever 1 locked", 200))
        << walker.Failure();
    ASSERT_TRUE(walk::SmithyLockLevers(walker, {3, 4, 5})) << walker.Failure();
    ASSERT_TRUE(walk::SmithyHandOver(walker)) << walker.Failure();
    ASSERT_TRUE(walk::SmithyHorseshoe(walker)) << walker.Failure();
    ASSERT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel005Sheriff; },
                                 "the sheriff's office built", 300))
        << walker.Failure();
    EXPECT_EQ(m_next->builds, 1);
    EXPECT_EQ(m_next->startStage, 2);
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_smithy_forge", "e2e_smithy_board_two_locked"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The forge's find list taken by presses where its things are drawn, none of them under the
// panel (which is drawn over them and takes the press first): the list completes.
TEST_F(SmithyRun, TheForgesFindListIsFinishedByPresses) {
    Start(2);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::SmithyArrival(walker)) << walker.Failure();
    SmithyScene* level = Level();
    ASSERT_NE(level, nullptr);
    const std::vector<std::u16string_view> finds = {u"obj_plank1", u"obj_plank2", u"obj_hammer", u"obj_tongs"};
    for (const std::u16string_view id : finds) {
        const CScreenItem* item = level->FindItem(id, -1, false);
        ASSERT_NE(item, nullptr);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(walk::PointIn(*item, x, y));
        EXPECT_FALSE(level->IsPointOnPanel(x, y, true)) << walk::Narrow(id) << " pressed at " << walk::At(x, y);
    }
    ASSERT_TRUE(walker.TakeListedFinds(finds)) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return walker.Value(u"take_all_items") == 2 && walker.Idle(); },
                                 "the forge's list complete"))
        << walker.Failure();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
