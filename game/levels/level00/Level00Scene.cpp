/*
 * Runs the excavation prologue, from its comics and tutorial through the policeman and transmitter
 * episodes to the portal that leads to the next scene. Progress is kept partly in named event
 * values and partly in phase members. Update watches for animations, fades and pauses to end,
 * while the dialogue, comics and item callbacks move the same values on, so a step is often begun
 * in one method and finished in another. The portal sequence starts once the items are collected
 * and the item dialogue has been reached, and it then takes over drawing and input.
 */
#include "game/levels/level00/Level00Scene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/EventList.h"
#include "engine/scene/AdditivePass.h"
#include "engine/scene/AviObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level00/Level00Layout.h"
#include "game/levels/level00/Level00Paths.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr const char16_t* kCueClick = u"клик на кнопку";
constexpr const char16_t* kCueAround = u"sound_around";
constexpr const char16_t* kCueTransmitter = u"sound_transmitter";
constexpr const char16_t* kCueMoveRukzak = u"sound_move_rukzak";
constexpr const char16_t* kCueSwap = u"sound_swap_transmitters";
constexpr const char16_t* kCueElectric = u"sound_electric";
constexpr const char16_t* kCueLighting = u"sound_lighting";
constexpr const char16_t* kCueTimeTunnel = u"sound_time_tunnel";
constexpr const char16_t* kCueFlash = u"звук вспышки";
constexpr const char16_t* kCueDischarge = u"звук большого разряда";
constexpr const char16_t* kCueWater = u"стакан с водой на мента";

// The cues in the order Init registers them.
constexpr SoundCueRow kCues[] = {
    {kCueClick, u"sounds/01/smm_001.ogg", 0},
    {kCueAround, u"sounds/01/s1_000.ogg", kCueEffects | kCueLoop | kCueAutoplay | kCueStream},
    {kCueTransmitter, u"sounds/01/sg_025.ogg", kCueAutoplay | kCueRepeatLong},
    {kCueMoveRukzak, u"sounds/01/sg_007.ogg", 0},
    {kCueSwap, u"sounds/01/sg_007.ogg", 0},
    {kCueElectric, u"sounds/01/sg_026.ogg", kCueRepeatShort},
    {kCueLighting, u"sounds/01/sg_030.ogg", 0},
    {kCueTimeTunnel, u"sounds/01/sr_001.ogg", 0},
    {kCueFlash, u"sounds/01/sr_002.ogg", 0},
    {kCueDischarge, u"sounds/01/sg_021.ogg", 0},
    {kCueWater, u"sounds/01/sg_009.ogg", 0},
};

constexpr const char16_t* kClipFile = u"data/video/portal.avi";
constexpr const char16_t* kBlackPoint = u"interface1/black_point.xml";
constexpr const char16_t* kWhitePoint = u"interface1/white_point.xml";
constexpr const char16_t* kDarkPlace = u"levels/level00_raskopki21/room/dark_place.xml";
constexpr const char16_t* kSparksFile = u"particles/ps_electric.xml";
constexpr const char16_t* kStarsFile = u"particles/ps_fly_star.xml";

// These two tables are indexed together with m_darkPlaces, so the three must keep the same length
// and order.
constexpr PointF kDarkPlaceAt[3] = {{261.0f, 224.0f}, {937.0f, 160.0f}, {460.0f, 670.0f}};
constexpr int kDarkPlacePulseMs[3] = {200, 300, 400};
constexpr PointF kPortalCentre{542.0f, 300.0f};
constexpr float kFullTurn = 6.283185f;

// The policeman's poses, hidden all together when the heroine has gone through the portal.
constexpr const char16_t* kCopObjects[] = {
    u"cobj_cop",       u"cobj_cop_front",      u"cobj_cop_water",      u"cobj_cop_back", u"cobj_cop_transmitter",
    u"cobj_cop_foots", u"cobj_cop_foots_back", u"cobj_cop_table_front"};

// (delay << 16) | duration, as the fade and pulse commands take their time.
constexpr int Packed(int delayMs, int durationMs) {
    // Packed(500, 550) is 500 * 65536 + 550 = 32768550: wait 500 ms, then take 550. The duration
    // must stay below 65536 or it would spill into the delay.
    return (delayMs << 16) | durationMs;
}

// x in the low half, y in the high half, as the move command takes its target.
int PackedPoint(int x, int y) {
    // The mask keeps a negative x from filling the high half with ones, and y is made unsigned
    // before the shift. (1024, 128) gives 128 * 65536 + 1024 = 8389632.
    return static_cast<int>((static_cast<std::uint32_t>(x) & 0xFFFFu) | (static_cast<std::uint32_t>(y) << 16));
}

bool Is(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

} // namespace

CLevel00_Raskopki21::CLevel00_Raskopki21() {
    // The prologue keeps its own default unless the game object names a stage.
    TakeStartStage(true);
}

CLevel00_Raskopki21::~CLevel00_Raskopki21() = default;

// Gives -1 when there is no such object, which callers test before they read "not playing" or "not
// fading" as a finished step.
int CLevel00_Raskopki21::Object(const char16_t* contactId) {
    return FindObjectByName(contactId, nullptr);
}

bool CLevel00_Raskopki21::IsPlaying(const char16_t* contactId) {
    return IsObjectPlaying(Object(contactId));
}

bool CLevel00_Raskopki21::IsFading(const char16_t* contactId) {
    return IsObjectFading(Object(contactId));
}

void CLevel00_Raskopki21::FadeObject(const char16_t* contactId, int alpha, int delayMs, int durationMs) {
    SetObjectParam(Object(contactId), kObjFadeTo, alpha, Packed(delayMs, durationMs));
}

void CLevel00_Raskopki21::PlayObject(const char16_t* contactId, int animation, int loops) {
    SetObjectParam(Object(contactId), kObjPlay, animation, loops);
}

// Used while the script is in charge. The menu button is enabled after the panel's buttons are
// switched off, so the player can still reach the menu.
void CLevel00_Raskopki21::LockForScript() {
    SetInteractive(false);
    InterfacePanelScene::SetButtonsEnabled(false, true);
    InterfacePanelScene::EnableMainMenuButton(true);
}

// ---- Init ----

bool CLevel00_Raskopki21::Init() {
    // The steps below look up objects by name, so nothing is set up when the resources fail to
    // load.
    if (!LoadDialogResources(kParamFile))
        return false;

    EQelDialogScene::SetDialogMode(0, true);
    EQelDialogScene::ClearPersonPositions();
    EQelDialogScene::AddPersonPosition({168.0f, 481.0f});
    EQelDialogScene::AddPersonPosition({280.0f, 157.0f});

    if (!IsIntroSuppressed() && m_stage == kComicsStage) {
        SetInteractive(false);
        ComicsScene::PlayComicsList({u"id_comics_start", u"id_comics_get_letter_and_fly", u"id_comics_bus"}, true);
    }

    // The first crossing starts from wherever the object stands. UpdateAmbience starts the later
    // ones from the left, with the row's second time.
    for (const level00::DriftRow& row : level00::kDriftRows)
        SetObjectParam(Object(row.id), kObjMoveTo, PackedPoint(1024, row.y), row.firstMs);
    PlayObject(u"spr_ani_00", 0, 1);
    SetObjectParam(Object(u"cobj_03"), kObjPulseAlpha, 255, 396);
    // The same value sits one byte higher for cobj_02 than for cobj_03. UpdateAmbience gives both
    // commands again with the same numbers, so change them in both places.
    SetObjectParam(Object(u"cobj_02"), kObjPulseAlpha, 255 << 8, 396);
    for (const char16_t* id :
         {u"cobj_cop_front", u"cobj_cop_water", u"cobj_cop_foots_back", u"cobj_cop_back", u"cobj_cop_transmitter"})
        SetObjectParam(Object(id), kObjAlpha, 0, 0);

    // The places start invisible and get their pulse in OnAllItemsCollected. A handle whose object
    // is missing is still stored, and its setup is skipped.
    for (std::size_t i = 0; i < m_darkPlaces.size(); ++i) {
        m_darkPlaces[i] = AddAniObject(kDarkPlace);
        if (EAniObject* place = GetAniObject(m_darkPlaces[i])) {
            place->SetAlpha(0);
            place->SetScale(8.0f, 8.0f);
            place->SetOrientation(EAniObject::kOrientCentre);
            place->SetPositionVector(kDarkPlaceAt[i]);
        }
    }
    // One black sheet serves both the teleport fade and the portal, so the teleport sets its alpha
    // back to 0 when it is done.
    m_blackScreen = AddAniObject(kBlackPoint);
    if (EAniObject* black = GetAniObject(m_blackScreen)) {
        black->SetScale(1024.0f, 768.0f);
        black->SetAlpha(0);
    }
    for (int* bar : {&m_topBar, &m_bottomBar}) {
        *bar = AddAniObject(kBlackPoint);
        if (EAniObject* object = GetAniObject(*bar)) {
            object->SetScale(1024.0f, 128.0f);
            // The bars get their positions and are shown when the portal's dialogue wait ends.
            object->SetVisible(false);
        }
    }
    m_whiteScreen = AddAniObject(kWhitePoint);
    if (EAniObject* white = GetAniObject(m_whiteScreen)) {
        white->SetScale(1024.0f, 768.0f);
        white->SetAlpha(0);
    }

    m_tutorial.Init();
    m_tutorial.SetStepRects(level00::TutorialStepRects());
    // These are the three events that OnEvent handles for the tutorial; a new one needs a
    // subscription here as well as a case there.
    for (const int code : {CTutorialScene::kEventFinished, CTutorialScene::kEventNo, CTutorialScene::kEventYes})
        m_tutorial.Subscribe(code, this);

    // The sparks are set up here but started by the portal's first phase. Their position is
    // temporary too: UpdateSparkFlicker moves them about every 100 ms.
    m_sparks = AddParticleSystem(kSparksFile);
    if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks)) {
        sparks->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        sparks->SetPositionVector(kPortalCentre);
        sparks->SetRate(37);
        sparks->SetColor(0xFFFFFFFFu, true);
        for (const std::uint32_t color : {0x091849u, 0x113564u, 0x185971u, 0x1F7F7Eu})
            sparks->AddColor(color);
        sparks->SetScaleRange(0.3f, 0.4f);
        sparks->SetSpeedRange(0, 0);
        sparks->SetSpinRange(0.0f, 0.0f);
        sparks->SetOrientation(EAniObject::kOrientTopLeft);
        sparks->SetPivotOffset(87.0f, 12.0f, true);
        sparks->SetRotationRange(0.0f, kFullTurn);
        sparks->SetLifeRange(1300, 2400);
        sparks->SetDuration(-1);
    }
    m_stars = AddParticleSystem(kStarsFile);
    if (ParticleSystem2d* stars = GetParticleSystem(m_stars)) {
        stars->SetPositionVector(kPortalCentre);
        stars->SetRate(15);
        stars->SetColor(0xFFFFFFu, false);
        stars->SetScaleRange(1.0f, 1.0f);
        stars->SetSpeedRange(120, 220);
        stars->SetSpinRange(0.0f, 0.0f);
        stars->SetAngleRange(0.0f, kFullTurn, true);
        stars->SetRotationRange(0.0f, kFullTurn);
        stars->SetLifeRange(4300, 4400);
        stars->SetDuration(-1);
        stars->SetAlphas(0, 170, 170);
    }

    if (!IsIntroSuppressed()) {
        if (EGame* game = GetGame()) {
            EGameDialogSystem& gameStore = game->GetDialogSystem();
            gameStore.SetEventValue(u"open_bookmarks_state", 1);
            DnevnikScene::OpenTabPages(2, 2, &gameStore, false);
            DnevnikScene::OpenTabPages(0, 2, &gameStore, true);
        }
        // The marker is set for both ways of starting. In the room the first Update uses it; on
        // the comics stage it waits for the comics to end and the screen to be entered.
        m_startMarker = kMarkerStartDialogue;
        StartAutoSave();
    }

    RegisterCues(kCues);
    return true;
}

// ---- Frame ----

void CLevel00_Raskopki21::Update(std::uint32_t now) {
    TickAutoSave(now, BeginFrame());
    UpdateObject(now, m_clip);
    m_tutorial.Update(now);
    // The restart waits until the tutorial is idle, and the flag is cleared first so that the
    // question is asked once.
    if (m_askTutorialAgain && m_tutorial.GetState() == CTutorialScene::kStateIdle) {
        m_askTutorialAgain = false;
        m_tutorial.Start();
        InterfacePanelScene::SetHintSpeed(kTutorialHintSpeed);
        LockForScript();
    }

    if (!m_ambienceStarted) {
        Cue(kCueAround);
        m_ambienceStarted = true;
    }
    // Started in the room, the first frame says the start dialogue; after the start comics their
    // end's screen entry does, once the room is shown.
    if (m_startMarker == kMarkerStartDialogue && m_stage != kComicsStage) {
        m_startMarker = kMarkerIdle;
        Say(u"id_dlg_start_dialog");
        SetEvent(u"after_start_comics", 1);
    }
    // after_start_comics is 1 while the start dialogue is due or running, 2 when it has ended and
    // 3 once the tutorial has begun. The tutorial waits for more than a second: a dialogue that
    // ended at 5000 lets it start on the first frame after 6000. An end time of -1 means no such
    // end was seen.
    if (Event(u"after_start_comics") == 2 && m_startDialogueEnd != -1 &&
        static_cast<int>(now) - m_startDialogueEnd > 1000) {
        SetEvent(u"after_start_comics", 3);
        m_tutorial.Start();
        InterfacePanelScene::SetHintSpeed(kTutorialHintSpeed);
    }
    // These objects are drawn as part of the portal, so they are left alone before it. The black
    // sheet is updated outside this test, at the end of the frame, because the teleport fade needs
    // it with no portal running.
    if (m_portalPhase > 0) {
        UpdateObject(now, m_sparks);
        UpdateObject(now, m_whiteScreen);
        for (const int place : m_darkPlaces)
            UpdateObject(now, place);
    }
    UpdateObject(now, m_stars);

    UpdateStage(now, m_stage == kComicsStage);

    UpdatePoliceman();
    UpdateWaterAndTransmitter();
    UpdateAmbience(now);
    UpdateTeleportFade();
    UpdateSparkFlicker(now);
    UpdatePortal(now);

    UpdateObject(now, m_blackScreen);
}

// Steps the policeman's talk. OnContactObjectUsed begins phase 1 with the turn towards the player;
// phase 2 keeps the talking pose while a dialogue runs, phase 3 plays the turn back, and phase 0
// means he can be addressed again. Nothing moves while his front pose is absent.
void CLevel00_Raskopki21::UpdatePoliceman() {
    const int front = Object(u"cobj_cop_front");
    if (front == -1)
        return;
    if (m_copPhase == 1 && !IsObjectPlaying(front)) {
        // The last frame is held so that the pose stays up however long the dialogue runs; the
        // hold is lifted before the turn back.
        SetObjectParam(front, kObjHoldLastFrame, 1, 0);
        SetObjectParam(front, kObjPlay, 1, 1);
        m_copPhase = 2;
    } else if (m_copPhase == 2 && !EQelDialogScene::IsDialogRunning()) {
        SetObjectParam(front, kObjHoldLastFrame, 0, 0);
        SetObjectParam(front, kObjPlay, 2, 1);
        m_copPhase = 3;
    } else if (m_copPhase == 3 && !IsObjectPlaying(front)) {
        // The standing figure comes in over 500 ms, while the front pose waits 300 ms and is gone
        // at 700, so the two overlap and he is not seen to vanish.
        FadeObject(u"cobj_cop", 255, 0, 500);
        PlayObject(u"cobj_cop", 0, -1);
        FadeObject(u"cobj_cop_front", 0, 300, 400);
        PlayObject(u"cobj_cop_front", 3, -1);
        m_copPhase = 0;
    }
}

// Swaps the policeman to his back view by crossfade. The new parts are in after 700 ms; the old
// ones wait 500 and are gone at 1050. UpdateWaterAndTransmitter watches those fades and gives
// control back, since the scene is locked and the cursor hidden here.
void CLevel00_Raskopki21::StartWaterScene() {
    SetInteractive(false);
    ShowCursor(false);
    SetEvent(u"cop_water_state", 2);
    FadeObject(u"cobj_cop_back", 255, 0, 700);
    PlayObject(u"cobj_cop_back", 0, -1);
    FadeObject(u"cobj_cop_water", 0, 500, 550);
    PlayObject(u"cobj_cop_water", 1, -1);
    FadeObject(u"cobj_cop", 0, 500, 550);
    FadeObject(u"cobj_cop_front", 0, 500, 550);
    FadeObject(u"cobj_cop_foots_back", 255, 0, 700);
    PlayObject(u"cobj_cop_foots_back", 0, -1);
    FadeObject(u"cobj_cop_foots", 0, 500, 550);
    PlayObject(u"cobj_cop_foots", 1, -1);
}

// Finishes the steps that end with an animation or a fade. cop_water_state runs from 0 to 1 when
// the water animation starts, 2 when he turns away and 3 when the player has control again;
// OnDialogEnd makes the first move.
void CLevel00_Raskopki21::UpdateWaterAndTransmitter() {
    const bool copDealtWith = Event(u"cop_state") == 1;
    if (copDealtWith && Event(u"cop_water_state") == 1 && Object(u"cobj_cop_water") != -1 &&
        !IsPlaying(u"cobj_cop_water")) {
        // The end of the water animation cuts its dialogue short. OnDialogEnd is then called by
        // hand, finds the state at 1 and starts the water scene, which sets it to 2, so this
        // branch does not run again. The time of 0 matters just for the start dialogue.
        EQelDialogScene::CancelDialog();
        OnDialogEnd(0);
    }
    if (Event(u"cop_water_state") == 2) {
        // The back view is in at 700 ms and the water pose is gone at 1050, so the tutorial moves
        // on shortly before the player can act.
        if (m_tutorial.GetCurrentStep() == 12 && Object(u"cobj_cop_back") != -1 && !IsFading(u"cobj_cop_back"))
            AdvanceTutorialShown();
        if (Object(u"cobj_cop_water") != -1 && !IsFading(u"cobj_cop_water")) {
            SetInteractive(true);
            ShowCursor(true);
            SetEvent(u"cop_water_state", 3);
            SetEvent(u"access_to_logan_transmitter", 2);
            if (EGame* game = GetGame())
                DnevnikScene::RefreshTasks(&game->GetDialogSystem(), &GetEventStore());
        }
    }
    // The value 2 means the policeman's transmitter animation was started by OnDialogEnd. When it
    // stops, the second dialogue is said and the value becomes 3, which makes that dialogue's end
    // begin the fade to black. The cursor comes back for the talk, but interaction is not switched
    // on.
    if (Event(u"transmitter_state") == 1 && copDealtWith && Event(u"dialog_after_change_transmitter") == 2 &&
        Object(u"cobj_cop_transmitter") != -1 && !IsPlaying(u"cobj_cop_transmitter")) {
        ShowCursor(true);
        Say(u"id_dlg_change_transmitter2", 200);
        SetEvent(u"dialog_after_change_transmitter", 3);
        SetEvent(u"access_to_logan_transmitter", 3);
    }
}

void CLevel00_Raskopki21::UpdateAmbience(std::uint32_t now) {
    for (const level00::DriftRow& row : level00::kDriftRows) {
        const int object = Object(row.id);
        if (object == -1 || IsObjectMoving(object))
            continue;
        // A stopped object jumps to x -300 and drifts 1324 pixels to 1024; at 500000 ms that is
        // about 2.6 pixels a second.
        SetObjectParam(object, kObjPosition, -300, row.y);
        SetObjectParam(object, kObjMoveTo, PackedPoint(1024, row.y), row.againMs);
    }
    // The animation is played once at a time so that each restart also renews the two pulses and
    // they stay in step with it.
    if (Object(u"spr_ani_00") != -1 && !IsPlaying(u"spr_ani_00")) {
        PlayObject(u"spr_ani_00", 0, 1);
        SetObjectParam(Object(u"cobj_03"), kObjPulseAlpha, 255, 396);
        SetObjectParam(Object(u"cobj_02"), kObjPulseAlpha, 255 << 8, 396);
    }

    const int bird1 = Object(u"spr_ani_01_bird1");
    const int bird2 = Object(u"spr_ani_01_bird2");
    // A clock of -1 means the birds have not started. The second is mirrored here, once, because
    // it flies round the other way.
    if (m_birdClock == -1) {
        m_birdClock = static_cast<int>(now);
        SetObjectParam(bird1, kObjPlay, 0, 1);
        if (EAniObject* mirrored = GetAniObject(bird2))
            mirrored->SetFlipX(true);
        SetObjectParam(bird2, kObjPlay, 0, 1);
    }
    UpdateObject(now, bird1);
    UpdateObject(now, bird2);
    const float seconds = static_cast<float>(static_cast<int>(now) - m_birdClock) / 1000.0f;
    if (EAniObject* bird = GetAniObject(bird1))
        bird->SetPositionVector(level00::Bird1Point(seconds));
    if (EAniObject* bird = GetAniObject(bird2))
        bird->SetPositionVector(level00::Bird2Point(seconds));
    // The end of the first bird's animation restarts both animations and the shared clock, so both
    // paths begin again from their first points, (580, 30) for bird 1. The second bird's own
    // animation end is not looked at.
    if (bird1 != -1 && !IsObjectPlaying(bird1)) {
        m_birdClock = static_cast<int>(now);
        SetObjectParam(bird1, kObjPlay, 0, 1);
        SetObjectParam(bird2, kObjPlay, 0, 1);
    }
}

// Completes the fade begun by the last transmitter dialogue. The held item is used on the
// policeman while the screen is black, then the black is cleared for the comics. The list is noted
// before they play, because OnComicsEnd tells the two sets apart by it, and the phase is moved on
// so that this runs once.
void CLevel00_Raskopki21::UpdateTeleportFade() {
    if (m_fadePhase != kFadeToBlack || IsObjectFading(m_blackScreen))
        return;
    UseHeldItemOn(u"cobj_cop");
    m_fadePhase = kFadeDone;
    SetObjectParam(m_blackScreen, kObjAlpha, 0, 0);
    m_stage = kComicsStage;
    m_comicsList = kComicsTeleport;
    ComicsScene::PlayComicsByValue(u"id_comics_teleport");
}

void CLevel00_Raskopki21::UpdateSparkFlicker(std::uint32_t now) {
    if (m_sparks == -1)
        return;
    if (m_phaseClock == -1)
        m_phaseClock = static_cast<int>(now);
    // Whole tenths of a second are counted, so 250 ms is tick 2. The clock is the portal's own and
    // restarts with its phases, so the tick can fall back; comparing for a difference instead of
    // an increase still gives a jump then. A slow frame that skips ticks gives one jump.
    const int tick = (static_cast<int>(now) - m_phaseClock) / 100;
    if (tick == m_flickerTick)
        return;
    m_flickerTick = tick;
    if (EAniObject* sparks = GetAniObject(m_sparks))
        sparks->SetPositionVector(level00::NextSparkPoint());
}

// Steps the portal sequence. Each timed phase measures from m_phaseClock, which is set again when
// a phase begins; -1 makes the first frame the start. The other phases wait for a dialogue, a fade
// or the clip's end event.
void CLevel00_Raskopki21::UpdatePortal(std::uint32_t now) {
    const int time = static_cast<int>(now);
    if (m_portalPhase != 0 && m_phaseClock == -1)
        m_phaseClock = time;
    const int elapsed = time - m_phaseClock;
    switch (m_portalPhase) {
    case kPortalSparks:
        if (elapsed > 1500) {
            Cue(kCueElectric);
            if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks))
                sparks->Start(-1);
            m_portalPhase = kPortalWaitDialogue;
            m_phaseClock = time;
            // The cursor is shown for the dialogue this phase waits on and hidden again when the
            // bars start.
            ShowCursor(true);
        }
        break;
    case kPortalWaitDialogue:
        if (!EQelDialogScene::IsDialogRunning()) {
            ShowCursor(false);
            SetInteractive(false);
            m_portalPhase = kPortalBars;
            m_phaseClock = time;
            // The bars start just outside the screen, at the values TopBarY and BottomBarY give
            // for progress 0, so they do not jump on the next frame.
            for (const auto& [bar, y] : {std::pair{m_topBar, -128}, std::pair{m_bottomBar, 768}}) {
                if (EAniObject* object = GetAniObject(bar)) {
                    object->SetVisible(true);
                    object->SetPosition(0.0f, static_cast<float>(y));
                }
            }
        }
        break;
    case kPortalBars: {
        const float p = static_cast<float>(elapsed) / 1500.0f;
        if (EAniObject* top = GetAniObject(m_topBar))
            top->SetPosition(0.0f, level00::TopBarY(p));
        if (EAniObject* bottom = GetAniObject(m_bottomBar))
            bottom->SetPosition(0.0f, level00::BottomBarY(p));
        if (p > 1.0f) {
            m_portalPhase = kPortalFlashStart;
            m_phaseClock = time;
            StopCue(kCueElectric, true, 300);
        }
        break;
    }
    case kPortalFlashStart:
        m_phaseClock = time;
        m_portalPhase = kPortalFlash;
        break;
    case kPortalFlash:
        // At exactly 1300 ms the alpha is 255; past that the formula would go beyond the byte, so
        // the phase ends instead.
        if (elapsed <= 1300) {
            SetObjectParam(m_whiteScreen, kObjAlpha, level00::WhiteFlashAlpha(elapsed), 0);
            break;
        }
        Cue(kCueFlash);
        // The black sheet goes up under the full white, so the room is already covered when the
        // white fades away over the next second.
        SetObjectParam(m_blackScreen, kObjAlpha, 255, 0);
        SetObjectParam(m_whiteScreen, kObjFadeTo, 0, 1000);
        m_phaseClock = time;
        m_portalPhase = kPortalClipStart;
        Cue(kCueLighting);
        // This must come after the phase is set: when the clip cannot be made, CreateClip moves
        // the phase on to the clip's end, and a later assignment would undo that.
        CreateClip();
        break;
    case kPortalClipStart:
        if (!IsObjectFading(m_whiteScreen)) {
            // From here Render draws the clip, the white sheet and the menu and leaves out the
            // room, the bars and the sparks.
            m_clipShown = true;
            SetObjectParam(m_whiteScreen, kObjAlpha, 0, 0);
            SetObjectParam(m_topBar, kObjVisible, 0, 0);
            SetObjectParam(m_bottomBar, kObjVisible, 0, 0);
            m_portalPhase = kPortalClip;
            m_phaseClock = time;
        }
        break;
    case kPortalClip:
        if (elapsed > 5500) {
            // The white closes over the clip in 400 ms. The ending phase has no case here: it
            // lasts until OnEvent receives the video's end.
            m_portalPhase = kPortalClipEnding;
            SetObjectParam(m_whiteScreen, kObjFadeTo, 255, 400);
            Cue(kCueFlash);
        }
        break;
    case kPortalClipEnded:
        // The clip is hidden while the white covers it; then the white clears over 2500 ms, and
        // the scene is left when that fade is over.
        if (!IsObjectFading(m_whiteScreen)) {
            SetObjectParam(m_clip, kObjVisible, 0, 0);
            SetObjectParam(m_whiteScreen, kObjFadeTo, 0, 2500);
            m_portalPhase = kPortalLeaving;
        }
        break;
    case kPortalLeaving:
        // Asked once: the request is carried out after this pass.
        if (!m_wentOn && !IsObjectFading(m_whiteScreen)) {
            m_wentOn = true;
            level_family::GoOn(kSceneLevel002, 3);
        }
        break;
    default:
        break;
    }
}

void CLevel00_Raskopki21::CreateClip() {
    // A failed allocation gives null instead of an exception, so it ends in the same fallback as a
    // file that does not load.
    std::unique_ptr<CAVIObject> clip(new (std::nothrow) CAVIObject());
    if (clip && clip->Load(kClipFile)) {
        clip->Subscribe(CAVIObject::kEventVideoEnded, this);
        clip->SetAnimationOffsetXY(0.0f, 128.0f);
        clip->PlayAnimation(0, 1);
        // The scene takes ownership here and the local pointer is empty afterwards, so the
        // subscription and the playback have to be set up before this line.
        m_clip = AddObject(std::unique_ptr<EAbstractObject>(std::move(clip)), kKindAni);
    }
    if (m_clip == -1) {
        // A clip that cannot be shown counts as played to its end.
        m_portalPhase = kPortalClipEnded;
    }
    Cue(kCueTimeTunnel);
    Cue(kCueDischarge, 1000);
}

// ---- Drawing ----

void CLevel00_Raskopki21::Render(const SpriteHolder& holder) {
    if (m_clipShown) {
        DrawObject(holder, m_clip);
        DrawObject(holder, m_whiteScreen);
        DrawMenu(holder);
        return;
    }
    RenderFrame(holder, m_stage == kComicsStage, [&] {
        if (m_fadePhase == kFadeToBlack)
            DrawObject(holder, m_blackScreen);
        if (m_portalPhase > 0)
            DrawPortal(holder);
        m_tutorial.Render(holder);
    });
}

// Draws from back to front: the black sheet covers the dark places and the sparks but lies under
// the clip and the flash, and the bars go over everything else in the portal.
void CLevel00_Raskopki21::DrawPortal(const SpriteHolder& holder) {
    for (const int place : m_darkPlaces)
        DrawObject(holder, place);
    DrawObject(holder, m_sparks);
    DrawObject(holder, m_blackScreen);
    DrawObject(holder, m_stars);
    {
        // The inner braces end the additive pass before the bars are drawn; black added to a
        // picture leaves it unchanged, so the bars would not show in that pass.
        const ScopedAdditivePass flash(holder, m_portalPhase >= kPortalFlash && m_portalPhase <= 5);
        DrawObject(holder, m_clip);
        DrawObject(holder, m_whiteScreen);
    }
    DrawObject(holder, m_topBar);
    DrawObject(holder, m_bottomBar);
}

// ---- Input ----

std::optional<int> CLevel00_Raskopki21::TakePressBeforeLayers(int x, int y, int keys) {
    if (m_stage == kComicsStage)
        return std::nullopt;
    // The tutorial lets through only the press its step asks for.
    if (m_tutorial.IsActive()) {
        m_tutorial.OnLButtonDown(x, y, keys);
        const int step = m_tutorial.GetCurrentStep();
        // Steps 1 and 14 ask for no particular place, so a press anywhere moves them on and is
        // used up.
        if (step == 1 || step == 14) {
            m_tutorial.NextStep();
            return -1;
        }
        // At step 7 presses on the panel are dropped even before the step's rectangles are
        // consulted.
        if (step == 7 && InterfacePanelScene::IsPointOnPanel(x, y, true))
            return -1;
        if (!m_tutorial.IsClickAllowed(x, y))
            return -1;
    }
    const int water = Event(u"cop_water_state");
    // While the water animation or the turn away is running, presses are dropped whether or not a
    // tutorial is active, so the sequence cannot be disturbed.
    if (water == 1 || water == 2)
        return -1;
    return std::nullopt;
}

int CLevel00_Raskopki21::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // The comics' own stage shows no room.
    if (m_stage == kComicsStage)
        return 0;
    return GameScene::OnStagePress(layer, x, y, keys);
}

int CLevel00_Raskopki21::OnRButtonDown(int x, int y, int keys) {
    if (m_stage == kComicsStage) {
        // The call goes straight to the basic scene, past GameScene, whose right button handling
        // belongs to the room.
        EAbstractScene::OnRButtonDown(x, y, keys);
        return 0;
    }
    return GameScene::OnRButtonDown(x, y, keys);
}

void CLevel00_Raskopki21::OnMouseMove(int x, int y, int keys) {
    m_tutorial.OnMouseMove(x, y, keys);
    GameScene::OnMouseMove(x, y, keys);
}

// ---- Events, dialogues, comics ----

bool CLevel00_Raskopki21::OnEvent(void* sender, event_system::CEvent* event) {
    if (!event)
        return false;
    // The sender is an untyped pointer, so the clip is first cast to the publisher base: with
    // several bases the address of that part can differ from the address of the clip, and a plain
    // comparison would then fail.
    if (EAniObject* clip = GetAniObject(m_clip); clip && sender == static_cast<event_system::CEventPublisher*>(clip) &&
                                                 event->m_type == CAVIObject::kEventVideoEnded) {
        m_portalPhase = kPortalClipEnded;
        return true;
    }
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    if (sender == static_cast<event_system::CEventPublisher*>(&m_tutorial)) {
        // The tutorial's events are not swallowed; each case breaks out and the event still
        // reaches GameScene.
        switch (event->m_type) {
        case CTutorialScene::kEventFinished:
            SetInteractive(true);
            EnableButtons(true);
            SetEvent(u"tutorial_skip", 1);
            InterfacePanelScene::SetHintSpeed(kPlayHintSpeed);
            // The backpack may have been opened during the tutorial, so its dialogue is said when
            // the tutorial is over.
            if (Event(u"rukzak_state") == 1)
                Say(u"id_dlg_rukzak");
            break;
        case CTutorialScene::kEventYes:
            Cue(kCueClick);
            EnableButtons(true);
            break;
        case CTutorialScene::kEventNo:
            Cue(kCueClick);
            break;
        default:
            break;
        }
    }
    return GameScene::OnEvent(sender, event);
}

// Moves the story on after a dialogue. It is not told which one ended and works that out from the
// event values, so each value must be set by the time its dialogue ends.
void CLevel00_Raskopki21::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);

    if (Event(u"after_start_comics") == 1) {
        SetEvent(u"after_start_comics", 2);
        m_startDialogueEnd = static_cast<int>(time);
        // The scene is locked for the pause of a second before the tutorial begins.
        LockForScript();
    }
    const int copState = Event(u"cop_state");
    // This is the same step as in UpdatePoliceman, taken at once when the dialogue ends. Moving to
    // phase 3 keeps the frame update from playing the turn a second time.
    if (copState == 0 && m_copPhase == 2) {
        const int front = Object(u"cobj_cop_front");
        SetObjectParam(front, kObjHoldLastFrame, 0, 0);
        SetObjectParam(front, kObjPlay, 2, 1);
        m_copPhase = 3;
    }
    // The two branches exclude each other, so the value of 1 set in the second is acted on by the
    // next end of a dialogue, or by the end of the water animation, and not in this same call.
    if (copState == 1 && Event(u"cop_water_state") == 1) {
        StartWaterScene();
    } else if (copState == 1 && Event(u"cop_water_state") == 0) {
        SetEvent(u"cop_water_state", 1);
        ShowCursor(false);
        SetInteractive(false);
        // He is faded out if fully visible; after a talk facing the player this figure may already
        // be hidden behind the front pose.
        if (EAniObject* cop = GetAniObject(Object(u"cobj_cop")); cop && cop->GetAlpha() == 255)
            FadeObject(u"cobj_cop", 0, 500, 550);
        FadeObject(u"cobj_cop_water", 255, 0, 700);
        PlayObject(u"cobj_cop_water", 0, 1);
        Say(u"id_dlg_cop_use_stakan_and_water1", 300);
    }

    if (Event(u"transmitter_state") != 1 || copState != 1)
        return;
    // Each end of a dialogue takes one step: 0 says the first line, 1 plays the policeman's
    // animation, 3 starts the fade to black. There is no case for 2, because that step ends with
    // the animation and UpdateWaterAndTransmitter handles it.
    switch (Event(u"dialog_after_change_transmitter")) {
    case 0:
        Say(u"id_dlg_change_transmitter1", 200);
        SetEvent(u"dialog_after_change_transmitter", 1);
        break;
    case 1:
        SetEvent(u"dialog_after_change_transmitter", 2);
        FadeObject(u"cobj_00", 0, 0, 700);
        FadeObject(u"cobj_cop_transmitter", 255, 0, 700);
        // The last frame is held because the animation plays once and the figure has to stay in
        // view for the dialogue that follows.
        SetObjectParam(Object(u"cobj_cop_transmitter"), kObjHoldLastFrame, 1, 0);
        PlayObject(u"cobj_cop_transmitter", 0, 1);
        FadeObject(u"cobj_cop_back", 0, 500, 550);
        PlayObject(u"cobj_cop_back", 1, -1);
        FadeObject(u"cobj_cop_foots", 255, 0, 700);
        PlayObject(u"cobj_cop_foots", 0, -1);
        FadeObject(u"cobj_cop_foots_back", 0, 500, 550);
        PlayObject(u"cobj_cop_foots_back", 1, -1);
        SetInteractive(false);
        ShowCursor(false);
        break;
    case 3:
        SetObjectParam(m_blackScreen, kObjFadeTo, 255, 1500);
        m_fadePhase = kFadeToBlack;
        break;
    default:
        break;
    }
}

void CLevel00_Raskopki21::OnComicsEnd() {
    if (m_stage != kComicsStage)
        return;
    if (m_comicsList == kComicsStart) {
        // The marker is set before the screen is entered again, since OnScreenEntered reads it to
        // decide how to go on; the same holds for the teleport below.
        m_startMarker = kMarkerStartDialogue;
        ReEnterScreen();
        return;
    }
    SetEvent(u"after_last_comics", 1);
    m_startMarker = kMarkerTeleported;
    ReEnterScreen();
    // The music is turned down to half its current volume: 70 becomes 35.
    if (EGame* game = GetGame())
        game->Command(kCmdApplyMusicVolume, game->Command(kCmdGetMusicVolume, 0) / 2);
}

void CLevel00_Raskopki21::OnScreenEntered(const std::u16string* screenId) {
    GameScene::OnScreenEntered(screenId);
    if (m_startMarker == kMarkerStartDialogue) {
        // The stage becomes the room here, but the dialogue is left to OnScreenShown, so that it
        // does not start before the room is visible.
        m_stage = kRoomStage;
        m_startMarker = kMarkerAfterFadeIn;
    } else if (m_startMarker == kMarkerTeleported) {
        m_startMarker = kMarkerIdle;
        m_stage = kRoomStage;
        for (const char16_t* id : kCopObjects)
            SetContactObjectVisible(id, false);
        // OnAllItemsCollected starts the portal when this value is 2, so it must be set before the
        // call.
        SetEvent(u"dialog_item_state", 2);
        OnAllItemsCollected();
    }
}

void CLevel00_Raskopki21::OnScreenShown(const std::u16string* screenId) {
    GameScene::OnScreenShown(screenId);
    if (m_startMarker == kMarkerAfterFadeIn) {
        m_startMarker = kMarkerIdle;
        Say(u"id_dlg_start_dialog");
        // The value 1 tells OnDialogEnd that the start dialogue is the one it will see ending.
        // Update sets the same value when the scene starts in the room.
        SetEvent(u"after_start_comics", 1);
    }
}

// ---- Hooks ----

void CLevel00_Raskopki21::OnInGameMenuToggle(bool opened) {
    GameScene::OnInGameMenuToggle(opened);
    // Closing the menu can hand control back to the player, so the lock is put on again while the
    // tutorial's question is open.
    if (!opened && m_tutorial.IsAskingQuestion())
        LockForScript();
}

bool CLevel00_Raskopki21::CanOpenInGameMenu(bool interactionAllowed) {
    // A tutorial continued with its question pending is asking from the load on, as when it was
    // saved, though it shows the question only from its first frame.
    return m_tutorial.IsActive() || m_askTutorialAgain ? true : interactionAllowed;
}

void CLevel00_Raskopki21::PlayTakeSound(CScreenItem* item) {
    GameScene::PlayTakeSound(item);
    if (!item)
        return;
    // The very first object locks the scene while it is being taken; OnItemCollected unlocks it
    // and sets take_first_item, so this happens once.
    if (item->kind == CScreenItem::kKindObject && Event(u"take_first_item") == 0) {
        SetInteractive(false);
        ShowCursor(false);
    }
    const int step = m_tutorial.GetCurrentStep();
    if (step == 2 && Event(u"take_items") == 0) {
        // Step 2 ends when the first item is taken, and step 3 stays hidden until OnItemCollected
        // finds a second one. Steps 7 and 9 are hidden for the taking and move on there as well.
        m_tutorial.SetStepVisible(false);
        m_tutorial.NextStep();
    } else if (step == 7 || step == 9) {
        m_tutorial.SetStepVisible(false);
    }
}

void CLevel00_Raskopki21::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    if (!item)
        return;
    if (item->kind == CScreenItem::kKindObject) {
        if (Event(u"take_first_item") == 0) {
            SetEvent(u"take_first_item", 1);
            SetInteractive(true);
            ShowCursor(true);
            Say(u"id_dlg_take_first_item");
        }
        // The value 2 set here is also what OnAllItemsCollected asks for before it starts the
        // portal.
        if (Event(u"dialog_item_state") == 1) {
            SetEvent(u"dialog_item_state", 2);
            Say(u"id_dlg_hide_items", 500);
        }
    }
    // The sum stops at the largest value instead of overflowing, so a long count cannot turn
    // negative and fail the test for two items below.
    SetEvent(u"take_items", engine::SaturatingAdd(Event(u"take_items"), 1));
    const int step = m_tutorial.GetCurrentStep();
    if ((step == 3 && Event(u"take_items") >= 2) || step == 7 || step == 9)
        AdvanceTutorialShown();
}

void CLevel00_Raskopki21::AdvanceTutorialShown() {
    m_tutorial.SetStepVisible(true);
    m_tutorial.NextStep();
}

void CLevel00_Raskopki21::OnScreenItemsCollected(std::u16string screenId) {
    GameScene::OnScreenItemsCollected(std::move(screenId));
    SetEvent(u"take_all_items", 1);
}

void CLevel00_Raskopki21::OnAllItemsCollected() {
    GameScene::OnAllItemsCollected();
    if (Event(u"dialog_item_state") != 2)
        return;
    m_portalPhase = kPortalSparks;
    // The clock is cleared so that the first portal phase counts its 1500 ms from the next frame,
    // not from the earlier spark ticks.
    m_phaseClock = -1;
    SetInteractive(false);
    InterfacePanelScene::SetButtonsEnabled(false, true);
    ShowCursor(false);
    for (std::size_t i = 0; i < m_darkPlaces.size(); ++i)
        SetObjectParam(m_darkPlaces[i], kObjPulseAlpha, 48 << 8, kDarkPlacePulseMs[i]);
}

void CLevel00_Raskopki21::OnContactObjectUsed(const std::u16string* contactId, bool fromClick) {
    GameScene::OnContactObjectUsed(contactId, fromClick);
    if (Is(contactId, u"cobj_cop")) {
        // The phase test ignores further clicks while he is turning or talking, which would
        // otherwise restart the animation from its beginning.
        if (Event(u"cop_state") == 0 && m_copPhase == 0) {
            FadeObject(u"cobj_cop", 0, 300, 400);
            FadeObject(u"cobj_cop_front", 255, 0, 500);
            PlayObject(u"cobj_cop_front", 0, 1);
            m_copPhase = 1;
        }
    } else if (Is(contactId, u"cobj_04")) {
        Cue(kCueMoveRukzak);
    } else if (Is(contactId, u"cobj_00") && Event(u"transmitter_state") != 0) {
        Cue(kCueSwap);
        StopCue(kCueTransmitter, true);
    }
}

void CLevel00_Raskopki21::OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) {
    GameScene::OnItemUsed(contactId, fromClick, before);
    if (!before || before->empty())
        return;
    // The event values from before the use are compared with those of now, so the reaction comes
    // with the use that changed the value from 0 to 1 and not with later ones. Without an earlier
    // list there is nothing to compare, and the method has already returned.
    if (Is(contactId, u"cobj_cop") && Event(u"cop_state") == 1 && GetEventListValue(before, u"cop_state") == 0) {
        m_tutorial.SetStepVisible(false);
        Cue(kCueWater);
    } else if (Is(contactId, u"cobj_04") && Event(u"rukzak_state") == 1 &&
               GetEventListValue(before, u"rukzak_state") == 0 && m_tutorial.GetCurrentStep() == 13) {
        m_tutorial.NextStep();
    }
}

void CLevel00_Raskopki21::OnContactObjectActionDone(const std::u16string*) {}

void CLevel00_Raskopki21::OnDrawContactObjectLayer(const SpriteHolder&, const std::u16string*) {}

// Flies the transmitter along two arcs of 500 ms each and returns true once it has landed. Phase 0
// prepares the timer, 1 and 2 are the arcs and double as the arc number, 3 swaps the objects, and
// later calls return true without doing anything more.
bool CLevel00_Raskopki21::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    if (!Is(contactId, u"cobj_00"))
        return false;
    const int time = static_cast<int>(now);
    switch (m_arcPhase) {
    case 0:
        m_arcPhase = 1;
        m_arcTimer = -1;
        return false;
    case 1:
    case 2: {
        if (m_arcTimer == -1)
            m_arcTimer = time;
        const float progress = static_cast<float>(time - m_arcTimer) / 500.0f;
        // The progress is capped at 1 for the position, so a late frame puts the object at the
        // arc's end and not beyond it; 250 ms into arc 1 it is at (35, 340).
        const PointF at = level00::TransmitterArcPoint(m_arcPhase, std::min(progress, 1.0f));
        if (EAniObject* flying = GetAniObject(Object(u"cobj_01")))
            flying->SetPositionVector(at);
        if (progress > 1.0f) {
            m_arcPhase = m_arcPhase + 1;
            // The second arc starts its clock here, so it gets its full 500 ms.
            m_arcTimer = time;
        }
        return false;
    }
    case 3:
        // The flying object is replaced by the one that belongs in the place, now that both arcs
        // are over.
        SetContactObjectVisible(u"cobj_01", false);
        SetContactObjectVisible(u"cobj_00", true);
        m_arcPhase = 4;
        m_transmitterFlown = 1;
        return true;
    default:
        return true;
    }
}

// ---- Panel: the tutorial's steps and the level's hints ----

void CLevel00_Raskopki21::OnDiaryButton(bool open) {
    GameScene::OnDiaryButton(open);
    // The diary is checked after the base call, so the step moves on when it really opened and not
    // merely because the button was pressed.
    if (open && IsDiaryActive() && m_tutorial.GetCurrentStep() == 0)
        m_tutorial.NextStep();
}

int CLevel00_Raskopki21::OnFindEntryChosen(CScreenItem* item) {
    const int result = GameScene::OnFindEntryChosen(item);
    if (m_tutorial.GetCurrentStep() == kTutorialStepChooseFind) {
        m_tutorial.NextStep();
        // The order is the reverse of AdvanceTutorialShown: the next step starts hidden.
        // OnCollectAllEnd shows the tutorial again when it leaves step 6.
        m_tutorial.SetStepVisible(false);
    }
    return result;
}

int CLevel00_Raskopki21::RequestFindHint(int time) {
    const int result = GameScene::RequestFindHint(time);
    const int step = m_tutorial.GetCurrentStep();
    // Steps 4 and 10 are the two whose rectangles include the hint button.
    if (step == 4 || step == 10)
        m_tutorial.NextStep();
    return result;
}

void CLevel00_Raskopki21::OnCollectAllEnd() {
    GameScene::OnCollectAllEnd();
    if (m_tutorial.GetCurrentStep() == 6) {
        m_tutorial.NextStep();
        m_tutorial.SetStepVisible(true);
    }
}

void CLevel00_Raskopki21::OnInventoryButton() {
    GameScene::OnInventoryButton();
    if (m_tutorial.GetCurrentStep() == 8)
        m_tutorial.NextStep();
}

void CLevel00_Raskopki21::OnItemPicked(CScreenItem*) {}

int CLevel00_Raskopki21::OnInventoryItemChosen(CScreenItem* item, PointF point) {
    // The step is moved on first and read again below, so a choice that leads into step 12 gets
    // its use hint at once.
    if (m_tutorial.GetCurrentStep() == kTutorialStepChooseItem)
        m_tutorial.NextStep();
    const int copState = Event(u"cop_state");
    if (copState == 1 && Event(u"rukzak_state") == 0) {
        // Once the policeman is dealt with and the backpack is still closed, the hint points at a
        // fixed place inside the backpack's tutorial rectangle, whatever item was chosen.
        ShowUseHint(1, {883.0f, 521.0f}, {883.0f, 521.0f}, nullptr);
        return 2;
    }
    if (copState == 0 && m_tutorial.GetCurrentStep() == 12) {
        PointF target;
        // The target comes from the policeman's own use position for kit_00; when he is not found,
        // the hint gets the default point.
        if (const CContactObject* cop = FindContactObject(u"cobj_cop", nullptr))
            target = cop->GetUsePosition(&GetEventStore(), false, false, u"kit_00");
        ShowUseHint(2, point, target, u"kit_00");
        return 2;
    }
    return GameScene::OnInventoryItemChosen(item, point);
}
