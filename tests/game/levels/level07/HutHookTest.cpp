// The hut's story hooks as the game scene reaches them: the hints it points, the wardrobe held
// while its finds run, the stair cue, the two snake comics, the diary's flight through the
// viewer and the ends of the paper's sweep.
#include "tests/game/levels/level07/HutTestEnv.h"

#include "tests/game/levels/EntrySounds.h"

#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/HintParticles.h"
#include "game/scene/ScreenItem.h"
#include "game/scene/TakenItemEntry.h"

#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace level07test {
namespace {

using namespace level07;

constexpr PointF kBackPoint{504.0f, 26.0f};

class HutHookTest : public HutTest {
protected:
    void SetUp() override {
        HutTest::SetUp();
        ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeRoom));
        // The start remark, and the wardrobe's first look with its paper group, are over.
        SetEvents({{u"first_zoom_to_shkaf", 1}, {u"ramki_state_dialog", 2}});
        ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 2000));
        Level().CancelDialog();
        Services().Clear();
    }
    void Enter(const char16_t* screen) {
        ASSERT_TRUE(Level().GoToScreen(screen, -1, nullptr, false, true));
        Level().CancelDialog();
    }
    void Use(const char16_t* id) {
        const std::u16string contact(id);
        Level().OnContactObjectUsed(&contact, false);
    }
    // An item of the full game that the demo hut does not place, held in the inventory behind
    // the acid so that its place is the second.
    CScreenItem* HeldItem(const char16_t* id) {
        for (const auto& fake : m_fakes) {
            if (fake->id == id)
                return fake.get();
        }
        auto item = std::make_unique<CScreenItem>();
        item->id = id;
        item->kind = CScreenItem::kKindItem;
        CScreenItem* acid = Item(u"kit_h2so4");
        item->object = acid->object;
        if (Level().FindItemSlot(acid, 0, true) == -1)
            Level().AddInventoryItem(acid->object, acid, 0, 0, false);
        Level().AddInventoryItem(item->object, item.get(), 0, 0, false);
        m_fakes.push_back(std::move(item));
        return m_fakes.back().get();
    }
    PointF SlotOf(CScreenItem* item) { return Level().GetSlotPosition(0, true, Level().FindItemSlot(item, 0, true)); }
    std::optional<PointF> OrbitOf(int particle) {
        const auto* hint = dynamic_cast<EHintParticles*>(Level().GetAniObject(Level().GetHintParticlesId(particle)));
        if (!hint || !hint->IsRunning() || hint->GetCommands().empty() ||
            hint->GetCommands().front().kind != EHintParticles::kOrbit)
            return std::nullopt;
        return PointF{hint->GetCommands().front().params[0], hint->GetCommands().front().params[1]};
    }
    // The hint on show: its mode and the points its orbits circle (the first; the second too for
    // the modes that lead from one point to another). Mode -1 for none.
    struct ShownHint {
        int mode = -1;
        std::vector<PointF> points;
    };
    ShownHint Shown() {
        ShownHint shown;
        shown.mode = Level().GetHintState(nullptr);
        for (const int particle : {0, 3}) {
            if (particle == 3 && shown.mode != 2 && shown.mode != 7)
                break;
            if (const std::optional<PointF> centre = OrbitOf(particle))
                shown.points.push_back(*centre);
        }
        return shown;
    }
    void ExpectHint(const ShownHint& shown, int mode, const std::vector<PointF>& points, const std::string& what) {
        EXPECT_EQ(shown.mode, mode) << what;
        ASSERT_EQ(shown.points.size(), points.size()) << what;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(shown.points[i].x, points[i].x, 0.01f) << what << " point " << i;
            EXPECT_NEAR(shown.points[i].y, points[i].y, 0.01f) << what << " point " << i;
        }
    }
    bool EndComics() {
        for (int i = 0; i < 60 && Level().IsComicsPlaying(); ++i) {
            Level().OnLButtonDown(512, 384, 1);
            Pass(100);
        }
        return !Level().IsComicsPlaying();
    }
    bool ModeBecomes(int mode) {
        return PassUntil([&] { return Level().GetMode() == mode && !Level().IsScreenFadeRunning(); }, 3000);
    }

    std::vector<std::unique_ptr<CScreenItem>> m_fakes;
};

// The use hint (an item chosen from the inventory, or the empty hand) asks the hut first: the
// first rule that matches points the way, a refusal only speaks.
TEST_F(HutHookTest, TheUseHintPointsWhereTheHutsScriptGoesOn) {
    const PointF slot = SlotOf(HeldItem(u"kit_04__2"));
    const struct {
        const char* what;
        const char16_t* item;
        const char16_t* screen;
        int books, basket, firstSafe;
        int mode;
        std::vector<PointF> points;
    } cases[] = {
        {"the basket first", nullptr, kScrRoom, 0, 0, 0, 0, {{971, 491}}},
        {"the clock after the basket", nullptr, kScrRoom, 2, 1, 0, 0, {{625, 252}}},
        {"the basket once the door is open", nullptr, kScrRoom, 3, 0, 0, 0, {{971, 491}}},
        {"out of the wardrobe to the basket", nullptr, kScrShkaf, 0, 0, 0, 6, {kBackPoint}},
        {"the safe from the cellar", nullptr, kScrPodval, 3, 1, 0, 0, {{775, 247}}},
        {"down to the safe", nullptr, kScrRoom, 3, 1, 0, 6, {{78, 356}}},
        {"kit_01 out of the wardrobe", u"kit_01", kScrShkaf, 3, 1, 1, 6, {kBackPoint}},
        {"kit_04__2 out of the safe", u"kit_04__2", kScrSafe, 3, 1, 1, 7, {slot, kBackPoint}},
        {"kit_04__2 in the cellar", u"kit_04__2", kScrPodval, 3, 1, 1, 7, {slot, {196, 104}}},
        {"kit_04__2 in the room", u"kit_04__2", kScrRoom, 3, 1, 1, 2, {slot, {967, 531}}},
    };
    for (const auto& c : cases) {
        Enter(c.screen);
        SetEvents({{u"books_complete", c.books}, {u"korzina_state", c.basket}, {u"first_enter_safe", c.firstSafe}});
        Level().StopHint(true);
        EXPECT_EQ(Level().OnInventoryItemChosen(c.item ? HeldItem(c.item) : nullptr, {0.0f, 0.0f}), 2) << c.what;
        ExpectHint(Shown(), c.mode, c.points, c.what);
    }
    // Once the safe has been opened the cellar's hint no longer leads to it.
    Enter(kScrPodval);
    SetEvents({{u"books_complete", 3}, {u"korzina_state", 1}, {u"first_enter_safe", 1}});
    Level().StopHint(true);
    Level().OnInventoryItemChosen(nullptr, {0.0f, 0.0f});
    const ShownHint shown = Shown();
    EXPECT_FALSE(!shown.points.empty() && shown.points[0].x == 775.0f && shown.points[0].y == 247.0f);
}

TEST_F(HutHookTest, ItemsTheHutCannotUseYetAreRefusedInWords) {
    const struct {
        const char16_t* item;
        const char16_t* event;
        int value;
        bool refused;
    } cases[] = {
        {u"kit_02__2", u"take_verevka_and_kruk", 0, true}, {u"kit_02__2", u"take_verevka_and_kruk", 1, false},
        {u"kit_00", u"books_complete", 2, true},           {u"kit_00", u"books_complete", 3, false},
        {u"kit_02", u"books_complete", 0, true},           {u"kit_02", u"books_complete", 3, false},
    };
    for (const auto& c : cases) {
        Enter(kScrRoom);
        SetEvents({{u"books_complete", 3}, {u"korzina_state", 1}, {u"first_enter_safe", 1}});
        SetEvent(c.event, c.value);
        Services().ClearRemarks();
        Level().OnInventoryItemChosen(HeldItem(c.item), {0.0f, 0.0f});
        EXPECT_EQ(Services().Remarks(),
                  c.refused ? std::vector<std::u16string>{u"id_dlg_cannot_use_now"} : std::vector<std::u16string>{})
            << Utf8FromWide(c.item) << " " << Utf8FromWide(c.event) << " " << c.value;
    }
    // kit_00 in the cellar before the typewriter is a wrong use, anywhere else not.
    for (const auto& [screen, typewriter, wrong] :
         {std::tuple{kScrPodval, 0, true}, {kScrPodval, 1, false}, {kScrRoom, 0, false}}) {
        Enter(screen);
        SetEvent(u"mashinka_state", typewriter);
        const int before = Level().GetWrongUseCounter();
        Level().OnInventoryItemChosen(HeldItem(u"kit_00"), {0.0f, 0.0f});
        EXPECT_EQ(Level().GetWrongUseCounter() != before, wrong) << Utf8FromWide(screen) << " " << typewriter;
    }
}

// The place hint (a find-list entry chosen) for the hut's key items.
TEST_F(HutHookTest, ThePlaceHintLeadsToTheHutsKeyItems) {
    const struct {
        const char* what;
        const char16_t* item;
        const char16_t* screen;
        int firewood;
        int mode;
        PointF point;
    } cases[] = {
        {"the key out of the wardrobe", u"kit_key", kScrShkaf, 0, 6, kBackPoint},
        {"the key in the room", u"kit_key", kScrRoom, 0, 0, {966, 540}},
        {"the key from the cellar", u"kit_key", kScrPodval, 0, 0, {966, 540}},
        {"kit_00__3 in the cellar", u"kit_00__3", kScrPodval, 0, 6, {775, 247}},
        {"kit_01__3 in the cellar", u"kit_01__3", kScrPodval, 0, 6, {775, 247}},
        {"kit_00 out of the wardrobe", u"kit_00", kScrShkaf, 0, 6, kBackPoint},
        {"kit_02 out of the wardrobe", u"kit_02", kScrShkaf, 0, 6, kBackPoint},
        {"kit_02 by the firewood", u"kit_02", kScrRoom, 1, 0, {368, 445}},
    };
    for (const auto& c : cases) {
        Enter(c.screen);
        SetEvent(u"drova_state", c.firewood);
        Level().StopHint(true);
        EXPECT_EQ(Level().OnFindEntryChosen(HeldItem(c.item)), 2) << c.what;
        ExpectHint(Shown(), c.mode, {c.point}, c.what);
    }
    // Elsewhere the hut leaves the hint to the scene, which finds none of these here.
    for (const auto& [item, screen, firewood] :
         {std::tuple{u"kit_00__3", kScrRoom, 0}, {u"kit_02", kScrRoom, 0}, {u"kit_00", kScrRoom, 1}}) {
        Enter(screen);
        SetEvent(u"drova_state", firewood);
        Level().StopHint(true);
        EXPECT_EQ(Level().OnFindEntryChosen(HeldItem(item)), 0) << Utf8FromWide(item);
        EXPECT_EQ(Level().GetHintState(nullptr), -1) << Utf8FromWide(item);
    }
}

TEST_F(HutHookTest, TheWardrobeIsLeftOnlyOnceTheFindsAreDone) {
    std::u16string collectScreen;
    Level().GetCollectScreenId(collectScreen, nullptr);
    Enter(kScrShkaf);
    Level().OnBackButton(0);
    EXPECT_EQ(Screen(), kScrShkaf);
    Level().GetScreenStageTable().SetStage(collectScreen, 1);
    Level().OnBackButton(0);
    EXPECT_EQ(Screen(), kScrRoom);
    // The cellar is left while the finds run.
    Level().GetScreenStageTable().SetStage(collectScreen, 0);
    Enter(kScrPodval);
    Level().OnBackButton(0);
    EXPECT_EQ(Screen(), kScrRoom);
}

// The stairs are heard on the arrow's change between the cellar and the room (its fade of exactly
// 500 ms), not on a walk-in or a change with another fade, and not on the other screens' changes
// (whose entries have their own cue).
TEST_F(HutHookTest, TheStairsSoundOnTheArrowsChangeBetweenCellarAndRoom) {
    const struct {
        const char16_t* from;
        const char16_t* to;
        int fade;
        bool stairs;
    } cases[] = {
        {kScrRoom, kScrPodval, 500, true},  {kScrPodval, kScrRoom, 500, true},   {kScrRoom, kScrPodval, -1, false},
        {kScrPodval, kScrRoom, -1, false},  {kScrRoom, kScrShkaf, 500, false},   {kScrPodval, kScrSafe, 500, false},
        {kScrSafe, kScrPodval, 500, false}, {kScrShkaf, kScrRoom, 500, false},   {kScrRoom, kScrPodval, 499, false},
        {kScrPodval, kScrRoom, 501, false}, {kScrRoom, kScrPodval, 1000, false}, {kScrPodval, kScrRoom, 0, false},
    };
    for (const auto& c : cases) {
        const std::string what = Utf8FromWide(c.from) + " to " + Utf8FromWide(c.to) + " " + std::to_string(c.fade);
        Enter(c.from);
        Services().ClearCues();
        ASSERT_TRUE(Level().GoToScreen(c.to, c.fade, nullptr, false, true)) << what;
        EXPECT_EQ(Played(kCueRise), c.stairs) << what;
        ASSERT_TRUE(ArriveAt(c.to)) << what;
    }
}

// The basket's two comics: the first gives the room back with the snake peeking again; the second
// gives the key and holds the player until the paper's next sweep has ended.
TEST_F(HutHookTest, TheBasketsSnakeComicsLeadBackIntoTheRoom) {
    SetEvent(u"korzina_state", 1);
    Use(u"cobj_05");
    EXPECT_EQ(Event(u"korzina_state"), 2);
    EXPECT_TRUE(Level().IsComicsPlaying());
    EXPECT_FALSE(Level().IsInteractive());
    ASSERT_TRUE(ModeBecomes(CLevel07_Hizhina::kModeComics));
    EXPECT_EQ(Level().GetComicsStep(), 0);
    ASSERT_TRUE(EndComics());
    EXPECT_EQ(Event(u"task_open_korzina"), 1);
    // The snake, hidden meanwhile, peeks out again as the room comes back.
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == CLevel07_Hizhina::kModeRoom; }, 3000));
    const EAniObject* snake =
        Level().GetAniObject(Level().GetContactObjectAniId(u"prog_ani_snake", Level().GetCurrentScreen()));
    ASSERT_NE(snake, nullptr);
    EXPECT_TRUE(snake->IsVisible());
    EXPECT_TRUE(snake->IsMoving());
    ASSERT_TRUE(ModeBecomes(CLevel07_Hizhina::kModeRoom));
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_EQ(Event(u"task_open_korzina"), 2);

    Services().Clear();
    SetEvent(u"korzina_state", 3);
    Use(u"cobj_05");
    EXPECT_EQ(Event(u"korzina_state"), 4);
    EXPECT_TRUE(Played(kCueRodOnBasket));
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsCursorVisible());
    ASSERT_TRUE(ModeBecomes(CLevel07_Hizhina::kModeComics));
    EXPECT_EQ(Level().GetComicsStep(), 1);
    // The pointer comes back for the comics' clicks.
    EXPECT_TRUE(Level().IsCursorVisible());
    ASSERT_TRUE(EndComics());
    ASSERT_TRUE(ModeBecomes(CLevel07_Hizhina::kModeRoom));
    EXPECT_EQ(Level().GetScenarioStep(), 6);
    // Every remark's end meanwhile takes the player's hand again.
    Level().OnDialogEnd(m_now);
    EXPECT_FALSE(Level().IsInteractive());
    Level().StartCollectAllEffect(false);
    ASSERT_TRUE(PassUntil([&] { return Level().GetScenarioStep() == 0; }, 3000));
    EXPECT_TRUE(Level().IsInteractionAllowed());
    Level().OnDialogEnd(m_now);
    EXPECT_TRUE(Level().IsInteractionAllowed());
}

// The diary taken from the chest stops on its way for the viewer, and flies on into the inventory
// only once the viewer is closed; with the chest open that ends the hut.
TEST_F(HutHookTest, TheDiaryIsReadBeforeItFliesOnAndEndsTheHut) {
    Enter(kScrPodval);
    SetEvent(u"sunduk_state", 2);
    CScreenItem* diary = Item(u"kit_dnevnik");
    ASSERT_NE(diary, nullptr);
    diary->state = CScreenItem::kStateActive;
    ASSERT_TRUE(Level().TakeItemById(u"kit_dnevnik", false));
    ASSERT_TRUE(ModeBecomes(CLevel07_Hizhina::kModeViewer));
    EXPECT_EQ(Event(u"first_sunduk_enter"), 1);
    EXPECT_EQ(Event(u"see_dnevnik"), 1);
    EXPECT_TRUE(Said(u"id_dlg_empty"));
    EXPECT_FALSE(Level().IsInteractive());
    const ParticleSystem2d* trail = Level().GetParticleSystem(Level().GetItemParticlesId());
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->IsRunning());
    // Held while the pages are read.
    PassFor(3000);
    const TakenItemEntry* entry = Level().FindTakenEntry(diary);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->stage, TakenItemEntry::kStageLevelFlight);
    EXPECT_NE(RequestedScene(), kSceneLevel08Indians);
    for (int spread = 1; spread <= 3; ++spread) {
        Level().OnLButtonDown(300, 300, 1);
        ASSERT_TRUE(PassUntil([&] { return Level().GetViewer().shownSpread == spread; }, 1000));
    }
    Level().OnLButtonDown(300, 300, 1);
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRoom);
    // Straight into the flight: no second showing at the centre of the screen.
    Pass();
    entry = Level().FindTakenEntry(diary);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->stage, TakenItemEntry::kStageFlight);
    ASSERT_TRUE(PassUntil([&] { return RequestedScene() == kSceneLevel08Indians; }, 2000));
    EXPECT_EQ(Event(u"see_dnevnik"), 2);
    EXPECT_EQ(Event(u"final_dialog"), 1);
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRoom);
}

// Each row: the events when the paper's sweep ends, on a screen, and what the end leaves.
TEST_F(HutHookTest, TheSweepsEndMovesThePapersTaskAndTheLastRemark) {
    const struct {
        const char* what;
        const char16_t* screen;
        int frames, photos, task, diary;
        int taskAfter;
        bool lastRemark;
    } cases[] = {
        {"papers collected", kScrRoom, 1, 0, 1, 0, 2, false},
        {"papers collected with the photos", kScrRoom, 1, 1, 1, 0, 2, false},
        {"the photos after the papers", kScrRoom, 1, 1, 2, 0, 3, false},
        {"the papers not asked for", kScrRoom, 0, 1, 1, 0, 1, false},
        {"no photos yet", kScrRoom, 1, 0, 2, 0, 2, false},
        {"the cellar with the diary taken", kScrPodval, 0, 0, 0, 2, 0, true},
        {"the cellar with the diary read", kScrPodval, 0, 0, 0, 1, 0, false},
        {"the room with the diary taken", kScrRoom, 0, 0, 0, 2, 0, false},
    };
    for (const auto& c : cases) {
        Enter(c.screen);
        SetEvents({{u"ramki_state", c.frames},
                   {u"take_photos", c.photos},
                   {u"task_collect_papers", c.task},
                   {u"see_dnevnik", c.diary},
                   {u"final_dialog", 0}});
        Services().ClearRemarks();
        Level().StartCollectAllEffect(false);
        ASSERT_TRUE(PassUntil([&] { return !Level().IsCollectAllRunning(); }, 3000)) << c.what;
        EXPECT_EQ(Event(u"task_collect_papers"), c.taskAfter) << c.what;
        EXPECT_EQ(Services().Said(u"id_dlg_take_all_do_all"), c.lastRemark) << c.what;
        EXPECT_EQ(Event(u"final_dialog"), c.lastRemark ? 1 : 0) << c.what;
        SetEvent(u"final_dialog", 0);
        Level().CancelDialog();
    }
}

// Each entry's sounds: the hut's ambience in the room and the wardrobe only, the climb into the
// wardrobe and down into the safe.
TEST_F(HutHookTest, EachScreensEntryPlaysItsSounds) {
    leveltest::ExpectEntrySounds(Services(),
                                 {
                                     {kScrShkaf, {kCueAmbient, kCueRise}, {}},
                                     {kScrRoom, {kCueAmbient}, {}},
                                     {kScrPodval, {}, {kCueAmbient}},
                                     {kScrSafe, {kCueRise}, {kCueAmbient}},
                                     {kScrPodval, {}, {kCueAmbient}},
                                     {kScrShkaf, {kCueAmbient, kCueRise}, {}},
                                 },
                                 [&](const char16_t* screen) { Enter(screen); });
}

// The cellar shows the safe open once its door has been opened.
TEST_F(HutHookTest, TheCellarShowsTheSafeOpenOnceItsDoorIs) {
    for (const auto& [door, open] : {std::pair{3, false}, {4, true}}) {
        Enter(kScrRoom);
        SetEvent(u"safe_state", door);
        Enter(kScrPodval);
        const EAniObject* safe =
            Level().GetAniObject(Level().GetContactObjectAniId(u"cobj_04__2", Level().GetCurrentScreen()));
        ASSERT_NE(safe, nullptr);
        EXPECT_EQ(safe->GetCurrentAnimation() == 1, open) << door;
    }
}

// A game saved in the ring lock goes on in it at the first entry: the lock's panel instead of the
// game's, and its help told again.
TEST_F(HutHookTest, AGameSavedInTheLockShowsItsHelpAtTheFirstEntry) {
    ASSERT_TRUE(Build(true, CLevel07_Hizhina::kStartRingLock));
    SetEvent(u"safe_minigame_started", 2);
    Enter(kScrPodval);
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRingLock);
    EXPECT_EQ(Event(u"safe_minigame_started"), 1);
    EXPECT_TRUE(Said(u"id_dlg_first_enter_safe"));
    EXPECT_TRUE(Level().IsMinigameMode());
    EXPECT_FALSE(Level().IsPanelVisible());
    EXPECT_FALSE(Level().IsInteractive());
}

// While the bookshelf runs, the wardrobe is its puzzle (its own panel, the game's hidden) and the
// room gives the game's panel back; the room's entry after the solution ends the puzzle.
TEST_F(HutHookTest, TheBookshelfHoldsTheWardrobeUntilTheRoomAfterTheSolution) {
    const struct {
        int shelf;
        const char16_t* screen;
        bool puzzle;
        int shelfAfter;
    } cases[] = {
        {1, kScrShkaf, true, 1}, {1, kScrRoom, false, 1}, {1, kScrShkaf, true, 1},
        {2, kScrShkaf, true, 2}, {2, kScrRoom, false, 0}, {0, kScrShkaf, false, 0},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.shelf) + " " + Utf8FromWide(c.screen);
        SetEvent(u"shkaf_minigame_is_now", c.shelf);
        Enter(c.screen);
        EXPECT_EQ(Level().IsMinigameMode(), c.puzzle) << what;
        EXPECT_EQ(Level().IsPanelVisible(), !c.puzzle) << what;
        EXPECT_EQ(Event(u"shkaf_minigame_is_now"), c.shelfAfter) << what;
    }
}

// The wardrobe's first remark closes the inventory strip; the key's remark gives the pointer back.
TEST_F(HutHookTest, TheWardrobeAndKeyRemarksSetTheStripAndThePointer) {
    ASSERT_TRUE(Level().SetInventoryOpenNow(true));
    Level().StartDialog(u"id_dlg_first_zoom_to_shkaf", false, -1);
    EXPECT_TRUE(PassUntil([&] { return !Level().IsInventoryOpen(); }, 2000));
    Level().CancelDialog();
    Level().SetCursorVisible(false, true);
    Level().StartDialog(u"id_dlg_take_key", false, -1);
    EXPECT_TRUE(Level().IsCursorVisible());
}

// The wardrobe's first remark, ended, sets the papers' task once (the demo wardrobe has no frames
// to hold their group); the back button fades away, its word with it, until the group's end.
TEST_F(HutHookTest, TheWardrobesFirstRemarkSetsThePapersTaskOnceAndHidesTheBackButton) {
    Enter(kScrShkaf);
    SetEvent(u"ramki_state_dialog", 0);
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"ramki_state"), 1);
    EXPECT_EQ(Event(u"ramki_state_dialog"), 2);
    EXPECT_EQ(Event(u"task_collect_papers"), 1);
    std::vector<int> back;
    Level().GetBackButtonObjects(&back);
    ASSERT_FALSE(back.empty());
    EAniObject* button = Level().GetAniObject(back.front());
    const auto backAlpha = [&] { return button->GetAlpha(); };
    EXPECT_TRUE(PassUntil([&] { return backAlpha() == 0; }, 1000));
    // The top of the screen shows as it does with no back button at all.
    const std::vector<std::uint32_t> faded = DrawnFrame();
    button->SetVisible(false);
    const std::vector<std::uint32_t> without = DrawnFrame();
    button->SetVisible(true);
    ASSERT_EQ(faded.size(), std::size_t{1024 * 768});
    ASSERT_EQ(without.size(), faded.size());
    int differing = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 440; x < 570; ++x) {
            const auto at = static_cast<std::size_t>(y * 1024 + x);
            differing += faded[at] != without[at] ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // Later remarks start nothing again.
    SetEvents({{u"ramki_state", 2}, {u"task_collect_papers", 3}});
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"ramki_state"), 2);
    EXPECT_EQ(Event(u"task_collect_papers"), 3);
    Level().EndGroupMode(true);
    EXPECT_TRUE(PassUntil([&] { return backAlpha() == 255; }, 1000));
}

// The last find collected ends the hut only once the chest is open and the diary read; before,
// the hut only notes that the finds were done first.
TEST_F(HutHookTest, TheLastFindEndsTheHutOnlyAfterTheChest) {
    for (const auto& [chest, ends] : {std::pair{1, false}, {2, true}}) {
        ASSERT_TRUE(Build(true, CLevel07_Hizhina::kModeRoom));
        SetEvent(u"sunduk_state", 1);
        for (const char16_t* key : {u"kit_h2so4", u"kit_pipetka", u"kit_dnevnik"})
            Level().TakeItemInstantly(key);
        SetEvent(u"sunduk_state", chest);
        ASSERT_NE(RequestedScene(), kSceneLevel08Indians) << chest;
        // Each find where it lies; the rope, in the cellar, last.
        for (const auto& [screen, find] :
             {std::pair{kScrRoom, u"mod_it_lamp"}, {kScrRoom, u"mod_it_cup"}, {kScrPodval, u"mod_it_rope"}}) {
            Enter(screen);
            Level().TakeItemInstantly(find);
            ASSERT_TRUE(PassUntil([&, find = find] { return Item(find)->state == CScreenItem::kStateCollected; }, 3000))
                << Utf8FromWide(find);
        }
        ASSERT_TRUE(Level().IsAllItemsCollected());
        EXPECT_EQ(Event(u"say_not_doall"), ends ? 0 : 1) << chest;
        EXPECT_EQ(RequestedScene() == kSceneLevel08Indians, ends) << chest;
    }
}

// The acid and the pipette both taken lead back down to the cellar, once.
TEST_F(HutHookTest, BothBottlesTakenLeadBackToTheCellarOnce) {
    Enter(kScrSafe);
    SetEvents({{u"take_h2so4", 1}, {u"take_pipetka", 1}});
    CScreenItem* acid = Item(u"kit_h2so4");
    Level().OnItemCollected(acid, false);
    EXPECT_EQ(Event(u"exit_from_safe"), 1);
    EXPECT_TRUE(ArriveAt(kScrPodval));
    Enter(kScrSafe);
    Level().OnItemCollected(acid, false);
    PassFor(1200);
    EXPECT_EQ(Screen(), kScrSafe);
}

// The safe's door holds the player while it moves and gives the hand back once open; the safe
// opens the ring lock with the rise and its help the first time only, and shows the safe again
// while a bottle is still in it.
TEST_F(HutHookTest, TheSafeHoldsThePlayerAndOpensItsLockWithItsHelpOnce) {
    for (const auto& [state, heldOnUse, heldWhenDone] :
         {std::tuple{1, true, true}, {3, true, true}, {4, true, false}, {0, false, false}}) {
        Level().SetInteractive(true);
        Level().SetCursorVisible(true, true);
        SetEvent(u"safe_state", state);
        Use(u"spr_ani_00__3");
        EXPECT_EQ(!Level().IsInteractive(), heldOnUse) << state;
        Level().SetInteractive(true);
        Level().SetCursorVisible(true, true);
        const std::u16string door(u"spr_ani_00__3");
        Level().OnContactObjectActionDone(&door);
        EXPECT_EQ(!Level().IsInteractive(), heldWhenDone) << state;
    }
    for (const int first : {0, 1}) {
        ASSERT_TRUE(Build(true, CLevel07_Hizhina::kModeRoom));
        Enter(kScrPodval);
        SetEvent(u"first_enter_safe", first);
        Level().ShowHint(0, {{100.0f, 100.0f}});
        Services().Clear();
        Use(u"cobj_04__2");
        EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRingLock);
        EXPECT_TRUE(Played(kCueRise)) << first;
        EXPECT_EQ(Level().GetHintState(nullptr), -1) << first;
        EXPECT_EQ(Said(u"id_dlg_first_enter_safe"), first == 0) << first;
    }
    for (const auto& [acid, pipette, safe] : {std::tuple{1, 0, true}, {0, 1, true}, {1, 1, false}}) {
        ASSERT_TRUE(Build(true, CLevel07_Hizhina::kModeRoom));
        Enter(kScrPodval);
        SetEvents({{u"minigame_complete", 1}, {u"take_h2so4", acid}, {u"take_pipetka", pipette}});
        Use(u"cobj_04__2");
        EXPECT_EQ(Screen() == kScrSafe, safe) << acid << pipette;
    }
}

// Clicks on the shut glovebox and on the knight without its hand have their sounds.
TEST_F(HutHookTest, TheShutGloveboxAndTheHandlessKnightSoundWhenClicked) {
    for (const auto& [contact, event, cue] : {std::tuple{u"cobj_03__2", u"bycicle_state", kCueGloveboxClosed},
                                              {u"cobj_00__2", u"knight_state", kCueKnightClick}}) {
        for (const int value : {0, 1}) {
            SetEvent(event, value);
            Services().ClearCues();
            Use(contact);
            EXPECT_EQ(Played(cue), value == 0) << Utf8FromWide(contact) << " " << value;
        }
    }
}

// The frames' remark is one of three, rand() % 3 choosing.
TEST_F(HutHookTest, TheFramesRemarkIsPickedByRand) {
    const char16_t* remarks[] = {u"id_dlg_ramki_state_dialog", u"id_dlg_ramki_state_dialog1",
                                 u"id_dlg_ramki_state_dialog2"};
    for (int pick = 0; pick < 3; ++pick) {
        unsigned seed = 1;
        for (;; ++seed) {
            SeedRandom(seed);
            if (RandomInt() % 3 == pick)
                break;
        }
        SetEvents({{u"ramki_state", 1}, {u"ramki_state_dialog", 0}});
        Services().ClearRemarks();
        SeedRandom(seed);
        Use(u"cobj_00__1");
        EXPECT_EQ(Services().Remarks(), std::vector<std::u16string>{remarks[pick]}) << pick;
        EXPECT_EQ(Event(u"ramki_state_dialog"), 1);
    }
}

// The solved shelf takes the player's hand for the way back to the room.
TEST_F(HutHookTest, TheSolvedShelfTakesThePlayersHandForTheWayToTheRoom) {
    Enter(kScrShkaf);
    SetEvents({{u"shkaf_minigame_is_now", 1}, {u"book1_state", 1}, {u"book2_state", 1}, {u"book5_state", 1}});
    Use(u"cobj_05__1");
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsCursorVisible());
}

// The acid's fumes end with the chest opening.
TEST_F(HutHookTest, TheAcidsFumesEndWithTheChestOpening) {
    Enter(kScrPodval);
    SetEvent(u"sunduk_state", 1);
    const std::u16string chest(u"cobj_06__2");
    ASSERT_TRUE(PassUntil([&] { return Level().UpdateContactObjectAction(m_now, &chest); }, 2000));
    const EAniObject* object =
        Level().GetAniObject(Level().GetContactObjectAniId(u"cobj_06__2", Level().GetCurrentScreen()));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetCurrentAnimation(), 1);
}

// The snake peeks out of the basket: up towards (949, 468), its animation, down to (949, 495) in a
// second, then hidden for five.
TEST_F(HutHookTest, TheSnakePeeksOutEveryFewSeconds) {
    EAniObject* snake =
        Level().GetAniObject(Level().GetContactObjectAniId(u"prog_ani_snake", Level().GetCurrentScreen()));
    ASSERT_NE(snake, nullptr);
    ASSERT_TRUE(PassUntil([&] { return snake->IsVisible(); }, 10000));
    ASSERT_TRUE(PassUntil([&] { return !snake->IsVisible(); }, 10000));
    const std::uint32_t hidden = m_now;
    EXPECT_EQ(snake->GetPosition().x, 949.0f);
    EXPECT_EQ(snake->GetPosition().y, 495.0f);
    ASSERT_TRUE(PassUntil([&] { return snake->IsVisible(); }, 10000));
    const std::uint32_t shown = m_now;
    // Hidden for more than 5000 ms, counted from the frame after it went.
    EXPECT_EQ(shown - hidden, 5040u);
    // Two frames up: 27 pixels a second.
    Pass();
    Pass();
    EXPECT_NEAR(snake->GetPosition().y, 493.92f, 0.001f);
    // The demo snake's short animation, then the second down.
    ASSERT_TRUE(PassUntil([&] { return !snake->IsVisible(); }, 10000));
    EXPECT_EQ(m_now - shown, 1320u);
}

// The hut begun in the comics stage keeps its panel; begun in the diary's viewer, the prompt
// stands under the pages.
TEST_F(HutHookTest, TheComicsAndViewerStartsLayOutThePanelAndThePrompt) {
    ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeComics));
    EXPECT_TRUE(Level().IsPanelVisible());
    ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeViewer));
    EXPECT_EQ(Level().GetLayout().promptPosition.x, 429.0f);
    EXPECT_EQ(Level().GetLayout().promptPosition.y, 612.0f);
}

// The hut's ambience is started once, on the first frame of a hut begun in its room.
TEST_F(HutHookTest, TheAmbienceStartsOnceOnTheFirstFrame) {
    ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeRoom));
    PassFor(200);
    EXPECT_EQ(CueTimes(kCueAmbient).size(), 1u);
}

// In the comics the pointer is the plain one; the ring lock lets the menu open unless a remark
// runs.
TEST_F(HutHookTest, TheComicsShowThePlainPointerAndTheLockKeepsTheMenu) {
    int kind = 5;
    Level().CanInteractNow(&kind);
    EXPECT_EQ(kind, 5);
    SetEvent(u"korzina_state", 1);
    Use(u"cobj_05");
    ASSERT_TRUE(ModeBecomes(CLevel07_Hizhina::kModeComics));
    Level().CanInteractNow(&kind);
    EXPECT_EQ(kind, 0);

    ASSERT_TRUE(Build(true, CLevel07_Hizhina::kStartRingLock));
    EXPECT_TRUE(Level().CanOpenInGameMenu(false));
    Level().StartDialog(u"id_dlg_first_enter_safe", false, -1);
    ASSERT_TRUE(Level().IsDialogRunning());
    EXPECT_FALSE(Level().CanOpenInGameMenu(false));
}

} // namespace
} // namespace level07test
