// The three contact-object actions the level animates itself: the mop wiping the puddle, the
// lever pulled and returned, and the conveyor that lowers, pours ore into the train and rises.
#include "engine/data/Log.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level06/Level06Motion.h"
#include "game/levels/level06/Level06Names.h"
#include "game/levels/level06/Level06Scene.h"

#include <algorithm>

using namespace level06;

// The base class runs first for whichever object is acting, and its result is dropped: the value
// returned here decides whether the action is over. True ends it, false asks for another call on a
// later frame. An id that is not one of the three counts as finished at once.
bool Level006Scene_Railroad::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    GameScene::UpdateContactObjectAction(now, contactId);
    if (Is(contactId, kCoMop))
        return UpdateMop(now);
    if (Is(contactId, kCoLever))
        return UpdateLever(now);
    if (Is(contactId, kCoConveyor))
        return UpdateConveyor(now);
    return true;
}

// The first call, known by m_mopStart being -1, only sets the scene up and returns false. Later
// calls turn the time since then into a phase t and place the mop, the key and the puddle halves
// from it.
bool Level006Scene_Railroad::UpdateMop(std::uint32_t now) {
    const int mop = ContactObject(kCoMop);
    CScreenItem* key = FindItemById(kItemKeyOnPuddle, -1, false);
    const int keyObject = key ? key->object : -1;
    if (m_mopStart == -1) {
        m_mopStart = static_cast<int>(now);
        if (CScreenItem* mopItem = FindItemById(kItemMop, -1, false)) {
            SetObjectParam(mopItem->object, kObjVisible, 0, 0);
            SetObjectParam(mopItem->object, kObjAlpha, 0, 0);
        }
        SetObjectParam(mop, kObjOrientation, 0, 0);
        SetObjectParam(mop, kObjAlpha, 255, 0);
        if (key) {
            key->keyForLocked = false;
            key->locked = false;
            key->state = CScreenItem::kStateActive;
            SetObjectParam(keyObject, kObjVisible, 1, 0);
            SetObjectParam(keyObject, kObjFadeTo, 255, kMopMs);
        }
        Cue(kCueMop);
        // The second cue falls at 1500 of 3000 ms, which is t = 0.5, where MopAlphasAt turns from
        // the left half of the puddle to the right.
        Cue(kCueMop, kMopSecondCueMs);
        return false;
    }
    const float t = static_cast<float>(static_cast<int>(now) - m_mopStart) / static_cast<float>(kMopMs);
    // The test is strict, so a frame at exactly t = 1 is still drawn, with the key at 255 and the
    // right half at 0. The first frame beyond it hides the mop and both halves.
    if (t > 1.0f) {
        SetObjectParam(ContactObject(kCoPuddleLeft), kObjVisible, 0, 0);
        SetObjectParam(ContactObject(kCoPuddleRight), kObjVisible, 0, 0);
        SetObjectParam(mop, kObjVisible, 0, 0);
        if (InterfacePanelScene::IsInventoryOpen())
            InterfacePanelScene::SetInventoryOpen(false, false, false, 0, -1);
        return true;
    }
    const MopAlphas alphas = MopAlphasAt(t);
    SetObjectParam(keyObject, kObjAlpha, alphas.key, 0);
    const PointF at = MopPosition(t);
    SetObjectParamF(mop, kObjPosition, at.x, at.y);
    // A negative alpha means leave that half as it is; written through, -1 would be taken as a
    // real alpha.
    if (alphas.left >= 0)
        SetObjectParam(ContactObject(kCoPuddleLeft), kObjAlpha, alphas.left, 0);
    if (alphas.right >= 0)
        SetObjectParam(ContactObject(kCoPuddleRight), kObjAlpha, alphas.right, 0);
    return false;
}

// One routine serves both directions, chosen by the lever event: 1 pulls the lever over after a
// wait, 2 turns it back without one. The start time goes back to -1 at each end, so that the next
// run begins with its own first call.
bool Level006Scene_Railroad::UpdateLever(std::uint32_t now) {
    const int lever = ContactObject(kCoLever);
    const int state = Event(kEvLever);
    if (state != 1 && state != 2) {
        // Nothing would ever end the action: the room would stay locked.
        engine::LogWarning("railway: lever action with \"rychag_state\" %d; ended at once", state);
        m_actionStart = -1;
        return true;
    }
    if (m_actionStart == -1) {
        m_actionStart = static_cast<int>(now);
        // The pivot and position are set for the pull alone; the return turns the lever about
        // whatever pivot it already has.
        if (state == 1) {
            SetObjectParamF(lever, kObjPivotOffset, kLeverPivot.x, kLeverPivot.y);
            SetObjectParamF(lever, kObjPosition, kLeverPosition.x, kLeverPosition.y);
        }
        return false;
    }
    const int elapsed = static_cast<int>(now) - m_actionStart;
    if (state == 1) {
        const float r = LeverPullProgress(elapsed);
        // A negative progress is the opening wait. Leaving here keeps the cue and the rotation
        // back until the lever really moves.
        if (r < 0.0f)
            return false;
        // Later frames of the pull also reach this point, so the flag keeps the cue from starting
        // again on each of them.
        if (!m_leverSoundPlayed) {
            Cue(kCueLever);
            m_leverSoundPlayed = true;
        }
        SetObjectParamF(lever, kObjRotation, r * kLeverAngle, 0.0f);
        if (r < 1.0f)
            return false;
        m_actionStart = -1;
        return true;
    }
    // The return runs the same angle backwards: 250 ms in, q is 0.75 and the rotation about
    // -0.615.
    const float q = 1.0f - LeverReturnProgress(elapsed);
    SetObjectParamF(lever, kObjRotation, q * kLeverAngle, 0.0f);
    if (q > 0.0f)
        return false;
    Cue(kCueLever);
    m_actionStart = -1;
    Say(kDlgTrainReady[1], kTrainReadyDelayMs);
    return true;
}

// Three stages share one clock: 0 lowers, 1 pours, 2 raises. Each sets r, the share of the way
// down, and the common lines at the end turn r into rotation and heap alpha.
bool Level006Scene_Railroad::UpdateConveyor(std::uint32_t now) {
    const int state = Event(kEvMechanism);
    if (state != 1) {
        engine::LogWarning("railway: conveyor action with \"mechanism_state\" %d; ended at once", state);
        m_actionStart = -1;
        return true;
    }
    const int conveyor = ContactObject(kCoConveyor);
    const int pouring = ContactObject(kCoPouringOre);
    const int wagonOre = ContactObject(kCoWagonOre);
    if (m_actionStart == -1) {
        m_conveyorStage = 0;
        m_actionStart = static_cast<int>(now);
        SetObjectParamF(conveyor, kObjPivotOffset, kConveyorPivot.x, kConveyorPivot.y);
        SetObjectParamF(conveyor, kObjPosition, kConveyorPosition.x, kConveyorPosition.y);
        Cue(kCueConveyorDown);
        return false;
    }
    // One unit of t is a stage of 2000 ms. It has no upper limit and goes on growing through the
    // pours, which is why the rise measures from a stored t.
    const float t = std::max(0.0f, static_cast<float>(static_cast<int>(now) - m_actionStart) /
                                       static_cast<float>(kConveyorStageMs));
    bool done = false;
    float r = 1.0f;
    const auto hideWagonOre = [this, wagonOre] {
        if (EAniObject* ore = GetAniObject(wagonOre)) {
            ore->SetVisible(false);
            ore->Stop();
        }
    };
    if (t <= 1.0f) {
        r = t;
    } else if (m_conveyorStage == 0) {
        m_conveyorStage = 1;
        StopCue(kCueConveyorDown);
        Cue(kCueConveyorHits);
        Cue(kCueOreLoad, 300);
        SetObjectParam(pouring, kObjPlay, 0, 1);
        // The first pour has just been started, so the count begins at 1. Three more follow as it
        // goes 1, 2, 3, 4, and the end of the fourth pour starts the rise.
        m_oreCounter = 1.0f;
    } else if (m_conveyorStage == 1) {
        if (EAniObject* pour = GetAniObject(pouring)) {
            // The pour is stepped before its frame is read, so the wagon's ore appears in the same
            // frame that the pour passes frame 8.
            UpdateObject(now, pouring);
            EAniObject* ore = GetAniObject(wagonOre);
            if (ore && !ore->IsPlaying() && pour->GetCurrentFrame() > kPourHandoverFrame) {
                ore->SetVisible(true);
                ore->PlayAnimation(0, -1);
            }
        }
        if (!IsObjectPlaying(pouring)) {
            if (m_oreCounter < static_cast<float>(kOrePours)) {
                m_oreCounter += 1.0f;
                SetObjectParam(pouring, kObjPlay, 0, 1);
            } else {
                // The counter changes its meaning here, from pours done to the t at which the rise
                // begins. Stored as 5.2, it gives r = 0.5 at t = 5.7.
                m_oreCounter = t;
                m_conveyorStage = 2;
                StopCue(kCueOreLoad, true, 500);
                Cue(kCueConveyorDown);
            }
        }
    } else if (m_conveyorStage == 2) {
        EAniObject* ore = GetAniObject(wagonOre);
        if (ore && ore->IsPlaying() && ore->GetCurrentFrame() > kWagonOreHideFrame)
            hideWagonOre();
        r = 1.0f - (t - m_oreCounter);
        if (r < 0.0f) {
            // Holding r at 0 puts the conveyor exactly at rest in its last frame, however far that
            // frame overshot.
            r = 0.0f;
            done = true;
        }
        r = std::min(r, 1.0f);
    }
    // Halfway, r = 0.5 gives a rotation of about 0.34 and a heap alpha of 127.
    SetObjectParamF(conveyor, kObjRotation, r * kConveyorAngle, 0.0f);
    SetObjectParam(ContactObject(kCoOreHeap), kObjAlpha, static_cast<int>(r * 255.0f), 0);
    if (!done)
        return false;
    Cue(kCueConveyorHits);
    // This cue is registered with kCueLoop, so it has to be stopped by hand.
    StopCue(kCueConveyorDown);
    hideWagonOre();
    m_actionStart = -1;
    return true;
}
