/*
 * Answers what the player does with the temple's contact objects: a use, the end of an object's
 * action, and a click that matched no use. The hooks let GameScene handle the contact first, then
 * test the contact id together with an event's current value. The event values carry the sequence
 * between hooks: rychag_place_state, for instance, stays at 1 after the use and becomes 2 when the
 * action is done. Longer sequences are handed on through pending flags, m_actionTimerA and
 * level_state.
 */
#include "engine/core/Game.h"
#include "engine/data/EventList.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/GameScreen.h"
#include "game/temple/level/Level10Temple.h"

#include <string_view>

namespace {

constexpr const char16_t* kCueScarab = u"зеленая комната - вставили жука скарабея в паз";
// Also passed to StopCue when the cobj_35__2 action ends, so the cue started from the table and
// the one stopped there must keep the same name.
constexpr const char16_t* kCueLatch = u"зеленая комната - поднялась задвижка";
constexpr const char16_t* kCueBoxOnPostament = u"красная комната - установка шкатулки на постамент";
constexpr const char16_t* kCueBoxLatch = u"красная комната - защелка после установки шкатулки";
constexpr const char16_t* kCueLever = u"красная комната - нажатие на рычаг";
constexpr const char16_t* kCuePortalStone = u"синяя комната2 - вставили камень в портал";
constexpr const char16_t* kCuePortalStoneLit = u"синяя комната2 - камень в портале зажигается";
constexpr const char16_t* kCueShards = u"красная комната - разлет осколков";

// The temple's answers to uses, each cue after its delay.
constexpr level_family::UseCue kUseCues[] = {
    {u"cobj_37__2", u"old_paz_state", 0, 1, kCueScarab},
    {u"cobj_37__2", u"old_paz_state", 0, 1, kCueLatch, 500},
    {u"cobj_48__2", u"old_paz_state", 3, 4, kCueScarab},
    {u"cobj_48__2", u"old_paz_state", 3, 4, u"зеленая комната - вставили древнюю табличку", 2000},
    {u"cobj_48__2", u"old_paz_state", 3, 4, kCueLatch, 3000},
    {u"cobj_21__2", u"green_lift_state", 0, 1, u"зеленая комната - вставили зеленый камень в лифт"},
    {u"cobj_21__2", u"green_lift_state", 0, 1, u"зеленая комната - лифт активировался и поднялся", 500},
    {u"cobj_21__2", u"green_lift_state", 0, 1, u"зеленая комната - гул от рабочего лифта", 1500, true},
    {u"cobj_05__1", u"statuya2_state", 0, 1, u"зеленая комната - поставили каменную голову на место"},
    {u"cobj_05__1", u"statuya2_state", 0, 1, u"зеленая комната - статуи кошек поднялись", 1700},
    {u"cobj_01__3", u"old_device_state", 0, 2, u"красная комната - вставили осколки красного камня"},
    {u"cobj_07__3", u"left_postament_tail", 0, 2, kCueBoxOnPostament},
    {u"cobj_07__3", u"left_postament_tail", 0, 2, kCueBoxLatch, 500},
    {u"cobj_07__3", u"right_postament_tail", 0, 2, kCueBoxOnPostament},
    {u"cobj_07__3", u"right_postament_tail", 0, 2, kCueBoxLatch, 500},
    {u"cobj_right_rychag", u"blue_crystal", 4, 6, kCueLever},
    {u"cobj_15__3", u"rychag_place_state", 3, 5, kCueLever},
    {u"cobj_15__3", u"rychag_place_state", 0, 1, u"красная комната - рычаг установили на место"},
    {u"cobj_06", u"portal_green_lock", 0, 1, kCuePortalStone},
    {u"cobj_06", u"portal_green_lock", 0, 1, kCuePortalStoneLit, 300},
    {u"cobj_05", u"portal_red_lock", 0, 1, kCuePortalStone},
    {u"cobj_05", u"portal_red_lock", 0, 1, kCuePortalStoneLit, 300},
};

} // namespace

// Holding the last frame leaves the final pose on screen, such as a pressed lever or the scattered
// shards.
void CLevel10_Temple::PlayAnimationOnce(int object, int animation) {
    SetObjectParam(object, kObjPlay, animation, 1);
    SetObjectParam(object, kObjHoldLastFrame, 1, 0);
}

// The tests below read the event values as they stand after GameScene has handled the use. The
// lambda reads them afresh at each test, so a branch that moves an event on also affects the tests
// after it. A click taken by a statuette ends here.
void CLevel10_Temple::OnContactObjectUsed(const std::u16string* contactId, bool fromClick) {
    GameScene::OnContactObjectUsed(contactId, fromClick);
    if (!contactId)
        return;
    const std::u16string_view x = *contactId;
    if (OnStatuetteClick(*contactId)) {
        CheckStatuetteCombination();
        return;
    }
    auto is = [&](const char16_t* id, const char16_t* event, int value) { return x == id && Event(event) == value; };
    // Counts the postaments whose event is not 0, giving 0 to 2: left at 2 and right at 0 make 1.
    // It is computed anew rather than added up, so a repeated use cannot count twice.
    if (x == u"cobj_07__3")
        SetEvent(u"task_use_tota_count",
                 (Event(u"left_postament_tail") != 0 ? 1 : 0) + (Event(u"right_postament_tail") != 0 ? 1 : 0));
    if (is(u"cobj_broken_lift__1", u"broken_lift_state", 1))
        SetObjectParam(TreeObject(u"cobj_light_green_crystal__1"), kObjFadeTo, 0, 100);
    // The star replaces the gong lightning, and both events go to 2 in the same call, so a second
    // use no longer matches. m_statueWakePending hands the rest of the scene on.
    if (is(u"cobj_scipetr_ring", u"scipetr_state", 1)) {
        SetEvent(u"super_nova_stopped", 0);
        m_gongLightning.Stop();
        m_novaStar.Start(612, 155, -1, 1.3f);
        Cue(u"энергошар в кольцо скипетра");
        SetEvent(u"scipetr_state", 2);
        SetEvent(u"level_state", 2);
        m_statueWakePending = true;
        SetPlayerControl(false);
        return;
    }
    if (is(u"cobj_control_center", u"portal_platform_state", 3332)) {
        // Set before the change of screen is asked for, so that whatever runs on entering id_room
        // already reads the new value.
        SetEvent(u"portal_platform_state", kPortalLastMinigame);
        GoToScreen(u"id_room", 500, nullptr, false, true);
        return;
    }
    // Control goes off while these events stay at 1. OnContactObjectActionDone looks for that same
    // 1 to carry on, so moving a value on here would cut the sequence short.
    if (is(u"cobj_05__1", u"statuya2_state", 1) || is(u"cobj_05", u"portal_red_lock", 1) ||
        is(u"cobj_06", u"portal_green_lock", 1) || is(u"cobj_37__2", u"old_paz_state", 1))
        SetPlayerControl(false);
    if (is(u"cobj_48__2", u"old_paz_state", 4)) {
        SetPlayerControl(false);
        StartTweenEffect(2);
    }
    // level_state 33 has no branch in kLevelStateChain, so the sequence rests there until this use
    // moves it on. With another level_state the lift object is not faded and control is left
    // alone.
    if (is(u"cobj_21__2", u"green_lift_state", 1) && Event(u"level_state") == 33) {
        SetObjectParam(TreeObject(u"cobj_21__2"), kObjFadeTo, 0, 1000);
        SetEvent(u"level_state", kLiftSceneLiftUsed);
        SetPlayerControl(false);
    }
    CGameScreen* current = GetCurrentScreen();
    if (is(u"cobj_01__3", u"old_device_state", 1)) {
        // kUseCues lists this use as a step from 0 to 2, with 1 merely passed through, so the cue
        // depends on the 2 set here. The postament tails work alike, as do the lever steps from 3
        // to 5 and from 4 to 6.
        SetEvent(u"old_device_state", 2);
        SetObjectParam(current ? GetContactObjectAniId(u"cobj_00__3", current) : -1, kObjPulseAlpha, 65280, 1000);
        m_redLaunchPending = true;
        // The timer is shared with the knife and statue sequences; -1 makes the next one start
        // afresh instead of from an old value.
        m_actionTimerA = -1;
        SetPlayerControl(false);
    }
    // The lever only fades in here and the event stays at 1. Its animation 0 and the step to 2
    // follow when the contact's action is done.
    if (is(u"cobj_15__3", u"rychag_place_state", 1)) {
        SetPlayerControl(false);
        SendContactObjectCommand(u"cobj_15__3", 2, 1, 0);
        SetObjectParam(current ? GetContactObjectAniId(u"spr_ani_06__3", current) : -1, kObjFadeTo, 255, 400);
        Cue(u"красная комната - раскрывается рычаг", 500);
    }
    if (is(u"cobj_15__3", u"rychag_place_state", 4)) {
        PlayAnimationOnce(TreeObject(u"spr_ani_06__3"), 1);
        SetEvent(u"rychag_place_state", 5);
        SetPlayerControl(false);
    }
    if (is(u"cobj_right_rychag", u"blue_crystal", 5)) {
        SetEvent(u"blue_crystal", 6);
        PlayAnimationOnce(TreeObject(u"spr_ani_07__3"), 1);
        SetPlayerControl(false);
    }
    if (is(u"cobj_07__3", u"left_postament_tail", 1)) {
        SetObjectParam(TreeObject(u"cobj_05__3"), kObjFadeTo, 255, 500);
        SetEvent(u"left_postament_tail", 2);
    }
    if (is(u"cobj_07__3", u"right_postament_tail", 1)) {
        SetObjectParam(TreeObject(u"cobj_06__3"), kObjFadeTo, 255, 500);
        SetEvent(u"right_postament_tail", 2);
    }
}

// The list from before the use lets the table tell a change from a value that already stood: a
// lever slot going from 0 to 1 and one going from 3 to 5 get different cues.
void CLevel10_Temple::OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) {
    GameScene::OnItemUsed(contactId, fromClick, before);
    PlayUseCues(kUseCues, contactId, before);
}

void CLevel10_Temple::OnContactObjectActionDone(const std::u16string* contactId) {
    GameScene::OnContactObjectActionDone(contactId);
    if (!contactId)
        return;
    const std::u16string_view x = *contactId;
    auto is = [&](const char16_t* id, const char16_t* event, int value) { return x == id && Event(event) == value; };
    // Switched off again after GameScene's handling, so that control is off whatever that left
    // behind. This must precede the branches below, which move these events away from 1.
    if (is(u"cobj_05__1", u"statuya2_state", 1) || is(u"cobj_05", u"portal_red_lock", 1) ||
        is(u"cobj_06", u"portal_green_lock", 1))
        SetPlayerControl(false);
    if (is(u"cobj_37__2", u"old_paz_state", 1))
        SendContactObjectCommand(u"cobj_35__2", 6, 0, 0);
    if (is(u"cobj_37__2", u"old_paz_state", 2) || is(u"cobj_01__3", u"old_device_state", 2))
        SetPlayerControl(false);
    if (is(u"cobj_35__2", u"old_paz_state", 2)) {
        // Control is on just while the inventory, the collecting effect and the list fade are
        // started, and goes off again before the hook returns.
        SetPlayerControl(true);
        SetEvent(u"level_state", kGreenCellsWaiting);
        SetInventoryOpen(false, false, false, 0, 300);
        StartCollectAllEffect(false);
        StartGadgetListFade();
        SetPlayerControl(false);
        StopCue(kCueLatch);
        m_gudgetStep = 3;
    }
    if (is(u"cobj_05__1", u"statuya2_state", 1)) {
        SetEvent(u"statuya2_state", 289);
        m_actionTimerA = -1;
    }
    auto shatter = [&](const char16_t* crystal, const char16_t* pair, const char16_t* shards, const char16_t* event,
                       const char16_t* other) {
        SetObjectParam(TreeObject(crystal), kObjVisible, 0, 0);
        SetObjectParam(TreeObject(pair), kObjVisible, 0, 0);
        const int pieces = TreeObject(shards);
        SetAlpha(pieces, 255);
        PlayAnimationOnce(pieces, 0);
        Cue(kCueShards);
        SetEvent(event, 2);
        // Whichever crystal breaks second unlocks both staff events. If blue breaks first, green
        // is still 0 and nothing is set; when green breaks later, blue stands at 2 and both become
        // 1.
        if (Event(other) > 0) {
            SetEvent(u"green_posox", 1);
            SetEvent(u"blue_posox", 1);
        }
        SetPlayerControl(false);
    };
    // The events are crossed with the pieces: the spr_ani_05__3 shards belong to blue_crystal and
    // the spr_ani_04__3 shards to green_crystal.
    if (is(u"cobj_12__3", u"blue_crystal", 1))
        shatter(u"cobj_12__3", u"cobj_13__3", u"spr_ani_05__3", u"blue_crystal", u"green_crystal");
    if (is(u"cobj_10__3", u"green_crystal", 1))
        shatter(u"cobj_10__3", u"cobj_11__3", u"spr_ani_04__3", u"green_crystal", u"blue_crystal");
    if (is(u"cobj_15__3", u"rychag_place_state", 1)) {
        SetPlayerControl(false);
        PlayAnimationOnce(TreeObject(u"spr_ani_06__3"), 0);
        SetEvent(u"rychag_place_state", 2);
    }
    // Moving to 2 keeps a repeated call from starting the two lights' one-second fade again.
    if (is(u"cobj_05", u"portal_red_lock", 1)) {
        SetEvent(u"portal_red_lock", 2);
        for (const char16_t* light : {u"cobj_25", u"cobj_43"})
            SetObjectParam(TreeObject(light), kObjFadeTo, 255, 1000);
    }
    if (is(u"cobj_06", u"portal_green_lock", 1)) {
        SetEvent(u"portal_green_lock", 2);
        for (const char16_t* light : {u"cobj_27", u"cobj_42"})
            SetObjectParam(TreeObject(light), kObjFadeTo, 255, 1000);
    }
    if (is(u"cobj_21__2", u"green_lift_state", 1))
        SetPlayerControl(false);
}

// A click with an empty hand on the red room's lever slot that no use took marks the slot as
// seen; the diary's tasks read that mark.
void CLevel10_Temple::OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId) {
    GameScene::OnUseNotMatched(contactId, itemId);
    // The pointers are tested before they are read, and a click_to_paz that is already set ends
    // the call, so the tasks are refreshed for the first such click alone.
    if (!contactId || !itemId || *contactId != u"cobj_15__3" || *itemId != kNoneId || Event(u"click_to_paz") != 0)
        return;
    SetEvent(u"click_to_paz", 1);
    EGame* game = GetGame();
    DnevnikScene::RefreshTasks(game ? &game->GetDialogSystem() : nullptr, &GetEventStore());
}
