// The ring lock in the office: presses on and between the annuli, a drag across the angle's
// wrap, latches that follow the ring inside, the result 1500 ms after the release, and the
// result told apart from the comics' events on the one publisher.
#include "engine/audio/SfxItem.h"
#include "engine/core/InputState.h"
#include "engine/scene/Button.h"
#include "engine/scene/Cursor.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level05/Level05Names.h"
#include "tests/game/levels/level05/SheriffTestEnv.h"
#include "tests/game/support/ComicsPages.h"
#include "tests/support/DemoGameTest.h"

#include <array>
#include <cmath>

namespace level05test {
namespace {

class SheriffLockTest : public SheriffTest {
protected:
    void SetUp() override {
        SheriffTest::SetUp();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kModeRoom));
        PassFor(200);
        OpenRingLock();
    }
    float Angle(int ring) { return Level().GetRings()[static_cast<std::size_t>(ring)].angle; }
    bool LatchOpen(int ring) { return Level().GetRings()[static_cast<std::size_t>(ring)].latchOpen; }
    // The latches' pictures as a frame of the lock draws them, rings 0 to 2.
    std::array<int, level05::kRingCount> LatchPictures() {
        testsupport::DrawFrame(m_host.Game().GetSprite(),
                               [&](const SpriteHolder& holder) { Level().MinigameBreakingLockScene::Render(holder); });
        std::array<int, level05::kRingCount> pictures{};
        for (int ring = 0; ring < level05::kRingCount; ++ring)
            pictures[static_cast<std::size_t>(ring)] =
                Level()
                    .GetAniObject(Level().GetRings()[static_cast<std::size_t>(ring)].latchObject)
                    ->GetCurrentAnimation();
        return pictures;
    }
};

TEST_F(SheriffLockTest, OpeningListensToTheLockAndExplains) {
    const EAniObject* cursor = Level().GetAniObject(Level().GetLockCursorObject());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetPivotOffset().x, 24.0f);
    EXPECT_EQ(cursor->GetPivotOffset().y, 50.0f);
    EXPECT_EQ(Event(level05::kEvRingsMinigameState), 1);
    EXPECT_EQ(Event(level05::kEvAyDaDocSay), 1);
    EXPECT_TRUE(Level().IsSubscribedToLock());
    EXPECT_TRUE(Said(level05::kDlgUnlockInstr));
    EXPECT_FALSE(Level().IsInteractive());
}

TEST_F(SheriffLockTest, PressGrabsOnlyInsideAnAnnulus) {
    const struct {
        int dx, dy;
        int ring;
    } presses[] = {
        {74, 0, -1}, {90, 0, 2}, {110, 0, -1}, {0, 140, 1}, {-155, 0, -1}, {0, -190, 0}, {210, 0, -1}, {0, 0, -1},
    };
    for (const auto& press : presses) {
        const int x = level05::kLockCentreX + press.dx;
        const int y = level05::kLockCentreY + press.dy;
        Level().OnLButtonDown2(x, y, 1);
        EXPECT_EQ(Level().GetGrabbedRing(), press.ring) << press.dx << "," << press.dy;
        EXPECT_TRUE(Level().IsLockButtonDown());
        Level().OnLButtonUp(x, y, 0);
        EXPECT_EQ(Level().GetGrabbedRing(), -1);
    }
}

TEST_F(SheriffLockTest, DragAcrossThePointersWrapTurnsTheRingSmoothly) {
    // Ring 0 grabbed left of the centre, just above the horizontal: the pointer's angle is near
    // -pi there and jumps to near +pi below it; the ring follows the small turn.
    Pass();
    const float start = Angle(0);
    Level().OnMouseMove(345, 383, 0);
    Level().OnLButtonDown2(345, 383, 1);
    ASSERT_EQ(Level().GetGrabbedRing(), 0);
    const float grabPointer = Level().GetPointerAngle();
    EXPECT_NEAR(grabPointer, -3.130604f, 1e-4f);
    const int ys[] = {384, 385, 386, 387, 390, 380, 383};
    for (const int y : ys) {
        Level().OnMouseMove(345, y, 1);
        const float pointer = Level().GetPointerAngle();
        const float turned = level05::WrapAngle(Angle(0) - start);
        // The ring turns by the pointer's small turn, reversed, whichever side of the wrap.
        EXPECT_NEAR(turned, -level05::WrapAngle(pointer - grabPointer), 1e-4f) << y;
        EXPECT_LT(std::fabs(turned), 0.06f) << y;
        EXPECT_GE(Angle(0), -level05::kPi) << y;
        EXPECT_LE(Angle(0), level05::kPi) << y;
    }
}

TEST_F(SheriffLockTest, TheTurningSoundStopsOneHundredMsAfterTheLastMove) {
    SoundCueTable& cues = Level().GetLockCues();
    const auto turning = [&] { return cues.Cue(cues.FindCue(level05::kCueRingTurns))->IsPlaying(); };
    // Ring 2 held on its middle radius, right of the centre; each move turns it a little.
    const int x = level05::kLockCentreX + 90;
    Level().OnMouseMove(x, level05::kLockCentreY, 0);
    Level().OnLButtonDown2(x, level05::kLockCentreY, 1);
    ASSERT_EQ(Level().GetGrabbedRing(), 2);
    EXPECT_FALSE(turning());
    int y = level05::kLockCentreY;
    const std::uint32_t base = m_now;
    // (ms after base, a move first, the sound then): the first update after a move arms the wait.
    const struct {
        std::uint32_t ms;
        bool move;
        bool playing;
    } steps[] = {
        {0, true, true}, {100, false, true}, {150, true, true}, {250, false, true}, {251, false, false},
    };
    for (const auto& step : steps) {
        if (step.move)
            Level().OnMouseMove(x, ++y, 1);
        Level().MinigameBreakingLockScene::Update(base + step.ms);
        EXPECT_EQ(turning(), step.playing) << step.ms;
    }
}

TEST_F(SheriffLockTest, LatchFollowsTheRingInside) {
    DragRing(2, Level().GetRingTarget(2));
    EXPECT_TRUE(LatchOpen(2));
    DragRing(1, Level().GetRingTarget(1));
    EXPECT_TRUE(LatchOpen(1));
    // Turning ring 2 away moves ring 1's target: both close, without a sound.
    Services().Clear();
    DragRing(2, Level().GetRingTarget(2) + 0.5f);
    EXPECT_FALSE(LatchOpen(2));
    EXPECT_FALSE(LatchOpen(1));
    EXPECT_TRUE(Services().Cues().empty());
    // Within six degrees opens, beyond stays shut.
    DragRing(2, Level().GetRingTarget(2) + 0.09f);
    EXPECT_TRUE(LatchOpen(2));
    // An open latch shows picture 2 once every latch inside it is open too, else picture 1.
    EXPECT_EQ(LatchPictures(), (std::array<int, 3>{0, 0, 2}));
    DragRing(1, Level().GetRingTarget(1));
    EXPECT_EQ(LatchPictures(), (std::array<int, 3>{0, 2, 2}));
    // A small turn shuts ring 2 and leaves ring 1 within its six degrees.
    DragRing(2, Level().GetRingTarget(2) + 0.12f);
    EXPECT_FALSE(LatchOpen(2));
    EXPECT_TRUE(LatchOpen(1));
    EXPECT_EQ(LatchPictures(), (std::array<int, 3>{0, 1, 0}));
}

// Each latch that opens sparks at its ring for 300 ms, 400 a second; the third one's sound
// comes 500 ms later, and from then on hovering lights no ring.
TEST_F(SheriffLockTest, OpeningLatchesSparkAndTheLastIsHeardLater) {
    DragRing(2, Level().GetRingTarget(2));
    const ParticleSystem2d* sparks = Level().GetParticleSystem(Level().GetRings()[2].sparks);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->GetDuration(), 300);
    EXPECT_EQ(sparks->GetRate(), 400);
    DragRing(1, Level().GetRingTarget(1));
    DragRing(0, Level().GetRingTarget(0));
    ASSERT_TRUE(Level().IsAllOpen());
    SoundCueTable& cues = Level().GetLockCues();
    const CSfxItem* last = cues.Cue(cues.FindCue(level05::kCueAllLatches));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->IsPlaying());
    EXPECT_EQ(MsUntil([&] { return last->IsPlaying(); }), 520u);
    Level().OnMouseMove(level05::kLockCentreX + 90, level05::kLockCentreY, 0);
    EXPECT_EQ(Level().GetHoveredRing(), -1);
}

// A hovered ring's highlight pulses up to full over 500 ms; left, it fades out over 200 ms.
TEST_F(SheriffLockTest, AHoveredRingsHighlightPulsesAndFadesWhenLeft) {
    Pass();
    Level().OnMouseMove(level05::kLockCentreX + 182, level05::kLockCentreY, 0);
    ASSERT_EQ(Level().GetHoveredRing(), 0);
    const EAniObject* highlight = Level().GetAniObject(Level().GetRings()[0].highlightObject);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(MsUntil([&] { return highlight->GetAlpha() == 255; }), 560u);
    Level().OnMouseMove(10, 10, 0);
    EXPECT_EQ(MsUntil([&] { return highlight->GetAlpha() == 0; }), 260u);
}

// The skip fades the rings in at their targets over 500 ms; then a move at (100, 100) opens them.
// The move is the lock's own: a press on the side panel's menu button on its way as the latches
// open still opens the menu.
TEST_F(SheriffLockTest, SkipFadesTheRingsInThenOpensThem) {
    auto* menu = dynamic_cast<EButton*>(Level().GetAniObject(Level().EMinigameHelpScene::GetMainMenuButton()));
    ASSERT_NE(menu, nullptr);
    const platform::gfx::Rect area = menu->GetScreenRect();
    const int x = (area.left + area.right) / 2;
    const int y = (area.top + area.bottom) / 2;
    GlobalInputState().OnMouseMove(x, y);
    Level().OnMouseMove(x, y, 0);
    Pass();
    Level().SkipMinigame(1.0f);
    EXPECT_EQ(Level().GetSolveState(), 1);
    EXPECT_EQ(Level().GetAniObject(Level().GetRings()[0].ringObject)->GetAlpha(), 0);
    PassFor(520);
    ASSERT_EQ(Level().GetSolveState(), 1);
    Level().OnLButtonDown(x, y, 1);
    Level().OnLButtonUp(x, y, 0);
    EXPECT_EQ(MsUntil([&] { return Level().GetSolveState() == 2; }), 40u);
    EXPECT_TRUE(Level().IsAllOpen());
    EXPECT_FLOAT_EQ(Level().GetPointerAngle(), level05::PointerAngle(100, 100));
    PassFor(500);
    EXPECT_TRUE(Level().IsInGameMenuOpen());
    GlobalInputState().Clear();
}

TEST_F(SheriffLockTest, ResultComesFifteenHundredMsAfterTheRelease) {
    DragRing(2, Level().GetRingTarget(2));
    DragRing(1, Level().GetRingTarget(1));
    // The third latch opens during the drag: the ring is let go at once.
    const float target = Level().GetRingTarget(0);
    DragRing(0, target);
    ASSERT_TRUE(Level().IsAllOpen());
    EXPECT_EQ(Level().GetGrabbedRing(), -1);
    EXPECT_FALSE(Level().IsLockButtonDown());
    ASSERT_TRUE(Level().IsFinishPending());
    // DragRing's passes already armed the wait: start it afresh at a known time.
    const int armed = Level().GetFinishTimerStart();
    ASSERT_NE(armed, -1);
    const struct {
        int after;
        bool solved;
    } steps[] = {{1000, false}, {1500, false}, {1501, true}};
    // Until the result the ordinary cursor is gone (kind -1); then it comes back.
    ECursor& cursor = m_host.Game().GetCursor();
    cursor.SetPointerInside(true);
    cursor.SetSystemMode(false);
    for (const auto& step : steps) {
        Level().MinigameBreakingLockScene::Update(static_cast<std::uint32_t>(armed + step.after));
        EXPECT_EQ(Event(level05::kEvSafeUnlock), step.solved ? 2 : 0) << step.after;
        EXPECT_EQ(Level().IsFinishPending(), !step.solved) << step.after;
        EXPECT_FALSE(cursor.IsVisible()) << step.after;
    }
    Level().MinigameBreakingLockScene::Update(static_cast<std::uint32_t>(armed + 1520));
    EXPECT_TRUE(cursor.IsVisible());
    EXPECT_FALSE(Level().IsSubscribedToLock());
    EXPECT_TRUE(Level().IsInteractive());
}

TEST_F(SheriffLockTest, ComicsEventsOnTheSharedPublisherAreNotTheResult) {
    event_system::CEventPublisher* publisher = static_cast<event_system::CEventPublisher*>(&Level());
    // The comics tells its end, next and skip as plain events 0, 1 and 2 from the scene itself.
    for (const int code : {0, 1, 2}) {
        event_system::CEvent comics(code);
        publisher->Publish(publisher, &comics);
    }
    EXPECT_EQ(Event(level05::kEvSafeUnlock), 0);
    EXPECT_EQ(Level().GetMode(), Level005Scene_Sherif::kModeLock);
    EXPECT_TRUE(Level().IsSubscribedToLock());
    RingLockSolvedEvent solved;
    publisher->Publish(publisher, &solved);
    EXPECT_EQ(Event(level05::kEvSafeUnlock), 2);
    EXPECT_FALSE(Level().IsSubscribedToLock());
}

TEST_F(SheriffLockTest, AComicsPlayedToItsEndMeanwhileIsNotTheResult) {
    bool sawComicsEnd = false;
    Level().PlayComicsByValue(level05::kComicsStart);
    ASSERT_TRUE(Level().IsComicsPlaying());
    for (int pass = 0; pass < 1000 && Level().IsComicsPlaying(); ++pass) {
        testsupport::TurnShownComicsPage(Level());
        Level().ComicsScene::UpdateComics(m_now);
        m_now += 20;
        sawComicsEnd = !Level().IsComicsPlaying();
    }
    ASSERT_TRUE(sawComicsEnd);
    EXPECT_EQ(Event(level05::kEvSafeUnlock), 0);
    EXPECT_EQ(Level().GetMode(), Level005Scene_Sherif::kModeLock);
    EXPECT_TRUE(Level().IsSubscribedToLock());
}

TEST_F(SheriffLockTest, ResultIsHeardOnlyWhileTheLockIsOpen) {
    // Back button: the lock is left and the level stops listening.
    const std::u16string room(level05::kScrRoom);
    Level().OnScreenEntered(&room);
    EXPECT_EQ(Level().GetMode(), Level005Scene_Sherif::kModeRoom);
    EXPECT_EQ(Event(level05::kEvRingsMinigameState), 0);
    EXPECT_FALSE(Level().IsSubscribedToLock());
    event_system::CEventPublisher* publisher = static_cast<event_system::CEventPublisher*>(&Level());
    RingLockSolvedEvent solved;
    publisher->Publish(publisher, &solved);
    EXPECT_EQ(Event(level05::kEvSafeUnlock), 0);
}

TEST_F(SheriffLockTest, SolvedLockOpensTheSafeAndItsDoor) {
    DragRing(2, Level().GetRingTarget(2));
    DragRing(1, Level().GetRingTarget(1));
    DragRing(0, Level().GetRingTarget(0));
    ASSERT_TRUE(PassUntil([&] { return Event(level05::kEvSafeUnlock) == 2; }, 2000));
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Level005Scene_Sherif::kModeRoom; }, 2000));
    EXPECT_TRUE(Played(level05::kCueSafeOpened));
    const std::u16string* screen = Level().GetCurrentScreenId();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(*screen, level05::kScrSafe);
    EXPECT_EQ(Event(level05::kEvRingsMinigameState), 0);
    // The door was clicked for the player; its end opens the talk about the open safe.
    ASSERT_TRUE(PassUntil([&] { return Event(u"door_open") == 2; }, 2000));
    ASSERT_TRUE(PassUntil([&] { return Said(level05::kDlgSafeIsOpen); }, 3000));
}

} // namespace
} // namespace level05test
