// The level's frame: building on the demo game, the start stage, Init's failure with the
// recording switched off again, the room drawn only in stage 0, and the flashlight's light.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "tests/game/levels/level13/HutReturnTestEnv.h"

#include <tinyxml.h>

#include <memory>
#include <string>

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

// Without its sparkles the level does not build, and its objects are no longer recorded for the
// save once Init has given up.
TEST_F(HutReturnTest, InitFailsWithoutTheSparklesAndStopsRecording) {
    m_level = std::make_unique<RecordingHutReturn>();
    m_level->sparklesMissing = true;
    m_level->OnMessage(kMsgApplySaveFollows, 0);
    EXPECT_FALSE(m_level->Init());
    TiXmlElement before("user_data");
    m_level->WriteUserObjects(&before);
    m_level->AddAniObject(u"levels/level13_hizhina_return/shkaf/prog_ani_00.xml");
    TiXmlElement after("user_data");
    m_level->WriteUserObjects(&after);
    std::string beforeText;
    std::string afterText;
    beforeText << before;
    afterText << after;
    EXPECT_EQ(afterText, beforeText);
}

// Stage 0 draws the room (whose first layer is the window's); any other stage draws none of it.
TEST_F(HutReturnTest, OnlyStageZeroDrawsTheRoom) {
    for (const int stage : {0, 3}) {
        ASSERT_TRUE(Build(stage, true));
        Hut().Enter(kScrRoom);
        Hut().roomDraws = 0;
        Draw();
        EXPECT_EQ(Hut().roomDraws, stage == 0 ? 1 : 0) << stage;
        // The window's objects show only while the window layer draws them.
        for (const int object : Hut().GetWindowList())
            EXPECT_FALSE(Hut().GetAniObject(object)->IsVisible());
    }
}

TEST_F(HutReturnTest, ArrivedCloudsStartAgainFromTheWindowsLeft) {
    BuildInRoom();
    for (const Cloud& cloud : kClouds) {
        EAniObject* ani = Hut().Ani(cloud.id);
        ASSERT_NE(ani, nullptr);
        ani->MoveTo(1024.0f, static_cast<float>(cloud.y), 1);
    }
    Pass();
    Pass();
    for (const Cloud& cloud : kClouds) {
        const EAniObject* ani = Hut().Ani(cloud.id);
        EXPECT_TRUE(ani->IsMoving());
        EXPECT_NEAR(ani->GetPosition().x, 653.0f, 1.0f);
        EXPECT_FLOAT_EQ(ani->GetPosition().y, static_cast<float>(cloud.y));
    }
}

TEST_F(HutReturnTest, FlashlightLightFollowsThePointer) {
    BuildInRoom();
    Hut().OnMouseMove(321, 234, 0);
    const EAniObject* light = Hut().GetAniObject(Hut().GetFlashlightLight());
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->GetPosition().x, 321.0f);
    EXPECT_FLOAT_EQ(light->GetPosition().y, 234.0f);
}

} // namespace
} // namespace level13test
