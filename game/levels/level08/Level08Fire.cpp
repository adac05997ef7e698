// The contact hooks' dispatch, and the fire, the cauldron, the brew, the spirit and the dog.
#include "engine/data/EventList.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level08/Level08Names.h"
#include "game/levels/level08/Level08Scene.h"

using namespace level08;

namespace {

// A null id matches no contact, so the hooks below need no separate test for it.
bool IsContact(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

} // namespace

// ---- Dispatch ----

void CLevel08_Indeez::OnContactObjectUsed(const std::u16string* contactId, bool fromClick) {
    GameScene::OnContactObjectUsed(contactId, fromClick);
    // This test must stand before StartDogHealing further down, which moves give_detonator from 1
    // to 2 within the same call.
    if (IsContact(contactId, kCoDogBad) && Event(u"give_detonator") == 1)
        Hide(true);
    if (IsContact(contactId, kCoChest) && Event(u"sunduk_state") == 0)
        Cue(kCueChestClosed);
    if (IsContact(contactId, kCoWell) && Event(u"kolodez_state") == 3) {
        if (CGameScreen* screen = GetCurrentScreen())
            screen->RebuildLightRegions(&GetEventStore(), std::u16string(kNoneId));
    }
    if (IsContact(contactId, kCoStand) && Event(u"podstavka_state") != 3)
        StartStand();
    // No contact is named here: using any contact while skobi_state is 1 hides the prop.
    if (Event(u"skobi_state") == 1)
        SetObjectParam(Contact(kCoStaplesProp, true), kObjVisible, 0, 0);
    if (IsContact(contactId, kCoTree) && Event(u"tree_state") == 1)
        Hide(true);
    // StartSpirit replaces the 1 with 2555, so the next use of a contact does not start the spirit
    // again.
    if (Event(u"lovez_to_kruk") == 1)
        StartSpirit();
    // flame_state stays at 1 while the fire burns, as the brew also needs it. m_fireLit is what
    // keeps the fire from being lit a second time.
    if (Event(u"flame_state") == 1 && m_fireLit == 0)
        LightFire();
    if (Event(u"give_detonator") == 1)
        StartDogHealing();
    else if (IsContact(contactId, kCoDogBad) && Event(u"dog_state") == 0)
        Cue(kCueDog);
    if (IsContact(contactId, kCoTree) && Event(u"tree_state") == 4)
        Hide(true);
}

void CLevel08_Indeez::OnContactObjectActionDone(const std::u16string* contactId) {
    GameScene::OnContactObjectActionDone(contactId);
    const int tree = Event(u"tree_state");
    if (IsContact(contactId, kCoDogBad) && Event(u"give_detonator") == 2)
        Hide(true);
    if (IsContact(contactId, kCoWell) && Event(u"kolodez_state") == 2)
        WellBucketInWater();
    if (IsContact(contactId, kCoTree) && tree >= 1 && tree <= 4) {
        Hide(true);
        if (tree == 2)
            Cue(kCueTreeFalls);
    }
    // The smoke effect is also drawn with the hammer and the spade, so its colour, rate, gravity,
    // place and speed are set here before it starts.
    if (IsContact(contactId, kCoTree) && tree == 3) {
        SetObjectParam(Contact(kCoSaw, true), kObjVisible, 0, 0);
        if (ParticleSystem2d* smoke = Particles(kSmoke)) {
            smoke->SetColor(0xFFEFD280u, true);
            smoke->SetRate(50);
            smoke->SetGravity(-20.0f);
            smoke->SetPosition(664.0f, 539.0f);
            smoke->SetSpeedRange(1, 2);
            ParticleRect dust{-100, 0, 200, 1};
            smoke->SetSpawnRect(dust);
            smoke->Start(500);
        }
    }
    if (IsContact(contactId, kCoTree) && tree == 4)
        TreeDone();
    // The brew needs the herbs and the bucket at 2, their finished value, while the sorrel stays
    // at 1 because its progress is kept in m_sorrelStep. podstavka_state goes to 3 before the
    // steam starts, and the test for less than 3 then blocks a second brew.
    if (Event(u"now_flame_up") != 1 && Event(u"use_trava") == 2 && Event(u"use_schavel") == 1 &&
        Event(u"use_vedro") == 2 && Event(u"flame_state") == 1 && Event(u"podstavka_state") < 3) {
        SetEvent(u"podstavka_state", 3);
        StartBrewing();
    }
    // This comes after the brew test on purpose of order: an action that ends with now_flame_up at
    // 1 cannot start the brew itself. It changes the value to 2, and the next finished action may
    // start it.
    if (Event(u"now_flame_up") == 1)
        SetEvent(u"now_flame_up", 2);
    // 2555 stands for the time between the spirit's start and the end of the drum's action. The
    // change to 2 lets UpdateSpirit close the scene once the animation has stopped.
    if (Event(u"lovez_to_kruk") == 2555 && IsContact(contactId, kCoDrum)) {
        SetEvent(u"lovez_to_kruk", 2);
        Hide(true);
    }
}

bool CLevel08_Indeez::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    if (!contactId)
        return false;
    const std::u16string& id = *contactId;
    if (id == kCoDigPlace)
        return UpdateSpade();
    // A script's last call returns true; false means that it is still going on or that none
    // applies. The sorrel is tested first, so it finishes before the herbs, the bucket or the
    // ladle get a turn. Its event stays at 1, so the limit on m_sorrelStep is what lets the others
    // through.
    if (id == kCoCauldron) {
        if (Event(u"use_schavel") == 1 && m_sorrelStep < 3)
            return UpdateSorrel(now);
        if (Event(u"use_trava") == 1) {
            const int herbs = UpdateHerbs();
            if (herbs != -1)
                return herbs != 0;
        }
        if (Event(u"use_vedro") == 1)
            return UpdateBucket(now);
        if (Event(u"podstavka_state") == 4 && m_ladleStep < 4)
            return UpdateLadle(now);
    }
    if (id == kCoTree) {
        const int saw = UpdateSawStart();
        if (saw != -1)
            return saw != 0;
    }
    // These events can keep their value after the script has ended. The upper limits on the step
    // counters stop a finished script from being run again.
    if (id == kCoCacti && Event(u"kaktus_state") == 1 && m_cactusStep < 14)
        return UpdateCactus();
    if (id == kCoStaplesPlace && Event(u"skobi_state") == 1 && m_staplesStep < 23)
        return UpdateStaples();
    if (id == kCoWell && m_wellStep < 6 && (Event(u"kolodez_state") == 2 || Event(u"kolodez_state") == 3))
        return UpdateWell();
    return false;
}

void CLevel08_Indeez::OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) {
    GameScene::OnDrawContactObjectLayer(holder, contactId);
    // Steps 1 and 2 are the fall and its last pose. The sorrel is drawn at half size within the
    // cauldron's layer, so it takes its place in that contact's drawing order.
    if (IsContact(contactId, kCoCauldron) && (m_sorrelStep == 1 || m_sorrelStep == 2)) {
        if (CScreenItem* sorrel = FindItemById(kItemSorrel, -1, false)) {
            SetObjectParam(sorrel->object, kObjPlay, 2, 0);
            SetObjectParamF(sorrel->object, kObjScale, 0.5f, 0.5f);
            DrawAnyObject(holder, sorrel->object);
        }
    }
    // The load hangs 188 below the rising bucket and follows it: with the bucket at y = 100 it is
    // drawn at y = 288. Its alpha is raised to 255 just for this draw and then put back to 0, so
    // that it does not show when drawn elsewhere.
    if (IsContact(contactId, kCoWell) && Event(u"kolodez_state") == 3 && m_wellStep == 4) {
        CScreenItem* load = FindItemById(kItemWellBucket, -1, false);
        const EAniObject* bucket = ContactObject(kCoRisingBucket, true);
        if (load && bucket) {
            SetObjectParamF(load->object, kObjPosition, 121.0f, bucket->GetPosition().y + 188.0f);
            SetObjectParam(load->object, kObjAlpha, 255, 0);
            DrawAnyObject(holder, load->object);
            SetObjectParam(load->object, kObjAlpha, 0, 0);
        }
    }
}

void CLevel08_Indeez::OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    GameScene::OnAfterDrawContactObject(holder, contactId);
    if (!contactId)
        return;
    const std::u16string& id = *contactId;
    // The level's own effects are drawn straight after the contact they belong to, which puts them
    // over it and under whatever is drawn later. The first overlay is left out as soon as
    // give_detonator is no longer 0.
    if (id == kCoIm00) {
        if (Event(u"give_detonator") == 0)
            DrawAnyObject(holder, m_own[kOverlayA]);
    } else if (id == kCoCauldron) {
        DrawAnyObject(holder, m_own[kHerbs]);
    } else if (id == kCoFirePlace) {
        DrawAnyObject(holder, m_own[kFire]);
    } else if (id == kCoHammer || id == kCoTree || id == kCoSpade) {
        DrawAnyObject(holder, m_own[kSmoke]);
    } else if (id == kCoTransmitter) {
        DrawAnyObject(holder, m_own[kSpark1]);
        DrawAnyObject(holder, m_own[kSpark2]);
    }
}

// ---- Fire and stand ----

void CLevel08_Indeez::StartStand() {
    SetInteractive(false);
    if (Event(u"flame_state") == 1)
        Say(Event(u"take_trava") == 0 ? u"id_dlg_drop_drova" : u"id_dlg_drop_drova_alt", 2500);
}

void CLevel08_Indeez::LightFire() {
    m_fireLit = 1;
    m_fireGrowthStart = -1;
    if (ParticleSystem2d* fire = Particles(kFire)) {
        // The alpha is set to 0 before the start so that the fire fades in instead of appearing at
        // full strength. The two flame contacts fade in even if the particle effect is absent.
        fire->SetAlpha(0);
        fire->SetDuration(-1);
        fire->Start(-1);
        fire->FadeTo(255, 1000);
    }
    SetObjectParam(Contact(kCoFlame), kObjFadeTo, 255, 2500);
    SetObjectParam(Contact(kCoFlameDouble), kObjFadeTo, 255, 2500);
}

void CLevel08_Indeez::UpdateFlameLoop() {
    const EAniObject* flame = ContactObject(kCoFlame);
    // The flame plays once at a time and is started again when it has stopped. Only the first
    // flame is checked, and both are restarted together to keep them in step.
    if (!flame || flame->IsPlaying())
        return;
    SetObjectParam(Contact(kCoFlame), kObjPlay, 0, 1);
    SetObjectParam(Contact(kCoFlameDouble), kObjPlay, 0, 1);
}

// ---- The cauldron ----

bool CLevel08_Indeez::UpdateSorrel(std::uint32_t now) {
    CScreenItem* sorrel = FindItemById(kItemSorrel, -1, false);
    // Without the item the handle is -1, but the steps still advance by time, so the script comes
    // to its end.
    const int object = sorrel ? sorrel->object : -1;
    if (m_sorrelStep == 0) {
        m_stepStart = -1;
        m_sorrelStep = 1;
        SetObjectParam(Contact(kCoCauldronFront), kObjVisible, 1, 0);
        SetObjectParam(object, kObjOrientation, 1, 0);
        SetObjectParam(object, kObjPlay, 2, 0);
        SetObjectParamF(object, kObjPosition, 542.0f, 300.0f);
        Cue(kCueThrowIn);
        return false;
    }
    if (m_sorrelStep == 1) {
        // -1 means that the clock has not been set. The first call in this step only takes the
        // time, so the fall is measured from here and not from the throw.
        if (m_stepStart == -1) {
            m_stepStart = static_cast<int>(now);
            return false;
        }
        // Milliseconds become seconds: 250 after the start gives t = 0.25. Past the end, t is cut
        // to kSorrelFallSeconds so that the last pose is exact however late the call comes. The
        // next call ends the script.
        float t = static_cast<float>(static_cast<int>(now) - m_stepStart) / 1000.0f;
        if (t > kSorrelFallSeconds) {
            t = kSorrelFallSeconds;
            m_sorrelStep = 2;
        }
        const SorrelPose pose = SorrelPoseAt(t);
        SetObjectParamF(object, kObjPosition, pose.position.x, pose.position.y);
        SetObjectParamF(object, kObjRotation, pose.rotation, 0.0f);
        SetObjectParam(object, kObjPlay, 2, 0);
        return false;
    }
    m_sorrelStep = 3;
    return true;
}

// -1 when the herbs' script does not apply, else 0 going on, 1 ended.
int CLevel08_Indeez::UpdateHerbs() {
    ParticleSystem2d* herbs = Particles(kHerbs);
    if (!herbs) {
        // Without the effect the herbs are in at once, so the brew stays reachable.
        SetEvent(u"use_trava", 2);
        return 1;
    }
    // The herbs are over when no particle is left. Step 1 first waits for one to appear, because
    // the count is also 0 just after the start and would end the script at once.
    if (m_herbDropStep == 0 && !herbs->IsRunning()) {
        SetObjectParam(Contact(kCoCauldronFront), kObjVisible, 1, 0);
        herbs->Start(2000);
        m_herbDropStep = 1;
        Cue(kCueThrowIn);
    } else if (m_herbDropStep == 1 && herbs->GetLiveCount() > 0) {
        m_herbDropStep = 2;
    } else if (m_herbDropStep == 2 && herbs->GetLiveCount() == 0) {
        SetEvent(u"use_trava", 2);
        return 1;
    }
    return 0;
}

bool CLevel08_Indeez::UpdateBucket(std::uint32_t now) {
    const int bucket = Contact(kCoBucket);
    // A missing bucket is treated like one that has finished pouring: use_vedro becomes 2, and the
    // brew does not wait for it.
    if (bucket == -1 || m_bucketPourStep == 2) {
        SetObjectParam(bucket, kObjVisible, 0, 0);
        SetEvent(u"use_vedro", 2);
        return true;
    }
    if (m_bucketPourStep == 0) {
        SetObjectParam(bucket, kObjVisible, 1, 0);
        m_bucketPourStep = 1;
        m_stepStart = static_cast<int>(now);
        Cue(kCuePourWater);
        Cue(kCueBucketUsed);
        return false;
    }
    // t is the share of the pouring time that has passed, so half of kBucketPourMs gives 0.5. It
    // is held at 1 for the last tilt, and the call after that hides the bucket.
    float t = static_cast<float>(static_cast<int>(now) - m_stepStart) / static_cast<float>(kBucketPourMs);
    if (t > 1.0f) {
        t = 1.0f;
        m_bucketPourStep = 2;
    }
    SetObjectParamF(bucket, kObjRotation, BucketTilt(t), 0.0f);
    return false;
}

bool CLevel08_Indeez::UpdateLadle(std::uint32_t now) {
    const int ladle = Contact(kCoLadle);
    EAniObject* object = GetAniObject(ladle);
    // If the object is absent, the script goes straight to step 4, the value at which
    // UpdateContactObjectAction no longer calls it.
    if (!object || m_ladleStep == 3) {
        SetObjectParam(ladle, kObjVisible, 0, 0);
        m_ladleStep = 4;
        return true;
    }
    if (m_ladleStep == 0) {
        object->SetVisible(true);
        m_ladleStep = 1;
        object->MoveTo(524.0f, 366.0f, 500);
        Cue(kCueLadle);
        Cue(kCueCauldronSet);
    } else if (m_ladleStep == 1 && !object->IsMoving()) {
        // The second move begins only when the first has ended. The time taken here makes
        // LadleTilt count from the start of this second move.
        m_ladleStep = 2;
        object->MoveTo(540.0f, 344.0f, 500);
        m_stepStart = static_cast<int>(now);
    } else if (m_ladleStep == 2) {
        if (!object->IsMoving())
            m_ladleStep = 3;
        object->SetRotation(LadleTilt(static_cast<int>(now) - m_stepStart));
    }
    return false;
}

// ---- The brew ----

void CLevel08_Indeez::StartBrewing() {
    m_brewSteamRunning = 1;
    if (ParticleSystem2d* steam = Particles(kSteam)) {
        // An earlier run of the steam is stopped before its settings are changed. The angles are
        // in radians and form a fan of 22.5 degrees around -90, from -101.25 to -78.75.
        steam->StopEmitting(true);
        steam->SetPosition(537.0f, 392.0f);
        steam->SetRate(30);
        steam->SetColor(0xFFFFFFFFu, true);
        steam->SetAlphas(63, 95, 0);
        steam->SetUniformScale(1.3f);
        steam->SetAngleRange(-1.7671458f, -1.3744467f, false);
        steam->SetSpeedRange(50, 70);
        steam->SetScaleRange(1.2f, 1.7f);
        steam->SetLifeRange(1180, 2500);
        steam->SetDuration(1000);
        steam->Start(-1);
    }
    // The cursor, the panel buttons and input are all switched off for the length of the steam.
    // UpdateBrewEnd switches the three on again.
    SetCursorVisible(false);
    SetPanelButtons(false);
    SetInteractive(false);
    Cue(kCueBrewReady);
}

void CLevel08_Indeez::UpdateBrewEnd() {
    if (m_brewSteamRunning != 1)
        return;
    // An absent steam effect counts as one that has ended.
    const ParticleSystem2d* steam = Particles(kSteam);
    // The steam must have stopped and its last particles must be gone, so the dialogue does not
    // begin over steam that is still fading.
    if (steam && (steam->IsRunning() || steam->GetLiveCount() > 0))
        return;
    m_brewSteamRunning = 0;
    SetInteractive(true);
    SetPanelButtons(true);
    SetCursorVisible(true);
    Say(u"id_dlg_zelye_is_ready", 700);
}

// ---- Character, spirit and dog ----

void CLevel08_Indeez::UpdateRoomSequences(std::uint32_t now) {
    // The character is looked at before the spirit. Animation 1, started by UpdateSpirit, is
    // therefore first checked for its end on the next update.
    UpdateBrewEnd();
    UpdateCharacterIdle();
    UpdateSpirit();
    UpdateFlameLoop();
    UpdateWellRewind(now);
    UpdateSawStrokes();
    UpdateDog(now);
}

void CLevel08_Indeez::UpdateCharacterIdle() {
    EAniObject* indeez = ContactObject(kCoIndeez);
    // Only a finished animation 1 leads on to animation 2. After that the current animation is no
    // longer 1, so later updates do not start it over.
    if (!indeez || indeez->IsPlaying() || indeez->GetCurrentAnimation() != 1)
        return;
    indeez->SetFps(10.0f);
    indeez->PlayAnimation(2, -1);
}

void CLevel08_Indeez::StartSpirit() {
    const int spirit = Contact(kCoSpirit);
    SetObjectParam(spirit, kObjVisible, 1, 0);
    SetObjectParam(spirit, kObjPlay, 0, 1);
    SetObjectParam(m_own[kOverlayB], kObjFadeTo, 136, 1900);
    // The value 2555 is neither the 1 that starts the spirit nor the 2 that UpdateSpirit waits
    // for, so both stay quiet until the drum's action is done.
    SetEvent(u"lovez_to_kruk", 2555);
    Hide(true);
    Cue(kCueSpirit);
}

void CLevel08_Indeez::UpdateSpirit() {
    // say_after_duh makes the ending run once. The value 2 alone is not enough: the spirit's
    // animation must have stopped as well.
    if (Event(u"say_after_duh") != 0 || Event(u"lovez_to_kruk") != 2)
        return;
    // An absent spirit counts as one whose flight has ended.
    const EAniObject* spirit = ContactObject(kCoSpirit);
    if (spirit && spirit->IsPlaying())
        return;
    Show();
    SetEvent(u"say_after_duh", 1);
    SetObjectParam(m_own[kOverlayB], kObjFadeTo, 0, 500);
    Say(u"id_dlg_say_after_duh", 500);
    SetInventoryOpen(false, false, false, 0, -1);
    if (EAniObject* indeez = ContactObject(kCoIndeez)) {
        indeez->SetFps(14.0f);
        // The last frame is held so that the character keeps its pose until UpdateCharacterIdle
        // changes to animation 2.
        indeez->SetHoldLastFrame(true);
        indeez->PlayAnimation(1, 1);
    }
}

void CLevel08_Indeez::StartDogHealing() {
    // The event goes from 1 to 2 here and to 3 when UpdateDog has finished, so using another
    // contact in the meantime does not restart the healing.
    SetEvent(u"give_detonator", 2);
    m_dogPhase = 1;
    // The sorrel, the bucket, the ladle and the dog share this one clock. Each script sets it for
    // itself, which relies on only one of them being timed at once.
    m_stepStart = -1;
    Hide(true);
}

void CLevel08_Indeez::UpdateDog(std::uint32_t now) {
    // The two dogs and their shadows cross over in the same 1000. The good ones are made visible
    // with alpha 0 before their fade, or they would show at full strength from the start.
    if (m_dogPhase == 1) {
        Cue(kCueDogHealed);
        SetObjectParam(Contact(kCoDogShadowBad), kObjFadeTo, 0, 1000);
        SetObjectParam(Contact(kCoDogBad), kObjFadeTo, 0, 1000);
        const int good = Contact(kCoDogGood);
        SetObjectParam(good, kObjVisible, 1, 0);
        SetObjectParam(good, kObjPlay, 0, -1);
        SetObjectParam(good, kObjAlpha, 0, 0);
        SetObjectParam(good, kObjFadeTo, 255, 1000);
        const int shadow = Contact(kCoDogShadowGood);
        SetObjectParam(shadow, kObjVisible, 1, 0);
        SetObjectParam(shadow, kObjAlpha, 0, 0);
        SetObjectParam(shadow, kObjFadeTo, 255, 1000);
        m_dogPhase = 2;
        m_stepStart = -1;
    } else if (m_dogPhase == 2) {
        if (m_stepStart == -1) {
            // The first call of this phase only takes the time. The wait must be longer than 1000:
            // with a start at 5000, a call at 6000 still waits and one at 6001 goes on, when the
            // fades have had their full time.
            m_stepStart = static_cast<int>(now);
        } else if (static_cast<int>(now) - m_stepStart > 1000) {
            m_dogPhase = 3;
            m_stepStart = -1;
        }
    } else if (m_dogPhase == 3) {
        // Phase 4 has no branch, so the method does nothing from then on. The dialogue, the final
        // event value and the return of what was hidden happen in this one call.
        m_dogPhase = 4;
        Say(u"id_dlg_indeez_gogo");
        SetEvent(u"give_detonator", 3);
        Show();
    }
}
