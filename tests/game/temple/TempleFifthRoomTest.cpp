// The fifth room: statuettes picked up, put down and swapped, the completion check, the carry
// cancelled, the automatic solution, the sarcophagus's timing and values from saves.
#include "engine/core/InputState.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/Button.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/temple/TempleStoryEnv.h"

#include <tinyxml.h>

#include <array>
#include <string>

namespace templetest {
namespace {

constexpr std::array<const char16_t*, 5> kHome{u"cobj_00__4", u"cobj_01__4", u"cobj_02__4", u"cobj_03__4",
                                               u"cobj_04__4"};
constexpr std::array<const char16_t*, 5> kStanding{u"cobj_08__4", u"cobj_07__4", u"cobj_05__4", u"cobj_06__4",
                                                   u"cobj_09__4"};
constexpr std::array<const char16_t*, 5> kPostament{u"cobj_12__4", u"cobj_13__4", u"cobj_14__4", u"cobj_15__4",
                                                    u"cobj_16__4"};

std::u16string StatuetteEvent(int k) {
    return u"room5_statuetka" + std::u16string(1, static_cast<char16_t>(u'0' + k)) + u"_state";
}
std::u16string PostamentEvent(int p) {
    return u"room5_postament" + std::u16string(1, static_cast<char16_t>(u'0' + p)) + u"_state";
}

class TempleFifthRoomTest : public TempleStoryTest {
protected:
    void BuildFifthRoom() {
        ASSERT_TRUE(Build(CLevel10_Temple::kModeFifthRoomStart));
        ASSERT_TRUE(ArriveAt(u"id_room5"));
        Temple().CancelDialog();
        ASSERT_EQ(Temple().GetSarcophagusState(), -1);
    }
    // What the home statuette's use record does, then the click's hook.
    void PickUp(int k) {
        SetEvent(StatuetteEvent(k).c_str(), 1);
        SetEvent(u"room5_taked_obj", k);
        Temple().Use(kHome[static_cast<std::size_t>(k - 1)]);
    }
    void PutOn(int p) { Temple().Use(kPostament[static_cast<std::size_t>(p - 1)]); }
    int Statuette(int k) { return Event(StatuetteEvent(k).c_str()); }
    int Postament(int p) { return Event(PostamentEvent(p).c_str()); }
    // Statuette k is drawn standing within postament p's width.
    ::testing::AssertionResult StandsOn(int k, int p) {
        const EAniObject* standing = Temple().GetAniObject(Object(kStanding[static_cast<std::size_t>(k - 1)]));
        const EAniObject* postament = Temple().GetAniObject(Object(kPostament[static_cast<std::size_t>(p - 1)]));
        if (!standing || !postament)
            return ::testing::AssertionFailure() << "no object";
        const platform::gfx::Rect figure = standing->GetFrameRect();
        const platform::gfx::Rect base = postament->GetFrameRect();
        if (standing->IsVisible() && figure.right > figure.left && figure.left >= base.left &&
            figure.right <= base.right)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "statuette " << k << " at " << figure.left << ".." << figure.right
                                             << ", postament " << p << " at " << base.left << ".." << base.right;
    }
    std::array<int, 5> Postaments() {
        std::array<int, 5> values{};
        for (int p = 1; p <= 5; ++p)
            values[static_cast<std::size_t>(p - 1)] = Postament(p);
        return values;
    }
};

TEST_F(TempleFifthRoomTest, EnteringTheUnsolvedRoomMakesItAMinigame) {
    BuildFifthRoom();
    EXPECT_TRUE(Temple().IsMinigameMode());
    EXPECT_EQ(Event(u"room5_ingame_now"), 1);
    EXPECT_EQ(Event(u"room5_first_help"), 1);
    // The skip's charge runs on from the first entry, also across a visit to the red room.
    PassFor(200);
    const int charging = Temple().GetChargeStart();
    ASSERT_NE(charging, -1);
    for (const char16_t* screen : {u"id_room4", u"id_room5"}) {
        Temple().GoToScreen(screen, -1, nullptr, false, false);
        ASSERT_TRUE(ArriveAt(screen));
    }
    Temple().CancelDialog();
    EXPECT_EQ(Temple().GetChargeStart(), charging);
    // Mouse moves carry the statuette only once the room has been entered.
    PickUp(3);
    const int carried = Temple().GetDraggedStatuette();
    ASSERT_NE(carried, -1);
    Temple().Follow(300, 200);
    EXPECT_EQ(Temple().GetAniObject(carried)->GetPosition().x, 300.0f);
    Temple().SetRoomFiveActive(false);
    Temple().Follow(100, 100);
    EXPECT_EQ(Temple().GetAniObject(carried)->GetPosition().x, 300.0f);
}

// The room's help line takes the scene's input like every line. A press on the side panel's
// buttons drops it without its end; the room gives the input back as when the line is read, or
// the statuettes would take nothing and Back would leave for the red room with no input there.
TEST_F(TempleFifthRoomTest, ALineDroppedByTheSidePanelsButtonsGivesTheRoomBack) {
    const struct {
        const char* what;
        bool onSkip; // else HELP again
    } cases[] = {
        {"HELP again", false},
        {"the charging SKIP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuildFifthRoom();
        Temple().ShowMinigameHelp();
        ASSERT_TRUE(Temple().IsDialogRunning());
        ASSERT_FALSE(Temple().IsInteractive());
        const int handle =
            c.onSkip ? Temple().EMinigameHelpScene::GetSkipButton() : Temple().EMinigameHelpScene::GetHelpButton();
        auto* button = dynamic_cast<EButton*>(Temple().GetAniObject(handle));
        ASSERT_NE(button, nullptr);
        const platform::gfx::Rect area = button->GetScreenRect();
        const int x = (area.left + area.right) / 2;
        const int y = (area.top + area.bottom) / 2;
        ASSERT_TRUE(Temple().IsPointOnButtons(x, y));
        GlobalInputState().OnMouseMove(x, y);
        Temple().OnMouseMove(x, y, 0);
        Temple().OnLButtonDown(x, y, 1);
        Temple().OnLButtonUp(x, y, 0);
        EXPECT_FALSE(Temple().IsDialogRunning());
        EXPECT_TRUE(Temple().IsInteractive());
        EXPECT_TRUE(Temple().IsInteractionAllowed());
    }
}

TEST_F(TempleFifthRoomTest, StatuettesArePickedUpPutDownAndSwapped) {
    BuildFifthRoom();
    // The panel's help waits while a statuette is in the hand.
    const auto* help = dynamic_cast<const EButton*>(Temple().GetObject(Temple().EMinigameHelpScene::GetHelpButton()));
    ASSERT_NE(help, nullptr);
    PickUp(3);
    EXPECT_EQ(Temple().GetStatuetteName(), u"room5_statuetka3_state");
    EXPECT_EQ(Temple().GetDraggedStatuette(), Object(u"cobj_02__4"));
    EXPECT_FALSE(Temple().IsCursorVisible());
    EXPECT_FALSE(help->IsEnabled());
    PutOn(1);
    EXPECT_EQ(Postament(1), 13);
    EXPECT_EQ(Statuette(3), 2);
    EXPECT_EQ(Event(u"room5_taked_obj"), 0);
    EXPECT_EQ(Temple().GetDraggedStatuette(), -1);
    EXPECT_TRUE(Temple().IsCursorVisible());
    EXPECT_TRUE(help->IsEnabled());
    EXPECT_FALSE(Visible(u"cobj_02__4"));
    EXPECT_TRUE(Visible(u"cobj_05__4"));
    EXPECT_TRUE(StandsOn(3, 1));
    // Statuette 2 put where 3 stands: 3 comes back into the hand.
    PickUp(2);
    PutOn(1);
    EXPECT_EQ(Postament(1), 12);
    EXPECT_TRUE(StandsOn(2, 1));
    EXPECT_EQ(Statuette(2), 2);
    EXPECT_EQ(Statuette(3), 1);
    EXPECT_EQ(Event(u"room5_taked_obj"), 3);
    EXPECT_EQ(Temple().GetStatuetteName(), u"room5_statuetka3_state");
    EXPECT_EQ(Temple().GetDraggedStatuette(), Object(u"cobj_02__4"));
    EXPECT_TRUE(Visible(u"cobj_02__4"));
    EXPECT_FALSE(Visible(u"cobj_05__4"));
    EXPECT_FALSE(Temple().IsCursorVisible());
    // Taken off an occupied postament with nothing else in hand.
    PutOn(2);
    EXPECT_EQ(Postament(2), 13);
    EXPECT_TRUE(StandsOn(3, 2));
    PutOn(2);
    EXPECT_EQ(Postament(2), 0);
    EXPECT_EQ(Statuette(3), 1);
    EXPECT_EQ(Event(u"room5_taked_obj"), 3);
    // A home statuette whose use record did not take it is not the puzzle's.
    const int before = Temple().GetDraggedStatuette();
    Temple().Use(u"cobj_04__4");
    EXPECT_EQ(Temple().GetDraggedStatuette(), before);
}

TEST_F(TempleFifthRoomTest, OnlyTheRightArrangementOpensTheSarcophagus) {
    const struct {
        std::array<int, 5> statuetteOnPostament;
        bool right;
    } cases[] = {
        {{3, 2, 5, 1, 4}, true},  {{2, 3, 5, 1, 4}, false}, {{3, 2, 5, 4, 1}, false},
        {{1, 2, 3, 4, 5}, false}, {{4, 1, 5, 2, 3}, false},
    };
    for (const auto& c : cases) {
        BuildFifthRoom();
        for (int p = 1; p <= 5; ++p) {
            PickUp(c.statuetteOnPostament[static_cast<std::size_t>(p - 1)]);
            // Four postaments occupied are not checked.
            EXPECT_EQ(Temple().GetSarcophagusState(), -1);
            PutOn(p);
        }
        EXPECT_EQ(Temple().GetSarcophagusState(), c.right ? 0 : -1) << c.statuetteOnPostament[0];
        EXPECT_EQ(Dialog(), c.right ? u"" : u"id_dlg_room5_bad_combo") << c.statuetteOnPostament[0];
        if (c.right) {
            EXPECT_FALSE(Temple().IsInteractive());
        }
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(Statuette(k), 2) << k;
    }
}

// Four statuettes in their right places and the fifth postament's value: only a value above 10
// counts as occupied and lets the check run.
TEST_F(TempleFifthRoomTest, APostamentCountsAsOccupiedOnlyAboveTen) {
    const struct {
        int fifth;
        int sarcophagus;
        const char16_t* dialog;
    } cases[] = {{10, -1, u""}, {11, -1, u"id_dlg_room5_bad_combo"}, {14, 0, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fifth);
        BuildFifthRoom();
        const int right[] = {3, 2, 5, 1};
        for (int p = 1; p <= 4; ++p) {
            SetEvent(StatuetteEvent(right[p - 1]).c_str(), 2);
            SetEvent(PostamentEvent(p).c_str(), 10 + right[p - 1]);
        }
        SetEvent(PostamentEvent(5).c_str(), c.fifth);
        // Picking statuette 4 up is a click the puzzle takes: the check follows it.
        PickUp(4);
        EXPECT_EQ(Temple().GetSarcophagusState(), c.sarcophagus);
        EXPECT_EQ(Dialog(), c.dialog);
    }
}

TEST_F(TempleFifthRoomTest, ASwapThatFillsTheLastPostamentIsCheckedAtOnce) {
    BuildFifthRoom();
    const std::array<int, 5> wrong{2, 3, 5, 1, 4};
    for (int p = 1; p <= 5; ++p) {
        PickUp(wrong[static_cast<std::size_t>(p - 1)]);
        PutOn(p);
    }
    Temple().CancelDialog();
    // 2 lifted from postament 1 and put on 2 brings 3 into the hand; 3 on postament 1 completes it.
    PutOn(1);
    EXPECT_EQ(Postament(1), 0);
    PutOn(2);
    EXPECT_EQ(Event(u"room5_taked_obj"), 3);
    EXPECT_EQ(Temple().GetSarcophagusState(), -1);
    PutOn(1);
    EXPECT_EQ(Postaments(), (std::array<int, 5>{13, 12, 15, 11, 14}));
    EXPECT_EQ(Temple().GetSarcophagusState(), 0);
}

TEST_F(TempleFifthRoomTest, CancellingPutsTheStatuetteBackHome) {
    BuildFifthRoom();
    Temple().SetCursorVisible(false, true);
    Temple().Cancel(10, 10);
    EXPECT_FALSE(Temple().IsCursorVisible()); // nothing in hand: nothing changes
    const PointF home = Temple().GetStatuetteHomePositions()[3];
    const platform::gfx::Rect drawnAtHome = Temple().GetAniObject(Object(kHome[3]))->GetFrameRect();
    PickUp(4);
    const int carried = Temple().GetDraggedStatuette();
    Temple().Follow(500, 400);
    Temple().Cancel(500, 400);
    const EAniObject* statuette = Temple().GetAniObject(carried);
    EXPECT_EQ(statuette->GetPosition().x, home.x);
    EXPECT_EQ(statuette->GetPosition().y, home.y);
    // Drawn where it stood, not centred on its home point as the carried one is.
    const platform::gfx::Rect drawn = statuette->GetFrameRect();
    EXPECT_EQ(drawn.left, drawnAtHome.left);
    EXPECT_EQ(drawn.top, drawnAtHome.top);
    EXPECT_TRUE(statuette->IsVisible());
    EXPECT_EQ(Statuette(4), 0);
    EXPECT_EQ(Event(u"room5_taked_obj"), 0);
    EXPECT_EQ(Temple().GetDraggedStatuette(), -1);
    EXPECT_EQ(Temple().GetStatuetteName(), u"");
    EXPECT_TRUE(Temple().IsCursorVisible());
    EXPECT_TRUE(CueOn(u"5-я комната - взяли статуэтку"));
}

TEST_F(TempleFifthRoomTest, TheSkipSolvesWhateverStandsWhere) {
    BuildFifthRoom();
    PickUp(1);
    PutOn(1);
    PickUp(5);
    Temple().SolveStatuettePuzzle();
    EXPECT_EQ(Postaments(), (std::array<int, 5>{13, 12, 15, 11, 14}));
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(Statuette(k), 2) << k;
        EXPECT_FALSE(Visible(kHome[static_cast<std::size_t>(k - 1)])) << k;
    }
    for (int p = 1; p <= 5; ++p)
        EXPECT_TRUE(StandsOn(Postament(p) - 10, p));
    EXPECT_EQ(Event(u"room5_taked_obj"), 0);
    EXPECT_EQ(Temple().GetDraggedStatuette(), -1);
    EXPECT_EQ(Temple().GetSarcophagusState(), 0);
}

TEST_F(TempleFifthRoomTest, TheSkipButtonSolvesTheRoomOnlyWhileItIsPlayed) {
    BuildFifthRoom();
    // Outside the room's play the skip leaves the statuettes alone.
    SetEvent(u"room5_ingame_now", 0);
    EXPECT_EQ(Temple().SkipMinigame(1.0f), 1);
    EXPECT_EQ(Postaments(), (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Temple().GetSarcophagusState(), -1);

    SetEvent(u"room5_ingame_now", 1);
    EXPECT_EQ(Temple().SkipMinigame(1.0f), 1);
    EXPECT_EQ(Postaments(), (std::array<int, 5>{13, 12, 15, 11, 14}));
    EXPECT_EQ(Temple().GetSarcophagusState(), 0);

    // Once the sarcophagus has begun to open, a second skip does not start it over.
    const std::uint32_t start = Now();
    FrameAt(start);
    FrameAt(start + 2501);
    ASSERT_EQ(Temple().GetSarcophagusState(), 1);
    SetEvent(u"room5_ingame_now", 1);
    Temple().SkipMinigame(1.0f);
    EXPECT_EQ(Temple().GetSarcophagusState(), 1);
}

TEST_F(TempleFifthRoomTest, TheSarcophagusOpensInItsTimedSteps) {
    BuildFifthRoom();
    Temple().SolveStatuettePuzzle();
    const std::uint32_t start = Now();
    FrameAt(start);
    const struct {
        std::uint32_t after;
        int state;
    } steps[] = {{2500, 0}, {2501, 1}};
    for (const auto& step : steps) {
        FrameAt(start + step.after);
        EXPECT_EQ(Temple().GetSarcophagusState(), step.state) << step.after;
    }
    ASSERT_TRUE(PassUntil([&] { return Temple().GetSarcophagusState() == 21; }, 1000));
    // The wait starts on the frame after the fade has ended.
    const std::uint32_t fadeEnd = Now();
    FrameAt(fadeEnd);
    FrameAt(fadeEnd + 1000);
    EXPECT_EQ(Temple().GetSarcophagusState(), 21);
    FrameAt(fadeEnd + 1001);
    EXPECT_EQ(Temple().GetSarcophagusState(), 2);
    // Opened, it stays open while the room fades; an open inventory is put away at the hand-back.
    ASSERT_TRUE(PassUntil([&] { return Temple().GetSarcophagusState() == 3; }, 10000));
    const EAniObject* sarcophagus = Temple().GetAniObject(Object(u"spr_ani_00__4"));
    ASSERT_NE(sarcophagus, nullptr);
    EXPECT_EQ(sarcophagus->GetCurrentFrame(), sarcophagus->GetFrameCount() - 1);
    Temple().SetInventoryOpenNow(true);
    ASSERT_TRUE(PassUntil([&] { return Temple().GetSarcophagusState() == 5; }, 10000));
    EXPECT_FALSE(Temple().IsInventoryOpen());
    EXPECT_EQ(Event(u"unlock_rychag_in_room5"), 1);
    EXPECT_FALSE(Temple().IsMinigameMode());
    EXPECT_TRUE(Temple().IsInteractive());
    CScreenItem* key = Temple().FindItemById(u"kit_02", 1, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->state, CScreenItem::kStateActive);
    EXPECT_FALSE(key->locked);
    // The opened room's fire goes out once the player leaves it.
    Services().Clear();
    Temple().GoToScreen(u"id_room4", -1, nullptr, false, false);
    EXPECT_TRUE(Services().Stopped(u"5-я комната - огонь горит"));
}

TEST_F(TempleFifthRoomTest, StatuetteNumbersFromASaveOutsideOneToFiveAreRefused) {
    // Values up to 10 on a postament are empty ones: nothing to take off, nothing to swap out.
    const struct {
        int carried;
        int onPostament1;
        int after;
    } cases[] = {{7, 0, 0}, {-2, 0, 0}, {0, 16, 16}, {0, 9, 9}, {0, 10, 10}, {3, 21, 21}, {3, 10, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "carried " << c.carried << ", postament " << c.onPostament1);
        BuildFifthRoom();
        SetEvent(u"room5_taked_obj", c.carried);
        SetEvent(u"room5_postament1_state", c.onPostament1);
        ::testing::internal::CaptureStderr();
        PutOn(1);
        Temple().Cancel(5, 5);
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        const bool bad = c.carried < 0 || c.carried > 5 || c.onPostament1 > 15;
        EXPECT_EQ(warnings.find("is not 1 to 5") != std::string::npos, bad) << warnings;
        EXPECT_EQ(Postament(1), c.after);
    }
}

TEST_F(TempleFifthRoomTest, AStatuetteInHandAfterALoadCanStillBePutDownOrCancelled) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "put down");
        [&] {
            BuildFifthRoom();
            PickUp(2);
            TiXmlElement saved("level");
            ASSERT_TRUE(Temple().SaveLevelState(&saved));
            BuildFifthRoom();
            // The events come back with the level's store, "room5_taked_obj" among them.
            SetEvent(StatuetteEvent(2).c_str(), 1);
            SetEvent(u"room5_taked_obj", 2);
            ASSERT_TRUE(Temple().LoadLevelState(&saved));
            EXPECT_EQ(Temple().GetStatuetteName(), u"room5_statuetka2_state");
            if (cancel) {
                Temple().Cancel(5, 5);
                EXPECT_EQ(Statuette(2), 0);
            } else {
                PutOn(4);
                EXPECT_EQ(Statuette(2), 2);
                EXPECT_EQ(Postament(4), 12);
            }
            EXPECT_EQ(Event(u"room5_taked_obj"), 0);
        }();
    }
}

} // namespace
} // namespace templetest
