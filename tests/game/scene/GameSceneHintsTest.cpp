// Hints on the demo level: what the word-hint button gets, the particle patterns of each mode,
// the item and find hints, the follow-up after a screen change and the idle sparkle.
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/HintParticles.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <cmath>
#include <optional>

namespace scenetest {
namespace {

// The demo level with a way to stand on any screen of its tree.
class HintLevel : public TestLevel {
public:
    void Enter(std::u16string_view id) {
        m_currentScreen = FindScreen(id, m_rootScreen);
        ASSERT_NE(m_currentScreen, nullptr);
    }
    // The level's word on a hint with nothing chosen; other asks go to the game scene.
    int ShowLevelHint(CScreenItem* item) override { return item ? GameScene::ShowLevelHint(item) : levelHint; }
    int levelHint = 0;

    CSubScreen* LinkTo(std::u16string_view id) {
        for (const std::unique_ptr<CSubScreen>& link : m_rootScreen->subScreens) {
            if (link->GetScreen() && link->GetScreen()->id == id)
                return link.get();
        }
        return nullptr;
    }
};

class GameSceneHintsTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        auto level = std::make_unique<HintLevel>();
        m_hints = level.get();
        m_level = std::move(level);
        m_warnings = leveltest::Warnings([&] {
            m_level->OnMessage(kMsgApplySaveFollows, 0);
            ASSERT_TRUE(m_level->Init());
        });
        EXPECT_TRUE(m_warnings.empty());
    }

    CScreenItem* Item(std::u16string_view id) {
        CScreenItem* item = m_hints->FindItem(id, -1, false);
        EXPECT_NE(item, nullptr) << Utf8FromWide(id);
        return item;
    }
    void ToInventory(std::u16string_view id) {
        CScreenItem* item = Item(id);
        ASSERT_GE(m_hints->AddInventoryItem(item->object, item, 0, 0, false), 0);
    }
    PointF InventoryPlace(std::u16string_view id) {
        return m_hints->GetSlotPosition(InterfacePanelScene::kListInventory, true,
                                        m_hints->FindItemSlot(Item(id), InterfacePanelScene::kListInventory, true));
    }
    void PutOnPaper(std::u16string_view id) {
        CScreenItem* item = Item(id);
        ASSERT_GE(m_hints->AddFindListEntry(0, item->id, item->object, &item->title, true, false, false, 0, item), 0);
    }
    EHintParticles* Particle(int index) {
        return dynamic_cast<EHintParticles*>(m_hints->GetAniObject(m_hints->GetHintParticlesId(index)));
    }
    // The orbit centre of a particle that runs one, else nothing.
    std::optional<PointF> OrbitOf(int index) {
        EHintParticles* particle = Particle(index);
        if (!particle || !particle->IsRunning() || particle->GetCommands().empty() ||
            particle->GetCommands().front().kind != EHintParticles::kOrbit)
            return std::nullopt;
        const auto& params = particle->GetCommands().front().params;
        return PointF{params[0], params[1]};
    }
    std::u16string RunningDialog() {
        if (!m_hints->IsDialogRunning())
            return {};
        return m_hints->GetDialogs().at(static_cast<std::size_t>(m_hints->GetRunState().dialogIndex)).id;
    }
    void ExpectOrbit(int first, PointF at) {
        for (int i = first; i < first + 3; ++i) {
            const std::optional<PointF> centre = OrbitOf(i);
            ASSERT_TRUE(centre.has_value()) << "particle " << i;
            EXPECT_NEAR(centre->x, at.x, 0.01f) << "particle " << i;
            EXPECT_NEAR(centre->y, at.y, 0.01f) << "particle " << i;
        }
    }

    HintLevel* m_hints = nullptr;
};

TEST_F(GameSceneHintsTest, ParticlePatternsByMode) {
    const PointF a{100.0f, 200.0f};
    const PointF b{400.0f, 600.0f};
    // The cue plays and the mode is kept before a mode counts its points: only an empty list
    // is silent.
    const struct {
        int mode;
        std::vector<PointF> points;
        bool shown;
        int stored;
    } rows[] = {
        {0, {a, b}, true, 0},    {2, {a, b}, true, 2}, {2, {a}, false, 2}, {2, {a, b, a}, false, 2}, {4, {a}, false, 4},
        {7, {a, b, a}, true, 7}, {5, {b}, true, 4},    {6, {b}, true, 6},  {3, {a}, true, 3},        {0, {}, false, -1},
    };
    SoundCueTable& cues = m_hints->GetLevelCues();
    const CSfxItem* cue = cues.Cue(cues.FindCue(GameScene::kCueHint));
    ASSERT_NE(cue, nullptr);
    for (const auto& row : rows) {
        m_hints->StopHint(true);
        cues.Stop(GameScene::kCueHint);
        EXPECT_EQ(m_hints->ShowHint(row.mode, row.points), row.shown) << "mode " << row.mode;
        EXPECT_EQ(m_hints->GetHintState(nullptr), row.stored) << "mode " << row.mode;
        EXPECT_EQ(cue->IsPlaying(), !row.points.empty()) << "mode " << row.mode;
    }

    // Two points: an orbit at each and a particle flying between them at 3 ms a pixel.
    m_hints->StopHint(true);
    ASSERT_TRUE(m_hints->ShowHint(2, {a, b}));
    ExpectOrbit(0, a);
    ExpectOrbit(3, b);
    const EHintParticles* flyer = Particle(6);
    ASSERT_EQ(flyer->GetCommands().size(), 1u);
    EXPECT_EQ(flyer->GetCommands()[0].kind, EHintParticles::kMove);
    EXPECT_EQ(flyer->GetCommands()[0].params[2], 1500.0f); // 500 pixels
    EXPECT_EQ(flyer->GetPosition().x, a.x);
    // A distance with a fraction: the flight time is cut, not rounded (sqrt 5 pixels, 6.7 ms).
    m_hints->StopHint(true);
    ASSERT_TRUE(m_hints->ShowHint(2, {a, {a.x + 1.0f, a.y + 2.0f}}));
    EXPECT_EQ(Particle(6)->GetCommands().at(0).params[2], 6.0f);

    // An orbit: three particles a third of a turn apart, one turn of 3 s.
    m_hints->StopHint(true);
    ASSERT_TRUE(m_hints->ShowHint(0, {b}));
    for (int k = 0; k < 3; ++k) {
        const auto& params = Particle(k)->GetCommands().at(0).params;
        EXPECT_EQ(params[2], 3000.0f);
        EXPECT_EQ(params[3], 1.0f);
        EXPECT_NEAR(params[4], static_cast<float>(k) * 2.094395f, 1e-5f);
    }
    EXPECT_EQ(m_hints->GetHintPoint().x, b.x);
    EXPECT_FALSE(OrbitOf(3).has_value());
}

TEST_F(GameSceneHintsTest, ManyPointsShareTheTenParticles) {
    const std::vector<PointF> points{{10, 10}, {20, 20}, {30, 30}, {40, 40}, {50, 50}};
    ASSERT_TRUE(m_hints->ShowHint(1, points));
    std::vector<int> perPoint(points.size(), 0);
    for (int i = 0; i < GameScene::kHintParticleCount; ++i) {
        const std::optional<PointF> centre = OrbitOf(i);
        ASSERT_TRUE(centre.has_value()) << i;
        for (std::size_t p = 0; p < points.size(); ++p)
            perPoint[p] += centre->x == points[p].x ? 1 : 0;
    }
    EXPECT_EQ(perPoint, (std::vector<int>{3, 3, 3, 1, 0}));
}

TEST_F(GameSceneHintsTest, AHintEndsWithItsParticles) {
    ASSERT_TRUE(m_hints->ShowHint(0, {{300.0f, 300.0f}}));
    std::uint32_t now = 1000;
    for (; now < 4000; now += 50) {
        m_hints->UpdateHintEffects(now);
        m_hints->EndFinishedHint();
    }
    EXPECT_EQ(m_hints->GetHintState(nullptr), 0) << "the orbit runs 3 s";
    for (; now < 12000; now += 50) {
        m_hints->UpdateHintEffects(now);
        m_hints->EndFinishedHint();
    }
    EXPECT_EQ(m_hints->GetHintState(nullptr), GameScene::kNoHint);
}

TEST_F(GameSceneHintsTest, FindHintChoosesWhatToAskFor) {
    // Nothing on the paper: the heroine says so.
    m_hints->ClearFindList();
    EXPECT_EQ(m_hints->RequestFindHint(0), 0);
    EXPECT_EQ(RunningDialog(), u"id_dlg_no_hint_word");
    m_hints->CancelDialog();

    // Six entries shown: the player chooses one; nothing is shown yet.
    for (const char16_t* id : {u"obj_vase", u"obj_book", u"obj_clock", u"obj_apple", u"obj_cup", u"obj_hat"})
        PutOnPaper(id);
    EXPECT_EQ(m_hints->RequestFindHint(0), 1);
    EXPECT_EQ(m_hints->GetHintState(nullptr), GameScene::kNoHint);
    EXPECT_FALSE(m_hints->IsDialogRunning());
    for (int i = 0; i < GameScene::kHintParticleCount; ++i)
        EXPECT_FALSE(Particle(i)->IsRunning());

    // The inventory open with something in it: the player chooses an item.
    m_hints->SetInventoryOpenNow(true);
    ToInventory(u"kit_blade");
    EXPECT_EQ(m_hints->RequestFindHint(0), 2);
}

TEST_F(GameSceneHintsTest, AnEmptyInventoryWithNothingLeftSaysSo) {
    m_hints->SetInventoryOpenNow(true);
    // With a key item still to take, the hint shows where.
    EXPECT_EQ(m_hints->RequestFindHint(0), 3);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 0);

    for (const char16_t* id : {u"kit_lamp", u"kit_blade", u"kit_handle", u"kit_coin", u"kit_knife"})
        Item(id)->enabled = false;
    EXPECT_EQ(m_hints->RequestFindHint(0), 0);
    EXPECT_EQ(RunningDialog(), u"id_dlg_no_hint_item");
    EXPECT_EQ(m_hints->GetHintState(nullptr), GameScene::kNoHint);
    m_hints->CancelDialog();

    // The level answers first: 1 nothing, 2 a hint of its own, anything else the search.
    const struct {
        int level;
        int answer;
        bool line;
    } rows[] = {{0, 0, true}, {1, 0, false}, {2, 3, false}, {-1, 2, false}};
    for (const auto& row : rows) {
        m_hints->levelHint = row.level;
        EXPECT_EQ(m_hints->RequestFindHint(0), row.answer) << row.level;
        EXPECT_EQ(RunningDialog() == u"id_dlg_no_hint_item", row.line) << row.level;
        m_hints->CancelDialog();
    }
}

TEST_F(GameSceneHintsTest, TakingAnItemEndsTheHint) {
    ASSERT_TRUE(m_hints->ShowHint(0, {{300.0f, 300.0f}}));
    CScreenItem* vase = Item(u"obj_vase");
    ASSERT_TRUE(m_hints->TakeItem(vase->x, vase->y, vase, false));
    EXPECT_EQ(m_hints->GetHintState(nullptr), GameScene::kNoHint);
    EXPECT_FALSE(Particle(0)->IsRunning());
}

TEST_F(GameSceneHintsTest, ARecipePartnerOnTheScreenLeadsToTheInventory) {
    ToInventory(u"kit_blade");
    const PointF blade = InventoryPlace(u"kit_blade");
    ASSERT_GT(blade.x, 0.0f);

    // On the shelf the handle lies in view: from it to the blade's place.
    m_hints->Enter(u"id_shelf");
    EXPECT_EQ(m_hints->OnInventoryItemChosen(Item(u"kit_blade"), {0.0f, 0.0f}), 2);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 2);
    ExpectOrbit(0, {490.0f, 588.0f});
    ExpectOrbit(3, blade);
    const EHintParticles* flyer = Particle(6);
    ASSERT_EQ(flyer->GetCommands().size(), 1u);
    EXPECT_EQ(flyer->GetCommands()[0].params[0], blade.x);

    // From the study, the handle is behind the shelf's link.
    m_hints->StopHint(true);
    m_hints->Enter(u"id_room");
    EXPECT_EQ(m_hints->OnInventoryItemChosen(Item(u"kit_blade"), {0.0f, 0.0f}), 2);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 4);
    ExpectOrbit(0, blade);
    ExpectOrbit(3, m_hints->LinkTo(u"id_shelf")->hintEnterPosition);

    // Both halves in hand: their two places, in the recipe's order.
    m_hints->StopHint(true);
    ToInventory(u"kit_handle");
    EXPECT_EQ(m_hints->OnInventoryItemChosen(Item(u"kit_blade"), {0.0f, 0.0f}), 2);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 1);
    ExpectOrbit(0, InventoryPlace(u"kit_handle"));
    ExpectOrbit(3, blade);
}

TEST_F(GameSceneHintsTest, AfterAScreenChangeAnItemHintFollowsAndAFindHintStops) {
    // The lamp is used in the yard, behind the door.
    m_hints->SetInventoryOpenNow(true);
    ToInventory(u"kit_lamp");
    const PointF lamp = InventoryPlace(u"kit_lamp");
    const PointF pressed{333.0f, 700.0f};
    EXPECT_EQ(m_hints->OnInventoryItemChosen(Item(u"kit_lamp"), pressed), 2);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 4);
    ExpectOrbit(3, m_hints->LinkTo(u"id_yard")->hintEnterPosition);

    m_hints->Enter(u"id_yard");
    m_hints->RefreshHintForScreen();
    CScreenItem* subject = nullptr;
    EXPECT_EQ(m_hints->GetHintState(&subject), 2);
    EXPECT_EQ(subject, Item(u"kit_lamp"));
    ExpectOrbit(0, lamp);
    ExpectOrbit(3, {520.0f, 410.0f}); // the well's use region

    // A find hint on the study's own floor stops when the player leaves.
    m_hints->StopHint(true);
    m_hints->SetInventoryOpenNow(false);
    m_hints->Enter(u"id_room");
    EXPECT_EQ(m_hints->OnFindEntryChosen(Item(u"obj_vase")), 2);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 0);
    m_hints->Enter(u"id_shelf");
    m_hints->RefreshHintForScreen();
    EXPECT_EQ(m_hints->GetHintState(nullptr), GameScene::kNoHint);
    EXPECT_FALSE(Particle(0)->IsRunning());
    EXPECT_EQ(Particle(0)->GetLiveCount(), 0);

    // While the word hint recharges, such a hint stays over the screen change.
    m_hints->Enter(u"id_room");
    EXPECT_EQ(m_hints->OnFindEntryChosen(Item(u"obj_vase")), 2);
    m_hints->SetHintState(0, false);
    m_hints->UpdateTimers(1000);
    ASSERT_TRUE(m_hints->IsWordHintCharging());
    m_hints->Enter(u"id_shelf");
    m_hints->RefreshHintForScreen();
    EXPECT_EQ(m_hints->GetHintState(nullptr), 0);
    EXPECT_TRUE(Particle(0)->IsRunning());

    // One behind a link follows into it and ends on the object.
    m_hints->Enter(u"id_room");
    EXPECT_EQ(m_hints->OnFindEntryChosen(Item(u"obj_bottle")), 2);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 4);
    m_hints->Enter(u"id_shelf");
    m_hints->RefreshHintForScreen();
    EXPECT_EQ(m_hints->GetHintState(nullptr), 0);
    ExpectOrbit(0, Item(u"obj_bottle")->GetHintPosition(&m_hints->GetEventStore()));
}

TEST_F(GameSceneHintsTest, GroupModeHintsAGroupItem) {
    const std::vector<std::u16string> ids{u"mod_it_01", u"mod_it_02", u"mod_it_03"};
    ASSERT_TRUE(m_hints->StartGroupModeShown(ids, -1, u"kit_coin"));
    m_hints->Enter(u"id_yard");
    SeedRandom(11);
    EXPECT_EQ(m_hints->RequestFindHint(0), 3);
    CScreenItem* subject = nullptr;
    EXPECT_EQ(m_hints->GetHintState(&subject), 0);
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->id.substr(0, 6), u"mod_it");
    ExpectOrbit(0, subject->GetHintPosition(&m_hints->GetEventStore()));

    // From the study they are reached through the yard's link.
    m_hints->Enter(u"id_room");
    EXPECT_EQ(m_hints->RequestFindHint(0), 3);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 4);
    ExpectOrbit(0, m_hints->LinkTo(u"id_yard")->hintEnterPosition);
}

TEST_F(GameSceneHintsTest, ItemHintShowsAUseOnThisScreen) {
    m_hints->SetInventoryOpenNow(true);
    EXPECT_EQ(m_hints->RequestItemHint(0), 0);
    EXPECT_EQ(RunningDialog(), u"id_dlg_no_hint_item");
    m_hints->CancelDialog();

    m_hints->SetInventoryOpenNow(false);
    m_hints->ClearFindList();
    EXPECT_EQ(m_hints->RequestItemHint(0), 0);
    EXPECT_EQ(RunningDialog(), u"id_dlg_no_hint_item1");
    m_hints->CancelDialog();

    m_hints->SetInventoryOpenNow(true);
    ToInventory(u"kit_lamp");
    EXPECT_EQ(m_hints->RequestItemHint(0), 0) << "nothing takes the lamp in the study";
    m_hints->Enter(u"id_yard");
    EXPECT_EQ(m_hints->RequestItemHint(0), 1);
    EXPECT_EQ(m_hints->GetHintState(nullptr), 2);
    ExpectOrbit(0, InventoryPlace(u"kit_lamp"));
    ExpectOrbit(3, {520.0f, 410.0f});
}

TEST_F(GameSceneHintsTest, IdleSparkleAfterTenSecondsOverALightRegion) {
    ParticleSystem2d* focus = m_hints->GetParticleSystem(m_hints->GetFocusParticlesId());
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(m_hints->GetRootScreen()->hint.lightRegions.size(), 1u) << "the chest shows its light";
    const LevelRect chest = m_hints->GetRootScreen()->hint.lightRegions[0];

    // While the find list runs (stage 0) nothing sparkles.
    m_hints->UpdateIdleSparkle(1000);
    m_hints->UpdateIdleSparkle(11001);
    EXPECT_FALSE(focus->IsRunning());

    m_hints->GetScreenStageTable().SetStage(std::u16string(ScreenStageTable::kOtherScreen), 1);
    m_hints->UpdateIdleSparkle(21001);
    EXPECT_FALSE(focus->IsRunning()) << "exactly 10000 ms is not more";
    SeedRandom(99);
    m_hints->UpdateIdleSparkle(21002);
    ASSERT_TRUE(focus->IsRunning());
    SeedRandom(99);
    RandomInt(); // the region
    const int dx = RandomInt() % chest.width;
    const int dy = RandomInt() % chest.height;
    EXPECT_EQ(focus->GetPosition().x, static_cast<float>(chest.left + dx));
    EXPECT_EQ(focus->GetPosition().y, static_cast<float>(chest.top + dy));
    EXPECT_EQ(focus->GetDuration(), 500);

    // Switched off, it waits; entering a screen stops it.
    m_hints->ResetIdleSparkle();
    EXPECT_FALSE(focus->IsRunning());
    m_hints->SetIdleSparkleEnabled(false);
    m_hints->UpdateIdleSparkle(30000);
    m_hints->UpdateIdleSparkle(45000);
    EXPECT_FALSE(focus->IsRunning());
}

} // namespace
} // namespace scenetest
