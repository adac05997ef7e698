// The bank end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the bank through its loading screen with the start value the lock
// room hands it (3): both start comics, the dynamite timer defused by presses in the dial's
// windows, the first letter, the cabinet opened with the screwdriver, the paper brought to the
// safe board, the board left through the in-game menu and continued, its rows pressed in chip
// order, the notes, the opened safe entered again through the cabinet (shut to the player until
// then), the half key and the farewell, up to the request for the smithy with its start value 2.
// Nothing is written to stderr on the way. On the game program, Back pressed while the safe opens
// waits for its board, and the strip's MENU shows no light it cannot answer while the board opens.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level03/Level03Math.h"
#include "game/levels/level03/Level03Scene.h"
#include "platform/Graphics.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GameProgram.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/SavedFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

class BankRun : public ::testing::Test {
protected:
    void Start(int value) {
        // The smithy as a stand-in, so that the hand-over can be followed to its scene.
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel003, value, kSceneLevel004Smithy, m_smithy));
    }
    Level003Scene* Bank() { return dynamic_cast<Level003Scene*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_smithy = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

// The dial shows each wire's window in the wire's own colour: the mark of every frame of the
// hand, on the dial's coloured band, has the colour of the wire whose window holds that frame.
// The hand itself hides one frame's mark.
void ExpectDialShowsTheWindows(const platform::gfx::PixelBuffer& frame) {
    constexpr float kCentreX = 540.0f;
    constexpr float kCentreY = 230.0f;
    constexpr float kBand = 58.0f;
    std::uint32_t wireColours[level03::kWireCount] = {};
    for (int wire = 0; wire < level03::kWireCount; ++wire) {
        const level03::Box& box = level03::WireCutBox(wire);
        wireColours[wire] = frame.At(box.left + 3, box.top + 15);
    }
    int hidden = 0;
    for (int hand = 0; hand < 60; ++hand) {
        const float angle = static_cast<float>(hand) * 6.0f * std::numbers::pi_v<float> / 180.0f;
        const std::uint32_t mark = frame.At(static_cast<int>(std::lround(kCentreX + kBand * std::sin(angle))),
                                            static_cast<int>(std::lround(kCentreY - kBand * std::cos(angle))));
        int shown = -1;
        for (int wire = 0; wire < level03::kWireCount; ++wire)
            shown = mark == wireColours[wire] ? wire : shown;
        if (shown == -1) {
            ++hidden;
            continue;
        }
        EXPECT_TRUE(level03::InDialWindow(shown, hand)) << "frame " << hand << " marked for wire " << shown;
    }
    EXPECT_LE(hidden, 1);
}

TEST_F(BankRun, TimerCabinetAndSafeByPressesLeadToTheSmithy) {
    Start(3);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    bool sawComics = false;
    // The safe's screen shows the board once the paper has begun it; before then nothing leads
    // there.
    bool safeBeforeTheBoard = false;
    walker.afterPass = [&] {
        if (Level003Scene* bank = Bank()) {
            sawComics = sawComics || bank->IsComicsPlaying();
            const std::u16string* screen = bank->GetCurrentScreenId();
            safeBeforeTheBoard =
                safeBeforeTheBoard || (screen && *screen == u"id_safe" && walker.Value(u"safe_game_begined") == 0);
        }
    };
    ASSERT_TRUE(walk::BankToTheTimer(walker)) << walker.Failure();
    EXPECT_TRUE(sawComics);
    ASSERT_TRUE(walk::BankDefuse(walker, "e2e_bank_dial") && walker.Run("wait 300\ncapture e2e_bank_defused\n"))
        << walker.Failure();
    ASSERT_TRUE(walk::BankLetter(walker, "e2e_bank_letter") && walker.Run("wait 500\ncapture e2e_bank_room\n"))
        << walker.Failure();
    // Where the safe's way in once lay, bare wall.
    ASSERT_TRUE(walker.Press(470, 190) && walker.Run("wait 1000\n")) << walker.Failure();
    ASSERT_NE(Bank()->GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*Bank()->GetCurrentScreenId(), u"id_room");
    ASSERT_TRUE(walk::BankCabinet(walker) && walk::BankOpenTheBoard(walker)) << walker.Failure();
    ASSERT_TRUE(walk::BankSolveRow(walker, 0) && walker.Run("wait 300\ncapture e2e_bank_safe_row\n"))
        << walker.Failure();

    // Left through the in-game menu with its save and continued: the board is back as it was.
    ASSERT_TRUE(walk::BankLeaveTheBoardAndContinue(walker)) << walker.Failure();
    // The bank's part of the save as the leave wrote it: the board, the timer defused, the
    // handle off, the notes still to come.
    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile((m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml").string().c_str()));
    const TiXmlElement* userData = testsupport::FindElementBelow(save.RootElement(), "user_data");
    ASSERT_NE(userData, nullptr);
    EXPECT_STREQ(userData->Attribute("state"), "2");
    EXPECT_STREQ(userData->Attribute("group_int"), "-1 0 4 0 3 1 3 -1 0 -1 1 0 -1 0 7 3 0 0 -1 0 ");
    std::vector<std::string> rows;
    if (const TiXmlElement* vectors = userData->FirstChildElement("vec_group_int")) {
        for (const TiXmlElement* row = vectors->FirstChildElement("group_int"); row;
             row = row->NextSiblingElement("group_int"))
            rows.emplace_back(row->Attribute("group_int") ? row->Attribute("group_int") : "");
    }
    const std::string none = "0 0 0 0 0 ";
    const std::string unset = "-1 -1 -1 -1 -1 ";
    EXPECT_EQ(rows, (std::vector<std::string>{none, none, none, none, none, "5 0 0 0 0 ", "0 1 2 3 4 ", unset, unset,
                                              unset, unset, "1 1 1 1 1 ", none, none, none, none}));

    Level003Scene* bank = Bank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->GetMode(), Level003Scene::kModeSafe);
    EXPECT_EQ(bank->GetSafeState(), Level003Scene::kSafeBoard);
    EXPECT_TRUE(bank->IsSafeRowSolved(0));
    EXPECT_EQ(bank->GetFillCount(1), 0);

    for (int row = 1; row < 5; ++row)
        ASSERT_TRUE(walk::BankSolveRow(walker, row)) << walker.Failure();
    ASSERT_TRUE(walk::BankNotes(walker)) << walker.Failure();
    EXPECT_FALSE(safeBeforeTheBoard);
    ASSERT_TRUE(walk::BankBackToTheSafe(walker)) << walker.Failure();
    ASSERT_TRUE(walk::BankHalfKeyAndFarewell(walker)) << walker.Failure();
    // The request: the smithy through the loading screen, built once with the start value 2.
    EXPECT_TRUE(m_host.PassUntilScene(kSceneLevel004Smithy, 300));
    EXPECT_EQ(m_smithy->builds, 1);
    EXPECT_EQ(m_smithy->startStage, 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_bank_dial", "e2e_bank_defused", "e2e_bank_letter",
                                                         "e2e_bank_room", "e2e_bank_safe_row"});
    ExpectDialShowsTheWindows(walker.captures.at("e2e_bank_dial"));
}

// Started in its dynamite close-up (start value 0), the bank has taken the scene's interaction
// away before anything happens; Escape opens the menu over the timer all the same, from the
// first frames: the menu fades in, the player leaves with a save, and continuing brings the timer
// back.
TEST_F(BankRun, TheTimerCanBeLeftThroughTheMenuFromItsFirstFrame) {
    Start(0);
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 4\n")) << walker.Failure();
    Level003Scene* bank = Bank();
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->GetMode(), Level003Scene::kModeTimer);
    ASSERT_EQ(bank->GetTimerState(), Level003Scene::kTimerIntro);
    ASSERT_FALSE(bank->IsInteractionAllowed());
    ASSERT_TRUE(walker.Run("key Escape\nwait 1000\ncapture e2e_bank_timer_menu\n")) << walker.Failure();
    EXPECT_TRUE(bank->IsInGameMenuOpen());
    ASSERT_TRUE(walker.Run("click 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\n"
                           "wait 1000\nclick 747 430\nwhen scene 4\n"))
        << walker.Failure();
    EXPECT_EQ(testsupport::SavedAttribute(m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml",
                                          {"user_data"}, "state"),
              "0");
    bank = Bank();
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(bank->IsIntroSuppressed());
    EXPECT_EQ(bank->GetMode(), Level003Scene::kModeTimer);
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_bank_timer_menu"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// An item's name over the find list, in a level built behind its loading screen: the label's box
// (left end, stretched middle, right end) stands whole behind the name.
TEST_F(BankRun, TheItemNameOverTheFindListStandsOnItsWholeBox) {
    Start(1);
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 4\nwait 1500\nmove 350 720\nwait 600\ncapture e2e_find_list_label\n"))
        << walker.Failure();
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_find_list_label"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The safe's start on the game program: HELP pressed as the safe opens presses its line away, then
// Back, while the board is not open yet. The safe stays open on its screen (Back comes with the
// board); left and continued, the game continues there without a word.
TEST(BankProgramRun, BackWaitsForTheSafesBoard) {
    testsupport::TempDir home;
    const std::string leave = "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                              "when scene 14\nwait 500\n";
    const std::string script = testsupport::ScriptThroughTheStartUp() +
                               "at 15300\nclick 108 737\nat 16000\nclick 502 28\nwhen scene 4\nwait 9000\n" + leave +
                               "wait 1000\nclick 747 430\nwhen scene 4\nwait 3000\n" + leave;
    const testsupport::ProgramRun run =
        testsupport::RunGameScript(VORREL_GAME_EXE, home.Path(), home.WriteFile("safe_back.txt", script),
                                   home.Path() / "captures", "VORREL_START=4:2");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile((home.Path() / "Vorrel" / testsupport::kDemoProfileTitle / "profile1.xml").string()));
    const TiXmlHandle root(save.RootElement());
    const TiXmlElement* common = root.FirstChildElement("common_data").ToElement();
    const TiXmlElement* user = root.FirstChildElement("user_data").ToElement();
    ASSERT_TRUE(common != nullptr && user != nullptr);
    EXPECT_STREQ(common->Attribute("current_scene"), "id_safe");
    EXPECT_STREQ(common->Attribute("minigame_now"), "1");
    EXPECT_STREQ(user->Attribute("state"), "2");
}

// The safe's start on the game program, pressed 60 ms before the safe shows where the strip's
// DIARY, the panel's diary and the panel's hint stand: the press lands on the opening line as it
// starts and reads it away. The board opens for almost three seconds and takes no menu: the
// strip's MENU must not light under the pointer there as if it would open one. Once the board
// plays, MENU opens the menu.
TEST(BankProgramRun, TheStripsMenuLightsOnlyWhereItOpensTheMenu) {
    // The strip's MENU at rest, unlit and lit, and the in-game menu's panel.
    constexpr std::uint32_t kMenuUnlit = 0xC89B5Au;
    constexpr std::uint32_t kMenuLit = 0xE8C080u;
    constexpr std::uint32_t kInGameMenu = 0x1C2A3Au;
    const auto pixel = [](const platform::gfx::PixelBuffer& shot, int x, int y) { return shot.At(x, y) & 0xFFFFFFu; };
    for (const char* place : {"979 728", "933 761", "227 764"}) {
        SCOPED_TRACE(place);
        testsupport::TempDir home;
        const std::string script = testsupport::ScriptThroughTheStartUp() + "at 15180\nclick " + place +
                                   "\nwhen scene 4\nat 16620\nmove 88 693\nat 16700\ncapture opening\n"
                                   "click 88 693\nwait 800\ncapture opening_pressed\n"
                                   "at 20000\nclick 88 693\nwait 1000\ncapture board_pressed\n";
        const std::filesystem::path captures = home.Path() / "captures";
        const testsupport::ProgramRun run = testsupport::RunGameScript(
            VORREL_GAME_EXE, home.Path(), home.WriteFile("safe_early_press.txt", script), captures, "VORREL_START=4:2");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        const auto shots = testsupport::ReadCaptures(captures, {"opening", "opening_pressed", "board_pressed"});
        ASSERT_EQ(shots.size(), 3u);
        const std::uint32_t menuButton = pixel(shots.at("opening"), 30, 690);
        ASSERT_TRUE(menuButton == kMenuUnlit || menuButton == kMenuLit) << std::hex << menuButton;
        const bool menuOpened = pixel(shots.at("opening_pressed"), 380, 260) == kInGameMenu;
        EXPECT_FALSE(menuButton == kMenuLit && !menuOpened) << "MENU lit under the pointer, pressed, and no menu";
        EXPECT_EQ(pixel(shots.at("board_pressed"), 380, 260), kInGameMenu) << "the board's MENU opened no menu";
    }
}

} // namespace
