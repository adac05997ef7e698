/*
 * Runs the scripted chain of the green room, from the statue's lid and the green light through the
 * stones and the gate to the lift and its flying steps. RunLevelStateBranch passes the level_state
 * value to one step method, which typically returns at once while the previous animation is still
 * running, then starts the next one and writes the next value. Continuous motion is handed to the
 * frame steps by setting a phase member to 0, once the sprite ids or positions they read are
 * stored. Some values have no case in the switches, and the chain rests there until a frame step
 * or other code changes level_state.
 */
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ContactObject.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

#include <string>

namespace {

constexpr const char16_t* kCueLidOpens = u"зеленая комната - открылась крышка с зеленым лучем";
constexpr const char16_t* kCueBeamAppears = u"зеленая комната - появляется зеленый луч";
constexpr const char16_t* kCueGateOpens = u"зеленая комната - шлюз открывается и выезжает лифт";

struct GreenFade {
    const char16_t* id;
    int alpha;
};

// The alpha each sprite is faded up to. The dimming steps walk the same tables, so a sprite added
// here is also faded out again.
constexpr GreenFade kBeamsLightUp[] = {
    {u"cobj_01__2", 255}, {u"cobj_02__2", 128}, {u"cobj_03__2", 255}, {u"cobj_04__2", 153}, {u"cobj_05__2", 76}};
constexpr GreenFade kRaysLightUp[] = {
    {u"cobj_06__2", 102}, {u"cobj_07__2", 128}, {u"cobj_08__2", 255}, {u"cobj_09__2", 153}, {u"cobj_10__2", 76}};
constexpr const char16_t* kRisingStones[] = {u"cobj_26__2", u"cobj_27__2", u"cobj_28__2", u"cobj_29__2",
                                             u"cobj_30__2", u"cobj_31__2", u"cobj_33__2"};
constexpr const char16_t* kLiftFromBasement[] = {u"cobj_20__2", u"spr_ani_02__2", u"cobj_21__2", u"cobj_22__2",
                                                 u"cobj_23__2", u"cobj_24__2",    u"cobj_44__2"};
// The order matters: StartLiftFloatingStep copies it into m_liftSprites, and LiftFloatStep makes
// entries 3 and 4 glow by index.
constexpr const char16_t* kLiftParts[] = {u"cobj_20__2", u"spr_ani_02__2", u"cobj_22__2", u"cobj_23__2", u"cobj_24__2"};
constexpr const char16_t* kGatePieces[] = {u"cobj_40__2", u"cobj_41__2", u"cobj_42__2", u"cobj_43__2"};

} // namespace

// The chain's branches: the first room's values lie below the green room's.
void CLevel10_Temple::RunLevelStateBranch(int value, std::uint32_t now) {
    if (RunFirstRoomBranch(value, now))
        return;
    if (value >= 13 && value <= 25)
        RunGreenRoomBranch(value, now);
    else if (value == kGreenSceneLidCloses || value == kGreenSceneGateLights || (value >= 26 && value <= 42))
        RunGateAndLiftBranch(value, now);
}

// Both ends of the range count as running. The two named states are tested besides the range and
// do not depend on where their numbers lie.
bool CLevel10_Temple::IsGreenCutSceneRunning() {
    const int state = Event(u"level_state");
    return (state >= kGreenSceneLidOpens && state <= kGreenSceneLiftRises) || state == kGreenSceneLidCloses ||
           state == kGreenSceneGateLights;
}

bool CLevel10_Temple::IsLiftCutSceneRunning() {
    const int state = Event(u"level_state");
    return state == kLiftSceneLiftUsed || state == kLiftSceneAfterSpiders ||
           (state >= kLiftSceneLiftLights && state <= kLiftSceneStepsFly);
}

// ---- Script words ----

void CLevel10_Temple::ScriptMoveBy(int object, int dx, int dy, int durationMs) {
    const EAniObject* ani = GetAniObject(object);
    if (!ani)
        return;
    const int x = static_cast<int>(ani->GetPosition().x) + dx;
    const int y = static_cast<int>(ani->GetPosition().y) + dy;
    // The target is packed into one int, x in the low 16 bits and y in the high ones: (100, 320)
    // becomes 100 + 320 * 65536 = 20971620. The mask keeps the sign bits of a negative x out of
    // the y half.
    SetObjectParam(object, kObjMoveTo, (x & 0xFFFF) | (y << 16), durationMs);
}

void CLevel10_Temple::ScriptFade(int object, int alpha, int durationMs) {
    SetObjectParam(object, kObjFadeTo, alpha, durationMs);
}

void CLevel10_Temple::ScriptPlayHold(int object, int animation) {
    SetObjectParam(object, kObjPlay, animation, 1);
    SetObjectParam(object, kObjHoldLastFrame, 1, 0);
}

// Call this after changing an item's lock flags, as LiftArrivedStep does, so that the list is
// rebuilt from the new flags.
void CLevel10_Temple::ScriptRefreshFindList() {
    RebuildFindList(true);
    if (InterfacePanelScene::IsInventoryOpen())
        InterfacePanelScene::SetInventoryOpen(false, false, true, 0, -1);
}

// Clears both lock flags and makes the item active. The result is null when no item has this id,
// so callers have to check it.
CScreenItem* CLevel10_Temple::ScriptReleaseItem(const char16_t* id) {
    CScreenItem* item = FindItemById(id, CScreenItem::kKindItem, false);
    if (!item)
        return nullptr;
    item->locked = false;
    item->keyForLocked = false;
    item->state = CScreenItem::kStateActive;
    return item;
}

void CLevel10_Temple::ScriptLaunchRoomMinigame(int step, const std::u16string& screenId) {
    // The step is stored before the screen change is requested, so it is already in place when the
    // change begins.
    m_pendingRoomStep = step;
    GoToScreen(screenId, 500, nullptr, false, true);
}

// A scale or rate of zero or less leaves that emitter setting as it is. A positive scale is passed
// as both ends of the range, which gives all the particles one size.
void CLevel10_Temple::ScriptStartSmoke(int emitter, const ParticleRect& rect, int durationMs, int scale, int rate,
                                       PointF at) {
    // SetParticleSpawnRect is given a pointer to a local copy, because rect itself is const.
    ParticleRect spawn = rect;
    SetParticleSpawnRect(emitter, &spawn);
    SetParticleParam(emitter, kPartStart, durationMs, 0);
    if (scale > 0)
        SetParticleParam(emitter, kPartScaleRange, scale, scale);
    if (rate > 0)
        SetParticleParam(emitter, kPartRate, rate, 0);
    SetObjectParamF(emitter, kObjPosition, at.x, at.y);
}

// Settled means that emission has ended and the last particle is gone. A missing system counts as
// settled, so a step that waits for it cannot hang.
bool CLevel10_Temple::IsEmitterSettled(int emitter) const {
    const ParticleSystem2d* system = GetParticleSystem(emitter);
    return !system || (!system->IsRunning() && system->GetLiveCount() == 0);
}

// The lid is not saved; a game restored mid-scene finds it again.
int CLevel10_Temple::StatueLid() {
    if (m_statueLidAni == -1)
        m_statueLidAni = TreeObject(u"spr_ani_00__2");
    return m_statueLidAni;
}

// ---- Beams and stones ----

void CLevel10_Temple::RunGreenRoomBranch(int value, std::uint32_t) {
    // 19 and 22 have no case here: GreenSwayStep turns 19 into 20 after 2.5 seconds of swaying
    // rays, and StoneFallStep turns 22 into 23 when the stones land.
    switch (value) {
    case 13:
        return LaunchGreenMinigameStep();
    case kGreenSceneLidOpens:
        return OpenStatueLidStep();
    case 17:
        return LightGreenBeamsStep();
    case 18:
        return LightGreenRaysStep();
    case 20:
        return RaiseStonesStep();
    case 21:
        return FreeRisenStonesStep();
    case 23:
        return DimGreenRaysStep();
    case 24:
        return DimGreenBeamsStep();
    case 25:
        return CloseStatueLidStep();
    default:
        return;
    }
}

void CLevel10_Temple::LaunchGreenMinigameStep() {
    if (IsObjectPlaying(TreeObject(u"spr_ani_01__2")))
        return;
    if (const std::u16string* current = GetCurrentScreenId())
        ScriptLaunchRoomMinigame(kStepOpenGreen, *current);
    SetEvent(u"level_state", 14);
}

void CLevel10_Temple::OpenStatueLidStep() {
    if (IsObjectPlaying(m_portalCrystalAni))
        return;
    SetEvent(u"level_state", 17);
    m_statueLidAni = TreeObject(u"spr_ani_00__2");
    ScriptPlayHold(m_statueLidAni, 0);
    Cue(kCueLidOpens);
}

void CLevel10_Temple::LightGreenBeamsStep() {
    if (IsObjectPlaying(StatueLid()))
        return;
    StopCue(kCueLidOpens);
    // The member can be used directly because the StatueLid call above has filled it. The animated
    // lid is hidden and two still sprites take its place until CloseStatueLidStep swaps them back.
    SetAlpha(m_statueLidAni, 0);
    SetAlpha(TreeObject(u"cobj_00__2"), 255);
    SetAlpha(TreeObject(u"cobj_36__2"), 255);
    // Three of the five beam sprites sway. Their ids must be stored before the phase is set to 0,
    // since GreenSwayStep then starts to use them.
    m_greenBeamSprites = {TreeObject(u"cobj_01__2"), TreeObject(u"cobj_02__2"), TreeObject(u"cobj_03__2")};
    for (const GreenFade& fade : kBeamsLightUp)
        ScriptFade(TreeObject(fade.id), fade.alpha, 1000);
    SetGreenRay(0, false);
    SetEvent(u"level_state", 18);
    m_greenBeamPhase = 0;
    Cue(kCueBeamAppears);
}

void CLevel10_Temple::LightGreenRaysStep() {
    // The fades of a group start together and last equally long, so the first sprite answers for
    // all of them.
    if (IsObjectFading(m_greenBeamSprites[0]))
        return;
    Cue(kCueBeamAppears);
    for (const GreenFade& fade : kRaysLightUp)
        ScriptFade(TreeObject(fade.id), fade.alpha, 1000);
    SetGreenRay(1, false);
    m_greenRaySprites = {TreeObject(u"cobj_06__2"), TreeObject(u"cobj_07__2"), TreeObject(u"cobj_08__2")};
    m_greenRayPhase = 0;
    SetEvent(u"level_state", 19);
    for (const char16_t* id : {u"cobj_25__2", u"cobj_32__2", u"cobj_34__2"})
        ScriptFade(TreeObject(id), 0, 1000);
}

// There is nothing to wait for: GreenSwayStep writes 20 when it is time. The rise of 135 units has
// to match the start points in kFallingStones.
void CLevel10_Temple::RaiseStonesStep() {
    Cue(u"зеленая комната - поднимаются камни");
    for (const char16_t* id : kRisingStones)
        ScriptMoveBy(TreeObject(id), 0, -135, 2000);
    SetEvent(u"level_state", 21);
}

// Once risen, the stones are the player's to move.
void CLevel10_Temple::FreeRisenStonesStep() {
    if (IsObjectMoving(TreeObject(u"cobj_33__2")))
        return;
    // Setting 0 arms StoneFallStep, which starts the fall without further input and writes 23
    // about a second later.
    m_stonesStep = 0;
    SetEvent(u"level_state", 22);
    SetEvent(u"move_stones", 1);
    const int stone = TreeObject(u"cobj_30__2");
    SetObjectParam(stone, kObjOrientation, 1, 1);
    // The fall of cobj_30__2 is interpolated from this point, so it is read after the rise has
    // ended.
    if (const EAniObject* ani = GetAniObject(stone))
        m_stonePosition = ani->GetPosition();
}

void CLevel10_Temple::DimGreenRaysStep() {
    for (const GreenFade& fade : kRaysLightUp)
        ScriptFade(TreeObject(fade.id), 0, 1000);
    SetGreenRay(1, true);
    SetEvent(u"level_state", 24);
}

void CLevel10_Temple::DimGreenBeamsStep() {
    if (IsObjectFading(m_greenRaySprites[0]))
        return;
    for (const GreenFade& fade : kBeamsLightUp)
        ScriptFade(TreeObject(fade.id), 0, 1000);
    SetGreenRay(0, true);
    SetEvent(u"level_state", 25);
    // The rays' sway is stopped here and not in DimGreenRaysStep, so they keep moving until their
    // fade is over. The beams are treated the same way in CloseStatueLidStep.
    m_greenRayPhase = -1;
}

void CLevel10_Temple::CloseStatueLidStep() {
    if (IsObjectFading(m_greenBeamSprites[0]))
        return;
    SetEvent(u"level_state", kGreenSceneLidCloses);
    m_greenBeamPhase = -1;
    // StatueLid looks the sprite up again if the member is still -1, and the direct use of
    // m_statueLidAni below relies on that.
    SetAlpha(StatueLid(), 255);
    SetAlpha(TreeObject(u"cobj_00__2"), 0);
    SetAlpha(TreeObject(u"cobj_36__2"), 0);
    ScriptPlayHold(m_statueLidAni, 1);
    Cue(kCueLidOpens);
}

// ---- Gate and lift ----

void CLevel10_Temple::RunGateAndLiftBranch(int value, std::uint32_t now) {
    switch (value) {
    case kGreenSceneLidCloses:
        return LightGateFrameStep();
    case kGreenSceneGateLights:
        if (!IsObjectFading(TreeObject(u"cobj_40__2")))
            SetEvent(u"level_state", 26);
        return;
    case 26:
        return FlashGateSealOnStep();
    case 27:
        return FlashGateSealOffStep();
    case 28:
        return LowerGatePiecesStep();
    case 29:
        return ShowGateGapStep();
    case 30:
        return SlideGateOpenStep();
    case 31:
        return RaiseLiftFromBasementStep();
    case kGreenSceneLiftRises:
        return LiftArrivedStep();
    case kLiftSceneLiftUsed:
        return AfterGreenMinigameStep();
    case 35:
        return LaunchSpidersMinigameStep();
    case kLiftSceneLiftLights:
        return LightLiftStep();
    case 38:
        return StartLiftFloatingStep();
    case 40:
        return RaiseLiftStep();
    case 41:
        return LiftAtTopStep(now);
    case 42:
        return LaunchFlyingStepsStep();
    default:
        return;
    }
}

void CLevel10_Temple::LightGateFrameStep() {
    if (IsObjectPlaying(StatueLid()))
        return;
    StopCue(kCueLidOpens);
    ScriptFade(TreeObject(u"cobj_40__2"), 255, 1000);
    ScriptFade(TreeObject(u"cobj_41__2"), 255, 1000);
    SetEvent(u"level_state", kGreenSceneGateLights);
}

// No wait is needed, because the kGreenSceneGateLights case writes 26 only after the fade of
// cobj_40__2 has ended.
void CLevel10_Temple::FlashGateSealOnStep() {
    SetEvent(u"level_state", 27);
    ScriptFade(TreeObject(u"cobj_39__2"), 255, 300);
}

void CLevel10_Temple::FlashGateSealOffStep() {
    if (IsObjectFading(TreeObject(u"cobj_39__2")))
        return;
    SetEvent(u"level_state", 28);
    ScriptFade(TreeObject(u"cobj_39__2"), 0, 300);
}

void CLevel10_Temple::LowerGatePiecesStep() {
    if (IsObjectFading(TreeObject(u"cobj_39__2")))
        return;
    SetEvent(u"level_state", 29);
    for (const char16_t* id : kGatePieces)
        ScriptMoveBy(TreeObject(id), 0, 21, 1000);
}

void CLevel10_Temple::ShowGateGapStep() {
    // The four pieces start together and move for the same time, so the last one stands for all.
    // SlideGateOpenStep's moves are awaited through the same piece.
    if (IsObjectMoving(TreeObject(u"cobj_43__2")))
        return;
    SetEvent(u"level_state", 30);
    ScriptFade(TreeObject(u"cobj_49__2"), 255, 1000);
}

void CLevel10_Temple::SlideGateOpenStep() {
    if (IsObjectFading(TreeObject(u"cobj_49__2")))
        return;
    SetEvent(u"level_state", 31);
    ScriptMoveBy(TreeObject(u"cobj_40__2"), -87, 0, 1000);
    ScriptMoveBy(TreeObject(u"cobj_42__2"), -87, 0, 1000);
    ScriptMoveBy(TreeObject(u"cobj_41__2"), 173, 0, 1000);
    ScriptMoveBy(TreeObject(u"cobj_43__2"), 173, 0, 1000);
    StartLiftDust();
    Cue(kCueGateOpens);
}

void CLevel10_Temple::RaiseLiftFromBasementStep() {
    if (IsObjectMoving(TreeObject(u"cobj_43__2")))
        return;
    SetEvent(u"level_state", kGreenSceneLiftRises);
    for (const char16_t* id : kLiftFromBasement)
        ScriptMoveBy(TreeObject(id), 0, -180, 2000);
}

void CLevel10_Temple::LiftArrivedStep() {
    if (IsObjectMoving(TreeObject(u"cobj_44__2")))
        return;
    SetEvent(u"level_state", 33);
    // The hints read this event: the green crystal is refused until it is set.
    SetEvent(u"lift_from_podval", 1);
    StopCue(kCueGateOpens);
    // Only the lock flags: the item keeps the state it has.
    if (CScreenItem* kit = FindItemById(u"kit_00__2", CScreenItem::kKindItem, false)) {
        kit->keyForLocked = false;
        kit->locked = false;
    }
    ScriptRefreshFindList();
    SetPlayerControl(true);
    Say(u"id_dlg_green_show_up_lift");
}

void CLevel10_Temple::AfterGreenMinigameStep() {
    if (IsObjectFading(TreeObject(u"cobj_21__2")))
        return;
    SetEvent(u"level_state", kLiftSceneLiftLights);
    SetEvent(u"minigame_green", 2);
}

void CLevel10_Temple::LaunchSpidersMinigameStep() {
    if (IsObjectPlaying(TreeObject(u"spr_ani_02__2")))
        return;
    ScriptLaunchRoomMinigame(kStepOpenSpiders, u"id_room3");
    SetEvent(u"level_state", 36);
}

void CLevel10_Temple::LightLiftStep() {
    if (IsObjectPlaying(TreeObject(u"spr_ani_02__2")))
        return;
    ScriptFade(TreeObject(u"cobj_20__2"), 255, 1000);
    ScriptFade(TreeObject(u"cobj_23__2"), 255, 1000);
    // 255 for cobj_23__2 and 128 for cobj_24__2 are the alphas LiftFloatStep sets at zero glow, so
    // the glow begins without a jump.
    ScriptFade(TreeObject(u"cobj_24__2"), 128, 1000);
    SetEvent(u"level_state", 38);
}

void CLevel10_Temple::StartLiftFloatingStep() {
    if (IsObjectFading(TreeObject(u"cobj_20__2")))
        return;
    SetAlpha(TreeObject(u"cobj_49__2"), 0);
    // kLiftParts needs at least as many entries as m_liftSprites, since the array's size bounds
    // the index into both.
    for (std::size_t i = 0; i < m_liftSprites.size(); ++i)
        m_liftSprites[i] = TreeObject(kLiftParts[i]);
    m_liftPhase = 0;
    SetEvent(u"level_state", 39);
}

void CLevel10_Temple::RaiseLiftStep() {
    for (const char16_t* id : kLiftParts)
        ScriptMoveBy(TreeObject(id), 0, -60, 2000);
    SetEvent(u"level_state", 41);
}

// At the top the lift is drawn in front of everything and floats from where it stopped.
void CLevel10_Temple::LiftAtTopStep(std::uint32_t now) {
    if (IsObjectMoving(TreeObject(u"cobj_20__2")))
        return;
    for (const char16_t* id : kLiftParts) {
        if (CContactObject* part = FindContactObjectById(id, GetRootScreen()))
            part->drawMode = CContactObject::kDrawSuperFront;
    }
    SetEvent(u"level_state", 42);
    m_liftPhase = 2;
    // Fixes the moment floating begins on the clock that already drives the glow: with a start of
    // 10000 and now at 13250 this is 3.25, and LiftFloatStep subtracts it to count from zero.
    m_liftFloatSeconds = static_cast<float>(now - static_cast<std::uint32_t>(m_liftFloatStart)) / 1000.0f;
    for (std::size_t i = 0; i < m_liftSprites.size(); ++i) {
        if (const EAniObject* ani = GetAniObject(m_liftSprites[i]))
            m_liftBasePositions[i] = ani->GetPosition();
    }
}

// The flying steps are "cobj_11__2" onwards, one per flying sprite.
void CLevel10_Temple::LaunchFlyingStepsStep() {
    SetEvent(u"lift_flying", 1);
    for (std::size_t i = 0; i < m_flyingSprites.size(); ++i) {
        // Builds the two digits from i + 11: i = 0 gives cobj_11__2 and i = 8 gives cobj_19__2.
        const std::u16string id = u"cobj_" + std::u16string(1, u'0' + char16_t((i + 11) / 10)) +
                                  std::u16string(1, u'0' + char16_t((i + 11) % 10)) + u"__2";
        CContactObject* step = FindContactObjectById(id, GetRootScreen());
        m_flyingContactObjects[i] = step;
        // A step without a contact object gets sprite -1, while its null pointer is kept and
        // checked in LiftFlightStep.
        m_flyingSprites[i] = step ? TreeObject(id.c_str()) : -1;
        if (const EAniObject* ani = GetAniObject(m_flyingSprites[i]))
            m_flyingStartPositions[i] = ani->GetPosition();
        SetAlpha(m_flyingSprites[i], 255);
    }
    SetEvent(u"level_state", kLiftSceneStepsFly);
    // This starts LiftFlightStep, so it comes after the sprites and start positions are filled in.
    m_liftFlightStep[0] = 0;
}
