// The dynamite timer: the dial hand, four wires cut in their dial windows, sparks and ticks.
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level03/Level03Names.h"
#include "game/levels/level03/Level03Scene.h"

#include <algorithm>

using namespace level03;

// Builds the timer's objects. The order of creation does not decide the picture, since
// DrawDynamiteTimer names its own order. Without a particle system the spark setup is skipped and
// the method still returns true.
bool Level003Scene::LoadDynamiteTimer() {
    m_sparks = AddParticleSystem(u"particles/ps_button_in_tnt.xml");
    if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks)) {
        sparks->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        sparks->SetRate(16);
        sparks->SetColor(0xFFFFE500u, true);
        sparks->SetScaleRange(1.0f, 1.0f);
        sparks->SetSpeedRange(10, 21);
        sparks->SetLifeRange(300, 900);
        sparks->SetDuration(-1);
        m_sparksRunning = 1;
    }
    m_timerBack = AddAniObject(u"levels/level03_bank/tnt/back.xml");
    // Looping over the members' addresses gives the hand and the regulator the same setup, and the
    // address picks the file. The hand's current frame later stands for its place on the dial: the
    // tick sounds and TimerPress both read it.
    for (int* endless : {&m_dialHand, &m_regulator}) {
        *endless = AddAniObject(endless == &m_dialHand ? u"levels/level03_bank/tnt/strelka.xml"
                                                       : u"levels/level03_bank/tnt/reg.xml");
        AddToUpdateList(*endless);
        SetObjectParam(*endless, kObjHoldLastFrame, 1, 0);
        SetObjectParam(*endless, kObjPlay, 0, -1);
    }
    for (int wire = 0; wire < kWireCount; ++wire) {
        // One digit is added to the stem, so wire 2 loads provod2.xml; this form holds for indices
        // 0 to 9.
        std::u16string name = u"levels/level03_bank/tnt/provod";
        name += static_cast<char16_t>(u'0' + wire);
        name += u".xml";
        m_wires[At(wire)] = AddAniObject(name);
    }
    m_alarmClock = AddAniObject(u"levels/level03_bank/tnt/budilnik.xml");
    m_wireHighlight = AddAniObject(u"levels/level03_bank/tnt/provod_select.xml");
    SetObjectParam(m_wireHighlight, kObjVisible, 0, 0);
    m_timerMask = AddAniObject(u"levels/level03_bank/tnt/mask_for_timer.xml");
    return true;
}

// Draws back to front: the mask comes after the hand, wires and highlight, while the sparks,
// dialogue, help and screen frame lie above it.
void Level003Scene::DrawDynamiteTimer(const SpriteHolder& holder) {
    for (const int object :
         {m_timerBack, m_dialHand, m_regulator, m_wires[0], m_wires[1], m_wires[2], m_wires[3], m_alarmClock})
        DrawObject(holder, object);
    EAniObject* highlight = GetAniObject(m_wireHighlight);
    if (m_timerState == kTimerIntro && highlight) {
        // One highlight object serves all four wires in the intro. It is switched on, drawn once
        // per wire, then given its old visibility back so that the hover logic finds it as it left
        // it.
        const bool visible = highlight->IsVisible();
        highlight->SetVisible(true);
        for (int wire = 0; wire < kWireCount; ++wire) {
            highlight->PlayAnimation(wire, -1);
            highlight->SetPositionVector(WireHighlightPoint(wire));
            DrawObject(holder, m_wireHighlight);
        }
        highlight->SetVisible(visible);
    } else if (m_timerState == kTimerRunning || m_timerState == kTimerFailed) {
        // Here the highlight is drawn once, where UpdateDynamiteTimer last put it. A defused timer
        // takes neither branch and shows no highlight.
        DrawObject(holder, m_wireHighlight);
    }
    DrawObject(holder, m_timerMask);
    DrawObject(holder, m_sparks);
    EQelDialogScene::Render(holder);
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
}

void Level003Scene::UpdateTickSound(int frame, int frameCount) {
    const int tick = m_ticks.Arrive(frame, frameCount, m_timerState == kTimerRunning);
    if (tick == 1)
        Cue(kCueTick1);
    else if (tick == 2)
        Cue(kCueTick2);
}

// Moves the sparks to a wire's point and starts them. Callers pass m_wiresCut, the next wire to
// cut; TimerPress and TimerSkip first make sure that a wire is left.
void Level003Scene::StartSparksAt(int index) {
    if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks)) {
        sparks->SetPositionVector(SparkPoint(index));
        sparks->SetDuration(-1);
        sparks->Start(-1);
    }
    m_sparksRunning = 1;
}

void Level003Scene::UpdateDynamiteTimer(std::uint32_t now) {
    EQelDialogScene::UpdateDialog(now);
    if (EAniObject* hand = GetAniObject(m_dialHand))
        UpdateTickSound(hand->GetCurrentFrame(), hand->GetFrameCount());
    UpdateObject(now, m_sparks);
    // Signed, because -1 marks a start time that is not yet set.
    const int time = static_cast<int>(now);

    // Sparks come in bursts. One frame notes the start and draws a length, and the emitter is
    // started with 290 less than that. With a length of 1000 begun at 5000, the emitter gets 710,
    // the first frame after 6000 clears the start, and the frame after that begins a new burst.
    if (m_sparksRunning == 1 && (m_timerState == kTimerRunning || m_timerState == kTimerFailed)) {
        if (m_burstStart == -1) {
            m_burstStart = time;
            m_burstLength = BurstLength(RandomInt());
            if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks))
                sparks->Start(m_burstLength - 290);
        } else if (time - m_burstStart > m_burstLength) {
            m_burstStart = -1;
        }
    }

    if (m_timerState == kTimerIntro) {
        // The first intro frame only notes its time, so the fade is measured from there. At 2000
        // ms the intro still runs; at 2001 the timer starts.
        if (m_stepStart == -1) {
            m_stepStart = time;
            return;
        }
        SetObjectParam(m_wireHighlight, kObjAlpha, IntroAlpha(time - m_stepStart), 0);
        if (time - m_stepStart > 2000) {
            m_timerState = kTimerRunning;
            StartSparksAt(m_wiresCut);
        }
        return;
    }
    // Hover, cursor and pulse belong to a running timer, so after a wrong cut the highlight keeps
    // its last look.
    if (m_timerState != kTimerRunning)
        return;

    bool hit = false;
    EAniObject* highlight = GetAniObject(m_wireHighlight);
    // Cut wires are left out: with two cut, wires 2 and 3 are tested. There is no break, so if two
    // boxes held the pointer the later wire would win.
    for (int wire = m_wiresCut; wire < kWireCount; ++wire) {
        if (!WireCutBox(wire).Holds(m_mouseX, m_mouseY))
            continue;
        hit = true;
        if (highlight) {
            highlight->SetVisible(true);
            highlight->PlayAnimation(wire, -1);
            highlight->SetPositionVector(WireHighlightPoint(wire));
        }
    }
    if (!hit) {
        if (!GetInGameMenu().IsOpen()) {
            SetCursorKind(0);
            SetCursorFps(4);
            StopTimer(m_pulseTimer);
            if (highlight)
                highlight->SetVisible(false);
        }
    } else if (!IsTimerRunning(m_pulseTimer)) {
        // Started only when idle; a restart on each hovered frame would hold the pulse at its
        // beginning.
        StartTimer(m_pulseTimer, 1000, true);
    }
    if (highlight)
        highlight->SetAlpha(PulseAlpha(GetTimerProgress(m_pulseTimer)));
}

// Pausing keeps the current frame, so the hand stays where it stood at the cut.
void Level003Scene::FreezeHand() {
    if (EAniObject* hand = GetAniObject(m_dialHand))
        hand->Pause();
}

// Plays the wire's animation 1; a wrong cut plays animation 0 instead. Counting the wire in
// m_wiresCut is left to the caller.
void Level003Scene::CutWire(int wire) {
    SetObjectParam(m_wires[At(wire)], kObjPlay, 1, -1);
}

// Ends the game as won. The new state also makes TimerPress return early and stops new spark
// bursts, which need the running or failed state.
void Level003Scene::Defuse() {
    if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks))
        sparks->StopEmitting(true);
    if (EAniObject* regulator = GetAniObject(m_regulator))
        regulator->Stop();
    FreezeHand();
    m_timerState = kTimerDefused;
    m_stepStart = -1;
    EMinigameHelpScene::ResetHint();
    Say(u"id_tnt_good1");
}

int Level003Scene::TimerPress(int x, int y, int) {
    if (m_timerState != kTimerRunning)
        return 0;
    EAniObject* hand = GetAniObject(m_dialHand);
    const int frame = hand ? hand->GetCurrentFrame() : -1;
    // Wires go in order, so the press is judged against the first uncut one. A frame of -1 stands
    // for a missing hand.
    const int wire = m_wiresCut;
    switch (ClassifyCut(wire, frame, x, y)) {
    case Cut::Right:
        CutWire(wire);
        if (hand)
            hand->SetFps(RaisedFps(hand->GetFps()));
        m_wiresCut = wire + 1;
        Cue(kCueWireCut);
        // Wires 0 to 2 pass the sparks on to the next wire; wire 3 is the last, so it defuses.
        if (wire < 3) {
            StartSparksAt(m_wiresCut);
        } else {
            m_sparksRunning = 0;
            Defuse();
        }
        break;
    case Cut::Wrong: {
        // m_wiresCut does not advance here, so after RestartTimerAfterError the player faces the
        // same wire again.
        SetObjectParam(m_wires[At(wire)], kObjPlay, 0, -1);
        FreezeHand();
        m_timerState = kTimerFailed;
        static constexpr const char16_t* kErrors[3] = {u"id_tnt_error1", u"id_tnt_error2", u"id_tnt_error3"};
        Say(kErrors[RandomInt() % 3]);
        break;
    }
    case Cut::Nothing:
        break;
    }
    return 0;
}

void Level003Scene::RestartTimerAfterError() {
    // A paused play would resume where it stood; the hand starts over from the top instead.
    if (EAniObject* hand = GetAniObject(m_dialHand)) {
        hand->Stop();
        hand->PlayAnimation(0, -1);
    }
    m_timerState = kTimerRunning;
    StartSparksAt(m_wiresCut);
}

int Level003Scene::TimerSkip(float amount) {
    if (m_timerState != kTimerRunning)
        return -1;
    // Capped at the wire count: with 3 cut and 2 more granted, the result is 4.
    m_wiresCut = std::min(kWireCount, m_wiresCut + WiresForSkip(amount));
    if (m_wiresCut < kWireCount)
        StartSparksAt(m_wiresCut);
    for (int wire = 0; wire < m_wiresCut; ++wire)
        CutWire(wire);
    if (m_wiresCut == kWireCount) {
        if (EAniObject* regulator = GetAniObject(m_regulator))
            regulator->Stop();
        if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks))
            sparks->StopEmitting(true);
        FreezeHand();
        m_timerState = kTimerDefused;
        m_stepStart = -1;
        EMinigameHelpScene::ResetHint();
        Say(u"id_tnt_good1");
        EMinigameHelpScene::ResetHint();
    } else {
        EMinigameHelpScene::StartHintCharge();
    }
    return -1;
}
