/*
 * Runs a scripted chain of events in a temple room as small state machines polled with the frame
 * time. Progress lives in integer events such as level_state, while timers and the teleport phase
 * use -1 for not started or idle. A step starts an animation, a movement or a spoken line; a later
 * poll, or OnDialogEnd for a line, notices that it is over and writes the next value. Because the
 * steps meet only through these values, changing a number in one method means changing the method
 * that waits for it.
 */
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

#include <cmath>

namespace {

// This cue and the next are named because each is started in one method and stopped in another,
// and both calls must pass the same string.
constexpr const char16_t* kCueStatueAwake = u"синяя комната - статуя активировалась";
constexpr const char16_t* kCueSpheresTurn = u"3 сферы вращаются";
constexpr float kMergeCentreX = 512.0f;
constexpr float kMergeCentreY = 340.0f;
constexpr float kMergeRadius = 130.0f;
constexpr int kSpiralMs = 5000;
constexpr int kFlashMs = 1500;

// The subtraction is unsigned, so the result stays right when the stored time no longer fits a
// positive int: start -10 and now 5 give 15. A start of -1 means not started, so callers replace
// it with the current time before asking.
std::uint32_t ElapsedSince(std::uint32_t now, int start) {
    return now - static_cast<std::uint32_t>(start);
}

// Changes only the item's own flags. Its scene object is untouched, so a caller that wants it seen
// must also set visibility and alpha.
void ReleaseItem(CScreenItem* item) {
    item->locked = false;
    item->keyForLocked = false;
    item->state = CScreenItem::kStateActive;
}

} // namespace

void CLevel10_Temple::RefreshFindList() {
    RebuildFindList(true);
    if (IsInventoryOpen())
        SetInventoryOpen(false, false, true, 0, -1);
}

// ---- Watchers ----

void CLevel10_Temple::RunFirstRoomWatchers(std::uint32_t now) {
    StatueWakeWatcher();
    // Runs before the teleport watcher, so a teleport armed here gets its start time in the same
    // pass.
    BeetleWatcher();
    BoxTeleportWatcher(now);
}

void CLevel10_Temple::StatueWakeWatcher() {
    if (!m_statueWakePending || IsObjectMoving(RootObject(u"cobj_02")))
        return;
    // Cleared at once so that the wake-up runs a single time for each request.
    m_statueWakePending = false;
    // OnDialogEnd looks for this 3, together with statuya_state 0, to recognise the end of the
    // line spoken below and release the beetle.
    SetEvent(u"level_state", 3);
    // UpdateFadeCycles advances before it fades, so a cycle begins with its second value. This
    // object goes to 255 first while cobj_31 goes to 128, which keeps the two in opposite phase;
    // cobj_32 has three values and drifts against both.
    AddFadeCycle(u"cobj_30", {128, 255});
    AddFadeCycle(u"cobj_31", {255, 128});
    AddFadeCycle(u"cobj_32", {178, 128, 255});
    SetObjectParam(RootObject(u"cobj_33"), kObjFadeTo, 255, 500);
    for (const int smoke : m_smokeEmitters)
        SetParticleParam(smoke, kPartStop, 0, 0);
    for (const int glow : m_glowEmitters)
        SetParticleParam(glow, kPartStart, 0, 0);
    SetPlayerControl(true);
    Say(u"id_dlg_statuya_talk");
    Cue(kCueStatueAwake);
}

void CLevel10_Temple::BeetleWatcher() {
    const int beetle = RootObject(u"spr_ani_00");
    // OnDialogEnd sets state 1 and starts the animation in the same call, so an object that is not
    // playing here has finished.
    if (Event(u"blue_room_bug_state") == 1 && !IsObjectPlaying(beetle)) {
        SetEvent(u"blue_room_bug_state", 2);
        m_pendingRoomStep = kStepOpenBlue;
        GoToScreen(u"id_room", 500, nullptr, false, true);
    }
    // Read again: the second stage must not follow the first in the same frame.
    const int state = Event(u"blue_room_bug_state");
    if (state == 3) {
        SetEvent(u"blue_room_bug_state", 4);
        SetObjectParam(beetle, kObjPlay, 1, 1);
        SetObjectParam(beetle, kObjHoldLastFrame, 1, 0);
    } else if (state == 4 && !IsObjectPlaying(beetle)) {
        SetEvent(u"blue_room_bug_state", 5);
        SetPlayerControl(true);
        SetEvent(u"skatulka_state", 1);
        ClearFadeCycles();
        StartBoxTeleport();
        // Phase 0 with start -1 arms BoxTeleportWatcher, which fills in the start time itself on
        // its next run.
        m_boxTeleportPhase = 0;
        m_boxTeleportStart = -1;
        SetPlayerControl(false);
    }
}

// Times the box's arrival from the first call after arming. Phase 0 waits until more than 1000 ms
// have passed and reveals the box, phase 1 waits until 2500 ms have passed and ends the scene, and
// -1 is idle.
void CLevel10_Temple::BoxTeleportWatcher(std::uint32_t now) {
    if (m_boxTeleportPhase == -1)
        return;
    if (m_boxTeleportStart == -1) {
        m_boxTeleportStart = static_cast<int>(now);
        Cue(u"синяя комната - телепортируется часть шкатулки");
    }
    const std::uint32_t elapsed = ElapsedSince(now, m_boxTeleportStart);
    // Phase 1 is required here, so a long frame cannot skip the reveal: at 2600 ms in phase 0 the
    // other branch runs first, and this one follows on the next call.
    if (elapsed > 2500u && m_boxTeleportPhase == 1) {
        m_boxTeleportPhase = -1;
        RefreshFindList();
        // Set before the line is spoken, because OnDialogEnd uses this 1 to tell the end of this
        // line from that of another.
        SetEvent(u"statuya_dialog_o_skatulke", 1);
        Say(u"id_dlg_statuya_o_skatulke", 500);
        SetPlayerControl(true);
    } else if (elapsed > 1000u && m_boxTeleportPhase == 0) {
        m_boxTeleportPhase = 1;
        if (CScreenItem* box = FindItemById(u"kit_03", 1, false)) {
            ReleaseItem(box);
            // Alpha drops to 0 before the object is made visible, so it fades in instead of
            // popping up. The fade takes 1000 ms, which fits in the 1500 ms left before phase 1
            // ends.
            SetAlpha(box->object, 0);
            SetObjectParam(box->object, kObjVisible, 1, 0);
            SetObjectParam(box->object, kObjFadeTo, 255, 1000);
        }
    }
}

// ---- The earthquake, the stair and the passage ----

bool CLevel10_Temple::RunFirstRoomBranch(int value, std::uint32_t) {
    // Each case first waits for the movement started by the previous one, then writes the next
    // level_state. True means the value belongs to this room, even while it is still waiting;
    // false leaves it to the caller.
    switch (value) {
    case 5: {
        if (IsObjectMoving(RootObject(u"cobj_17")))
            return true;
        Cue(u"синяя комната - землетрясение");
        StartScreenShake(1500);
        if (CScreenItem* box = FindItemById(u"kit_03", 1, false)) {
            if (PointF* position = GetObjectPositionPtr(box->object)) {
                // The pointer and the position it holds now are pushed as a pair, so both lists
                // keep matching indices.
                m_shakeTargets.push_back(position);
                m_shakeHomePositions.push_back(*position);
            }
        }
        // Twelve steps each rise 278 units in 1500 ms, but the next starts a little over 500 ms
        // after the last, so about three move at once. cobj_17 is left out because OnDialogEnd has
        // already moved it.
        for (const char16_t* id : {u"cobj_07", u"cobj_08", u"cobj_09", u"cobj_10", u"cobj_11", u"cobj_12", u"cobj_13",
                                   u"cobj_14", u"cobj_15", u"cobj_16", u"cobj_18", u"cobj_19"})
            AddMoveStep(id, PointF{0.0f, -278.0f}, 1500, 500);
        StartMoveSequence();
        SetEvent(u"level_state", 6);
        Cue(u"синяя комната - раскладываются ступеньки", 1000);
        return true;
    }
    case 6:
        // The sequence ends about 500 ms after its last step starts, while that step still needs
        // about 1000 ms more. The extra check on cobj_19, the last object, covers this remainder.
        if (IsMoveSequenceRunning() || IsObjectMoving(RootObject(u"cobj_19")))
            return true;
        StopScreenShake();
        SetEvent(u"level_state", 7);
        SetObjectParam(RootObject(u"cobj_34"), kObjFadeTo, 255, 1500);
        SetObjectParam(RootObject(u"cobj_35"), kObjFadeTo, 255, 1500);
        // AddMoveStep appends and StartMoveSequence returns to index 0, so without clearing, the
        // old stair steps would come first and be passed over one per update.
        ClearMoveSequence();
        AddMoveStep(u"cobj_34", PointF{0.0f, -141.0f}, 1500, 0);
        AddMoveStep(u"cobj_35", PointF{0.0f, -141.0f}, 1500, 0);
        // Here the wait equals the move time, so the end of the sequence also covers this last
        // movement and the next case needs no separate object check.
        AddMoveStep(u"cobj_36", PointF{0.0f, -141.0f}, 1500, 1500);
        StartMoveSequence();
        {
            SetObjectParam(m_smokeEmitters[0], kObjPosition, 79, 251);
            ParticleRect rect{0, 0, 53, 100};
            SetParticleSpawnRect(m_smokeEmitters[0], &rect);
            SetParticleParam(m_smokeEmitters[0], kPartRate, 10, 0);
            SetParticleParam(m_smokeEmitters[0], kPartStart, 0, 0);
        }
        return true;
    case 7:
        if (IsMoveSequenceRunning())
            return true;
        SetParticleParam(m_smokeEmitters[0], kPartStop, 0, 0);
        SetEvent(u"level_state", 8);
        SetEvent(u"green_room_open", 1);
        SetPlayerControl(true);
        RefreshChangeScreenArrows(GetCurrentScreenId(), true, false);
        StopCue(u"синяя комната - открывается проход во 2-ю комнату");
        Cue(u"конец открытия двери");
        return true;
    default:
        return false;
    }
}

// ---- The spheres' merge ----

void CLevel10_Temple::SphereMergeStep(std::uint32_t now) {
    // HandOverPowerSphere clears this flag at the end, which makes the whole merge run once.
    if (!m_spheresAppearing)
        return;
    // The first pass only sets the scene up and stamps the timer, so the spiral starts from an
    // elapsed time of 0.
    if (m_spheresTimer == -1) {
        m_spheresTimer = static_cast<int>(now);
        Cue(u"повились 3 сферы");
        Cue(kCueSpheresTurn);
        SetInteractive(false);
        SetCursorVisible(false, true);
        for (CSphereSwirl& swirl : m_sphereSwirls) {
            swirl.Start(false);
            swirl.SetFullAlpha(true);
        }
    }
    const float elapsed = static_cast<float>(ElapsedSince(now, m_spheresTimer));
    switch (Event(u"level_blue_state")) {
    case 1:
        SpiralSpheresIn(now, elapsed);
        break;
    case 2:
        FlashMergedSphere(elapsed);
        break;
    case 3:
        HandOverPowerSphere();
        break;
    default:
        break;
    }
}

// The three spheres spiral into the centre, ever faster, and merge in a flash.
void CLevel10_Temple::SpiralSpheresIn(std::uint32_t now, float elapsed) {
    float p = elapsed / static_cast<float>(kSpiralMs);
    if (p > 1.0f) {
        p = 1.0f;
        Cue(u"световая вспышка от слияния 3-х сфер");
        StopCue(kCueSpheresTurn);
        SetEvent(u"level_blue_state", 2);
        // Restarting the timer here lets the flash measure its own 1500 ms from 0.
        m_spheresTimer = static_cast<int>(now);
        for (CSphereSwirl& swirl : m_sphereSwirls)
            swirl.Stop();
        SetObjectParam(m_novaSwirlObject, kObjVisible, 1, 0);
        SetObjectParamF(m_novaSwirlObject, kObjScale, 0.0f, 0.0f);
        if (CScreenItem* power = FindItemById(u"kit_power", 1, false)) {
            power->state = CScreenItem::kStateActive;
            power->locked = false;
            const PointF at = power->GetHintPosition(&GetEventStore());
            m_novaStar.Start(static_cast<int>(at.x), static_cast<int>(at.y) + 20, -1, 3.0f);
        }
    }
    // The fifth power holds the spheres back and then pulls them in quickly. At 2500 ms p is 0.5
    // and e about 0.03, so the radius is still about 126 of 130; at 4500 ms e is about 0.59 and
    // the radius about 53.
    const float e = std::pow(p, 5.0f);
    const float r = 1.0f - e;
    for (int i = 0; i < 3; ++i) {
        // The spheres stay a third of a turn apart and make two full turns as e goes from 0 to 1.
        // On the final pass r is 0, so all three land exactly on the centre.
        const float a = -4.0f * engine::kPi * e + 2.0f * engine::kPi * static_cast<float>(i) / 3.0f;
        m_sphereSwirls[static_cast<std::size_t>(i)].SetPosition(kMergeCentreX + kMergeRadius * r * std::cos(a),
                                                                kMergeCentreY + kMergeRadius * r * std::sin(a));
    }
}

void CLevel10_Temple::FlashMergedSphere(float elapsed) {
    float q = elapsed / static_cast<float>(kFlashMs);
    if (q > 1.0f) {
        SetEvent(u"level_blue_state", 3);
        Say(u"id_dlg_blue_take_sphere");
        SetCursorVisible(true, true);
        q = 1.0f;
    } else if (!m_spheresActive && q > 0.5f) {
        m_spheresActive = true;
    }
    // Half a sine wave grows the flash from 0 to 4 at 750 ms and back to about 0 at 1500 ms.
    // Clamping q above keeps the last scale from going negative.
    const float scale = 4.0f * std::sin(q * engine::kPi);
    SetObjectParamF(m_novaSwirlObject, kObjScale, scale, scale);
    SetObjectParamF(m_novaSwirlObject, kObjRotation, -4.0f * engine::kPi * q, 0.0f);
}

// Once the line about it is over, the merged sphere goes into the inventory.
void CLevel10_Temple::HandOverPowerSphere() {
    if (EQelDialogScene::IsDialogRunning())
        return;
    SetCursorVisible(false, true);
    SetObjectParam(m_novaSwirlObject, kObjVisible, 0, 0);
    m_novaStar.Stop(false);
    TakeItemByIdAtStage(u"kit_power", 7);
    SetEvent(u"level_blue_state", 4);
    m_spheresAppearing = false;
}

// ---- Dialogue ends ----

void CLevel10_Temple::OnDialogEnd(std::uint32_t time) {
    // This test comes before the one that sets 1. In the other order a single dialogue end would
    // carry the event from 0 straight to 2.
    if (Event(u"start_collect_for_rect") == 1)
        SetEvent(u"start_collect_for_rect", 2);
    if (Event(u"level_state") == 9 && Event(u"start_collect_for_rect") == 0)
        SetEvent(u"start_collect_for_rect", 1);
    GameScene::OnDialogEnd(time);
    // The game scene gave the control back; a line ending over a cut-scene must not, or Back
    // would leave the room halfway and the cut-scene would never hand the control back.
    if (IsGreenCutSceneRunning() || IsLiftCutSceneRunning())
        SetPlayerControl(false);
    if (Event(u"dlg_first_say_in_last_minigame") == 1) {
        SetEvent(u"dlg_first_say_in_last_minigame", 0);
        SetCursorVisible(true, true);
        EMinigameHelpScene::SetButtonsEnabled(true);
    }
    if (Event(u"statuya_dialog_o_skatulke") == 1) {
        // Moving on to 2 keeps later dialogue ends from starting this departure again.
        SetEvent(u"statuya_dialog_o_skatulke", 2);
        for (const char16_t* id : {u"cobj_30", u"cobj_31", u"cobj_32", u"cobj_33"})
            SetObjectParam(RootObject(id), kObjFadeTo, 0, 500);
        for (const int glow : m_glowEmitters)
            SetParticleParam(glow, kPartStop, 0, 0);
        StopCue(kCueStatueAwake, true);
        SetEvent(u"super_nova_stopped", 1);
        m_novaStar.Stop(false);
        SetEvent(u"level_state", 5);
        SetPlayerControl(false);
        // The target is packed with x in the low 16 bits and y in the high 16, here 136 and 326.
        // Case 5 of RunFirstRoomBranch waits for this object to stop before the earthquake begins.
        SetObjectParam(RootObject(u"cobj_17"), kObjMoveTo, 136 | (326 << 16), 1000);
        SetObjectParam(RootObject(u"cobj_04"), kObjMoveTo, 269 | (576 << 16), 1000);
        ParticleRect dust{0, 0, 149, 31};
        SetParticleSpawnRect(m_smokeEmitters[0], &dust);
        SetParticleParam(m_smokeEmitters[0], kPartStart, 500, 0);
        SetParticleParam(m_smokeEmitters[0], kPartScaleRange, 100, 100);
        SetParticleParam(m_smokeEmitters[0], kPartRate, 40, 0);
        SetObjectParam(m_smokeEmitters[0], kObjPosition, 126, 574);
        Cue(u"синяя комната - статуя кошки отъехала");
    }
    if (m_stage == kModeRed)
        SetInteractive(false);
    if (Event(u"level_state") == 3 && Event(u"statuya_state") == 0) {
        // Marks the line as handled, so another dialogue ending while level_state is still 3 does
        // not restart the beetle.
        SetEvent(u"statuya_state", 1);
        SetEvent(u"blue_room_bug_state", 1);
        const int beetle = RootObject(u"spr_ani_00");
        SetObjectParam(beetle, kObjPlay, 0, 1);
        SetObjectParam(beetle, kObjHoldLastFrame, 1, 0);
        SetPlayerControl(false);
    }
    // The other way into the teleport, next to the one in BeetleWatcher. Both set skatulka_state
    // to 1, so this one stays shut after either has run, as long as the event is not reset.
    if (Event(u"level_state") == 4 && Event(u"skatulka_state") == 0) {
        SetEvent(u"skatulka_state", 1);
        ClearFadeCycles();
        StartBoxTeleport();
        m_boxTeleportPhase = 0;
        m_boxTeleportStart = -1;
        SetPlayerControl(false);
    }
}
