// The camp's story hooks around its screens and items: the sounds and remarks of each entry, the
// walk between the tent and the excavation, the items' own reactions and find-list gates, the
// hints and the letter's flight into the diary.
#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/DnevnikTabScenes.h"
#include "game/levels/level08/Level08Names.h"
#include "tests/game/levels/level08/CampTestEnv.h"

#include <deque>

namespace level08test {
namespace {

using namespace level08;
using Events = std::vector<std::pair<const char16_t*, int>>;
using Remark = std::pair<std::u16string, int>;

class CampStoryHooksTest : public CampTest {
protected:
    // The level's item of that id; one made up with the id alone when the demo camp has none.
    CScreenItem* ItemNamed(const char16_t* id) {
        if (CScreenItem* item = Item(id))
            return item;
        m_standIns.emplace_back();
        m_standIns.back().id = id;
        return &m_standIns.back();
    }

    std::deque<CScreenItem> m_standIns;
};

// Each place has its own sounds (the walk from the tent to the excavation is heard too); the
// excavation greets the first visit, and once more after the spirit while the sorrel is still
// there; the tent, with the four things for the brew taken, says so once.
TEST_F(CampStoryHooksTest, EachEntryPlaysItsPlacesSoundsAndRemarks) {
    const struct {
        const char* name;
        const char16_t* screen;
        Events events;
        std::vector<std::u16string> played;
        std::vector<std::u16string> stopped;
        std::vector<Remark> said;
        Events after;
    } cases[] = {
        {"the cave", kScrIncave, {}, {kCueWalk}, {kCueRadio, kCueExcavation, kCueTent}, {}, {}},
        {"the excavation, first",
         kScrRaskopki,
         {},
         {kCueWalk, kCueRadio, kCueExcavation},
         {kCueTent},
         {{u"id_dlg_first_screen_raskopki", 500}},
         {{u"first_screen_raskopki", 1}}},
        {"the excavation after the spirit",
         kScrRaskopki,
         {{u"first_screen_raskopki", 1}, {u"lovez_to_kruk", 2}},
         {kCueWalk, kCueRadio, kCueExcavation},
         {kCueTent},
         {{u"id_dlg_first_screen_raskopki_alt", 500}},
         {{u"first_screen_raskopki", 2}}},
        {"the excavation, spirit still in the fire",
         kScrRaskopki,
         {{u"first_screen_raskopki", 1}},
         {kCueWalk, kCueRadio, kCueExcavation},
         {kCueTent},
         {},
         {{u"first_screen_raskopki", 1}}},
        {"the excavation, sorrel taken",
         kScrRaskopki,
         {{u"first_screen_raskopki", 1}, {u"lovez_to_kruk", 2}, {u"take_schavel", 1}},
         {kCueWalk, kCueRadio, kCueExcavation},
         {kCueTent},
         {},
         {{u"first_screen_raskopki", 1}}},
        {"the tent with the fire burning",
         kScrRoom,
         {{u"flame_state", 1}},
         {kCueFire, kCueTent},
         {kCueRadio, kCueExcavation},
         {},
         {}},
        {"the cave with the fire burning",
         kScrIncave,
         {{u"flame_state", 1}},
         {kCueWalk},
         {kCueRadio, kCueExcavation, kCueFire, kCueTent},
         {},
         {}},
        {"the tent with all for the brew",
         kScrRoom,
         {{u"take_xvorost", 1}, {u"take_trava", 1}, {u"take_schavel", 1}, {u"take_vedro_full", 1}},
         {kCueTent},
         {kCueRadio, kCueExcavation},
         {{u"id_dlg_indeez_all_collect", 500}},
         {{u"take_all_auto_say", 1}}},
        {"the tent, the brew's things said before",
         kScrRoom,
         {{u"take_xvorost", 1},
          {u"take_trava", 1},
          {u"take_schavel", 1},
          {u"take_vedro_full", 1},
          {u"take_all_auto_say", 1}},
         {kCueTent},
         {kCueRadio, kCueExcavation},
         {},
         {}},
        {"the tent, the water not fetched",
         kScrRoom,
         {{u"take_xvorost", 1}, {u"take_trava", 1}, {u"take_schavel", 1}},
         {kCueTent},
         {kCueRadio, kCueExcavation},
         {},
         {{u"take_all_auto_say", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildInTent();
        SetEvents(c.events);
        Services().Clear();
        Camp().Enter(c.screen);
        EXPECT_EQ(Services().Cues(), c.played);
        EXPECT_EQ(Services().StoppedCues(), c.stopped);
        EXPECT_EQ(Services().RemarksWithDelays(), c.said);
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(Event(name), value);
    }

    // The fire burns on in the tent: both flames shown and playing.
    BuildInTent();
    Camp().Enter(kScrRaskopki);
    Camp().Enter(kScrRoom);
    for (const char16_t* flame : {kCoFlame, kCoFlameDouble}) {
        const EAniObject* object = Camp().ContactAni(flame);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->IsVisible());
        EXPECT_TRUE(object->IsPlaying());
    }
}

// The walk is heard between the tent and the excavation, either way, and nowhere else.
TEST_F(CampStoryHooksTest, TheWalkIsHeardBetweenTheTentAndTheExcavation) {
    BuildInTent();
    const struct {
        const char16_t* from;
        const char16_t* to;
        bool walk;
    } changes[] = {{kScrRoom, kScrRaskopki, true},
                   {kScrRaskopki, kScrRoom, true},
                   {kScrRaskopki, kScrIncave, false},
                   {kScrIncave, kScrRoom, false}};
    for (const auto& change : changes) {
        const std::u16string from(change.from);
        const std::u16string to(change.to);
        Services().Clear();
        Camp().OnScreenChange(&from, &to, 500);
        EXPECT_EQ(Services().Played(kCueWalk), change.walk);
    }
}

// The sorrel's refusal is noted once it is heard; the sorrel's own line depends on the herbs;
// the sorrel taken leaves its place empty; the scheme taken goes into the diary.
TEST_F(CampStoryHooksTest, TheSorrelAndTheSchemeAnswerTheirTakes) {
    BuildInTent();
    Camp().OnDialogStart(u"id_dlg_other");
    EXPECT_EQ(Event(u"click_to_schavel"), 0);
    Camp().OnDialogStart(u"id_dlg_schavel_dont_take");
    EXPECT_EQ(Event(u"click_to_schavel"), 1);

    for (const int herbs : {0, 1}) {
        BuildInTent();
        SetEvent(u"take_trava", herbs);
        Services().Clear();
        Camp().ShowItemDialog(Item(kItemSorrel));
        EXPECT_TRUE(Services().Said(herbs != 0 ? u"id_dlg_take_schavel" : u"id_dlg_take_schavel1")) << herbs;
    }

    BuildInTent();
    const EAniObject* prop = Camp().GetAniObject(Camp().GetContactObjectAniId(kCoSorrelProp, nullptr));
    ASSERT_NE(prop, nullptr);
    ASSERT_TRUE(prop->IsVisible());
    Camp().OnItemCollected(Item(kItemSorrel), false);
    EXPECT_FALSE(prop->IsVisible());

    ASSERT_EQ(Camp().GameEvent(u"indeez_scheme_take"), 0);
    Camp().OnItemCollected(ItemNamed(kItemScheme), false);
    EXPECT_EQ(Camp().GameEvent(u"indeez_scheme_take"), 1);
}

// The rings stay off the find list until the scheme is taken, the keys until they are wanted.
TEST_F(CampStoryHooksTest, TheRingsAndTheKeysWaitForTheFindList) {
    BuildInTent();
    const struct {
        const char16_t* item;
        Events events;
        int pass;
        bool skipped;
    } cases[] = {
        {u"kit_00", {}, 0, true}, {u"kit_00", {}, 1, true},  {u"kit_00", {{u"take_scheme", 1}}, 0, false},
        {u"kit_04", {}, 0, true}, {u"kit_04", {}, 1, false}, {u"kit_04", {{u"take_keys", 1}}, 0, false},
    };
    for (const auto& c : cases) {
        SetEvents({{u"take_scheme", 0}, {u"take_keys", 0}});
        SetEvents(c.events);
        EXPECT_EQ(Camp().SkipFindListItem(ItemNamed(c.item), c.pass), c.skipped)
            << testing::PrintToString(std::u16string(c.item)) << " " << c.pass;
    }
}

// The item hints: the sorrel and the cup, by the screen the player is on.
TEST_F(CampStoryHooksTest, TheSorrelAndTheCupAreHintedFromEachScreen) {
    const struct {
        const char16_t* item;
        const char16_t* screen;
        int mode;
        PointF point; // (-1, -1): the back button
    } cases[] = {
        {kItemSorrel, kScrRoom, 6, {697.0f, 293.0f}},  {kItemSorrel, kScrRaskopki, 6, {287.0f, 254.0f}},
        {kItemSorrel, kScrIncave, 0, {873.0f, 73.0f}}, {kItemCup, kScrRoom, 0, {984.0f, 612.0f}},
        {kItemCup, kScrRaskopki, 6, {949.0f, 340.0f}}, {kItemCup, kScrIncave, 6, {-1.0f, -1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.item)) + " " +
                     testing::PrintToString(std::u16string(c.screen)));
        BuildInTent();
        SetEvent(u"take_trava", 1);
        Camp().Enter(c.screen);
        Camp().hints.clear();
        EXPECT_EQ(Camp().ShowLevelItemHint(Item(c.item)), 1);
        ASSERT_EQ(Camp().hints.size(), 1u);
        EXPECT_EQ(Camp().hints[0].mode, c.mode);
        const PointF expected = c.point.x < 0.0f ? Camp().GetBackButtonHintPoint() : c.point;
        EXPECT_FLOAT_EQ(Camp().hints[0].points[0].x, expected.x);
        EXPECT_FLOAT_EQ(Camp().hints[0].points[0].y, expected.y);
    }

    // With the skins still in place the use hints point at the way to them.
    const struct {
        const char16_t* screen;
        int mode;
        PointF point;
    } uses[] = {{kScrRaskopki, 7, {990.0f, 370.0f}}, {kScrIncave, 7, {-1.0f, -1.0f}}};
    for (const auto& use : uses) {
        BuildInTent();
        Camp().Enter(use.screen);
        Camp().hints.clear();
        EXPECT_EQ(Camp().ShowLevelUseHint(nullptr), 1);
        ASSERT_EQ(Camp().hints.size(), 1u);
        EXPECT_EQ(Camp().hints[0].mode, use.mode);
        const PointF expected = use.point.x < 0.0f ? Camp().GetBackButtonHintPoint() : use.point;
        EXPECT_FLOAT_EQ(Camp().hints[0].points[0].x, expected.x);
        EXPECT_FLOAT_EQ(Camp().hints[0].points[0].y, expected.y);
    }
}

// An item held too early is refused with a line; the well's load before the well is ready gets
// the wrong-use line; with the time come, the level leaves the hint to the game scene.
TEST_F(CampStoryHooksTest, ItemsHeldTooEarlyAreRefused) {
    const struct {
        const char16_t* item;
        Events events;
        const char16_t* said;
    } cases[] = {
        {u"kit_00", {}, u"id_dlg_cannot_use_now"},
        {u"kit_00", {{u"take_rings", 1}}, nullptr},
        {u"kit_01", {{u"tree_state", 3}}, u"id_dlg_cannot_use_now"},
        {u"kit_01", {{u"tree_state", 4}}, nullptr},
        {kItemSorrel, {}, u"id_dlg_cannot_use_now"},
        {kItemSorrel, {{u"use_vedro", 1}}, nullptr},
        {kItemHerbs, {}, u"id_dlg_cannot_use_now"},
        {kItemCup, {{u"podstavka_state", 2}}, u"id_dlg_cannot_use_now"},
        {kItemCup, {{u"podstavka_state", 4}}, u"id_dlg_cannot_use_now"},
        {kItemCup, {{u"podstavka_state", 3}}, nullptr},
        {u"kit_00__1", {}, u"id_dlg_wrong_use_item0"},
        {u"kit_00__1", {{u"kolodez_state", 1}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.item)));
        BuildInTent();
        SetEvents(c.events);
        EXPECT_EQ(Camp().ShowLevelHint(ItemNamed(c.item)), c.said ? 1 : 0);
        EXPECT_EQ(Dialog(), c.said ? std::u16string(c.said) : std::u16string());
    }
}

// The letter closed flies as sparkles from the middle of the screen to the diary in 500 ms.
TEST_F(CampStoryHooksTest, TheLetterFliesFromTheMiddleToTheDiary) {
    BuildInTent();
    SetEvent(u"give_detonator", 3);
    Camp().OnDialogEnd(0);
    ASSERT_EQ(Camp().GetMode(), 2);
    Camp().CancelDialog();
    Camp().OnDialogEnd(0);
    ParticleSystem2d* flight = Camp().GetParticleSystem(Camp().GetItemParticlesId());
    ASSERT_NE(flight, nullptr);
    Pass();
    EXPECT_TRUE(flight->IsRunning());
    EXPECT_FLOAT_EQ(flight->GetPosition().x, 512.0f);
    EXPECT_FLOAT_EQ(flight->GetPosition().y, 384.0f);
    PassFor(260);
    EXPECT_NEAR(flight->GetPosition().x, 512.0f + (987.0f - 512.0f) / 2.0f, 12.0f);
    EXPECT_NEAR(flight->GetPosition().y, 384.0f + (714.0f - 384.0f) / 2.0f, 12.0f);
    ASSERT_TRUE(PassUntil([&] { return Camp().GetLetterFlightStep() == 0; }, 1000));
    EXPECT_FLOAT_EQ(flight->GetPosition().x, 987.0f);
    EXPECT_FLOAT_EQ(flight->GetPosition().y, 714.0f);
    EXPECT_FALSE(flight->IsRunning());
    EXPECT_EQ(Services().RemarksWithDelays().back(), (Remark{u"id_dlg_indeez_gogo_after", 500}));
}

// The keeper's line after the spirit comes half a second after the talk; the brew starts once,
// not again once the stand is brewing; the herbs to collect are the nine of the group.
TEST_F(CampStoryHooksTest, DialogueEndsTimeTheKeepersLineBrewOnceAndCollectTheNineHerbs) {
    BuildInTent();
    SetEvent(u"say_after_duh", 1);
    Services().Clear();
    Camp().OnDialogEnd(0);
    EXPECT_EQ(Services().RemarksWithDelays(), (std::vector<Remark>{{u"id_dlg_indeez_say_after_duh", 500}}));

    for (const int stand : {1, 2, 3}) {
        BuildInTent();
        SetEvents({{u"say_after_duh", 2},
                   {u"collect_herbal_state", 2},
                   {u"use_trava", 2},
                   {u"use_schavel", 1},
                   {u"use_vedro", 2},
                   {u"flame_state", 1},
                   {u"podstavka_state", stand}});
        Camp().OnDialogEnd(0);
        EXPECT_EQ(Camp().GetBrewSteamRunning(), stand < 3 ? 1 : 0) << stand;
        EXPECT_EQ(Event(u"podstavka_state"), 3) << stand;
    }

    BuildInTent();
    SetEvent(u"say_after_duh", 2);
    Camp().OnDialogEnd(0);
    EXPECT_EQ(Camp().groupIds,
              (std::vector<std::u16string>{u"mod_it_00", u"mod_it_01", u"mod_it_02", u"mod_it_04", u"mod_it_05",
                                           u"mod_it_06", u"mod_it_07", u"mod_it_08", u"mod_it_09"}));
}

// The keeper's line may end with the player at the dig by the well: the herbs' collection starts
// there all the same, with its group object of the tent.
TEST_F(CampStoryHooksTest, TheHerbsCollectionStartsOnWhateverScreenTheLineEnds) {
    BuildInTent();
    Camp().Enter(u"id_raskopki");
    SetEvent(u"say_after_duh", 2);
    Camp().OnDialogEnd(0);
    EXPECT_EQ(Event(u"collect_herbal_state"), 1);
    EXPECT_TRUE(Camp().IsGroupModeActive());
    EXPECT_EQ(Camp().groupIds.size(), 9u);
}

// After the herbs, the sweep's end marks the talk over once; a screen cleared of its finds is
// noted; the scheme opens the diary's third tab up to its fourteenth page; everything collected
// before the dog is noted for the level's lines, and only then.
TEST_F(CampStoryHooksTest, SweepsClearedScreensTheSchemeAndEverythingCollected) {
    BuildInTent();
    SetEvent(u"talk_after_collect_herbal", 1);
    Camp().OnCollectAllEnd();
    EXPECT_EQ(Event(u"talk_after_collect_herbal"), 2);
    Camp().OnCollectAllEnd();
    EXPECT_EQ(Event(u"talk_after_collect_herbal"), 2);

    SetEvent(u"take_all_items", 1);
    Camp().OnScreenItemsCollected(u"id_room");
    EXPECT_EQ(Event(u"take_all_items"), 2);

    ASSERT_NE(Camp().GetBookmarksBook(), nullptr);
    ASSERT_LT(Camp().GetBookmarksBook()->GetOpened(), 14);
    Camp().OnItemCollected(ItemNamed(kItemScheme), false);
    EXPECT_EQ(Camp().GetBookmarksBook()->GetOpened(), 14);

    const struct {
        int detonator;
        bool all;
        int noted;
    } cases[] = {{0, true, 1}, {1, true, 0}, {0, false, 0}};
    for (const auto& c : cases) {
        BuildInTent();
        SetEvent(u"give_detonator", c.detonator);
        Camp().allCollected = c.all;
        Camp().OnItemCollected(Item(u"kit_pila"), false);
        EXPECT_EQ(Event(u"takeall1_doall0"), c.noted) << c.detonator << " " << c.all;
    }
}

// The letter comes in over half a second with its prompt at the foot of the paper; closed, it is
// heard as paper taken.
TEST_F(CampStoryHooksTest, TheLetterFadesInWithItsPromptAndIsTakenAsPaper) {
    BuildInTent();
    SetEvent(u"give_detonator", 3);
    Camp().OnDialogEnd(0);
    ASSERT_EQ(Camp().GetMode(), 2);
    EXPECT_FLOAT_EQ(Camp().GetLayout().promptPosition.x, 391.0f);
    EXPECT_FLOAT_EQ(Camp().GetLayout().promptPosition.y, 529.0f);
    const EAniObject* paper = Camp().GetAniObject(Camp().GetOwn(CLevel08_Indeez::kLetterPaper));
    ASSERT_NE(paper, nullptr);
    std::uint32_t paperIn = 0;
    std::uint32_t fontIn = 0;
    for (std::uint32_t waited = 0; waited < 2000 && (paperIn == 0 || fontIn == 0); waited += 20) {
        Pass();
        paperIn = paperIn == 0 && paper->GetAlpha() == 255 ? waited : paperIn;
        fontIn = fontIn == 0 && Camp().GetLetterFont().GetAlpha() == 255 ? waited : fontIn;
    }
    EXPECT_GE(paperIn, 480u);
    EXPECT_LE(paperIn, 580u);
    EXPECT_GE(fontIn, 480u);
    EXPECT_LE(fontIn, 580u);

    Services().Clear();
    Camp().CancelDialog();
    Camp().OnDialogEnd(0);
    EXPECT_TRUE(Services().Played(GameScene::kCuePaperItem));
}

} // namespace
} // namespace level08test
