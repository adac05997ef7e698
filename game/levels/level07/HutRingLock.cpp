/*
 * Runs a lock of three icon rings: each must be dropped with the target icon under the arrow, and
 * the third one opens the way to the safe's screen. Move, Grab and Drop take the pointer, and
 * Update moves the state machine in UpdateState. A right drop locks the ring and turns the arrow;
 * a wrong one changes the target and sends home every ring that is not free. A held ring's angle
 * is worked out in Render, so Drop and the arrow's glow use the angle last drawn.
 */
#include "game/levels/level07/HutRingLock.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Names.h"
#include "game/levels/level07/Level07Scene.h"

#include <cmath>
#include <string>

using namespace level07;

namespace {

constexpr const char16_t* kLockFolder = u"levels/level07_hizhina/minigame/";
constexpr int kTurnMs = 1000;
constexpr int kRotationSoundQuietMs = 100;
constexpr int kUnlockCueDelayMs = 300;
constexpr int kWinAfterMs = 1500;
constexpr int kGlowMs = 500;
constexpr std::uint32_t kDimmed = 0xFF777777u;
constexpr std::uint32_t kLit = 0xFFFFFFFFu;

std::u16string LockFile(std::u16string_view name) {
    return std::u16string(kLockFolder) + std::u16string(name);
}

// Draws again until the result differs. Load passes the target first and then each ring's place,
// so neighbours in that chain differ, while the third ring may still match the first.
int DrawDifferentFrom(int previous) {
    int r = RandomInt() % kPlaceCount;
    while (r == previous)
        r = RandomInt() % kPlaceCount;
    return r;
}

} // namespace

bool HutRingLock::Load() {
    CLevel07_Hizhina& s = m_level;
    back = s.AddAniObject(LockFile(u"back.xml"));
    targetIcon = RandomInt() % kPlaceCount;
    centreIcon = s.AddAniObjectAndPlay(LockFile(u"icons_center.xml"), targetIcon);
    circles = s.AddAniObject(LockFile(u"circles.xml"));
    s.SetObjectParam(circles, kObjVisible, 0, 0);
    sluice = s.AddAniObjectAndPlay(LockFile(u"spr_ani_00.xml"), 0);
    // The sluice stands still until UpdateState plays it in kOpening.
    s.SetObjectParam(sluice, kObjStop, 0, 0);
    highlight = s.AddAniObject(LockFile(u"icons_light.xml"));
    s.SetObjectParam(highlight, kObjOrientation, 1, 0);
    arrow = s.AddAniObject(LockFile(u"prog_ani_01.xml"));
    s.SetObjectParam(arrow, kObjOrientation, 1, 0);
    s.SetObjectParamF(arrow, kObjPosition, kRingCentre.x, kRingCentre.y);
    arrowGlow = s.AddAniObject(LockFile(u"prog_ani_010.xml"));
    s.SetObjectParam(arrowGlow, kObjOrientation, 1, 0);
    s.SetObjectParamF(arrowGlow, kObjPosition, kRingCentre.x, kRingCentre.y);
    s.SetObjectParam(arrowGlow, kObjPulseAlpha, 0xFF00, kGlowMs);
    s.SetObjectParam(arrowGlow, kObjPlay, 0, -1);
    // The arrow is placed from the target, so the target has to be drawn first.
    arrowAngle = ArrowAngleForTarget(targetIcon);
    int previous = targetIcon;
    for (int i = 0; i < 3; ++i) {
        HutRing& ring = rings[static_cast<std::size_t>(i)];
        ring.icons =
            s.AddAniObject(LockFile(u"icons_ring" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".xml"));
        const int r = DrawDifferentFrom(previous);
        previous = r;
        ring.angle = static_cast<float>(r) * kPi / 4.0f;
        ring.homeIndex = r;
        // The home angle stays unwrapped while the ring's own angle is wrapped below. For place 7
        // they are 7π/4 and -π/4, the same direction on screen.
        ring.homeAngle = ring.angle;
        ring.state = HutRing::kFree;
        ring.angle = WrapAngle(ring.angle);
        s.SetObjectParam(ring.icons, kObjOrientation, 1, 0);
    }
    sparkle = s.AddParticleSystem(u"particles/ps_button_in_rings2.xml");
    // A starting value; CorrectDrop replaces it with the radius of the ring just locked.
    sparkleRadius = 100;
    if (ParticleSystem2d* effect = s.GetParticleSystem(sparkle)) {
        effect->SetRate(600);
        effect->SetColor(0xFFFFFFFFu, true);
        effect->SetUniformScale(2.0f);
        effect->SetSpeedRange(20, 60);
        effect->SetDuration(-1);
    }
    return true;
}

int HutRingLock::HitTestRing(int x, int y) {
    return level07::HitTestRing(static_cast<float>(x), static_cast<float>(y));
}

void HutRingLock::Render(const SpriteHolder& holder) {
    CLevel07_Hizhina& s = m_level;
    for (int handle : {back, circles, centreIcon, sluice})
        s.DrawObject(holder, handle);
    // The drag is applied before anything is placed, so the held ring is drawn where the pointer
    // is now.
    ApplyDrag();
    for (int i = 0; i < 3; ++i) {
        HutRing& ring = rings[static_cast<std::size_t>(i)];
        EAniObject* icons = s.GetAniObject(ring.icons);
        // One object serves all eight places: it is moved, switched to animation k and drawn again
        // for each, so its settings last for one drawing.
        for (int k = 0; k < kPlaceCount; ++k) {
            const PointF p = PlacePoint(i, k, ring.angle);
            if (icons) {
                icons->SetPosition(p.x, p.y);
                icons->PlayAnimation(k, -1);
                icons->SetRotation(-1.5707963f);
                // In a locked ring the icon that locked it stays lit and the other seven are
                // darkened.
                const bool dimmed = ring.state == HutRing::kLocked && k != ring.lockedIcon;
                icons->SetColor(dimmed ? kDimmed : kLit, false);
                s.DrawObject(holder, ring.icons);
            }
            // The light belongs to the ring in hand and the place that UpdateArrowGlow found under
            // the arrow.
            if (k == alignedPlace && i == draggedRing) {
                if (EAniObject* light = s.GetAniObject(highlight)) {
                    light->SetPosition(p.x, p.y);
                    light->PlayAnimation(i, -1);
                    s.DrawObject(holder, highlight);
                }
            }
        }
    }
    for (int handle : {arrow, arrowGlow}) {
        s.SetObjectParamF(handle, kObjRotation, arrowAngle, 0.0f);
        s.DrawObject(holder, handle);
    }
    s.DrawObject(holder, sparkle);
    s.EQelDialogScene::Render(holder);
    s.DrawHelp(holder);
    s.RenderScreenFrame(holder);
    s.RenderBackButton(holder);
}

void HutRingLock::ApplyDrag() {
    if (draggedRing < 0 || draggedRing > 2)
        return;
    HutRing& ring = rings[static_cast<std::size_t>(draggedRing)];
    // The ring turns by as much as the pointer has since the grab. Grabbed at 1.0 with the ring at
    // 0.5, a pointer at 1.4 puts the ring at 0.9.
    ring.angle = ring.fromAngle + pointerAngle - ring.grabAngle;
}

// Update steps neither the arrow's glow nor the sparkle; they advance through this call.
void HutRingLock::UpdateObjects(std::uint32_t now) {
    m_level.UpdateObject(now, highlight);
    m_level.UpdateObject(now, arrowGlow);
    m_level.UpdateObject(now, sparkle);
}

void HutRingLock::Grab(int x, int y) {
    if (draggedRing != -1)
        return;
    const int hit = HitTestRing(x, y);
    // The test for -1 comes first because hit is used as an index straight after. Locked rings and
    // rings on their way home cannot be taken.
    if (hit == -1 || rings[static_cast<std::size_t>(hit)].state != HutRing::kFree)
        return;
    HutRing& ring = rings[static_cast<std::size_t>(hit)];
    m_level.Cue(kCueIconPicked);
    draggedRing = hit;
    // The angle comes from the last Move and not from x and y. A Move to the same point must come
    // before the press, or the ring would jump on the first drag.
    ring.grabAngle = pointerAngle;
    ring.fromAngle = ring.angle;
    ring.state = HutRing::kDragged;
}

void HutRingLock::SetHovered(int ring) {
    hoveredRing = ring;
    m_level.SetObjectParam(highlight, kObjAlpha, 255, 0);
    m_level.SetObjectParam(circles, kObjPlay, ring, -1);
    m_level.SetObjectParam(circles, kObjVisible, 1, 0);
}

void HutRingLock::Move(int x, int y) {
    // Kept up to date without a drag too, since Grab starts from it.
    pointerAngle = PointerAngle(static_cast<float>(x), static_cast<float>(y));
    if (draggedRing != -1) {
        if (!rotationSoundOn) {
            m_level.Cue(kCueRingsTurn);
            rotationSoundOn = true;
        }
        // Each move clears the quiet timer, so the turning sound lasts as long as the pointer
        // keeps moving a ring.
        rotationSoundTimer = -1;
    }
    const int hit = level07::HitTestRing(static_cast<float>(x), static_cast<float>(y));
    // A held ring keeps its highlight even when the pointer slides off it, as the other two
    // branches ask that no ring is held. Over a ring that is not free, with none held, nothing
    // changes.
    if (draggedRing != -1 && hoveredRing == -1 &&
        rings[static_cast<std::size_t>(draggedRing)].state == HutRing::kDragged) {
        SetHovered(draggedRing);
    } else if (draggedRing == -1 && hit != -1 && rings[static_cast<std::size_t>(hit)].state == HutRing::kFree &&
               hit != hoveredRing) {
        SetHovered(hit);
    } else if (hit == -1 && hoveredRing != -1 && draggedRing == -1) {
        m_level.SetObjectParam(highlight, kObjAlpha, 0, 0);
        hoveredRing = -1;
        m_level.SetObjectParam(circles, kObjVisible, 0, 0);
    }
}

// Returns 0 when the ring is put down where it was picked up, which costs nothing. In the other
// cases, including no ring in hand, it returns -1.
int HutRingLock::Drop() {
    if (draggedRing == -1)
        return -1;
    HutRing& ring = rings[static_cast<std::size_t>(draggedRing)];
    // The difference is how far the pointer has turned. PointerAngle jumps by 2π to the left of
    // the centre, so a small move across that line looks like a whole turn and must count as none.
    if (IsNearWholeTurn(ring.fromAngle - ring.angle)) {
        ring.state = HutRing::kFree;
        draggedRing = -1;
        return 0;
    }
    if (IsUnderArrow(targetIcon, ring.angle, arrowAngle))
        CorrectDrop(ring);
    else
        WrongDrop(ring);
    return -1;
}

void HutRingLock::CorrectDrop(HutRing& ring) {
    CLevel07_Hizhina& s = m_level;
    s.Cue(kCueRingRight);
    s.SetObjectParam(highlight, kObjAlpha, 0, 0);
    s.SetObjectParam(circles, kObjVisible, 0, 0);
    s.SetParticleParam(sparkle, kPartStart, 500, 0);
    // Needs draggedRing as its index, so it has to stand before the line that clears it.
    sparkleRadius = static_cast<int>(kRingRadius[static_cast<std::size_t>(draggedRing)]);
    alignedPlace = -1;
    ring.state = HutRing::kLocked;
    ring.lockedIcon = targetIcon;
    int locked = 0;
    for (const HutRing& each : rings)
        locked += each.state == HutRing::kLocked ? 1 : 0;
    // This state is set for the last ring too: UpdateState looks at solved first and goes on to
    // the unlocking instead of turning the arrow.
    state = kArrowTurning;
    timer = -1;
    draggedRing = -1;
    if (locked < 3) {
        s.SetObjectParam(arrowGlow, kObjAlpha, 255, 0);
        s.SetObjectParam(arrowGlow, kObjPulseAlpha, 0x00FF, kGlowMs);
        s.SetObjectParam(arrowGlow, kObjPlay, 0, -1);
        arrowFrom = arrowAngle;
        // The arrow moves on by 2 to 5 places. From π/8 with a draw of 3 it goes to 7π/8. The sum
        // may pass π; UpdateState wraps it on the way.
        arrowTo = arrowAngle + static_cast<float>(RandomInt() % 4 + 2) * kPi / 4.0f;
        s.Cue(kCueArrowTurns);
    } else {
        solved = true;
    }
}

void HutRingLock::WrongDrop(HutRing& ring) {
    CLevel07_Hizhina& s = m_level;
    ring.state = HutRing::kTurningHome;
    s.SetObjectParam(arrowGlow, kObjPlay, 0, -1);
    s.SetObjectParam(arrowGlow, kObjAlpha, 255, 0);
    s.SetObjectParam(arrowGlow, kObjPulseAlpha, 0x00FF, kGlowMs);
    state = kWrongDrop;
    timer = -1;
    // Tells whether some ring has its home at place r.
    const auto isHome = [&](int r) {
        for (const HutRing& each : rings) {
            if (each.homeIndex == r)
                return true;
        }
        return false;
    };
    // The three homes and the last avoided place rule out at most four of the eight places, so the
    // loop has something left to find. UpdateState keeps the next target off the result.
    int r = RandomInt() % kPlaceCount;
    while (isHome(r) || r == avoidedIndex)
        r = RandomInt() % kPlaceCount;
    avoidedIndex = r;
    s.SetObjectParam(sluice, kObjVisible, 1, 0);
    s.SetObjectParam(sluice, kObjPlay, 0, 1);
    s.SetObjectParam(sluice, kObjHoldLastFrame, 1, 0);
    s.Cue(kCueSluice);
    alignedPlace = -1;
    draggedRing = -1;
}

void HutRingLock::Skip() {
    state = kArrowTurning;
    timer = -1;
    draggedRing = -1;
    // No ring is locked here. The flag alone makes the next UpdateState leave kArrowTurning for
    // kUnlocking.
    solved = true;
}

void HutRingLock::Update(std::uint32_t now) {
    CLevel07_Hizhina& s = m_level;
    s.UpdateMusic();
    s.InterfacePanelScene::Update(now);
    s.UpdateDialog(now);
    s.UpdateHelp(now);
    s.UpdateTimers(now);
    // The panels slide only in the game scene's update, which does not run here.
    s.UpdateSlideGroups(now);
    s.UpdateObject(now, sluice);
    s.SetCursorKind(state == kReady ? 0 : -1);
    // The effect jumps to a random whole degree on the circle at each update, which spreads the
    // sparks around the ring.
    const float a = static_cast<float>(RandomInt() % 360) * 0.01745329f;
    if (EAniObject* effect = s.GetAniObject(sparkle))
        effect->SetPosition(kRingCentre.x + static_cast<float>(sparkleRadius) * std::cos(a),
                            kRingCentre.y + static_cast<float>(sparkleRadius) * std::sin(a));
    s.UpdateObject(now, highlight);
    if (rotationSoundOn) {
        // The first update after a move starts the clock. If that is at 5010, the sound stops at
        // the first update later than 5110, provided no move comes between.
        if (rotationSoundTimer == -1)
            rotationSoundTimer = static_cast<int>(now);
        if (static_cast<int>(now) - rotationSoundTimer > kRotationSoundQuietMs) {
            s.StopCue(kCueRingsTurn, false, -1);
            rotationSoundOn = false;
        }
    }
    UpdateArrowGlow();
    UpdateState(now);
}

// Acts on changes alone: once when a place comes under the arrow and once when it leaves. Setting
// the fade on each update would keep restarting it.
void HutRingLock::UpdateArrowGlow() {
    if (draggedRing == -1)
        return;
    const int found = PlaceUnderArrow(rings[static_cast<std::size_t>(draggedRing)].angle, arrowAngle);
    if (state != kReady)
        return;
    if (alignedPlace == -1 && found != -1) {
        alignedPlace = found;
        m_level.SetObjectParam(arrowGlow, kObjFadeTo, 255, kGlowMs);
        m_level.SetObjectParam(arrowGlow, kObjPlay, 1, -1);
    } else if (alignedPlace != -1 && found == -1) {
        alignedPlace = -1;
        m_level.SetObjectParam(arrowGlow, kObjPulseAlpha, 0x00FF, kGlowMs);
        m_level.SetObjectParam(arrowGlow, kObjPlay, 0, -1);
    }
}

// A start runs kOpening, kSluiceOpening, kReady. A wrong drop runs kWrongDrop, kTurningHome,
// kReady. A right drop runs kArrowTurning and back to kReady, or on through kUnlocking to kDone
// once solved.
void HutRingLock::UpdateState(std::uint32_t now) {
    CLevel07_Hizhina& s = m_level;
    const int t = static_cast<int>(now);
    switch (state) {
    case kOpening:
        s.SetObjectParam(sluice, kObjPlay, 1, 1);
        s.SetObjectParam(sluice, kObjHoldLastFrame, 1, 0);
        state = kSluiceOpening;
        s.Cue(kCueSluice);
        break;
    case kSluiceOpening:
        if (!s.IsObjectPlaying(sluice)) {
            state = kReady;
            s.SetObjectParam(sluice, kObjVisible, 0, 0);
        }
        break;
    case kWrongDrop:
        // The target changes after the first sluice animation has ended and before the second one
        // starts.
        if (!s.IsObjectPlaying(sluice)) {
            // The target moves on by 2 to 5 places, and one more if that is the avoided one. From
            // 6 with a step of 3 it becomes 1, or 2 if 1 is avoided. It cannot stay where it was.
            targetIcon = (targetIcon + RandomInt() % 4 + 2) % kPlaceCount;
            if (targetIcon == avoidedIndex)
                targetIcon = (targetIcon + 1) % kPlaceCount;
            s.SetObjectParam(centreIcon, kObjPlay, targetIcon, -1);
            s.SetObjectParam(sluice, kObjPlay, 1, 1);
            s.SetObjectParam(sluice, kObjHoldLastFrame, 1, 0);
            s.Cue(kCueSluice);
            for (HutRing& ring : rings) {
                // Rings locked earlier are sent home as well, so one wrong drop undoes all the
                // progress. Free rings are left where they stand.
                if (ring.state == HutRing::kFree)
                    continue;
                ring.lockedIcon = -1;
                ring.state = HutRing::kTurningHome;
                // The turn's clock starts at the first update in kTurningHome, not here.
                ring.startTime = -1;
                ring.fromAngle = ring.angle;
            }
            state = kTurningHome;
        }
        break;
    case kTurningHome: {
        if (!s.IsObjectPlaying(sluice))
            s.SetObjectParam(sluice, kObjVisible, 0, 0);
        bool turning = false;
        for (HutRing& ring : rings) {
            if (ring.state != HutRing::kTurningHome)
                continue;
            if (ring.startTime == -1) {
                ring.startTime = t;
                turning = true;
                continue;
            }
            float f = static_cast<float>(t - ring.startTime) / static_cast<float>(kTurnMs);
            // Past one second the fraction is cut to 1, so the ring ends exactly at home however
            // late the update comes, and it can be grabbed again.
            if (f > 1.0f) {
                f = 1.0f;
                ring.state = HutRing::kFree;
            } else {
                turning = true;
            }
            ring.angle = WrapAngle(ring.fromAngle + (ring.homeAngle - ring.fromAngle) * f);
        }
        // The lock is ready again when no ring is left turning. A ring that has just started
        // counts as turning, so this cannot happen on the first pass with rings to move.
        if (!turning) {
            draggedRing = -1;
            turnsDone = 0;
            state = kReady;
            s.SetObjectParam(highlight, kObjAlpha, 255, 0);
            alignedPlace = -1;
        }
        break;
    }
    case kArrowTurning:
        // Tested before the arrow's turn, because neither the last ring nor Skip sets a new
        // arrowTo.
        if (solved) {
            state = kUnlocking;
            timer = -1;
            s.SetObjectParam(sluice, kObjVisible, 1, 0);
            s.SetObjectParam(sluice, kObjHoldLastFrame, 1, 0);
            s.SetObjectParam(sluice, kObjPlay, 0, 1);
            s.Cue(kCueSluice);
            break;
        }
        if (timer == -1) {
            timer = t;
        } else {
            float f = static_cast<float>(t - timer) / static_cast<float>(kTurnMs);
            if (f >= 1.0f) {
                f = 1.0f;
                ++turnsDone;
                state = kReady;
                s.SetObjectParam(highlight, kObjAlpha, 255, 0);
            }
            // With a turn from π/8 to 7π/8 the arrow stands at π/2 after 500 ms.
            arrowAngle = WrapAngle(arrowFrom + (arrowTo - arrowFrom) * f);
        }
        break;
    case kUnlocking:
        // The cue is queued once, on the first pass, and the win follows more than 1500 ms after
        // that.
        if (timer == -1) {
            timer = t;
            s.Cue(kCueUnlocked, kUnlockCueDelayMs);
        } else if (t - timer > kWinAfterMs && solved) {
            // Set before Win, so later updates fall to the default branch and the win is not
            // repeated.
            state = kDone;
            Win();
        }
        break;
    default:
        break;
    }
}

// Hands the level back to the room: the mode, dialogue and control are restored, the completion
// event is set, and then the screen changes to the safe.
void HutRingLock::Win() {
    CLevel07_Hizhina& s = m_level;
    s.SetEvent(u"safe_minigame_started", 0);
    s.SetPanelVisible(true, false);
    s.m_stage = CLevel07_Hizhina::kModeRoom;
    s.SetInteractive(true);
    s.SetDialogMode(0, true);
    s.SetEvent(u"minigame_complete", 1);
    // Raised before GoToScreen, so it already holds while the screen is being changed.
    s.m_safeCueSuppressed = true;
    s.GoToScreen(kScrSafe, -1, s.GetCurrentScreen(), false, true);
    s.SetMinigameMode(false, true);
    for (const char16_t* id : {u"kit_01__3", u"kit_00__3"}) {
        // Either item may be missing, in which case there is nothing to release.
        if (CScreenItem* item = s.FindItemById(id, 1, false))
            item->keyForLocked = false;
    }
    s.SetInventoryOpen(false, false, true, 0, -1);
}

// Checks what later code uses as an index or an angle. The value 2 lies inside the state range but
// is refused. The angles are tested for being finite, since a NaN or infinity would spread into
// each ring position worked out from it.
bool HutRingLock::IsRestoredSound() const {
    bool sound = state >= kOpening && state <= kDone && state != 2 && targetIcon >= 0 && targetIcon < kPlaceCount &&
                 avoidedIndex >= 0 && avoidedIndex < kPlaceCount && alignedPlace >= -1 && alignedPlace < kPlaceCount &&
                 hoveredRing >= -1 && hoveredRing < 3 && draggedRing >= -1 && draggedRing < 3;
    for (const HutRing& ring : rings) {
        sound = sound && ring.state >= HutRing::kFree && ring.state <= HutRing::kLocked && ring.homeIndex >= 0 &&
                ring.homeIndex < kPlaceCount && ring.lockedIcon >= -1 && ring.lockedIcon < kPlaceCount &&
                std::isfinite(ring.angle) && std::isfinite(ring.fromAngle) && std::isfinite(ring.grabAngle) &&
                std::isfinite(ring.homeAngle);
    }
    return sound && std::isfinite(arrowAngle) && std::isfinite(arrowFrom) && std::isfinite(arrowTo) &&
           std::isfinite(pointerAngle);
}

// Puts the play back to its beginning but keeps the target and the homes where they are usable. It
// uses handles made by Load, so Load must have run.
void HutRingLock::StartAfresh() {
    state = kOpening;
    timer = -1;
    alignedPlace = -1;
    hoveredRing = -1;
    draggedRing = -1;
    turnsDone = 0;
    solved = false;
    avoidedIndex = 0;
    // Has to come before the arrow is placed and the homes are checked, as both build on the
    // target.
    if (targetIcon < 0 || targetIcon >= kPlaceCount)
        targetIcon = 0;
    arrowAngle = ArrowAngleForTarget(targetIcon);
    pointerAngle = 0.0f;
    int previous = targetIcon;
    for (HutRing& ring : rings) {
        // Keeps Load's rule that each home differs from the one before it, the first from the
        // target. With target 7 and a first home of 7, the home becomes 0.
        if (ring.homeIndex < 0 || ring.homeIndex >= kPlaceCount || ring.homeIndex == previous)
            ring.homeIndex = (previous + 1) % kPlaceCount;
        previous = ring.homeIndex;
        ring.homeAngle = static_cast<float>(ring.homeIndex) * kPi / 4.0f;
        ring.angle = WrapAngle(ring.homeAngle);
        ring.fromAngle = ring.angle;
        ring.grabAngle = 0.0f;
        ring.state = HutRing::kFree;
        ring.lockedIcon = -1;
        ring.startTime = -1;
    }
    // The centre picture does not follow targetIcon by itself, so it is set to match the value
    // kept or repaired above.
    m_level.SetObjectParam(centreIcon, kObjPlay, targetIcon, -1);
}
