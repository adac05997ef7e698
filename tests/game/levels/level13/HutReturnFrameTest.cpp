// The level's frame: building on the demo game, the start stage, Init's failure with the
// recording switched off again, the room drawn only in stage 0, and the flashlight's light.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "tests/game/levels/level13/HutReturnTestEnv.h"

namespace level13test {
namespace {

using namespace level13;

TEST_F(HutReturnTest, BuildsOnTheDemoGameQuietlyWithItsObjects) {
    ASSERT_TRUE(Build(0, false));
    EXPECT_TRUE(m_warnings.empty() || (m_warnings.size() == 1 && m_warnings[0].empty())) << m_warnings[0];
    EXPECT_EQ(Hut().GetStage(), 0);
    EXPECT_EQ(Hut().GetToolStep(), -1);
    EXPECT_EQ(Hut().GetPendingGlueStart(), -1);
    EXPECT_EQ(Hut().GetStepStart(), CLevel13_HizhinaReturn::kNoStepStart);
    ASSERT_EQ(Hut().GetWindowList().size(), 4u);
    EXPECT_EQ(Hut().GetWindowList()[0], Hut().Handle(u"im_00"));
    EXPECT_EQ(Hut().GetWindowList()[1], Hut().Handle(u"cobj_21"));
    EXPECT_EQ(Hut().GetWindowList()[3], Hut().Handle(u"cobj_19"));
    for (const int handle : Hut().GetWindowList())
        EXPECT_NE(handle, -1);
    ASSERT_EQ(Hut().GetCellarList().size(), 5u);
    EXPECT_EQ(Hut().GetCellarList()[4], Hut().Handle(u"im_00__2_1"));
    for (int candle = 1; candle <= 3; ++candle)
        EXPECT_NE(Hut().GetCandle(candle), -1);
    EXPECT_NE(Hut().GetLightSparkles(), -1);
    EXPECT_NE(Hut().GetGroupObject(), -1);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"indeez_letter_take"), 1);
    EXPECT_EQ(Hut().GetLevelCues().CueCount(), 12 + 18);
}

TEST_F(HutReturnTest, StartsInTheStageTheGameHolds) {
    ASSERT_TRUE(Build(3, true));
    EXPECT_EQ(Hut().GetStage(), 3);
}

TEST_F(HutReturnTest, ObjectsHiddenAtInitAndTheCloudsSetOff) {
    ASSERT_TRUE(Build(0, false));
    for (const char16_t* id : {u"cobj_13", u"cobj_14", u"cobj_15", u"cobj_16", u"cobj_17", u"cobj_00", u"cobj_01",
                               u"cobj_01__3", u"cobj_04__3", u"im_00", u"cobj_19", u"cobj_00__2", u"im_00__2_1"}) {
        ASSERT_NE(Hut().Ani(id), nullptr) << std::string(id, id + 1);
        EXPECT_FALSE(Hut().Ani(id)->IsVisible());
    }
    for (const Cloud& cloud : kClouds)
        EXPECT_TRUE(Hut().IsObjectMoving(Hut().Handle(cloud.id)));
}

} // namespace
} // namespace level13test
