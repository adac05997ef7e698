// The temple's answers to its minigames' results, its tweener and its timers: the progress a
// solved minigame leaves, the room it returns to and what that room's entry does with it.
#include "engine/scene/AniObject.h"
#include "engine/scene/Button.h"
#include "tests/game/temple/TempleLevelTestEnv.h"

namespace templetest {
namespace {

TEST_F(TempleLevelTest, ASolvedRoomMinigameLeadsBackToItsRoom) {
    const struct {
        int start;
        const char16_t* solvedEvent;
        int pending;
        const char16_t* room;
        int levelStateAfter;  // after the entry and the fade-in
        int interactiveAfter; // -1: as the fade-in leaves it
    } cases[] = {
        {CLevel10_Temple::kModeBlue, u"minigame_blue", 1, u"id_room", 4, -1},
        {CLevel10_Temple::kModeGreen, u"minigame_green", 3, u"id_room3", 16, 0},
        // The fade-in gives the red room back; its cursor stays hidden (below).
        {CLevel10_Temple::kModeRed, u"minigame_red", 11, u"id_room4", 50, -1},
        {CLevel10_Temple::kModeSpiders, u"minigame_spiders", 5, u"id_room3", 37, -1},
    };
    for (const auto& c : cases) {
        [&] {
            ASSERT_TRUE(Build(c.start)) << c.start;
            const int number = c.start - 1;
            EXPECT_EQ(Minigame(number).PublishCode(kMinigameFinished), 1) << c.start;
            EXPECT_EQ(Event(c.solvedEvent), 2) << c.start;
            EXPECT_EQ(Temple().GetPendingRoomStep(), c.pending) << c.start;
            // The red minigame's end keeps the player's hand until its room takes over.
            if (c.start == CLevel10_Temple::kModeRed) {
                EXPECT_FALSE(Temple().IsInteractive());
                EXPECT_FALSE(Temple().IsCursorVisible());
            }
            ASSERT_TRUE(PassUntil([&] { return Temple().GetPendingRoomStep() == -1; }, 3000)) << c.start;
            EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom) << c.start;
            EXPECT_FALSE(Temple().IsMinigameMode()) << c.start;
            ASSERT_TRUE(ArriveAt(c.room)) << c.start;
            PassFor(600);
            EXPECT_EQ(Event(u"level_state"), c.levelStateAfter) << c.start;
            if (c.interactiveAfter != -1) {
                EXPECT_EQ(Temple().IsInteractive(), c.interactiveAfter == 1) << c.start;
            }
            // The pedestal's rise gives the red room's hand back.
            if (c.start == CLevel10_Temple::kModeRed) {
                EXPECT_FALSE(Temple().IsCursorVisible());
            }
            // A code the room minigames do not send is not the temple's.
            EXPECT_EQ(Minigame(number).PublishCode(kMinigameCoverClosed), 0) << c.start;
        }();
    }
}

TEST_F(TempleLevelTest, TheRedRoomOpensItsSluiceOnTheWayBack) {
    ASSERT_TRUE(Build(CLevel10_Temple::kModeRed));
    // The old device's cover glows while the minigame runs; it goes out at once.
    const int cover = Temple().GetContactObjectAniId(u"cobj_00__3", Temple().GetCurrentScreen());
    ASSERT_NE(Temple().GetAniObject(cover), nullptr);
    Temple().GetAniObject(cover)->SetAlpha(255);
    Minigame(3).PublishCode(kMinigameFinished);
    ASSERT_TRUE(PassUntil([&] { return Temple().GetPendingRoomStep() == -1; }, 3000));
    EXPECT_TRUE(CueOn(u"красная комната - внизу раскрывается шлюз"));
    const int lock = Temple().GetContactObjectAniId(u"spr_ani_03__3", Temple().GetCurrentScreen());
    ASSERT_NE(lock, -1);
    EXPECT_EQ(Temple().GetAniObject(lock)->GetLoopCount(), 1);
    EXPECT_TRUE(Temple().GetAniObject(lock)->GetHoldLastFrame());
    PassFor(100);
    EXPECT_EQ(Temple().GetAniObject(cover)->GetAlpha(), 0);
}

TEST_F(TempleLevelTest, TheLastMinigameTalksToTheTempleThroughItsEvents) {
    ASSERT_TRUE(Build(CLevel10_Temple::kModeLast));
    StandInMinigame& last = Minigame(5);
    ASSERT_EQ(last.Count(kMinigameStart), 1);
    // The panel's buttons wait for the briefing.
    const auto* help = dynamic_cast<const EButton*>(Temple().GetObject(Temple().EMinigameHelpScene::GetHelpButton()));
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->IsEnabled());
    // Its cover closed: it is told to go on while it still publishes.
    last.PublishCode(kMinigameCoverClosed);
    ASSERT_EQ(last.Count(kMinigameStart), 2);
    EXPECT_TRUE(last.messages.back().duringPublish);
    EXPECT_EQ(last.messages.back().parameter, 0);
    // Codes 0 and 4 are not listened to.
    EXPECT_EQ(last.PublishCode(kMinigameFinished), 0);
    EXPECT_EQ(last.PublishCode(kMinigameLastStarted), 0);
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeLast);
    EXPECT_EQ(Event(u"minigame_last"), 0);
    // The briefing gone: its help, the hand and the panel back.
    EXPECT_FALSE(Temple().IsCursorVisible());
    last.PublishCode(kMinigameBriefingGone);
    EXPECT_EQ(Dialog(), u"id_dlg_minigame_last_help");
    EXPECT_EQ(Event(u"dlg_first_say_in_last_minigame"), 1);
    EXPECT_TRUE(Temple().IsCursorVisible());
    EXPECT_TRUE(help->IsEnabled());
    EXPECT_TRUE(Temple().IsHintStarted());
    // Solved: the portal's platform state, back to the blue room and the finish comics there.
    EXPECT_EQ(last.PublishCode(CLevel10_Temple::kLastMinigameSolved), 1);
    EXPECT_EQ(Event(u"minigame_last"), 2);
    EXPECT_EQ(Event(u"portal_platform_state"), 5);
    ASSERT_TRUE(PassUntil([&] { return Temple().GetLevelMode() == CLevel10_Temple::kModeComics; }, 3000));
    EXPECT_EQ(Event(u"portal_platform_state"), 6);
    EXPECT_EQ(Temple().GetComicsState(), 3);
    EXPECT_TRUE(Temple().IsComicsPlaying());
    EXPECT_FALSE(Temple().IsMinigameMode());
}

TEST_F(TempleLevelTest, TheTweenerEndsTheLatchOnlyAfterTheLatchFlash) {
    for (const int flashMode : {0, 2}) {
        SCOPED_TRACE(flashMode);
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().SetFlashMode(flashMode);
            SetEvent(u"level_state", 12);
            Temple().GetLevelCues().Play(u"зеленая комната - поднялась задвижка");
            const auto& flashes = Temple().GetElectricToSheet();
            for (const int flash : flashes)
                Temple().GetAniObject(flash)->SetScale(2.0f, 3.0f);
            event_system::CEvent done(data_tween::CDataTweener::kEventAllDone);
            EXPECT_EQ(Temple().GetTweener().Publish(&Temple().GetTweener(), &done), 1);
            EXPECT_FLOAT_EQ(Temple().GetAniObject(flashes[0])->GetScale().x, 1.0f);
            EXPECT_FLOAT_EQ(Temple().GetAniObject(flashes[1])->GetScale().y, 1.0f);
            EXPECT_FLOAT_EQ(Temple().GetAniObject(flashes[2])->GetScale().x, 2.0f);
            EXPECT_EQ(Event(u"level_state"), flashMode == 2 ? 13 : 12) << flashMode;
            EXPECT_EQ(CueOn(u"зеленая комната - поднялась задвижка"), flashMode != 2) << flashMode;
            EXPECT_EQ(Temple().GetAniObject(Temple().GetPortalCrystalAni())->GetHoldLastFrame(), flashMode == 2);
        }();
    }
}

} // namespace
} // namespace templetest
