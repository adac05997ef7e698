// The camp's story hooks: the dialogue-end rules and their order, the letter, the completion
// that asks for the hut revisit, the panel after the letter, the intro's re-entry, the herbal
// group and the find-list gates.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "tests/game/levels/level08/CampTestEnv.h"

namespace level08test {
namespace {

// Drives a test camp through the level's story: a test sets named events, calls a hook and reads
// back events, mode, dialogue, used objects, hints or screen requests. The events are the shared
// state that picks the rule, so each test starts from a newly built camp. OnDialogEnd is the hub,
// where one call closes or opens the letter, starts the next talk, the herbs' collection or the
// brew, or marks completion. Some results come later: the letter's flight needs passes of time,
// and a room change needs RunChange after it is requested.
TEST_F(CampTest, DialogueEndRulesInTheirOrder) {
    struct Case {
        const char* name;
        int mode;
        std::initializer_list<std::pair<const char16_t*, int>> events;
        int modeAfter;
        const char16_t* dialog; // started (or pending) after the end; empty for none
        std::vector<std::u16string> used;
        std::initializer_list<std::pair<const char16_t*, int>> eventsAfter;
    };
    // The rows pin the order as well as the rules. With the letter open, lovez_to_indeez stays at
    // 1 and only the mode goes back to 0; with it closed and give_detonator at 3, the same event
    // moves on to 2. The talk after the spirit likewise takes two ends: say_after_duh goes from 1
    // to 2 at the first, and the herbs start at the next.
    const Case cases[] = {
        {"the letter closes first, whatever else holds",
         2,
         {{u"lovez_to_indeez", 1}, {u"give_detonator", 4}},
         0,
         u"",
         {},
         {{u"lovez_to_indeez", 1}}},
        {"the drum is used and the letter opens",
         0,
         {{u"lovez_to_indeez", 1}, {u"give_detonator", 3}},
         2,
         u"id_dlg_empty",
         {u"cobj_03"},
         {{u"lovez_to_indeez", 2}, {u"give_detonator", 4}}},
        {"after the spirit the keeper speaks",
         0,
         {{u"say_after_duh", 1}},
         0,
         u"id_dlg_indeez_say_after_duh",
         {},
         {{u"say_after_duh", 2}}},
        {"then the herbs are collected", 0, {{u"say_after_duh", 2}}, 0, u"", {}, {{u"collect_herbal_state", 1}}},
        {"everything in the cauldron: the brew",
         0,
         {{u"say_after_duh", 2},
          {u"collect_herbal_state", 2},
          {u"use_trava", 2},
          {u"use_schavel", 1},
          {u"use_vedro", 2},
          {u"flame_state", 1},
          {u"podstavka_state", 1}},
         0,
         u"",
         {},
         {{u"podstavka_state", 3}}},
        {"no brew without the fire",
         0,
         {{u"collect_herbal_state", 2},
          {u"use_trava", 2},
          {u"use_schavel", 1},
          {u"use_vedro", 2},
          {u"podstavka_state", 1}},
         0,
         u"",
         {},
         {{u"podstavka_state", 1}}},
        {"nothing collected yet, before the dog: a completion mark",
         0,
         {{u"collect_herbal_state", 2}},
         0,
         u"",
         {},
         {{u"takeall1_doall0", 0}}},
    };
    for (const Case& c : cases) {
        // A new camp for each row keeps the events of one from choosing the rule in the next.
        BuildInTent();
        for (const auto& [name, value] : c.events)
            SetEvent(name, value);
        if (c.mode == 2) {
            // The open letter is restored through the saved fields, not reached through the story,
            // which would itself change the events the row has just set.
            ASSERT_TRUE(LoadFields("2", {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << c.name;
        }
        Camp().OnDialogEnd(0);
        EXPECT_EQ(Camp().GetMode(), c.modeAfter) << c.name;
        EXPECT_EQ(Dialog(), std::u16string(c.dialog)) << c.name;
        EXPECT_EQ(Camp().used, c.used) << c.name;
        // Only the events a row names are checked. The message shows the name's first character as
        // a number, since char16_t text does not print as such.
        for (const auto& [name, value] : c.eventsAfter)
            EXPECT_EQ(Event(name), value) << c.name << " " << static_cast<int>(name[0]);
    }
}

TEST_F(CampTest, LetterOpensFliesIntoTheDiaryAndTheTalkFollows) {
    BuildInTent();
    // The letter opens on give_detonator at 3 alone; lovez_to_indeez is not set here, unlike in
    // the table above.
    SetEvent(u"give_detonator", 3);
    Camp().OnDialogEnd(0);
    ASSERT_EQ(Camp().GetMode(), 2);
    EXPECT_FALSE(Camp().IsInteractive());
    EXPECT_TRUE(CuePlaying(u"появилось письмо"));
    // 600 ms is enough for both the paper and the text to fade in to full alpha.
    PassFor(600);
    EXPECT_EQ(Camp().GetLetterFont().GetAlpha(), 255);
    EXPECT_EQ(Camp().GetAniObject(Camp().GetOwn(CLevel08_Indeez::kLetterPaper))->GetAlpha(), 255);

    Camp().CancelDialog();
    // This second dialogue end closes the letter: the mode returns to 0 and the text vanishes at
    // once, but the flight has only reached step 1, so the camp still takes no input.
    Camp().OnDialogEnd(0);
    EXPECT_EQ(Camp().GetMode(), 0);
    EXPECT_EQ(Camp().GetLetterFlightStep(), 1);
    EXPECT_EQ(Camp().GetLetterFont().GetAlpha(), 0);
    EXPECT_FALSE(Camp().IsInteractive());
    Pass();
    EXPECT_EQ(Camp().GetLetterFlightStep(), 2);
    // Step 0 means the flight is over. Only then does input come back and the talk after the
    // letter start, so a flight that never ended would leave the level stuck.
    ASSERT_TRUE(PassUntil([&] { return Camp().GetLetterFlightStep() == 0; }, 2000));
    EXPECT_TRUE(Camp().IsInteractive());
    EXPECT_EQ(Event(u"indeez_gogo_after_state"), 1);
    EXPECT_EQ(Dialog(), u"id_dlg_indeez_gogo_after");
}

// After the letter, with items still to collect, the panel must take inventory picks at every
// later dialogue end, not only the first after the talk.
TEST_F(CampTest, PanelStaysUsableAfterTheLetterUntilEverythingIsCollected) {
    BuildInTent();
    SetEvents({{u"give_detonator", 4}, {u"indeez_gogo_after_state", 1}});
    // The repeated ends matter because the first one could enable the panel and a later one switch
    // it off again.
    for (int end = 0; end < 3; ++end) {
        Camp().OnDialogEnd(0);
        EXPECT_TRUE(Camp().IsPanelEnabled()) << "dialogue end " << end;
        EXPECT_EQ(Event(u"takeall0_doall1"), 1) << end;
    }
    // Before the talk after the letter the buttons stay off.
    BuildInTent();
    // Here indeez_gogo_after_state is left unset, the only difference from the first half, so
    // neither the panel nor takeall0_doall1 may come on.
    SetEvent(u"give_detonator", 4);
    Camp().OnDialogEnd(0);
    EXPECT_FALSE(Camp().IsPanelEnabled());
    EXPECT_EQ(Event(u"takeall0_doall1"), 0);
}

TEST_F(CampTest, EverythingCollectedAfterTheLetterAsksForTheHutRevisit) {
    BuildInTent();
    // The scene parameter starts at 5 so that the reset to 0 on leaving for the hut can be seen.
    m_host.Game().Command(kCmdSetSceneParameter, 5);
    SetEvents({{u"give_detonator", 4}, {u"indeez_gogo_after_state", 1}});
    Camp().allCollected = true;
    Camp().OnDialogEnd(0);
    EXPECT_EQ(Event(u"takeall1_doall1"), 2);
    EXPECT_EQ(m_host.Game().GetTargetSceneId(), kSceneLevel13HutReturn);
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 0);
    // The two marks exclude each other: with everything collected, the one for items still missing
    // stays 0.
    EXPECT_EQ(Event(u"takeall0_doall1"), 0);

    // Before the letter only the mark for the level's dialogues is set.
    BuildInTent();
    m_host.Game().Command(kCmdSetSceneParameter, 5);
    Camp().allCollected = true;
    Camp().OnDialogEnd(0);
    EXPECT_EQ(Event(u"takeall1_doall0"), 1);
    EXPECT_EQ(Event(u"takeall1_doall1"), 0);
    // The parameter is still 5, which shows that no hut revisit was prepared before the letter.
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 5);
}

TEST_F(CampTest, IntroEndsInARoomEntryThatStartsTheFirstTalk) {
    ASSERT_TRUE(Build(1, false));
    ASSERT_TRUE(Camp().IsComicsPlaying());
    // The end of the comics only sets the start marker to 0 and requests a screen change with 500.
    // The mode and the first talk wait for the change itself.
    Camp().OnComicsEnd();
    EXPECT_EQ(Camp().GetStartMarker(), 0);
    ASSERT_EQ(Camp().screenRequests.size(), 1u);
    EXPECT_EQ(Camp().screenRequests[0].second, 500);
    // The request is only recorded by the test camp, so the test carries out the change. The room
    // entry then uses up the marker, back to -1, and starts the first talk.
    Camp().RunChange();
    EXPECT_EQ(Camp().GetMode(), 0);
    EXPECT_EQ(Camp().GetStartMarker(), -1);
    EXPECT_EQ(Dialog(), u"id_dlg_first_indeez");
    EXPECT_EQ(Event(u"take_all_items"), 1);
}

TEST_F(CampTest, HerbalGroupEndUnlocksTheCupAndSendsTheKeeperOver) {
    BuildInTent();
    SetEvent(u"say_after_duh", 2);
    Camp().OnDialogEnd(0);
    ASSERT_EQ(Camp().groupStarts, std::vector<std::u16string>{u"kit_00_trava"});
    EXPECT_EQ(Camp().groupIds.size(), 9u);
    // The lock is set by hand so that finding it cleared below proves that the group's end did it.
    Item(u"kit_03_cup")->keyForLocked = true;
    Camp().EndGroupMode(true);
    EXPECT_EQ(Event(u"collect_herbal_state"), 2);
    EXPECT_EQ(Event(u"take_trava"), 1);
    EXPECT_FALSE(Item(u"kit_03_cup")->keyForLocked);
    EXPECT_EQ(Camp().used, std::vector<std::u16string>{u"cobj_indeez"});
    EXPECT_EQ(Event(u"talk_after_collect_herbal"), 1);
    // Ending the group a second time must not send the keeper over again: the list of used objects
    // stays at one.
    Camp().EndGroupMode(true);
    EXPECT_EQ(Camp().used.size(), 1u);
}

TEST_F(CampTest, MemberStageKeepsTheListFromTheThirdFinishedScreen) {
    BuildInTent();
    const std::u16string room(u"id_room");
    // The stage counts the calls, since the same room is marked three times.
    // KeepFindListAfterAction is false at stages 1 and 2 and true at 3.
    for (int screen = 1; screen <= 3; ++screen) {
        Camp().MarkScreenAllTaken(room);
        EXPECT_EQ(Event(u"member_stage"), screen);
        EXPECT_EQ(Camp().KeepFindListAfterAction(&room), screen > 2) << screen;
    }
}

TEST_F(CampTest, UseHintsPointAtTheSkinsUntilTheyAreMoved) {
    BuildInTent();
    EXPECT_EQ(Camp().ShowLevelUseHint(nullptr), 1);
    ASSERT_EQ(Camp().hints.size(), 1u);
    EXPECT_EQ(Camp().hints[0].mode, 0);
    EXPECT_FLOAT_EQ(Camp().hints[0].points[0].x, 144.0f);
    EXPECT_FLOAT_EQ(Camp().hints[0].points[0].y, 203.0f);
    // Once the skins are moved the call returns 0 and adds no hint, so the list keeps its single
    // entry.
    SetEvent(u"shkura_state", 1);
    EXPECT_EQ(Camp().ShowLevelUseHint(nullptr), 0);
    EXPECT_EQ(Camp().hints.size(), 1u);

    // The cup before the herbs cannot be had.
    EXPECT_EQ(Camp().ShowLevelItemHint(Item(u"kit_03_cup")), 1);
    EXPECT_EQ(Dialog(), u"id_dlg_cant_get_this_item");
}

} // namespace
} // namespace level08test

namespace level08test {
namespace {

TEST_F(CampTest, SevenTakesCloseTheCaveOnce) {
    BuildInTent();
    const char16_t* takes[] = {u"take_schavel", u"take_mobile", u"take_myasorubka", u"take_micro",
                               u"take_fonar",   u"take_leyka",  u"take_xvorost"};
    for (const char16_t* take : takes)
        SetEvent(take, 1);
    // One of the seven is taken back, so the first call sees six and must leave the cave open.
    SetEvent(u"take_leyka", 0);
    // kit_pila is not among the seven takes; the check reads the events, whichever item was
    // collected.
    Camp().OnItemCollected(Item(u"kit_pila"), false);
    EXPECT_EQ(Event(u"incave_locked"), 0);
    EXPECT_TRUE(Camp().screenRequests.empty());
    SetEvent(u"take_leyka", 1);
    Camp().OnItemCollected(Item(u"kit_pila"), false);
    EXPECT_EQ(Event(u"incave_locked"), 1);
    ASSERT_EQ(Camp().screenRequests.size(), 1u);
    EXPECT_EQ(Camp().screenRequests[0].first, u"id_raskopki");
    EXPECT_EQ(Camp().screenRequests[0].second, 500);
    // With incave_locked already 1, another item must not request the change to the excavation
    // again.
    Camp().OnItemCollected(Item(u"kit_pila"), false);
    EXPECT_EQ(Camp().screenRequests.size(), 1u);
}

TEST_F(CampTest, BucketInTheWaterLightsTheWellAndSplashes) {
    BuildInTent();
    Camp().Enter(u"id_raskopki");
    SetEvent(u"kolodez_state", 2);
    // The count is taken after entering, as the screen may already have light regions of its own;
    // only the difference of one matters.
    const std::size_t before = Camp().GetCurrentScreen()->hint.lightRegions.size();
    Camp().Done(u"cobj_02__1");
    EXPECT_EQ(Camp().GetCurrentScreen()->hint.lightRegions.size(), before + 1);
    EXPECT_TRUE(CuePlaying(u"звук удара ведра о воду"));
    // Another contact's end or another well state adds nothing.
    Camp().Done(u"cobj_04__1");
    SetEvent(u"kolodez_state", 3);
    Camp().Done(u"cobj_02__1");
    EXPECT_EQ(Camp().GetCurrentScreen()->hint.lightRegions.size(), before + 1);
}

} // namespace
} // namespace level08test
