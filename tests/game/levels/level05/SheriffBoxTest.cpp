// The candle box: the flicker's steps, the candles' light, drops inside and outside the glass's
// drop area, the lone and pair locks with the reordered piece re-read, the two recently locked
// pieces, and the close of the solved box back into an interactive room.
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level05/Level05Names.h"
#include "tests/game/levels/level05/SheriffTestEnv.h"

#include <functional>
#include <numeric>

namespace level05test {
namespace {

using Piece = Level005Scene_Sherif::PaperPiece;

// Starts each test in the box with the glass still on. The piece helpers write state, position and
// order straight into the level, so a test can set up a layout without carrying pieces there by
// presses.
class SheriffBoxTest : public SheriffTest {
protected:
    void SetUp() override {
        SheriffTest::SetUp();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kStartInBox));
    }
    // An unknown handle gives -1, which no real alpha equals, so an expectation of 0 fails when
    // the object is absent instead of passing as fully transparent.
    int Alpha(int handle) {
        const EAniObject* object = Level().GetAniObject(handle);
        return object ? object->GetAlpha() : -1;
    }
    // Every piece loose at its start, the order 0 to 8, nothing anchored.
    void ResetPieces() {
        // Only the piece records change here. Nothing moves the scene objects, so tests that use
        // this check states and order, or wait for a frame before they look at an object.
        for (int i = 0; i < level05::kPieceCount; ++i) {
            Piece& piece = Level().Piece(i);
            piece.state = Level005Scene_Sherif::kPieceLoose;
            piece.position = level05::kPieces[static_cast<std::size_t>(i)].start;
        }
        // The resize has to come first, because iota fills only the elements that exist. A lock
        // moves pieces to the front, so an order left from an earlier case would change which
        // piece a position names.
        Level().PieceOrder().resize(level05::kPieceCount);
        std::iota(Level().PieceOrder().begin(), Level().PieceOrder().end(), 0);
        Level().SetPiecesAnchored(false);
    }
    // Leaves the order and the anchored flag alone. Nothing locks until CheckPieceAlignment is
    // called.
    void OnGlass(int piece, PointF position) {
        Level().Piece(piece).state = Level005Scene_Sherif::kPieceOnGlass;
        Level().Piece(piece).position = position;
    }
    static PointF Final(int piece) { return level05::kPieces[static_cast<std::size_t>(piece)].final; }
    static PointF Plus(PointF p, float dx, float dy) { return {p.x + dx, p.y + dy}; }
    // Where piece a lies for a perfect pair with b at position pb.
    static PointF PairPlace(int a, int b, PointF pb) {
        // Takes b's place and adds the offset between the two final places. If a belongs 40 to the
        // left of b, it comes out 40 to the left of pb, wherever pb is.
        return {pb.x + Final(a).x - Final(b).x, pb.y + Final(a).y - Final(b).y};
    }
    // The result is indexed by piece number, not by place in the order, so it can be compared with
    // a fixed list even after a lock has reordered the pieces.
    std::vector<int> States() {
        std::vector<int> states;
        for (const Piece& piece : Level().GetPieces())
            states.push_back(piece.state);
        return states;
    }
};

TEST_F(SheriffBoxTest, FlickerStepsEveryFortyMsAndSkipsAFrame) {
    // The rows build on each other and must run in this order. The second step counts from 1060,
    // the first call after the change, and not from 1041: 1080 is its half, between 15 and 20,
    // giving 17, and 1100 is its end, giving 20.
    const int light = Level().GetBoxObject("dynamic_light");
    const struct {
        std::uint32_t now;
        int prev, cur;
        int alpha;
    } steps[] = {
        {1000, 0, 1, -1},                   // the step's start: nothing drawn
        {1020, 0, 1, 12}, {1040, 0, 1, 15}, // t = 1 still draws the entry
        {1041, 1, 2, 15},                   // beyond: the next entry, no drawing this frame
        {1060, 1, 2, 15},                   // the new step's start
        {1080, 1, 2, 17}, {1099, 1, 2, 19}, {1100, 1, 2, 20},
    };
    // Starting from 0 makes the first row meaningful: a call that draws nothing must leave this
    // value as it is.
    Level().SetObjectParam(light, kObjAlpha, 0, 0);
    for (const auto& step : steps) {
        Level().UpdateCandleFlicker(step.now);
        EXPECT_EQ(Level().GetFlickerPrevIndex(), step.prev) << step.now;
        EXPECT_EQ(Level().GetFlickerIndex(), step.cur) << step.now;
        // A negative alpha in the table marks a call that must not draw, so the 0 set before the
        // loop is expected.
        EXPECT_EQ(Alpha(light), step.alpha < 0 ? 0 : step.alpha) << step.now;
    }
    // The flame blink follows only with three candles lit.
    EXPECT_EQ(Alpha(Level().GetBoxObject("flame_blink")), 0);
}

TEST_F(SheriffBoxTest, CandlesLightInTurnAndTheFullLightRises) {
    // A press with an empty hand takes the glass off. With an item in hand the same press counts
    // as a wrong use.
    Level().OnLButtonDown(550, 500, 1);
    ASSERT_EQ(Level().GetBoxState(), Level005Scene_Sherif::kBoxCandles);
    EXPECT_TRUE(Played(level05::kCueGlassOff));
    // The glass fades off over 300 ms while what is left of it fades in; its remark waits 300 ms.
    EXPECT_EQ(Dialog(), level05::kDlgDropGlass);
    EXPECT_FALSE(Level().IsDialogRunning());
    const EAniObject* glass = Level().GetAniObject(Level().GetBoxObject("glass"));
    const EAniObject* glassLeft = Level().GetAniObject(Level().GetBoxObject("glass_left"));
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(glassLeft, nullptr);
    // Fades timed in these tests measure 60 ms more than their length: 300 gives 360 here, 1000
    // gives 1060 for a flame. The figures depend on how the test advances time, so a different
    // frame step would change them.
    EXPECT_EQ(MsUntil([&] { return !glass->IsFading(); }), 360u);
    EXPECT_FALSE(glassLeft->IsFading());
    EXPECT_EQ(Alpha(Level().GetBoxObject("glass_left")), 255);
    EXPECT_TRUE(Level().IsDialogRunning());
    PassFor(60);
    SkipDialog();
    // The full light gains a third of 255 for each candle: 85, 170, 255.
    const int expected[] = {85, 170, 255};
    const EAniObject* blink = Level().GetAniObject(Level().GetBoxObject("flame_blink"));
    ASSERT_NE(blink, nullptr);
    for (int candle = 0; candle < 3; ++candle) {
        // The matches are put in hand again for each candle, so a round does not depend on what
        // the press before it left there.
        Hold(level05::kItemMatches);
        const level05::BoxRect& rect = level05::kCandleRects[static_cast<std::size_t>(candle)];
        // The press is on the rectangle's top left corner, which also shows that those two edges
        // belong to the candle.
        Level().OnLButtonDown(rect.left, rect.top, 1);
        EXPECT_TRUE(Level().IsCandleLit(candle));
        EXPECT_EQ(Level().GetCandlesLit(), candle + 1);
        EXPECT_EQ(Event(level05::kEvCandle[candle]), 1);
        // Its flame fades in over a second.
        const EAniObject* flame = Level().GetAniObject(Level().GetCandleFlame(candle));
        ASSERT_NE(flame, nullptr);
        // The light is read only after the flame's fade and 60 ms more, when it has reached its
        // value for this number of candles.
        EXPECT_EQ(MsUntil([&] { return !flame->IsFading(); }), 1060u) << candle;
        PassFor(60);
        SkipDialog();
        EXPECT_EQ(Alpha(Level().GetBoxObject("full_light")), expected[candle]) << candle;
        // The flame's blink follows the flicker once all three burn.
        EXPECT_EQ(blink->GetAlpha() != 0, candle == 2) << candle;
    }
    // The matches are used up.
    EXPECT_EQ(Level().InterfacePanelScene::GetHeldItem(), nullptr);
    EXPECT_EQ(Event(level05::kEvYaschikState), 1);
}

// With the third candle lit the remark about the missing paper waits 700 ms; more than 1500 ms
// after, the glass lights (what is left of it fading out, the fired glass in, over 500 ms). A
// press on the lit glass without the paper gives the three remarks in turn.
TEST_F(SheriffBoxTest, TheLitBoxWaitsThenFiresTheGlassAndAsksForThePaper) {
    Level().OnLButtonDown(550, 500, 1);
    PassFor(400);
    SkipDialog();
    for (int candle = 0; candle < 3; ++candle) {
        Hold(level05::kItemMatches);
        const level05::BoxRect& rect = level05::kCandleRects[static_cast<std::size_t>(candle)];
        Level().OnLButtonDown(rect.left, rect.top, 1);
        // The third candle's remark is left alone, because its wait is what the test measures
        // next.
        if (candle < 2) {
            PassFor(100);
            SkipDialog();
        }
    }
    ASSERT_EQ(Level().GetBoxState(), Level005Scene_Sherif::kBoxCandlesLit);
    // Taken right after the press that lit the last candle. The 1540 ms below therefore include
    // the 720 ms before the remark: the glass's wait runs from the lighting, not from the end of
    // the remark.
    const std::uint32_t lit = m_now;
    EXPECT_EQ(Dialog(), level05::kDlgNoPaper[0]);
    EXPECT_FALSE(Level().IsDialogRunning());
    EXPECT_EQ(MsUntil([&] { return Level().IsDialogRunning(); }), 720u);
    SkipDialog();
    ASSERT_TRUE(PassUntil([&] { return Level().GetBoxState() == Level005Scene_Sherif::kBoxGlassLit; }, 3000));
    EXPECT_EQ(m_now - lit, 1540u);
    // The timer is back at -1 once the glass is lit, so the finished wait leaves no start time
    // behind.
    EXPECT_EQ(Level().GetStepTimerStart(), -1);
    const EAniObject* fired = Level().GetAniObject(Level().GetBoxObject("glass_all_fired"));
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(MsUntil([&] { return !fired->IsFading(); }), 560u);
    EXPECT_EQ(Alpha(Level().GetBoxObject("glass_left")), 0);
    EXPECT_EQ(Alpha(Level().GetBoxObject("glass_all_fired")), 255);

    // The fourth press wraps round to the first remark. The presses begin at 0 although that
    // remark was already given when the third candle was lit, so the automatic one does not move
    // the turn on.
    for (const int remark : {0, 1, 2, 0}) {
        // Clearing first makes sure the remark found is from this press. Remark 0 has been said
        // before and would otherwise be found again.
        Services().Clear();
        Level().OnLButtonDown(550, 500, 1);
        EXPECT_TRUE(Said(level05::kDlgNoPaper[remark])) << remark;
        SkipDialog();
    }
}

// The glass takes presses inside (335, 100) to (765, 675), left and top edges included, right and
// bottom ones not.
TEST_F(SheriffBoxTest, TheGlassTakesPressesInsideItsRectangleOnly) {
    const struct {
        int x, y;
        bool taken;
    } presses[] = {
        {335, 300, true}, {334, 300, false}, {764, 300, true}, {765, 300, false},
        {550, 100, true}, {550, 99, false},  {550, 674, true}, {550, 675, false},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(testing::Message() << press.x << "," << press.y);
        // A press that is taken removes the glass for good, so each row needs a freshly built
        // level.
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kStartInBox));
        ASSERT_EQ(Level().GetBoxState(), Level005Scene_Sherif::kBoxGlassOn);
        Level().OnLButtonDown(press.x, press.y, 1);
        EXPECT_EQ(Level().GetBoxState(),
                  press.taken ? Level005Scene_Sherif::kBoxCandles : Level005Scene_Sherif::kBoxGlassOn);
    }
}

TEST_F(SheriffBoxTest, GlassWithAnItemGivesTheWrongUseRemarkAndStays) {
    // The press is inside the glass, so only the held item makes the difference. The item also
    // leaves the hand.
    Hold(level05::kItemMatches);
    const int wrongUses = Level().GetWrongUseCounter();
    Level().OnLButtonDown(550, 500, 1);
    EXPECT_EQ(Level().GetBoxState(), Level005Scene_Sherif::kBoxGlassOn);
    EXPECT_EQ(Level().GetWrongUseCounter(), wrongUses + 1);
    EXPECT_EQ(Level().InterfacePanelScene::GetHeldItem(), nullptr);
}

TEST_F(SheriffBoxTest, DropInsideTheAreaLaysThePieceOnTheGlassOutsideSendsItHome) {
    OpenPiecesStage();
    // The drop area includes its right and bottom edges, unlike the glass's press rectangle: x =
    // 792 and y = 588 still count, 793 and 589 do not. The piece is not reset between rows, so it
    // is picked up in turn from its start and from the glass.
    const struct {
        int x, y;
        bool onGlass;
    } drops[] = {
        {424, 70, true}, {423, 300, false}, {792, 588, true}, {793, 588, false}, {600, 589, false}, {600, 588, true},
    };
    const level05::PieceSpec& spec = level05::kPieces[0];
    for (const auto& drop : drops) {
        SCOPED_TRACE(testing::Message() << drop.x << "," << drop.y);
        const Piece& piece = Level().GetPieces()[0];
        const EAniObject* loose = Level().GetAniObject(piece.looseObject);
        ASSERT_NE(loose, nullptr);
        const PointF at = loose->GetPosition();
        // The area that picks a piece up differs between the loose piece and the one on the glass,
        // so it is chosen by the state the previous row left. The 3 added below puts the press
        // just inside its corner.
        const level05::PickRect& pick =
            piece.state == Level005Scene_Sherif::kPieceLoose ? spec.loosePick : spec.glassPick;
        Level().OnLButtonDown(static_cast<int>(at.x) + pick.dx + 3, static_cast<int>(at.y) + pick.dy + 3, 1);
        ASSERT_EQ(piece.state, Level005Scene_Sherif::kPieceCarried);
        ASSERT_EQ(Level().GetDraggedPiece(), 0);
        Level().OnMouseMove(drop.x, drop.y, 0);
        // Carrying goes by two presses, not by holding the button: the first picks the piece up,
        // the second lays it down.
        Level().OnLButtonDown(drop.x, drop.y, 1);
        EXPECT_EQ(Level().GetDraggedPiece(), -1);
        if (drop.onGlass) {
            EXPECT_EQ(piece.state, Level005Scene_Sherif::kPieceOnGlass);
            // The piece lies at the drop point less its fixed grab offset. Where inside the pick
            // area it was pressed makes no difference.
            EXPECT_FLOAT_EQ(piece.position.x, static_cast<float>(drop.x) - spec.grab.x);
            EXPECT_FLOAT_EQ(piece.position.y, static_cast<float>(drop.y) - spec.grab.y);
        } else {
            EXPECT_EQ(piece.state, Level005Scene_Sherif::kPieceLoose);
            EXPECT_FLOAT_EQ(piece.position.x, spec.start.x);
            EXPECT_FLOAT_EQ(piece.position.y, spec.start.y);
            EXPECT_EQ(Alpha(piece.looseObject), 255);
            EXPECT_EQ(Alpha(piece.glassObject), 0);
        }
    }
}

TEST_F(SheriffBoxTest, LocksNeedAPairOrAnAnchoredNeighbour) {
    const PointF p{500.0f, 300.0f};
    struct Case {
        const char* name;
        bool anchored;
        // b = 4 dropped at p (order position 4); the other pieces as set here.
        std::function<void()> arrange;
        std::vector<int> snapping;
    };
    // The rows sit on both sides of the limits. A pair may be off by 30 on an axis but not by 31.
    // A lone piece may be off by 15 but not by 16, and it also needs an anchored board and a
    // locked neighbour.
    const Case cases[] = {
        {"pair at the final offset", false, [&] { OnGlass(0, PairPlace(0, 4, p)); }, {0, 4}},
        {"pair mirrored on both axes",
         false,
         [&] {
             // Reflects piece 0 through p: if its right place is 40 to the left, it now lies 40 to
             // the right. It still locks, so the offsets are compared by size without their sign.
             const PointF exact = PairPlace(0, 4, p);
             OnGlass(0, {2 * p.x - exact.x, 2 * p.y - exact.y});
         },
         {0, 4}},
        {"pair 30 off in x", false, [&] { OnGlass(0, Plus(PairPlace(0, 4, p), 30, 0)); }, {0, 4}},
        {"pair 31 off in y", false, [&] { OnGlass(0, Plus(PairPlace(0, 4, p), 0, 31)); }, {}},
        {"not neighbours", false, [&] { OnGlass(8, PairPlace(8, 4, p)); }, {}},
        {"lone piece near its place beside a locked neighbour",
         true,
         [&] {
             Level().Piece(0).state = Level005Scene_Sherif::kPieceLocked;
             Level().Piece(4).position = Plus(Final(4), 15, -15);
         },
         {4}},
        {"lone piece 16 off",
         true,
         [&] {
             Level().Piece(0).state = Level005Scene_Sherif::kPieceLocked;
             Level().Piece(4).position = Plus(Final(4), 16, 0);
         },
         {}},
        {"lone piece near its place with no locked neighbour",
         true,
         [&] {
             // Piece 8 is locked but is no neighbour of 4, so 4 stays loose on the glass even
             // exactly in its place.
             Level().Piece(8).state = Level005Scene_Sherif::kPieceLocked;
             Level().Piece(4).position = Final(4);
         },
         {}},
        {"lone piece before any pair",
         false,
         [&] {
             // The neighbour is locked and the place exact, but the board is not anchored. Only a
             // pair can lock first.
             Level().Piece(0).state = Level005Scene_Sherif::kPieceLocked;
             Level().Piece(4).position = Final(4);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of these steps matters: the reset clears the anchored flag, so the case's flag
        // is set after it, and arrange runs last because some cases move piece 4 away from p.
        ResetPieces();
        OnGlass(4, p);
        Level().SetPiecesAnchored(c.anchored);
        c.arrange();
        Level().CheckPieceAlignment(4);
        std::vector<int> snapping;
        for (int i = 0; i < level05::kPieceCount; ++i) {
            if (Level().GetPieces()[static_cast<std::size_t>(i)].state == Level005Scene_Sherif::kPieceSnapping)
                snapping.push_back(i);
        }
        EXPECT_EQ(snapping, c.snapping);
        if (!c.snapping.empty()) {
            EXPECT_EQ(Level().PieceOrder().front(), 4);
        }
        // A lock anchors the board, and a check that locks nothing leaves the flag as it was.
        EXPECT_EQ(Level().ArePiecesAnchored(), c.anchored || !c.snapping.empty());
    }
}

TEST_F(SheriffBoxTest, PairLockReordersAndThePieceNowAtTheDropPlaceLocksToo) {
    ResetPieces();
    const PointF p{500.0f, 300.0f};
    OnGlass(4, p);
    OnGlass(0, PairPlace(0, 4, p));
    // Piece 3 comes to position 4 when 0 and 4 go to the front; 2 lies as 3's pair.
    OnGlass(3, {620.0f, 150.0f});
    OnGlass(2, PairPlace(2, 3, {620.0f, 150.0f}));
    // The argument is a place in the order. Locking 4 with 0 gives 4, 0, 1, 2, 3, 5 and so on, so
    // place 4 now holds piece 3. It is read again and locks with 2, which puts 3 and 2 in front of
    // 4 and 0.
    Level().CheckPieceAlignment(4);
    EXPECT_EQ(States(), (std::vector<int>{4, 0, 4, 4, 4, 0, 0, 0, 0}));
    EXPECT_EQ(Level().PieceOrder(), (std::vector<int>{3, 2, 4, 0, 1, 5, 6, 7, 8}));

    // Four pieces reach their places in one frame: the sparkle keeps the first two.
    Pass();
    PassFor(200);
    EXPECT_EQ(States(), (std::vector<int>{3, 0, 3, 3, 3, 0, 0, 0, 0}));
    EXPECT_EQ(Level().GetRecentLockCount(), 2);
    // The two kept are 0 and 2, the lowest piece numbers of the four, and not 3 and 2, which lead
    // the order.
    EXPECT_EQ(Level().GetRecentLocked(), (std::array<int, 2>{0, 2}));
}

TEST_F(SheriffBoxTest, SnapTakesOneHundredMsThenGreysAfterThreeHundred) {
    ResetPieces();
    const PointF p{500.0f, 300.0f};
    OnGlass(4, p);
    OnGlass(0, PairPlace(0, 4, p));
    Level().CheckPieceAlignment(4);
    Pass(); // the snap's first frame
    const Piece& piece = Level().GetPieces()[4];
    const EAniObject* glass = Level().GetAniObject(piece.glassObject);
    ASSERT_NE(glass, nullptr);
    Pass(50);
    // At 50 ms after the first frame the piece has covered only a fifth of the way. It is still
    // snapping at 100 ms and is locked on the frame at 120 ms.
    EXPECT_FLOAT_EQ(glass->GetPosition().x, p.x + (Final(4).x - p.x) * 0.2f);
    Pass(50);
    EXPECT_EQ(piece.state, Level005Scene_Sherif::kPieceSnapping);
    Pass(20); // 100 ms after the start: in place
    EXPECT_EQ(piece.state, Level005Scene_Sherif::kPieceLocked);
    // The lock sparkles for 500 ms.
    EXPECT_EQ(Level().GetParticleSystem(Level().GetFocusParticlesId())->GetDuration(), 500);
    EXPECT_FLOAT_EQ(glass->GetPosition().x, Final(4).x);
    // The mask drops the top byte, so only the colour is compared.
    EXPECT_EQ(glass->GetColor() & 0xffffffu, 0xffffffu);
    PassFor(300);
    EXPECT_EQ(glass->GetColor() & 0xffffffu, 0xffffffu);
    Pass();
    Pass();
    EXPECT_EQ(glass->GetColor() & 0xffffffu, 0xbbbbbbu);
}

// The solved box: more than 2000 ms later the pieces fade out (the loose ones over 500 ms, the
// glass ones over 1000 ms) while the picture fades in from 1 over 3000 ms; after its remark it
// fades out from 254 over 2000 ms.
TEST_F(SheriffBoxTest, TheSolvedPictureFadesInAndOutInItsTimes) {
    OpenPiecesStage();
    // Sets the solved layout directly. The win is noticed by a later update, with no drop or
    // alignment check needed.
    for (int i = 0; i < level05::kPieceCount; ++i)
        Level().Piece(i).state = Level005Scene_Sherif::kPieceLocked;
    ASSERT_TRUE(PassUntil([&] { return Level().GetBoxEndState() == Level005Scene_Sherif::kEndSolved; }, 1000));
    // The end states do not run in numeric order: kEndSolved, 0 while the picture fades in, 4 when
    // it is shown, 1 while it fades out, 2 after that, and 3 once the room is back.
    EXPECT_EQ(MsUntil([&] { return Level().GetBoxEndState() == 0; }), 2040u);
    const EAniObject* picture = Level().GetAniObject(Level().GetBoxObject("final_image"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetAlpha(), 1);
    const Piece& piece = Level().GetPieces()[0];
    const EAniObject* loose = Level().GetAniObject(piece.looseObject);
    const EAniObject* glass = Level().GetAniObject(piece.glassObject);
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(glass, nullptr);
    std::uint32_t looseDone = 0;
    std::uint32_t glassDone = 0;
    const std::uint32_t shown = m_now;
    // Both fades end while the picture is still rising, so their times are noted inside the wait.
    // 0 means not finished yet, which keeps the first time seen from being overwritten by later
    // frames.
    ASSERT_TRUE(PassUntil(
        [&] {
            if (looseDone == 0 && !loose->IsFading())
                looseDone = m_now - shown;
            if (glassDone == 0 && !glass->IsFading())
                glassDone = m_now - shown;
            return Level().GetBoxEndState() == 4;
        },
        5000));
    EXPECT_EQ(looseDone, 560u);
    EXPECT_EQ(glassDone, 1060u);
    EXPECT_EQ(m_now - shown, 3060u);
    EXPECT_EQ(picture->GetAlpha(), 255);
    PassFor(100);
    SkipDialog();
    ASSERT_TRUE(PassUntil([&] { return Level().GetBoxEndState() == 1; }, 2000));
    EXPECT_EQ(picture->GetAlpha(), 254);
    EXPECT_EQ(MsUntil([&] { return Level().GetBoxEndState() == 2; }), 2060u);
}

TEST_F(SheriffBoxTest, SolvedBoxClosesIntoAnInteractiveRoom) {
    // 0 and 1 are the values of the global event before the box is solved. Both end at 1, but only
    // a start from 0 opens the diary and shows the task.
    for (const int richagi : {0, 1}) {
        SCOPED_TRACE(richagi);
        // The old level is destroyed before the next one is built, so the two never exist
        // together.
        m_level.reset();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kStartInBox));
        // Has to be set before the box closes, since the value found then decides about the diary.
        SetGlobalEvent(level05::kEvSherifRichagi, richagi);
        OpenPiecesStage();
        for (int i = 0; i < level05::kPieceCount; ++i)
            Level().Piece(i).state = Level005Scene_Sherif::kPieceLocked;
        ASSERT_TRUE(PassUntil([&] { return Level().GetBoxEndState() == 4; }, 8000));
        EXPECT_EQ(Event(level05::kEvGameYaschik), 2);
        EXPECT_TRUE(Said(level05::kDlgShifrCompleted));
        PassFor(100);
        SkipDialog();
        ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Level005Scene_Sherif::kModeRoom; }, 6000));
        EXPECT_EQ(Level().GetBoxEndState(), 3);
        EXPECT_EQ(Event(level05::kEvYaschikState), 666);
        EXPECT_TRUE(Level().IsInteractive());
        EXPECT_FALSE(Level().IsMinigameMode());
        EXPECT_EQ(GlobalEvent(level05::kEvSherifRichagi), 1);
        EXPECT_EQ(Level().IsDiaryOpen(), richagi == 0);
        EXPECT_EQ(Event(level05::kEvShowTaskUserScheme), richagi == 0 ? 1 : 0);
    }
}

} // namespace
} // namespace level05test
