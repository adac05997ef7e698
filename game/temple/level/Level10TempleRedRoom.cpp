/*
 * Advances the red room and portal room scene scripts one frame at a time, and with them the
 * second statue's release of its items. Progress lives in named events that hold a state number: a
 * step reads the number, waits for a movement, fade, animation or timer to end, starts the next
 * effects and writes the next number. The numbers are labels rather than a count, so 5111 can come
 * between 50 and 51. Timers hold a clock value in milliseconds, with -1 meaning not started, and
 * several sequences share one timer member, so each must stamp or clear it before relying on it.
 * Longer sequences hand control back to the player in their last states.
 */
#include "engine/core/Game.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

#include <iterator>
#include <string>

namespace {

// The ring cues are started in PortalLocksStep and stopped in PortalPlatformStep; sharing the
// constant keeps both calls on the same text.
constexpr const char16_t* kCueSmallRing = u"синяя комната2 - вращение малого кольца";
constexpr const char16_t* kCueBigRing = u"синяя комната2 - вращение большого кольца";
constexpr const char16_t* kCuePlatform = u"синяя комната2 - пол опускается и выезжает платформа";
constexpr const char16_t* kCueCrystalGathering = u"сбор красных кристаллов";

// These parts make up one rigid group: they get the same distance and duration, so
// PortalRisingStep polls only cobj_22 to learn that all have arrived.
constexpr const char16_t* kRisingPortalParts[] = {u"cobj_22", u"cobj_23", u"cobj_05", u"cobj_06", u"cobj_24",
                                                  u"cobj_25", u"cobj_26", u"cobj_27", u"cobj_28", u"cobj_29",
                                                  u"cobj_42", u"cobj_43", u"cobj_44"};
// The index here also selects the entry in m_postamentPartStarted and m_postamentTimers.
// RunPedestalRise expects exactly three parts with cobj_09__3 last, so a change here must be
// carried over to its end test.
constexpr const char16_t* kPedestalParts[] = {u"cobj_07__3", u"cobj_08__3", u"cobj_09__3"};

// The unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFFFA and a now of 4
// give 10. The limit itself does not count as passed, so 1000 ms needs at least 1001. A start of
// -1 is not special here: with now at 5000 it gives 5001, which passes a 1000 ms limit, so callers
// stamp the timer first.
bool HasPassed(std::uint32_t now, int start, std::uint32_t limitMs) {
    return now - static_cast<std::uint32_t>(start) > limitMs;
}

} // namespace

// ---- Second statue and the red room's cut-scenes ----

void CLevel10_Temple::RunRedRoomWatchers(std::uint32_t now) {
    // Runs before the launch check because both use m_sharedTimerStart: when the statue's wait
    // ends in this frame, the timer is already back to -1 and a pending launch can stamp it at
    // once.
    RunSecondStatueWatcher(now);
    if (m_redLaunchPending) {
        if (m_sharedTimerStart == -1)
            m_sharedTimerStart = static_cast<int>(now);
        // The wait is counted from the first frame that finds the timer unset, not from the moment
        // the flag was raised. Clearing the flag before the launch keeps the next frame from
        // asking for it again.
        if (HasPassed(now, m_sharedTimerStart, 2000)) {
            m_redLaunchPending = false;
            if (const std::u16string* current = GetCurrentScreenId())
                ScriptLaunchRoomMinigame(kStepOpenRed, *current);
        }
    }
    RunRedCrystalWatchers();
}

// Takes statuya2_state from 289 through 2 to 3. State 289 holds for just over a second, state 2
// lasts while the pieces slide, and 3 ends the sequence and returns control. The value is read
// once, so a frame performs at most one of these steps.
void CLevel10_Temple::RunSecondStatueWatcher(std::uint32_t now) {
    const int statue = Event(u"statuya2_state");
    if (statue == 289) {
        if (m_sharedTimerStart == -1)
            m_sharedTimerStart = static_cast<int>(now);
        if (!HasPassed(now, m_sharedTimerStart, 1000))
            return;
        // Written before the movements start so that the next frame waits for them instead of
        // starting them again.
        SetEvent(u"statuya2_state", 2);
        m_sharedTimerStart = -1;
        // Negative y is up: five pieces rise by 61 and the next four by 48, all in 2000 ms, the
        // time the two items also get for their move.
        for (const char16_t* id : {u"cobj_08__1", u"cobj_09__1", u"cobj_10__1", u"cobj_11__1", u"cobj_12__1"})
            ScriptMoveBy(TreeObject(id), 0, -61, 2000);
        for (const char16_t* id : {u"cobj_13__1", u"cobj_14__1", u"cobj_15__1", u"cobj_16__1"})
            ScriptMoveBy(TreeObject(id), 0, -48, 2000);
        struct Handed {
            const char16_t* id;
            int x;
            int y;
            bool raiseTakeRegion;
        };
        for (const Handed& handed : {Handed{u"kit_01__1", 130, 554, false}, Handed{u"kit_02__1", 526, 553, true}}) {
            CScreenItem* item = FindItemById(handed.id, CScreenItem::kKindItem, false);
            if (!item)
                continue;
            // The target is packed into one integer, y in the high 16 bits and x in the low 16.
            // For 130, 554 that is 0x022A0082. The mask keeps a negative x from overwriting y.
            SetObjectParam(item->object, kObjMoveTo, (handed.x & 0xFFFF) | (handed.y << 16), 2000);
            SetObjectParam(item->object, kObjVisible, 1, 0);
            SetAlpha(item->object, 255);
            // Only the top edge moves, so the take region grows upward by 48, the same distance as
            // the second group of pieces, and still covers its old area.
            if (handed.raiseTakeRegion)
                item->takeRegion.top -= 48;
            ScriptReleaseItem(handed.id);
        }
        return;
    }
    // One piece answers for all, since every movement started in the same frame with the same 2000
    // ms. A new movement with a longer duration would need its own test here.
    if (statue == 2 && !IsObjectMoving(TreeObject(u"cobj_08__1"))) {
        StopCue(u"зеленая комната - поднялась задвижка");
        StopCue(u"зеленая комната - вставили жука скарабея в паз");
        StopCue(u"зеленая комната - вставили древнюю табличку");
        for (const char16_t* id : {u"kit_01__1", u"kit_02__1"}) {
            if (CScreenItem* item = FindItemById(id, CScreenItem::kKindItem, false))
                SetObjectParam(item->object, kObjVisible, 1, 0);
        }
        SetEvent(u"move_cats", 1);
        ScriptRefreshFindList();
        SetEvent(u"statuya2_state", 3);
        SetPlayerControl(true);
    }
}

// Each row is tested against the value read at the start, so one frame moves one step.
void CLevel10_Temple::RunRedCrystalWatchers() {
    const int blue = Event(u"blue_crystal");
    // States 2 to 4 chain two animations: when spr_ani_05__3 ends it fades out and spr_ani_07__3
    // starts, and when that ends control returns. States 4 and 5 match no row, so the sequence
    // rests until 6 is written outside this method.
    if (blue == 2) {
        if (!IsObjectPlaying(TreeObject(u"spr_ani_05__3"))) {
            SetEvent(u"blue_crystal", 3);
            ScriptFade(TreeObject(u"spr_ani_05__3"), 0, 300);
            ScriptPlayHold(TreeObject(u"spr_ani_07__3"), 0);
            Cue(u"красная комната - раскрывается рычаг");
        }
    } else if (blue == 3 && !IsObjectPlaying(TreeObject(u"spr_ani_07__3"))) {
        SetEvent(u"blue_crystal", 4);
        if (CGameScreen* current = GetCurrentScreen())
            current->RebuildLightRegions(&GetEventStore(), u"none");
        SetPlayerControl(true);
    }
    // State 6 waits on spr_ani_07__3 again, this time to open the box with spr_ani_12__3. The item
    // is released only after that second animation, just before the find list is refreshed.
    if (blue == 6) {
        if (!IsObjectPlaying(TreeObject(u"spr_ani_07__3"))) {
            SetEvent(u"blue_crystal", 7);
            ScriptPlayHold(TreeObject(u"spr_ani_12__3"), 0);
            Cue(u"красная комната - шкатулка открылась");
        }
    } else if (blue == 7 && !IsObjectPlaying(TreeObject(u"spr_ani_12__3"))) {
        SetEvent(u"tota_opened", 1);
        ScriptReleaseItem(u"kit_04__3");
        ScriptRefreshFindList();
        SetEvent(u"blue_crystal", 8);
        SetPlayerControl(true);
    }
    const int green = Event(u"green_crystal");
    if (green == 2) {
        if (!IsObjectPlaying(TreeObject(u"spr_ani_04__3"))) {
            SetEvent(u"green_crystal", 3);
            // State 3 waits for this 300 ms fade, so control comes back only when the sprite has
            // gone, whereas the blue row waits for its next animation.
            ScriptFade(TreeObject(u"spr_ani_04__3"), 0, 300);
        }
    } else if (green == 3 && !IsObjectFading(TreeObject(u"spr_ani_04__3"))) {
        SetPlayerControl(true);
        SetEvent(u"green_crystal", 4);
    }
}

// ---- Red room step ----

void CLevel10_Temple::RedRoomStep(std::uint32_t now) {
    FloatRedCrystals(now);
    RunPedestalRise(now);
    // Both tails must have reached 2 and finished fading. Moving both to 3 makes this block run
    // once.
    if (Event(u"left_postament_tail") == 2 && Event(u"right_postament_tail") == 2 &&
        !IsObjectFading(TreeObject(u"cobj_05__3")) && !IsObjectFading(TreeObject(u"cobj_06__3"))) {
        SetEvent(u"left_postament_tail", 3);
        SetEvent(u"right_postament_tail", 3);
        SetEvent(u"click_to_postament", 1);
        SetEvent(u"use_all_tota", 1);
        SetEvent(u"postament_crystal_show", 2);
        // This fade has to start before RunPedestalCrystals is called below: state 2 was just
        // written, and that method leaves it as soon as cobj_04__3 is not fading.
        ScriptFade(TreeObject(u"cobj_04__3"), 255, 2000);
        m_postamentTimer = -1;
        SetPlayerControl(false);
    }
    RunPedestalCrystals(now);
    if (m_postamentCrystalShown) {
        // The timer can be -1 here after a load, because RestoreRoomsFromEvents shows the crystal
        // without a start time. Stamping it begins the turn from zero.
        if (m_postamentTimer == -1)
            m_postamentTimer = static_cast<int>(now);
        // The angle is the elapsed time in seconds, so 2500 ms gives 2.5. Deriving it from the
        // clock rather than adding a step per frame keeps the speed independent of the frame rate.
        const float angle = static_cast<float>(now - static_cast<std::uint32_t>(m_postamentTimer)) / 1000.0f;
        SetObjectParamF(TreeObject(u"cobj_02__3"), kObjRotation, angle, 0.0f);
        SetObjectParamF(TreeObject(u"cobj_03__3"), kObjRotation, angle, 0.0f);
    }
}

// Raises the three pedestal parts one after another in level_state 50, pauses in 5111 while the
// smoke plays, then returns control and writes 51.
void CLevel10_Temple::RunPedestalRise(std::uint32_t now) {
    const int state = Event(u"level_state");
    if (state == 50 && !IsObjectPlaying(RootObject(u"spr_ani_03__3"))) {
        int started = 0;
        for (std::size_t i = 0; i < std::size(kPedestalParts); ++i) {
            if (!m_postamentPartStarted[i]) {
                if (m_postamentTimers[i] == -1) {
                    m_postamentTimers[i] = static_cast<int>(now);
                    if (i == 0)
                        Cue(u"красная комната - выезжают части постамента");
                }
                // All three timers are stamped in the same frame, and the delays are 0, 200 and
                // 400 ms. The durations shrink to match, 2000, 1800 and 1600 ms, so the parts
                // start in turn but arrive together about 2000 ms after the stamp.
                const int delay = 200 * static_cast<int>(i);
                // Because the limit must be exceeded, even the first part, with a delay of 0,
                // starts on a later frame than the one that stamped its timer.
                if (HasPassed(now, m_postamentTimers[i], static_cast<std::uint32_t>(delay))) {
                    m_postamentPartStarted[i] = 1;
                    ScriptMoveBy(TreeObject(kPedestalParts[i]), 0, -125, 2000 - delay);
                }
            }
            if (m_postamentPartStarted[i])
                ++started;
        }
        // The count is needed because a part that has not started is not moving either; without it
        // the rise would seem finished on the first frame.
        if (started == 3 && !IsObjectMoving(TreeObject(u"cobj_09__3"))) {
            SetEvent(u"level_state", 5111);
            ScriptStartSmoke(m_smokeEmitters[0], ParticleRect{0, 0, 240, 23}, 1000, 70, 30, PointF{429, 550});
            // The first part's timer is used again for the 1500 ms pause of state 5111, which
            // stamps it only when it is -1.
            m_postamentTimers[0] = -1;
            Cue(u"красная комната - постаменты стали на свои места");
        }
        return;
    }
    if (state == 5111) {
        if (m_postamentTimers[0] == -1)
            m_postamentTimers[0] = static_cast<int>(now);
        if (HasPassed(now, m_postamentTimers[0], 1500)) {
            SetPlayerControl(true);
            SetEvent(u"level_state", 51);
            if (EGame* game = GetGame())
                DnevnikScene::RefreshTasks(&game->GetDialogSystem(), &GetEventStore());
        }
    }
}

// Carries postament_crystal_show from 2 to 6: the beam and crystal fade in, then two animations
// each end in the release of an item. RedRoomStep took control away when it wrote 2, and the last
// state here gives it back.
void CLevel10_Temple::RunPedestalCrystals(std::uint32_t now) {
    const int show = Event(u"postament_crystal_show");
    if (show == 2 && !IsObjectFading(TreeObject(u"cobj_04__3"))) {
        const int beam = TreeObject(u"spr_ani_02__3");
        ScriptFade(beam, 255, 2000);
        SetObjectParam(beam, kObjPlay, 0, -1);
        const int crystal = TreeObject(u"cobj_02__3");
        // RestoreRoomsFromEvents repeats this pivot and position for states 3 to 5, so a change
        // must be made in both places or the crystal will stand elsewhere after a load.
        SetObjectParam(crystal, kObjPivotOffset, 64, 83);
        SetObjectParamF(crystal, kObjPosition, 540.0f, 370.0f);
        ScriptFade(crystal, 255, 2000);
        const int glow = TreeObject(u"cobj_03__3");
        SetObjectParam(glow, kObjOrientation, 1, 1);
        ScriptFade(glow, 255, 2000);
        // RedRoomStep turns the crystal later in the same frame, so the stamp on the next line
        // makes its first angle exactly 0.
        m_postamentCrystalShown = true;
        m_postamentTimer = static_cast<int>(now);
        Cue(u"красная комната - появляется пучок света от постамента");
        SetEvent(u"postament_crystal_show", 3);
    } else if (show == 3 && !IsObjectFading(TreeObject(u"cobj_02__3"))) {
        const int first = TreeObject(u"spr_ani_00__3");
        ScriptFade(first, 255, 200);
        ScriptPlayHold(first, 0);
        Cue(kCueCrystalGathering, 500);
        SetEvent(u"postament_crystal_show", 4);
    } else if (show == 4 && !IsObjectPlaying(TreeObject(u"spr_ani_00__3"))) {
        // The item is released in the same step that sets the finished animation's alpha to 0, so
        // the sprite does not stay drawn over it.
        ScriptReleaseItem(u"kit_02__3");
        SetAlpha(TreeObject(u"spr_ani_00__3"), 0);
        const int second = TreeObject(u"spr_ani_01__3");
        ScriptFade(second, 255, 200);
        ScriptPlayHold(second, 0);
        m_kitTwoTimers[1] = -1;
        Cue(kCueCrystalGathering, 500);
        SetEvent(u"postament_crystal_show", 5);
    } else if (show == 5 && !IsObjectPlaying(TreeObject(u"spr_ani_01__3"))) {
        ScriptReleaseItem(u"kit_03__3");
        m_kitTwoTimers[0] = -1;
        SetAlpha(TreeObject(u"spr_ani_01__3"), 0);
        SetTakeSoundMode(0);
        ScriptRefreshFindList();
        SetPlayerControl(true);
        Say(u"id_dlg_red_fly_up_2crystals");
        SetEvent(u"postament_crystal_show", 6);
    }
}

// ---- Portal room step ----

void CLevel10_Temple::PortalRoomStep(std::uint32_t now) {
    PortalLeverStep();
    PortalRisingStep(now);
    PortalLocksStep(now);
    PortalPlatformStep(now);
}

// Follows spr_ani_06__3 twice: the run in state 2 ends in returning control, and the run in state
// 5 ends in leaving for id_room. States 3 and 4 wait here for a change from elsewhere.
void CLevel10_Temple::PortalLeverStep() {
    const int lever = Event(u"rychag_place_state");
    if (lever == 2 && !IsObjectPlaying(TreeObject(u"spr_ani_06__3"))) {
        SetPlayerControl(true);
        if (CGameScreen* current = GetCurrentScreen())
            current->RebuildLightRegions(&GetEventStore(), u"none");
        SetEvent(u"rychag_place_state", 3);
    } else if (lever == 5 && !IsObjectPlaying(TreeObject(u"spr_ani_06__3"))) {
        // PortalRisingStep ignores 1 and acts from 2 on, so the rise does not begin with this
        // write.
        SetEvent(u"return_in_blue_room_state", 1);
        ChangeScreenTimed(u"id_room");
        SetEvent(u"rychag_place_state", 6);
    }
}

// The portal rises on its chains while the room shakes, then the player is taken to see it.
void CLevel10_Temple::PortalRisingStep(std::uint32_t now) {
    // The states run 2, 250, 251, 3, 4, 5: the impact, a pause of one second, the start of the
    // rise, its end, and a wait before the change of screen.
    const int rising = Event(u"return_in_blue_room_state");
    if (rising == 2 && !IsObjectMoving(TreeObject(u"cobj_22"))) {
        m_staffTimer = static_cast<int>(now);
        ScriptStartSmoke(m_smokeEmitters[0], ParticleRect{-13, -13, 13, 13}, 500, 100, 40, PointF{441, 581});
        ScriptStartSmoke(m_smokeEmitters[1], ParticleRect{-13, -13, 13, 13}, 500, 100, 40, PointF{627, 581});
        StopCue(u"синяя комната2 - опускание цепей");
        Cue(u"синяя комната2 - звук удара");
        SetEvent(u"return_in_blue_room_state", 250);
    } else if (rising == 250) {
        if (HasPassed(now, m_staffTimer, 1000))
            SetEvent(u"return_in_blue_room_state", 251);
    } else if (rising == 251) {
        for (const char16_t* id : kRisingPortalParts)
            ScriptMoveBy(TreeObject(id), 0, -373, 5000);
        StartScreenShake(-1);
        Cue(u"синяя комната2 - звук землетрясения");
        Cue(u"синяя комната2 - поднятие портала на цепях");
        CScreenItem* kit = FindItemById(u"kit_03", CScreenItem::kKindItem, false);
        // The list receives a pointer to the item's live position, so the object must outlive the
        // shake. The copy pushed beside it keeps the resting place, and pushing both together
        // keeps the two lists the same length. A missing or disabled item adds neither.
        if (PointF* position = kit && kit->enabled ? GetObjectPositionPtr(kit->object) : nullptr) {
            m_shakeTargets.push_back(position);
            m_shakeHomePositions.push_back(*position);
        }
        SetEvent(u"return_in_blue_room_state", 3);
    } else if (rising == 3 && !IsObjectMoving(TreeObject(u"cobj_22"))) {
        SetEvent(u"standup_portal", 1);
        StopCue(u"синяя комната2 - поднятие портала на цепях");
        ScriptStartSmoke(m_smokeEmitters[0], ParticleRect{0, 0, 352, 37}, 1000, 0, 0, PointF{364, 553});
        StopScreenShake();
        // Cleared because the timer still holds the stamp from state 2, over five seconds old,
        // which would already satisfy the 2500 ms wait in state 4.
        m_staffTimer = -1;
        SetEvent(u"return_in_blue_room_state", 4);
    } else if (rising == 4) {
        if (m_staffTimer == -1)
            m_staffTimer = static_cast<int>(now);
        // Both conditions must hold: the smoke has settled and more than 2500 ms have gone by, so
        // whichever takes longer decides when the screen changes.
        if (IsEmitterSettled(m_smokeEmitters[0]) && HasPassed(now, m_staffTimer, 2500)) {
            SetEvent(u"dlg_say_first_show_portal", 1);
            ChangeScreenTimed(u"id_room4");
            SetEvent(u"return_in_blue_room_state", 5);
        }
    }
}

// Each of the portal's two locks spins its rings, then hands control back a second later.
void CLevel10_Temple::PortalLocksStep(std::uint32_t now) {
    struct Lock {
        const char16_t* event;
        const char16_t* small;
        const char16_t* big;
        int spin;
        const char16_t* cue;
        int waiting;
    };
    // The two locks turn their rings at the same speed in opposite directions, and
    // RestoreRoomsFromEvents repeats the 4 and -4 for a lock at 3. The waiting values only mark
    // the pause between the start of the spin and state 3.
    for (const Lock& lock : {Lock{u"portal_red_lock", u"cobj_25", u"cobj_26", 4, kCueSmallRing, 3990},
                             Lock{u"portal_green_lock", u"cobj_27", u"cobj_28", -4, kCueBigRing, 3991}}) {
        const int value = Event(lock.event);
        if (value == 2 && !IsObjectFading(TreeObject(lock.small))) {
            for (const char16_t* id : {lock.small, lock.big}) {
                SetObjectParam(TreeObject(id), kObjOrientation, 1, 1);
                SetObjectParam(TreeObject(id), kObjRotateTo, lock.spin, -1);
            }
            Cue(lock.cue);
            // Both locks share this timer, so a second lock that starts spinning during the first
            // one's pause restarts it: stamps at 0 and 600 ms hold both until after 1600 ms.
            m_staffTimer = static_cast<int>(now);
            SetEvent(lock.event, lock.waiting);
        } else if (value == lock.waiting && HasPassed(now, m_staffTimer, 1000)) {
            SetPlayerControl(true);
            SetEvent(lock.event, 3);
        }
    }
}

// With both locks open the vortex starts, the floor sinks and the console rises.
void CLevel10_Temple::PortalPlatformStep(std::uint32_t now) {
    auto stopped = [this](const char16_t* id) { return !IsObjectMoving(TreeObject(id)); };
    // The order is 0, 1111, 1112, 1113, 1, 2, 3, so these values must not be compared by size to
    // judge progress. Control is taken when 0 is left and returned when 3 is written.
    const int platform = Event(u"portal_platform_state");
    if (platform == 0 && Event(u"portal_red_lock") == 3 && Event(u"portal_green_lock") == 3) {
        m_postamentTimer = static_cast<int>(now);
        SetEvent(u"task_run_time_gate", 2);
        SetEvent(u"click_to_gate_crystal_place", 1);
        ScriptFade(TreeObject(u"cobj_44"), 255, 1000);
        SetPlayerControl(false);
        SetEvent(u"portal_platform_state", 1111);
    } else if (platform == 1111 && HasPassed(now, m_postamentTimer, 1000)) {
        m_postamentTimer = static_cast<int>(now);
        // The rings keep their directions but go from 4 to 16, four times as fast.
        // RestoreRoomsFromEvents sets the same speeds and vortex position for state 1112, so the
        // two places must agree.
        SetObjectParam(TreeObject(u"cobj_25"), kObjRotateTo, 16, -1);
        SetObjectParam(TreeObject(u"cobj_26"), kObjRotateTo, 16, -1);
        SetObjectParam(TreeObject(u"cobj_27"), kObjRotateTo, -16, -1);
        SetObjectParam(TreeObject(u"cobj_28"), kObjRotateTo, -16, -1);
        m_portalDistortion.Start(536, 436, -1);
        StopCue(kCueSmallRing);
        StopCue(kCueBigRing);
        Cue(u"синяя комната2 - в портале появляется вихрь");
        SetEvent(u"portal_platform_state", 1112);
    } else if (platform == 1112 && HasPassed(now, m_postamentTimer, 1500)) {
        // Restamping makes 1113 a second full pause, so the floor starts to sink more than 3000 ms
        // after the vortex appears.
        m_postamentTimer = static_cast<int>(now);
        SetEvent(u"portal_platform_state", 1113);
    } else if (platform == 1113 && HasPassed(now, m_postamentTimer, 1500)) {
        // State 1 waits for this object to stop, and state 2 does the same with cobj_21, so the
        // console starts to rise only when the floor is down.
        ScriptMoveBy(TreeObject(u"cobj_20"), 0, 27, 2000);
        m_postamentTimer = static_cast<int>(now);
        Cue(kCuePlatform);
        SetEvent(u"portal_platform_state", 1);
    } else if (platform == 1 && stopped(u"cobj_20")) {
        Cue(u"синяя комната2 - конец пускания пола");
        if (HasPassed(now, m_postamentTimer, 500)) {
            ScriptMoveBy(TreeObject(u"cobj_21"), 0, -170, 2000);
            Cue(kCuePlatform);
            SetEvent(u"portal_platform_state", 2);
        }
    } else if (platform == 2 && stopped(u"cobj_21")) {
        Cue(u"синяя комната2 - конец выезда пульта");
        StopCue(kCuePlatform);
        SetPlayerControl(true);
        ScriptStartSmoke(m_smokeEmitters[0], ParticleRect{0, 0, 351, 25}, 1000, 70, 30, PointF{344, 591});
        SetEvent(u"task_run_time_gate", 3);
        Say(u"id_dlg_portal_is_run");
        SetEvent(u"portal_platform_state", 3);
    }
}
