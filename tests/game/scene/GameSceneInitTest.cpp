// Building a level scene: the demo level from the built demo game, then one missing or broken
// file at a time, each stopping Init at its step with one warning and leaving a scene that can
// still be updated, drawn, emptied and destroyed.
#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/HintParticles.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <string>
#include <vector>

namespace scenetest {
namespace {

using leveltest::Warnings;

// Changes the first occurrence of the mark and leaves later ones alone. EXPECT does not stop the
// function, so an absent mark marks the test as failed and the text comes back unchanged.
std::string ReplaceText(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The guard is needed because replace throws std::out_of_range when the position is npos.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// From the first mark to the end of the second.
std::string Cut(std::string text, const std::string& from, const std::string& to) {
    // Both searches start at the beginning of the text, so the first end mark has to lie after the
    // first start mark; otherwise the length below would be wrong.
    const std::size_t start = text.find(from);
    const std::size_t end = text.find(to);
    EXPECT_TRUE(start != std::string::npos && end != std::string::npos);
    // The erased length runs from the start of one mark to the end of the other. In
    // "ab<screens>x</screens>c" start is 2 and end is 12, so 12 + 10 - 2 = 20 characters go and
    // "abc" is left.
    if (start != std::string::npos && end != std::string::npos)
        text.erase(start, end + to.size() - start);
    return text;
}

// Handles whose object is null are skipped, so GetObjectCount is just the upper bound of the
// handles and may stay above zero when nothing is left alive.
int LiveObjects(const EAbstractScene& scene) {
    int count = 0;
    for (int handle = 0; handle < scene.GetObjectCount(); ++handle)
        count += scene.GetObject(handle) ? 1 : 0;
    return count;
}

TEST_F(GameSceneTest, TheDemoLevelBuildsQuietly) {
    // ASSERT rather than EXPECT, because the level is dereferenced right below.
    ASSERT_TRUE(BuildLevel());
    EXPECT_EQ(m_warnings, std::vector<std::string>{});
    TestLevel& level = *m_level;
    // Zero stands for no failed step; the steps in the table of InitRows start at 1.
    EXPECT_EQ(level.GetFailedInitStep(), 0);
    EXPECT_FALSE(level.IsIntroSuppressed());
    EXPECT_EQ(level.GetLevelFileName(), "levels/demo01.xml");
    EXPECT_EQ(level.GetTimeOpenPanel(), 300);
    EXPECT_EQ(level.GetTimeShowFinding(), 600);
    EXPECT_EQ(level.GetTimeHideFinding(), 500);
    EXPECT_EQ(m_game->GetLevelHints(), 3);

    // The first screen: the root, current, reached through a link record of its own.
    ASSERT_NE(level.GetRootScreen(), nullptr);
    EXPECT_EQ(level.GetCurrentScreen(), level.GetRootScreen());
    EXPECT_EQ(*level.GetCurrentScreenId(), u"id_room");
    EXPECT_EQ(level.GetCurrentScreenIndex(), 0);
    ASSERT_NE(level.GetRootLink(), nullptr);
    // The link and the screen refer to each other: the link names the root as its screen, and the
    // root names the link as its holder. Both ends are compared by address.
    EXPECT_EQ(level.GetRootLink()->GetScreen(), level.GetRootScreen());
    EXPECT_EQ(level.GetRootScreen()->holdingSubScreen, level.GetRootLink());
    EXPECT_NE(level.GetRootScreen()->background, -1);
    EXPECT_NE(level.FindItem(u"kit_knife", 1, false)->object, -1);
    // The arrow's mode, the title card laid out, the dialogues of the level and the shared ones.
    EXPECT_FALSE(level.GetChangeScreenArrow().IsOldMode());
    EXPECT_NE(level.GetChangeScreenArrow().GetSlot(1).arrowGlow, -1);
    // The count has to hold before the second line is indexed, hence ASSERT.
    ASSERT_EQ(level.GetLevelTitle().GetLines().size(), 2u);
    EXPECT_FLOAT_EQ(level.GetLevelTitle().GetLines()[1].position.y, 369.0f);
    EXPECT_FALSE(level.GetLevelTitle().IsRunning());
    EXPECT_NE(level.FindDialog(u"demo01_yard_entry"), -1);
    for (const char16_t* id : {u"id_dlg_wrong_use_item0", u"id_dlg_wrong_use_item5", u"id_dlg_cannot_use_now",
                               u"id_dlg_no_hint_word", u"id_dlg_no_hint_item", u"id_dlg_no_hint_item1"})
        EXPECT_NE(level.FindDialog(id), -1) << Utf8FromWide(id);
    EXPECT_EQ(level.GetEventStore().GetEventValue(u"door_open"), 0);

    // The scene's own objects.
    const EAniObject* back = level.GetAniObject(level.GetTitleBack());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetOrientation(), 1);
    const EAniObject* overlay = level.GetAniObject(level.GetBlackOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetAlpha(), 0);
    EXPECT_FLOAT_EQ(overlay->GetScale().x, 256.0f);
    EXPECT_FLOAT_EQ(overlay->GetScale().y, 192.0f);
    EXPECT_EQ(level.GetGroupState(), -1);
    EXPECT_NE(level.GetGroupPanel(), -1);
    EXPECT_FLOAT_EQ(level.GetCounterFont().GetScale().x, 1.3f);
    for (const int effect : {level.GetItemParticlesId(), level.GetFocusParticlesId(), level.GetObjectEffectId(),
                             level.GetItemTrailId(0), level.GetItemTrailId(9)})
        EXPECT_NE(level.GetParticleSystem(effect), nullptr);
    EXPECT_EQ(level.GetParticleSystem(level.GetFocusParticlesId())->GetDuration(), -1);
    EXPECT_EQ(level.GetParticleSystem(level.GetObjectEffectId())->GetDuration(), 500);
    // Trails 0 and 9 have particle systems and index 10 lies just past them, so it must answer
    // with -1, the value used for no object.
    EXPECT_EQ(level.GetItemTrailId(10), -1);
    // dynamic_cast of a null pointer gives null, so one check covers both an object that was not
    // created and one of the wrong type.
    for (int i = 0; i < GameScene::kHintParticleCount; ++i)
        EXPECT_NE(dynamic_cast<EHintParticles*>(level.GetAniObject(level.GetHintParticlesId(i))), nullptr) << i;
    EXPECT_NE(dynamic_cast<EHintParticles*>(level.GetAniObject(level.GetContactLightId())), nullptr);
    // The diary tests its tasks against both stores.
    EXPECT_EQ(level.GetGlobalStore(), &m_game->GetDialogSystem());
    EXPECT_EQ(level.GetLevelStore(), &level.GetEventStore());
    // The minigame panel, hidden until a puzzle opens.
    EXPECT_NE(level.GetLeftMenu(), -1);
    EXPECT_FALSE(level.IsFullyShown());
    // The gadget's rings in a table of their own.
    EXPECT_NE(level.GetGudget().GetRing(2).parts[10].object, -1);
    // The handle is resolved through the gadget and not through the level, because a handle has
    // meaning only in the table that issued it. The ring starts fully transparent.
    EXPECT_EQ(level.GetGudget().GetAniObject(level.GetGudget().GetRing(0).parts[0].object)->GetAlpha(), 0);
    EXPECT_EQ(level.GetGudget().GetCues().CueCount(), 2);
    // Twelve level cues, each a plain sample.
    EXPECT_EQ(level.GetLevelCues().CueCount(), 12);
    EXPECT_NE(level.GetLevelCues().FindCue(GameScene::kCuePaperItem), -1);
    // The stage of the level-wide list is 0: the inventory is locked.
    EXPECT_EQ(level.GetScreenStage(), 0);
    // Five stopped one-second timers of the scene's own.
    for (const int timer : level.Timers()) {
        // The handle is checked as well, since "not running" alone would not show that the timer
        // was created.
        EXPECT_NE(timer, -1);
        EXPECT_FALSE(level.IsTimerRunning(timer));
    }
}

// The second removal meets tables that are already empty, and the update and the lookup after it
// must cope with a level that has no screens, without a warning.
TEST_F(GameSceneTest, RemovingEverythingTwiceIsHarmless) {
    ASSERT_TRUE(BuildLevel());
    TestLevel& level = *m_level;
    // Without this check the zero count after the removal would also pass for a level that never
    // had an object.
    EXPECT_GT(LiveObjects(level), 0);
    const auto warnings = Warnings([&] {
        level.RemoveAllObjects(true);
        level.RemoveAllObjects(true);
        level.Update(1000);
        EXPECT_EQ(level.FindContactObject(u"cobj_well", nullptr), nullptr);
    });
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(LiveObjects(level), 0);
    EXPECT_TRUE(level.GetLevelModel().screens.empty());
    EXPECT_EQ(level.GetRootLink(), nullptr);
    EXPECT_EQ(level.GetCurrentScreen(), nullptr);
    EXPECT_EQ(level.GetRootScreen(), nullptr);
}

// The level is not built here: the message has to work on a freshly constructed scene. Its
// parameter sets the flag with 1 and clears it with 0.
TEST_F(GameSceneTest, MessageTwentyTellsWhetherASaveFollows) {
    TestLevel level;
    EXPECT_FALSE(level.IsIntroSuppressed());
    EXPECT_EQ(level.OnMessage(kMsgApplySaveFollows, 1), -1);
    EXPECT_TRUE(level.IsIntroSuppressed());
    level.OnMessage(kMsgApplySaveFollows, 0);
    EXPECT_FALSE(level.IsIntroSuppressed());
    // Another message gets -1 too, so the answer does not tell whether a message had an effect;
    // the flag does.
    EXPECT_EQ(level.OnMessage(kMsgMusicVolume, 1), -1);
}

// A row fills either the entry to leave out or the list of replacements, and leaves the other
// empty.
struct InitRow {
    const char* what;
    // The full name inside the pack, compared exactly, so the backslashes and the folder prefix
    // count.
    std::u16string missing; // a pack entry left out
    std::vector<std::pair<std::u16string, std::string>> replaced;
    // The number GetFailedInitStep must give once the build has failed.
    int step;
    // Searched for as a part of the warning, so the bare file name is enough. It need not be an
    // events file when events are at fault: the row with the empty events attribute expects
    // demo01.xml, where the attribute stands.
    const char* named; // the file the warning names
};

const std::u16string kInitLevelFile = u"data\\scr_eng\\levels\\demo01.xml";

// The rows follow the order of the steps. A new row must break one thing that no earlier step
// needs, or Init stops sooner than the row says.
std::vector<InitRow> InitRows() {
    // Read once; Cut and ReplaceText take the text by value, so each edited row starts from the
    // unchanged level. If the text came back empty, their EXPECT checks would report it.
    const std::string level = GameSceneTest::DemoEntry(kInitLevelFile);
    return {
        {"parameter file", u"data\\scr_eng\\levels\\demo01_init_params.xml", {}, 1, "demo01_init_params.xml"},
        {"broken parameter file",
         {},
         {{u"data\\scr_eng\\levels\\demo01_init_params.xml", "<object><object_params>"}},
         1,
         "demo01_init_params.xml"},
        {"panel parameters", u"data\\scr_eng\\interface_init_params.xml", {}, 2, "interface_init_params.xml"},
        {"minigame panel parameters",
         u"data\\scr_eng\\minigamehelp_init_params.xml",
         {},
         4,
         "minigamehelp_init_params.xml"},
        {"level file", kInitLevelFile, {}, 5, "demo01.xml"},
        {"level without screens", {}, {{kInitLevelFile, Cut(level, "<screens>", "</screens>")}}, 5, "demo01.xml"},
        {"empty events",
         {},
         {{kInitLevelFile, ReplaceText(level, "events=\"levels/demo01_events.xml\"", "events=\"\"")}},
         6,
         "demo01.xml"},
        {"a background", u"data\\anim\\levels\\demo01\\yard\\yard_back.xml", {}, 7, "yard_back.xml"},
        {"arrow picture", u"data\\anim\\interface1\\change_screen\\region_arrow.xml", {}, 8, "region_arrow.xml"},
        {"title back", u"data\\anim\\interface1\\item_title_back.xml", {}, 9, "item_title_back.xml"},
        {"events file", u"data\\scr_eng\\levels\\demo01_events.xml", {}, 10, "demo01_events.xml"},
        {"group panel", u"data\\anim\\interface1\\paper_for_beer_cup.xml", {}, 11, "paper_for_beer_cup.xml"},
        {"shared dialogues", u"data\\scr_eng\\common_dialogs.xml", {}, 12, "common_dialogs.xml"},
        {"diary parameters", u"data\\scr_eng\\dnevnik_init_params.xml", {}, 15, "dnevnik_init_params.xml"},
        {"hint particles", u"data\\anim\\particles\\hint.xml", {}, 16, "hint.xml"},
        {"title font", u"data\\fonts\\myriadpro_cond_19_1.xml", {}, 19, "myriadpro_cond_19_1.xml"},
        // The hover font is also the panel's: its absence stops the panel first.
    };
}

TEST_F(GameSceneTest, EachMissingFileStopsInitAtItsStep) {
    for (const InitRow& row : InitRows()) {
        SCOPED_TRACE(row.what);
        // The pack has to be in place before the level is built. The filter answers false for the
        // one entry to leave out, and the replacements supply the changed texts.
        UsePackFromDemo([&](const std::u16string& name) { return name != row.missing; }, row.replaced);
        EXPECT_FALSE(BuildLevel());
        // A failed build must still leave m_level set, because the step is read from it and the
        // scene is used further below.
        EXPECT_EQ(m_level->GetFailedInitStep(), row.step);
        // Exactly one warning: a second would mean that Init went on after the failure. The
        // message tests for an empty list first, since back() on an empty vector is undefined. A
        // failure here ends the whole test, so the rows after it do not run.
        ASSERT_EQ(m_warnings.size(), 1u) << (m_warnings.empty() ? "" : m_warnings[0] + " / " + m_warnings.back());
        EXPECT_NE(m_warnings[0].find(row.named), std::string::npos) << m_warnings[0];

        // What was built stays, and the scene goes on safely until it is deleted.
        const auto later = Warnings([&] {
            // Six updates, from 1000 to 1100 in steps of 20, run on whatever the earlier steps had
            // built.
            for (std::uint32_t now = 1000; now <= 1100; now += 20)
                m_level->Update(now);
            Frame([&](const SpriteHolder& holder) { m_level->Render(holder); });
            m_level->OnMouseMove(500, 400, 0);
            m_level->OnLButtonDown(500, 400, 1);
            m_level->RemoveAllObjects(true);
            m_level->RemoveAllObjects(true);
            // Destroyed inside the lambda, so that warnings from the destructor are collected too.
            m_level.reset();
        });
        EXPECT_EQ(later, std::vector<std::string>{});
    }
}

} // namespace
} // namespace scenetest
