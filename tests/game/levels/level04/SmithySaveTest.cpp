// The smithy's saved values: 49 entries in one order (ints and bytes on the plain queue; the
// answer lists, the matched list and the arrays of 18, 6, 6, 6 and 2 on the list queue), a
// round trip, a save written by hand, the survey's stage, and restored values that are checked.
#include "engine/data/Strings.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level04/Level04Names.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/levels/level04/SmithyTestEnv.h"

#include <tinyxml.h>

#include <filesystem>

namespace level04test {
namespace {

using Scene = Level004Scene_Kuznica;

class SmithySaveTest : public SmithyTest {
protected:
    void SetUp() override {
        SmithyTest::SetUp();
        ASSERT_TRUE(Build(false, Scene::kModeRoom));
        SetEvent(u"start_dialog", 1);
        SetEvent(u"first_show_rules", 1);
        Pass();
    }
};

// A save written by hand: the board open (mode 1) with levers 3 and 5 locked, lever 0 saved
// while it moved (at notch 2), one failed attempt in the second tally row, the fire up.
SmithySave HandWrittenSave() {
    SmithySave save;
    save.ints = {
        1,                                        // mode: the board
        0,  0,  0,  0,                            // selected top and bottom sign, target sign and row
        -1,                                       // count at first failure
        1,  2,  0,  0,  0,  0,  2, 0, 0, 1, 2, 2, // levers 0-5: state, notch
        0,                                        // board state: ready
        2,  1,                                    // matched count, last match
        1,  1,  0,  0,                            // rows locked, auto-solve, auto steps
        0,  0,  0,  0,                            // first-open flag, reserved, cursor kind, intro marker
        0,  0,  -1,                               // reserved, reserved, bread-bin wait
        5,  4,  1,                                // glow index and previous index, fire-up
        -1, -1, 0,  -1, -1, -1,                   // horseshoe stage, press return, focus, plank reminder, reserved
        -1,                                       // hand-over marker
    };
    std::vector<int> notches(18, -1);
    notches[15] = 1; // lever 3 at notch 0
    notches[1] = 1;  // lever 5 at notch 2
    save.vectors = {
        {2, 6, 9}, {3, 5, 8}, notches, {6, 2, -1, -1, -1, -1}, {0, -1, -1, -1, -1, -1}, {500, 700, -1, -1, -1, -1},
        {2, 1},    {0, 1}};
    return save;
}

TEST_F(SmithySaveTest, FortyNineValuesInTheirOrderAndNoStateAttribute) {
    const SmithySave values = Saved();
    ASSERT_EQ(values.ints.size(), static_cast<std::size_t>(kSaveIntCount));
    ASSERT_EQ(values.vectors.size(), static_cast<std::size_t>(kListCount));
    EXPECT_EQ(values.ints[kSaveMode], Scene::kModeRoom);
    EXPECT_EQ(values.ints[kSaveFirstLever + 1], 1); // lever 0 at its home notch
    EXPECT_EQ(values.ints[kSaveFirstLever + 7], 2); // lever 3 at its home notch
    EXPECT_EQ(values.ints[kSaveBoardState], Scene::kBoardConstructed);
    EXPECT_EQ(values.ints[kSaveFirstOpen], 1);
    EXPECT_EQ(values.ints[kSaveGlowIndex - 1], -1); // the bread-bin wait
    EXPECT_EQ(values.ints[kSaveHandOver - 1], -1);  // the reserved int
    const std::size_t sizes[] = {3, 3, 18, 6, 6, 6, 2, 0};
    for (std::size_t i = 0; i < values.vectors.size(); ++i)
        EXPECT_EQ(values.vectors[i].size(), sizes[i]) << i;
    EXPECT_EQ(values.vectors[kListTopAnswers], (std::vector<int>{2, 6, 9}));
    EXPECT_EQ(values.vectors[kListBottomAnswers], (std::vector<int>{3, 5, 8}));

    TiXmlElement element("user_data");
    EXPECT_TRUE(Level().SaveLevelState(&element));
    EXPECT_EQ(element.Attribute("state"), nullptr);
    EXPECT_FALSE(Level().SaveLevelState(nullptr));
    EXPECT_FALSE(Level().LoadLevelState(nullptr));
}

TEST_F(SmithySaveTest, RoundTripGivesTheSameValues) {
    OpenBoard();
    LockLevers(2);
    PressCell(CellOf(0, 0));
    ASSERT_TRUE(WaitForRest());
    Level().CancelDialog();
    PressCell(CellOf(1, 1));
    ASSERT_TRUE(WaitForRest());
    const SmithySave before = Saved();
    Restore(before);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Scene::kModeBoard);
    const SmithySave after = Saved();
    EXPECT_EQ(after.ints, before.ints);
    EXPECT_EQ(after.vectors, before.vectors);
}

// The hand-written save reopens the board where it was: locks, spinners, tally, glow; the
// lever saved on its way rests at its notch.
TEST_F(SmithySaveTest, HandWrittenSaveReopensTheBoard) {
    Restore(HandWrittenSave());
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Scene::kModeBoard);
    EXPECT_EQ(Level().GetLever(3).state, SmithyLever::kLocked);
    EXPECT_EQ(Level().GetLever(5).state, SmithyLever::kLocked);
    EXPECT_EQ(Level().GetLever(0).state, SmithyLever::kIdle);
    EXPECT_EQ(Level().GetLever(0).currentNotch, 2);
    const PointF lever0 = Level().GetAniObject(Level().GetLever(0).object)->GetPosition();
    EXPECT_FLOAT_EQ(lever0.x, 363.0f);
    EXPECT_FLOAT_EQ(lever0.y, 155.0f);
    EXPECT_EQ(Level().GetMatchedList(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Level().GetMatchedCount(), 2);
    EXPECT_EQ(Level().GetTallyRow(0)[1], 2);
    EXPECT_EQ(Level().GetTallyCount(1), 1);
    EXPECT_TRUE(Level().IsFiredUp());
    EXPECT_EQ(Level().GetGlowIndex(), 5);
    // The board takes presses at once: lever 1 locks.
    SetEvent(u"start_dialog", 1);
    Pass();
    PressCell(CellOf(1, 1));
    ASSERT_TRUE(WaitForRest());
    EXPECT_EQ(Level().GetLever(1).state, SmithyLever::kLocked);
    EXPECT_EQ(Level().GetMatchedCount(), 3);
}

TEST_F(SmithySaveTest, MouldReadyShowsItsSteamAgain) {
    const struct {
        int formIsReady;
        bool steam;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        Restore(HandWrittenSave(), [&] { SetEvent(u"form_is_ready", c.formIsReady); });
        ParticleSystem2d* steam = Level().GetParticleSystem(Level().GetMouldSteam());
        ASSERT_NE(steam, nullptr);
        EXPECT_EQ(steam->IsRunning(), c.steam) << c.formIsReady;
    }
}

// "survey_end_now" 1 opens the survey's end screen; its button saves and ends the game.
TEST_F(SmithySaveTest, SurveyStageSavesAndEndsTheGame) {
    Restore(HandWrittenSave(), [&] { SetEvent(u"survey_end_now", 1); });
    ASSERT_EQ(Level().GetMode(), Scene::kModeSurvey);
    const std::filesystem::path profileSave = m_host.UserFolder("Vorrel Demo") / "profile1.xml";
    std::filesystem::remove(profileSave);
    Pass();
    Level().OnLButtonDown(300, 300, 1);
    EXPECT_TRUE(m_host.Game().IsRunning());
    EXPECT_FALSE(std::filesystem::exists(profileSave));
    Level().OnMouseMove(511, 350, 0);
    Level().OnLButtonDown(511, 350, 1);
    EXPECT_TRUE(Level().GetSurvey().WasClicked());
    EXPECT_FALSE(m_host.Game().IsRunning());
    EXPECT_EQ(m_host.Game().GetExitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(profileSave));
}

// The comics' own save restarts a comics before the level's values are read; a comics mode with
// none running would draw nothing for ever, so the smithy goes on in the room.
TEST_F(SmithySaveTest, AComicsModeGoesOnOnlyWithItsComics) {
    for (const int mode : {Scene::kModeStartComics, Scene::kModeFinishComics}) {
        for (const bool running : {false, true}) {
            SCOPED_TRACE(testing::Message() << mode << (running ? " with its comics" : ""));
            SmithySave save = HandWrittenSave();
            save.ints[kSaveMode] = mode;
            Restore(save, [&] {
                if (running)
                    Level().PlayComicsByValue(level04::kComicsFinish);
            });
            EXPECT_EQ(Level().GetMode(), running ? mode : Scene::kModeRoom);
            EXPECT_EQ(Warnings().size(), running ? 0u : 1u);
        }
    }
}

// A story stage past the use that sets its event, with the event still before it: the ladder's
// sparkles over a ladder without its planks, the horseshoe's steam over a shut bread bin. The
// rest of the save says which is wrong, with one warning: the sparkles always follow the planks;
// the steam follows the bin when the horseshoe is out of it, else it is to come.
TEST_F(SmithySaveTest, AStoryStagePastItsEventIsReconciledWithTheSave) {
    const SmithySave room = Saved();
    CScreenItem* horseshoe = nullptr;
    const struct {
        const char* what;
        int index;
        int saved;
        std::vector<std::pair<const char16_t*, int>> events;
        int horseshoeItemState;
        int restored;
        std::vector<std::pair<const char16_t*, int>> eventsAfter;
    } cases[] = {
        {"sparkles over a mended ladder", kSaveFocusStage, 3, {{u"lestniza_state", 2}}, 0, 3, {{u"lestniza_state", 2}}},
        {"sparkles over a bare ladder",
         kSaveFocusStage,
         3,
         {{u"lestniza_state", 0}},
         0,
         3,
         {{u"lestniza_state", 2}, {u"collect_planki_all", 1}}},
        {"sparkles begun, the reminder due",
         kSaveFocusStage,
         1,
         {{u"lestniza_state", Scene::kLadderReminderDue}},
         0,
         1,
         {{u"lestniza_state", 2}, {u"collect_planki_all", 1}}},
        {"no sparkles over a bare ladder",
         kSaveFocusStage,
         0,
         {{u"lestniza_state", 0}},
         0,
         0,
         {{u"lestniza_state", 0}}},
        {"horseshoe taken from an open bin",
         kSaveHorseshoe,
         2,
         {{u"xlebniza_state", 1}},
         CScreenItem::kStateCollected,
         2,
         {{u"xlebniza_state", 1}}},
        {"horseshoe taken from a shut bin",
         kSaveHorseshoe,
         2,
         {{u"xlebniza_state", 0}},
         CScreenItem::kStateCollected,
         2,
         {{u"xlebniza_state", 1}}},
        {"steam blown, the horseshoe out of a shut bin",
         kSaveHorseshoe,
         1,
         {{u"xlebniza_state", 0}},
         CScreenItem::kStateActive,
         1,
         {{u"xlebniza_state", 1}}},
        {"steam blown, the horseshoe still in a shut bin",
         kSaveHorseshoe,
         0,
         {{u"xlebniza_state", 0}},
         CScreenItem::kStateNotActive,
         -1,
         {{u"xlebniza_state", 0}}},
        {"no steam by a shut bin", kSaveHorseshoe, -1, {{u"xlebniza_state", 0}}, 0, -1, {{u"xlebniza_state", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmithySave save = room;
        save.ints[static_cast<std::size_t>(c.index)] = c.saved;
        Restore(save, [&] {
            for (const auto& [name, value] : c.events)
                SetEvent(name, value);
            horseshoe = Level().FindItem(level04::kItemPodkova, -1, false);
            ASSERT_NE(horseshoe, nullptr);
            horseshoe->state = c.horseshoeItemState;
        });
        EXPECT_EQ(c.index == kSaveFocusStage ? Level().GetFocusStage() : Level().GetHorseshoeStage(), c.restored);
        for (const auto& [name, value] : c.eventsAfter)
            EXPECT_EQ(Event(name), value) << Utf8FromWide(name);
        const bool reconciled = c.restored != c.saved || Event(c.events[0].first) != c.events[0].second;
        ASSERT_EQ(Warnings().size(), reconciled ? 1u : 0u);
        if (reconciled) {
            EXPECT_EQ(Warnings()[0].rfind("warning: smithy save: ", 0), 0u) << Warnings()[0];
        }
    }
}

// The ladder already mended to the look, its event damaged back to before the planks: a click on
// it once ran its use again and locked the scene with no action left to end (the look did not
// change). Now it finds the ladder mended, and the scene stays the player's.
TEST_F(SmithySaveTest, AClickOnTheMendedLadderKeepsTheSceneThePlayers) {
    SmithySave save = Saved();
    save.ints[kSaveFocusStage] = 3;
    Restore(save, [&] {
        SetEvent(u"start_dialog", 1);
        EAniObject* ladder =
            Level().GetAniObject(Level().GetContactObjectAniId(u"id_co_lestniza", Level().GetRootScreen()));
        ASSERT_NE(ladder, nullptr);
        ladder->PlayAnimation(1, -1);
    });
    Pass();
    ASSERT_TRUE(Level().IsInteractionAllowed());
    Level().OnLButtonDown(325, 400, 1);
    PassFor(6000);
    EXPECT_TRUE(Level().IsInteractionAllowed());
    EXPECT_EQ(Event(u"lestniza_state"), 2);
}

// Restored values that would index past the board's tables are reset, each with a line on
// stderr; the matched entries are rebuilt from the locked levers.
TEST_F(SmithySaveTest, RestoredValuesAreChecked) {
    const struct {
        const char* what;
        std::function<void(SmithySave&)> damage;
        std::function<void(Level004Scene_Kuznica&)> check;
    } cases[] = {
        {"lever notch", [](SmithySave& s) { s.ints[kSaveFirstLever + 9] = 7; },
         [](Level004Scene_Kuznica& l) { EXPECT_EQ(l.GetLever(4).currentNotch, 1); }},
        {"lever locked off its notch", [](SmithySave& s) { s.ints[kSaveFirstLever + 8] = 2; },
         [](Level004Scene_Kuznica& l) {
             EXPECT_EQ(l.GetLever(4).state, SmithyLever::kIdle);
             EXPECT_EQ(l.GetMatchedCount(), 2);
         }},
        {"matched levers rebuilt",
         [](SmithySave& s) {
             s.vectors[kListMatched] = {0, 9, 0, 4};
         },
         [](Level004Scene_Kuznica& l) {
             EXPECT_EQ(l.GetMatchedList(), (std::vector<int>{0, 1}));
             EXPECT_EQ(l.GetMatchedCount(), 2);
         }},
        {"last match", [](SmithySave& s) { s.ints[kSaveLastMatch] = 6; },
         [](Level004Scene_Kuznica& l) { EXPECT_EQ(l.GetLastMatch(), -1); }},
        {"board state", [](SmithySave& s) { s.ints[kSaveBoardState] = 3; },
         [](Level004Scene_Kuznica& l) { EXPECT_EQ(l.GetBoardState(), Scene::kBoardReady); }},
        {"glow index", [](SmithySave& s) { s.ints[kSaveGlowIndex] = 38; },
         [](Level004Scene_Kuznica& l) { EXPECT_EQ(l.GetGlowIndex(), 1); }},
        {"mode", [](SmithySave& s) { s.ints[kSaveMode] = 6; },
         [](Level004Scene_Kuznica& l) { EXPECT_EQ(l.GetMode(), Scene::kModeRoom); }},
        {"tally count",
         [](SmithySave& s) {
             s.vectors[kListTallyCounts] = {7, -1};
         },
         [](Level004Scene_Kuznica& l) {
             EXPECT_EQ(l.GetTallyCount(0), 0);
             EXPECT_EQ(l.GetTallyCount(1), 0);
         }},
    };
    for (const auto& c : cases) {
        SmithySave save = HandWrittenSave();
        c.damage(save);
        Restore(save);
        EXPECT_FALSE(Warnings().empty()) << c.what;
        for (const std::string& line : Warnings())
            EXPECT_NE(line.find("smithy save"), std::string::npos) << c.what << ": " << line;
        c.check(Level());
    }
}

} // namespace
} // namespace level04test
