// The return to the hut end to end: the real game object, booted in-process and headless on the
// generated demo game folder, enters the hut at night through its own loading screen with the
// start value the camp gives it; the room's finds (the room at night captured), the brick and the sinking cupboard, the
// flashlight on the cellar hatch and the dark cellar lit around the pointer, the cellar's key,
// the second cellar's statuettes and its glue collection, the five postaments (the first tried
// with a wrong statuette) and the cache, whose key leads to the request for the bar with its
// start value, which a stand-in for the bar takes. A game left with a statuette placed
// continues there. The cache's key pressed under the shut lid stays where it is, on the game
// object and on the game program; the first paper lists the room's finds only, as a continue does.
// The second cellar holds the player until the glue collection is over: its Back shows only when
// it answers.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"
#include "game/scene/ScreenItem.h"
#include "platform/Graphics.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GameProgram.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

// The paper as the player sees it: each place's id, "-" after one not shown, "!" after a locked
// one.
std::vector<std::string> Paper(const GameScene& scene) {
    std::vector<std::string> places;
    for (const PanelFindListEntry& entry : scene.GetFindList())
        places.push_back(walk::Narrow(entry.id) + (entry.shown ? "" : "-") + (entry.locked ? "!" : ""));
    return places;
}

class HutReturnRun : public ::testing::Test {
protected:
    void Start(int startValue) {
        ASSERT_TRUE(
            testsupport::StartLevelRun(m_host, kSceneLevel13HutReturn, startValue, kSceneLevel12BarReturn, m_bar));
    }
    CLevel13_HizhinaReturn* Hut() { return dynamic_cast<CLevel13_HizhinaReturn*>(m_host.Game().GetCurrentScene()); }
    // From the start to the cupboard with the statuettes and the glue in hand.
    bool ToThePostaments(walk::Walker& walker) {
        return walk::HutReturnCupboard(walker) && walker.Run("move 600 300\nwait 500\ncapture e2e_hutreturn_room\n") &&
               walk::HutReturnIntoTheDarkCellar(walker) &&
               walker.Run("move 400 300\nwait 500\ncapture e2e_hutreturn_dark_cellar\n") &&
               walk::HutReturnSecondCellar(walker) && walk::HutReturnStatuettesAndGlue(walker);
    }

    GameHost m_host;
    std::shared_ptr<testsupport::LevelStandInRecord> m_bar = std::make_shared<testsupport::LevelStandInRecord>();
};

TEST_F(HutReturnRun, FromTheCampsStartValueToTheBar) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(ToThePostaments(walker)) << walker.Failure();
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(Hut()->GetStage(), 0);
    for (int postament = 0; postament < 5; ++postament)
        ASSERT_TRUE(walk::HutReturnPlaceStatuette(walker, postament)) << walker.Failure() << " at " << postament;
    ASSERT_TRUE(walker.Run("move 900 300\nwait 20\ncapture e2e_hutreturn_postaments\n")) << walker.Failure();
    ASSERT_TRUE(walk::HutReturnCache(walker)) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_bar->builds == 1; }, "the bar built", 1500)) << walker.Failure();
    EXPECT_EQ(m_bar->startStage, 0);
    EXPECT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel12BarReturn; },
                                 "the bar shown", 500));
    testsupport::ExpectCapturedGoldens(walker.captures,
                                       {"e2e_hutreturn_room", "e2e_hutreturn_dark_cellar", "e2e_hutreturn_postaments"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(HutReturnRun, AGameLeftWithAStatuettePlacedContinuesThere) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(ToThePostaments(walker)) << walker.Failure();
    ASSERT_TRUE(walk::HutReturnPlaceStatuette(walker, 0)) << walker.Failure();
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel13HutReturn)) << walker.Failure();
    // The save the menu wrote on leaving: stage 0, no glue start pending, no tool running, the
    // next reply the second.
    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile((m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml").string()));
    const TiXmlElement* user = save.RootElement() ? save.RootElement()->FirstChildElement("user_data") : nullptr;
    ASSERT_NE(user, nullptr);
    int state = -1;
    EXPECT_EQ(user->QueryIntAttribute("state", &state), TIXML_SUCCESS);
    EXPECT_EQ(state, 0);
    // Pending glue start, tool step, next reply.
    EXPECT_STREQ(user->Attribute("group_int"), "-1 -1 1 ");
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(Hut()->GetWrongStatuetteCount(), 1);
    EXPECT_EQ(Hut()->GetPendingGlueStart(), -1);
    EXPECT_EQ(Hut()->GetToolStep(), -1);
    EXPECT_EQ(walker.Value(u"postament1_state"), 4);
    EXPECT_EQ(walker.Value(u"postament1_room_state"), 1);
    EXPECT_TRUE(Hut()->IsInteractive());
    // The game goes on: the second statuette.
    ASSERT_TRUE(walk::HutReturnPlaceStatuette(walker, 1)) << walker.Failure();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_bar->builds, 0);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// What a continue must bring back of the hut's keys and statuettes: the inventory's items (the save
// keeps no order of its places: a continue lays them out in the level's order), and for each key
// item of the level whether it was spent, is held or still lies in the level.
std::vector<std::string> InventoryAndKeys(CLevel13_HizhinaReturn& hut) {
    std::vector<std::string> held;
    for (const PanelInventoryEntry& entry : hut.GetInventory())
        held.push_back("inventory " + (entry.item ? walk::Narrow(entry.item->id) : std::string("?")));
    std::sort(held.begin(), held.end());
    for (const char16_t* key : {level13::kItemCellarKey, level13::kItemCacheKey}) {
        const CScreenItem* item = hut.FindItem(key, -1, false);
        held.push_back(walk::Narrow(key) +
                       (item ? " state " + std::to_string(item->state) + (item->enabled ? " enabled" : " disabled")
                             : std::string(" missing")));
    }
    return held;
}

// Left and continued in each cellar and at each statuette step, the hut gives back the inventory as
// it was left: the first cellar's key, spent on the second cellar, does not come back; and the
// level plays on from each continue to the bar.
TEST_F(HutReturnRun, LeftInEachCellarAndAtEachStatuetteStepTheInventoryAndTheKeysAreAsLeft) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    const auto leaveHere = [&](const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_NE(Hut(), nullptr);
        const std::vector<std::string> left = InventoryAndKeys(*Hut());
        ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel13HutReturn) && walker.Run("wait 1000\n")) << walker.Failure();
        ASSERT_NE(Hut(), nullptr);
        EXPECT_EQ(InventoryAndKeys(*Hut()), left);
    };
    ASSERT_TRUE(walk::HutReturnCupboard(walker) && walk::HutReturnIntoTheDarkCellar(walker)) << walker.Failure();
    leaveHere("in the dark cellar");
    ASSERT_TRUE(walk::HutReturnSecondCellar(walker)) << walker.Failure();
    ASSERT_NE(Hut(), nullptr);
    const CScreenItem* cellarKey = Hut()->FindItem(level13::kItemCellarKey, -1, false);
    ASSERT_NE(cellarKey, nullptr);
    EXPECT_EQ(cellarKey->state, CScreenItem::kStateCollected);
    leaveHere("in the second cellar");
    ASSERT_TRUE(walk::HutReturnTableStatuette(walker)) << walker.Failure();
    leaveHere("in the second cellar with a statuette");
    ASSERT_TRUE(walk::HutReturnOtherStatuettesAndGlue(walker)) << walker.Failure();
    leaveHere("at the postaments with the glue");
    for (int postament = 0; postament < 5; ++postament) {
        ASSERT_TRUE(walk::HutReturnPlaceStatuette(walker, postament)) << walker.Failure() << " at " << postament;
        if (postament < 4)
            leaveHere("with " + std::to_string(postament + 1) + " statuettes down");
    }
    ASSERT_TRUE(walk::HutReturnCache(walker)) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_bar->builds == 1; }, "the bar built", 1500)) << walker.Failure();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The cupboard opens before anything else: the cache's key lies under the shut lid, where a
// press takes nothing and the paper shows it locked; once the statuettes are down and the lid has
// slid, the paper frees it and the same key ends the level.
TEST_F(HutReturnRun, TheCachesKeyStaysUnderTheShutLidUntilTheLidSlides) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::HutReturnCupboard(walker) && walk::HutReturnPressTheShutCache(walker, "e2e_hutreturn_cache_shut"))
        << walker.Failure();
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(walker.Value(u"kryshka_state"), 0);
    EXPECT_EQ(m_host.Game().GetTargetSceneId(), kSceneNone);
    EXPECT_EQ(Paper(*Hut()),
              (std::vector<std::string>{"kit_01", "kit_01__1", "kit_00__1", "kit_03__1!", "none-", "none-", "none-"}));

    ASSERT_TRUE(walk::HutReturnIntoTheDarkCellar(walker) && walk::HutReturnSecondCellar(walker) &&
                walk::HutReturnStatuettesAndGlue(walker))
        << walker.Failure();
    for (int postament = 0; postament < 5; ++postament)
        ASSERT_TRUE(walk::HutReturnPlaceStatuette(walker, postament)) << walker.Failure() << " at " << postament;
    ASSERT_TRUE(walker.PassUntil([&] { return walker.Value(u"kryshka_state") == level13::kCacheOpen && walker.Idle(); },
                                 "the cache open"))
        << walker.Failure();
    const std::vector<std::string> paper = Paper(*Hut());
    EXPECT_NE(std::find(paper.begin(), paper.end(), "kit_03__1"), paper.end()) << ::testing::PrintToString(paper);
    ASSERT_TRUE(walk::HutReturnCache(walker)) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_bar->builds == 1; }, "the bar built", 1500)) << walker.Failure();
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_hutreturn_cache_shut"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The room's paper lists the room's two finds; the dark cellar's wait for the cellar. A continue
// at once shows the same paper.
TEST_F(HutReturnRun, TheFirstPaperListsTheRoomsFindsAsAContinueDoes) {
    Start(0);
    walk::Walker walker(m_host);
    ASSERT_TRUE(
        walker.Run("when scene 19\n") &&
        walker.PassUntil([&] { return walker.Value(u"take_all_items") == 1 && walker.Idle(); }, "the intro over"))
        << walker.Failure();
    const std::vector<std::string> room{"obj_spoon", "obj_bell", "none-", "none-", "none-", "none-", "none-"};
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(Paper(*Hut()), room);
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel13HutReturn) && walker.Run("wait 1000\n")) << walker.Failure();
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(Paper(*Hut()), room);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The six clicks, on the game program as a player starts it: the spoon and the bell, the
// brick, the cupboard, the key on the cache. The hut stays; left through the menu, its save keeps
// the key in the cache and the cache shut.
TEST(HutReturnProgramRun, TheCachesKeyPressedUnderTheShutLidKeepsTheHut) {
    testsupport::TempDir home;
    const std::string script = testsupport::ScriptThroughTheStartUp() +
                               "when scene 19\nwait 4000\n"
                               "click 138 615\nwait 3000\nclick 578 595\nwait 4000\n"
                               "click 230 360\nwait 10000\n"
                               "click 120 320\nwait 5000\n"
                               "move 520 230\nwait 200\nclick 520 230\nwait 6000\n"
                               "expect scene 19\n"
                               "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                               "when scene 14\nwait 500\n";
    const testsupport::ProgramRun run =
        testsupport::RunGameScript(VORREL_GAME_EXE, home.Path(), home.WriteFile("six_clicks.txt", script),
                                   home.Path() / "captures", "VORREL_START=19:0");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile((home.Path() / "Vorrel" / testsupport::kDemoProfileTitle / "profile1.xml").string()));
    const TiXmlHandle root(save.RootElement());
    const TiXmlElement* common = root.FirstChildElement("common_data").ToElement();
    ASSERT_NE(common, nullptr);
    EXPECT_STREQ(common->Attribute("level_number"), "19");
    const auto saved = [&](const char* list, const char* child, const char* key, const char* id, const char* value) {
        const TiXmlElement* parent = root.FirstChildElement("game_scene_data").FirstChildElement(list).ToElement();
        if (parent && std::string(list) == "level_events")
            parent = parent->FirstChildElement("events");
        for (const TiXmlElement* e = parent ? parent->FirstChildElement(child) : nullptr; e;
             e = e->NextSiblingElement(child)) {
            if (e->Attribute(key) && std::string(e->Attribute(key)) == id)
                return std::string(e->Attribute(value) ? e->Attribute(value) : "-");
        }
        return std::string("missing");
    };
    EXPECT_EQ(saved("items", "item", "id_name", "kit_03__1", "state"), "1");
    EXPECT_EQ(saved("items", "item", "id_name", "obj_spoon", "state"), "7");
    EXPECT_EQ(saved("level_events", "event", "name", "shkaf_open_state", "value"), "6");
    EXPECT_EQ(saved("level_events", "event", "name", "kryshka_state", "value"), "0");
    EXPECT_EQ(saved("level_events", "event", "name", "level_state", "value"), "0");
}

// The paper at the hut's first start, on the game program: left through the menu at once and
// continued, the paper is the same (the room's two finds, none of the cellar's).
TEST(HutReturnProgramRun, TheFirstPaperIsTheOneAContinueShows) {
    testsupport::TempDir home;
    const std::string leave = "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                              "when scene 14\nwait 500\n";
    const std::string look = "move 512 160\nwait 600\ncapture ";
    const std::string script = testsupport::ScriptThroughTheStartUp() + "when scene 19\nwait 4000\n" + look +
                               "first\n" + leave + "wait 1000\nclick 747 430\nwhen scene 19\nwait 1500\n" + look +
                               "continued\n" + leave;
    const std::filesystem::path captures = home.Path() / "captures";
    const testsupport::ProgramRun run = testsupport::RunGameScript(
        VORREL_GAME_EXE, home.Path(), home.WriteFile("first_paper.txt", script), captures, "VORREL_START=19:0");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto shots = testsupport::ReadCaptures(captures, {"first", "continued"});
    ASSERT_EQ(shots.size(), 2u);
    // The paper's seven places.
    int differing = 0;
    for (int y = 680; y < 765; ++y)
        for (int x = 300; x < 860; ++x)
            differing += shots.at("first").At(x, y) != shots.at("continued").At(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// Where the panel's Back stands: two points of its backing, which the button's lit look leaves as
// they are, and its colour there.
bool BackDrawn(const platform::gfx::PixelBuffer& frame) {
    constexpr std::uint32_t kBacking = 0x5A3C22u;
    return (frame.At(458, 20) & 0xFFFFFFu) == kBacking && (frame.At(549, 20) & 0xFFFFFFu) == kBacking;
}

// The same screen: the room's title at the top left, the same pixels.
bool SameTitle(const platform::gfx::PixelBuffer& a, const platform::gfx::PixelBuffer& b) {
    for (int y = 5; y < 35; ++y)
        for (int x = 10; x < 300; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

// The glue collection's last piece taken on the game program, the pointer then resting on Back and
// pressing it every 300 ms: while the collection's end holds the player in the second cellar Back
// is not drawn and the presses leave nothing; the first press after it shows leaves the cellar.
TEST(HutReturnProgramRun, BackShowsOnlyWhenTheGlueCollectionLetsThePlayerLeave) {
    testsupport::TempDir home;
    const std::filesystem::path userFolder = home.Path() / "Vorrel" / testsupport::kDemoProfileTitle;
    int pieceX = 0;
    int pieceY = 0;
    {
        GameHost host;
        auto bar = std::make_shared<testsupport::LevelStandInRecord>();
        ASSERT_TRUE(testsupport::StartLevelRun(host, kSceneLevel13HutReturn, 0, kSceneLevel12BarReturn, bar));
        walk::Walker walker(host);
        ASSERT_TRUE(walk::HutReturnCupboard(walker) && walk::HutReturnIntoTheDarkCellar(walker) &&
                    walk::HutReturnSecondCellar(walker) && walk::HutReturnGlueUntilItsLastPiece(walker))
            << walker.Failure();
        auto* hut = dynamic_cast<CLevel13_HizhinaReturn*>(host.Game().GetCurrentScene());
        ASSERT_NE(hut, nullptr);
        const CScreenItem* last = hut->FindItem(level13::GluePieceIds().back(), -1, false);
        ASSERT_TRUE(last != nullptr && walk::PointIn(*last, pieceX, pieceY));
        ASSERT_TRUE(walker.Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                               "when scene 14\nwait 500\n"))
            << walker.Failure();
        std::filesystem::create_directories(userFolder.parent_path());
        std::filesystem::copy(host.UserFolder(testsupport::kDemoProfileTitle), userFolder,
                              std::filesystem::copy_options::recursive);
        EXPECT_EQ(host.Shutdown(), 0);
    }

    constexpr int kPresses = 40;
    const std::string piece = walk::At(pieceX, pieceY);
    std::string script = testsupport::ScriptToTheMainMenu() + "wait 1000\nclick 747 430\nwhen scene 19\nwait 4000\n" +
                         "move " + piece + "\nwait 200\nclick " + piece + "\nwait 100\nmove 505 28\n";
    std::vector<std::string> names;
    for (int k = 0; k < kPresses; ++k) {
        names.push_back("b" + std::to_string(k));
        script += "wait 300\ncapture " + names.back() + "\nclick 505 28\n";
    }
    const std::filesystem::path captures = home.Path() / "captures";
    const testsupport::ProgramRun run =
        testsupport::RunGameScript(VORREL_GAME_EXE, home.Path(), home.WriteFile("glue_back.txt", script), captures);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto shots = testsupport::ReadCaptures(captures, names);
    ASSERT_EQ(shots.size(), names.size());
    int shown = -1;
    for (int k = 0; k < kPresses && shown == -1; ++k)
        if (BackDrawn(shots.at(names[k])))
            shown = k;
    ASSERT_NE(shown, -1) << "Back never shows after the glue collection";
    EXPECT_GT(shown, 0) << "Back drawn while the collection's end holds the player in the cellar";
    ASSERT_LT(shown + 1, kPresses);
    for (int k = 1; k < shown; ++k)
        EXPECT_TRUE(SameTitle(shots.at(names[0]), shots.at(names[k]))) << "a press left the cellar before " << k;
    EXPECT_FALSE(SameTitle(shots.at(names[shown]), shots.at(names[shown + 1]))) << "Back shown but not answering";
}

} // namespace
