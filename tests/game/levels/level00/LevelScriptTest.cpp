// The prologue's script: the dialogue-end chain, the policeman's turn, the water and
// transmitter scenes, the transmitter's flight, the ambience and the input rules.
#include "engine/data/EventList.h"
#include "tests/game/levels/level00/LevelTestEnv.h"
#include "tests/game/support/ComicsPages.h"

#include <cmath>

namespace level00test {
namespace {

EventList Before(const char16_t* name, int value) {
    EventListEntry entry;
    entry.name = name;
    entry.value = value;
    return {entry};
}

// The start dialogue is over and nothing else runs.
class ScriptTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ASSERT_TRUE(Build(false));
        Pass();
        Level().CancelDialog();
        SetEvent(u"after_start_comics", 3);
    }
};

TEST_F(ScriptTest, DialogueEndChain) {
    const struct {
        const char* name;
        std::vector<std::pair<const char16_t*, int>> events;
        std::vector<std::pair<const char16_t*, int>> after;
        int fadePhase;
    } cases[] = {
        {"start dialogue", {{u"after_start_comics", 1}}, {{u"after_start_comics", 2}}, 0},
        {"glass on the policeman", {{u"cop_state", 1}}, {{u"cop_water_state", 1}}, 0},
        {"water scene", {{u"cop_state", 1}, {u"cop_water_state", 1}}, {{u"cop_water_state", 2}}, 0},
        {"first transmitter dialogue",
         {{u"cop_state", 1}, {u"cop_water_state", 3}, {u"transmitter_state", 1}},
         {{u"dialog_after_change_transmitter", 1}},
         0},
        {"transmitter to the policeman",
         {{u"cop_state", 1},
          {u"cop_water_state", 3},
          {u"transmitter_state", 1},
          {u"dialog_after_change_transmitter", 1}},
         {{u"dialog_after_change_transmitter", 2}},
         0},
        {"last transmitter dialogue",
         {{u"cop_state", 1},
          {u"cop_water_state", 3},
          {u"transmitter_state", 1},
          {u"dialog_after_change_transmitter", 3}},
         {{u"dialog_after_change_transmitter", 3}},
         CLevel00_Raskopki21::kFadeToBlack},
        {"transmitter while the policeman still guards it",
         {{u"transmitter_state", 1}},
         {{u"dialog_after_change_transmitter", 0}, {u"cop_water_state", 0}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const auto& [name, value] : c.events)
            SetEvent(name, value);
        Level().OnDialogEnd(m_now);
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(Event(name), value) << std::string(name, name + 3);
        EXPECT_EQ(Level().GetFadePhase(), c.fadePhase);
    }
}

TEST_F(ScriptTest, GlassWaterAndTheTutorialsStep) {
    Level().GetTutorial().RestoreState({12, 0});
    SetEvent(u"cop_state", 1);
    Level().OnDialogEnd(m_now);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(Playing(u"cobj_cop_water"));
    EXPECT_TRUE(Fading(u"cobj_cop_water"));
    // A press during the scene is swallowed.
    EXPECT_EQ(Level().OnLButtonDown(600, 300, 1), -1);
    // The glass has landed: the water scene cuts the line short.
    ASSERT_TRUE(PassUntil([&] { return Event(u"cop_water_state") == 2; }));
    EXPECT_FALSE(Level().IsDialogRunning());
    EXPECT_TRUE(Fading(u"cobj_cop_back"));
    EXPECT_EQ(Level().OnLButtonDown(600, 300, 1), -1);
    ASSERT_TRUE(PassUntil([&] { return Event(u"cop_water_state") == 3; }));
    EXPECT_EQ(Alpha(u"cobj_cop_back"), 255);
    EXPECT_EQ(Alpha(u"cobj_cop_water"), 0);
    EXPECT_EQ(Alpha(u"cobj_cop"), 0);
    EXPECT_EQ(Event(u"access_to_logan_transmitter"), 2);
    EXPECT_TRUE(Level().IsInteractive());
    // The tutorial moved on to the backpack once the wet policeman had turned.
    EXPECT_EQ(Level().GetTutorial().GetCurrentStep(), 13);
    EXPECT_TRUE(Level().GetTutorial().IsStepVisible());
}

TEST_F(ScriptTest, PolicemanTurnsRoundOnceAtATime) {
    const std::u16string cop = u"cobj_cop";
    Level().OnContactObjectUsed(&cop, true);
    EXPECT_EQ(Level().GetCopPhase(), 1);
    EXPECT_TRUE(Playing(u"cobj_cop_front"));
    // A second use while he turns changes nothing.
    Level().OnContactObjectUsed(&cop, true);
    EXPECT_EQ(Level().GetCopPhase(), 1);
    ASSERT_TRUE(PassUntil([&] { return Level().GetCopPhase() == 2; }));
    EXPECT_EQ(Object(u"cobj_cop_front")->GetCurrentAnimation(), 1);
    // No dialogue runs, so he turns back at once.
    Pass();
    EXPECT_EQ(Level().GetCopPhase(), 3);
    ASSERT_TRUE(PassUntil([&] { return Level().GetCopPhase() == 0; }));
    EXPECT_EQ(Object(u"cobj_cop_front")->GetCurrentAnimation(), 3);
    PassFor(1000);
    EXPECT_EQ(Alpha(u"cobj_cop"), 255);
    EXPECT_EQ(Alpha(u"cobj_cop_front"), 0);

    // With a dialogue running he waits in phase 2 until it ends.
    Level().OnContactObjectUsed(&cop, true);
    ASSERT_TRUE(PassUntil([&] { return Level().GetCopPhase() == 2; }));
    Level().StartDialog(u"id_dlg_rukzak", false);
    PassFor(200);
    EXPECT_EQ(Level().GetCopPhase(), 2);
    Level().CancelDialog();
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Level().GetCopPhase(), 3);
    // Once the glass has been used he no longer turns.
    ASSERT_TRUE(PassUntil([&] { return Level().GetCopPhase() == 0; }));
    SetEvent(u"cop_state", 1);
    Level().OnContactObjectUsed(&cop, true);
    EXPECT_EQ(Level().GetCopPhase(), 0);
}

TEST_F(ScriptTest, TransmitterFliesInTwoArcs) {
    const std::u16string transmitter = u"cobj_00";
    const std::u16string other = u"cobj_04";
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &other));
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &transmitter));
    EXPECT_EQ(Level().GetArcPhase(), 1);
    const auto at = [&] { return Object(u"cobj_01")->GetPosition(); };
    const struct {
        int ms;
        int phase;
        PointF point;
    } steps[] = {
        {1000, 1, {110.0f, 315.0f}}, {1250, 1, {35.0f, 340.0f}},  {1500, 1, {-40.0f, 415.0f}},
        {1501, 2, {-40.0f, 415.0f}}, // past the end of the first arc: the second starts here
        {1751, 2, {35.0f, 240.0f}},  {2001, 2, {110.0f, 315.0f}},
    };
    for (const auto& step : steps) {
        EXPECT_FALSE(Level().UpdateContactObjectAction(static_cast<std::uint32_t>(step.ms), &transmitter));
        EXPECT_EQ(Level().GetArcPhase(), step.phase) << step.ms;
        EXPECT_FLOAT_EQ(at().x, step.point.x) << step.ms;
        EXPECT_FLOAT_EQ(at().y, step.point.y) << step.ms;
    }
    EXPECT_FALSE(Level().UpdateContactObjectAction(2002, &transmitter));
    EXPECT_EQ(Level().GetArcPhase(), 3);
    EXPECT_TRUE(Level().UpdateContactObjectAction(2003, &transmitter));
    EXPECT_EQ(Level().GetArcPhase(), 4);
    EXPECT_EQ(Level().GetTransmitterFlown(), 1);
    EXPECT_FALSE(Object(u"cobj_01")->IsVisible());
    EXPECT_TRUE(Object(u"cobj_00")->IsVisible());
}

TEST_F(ScriptTest, NewTransmitterLeadsToTheFadeToBlack) {
    SetEvent(u"cop_state", 1);
    SetEvent(u"cop_water_state", 3);
    SetEvent(u"transmitter_state", 1);
    const std::u16string transmitter = u"cobj_00";
    Level().OnContactObjectUsed(&transmitter, true);
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"dialog_after_change_transmitter"), 1);
    ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 400));
    ASSERT_TRUE(PassUntil([&] { return Event(u"dialog_after_change_transmitter") == 2; }));
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(Playing(u"cobj_cop_transmitter"));
    // The policeman has the transmitter at his ear: the heroine's last line.
    ASSERT_TRUE(PassUntil([&] { return Event(u"dialog_after_change_transmitter") == 3; }));
    EXPECT_EQ(Event(u"access_to_logan_transmitter"), 3);
    ASSERT_TRUE(PassUntil([&] { return Level().GetFadePhase() == CLevel00_Raskopki21::kFadeToBlack; }));
    EXPECT_EQ(Alpha(u"cobj_00"), 0);
    // Black, then the teleport comics at the comics stage.
    ASSERT_TRUE(PassUntil([&] { return Level().GetFadePhase() == CLevel00_Raskopki21::kFadeDone; }));
    EXPECT_EQ(Level().GetStage(), CLevel00_Raskopki21::kComicsStage);
    EXPECT_EQ(Level().GetComicsList(), CLevel00_Raskopki21::kComicsTeleport);
    EXPECT_TRUE(Level().IsComicsPlaying());
    // Read as a player reads it.
    ASSERT_TRUE(PassUntil([&] {
        testsupport::TurnShownComicsPage(Level());
        return !Level().IsComicsPlaying();
    }));
    // The comics' end brings her back to the site through black, and the portal opens.
    EXPECT_EQ(Event(u"after_last_comics"), 1);
    ASSERT_TRUE(PassUntil([&] { return Level().GetStage() == 0; }, 2000));
    EXPECT_EQ(Event(u"dialog_item_state"), 2);
    EXPECT_EQ(Level().GetStage(), 0);
    EXPECT_EQ(Level().GetPortalPhase(), CLevel00_Raskopki21::kPortalSparks);
    EXPECT_FALSE(Object(u"cobj_cop")->IsVisible());
    EXPECT_FALSE(Object(u"cobj_cop_table_front")->IsVisible());
}

TEST_F(ScriptTest, AmbienceBirdsAndDriftingObjects) {
    // The birds keep to their circles; their clock starts again whenever bird 1's flap ends.
    for (int i = 0; i < 50; ++i) {
        PassFor(100);
        const PointF one = Object(u"spr_ani_01_bird1")->GetPosition();
        const PointF two = Object(u"spr_ani_01_bird2")->GetPosition();
        EXPECT_NEAR(std::hypot((one.x - 680.0f) / 100.0f, (one.y - 30.0f) / 20.0f), 1.0f, 0.01f);
        EXPECT_NEAR(std::hypot((two.x - 680.0f) / 100.0f, (two.y - 50.0f) / 20.0f), 1.0f, 0.01f);
    }
    EXPECT_TRUE(Object(u"spr_ani_01_bird2")->GetFlipX());
    // A cloud that stopped starts again left of the screen on its row.
    EAniObject* cloud = Object(u"cobj_06");
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->IsMoving());
    cloud->StopMove();
    Pass();
    EXPECT_TRUE(cloud->IsMoving());
    Pass();
    EXPECT_NEAR(cloud->GetPosition().x, -300.0f, 1.0f);
    EXPECT_EQ(cloud->GetPosition().y, 58.0f);
}

TEST_F(ScriptTest, PressesDuringTheTutorial) {
    AnswerTutorialYes();
    CTutorialScene& tutorial = Level().GetTutorial();
    Level().SetInteractive(true);
    // Step 0 lets through the diary button and the corner only.
    EXPECT_EQ(Level().OnLButtonDown(500, 300, 1), -1);
    EXPECT_EQ(tutorial.GetCurrentStep(), 0);
    Level().OnDiaryButton(true);
    EXPECT_EQ(tutorial.GetCurrentStep(), 1);
    Level().OnDiaryButton(false);
    // Step 1 only moves on.
    EXPECT_EQ(Level().OnLButtonDown(500, 300, 1), -1);
    EXPECT_EQ(tutorial.GetCurrentStep(), 2);
    // Step 7 swallows presses on the panel even where it points.
    tutorial.RestoreState({7, 1});
    EXPECT_EQ(Level().OnLButtonDown(500, 700, 1), -1);
    EXPECT_EQ(Level().OnLButtonDown(20, 640, 1), -1);
    // A hidden step display lets everything through to the scene.
    tutorial.SetStepVisible(false);
    EXPECT_NE(Level().OnLButtonDown(500, 300, 1), -1);
    // Step 14 finishes on any press.
    tutorial.RestoreState({14, 1});
    EXPECT_EQ(Level().OnLButtonDown(500, 300, 1), -1);
    EXPECT_FALSE(tutorial.IsActive());
    PassFor(100);
    EXPECT_EQ(Event(u"tutorial_skip"), 1);
}

TEST_F(ScriptTest, TutorialStepsFollowThePlay) {
    AnswerTutorialYes();
    CTutorialScene& tutorial = Level().GetTutorial();
    const auto step = [&] { return tutorial.GetCurrentStep(); };
    CScreenItem* coin = Item(u"obj_coin");
    CScreenItem* shard = Item(u"obj_shard");
    CScreenItem* water = Item(u"kit_water");
    CScreenItem* glass = Item(u"kit_00");
    ASSERT_TRUE(coin && shard && water && glass);

    Level().OnDiaryButton(true);
    Level().OnDiaryButton(false);
    Level().OnLButtonDown(500, 300, 1);
    EXPECT_EQ(step(), 2);
    // The first find: watched, then the heroine's line.
    Level().PlayTakeSound(coin);
    EXPECT_EQ(step(), 3);
    EXPECT_FALSE(tutorial.IsStepVisible());
    EXPECT_FALSE(Level().IsInteractive());
    Level().OnItemCollected(coin, true);
    EXPECT_EQ(Event(u"take_first_item"), 1);
    EXPECT_EQ(Event(u"take_items"), 1);
    // Her line on the first find holds the scene until it ends.
    EXPECT_TRUE(Level().IsDialogRunning());
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_EQ(step(), 3);
    Level().PlayTakeSound(shard);
    Level().OnItemCollected(shard, true);
    EXPECT_EQ(step(), 4);
    EXPECT_TRUE(tutorial.IsStepVisible());
    Level().RequestFindHint(0);
    EXPECT_EQ(step(), 5);
    Level().OnFindEntryChosen(Item(u"obj_bone"));
    EXPECT_EQ(step(), 6);
    EXPECT_FALSE(tutorial.IsStepVisible());
    Level().OnCollectAllEnd();
    EXPECT_EQ(step(), 7);
    EXPECT_TRUE(tutorial.IsStepVisible());
    Level().PlayTakeSound(water);
    EXPECT_FALSE(tutorial.IsStepVisible());
    Level().OnItemCollected(water, true);
    EXPECT_EQ(step(), 8);
    EXPECT_TRUE(tutorial.IsStepVisible());
    Level().OnInventoryButton();
    EXPECT_EQ(step(), 9);
    Level().PlayTakeSound(glass);
    Level().OnItemCollected(glass, true);
    EXPECT_EQ(step(), 10);
    Level().RequestFindHint(0);
    EXPECT_EQ(step(), 11);
    // Choosing the glass for the hint points the glass of water at the policeman: a flight from
    // the chosen place to its use there.
    EXPECT_EQ(Level().OnInventoryItemChosen(glass, {350.0f, 720.0f}), 2);
    EXPECT_EQ(step(), 12);
    CScreenItem* hinted = nullptr;
    EXPECT_EQ(Level().GetHintState(&hinted), 2);
    EXPECT_EQ(hinted, Item(u"kit_00"));
    // The glass on the policeman hides the display; the water scene moves it on (tested above).
    const std::u16string cop = u"cobj_cop";
    SetEvent(u"cop_state", 1);
    const EventList copBefore = Before(u"cop_state", 0);
    Level().OnItemUsed(&cop, true, &copBefore);
    EXPECT_FALSE(tutorial.IsStepVisible());
    tutorial.RestoreState({13, 1});
    // With the policeman dealt with, the hint circles the backpack.
    Level().StopHint(true);
    EXPECT_EQ(Level().OnInventoryItemChosen(glass, {350.0f, 720.0f}), 2);
    EXPECT_EQ(Level().GetHintState(nullptr), 1);
    const std::u16string rukzak = u"cobj_04";
    SetEvent(u"rukzak_state", 1);
    const EventList rukzakBefore = Before(u"rukzak_state", 0);
    Level().OnItemUsed(&rukzak, true, &rukzakBefore);
    EXPECT_EQ(step(), 14);
    Level().CancelDialog();
    Level().OnLButtonDown(500, 300, 1);
    EXPECT_FALSE(tutorial.IsActive());
    PassFor(100);
    EXPECT_EQ(Event(u"tutorial_skip"), 1);
    EXPECT_TRUE(Level().IsDialogRunning()); // the backpack's line
}

} // namespace
} // namespace level00test
