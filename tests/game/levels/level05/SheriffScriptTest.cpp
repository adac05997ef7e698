// The office's story script around the room: the tools' motion, the scripted brush, crowbar and
// bucket driven through the contact-object action hook, and the sounds of what a use changed.
#include "engine/scene/AniObject.h"
#include "game/levels/level05/Level05Math.h"
#include "game/levels/level05/Level05Motion.h"
#include "game/levels/level05/Level05Names.h"
#include "tests/game/levels/level05/SheriffTestEnv.h"

#include <cmath>

namespace level05test {
namespace {

using namespace level05;

// The curves are pure functions of time, so they are checked here without building a level. The
// tests further down rely on these same numbers when they read an object's position.
TEST(SheriffMotion, ToolsFollowTheirCurves) {
    // One stroke takes a quarter of the range: from 163 to 187 at 0.0625, through 163 at 0.125, to
    // 139 at 0.1875 and home at 0.25. The sample at 0.3125 repeats the one at 0.0625, and 1.0 ends
    // the fourth whole stroke back at 163.
    const struct {
        float t;
        float brushY;
    } strokes[] = {{0.0f, 163.0f},  {0.0625f, 187.0f}, {0.125f, 163.0f}, {0.1875f, 139.0f},
                   {0.25f, 163.0f}, {0.3125f, 187.0f}, {1.0f, 163.0f}};
    for (const auto& s : strokes) {
        EXPECT_FLOAT_EQ(BrushOnPicture(s.t).x, 221.0f);
        EXPECT_NEAR(BrushOnPicture(s.t).y, s.brushY, 1e-3f) << s.t;
    }
    // A straight drive at 43 units per unit of t: 476 + 43 * 0.5 = 497.5.
    const struct {
        float t;
        float y;
    } driven[] = {{0.0f, 476.0f}, {0.5f, 497.5f}, {1.0f, 519.0f}};
    for (const auto& d : driven) {
        EXPECT_FLOAT_EQ(CrowbarDrivenIn(d.t).x, 409.0f);
        EXPECT_FLOAT_EQ(CrowbarDrivenIn(d.t).y, d.y) << d.t;
    }
    // Levering uses another pivot, so the point jumps from x 409 to 439, and y is 576 plus the
    // same 43 per unit: 619.86 at 1.02.
    EXPECT_FLOAT_EQ(CrowbarLeverPoint(1.02f).x, 439.0f);
    EXPECT_FLOAT_EQ(CrowbarLeverPoint(1.02f).y, 576.0f + 43.0f * 1.02f);
    // Up to 30 degrees half a second into the levering, back to 0 at its end.
    const struct {
        float u;
        float rotation;
    } swing[] = {{0.0f, 0.0f}, {0.25f, kPi / 12}, {0.5f, kPi / 6}, {0.75f, kPi / 12}, {1.0f, 0.0f}};
    // The quarter points tell a straight rise and fall from a sine: 15 degrees at 0.25, where a
    // sine would already give about 21.
    for (const auto& s : swing)
        EXPECT_NEAR(CrowbarSwing(s.u), s.rotation, 1e-5f) << s.u;
    // The samples fit 447 + 69 * (1 - |cos(pi * t)|): about 467.2 at a quarter, 516 at the bottom,
    // then the same way back.
    const struct {
        float t;
        float y;
    } dip[] = {{0.0f, 447.0f},
               {0.25f, 447.0f + 69.0f * (1.0f - std::sqrt(0.5f))},
               {0.5f, 516.0f},
               {0.75f, 447.0f + 69.0f * (1.0f - std::sqrt(0.5f))},
               {1.0f, 447.0f}};
    for (const auto& d : dip) {
        EXPECT_FLOAT_EQ(BrushInBucket(d.t).x, 908.0f);
        EXPECT_NEAR(BrushInBucket(d.t).y, d.y, 1e-3f) << d.t;
    }
}

// Calls the action hook directly with a clock of the test's choosing, so a test can ask for any
// moment without running frames up to it.
class SheriffScriptTest : public SheriffTest {
protected:
    // The base set-up has to run before Build. A failed ASSERT here makes gtest skip the test
    // body, so no test goes on with a level that was not built.
    void SetUp() override {
        SheriffTest::SetUp();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kModeRoom));
    }
    // Returns the hook's own answer: false while the action still runs, true once it is over or
    // when there is nothing to play.
    bool Step(const char16_t* contact, std::uint32_t now) {
        const std::u16string id(contact);
        return Level().UpdateContactObjectAction(now, &id);
    }
    // A missing object gives a point that no expectation here asks for, so the test fails on a
    // comparison instead of dereferencing null.
    PointF At(int handle) {
        const EAniObject* object = Level().GetAniObject(handle);
        return object ? object->GetPosition() : PointF{-1.0f, -1.0f};
    }
    float Rotation(int handle) {
        const EAniObject* object = Level().GetAniObject(handle);
        return object ? object->GetRotation() : -1.0f;
    }
};

// The rows share one running action and must stay in time order, because each call continues from
// the phase the previous one left.
TEST_F(SheriffScriptTest, CrowbarDrivesInThenLeversUpAndBack) {
    SetEvent(kEvDoskaOpen, 1);
    const int crowbar = Level().GetCrowbarObject();
    // The first call at t0 starts the action's clock; a start other than 0 shows that elapsed time
    // is what counts.
    const std::uint32_t t0 = 5000;
    // At exactly 1000 ms the crowbar is still being driven in; the first call after that enters
    // phase 1. Its y is fixed by the time of that call, 576 + 43 * 1.02, and stays there at 1500
    // and 2000. The swing counts from 1000, not from the switch: at 1020 it is 0.02 of the way,
    // which gives 1.2 degrees. At 2000 it is back to 0, but only the next call reports the end.
    const struct {
        std::uint32_t after;
        bool done;
        int phase;
        float x, y, rotation;
    } steps[] = {
        {0, false, 0, 409.0f, 476.0f, 0.0f},
        {500, false, 0, 409.0f, 497.5f, 0.0f},
        {1000, false, 0, 409.0f, 519.0f, 0.0f},
        {1020, false, 1, 439.0f, 576.0f + 43.0f * 1.02f, 0.02f * 2.0f * kPi / 6.0f},
        {1500, false, 1, 439.0f, 576.0f + 43.0f * 1.02f, kPi / 6.0f},
        {2000, false, 1, 439.0f, 576.0f + 43.0f * 1.02f, 0.0f},
        {2020, true, 1, 439.0f, 576.0f + 43.0f * 1.02f, 0.0f},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Step(kCoBoards, t0 + step.after), step.done) << step.after;
        EXPECT_EQ(Level().GetCrowbarPhase(), step.phase) << step.after;
        EXPECT_NEAR(At(crowbar).x, step.x, 1e-3f) << step.after;
        EXPECT_NEAR(At(crowbar).y, step.y, 1e-3f) << step.after;
        EXPECT_NEAR(Rotation(crowbar), step.rotation, 1e-5f) << step.after;
    }
    EXPECT_TRUE(Played(kCueCrowbar));
}

TEST_F(SheriffScriptTest, BrushScrubsThePictureForTwoSeconds) {
    SetEvent(kEvPictureState, 1);
    const int brush = Level().GetBrushObject();
    EXPECT_FALSE(Step(kCoPicture, 1000));
    EXPECT_TRUE(Played(kCueWetBrush));
    EXPECT_FLOAT_EQ(At(brush).y, 163.0f);
    // The two seconds map onto the curve's 0 to 1, so 125 ms is t = 0.0625, the first extreme at
    // 187.
    EXPECT_FALSE(Step(kCoPicture, 1125));
    EXPECT_NEAR(At(brush).y, 187.0f, 1e-3f);
    // The limit is exclusive: a full 2000 ms still counts as running, and 2001 ends it.
    EXPECT_FALSE(Step(kCoPicture, 3000));
    EXPECT_TRUE(Step(kCoPicture, 3001));
    // Without the wet brush the picture's use has no scripted action.
    SetEvent(kEvPictureState, 0);
    EXPECT_TRUE(Step(kCoPicture, 4000));
}

// The dip lasts one second, so 1500 is t = 0.5, the lowest point at 516. The splash has not come
// at 250 ms and has by 260 ms.
TEST_F(SheriffScriptTest, BucketSplashesOnlyOnTheFirstDip) {
    const int brush = Level().GetBrushObject();
    EXPECT_FALSE(Step(kCoBucket, 1000));
    EXPECT_FALSE(Step(kCoBucket, 1250));
    EXPECT_FALSE(Level().IsBucketSplashPlayed());
    EXPECT_FALSE(Step(kCoBucket, 1260));
    EXPECT_TRUE(Level().IsBucketSplashPlayed());
    EXPECT_TRUE(Played(kCueDipBrush));
    EXPECT_FALSE(Step(kCoBucket, 1500));
    EXPECT_NEAR(At(brush).y, 516.0f, 1e-3f);
    EXPECT_TRUE(Step(kCoBucket, 2001));
    // Only the recorded sounds are cleared, not the level's splash flag. The second dip is 400 ms
    // in, well past the first one's splash time, and must stay silent.
    Services().Clear();
    EXPECT_FALSE(Step(kCoBucket, 3000));
    EXPECT_FALSE(Step(kCoBucket, 3400));
    EXPECT_FALSE(Played(kCueDipBrush));
}

TEST_F(SheriffScriptTest, AUseThatTookAnEventFromZeroPlaysItsCue) {
    // A cue needs the right contact, its own event and the step from 0 to the expected value. So 1
    // to 1 is silent, the grille going from 0 to 2 is silent, and the cupboard's event used on
    // id_co_02 is silent too.
    const struct {
        const char16_t* contact;
        const char16_t* event;
        int before, now;
        const char16_t* cue;
        bool locks;
    } cases[] = {
        {u"id_co_00", u"shkaf_state", 0, 1, kCueOpenCupboard, false},
        {u"id_co_00", u"shkaf_state", 1, 1, nullptr, false},
        {u"id_co_kuku", u"kuku_state", 0, 1, kCueCuckooIn, true},
        {u"id_co_02", u"picture_move", 0, 1, kCuePictureMoved, false},
        {u"id_co_reshetka", u"reshetka_open", 0, 1, kCueGrilleDown, false},
        {u"id_co_reshetka", u"reshetka_open", 0, 2, nullptr, false},
        {u"id_co_rychag", u"rychag_move", 0, 1, kCueLeverDown, true},
        {u"cobj_22__3", u"rychag2_to_place", 0, 667, kCueLeverInPlace, false},
        {u"id_co_02", u"shkaf_state", 0, 1, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << "->" << c.now);
        Services().Clear();
        // Some cases take interactivity away, so it is restored before each one.
        Level().SetInteractive(true);
        SetEvent(c.event, c.now);
        // The store already holds the new value; this list carries the old one, and the two
        // together show what the use changed.
        const EventList before{{c.event, c.before, kApplySet, kCompareEqual}};
        const std::u16string contact(c.contact);
        Level().OnItemUsed(&contact, true, &before);
        if (c.cue) {
            // Must be fatal, since front() on an empty list is undefined. Only the first cue is
            // compared because the cuckoo queues two.
            ASSERT_FALSE(Services().Cues().empty());
            EXPECT_EQ(Services().Cues().front(), c.cue);
        } else {
            EXPECT_TRUE(Services().Cues().empty());
        }
        EXPECT_EQ(Level().IsInteractive(), !c.locks);
        SetEvent(c.event, 0);
    }
    // The cuckoo sings a second after it is put in.
    Services().Clear();
    SetEvent(u"kuku_state", 1);
    const EventList before{{u"kuku_state", 0, kApplySet, kCompareEqual}};
    const std::u16string cuckoo(u"id_co_kuku");
    Level().OnItemUsed(&cuckoo, true, &before);
    // Both cues are recorded within the one call, with no time passed.
    EXPECT_EQ(Services().Cues(), (std::vector<std::u16string>{kCueCuckooIn, kCueCuckooSings}));
}

// The tool bag taken comes apart: it leaves the inventory, disabled, and its two tools take its
// place at once.
TEST_F(SheriffScriptTest, TheToolBagTakenGivesItsTwoTools) {
    CScreenItem* bag = Level().FindItem(u"id_kit_01_01", -1, false);
    ASSERT_NE(bag, nullptr);
    CScreenItem* crowbar = Level().FindItem(u"id_kit_01_03", -1, false);
    CScreenItem* brush = Level().FindItem(u"id_kit_01_04", -1, false);
    ASSERT_NE(crowbar, nullptr);
    ASSERT_NE(brush, nullptr);
    // No slot yet (-1), so finding the crowbar in one later proves that the bag gave it.
    EXPECT_EQ(Level().InterfacePanelScene::FindItemSlot(crowbar, 0, true), -1);
    Level().TakeItemInstantly(u"id_kit_01_01");
    PassFor(200);
    EXPECT_FALSE(bag->enabled);
    EXPECT_EQ(Level().InterfacePanelScene::FindItemSlot(bag, 0, true), -1);
    const int crowbarPlace = Level().InterfacePanelScene::FindItemSlot(crowbar, 0, true);
    const int brushPlace = Level().InterfacePanelScene::FindItemSlot(brush, 0, true);
    EXPECT_NE(crowbarPlace, -1);
    EXPECT_NE(brushPlace, -1);
    // The order matters as well: the crowbar's slot comes before the brush's.
    EXPECT_LT(crowbarPlace, brushPlace);
}

} // namespace
} // namespace level05test
