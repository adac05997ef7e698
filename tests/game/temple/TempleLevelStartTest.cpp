// The temple built as the game object builds it: how it starts by the state handed over, how a
// restored temple starts nothing, the return from the camp, and what Init sets up.
#include "engine/data/Strings.h"
#include "engine/scene/ParticleSystem2d.h"

#include "tests/game/temple/TempleLevelTestEnv.h"
#include <tinyxml.h>

namespace templetest {
namespace {

TEST_F(TempleLevelTest, HandedOverStateChoosesTheStart) {
    const struct {
        int start;
        int mode;
        const char16_t* screen;
        const char16_t* dialog;
        int openMinigame;   // the stand-in shown in the mode, 0 for none
        bool panelMinigame; // the game scene's minigame panel is on
    } cases[] = {
        {CLevel10_Temple::kModeRoom, CLevel10_Temple::kModeRoom, u"id_room", u"", 0, false},
        {CLevel10_Temple::kModeComics, CLevel10_Temple::kModeComics, u"id_room", u"", 0, false},
        {CLevel10_Temple::kModeBlue, CLevel10_Temple::kModeBlue, u"id_room", u"id_dlg_minigame_blue_help", 1, true},
        {CLevel10_Temple::kModeGreen, CLevel10_Temple::kModeGreen, u"id_room3", u"id_dlg_minigame_green_help", 2, true},
        {CLevel10_Temple::kModeRed, CLevel10_Temple::kModeRed, u"id_room4", u"id_dlg_minigame_red_help", 3, true},
        {CLevel10_Temple::kModeSpiders, CLevel10_Temple::kModeSpiders, u"id_room3", u"id_dlg_minigame_spiders_help", 4,
         true},
        {CLevel10_Temple::kModeLast, CLevel10_Temple::kModeLast, u"id_room", u"", 5, true},
        // The unsolved fifth room is played like a minigame and helps on the first visit.
        {CLevel10_Temple::kModeFifthRoomStart, CLevel10_Temple::kModeRoom, u"id_room5", u"id_dlg_room5_first_help", 0,
         true},
        {9, 9, u"id_room", u"", 0, false},
    };
    for (const auto& c : cases) {
        [&] {
            ASSERT_TRUE(Build(c.start)) << c.start;
            EXPECT_TRUE(m_warnings.empty()) << c.start << ": " << m_warnings.front();
            EXPECT_EQ(Temple().GetLevelMode(), c.mode) << c.start;
            EXPECT_EQ(Screen(), c.screen) << c.start;
            EXPECT_EQ(Dialog(), c.dialog) << c.start;
            EXPECT_EQ(Temple().IsComicsPlaying(), c.start == CLevel10_Temple::kModeComics) << c.start;
            EXPECT_EQ(Temple().IsMinigameMode(), c.panelMinigame) << c.start;
            EXPECT_EQ(Temple().GetPendingRoomStep(), -1) << c.start;
            // Only the last minigame is told to start; the others start as they are built.
            EXPECT_EQ(Minigame(5).Count(kMinigameStart), c.start == CLevel10_Temple::kModeLast ? 1 : 0) << c.start;
            for (int n = 1; n <= 5; ++n)
                EXPECT_EQ(Minigame(n).inits, 1) << c.start << " " << n;
            EXPECT_EQ(Temple().saves, 1) << c.start; // saved as soon as entered
        }();
    }
    // The fifth room as after the return from the camp.
    ASSERT_TRUE(Build(CLevel10_Temple::kModeFifthRoomStart));
    EXPECT_EQ(Event(u"level_state"), 44444);
    EXPECT_EQ(Event(u"room3_comics"), 1);
    EXPECT_EQ(Event(u"room5_opened"), 1);
    ASSERT_NE(Temple().FindItemById(u"kit_01__3", 1, false), nullptr);
    EXPECT_EQ(Temple().FindItemById(u"kit_01__3", 1, false)->state, CScreenItem::kStateCollected);
    // The red minigame as the story opens it: the first room's line, the red room's first comics
    // and its first line are behind the player.
    ASSERT_TRUE(Build(CLevel10_Temple::kModeRed));
    for (const char16_t* seen : {u"find_father", u"room3_comics", u"take_all_items3"})
        EXPECT_EQ(Event(seen), 1) << Utf8FromWide(seen);
}

TEST_F(TempleLevelTest, TheLastMinigameStartsSilentWithItsPanelIdle) {
    ASSERT_TRUE(Build(0));
    Temple().GetLevelCues().Play(u"5-я комната - огонь горит");
    ASSERT_TRUE(CuePlaying(u"5-я комната - огонь горит"));
    Temple().SetCursorVisible(true, true);
    ASSERT_TRUE(Temple().StartLastMinigame());
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeLast);
    EXPECT_FALSE(CuePlaying(u"5-я комната - огонь горит"));
    EXPECT_FALSE(Temple().IsHintStarted());
    EXPECT_FALSE(Temple().IsCursorVisible());
    EXPECT_EQ(Dialog(), u"");
    ASSERT_EQ(Minigame(5).messages.size(), 1u);
    EXPECT_EQ(Minigame(5).messages[0].code, kMinigameStart);
    EXPECT_EQ(Minigame(5).messages[0].parameter, 0);
}

TEST_F(TempleLevelTest, ARestoredTempleOpensNothingAndDoesNotSave) {
    for (const int start : {CLevel10_Temple::kModeComics, CLevel10_Temple::kModeBlue, CLevel10_Temple::kModeGreen,
                            CLevel10_Temple::kModeRed, CLevel10_Temple::kModeSpiders, CLevel10_Temple::kModeLast,
                            CLevel10_Temple::kModeFifthRoomStart}) {
        [&] {
            ASSERT_TRUE(Build(start, true)) << start;
            EXPECT_EQ(Temple().GetLevelMode(), start) << start;
            EXPECT_EQ(Screen(), u"id_room") << start;
            EXPECT_FALSE(Temple().IsMinigameMode()) << start;
            EXPECT_FALSE(Temple().IsComicsPlaying()) << start;
            EXPECT_EQ(Dialog(), u"") << start;
            EXPECT_EQ(Minigame(5).Count(kMinigameStart), 0) << start;
            EXPECT_EQ(Event(u"level_state"), 0) << start;
        }();
    }
    // Neither an immediate save nor the timed one: nobody listens to the timer.
    PassFor(200);
    EXPECT_EQ(Temple().saves, 0);
    event_system::CEvent tick(CAutoSaveHelper::kEventSave);
    EXPECT_EQ(Temple().AutoSavePublisher()->Publish(Temple().AutoSavePublisher(), &tick), 0);
    EXPECT_EQ(Temple().saves, 0);
    ASSERT_TRUE(Build(0));
    EXPECT_EQ(Temple().saves, 1);
    EXPECT_EQ(Temple().AutoSavePublisher()->Publish(Temple().AutoSavePublisher(), &tick), 1);
    EXPECT_EQ(Temple().saves, 2);
}

TEST_F(TempleLevelTest, ALoadInTheLastMinigamesModeStartsItAgain) {
    const struct {
        const char* state;
        const char* comics;
        int mode;
        int comicsState;
        int starts;
    } cases[] = {{"6", "1", CLevel10_Temple::kModeLast, 1, 1},
                 {"2", "0", CLevel10_Temple::kModeBlue, 0, 0},
                 {nullptr, "2", CLevel10_Temple::kModeRed, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        [&] {
            ASSERT_TRUE(Build(CLevel10_Temple::kModeRed, true));
            // A minigame's mode is saved with the minigame open, which the save's game part opens.
            Temple().SetMinigameMode(true, true);
            Temple().SetCursorVisible(true, true);
            TiXmlElement element("user_data");
            if (c.state)
                element.SetAttribute("state", c.state);
            element.SetAttribute("comics_state", c.comics);
            ASSERT_TRUE(Temple().LoadLevelState(&element));
            EXPECT_EQ(Temple().GetLevelMode(), c.mode) << c.mode;
            EXPECT_EQ(Temple().GetComicsState(), c.comicsState) << c.mode;
            EXPECT_EQ(Minigame(5).Count(kMinigameStart), c.starts) << c.mode;
            EXPECT_EQ(Temple().IsCursorVisible(), c.starts == 0) << c.mode;
            // Saved back as read.
            TiXmlElement saved("user_data");
            ASSERT_TRUE(Temple().SaveLevelState(&saved));
            EXPECT_EQ(std::string(saved.Attribute("state")), std::to_string(c.mode));
            EXPECT_EQ(std::string(saved.Attribute("comics_state")), c.comics);
        }();
    }
    EXPECT_FALSE(Temple().LoadLevelState(nullptr));
    EXPECT_FALSE(Temple().SaveLevelState(nullptr));
}

TEST_F(TempleLevelTest, TheReturnFromTheCampPlaysItsComicsOnce) {
    EGameDialogSystem& wide = m_host.Game().GetDialogSystem();
    for (const bool restored : {false, true}) {
        [&] {
            wide.SetEventValue(u"return_to_temple_from_indeez2", 1);
            ASSERT_TRUE(Build(CLevel10_Temple::kModeRed, restored)) << restored;
            EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeComics) << restored;
            EXPECT_EQ(Temple().GetComicsState(), 2) << restored;
            EXPECT_TRUE(Temple().IsComicsPlaying()) << restored;
            EXPECT_EQ(wide.GetEventValue(u"return_to_temple_from_indeez2"), 2) << restored;
            EXPECT_EQ(Event(u"return_to_temple_from_indeez2"), 2) << restored;
        }();
    }
    // Already played: the handed-over state holds.
    ASSERT_TRUE(Build(0));
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom);
    EXPECT_EQ(Temple().GetComicsState(), 0);
    EXPECT_EQ(Event(u"return_to_temple_from_indeez2"), 2);
}

TEST_F(TempleLevelTest, MissingMinigamesWarnAndLeaveTheRoomToPlay) {
    TestTemple::present = {false, true, true, true, false};
    ASSERT_TRUE(Build(CLevel10_Temple::kModeBlue));
    // One warning for each minigame the build lacks, and one for the launch.
    EXPECT_EQ(m_warnings.size(), 3u);
    EXPECT_TRUE(WarnedOf("no minigame 6"));
    EXPECT_TRUE(WarnedOf("no minigame 10"));
    EXPECT_TRUE(WarnedOf("the blue minigame is missing"));
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom);
    EXPECT_TRUE(Temple().IsInteractive());
    EXPECT_FALSE(Temple().IsMinigameMode());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Temple().StartLastMinigame());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "warning: temple: the last minigame is missing; the room stays\n");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom);
    // Frames, presses and a skip in room play with the minigames gone.
    PassFor(200);
    Temple().OnLButtonDown(500, 300, 1);
    EXPECT_EQ(Temple().SkipMinigame(1.0f), 1);
    // The red one opened from its pending step gives control back when it cannot open.
    TestTemple::present = {true, true, false, true, true};
    ASSERT_TRUE(Build(CLevel10_Temple::kModeRed));
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom);
    EXPECT_EQ(Screen(), u"id_room4");
    EXPECT_TRUE(Temple().IsInteractive());
    EXPECT_EQ(Temple().GetPendingRoomStep(), -1);
}

TEST_F(TempleLevelTest, InitListsTheGroupItemsTitleCuesAndEffects) {
    ASSERT_TRUE(Build(0));
    for (const char16_t* id : {u"mod_it_00", u"mod_it_04", u"mod_it_03__1", u"mod_it_01__2", u"mod_it_09__3"}) {
        SCOPED_TRACE(Utf8FromWide(id));
        [&] {
            CScreenItem* item = Temple().FindItemById(id, -1, false);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(Temple().IsItemOnFindList(item));
        }();
    }
    // The 67 cues in their order.
    const int first = Temple().GetLevelCues().FindCue(u"синяя комната - статуя активировалась");
    ASSERT_NE(first, -1);
    EXPECT_EQ(Temple().GetLevelCues().FindCue(u"синяя комната2 - в портале появляется вихрь"), first + 61);
    EXPECT_EQ(Temple().GetLevelCues().FindCue(u"загорается аура"), first + 66);
    EXPECT_EQ(Temple().GetLevelCues().FindCue(u"зеленая комната - вверх по стрелке"), -1);
    // Only the gadget's and the two extra sparkles run from the start.
    auto running = [&](int handle) {
        ParticleSystem2d* system = Temple().GetParticleSystem(handle);
        return system && system->IsRunning();
    };
    EXPECT_TRUE(running(Temple().GetGadgetSparkle()));
    EXPECT_TRUE(running(Temple().GetExtraSparkles()[0]));
    EXPECT_TRUE(running(Temple().GetExtraSparkles()[1]));
    for (const int handle :
         {Temple().GetSparksEmitter(), Temple().GetSparksSmokeEmitter(), Temple().GetElectricEmitters()[0],
          Temple().GetSmokeEmitters()[1], Temple().GetGlowEmitters()[0], Temple().GetHintSparkles()[4]}) {
        SCOPED_TRACE(handle);
        [&] {
            ASSERT_NE(Temple().GetParticleSystem(handle), nullptr);
            EXPECT_FALSE(running(handle));
        }();
    }
    // The sparks' smoke keeps the second scale range; the smoke of the dust sits per emitter.
    ParticleSystem2d* sparksSmoke = Temple().GetParticleSystem(Temple().GetSparksSmokeEmitter());
    EXPECT_FLOAT_EQ(sparksSmoke->GetPosition().x, 609.0f);
    ParticleSystem2d* dust = Temple().GetParticleSystem(Temple().GetSmokeEmitters()[1]);
    EXPECT_FLOAT_EQ(dust->GetPosition().x, 637.0f);
    EXPECT_FLOAT_EQ(dust->GetPosition().y, 636.0f);
    // The statuettes' homes are where the level file puts them.
    EXPECT_FLOAT_EQ(Temple().GetStatuetteHomePositions()[0].x, 180.0f);
    EXPECT_FLOAT_EQ(Temple().GetStatuetteHomePositions()[4].x, 660.0f);
    EXPECT_NE(Temple().GetPortalCrystalAni(), -1);
    for (const int flash : Temple().GetElectricToSheet())
        EXPECT_NE(flash, -1);
    // Recording ended with the set-up: a later object is not remembered for the save.
    const std::size_t recorded = Temple().GetRecordedObjects().size();
    EXPECT_GT(recorded, 20u);
    Temple().AddAniObject(u"levels/level10_temple/room04/posoxs_big.xml");
    EXPECT_EQ(Temple().GetRecordedObjects().size(), recorded);
}

TEST_F(TempleLevelTest, TheStarBurstRunsWhileTheStatueIsAwake) {
    ASSERT_TRUE(Build(0));
    CTempleStatuyaSheetNovaStar& nova = Temple().GetNovaStar();
    ASSERT_NE(nova.GetParticleSystem(nova.GetSheet()), nullptr);
    EXPECT_TRUE(nova.GetParticleSystem(nova.GetSheet())->IsRunning());
}

} // namespace
} // namespace templetest
