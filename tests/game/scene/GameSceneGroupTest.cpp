// Group collection on the demo level's yard with a hand clock: the states and their timing,
// the arrival pulse, the counter's panel and the gadget's target.
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/TakenItemEntry.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <cmath>
#include <functional>
#include <string>

namespace scenetest {
namespace {

// Gives the tests a way to stand on a screen directly: Enter looks the id up from the root and
// sets the current screen itself, with no screen change played.
class GroupLevel : public TestLevel {
public:
    void Enter(std::u16string_view id) { m_currentScreen = FindScreen(id, m_rootScreen); }
};

class GameSceneGroupTest : public GameSceneTest {
protected:
    // The input state is global and outlives a test, so it is cleared both here, before the level
    // is built, and in TearDown.
    void SetUp() override {
        GameSceneTest::SetUp();
        GlobalInputState().Clear();
        Build();
    }
    // Makes a fresh level and may be called again inside a test, as the looping tests do. The old
    // level is destroyed with m_level, so items, objects and fonts fetched before the call must be
    // fetched again. m_now is not reset: the clock runs on across levels.
    void Build() {
        auto level = std::make_unique<GroupLevel>();
        m_group = level.get();
        m_level = std::move(level);
        m_warnings = leveltest::Warnings([&] {
            // The message has to reach the level before Init; the warnings of both calls are
            // gathered in m_warnings.
            m_level->OnMessage(kMsgApplySaveFollows, 0);
            ASSERT_TRUE(m_level->Init());
        });
        m_group->Enter(u"id_yard");
        m_tray = m_group->AddAniObject(u"levels/demo01/yard/coin_tray.xml");
        ASSERT_NE(m_tray, -1);
    }
    void TearDown() override {
        GlobalInputState().Clear();
        GameSceneTest::TearDown();
    }

    // What of a frame the group needs: timers, the panel's paper, the group step.
    void Run(int ms) {
        // Time moves in 10 ms frames, so a length that is no multiple of ten is rounded up:
        // Run(320) makes 32 steps, Run(325) would make 33.
        for (int elapsed = 0; elapsed < ms; elapsed += 10) {
            m_now += 10;
            m_group->UpdateTimers(m_now);
            // The qualified name runs the panel scene's own Update and no override of it, which
            // keeps the rest of a full frame out of the test.
            m_group->InterfacePanelScene::Update(m_now);
            m_group->UpdateTakenItems(m_now);
            // The group step comes last, after the inventory's slide and the flights have been
            // moved to the same time.
            m_group->UpdateGroupMode(m_now);
        }
    }
    // Looked up by id at each call, so it gives the current level's tray after another Build.
    EAniObject* Tray() { return m_group->GetAniObject(m_tray); }
    CScreenItem* Item(std::u16string_view id) { return m_group->FindItem(id, -1, false); }
    // Only clears the enabled flags: no flight starts and no arrival is reported. A test that
    // wants the group to react calls SetGroupItemArrived afterwards.
    void TakeAll() {
        for (const std::u16string& id : m_ids)
            Item(id)->enabled = false;
    }

    // Not owned: it points into m_level and is renewed by Build.
    GroupLevel* m_group = nullptr;
    int m_tray = -1;
    std::uint32_t m_now = 1000;
    // The order matters to the gadget test, where the last takeable id is the one aimed at.
    const std::vector<std::u16string> m_ids{u"mod_it_01", u"mod_it_02", u"mod_it_03"};
};

TEST_F(GameSceneGroupTest, AppearsOverTheOpeningInventoryThenCollects) {
    // An empty list of ids is refused and leaves the state off.
    EXPECT_FALSE(m_group->StartGroupMode({}, m_tray, u"kit_coin", false));
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupOff);
    EXPECT_FALSE(m_group->IsGroupModeActive());

    ASSERT_TRUE(m_group->StartGroupMode(m_ids, m_tray, u"kit_coin", false));
    EXPECT_TRUE(m_group->IsGroupModeActive());
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupAppearing);
    EXPECT_FALSE(m_group->IsInteractive());
    EXPECT_FALSE(m_group->IsIdleSparkleEnabled());
    EXPECT_EQ(Tray()->GetOrientation(), EAniObject::kOrientCentre);

    // The inventory opens over a second; only then the second of the group panel runs.
    Run(500);
    EXPECT_TRUE(m_group->IsInventorySliding());
    // The step that finds the slide over also starts the panel's second, so the 500 ms that follow
    // are exactly half of it.
    while (m_group->IsInventorySliding())
        Run(10);
    EXPECT_TRUE(m_group->IsInventoryOpen());
    Run(500);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupAppearing);
    // Panel and tray both travel 98 pixels and stay 60 apart: 760 - 49 = 711 and 820 - 49 = 771.
    EXPECT_NEAR(m_group->GetGroupPanelPosition().y, 711.0f, 6.0f) << "half-way from 760 to 662";
    EXPECT_NEAR(Tray()->GetPosition().y, 771.0f, 6.0f) << "half-way from 820 to 722";
    Run(510);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupCollecting);
    // Compared exactly: 1010 ms have passed by now, and the extra 10 ms must not carry the panel
    // beyond its resting place.
    EXPECT_EQ(m_group->GetGroupPanelPosition().y, 662.0f);
    EXPECT_EQ(Tray()->GetPosition().y, 722.0f);
    EXPECT_TRUE(m_group->IsInteractive());
    EXPECT_FALSE(m_group->GetLayout().inputEnabled);
}

TEST_F(GameSceneGroupTest, FadesInInPlace) {
    ASSERT_TRUE(m_group->StartGroupMode(m_ids, m_tray, u"kit_coin", true));
    EXPECT_FALSE(m_group->IsInventoryOpen());
    EXPECT_EQ(m_group->GetAniObject(m_group->GetGroupPanel())->GetAlpha(), 0);
    Run(500);
    const int half = m_group->GetAniObject(m_group->GetGroupPanel())->GetAlpha();
    // The first step only starts the clock, so 490 ms have counted: 255 * 0.49 is about 125,
    // within 4 of the middle.
    EXPECT_NEAR(half, 127, 4);
    EXPECT_EQ(Tray()->GetAlpha(), half);
    EXPECT_EQ(m_group->GetCounterFont().GetAlpha(), half);
    // A fade moves nothing: the tray already stands where the slide would have brought it.
    EXPECT_EQ(Tray()->GetPosition().y, 722.0f);
    Run(520);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupCollecting);
    // Begun with the fade: the paper gives way at once.
    EXPECT_TRUE(m_group->IsInventoryOpen());
    EXPECT_FALSE(m_group->IsInventorySliding());
}

// The panel appears over one whole second, fading in place or sliding up once the inventory has
// opened, and collecting begins only past it.
TEST_F(GameSceneGroupTest, TheGroupAppearsForOneWholeSecond) {
    for (const bool fade : {true, false}) {
        SCOPED_TRACE(fade ? "fading in" : "sliding in");
        // Each way of appearing needs a level whose group mode has not been started yet.
        Build();
        ASSERT_TRUE(m_group->StartGroupMode(m_ids, m_tray, u"kit_coin", fade));
        // The second starts with the first step after the inventory has stopped sliding.
        do
            Run(10);
        while (m_group->IsInventorySliding());
        Run(1000);
        // Exactly 1000 ms have counted since the starting step, which is not yet enough; the next
        // 10 ms tip it over.
        EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupAppearing);
        Run(10);
        EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupCollecting);
    }
}

// The counter: the group's items taken of all of them, at x 620 and 34 pixels below the group
// panel wherever the panel is; nothing at all once the group has ended, even when a level asks it
// to leave again.
TEST_F(GameSceneGroupTest, TheCounterCountsTheGroupBelowItsPanel) {
    struct Row {
        const char* what;
        std::function<void()> setUp;
        // Empty: nothing drawn.
        std::u16string shown;
    };
    // The lambdas capture this and read m_group only when called, so they act on the level that
    // Build makes for their row, not on the one present when the table is filled.
    const Row rows[] = {
        {"collecting, one taken",
         [this] {
             ASSERT_TRUE(m_group->StartGroupModeShown(m_ids, m_tray, u"kit_coin"));
             Item(u"mod_it_02")->enabled = false;
             m_group->SetGroupItemArrived();
             // Long enough for the whole arrival pulse: one step to start it and 310 ms to pass
             // its end.
             Run(320);
         },
         u"1/3"},
        {"sliding in, half way",
         [this] {
             ASSERT_TRUE(m_group->StartGroupMode(m_ids, m_tray, u"kit_coin", false));
             do
                 Run(10);
             while (m_group->IsInventorySliding());
             Run(500);
         },
         u"0/3"},
        {"a leave asked again after the group has ended",
         [this] {
             ASSERT_TRUE(m_group->StartGroupModeShown(m_ids, m_tray, u"kit_coin"));
             m_group->FinishGroupMode(true);
             // One step starts the leave and 1010 ms more take it past its second; the assertion
             // below makes sure that the second request really comes after the end.
             Run(1020);
             ASSERT_EQ(m_group->GetGroupState(), GameScene::kGroupDone);
             m_group->FinishGroupMode(true);
             Run(100);
         },
         u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Build();
        row.setUp();
        // The text alone, drawn white to stand out on the cleared frame.
        EFont& font = m_group->GetCounterFont();
        font.SetColor(0xFFFFFFFFu, true);
        m_group->GetAniObject(m_group->GetGroupPanel())->SetVisible(false);
        Tray()->SetVisible(false);
        // Read after the row's set-up, since the text has to follow the panel: at rest 662 + 34 =
        // 696, half-way up about 711 + 34 = 745.
        const float panelY = m_group->GetGroupPanelPosition().y;
        const platform::gfx::PixelBuffer drawn =
            Frame([&](const SpriteHolder& holder) { m_group->DrawGroupCounter(holder); });
        // The reference frame is drawn with the same font and colour, so equal pixels prove text
        // and place together. For an empty row it stays a cleared frame, and any stray pixel fails
        // the row.
        const platform::gfx::PixelBuffer expected = Frame([&](const SpriteHolder& holder) {
            if (!row.shown.empty())
                font.DrawTextAt(holder, row.shown, 620.0f, panelY + 34.0f, 0);
        });
        EXPECT_TRUE(drawn.pixels == expected.pixels);
    }
}

TEST_F(GameSceneGroupTest, ArrivalsPulseAndTheLastOneLeadsToTheFinalItem) {
    ASSERT_TRUE(m_group->StartGroupModeShown(m_ids, m_tray, u"kit_coin"));
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupCollecting);

    Item(u"mod_it_02")->enabled = false;
    m_group->SetGroupItemArrived();
    Run(10); // the pulse's first frame
    Run(150);
    // The pulse is half a sine wave over 300 ms. At 150 ms the sine is 1, so the scale peaks at 1
    // + 0.2 = 1.2.
    EXPECT_NEAR(Tray()->GetScale().x, std::sin(0.5f * engine::kPi) * 0.2f + 1.0f, 0.01f);
    EXPECT_TRUE(m_group->IsGroupItemArrived());
    // 310 ms since the first frame: the pulse is over, the arrived flag has dropped and the scale
    // is back at 1.
    Run(160);
    EXPECT_FALSE(m_group->IsGroupItemArrived());
    EXPECT_NEAR(Tray()->GetScale().x, 1.0f, 0.001f);
    EXPECT_EQ(m_group->GetGroupCollectedCount(), 1);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupCollecting);

    TakeAll();
    // Two more items are gone but one arrival is reported: the count comes from the items' state,
    // not from the number of arrivals.
    m_group->SetGroupItemArrived();
    Run(320);
    EXPECT_EQ(m_group->GetGroupCollectedCount(), 3);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupFinalItem);
    EXPECT_FALSE(m_group->IsPanelEnabled());
}

TEST_F(GameSceneGroupTest, TheFinalItemLandsAtOnceWhenLowElseThroughTheCentre) {
    const struct {
        const char* name;
        int takeMode;
        bool atOnce;
    } rows[] = {{"low", 1, true}, {"normal", 0, false}};
    for (const auto& row : rows) {
        Build();
        // Set on the fresh level before the group starts: 1 puts the final item straight into the
        // inventory, 0 sends it flying.
        m_group->GetLevelModel().settings.finalItemTakeMode = row.takeMode;
        ASSERT_TRUE(m_group->StartGroupModeShown(m_ids, m_tray, u"kit_coin"));
        TakeAll();
        m_group->SetGroupItemArrived();
        Run(320);
        ASSERT_EQ(m_group->GetGroupState(), GameScene::kGroupFinalItem) << row.name;
        CScreenItem* coin = Item(u"kit_coin");
        // The state changed on the last step of the pulse; the coin is taken on a step after that.
        Run(10);
        const SoundCueTable& cues = m_group->GetLevelCues();
        EXPECT_TRUE(cues.Cue(cues.FindCue(GameScene::kCueKeyItemMain))->IsPlaying()) << row.name;
        EXPECT_EQ(m_group->GetTakeSoundMode(), 0) << row.name;
        if (row.atOnce) {
            EXPECT_EQ(coin->state, CScreenItem::kStateCollected) << row.name;
            EXPECT_TRUE(m_group->GetTakenItems().empty()) << row.name;
        } else {
            const TakenItemEntry* entry = m_group->FindTakenEntry(coin);
            ASSERT_NE(entry, nullptr) << row.name;
            EXPECT_GE(entry->stage, TakenItemEntry::kStageLevelFlight) << row.name;
            // Past the second, the group waits while the coin still flies.
            Run(1100);
            EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupFinalItem) << row.name;
            // At most 500 steps, 5 s of game time, so a flight that never lands fails the checks
            // below instead of hanging the test.
            for (int i = 0; i < 500 && !m_group->GetTakenItems().empty(); ++i)
                Run(10);
            EXPECT_EQ(coin->state, CScreenItem::kStateCollected) << row.name;
        }
        EXPECT_GE(m_group->FindItemSlot(coin, InterfacePanelScene::kListInventory, true), 0) << row.name;
        // Then the group leaves and ends, the paper no longer following the strip.
        for (int i = 0; i < 500 && m_group->GetGroupState() == GameScene::kGroupFinalItem; ++i)
            Run(10);
        EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupLeaving) << row.name;
        EXPECT_FALSE(m_group->IsGroupFollowingPanel()) << row.name;
        Run(1100);
        EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupDone) << row.name;
        EXPECT_FALSE(m_group->IsGroupModeActive()) << row.name;
    }
}

TEST_F(GameSceneGroupTest, TheLastArrivalWhileAKeyItemFliesStillEndsTheCollection) {
    ASSERT_TRUE(m_group->StartGroupModeShown(m_ids, m_tray, u"kit_coin"));
    CScreenItem* blade = Item(u"kit_blade");
    // A real take, unlike TakeAll: it leaves an entry in the taken items, and that entry holds the
    // collection open.
    ASSERT_TRUE(m_group->TakeItem(blade->x, blade->y, blade, false));
    ASSERT_FALSE(m_group->GetTakenItems().empty());
    TakeAll();
    m_group->SetGroupItemArrived();
    Run(320);
    EXPECT_EQ(m_group->GetGroupCollectedCount(), 3);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupCollecting) << "the blade still flies";

    // No arrival follows: the collection ends once the blade has landed.
    for (int i = 0; i < 500 && !m_group->GetTakenItems().empty(); ++i)
        Run(10);
    ASSERT_TRUE(m_group->GetTakenItems().empty());
    // One further step lets the group see the empty list of taken items.
    Run(10);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupFinalItem);
}

TEST_F(GameSceneGroupTest, LeavesOverASecondAndEnds) {
    ASSERT_TRUE(m_group->StartGroupModeShown(m_ids, m_tray, u"kit_coin"));
    m_group->FinishGroupMode(true);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupLeaving);
    EXPECT_TRUE(m_group->IsGroupFade());
    Run(500);
    EXPECT_NEAR(Tray()->GetAlpha(), 127, 4);
    // 1010 ms have run, but the first step only started the leave, so exactly 1000 count.
    Run(510);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupLeaving) << "1000 ms is not past";
    Run(10);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupDone);
    EXPECT_FALSE(m_group->IsGroupModeActive());
    EXPECT_TRUE(m_group->IsIdleSparkleEnabled());

    // Ended at once: back to the rest points.
    ASSERT_TRUE(m_group->StartGroupModeShown(m_ids, m_tray, u"kit_coin"));
    // Without the fade no step has to run: the state, the tray and the panel are checked straight
    // after the call.
    m_group->FinishGroupMode(false);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupDone);
    EXPECT_FALSE(m_group->IsGroupModeActive());
    EXPECT_EQ(Tray()->GetPosition().y, 820.0f);
    EXPECT_EQ(m_group->GetAniObject(m_group->GetGroupPanel())->GetPosition().y, 760.0f);
}

TEST_F(GameSceneGroupTest, FrozenOrFollowingThePaper) {
    ASSERT_TRUE(m_group->StartGroupMode(m_ids, m_tray, u"kit_coin", true));
    m_group->SetGroupModeFrozen(true);
    // Twice the time the appearance takes, yet the state must not move while frozen.
    Run(2000);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupAppearing);
    m_group->SetGroupModePaused(false);
    Run(1020);
    EXPECT_EQ(m_group->GetGroupState(), GameScene::kGroupCollecting);

    // Following, the panel and the tray ride on the panel's position.
    Tray()->SetPosition(0.0f, 0.0f);
    m_group->SetGroupFollowPanel(true);
    Run(10);
    const PointF at = m_group->GetGroupPanelPosition();
    EXPECT_EQ(m_group->GetAniObject(m_group->GetGroupPanel())->GetPosition().y, at.y);
    EXPECT_EQ(Tray()->GetPosition().x, at.x + 231.0f);
    EXPECT_EQ(Tray()->GetPosition().y, at.y + 60.0f);
}

TEST_F(GameSceneGroupTest, TheGadgetAimsAtATakeableGroupItem) {
    ASSERT_TRUE(m_group->StartGroupModeShown(m_ids, m_tray, u"kit_coin"));
    GlobalInputState().mouseX = 300;
    GlobalInputState().mouseY = 300;
    m_group->ShowGudget(true, 1, 4);
    CGudget& gudget = m_group->GetGudget();
    EXPECT_EQ(gudget.GetColor(), 1);
    EXPECT_EQ(gudget.GetExtra(), 4);
    EXPECT_EQ(gudget.GetState(), CGudget::kFlyingIn);
    // The last takeable one wins; every group item hides from the eye.
    ASSERT_EQ(m_group->GetGudgetTargetItem(), Item(u"mod_it_03"));
    EXPECT_EQ(gudget.GetTarget().x, 918.0f);
    for (const std::u16string& id : m_ids)
        EXPECT_FALSE(m_group->GetAniObject(Item(id)->object)->IsVisible());
    EXPECT_EQ(Tray()->GetAlpha(), 255);

    // Taken with the gadget's help: the nugget shows in full at once and the gadget turns to
    // the next one.
    for (int t = 0; t <= 1001; t += 1001)
        gudget.Update(m_now + static_cast<std::uint32_t>(t));
    ASSERT_TRUE(gudget.IsEnabled());
    CScreenItem* third = Item(u"mod_it_03");
    // A fade under way gives the take something to cancel; without it the two checks after the
    // take would prove little.
    m_group->GetAniObject(third->object)->FadeTo(0, 500);
    ASSERT_TRUE(m_group->TakeItem(third->x, third->y, third, false));
    EXPECT_FALSE(m_group->GetAniObject(third->object)->IsFading());
    EXPECT_EQ(m_group->GetAniObject(third->object)->GetAlpha(), 255);
    EXPECT_EQ(m_group->GetGudgetTargetItem(), Item(u"mod_it_02"));
    EXPECT_EQ(gudget.GetTarget().x, 778.0f);

    // The item just taken stays in view; none left dims the tray.
    Item(u"mod_it_03")->enabled = false;
    m_group->UpdateGudgetTarget(1, Item(u"mod_it_02"));
    EXPECT_EQ(m_group->GetGudgetTargetItem(), Item(u"mod_it_02"));
    m_group->GetAniObject(Item(u"mod_it_02")->object)->SetVisible(true);
    TakeAll();
    // With no item left the target is cleared, the gadget begins to fade out and the tray drops to
    // a third of full alpha, 255 / 3 = 85.
    m_group->UpdateGudgetTarget(1, Item(u"mod_it_01"));
    EXPECT_EQ(m_group->GetGudgetTargetItem(), nullptr);
    EXPECT_EQ(Tray()->GetAlpha(), 85);
    EXPECT_EQ(gudget.GetFadeState(), CGudget::kFadingOut);

    // Group mode's end hides an enabled gadget.
    m_group->ShowGudget(true, 2, 0);
    // The gadget was fading out, so it is shown again and flown in anew; only then does the
    // group's end have an enabled gadget to hide.
    gudget.Update(m_now);
    gudget.Update(m_now + 1001);
    ASSERT_TRUE(gudget.IsEnabled());
    m_group->FinishGroupMode(false);
    EXPECT_FALSE(gudget.IsEnabled());
    EXPECT_EQ(gudget.GetExtra(), 0);
}

} // namespace
} // namespace scenetest
