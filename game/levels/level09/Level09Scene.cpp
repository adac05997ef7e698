/*
 * Runs the mine as one scene with three modes, held in m_stage: the room, the comics and the gear
 * puzzle. Init loads the data, builds the puzzle, effects and objects, and then starts the mode
 * unless the intro is suppressed. Update, Render and the input handlers branch on m_stage, so a
 * new mode needs a case in each of them. The puzzle and the bug swarm report back through OnEvent,
 * while the end of the comics comes through OnComicsEnd. Room objects are reached by text id,
 * which Contact resolves to a handle from the root screen.
 */
#include "game/levels/level09/Level09Scene.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level09/Level09Names.h"

using namespace level09;

namespace {

// The 29 cues, registered in this order.
constexpr SoundCueRow kMineCues[] = {
    {kCueAmbient, u"sounds/01/s12_000.ogg", kCueEffects | kCueLoop},
    {kCuePapers, u"sounds/01/si_001.ogg", 0},
    {kCueScissors, u"sounds/01/s12_001.ogg", 0},
    {kCueBoomerangHit, u"sounds/01/sg_020.ogg", 0},
    {kCueCrystalOut, u"sounds/01/sg_020.ogg", 0},
    {kCuePickaxe, u"sounds/01/sg_020.ogg", 0},
    {kCueRedCrystal, u"sounds/01/sg_020.ogg", 0},
    {kCueGreenCrystal, u"sounds/01/sg_020.ogg", 0},
    {kCueCrusher, u"sounds/01/sg_011.ogg", 0},
    {kCueCrushed, u"sounds/01/sg_032.ogg", 0},
    {kCueHook, u"sounds/01/sg_020.ogg", 0},
    {kCueFloorLeverMoved, u"sounds/01/sg_018.ogg", 0},
    {kCueAxisUpDown, u"sounds/01/s12_002.ogg", 0},
    {kCueAxisDocks, u"sounds/01/sg_014.ogg", 0},
    {kCueLiftLever, u"sounds/01/sg_018.ogg", 0},
    {kCueLid, u"sounds/01/sg_007.ogg", 0},
    {kCueLiftRises, u"sounds/01/sg_012.ogg", 0},
    {kCueHammer, u"sounds/01/sg_020.ogg", 0},
    {kCueBoards, u"sounds/01/s12_003.ogg", 0},
    {kCueBrokenLift, u"sounds/01/sg_003.ogg", 0},
    {kCueBugs, u"sounds/01/s12_004.ogg", kCueLoop},
    {kCueBoxFire, u"sounds/01/sg_023.ogg", 0},
    {kCueShards, u"sounds/01/sg_009.ogg", 0},
    {kCueLiftArrived, u"sounds/01/sg_020.ogg", 0},
    {kCueSteps, u"sounds/01/sg_015.ogg", 0},
    {kCueDockFailed, u"sounds/01/sg_020.ogg", 0},
    {kCueWater, u"sounds/01/s12_000.ogg", kCueLoop},
    {kCueWheel, u"sounds/01/sg_012.ogg", 0},
    {kCueFloorLever, u"sounds/01/sg_018.ogg", 0},
};

// Built once, on first use, and handed out as const; ResetPlankFindList makes its own copy because
// ResetFindList takes a pointer to the list.
const std::vector<std::u16string>& PlankIds() {
    static const std::vector<std::u16string> ids{u"mod_it_00",   u"mod_it_01",   u"mod_it_02",   u"mod_it_03",
                                                 u"mod_it_04",   u"mod_it_05",   u"mod_it_06",   u"mod_it_00_1",
                                                 u"mod_it_01_1", u"mod_it_00_2", u"mod_it_01_2", u"mod_it_02_2"};
    return ids;
}

} // namespace

CLevel09_Shaxta::CLevel09_Shaxta() {
    // -1 stands for no handle, as in Contact, so an emitter that has not been created cannot be
    // taken for handle 0.
    for (int& handle : m_emitters)
        handle = -1;
    TakeStartStage(false);
}

CLevel09_Shaxta::~CLevel09_Shaxta() = default;

// ---- Small helpers ----

void CLevel09_Shaxta::EnterAgain() {
    // Goes to the screen that is already current, with a fade of 500, and does nothing when there
    // is none. GoToScreen takes the id by value, so the text is copied before the transition can
    // change the current screen.
    if (const std::u16string* current = GetCurrentScreenId())
        GoToScreen(*current, 500);
}

// Gives -1 while there is no root screen. ContactObject turns that into null, but the Show, Fade
// and Pulse helpers pass the handle on as it is.
int CLevel09_Shaxta::Contact(const char16_t* id) {
    CGameScreen* root = GetRootScreen();
    return root ? GetContactObjectAniId(id, root) : -1;
}

// The result can be null, so callers must check it before use.
EAniObject* CLevel09_Shaxta::ContactObject(const char16_t* id) {
    const int handle = Contact(id);
    return handle == -1 ? nullptr : GetAniObject(handle);
}

void CLevel09_Shaxta::ShowContact(const char16_t* id, bool visible) {
    SetObjectParam(Contact(id), kObjVisible, visible ? 1 : 0, 0);
}

void CLevel09_Shaxta::FadeOutContact(const char16_t* id, int ms) {
    SetObjectParam(Contact(id), kObjFadeTo, 0, ms);
}

void CLevel09_Shaxta::PulseInContact(const char16_t* id) {
    SetObjectParam(Contact(id), kObjPulseAlpha, 0xff00, 1000);
}

void CLevel09_Shaxta::Trigger(const char16_t* id) {
    SendContactObjectCommand(id, kCommandUseHeldItem, 0, 0);
}

// Sets three switches that UnlockInput sets back. A change to one of the pair must be made in the
// other too, or a switch stays off after unlocking.
void CLevel09_Shaxta::LockInput() {
    SetInteractive(false);
    InterfacePanelScene::SetButtonsEnabled(false, true);
    SetCursorVisible(false, true);
}

void CLevel09_Shaxta::UnlockInput() {
    SetInteractive(true);
    InterfacePanelScene::SetButtonsEnabled(true, true);
    SetCursorVisible(true, true);
}

void CLevel09_Shaxta::ResetPlankFindList(bool reset) {
    std::vector<std::u16string> ids = PlankIds();
    ResetFindList(&ids, reset);
}

// The id is used directly as an index, so each EmitterId value must stay within the size of
// m_emitters.
ParticleSystem2d* CLevel09_Shaxta::Emitter(EmitterId which) const {
    return GetParticleSystem(m_emitters[which]);
}

// ---- Scene operations ----

bool CLevel09_Shaxta::GoToScreen(std::u16string targetId, int fade) {
    return GameScene::GoToScreen(std::move(targetId), fade, nullptr, false, true);
}

bool CLevel09_Shaxta::ShowHint(int mode, const std::vector<PointF>& points) {
    return GameScene::ShowHint(mode, points);
}

// ---- Init ----

bool CLevel09_Shaxta::Init() {
    if (!LoadDialogResources(level09::kParamFile))
        return false;
    ResetPlankFindList(true);
    {
        // The recording lasts until the closing brace, so it covers the puzzle, effects and
        // objects but not what the start mode creates afterwards.
        level_family::ScopedUserObjectRecording<CLevel09_Shaxta> recording(*this);
        m_gearPuzzle.Init();
        // Without this subscription OnEvent would not hear that the puzzle is solved, and
        // EndGearPuzzle would run only from SkipMinigame.
        m_gearPuzzle.Subscribe(CMinigameShaxta::kEventSolved, this);
        CreateEffects();
        CreateObjects();
    }
    // A continued mine takes its mode from its save, which says itself what it cannot use.
    if (!IsIntroSuppressed()) {
        // Must come before the tests of m_stage below: a start value of 7, for example, becomes 1
        // and leads to the comics branch. The room has no branch because it needs no start of its
        // own.
        MendStartStage(StartModeFromValue, "levels/level09", "the mine", "the start comics");
        EQelDialogScene::SetDialogMode(0, true);
        if (m_stage == kModeGearPuzzle) {
            StartGearPuzzle();
        } else if (m_stage == kModeComics) {
            // The one comics mode serves both ends of the level; this member tells which list to
            // play here and where OnComicsEnd leads.
            if (m_finishComicsPlaying == 0)
                ComicsScene::PlayComicsList({u"ind_prepress", u"id_comics_start_indeez", u"id_comics_start"}, true);
            else
                ComicsScene::PlayComicsByValue(u"id_comics_finish");
        }
        SetGameEvent(u"dnevnik_medalion2", 1);
        if (EGame* game = GetGame()) {
            DnevnikScene::OpenTabPages(2, 16, &game->GetDialogSystem(), false);
            DnevnikScene::OpenTabPages(0, 24, &game->GetDialogSystem(), false);
        }
        StartAutoSave();
    }
    RegisterCues(kMineCues);
    return true;
}

void CLevel09_Shaxta::CreateObjects() {
    m_groupPicture = AddAniObject(kGroupPictureFile);
    m_leftOverlay = AddAniObject(kLeftOverlayFile);
    m_downOverlay = AddAniObject(kDownOverlayFile);

    SetObjectParam(Contact(u"cobj_16"), kObjPulseAlpha, 0xff00, 1000);
    ShowContact(u"cobj_25", false);
    // Made transparent through alpha and not through the visible flag, so ShowContact alone would
    // not bring this object or cobj_09 into view; their alpha has to be raised.
    SetObjectParam(Contact(u"cobj_05"), kObjAlpha, 0, 0);
    ShowContact(u"cobj_26", false);
    SetObjectParam(Contact(u"cobj_09"), kObjAlpha, 0, 0);
    for (const char16_t* hidden : {u"cobj_27", u"cobj_03", u"cobj_07", u"cobj_08", u"cobj_10", u"cobj_20", u"cobj_22"})
        ShowContact(hidden, false);

    SetUpBugs();

    // EndGearPuzzle makes cobj_02_2 visible again.
    for (const char16_t* hidden : {u"cobj_02_2", u"spr_ani_02_2", u"cobj_00_2", u"cobj_09_2"})
        ShowContact(hidden, false);
}

// ---- Frame ----

void CLevel09_Shaxta::Update(std::uint32_t now) {
    TickAutoSave(now, BeginFrame());
    // In the comics the room's own update is skipped, so it stands still behind them. In the
    // puzzle it goes on, followed by the dialog, the help and the puzzle itself.
    if (m_stage == kModeComics) {
        ComicsScene::UpdateComics(now);
    } else if (m_stage == kModeGearPuzzle) {
        GameScene::Update(now);
        EQelDialogScene::UpdateDialog(now);
        EMinigameHelpScene::UpdateHelp(now);
        m_gearPuzzle.Update(now);
    } else {
        GameScene::Update(now);
    }
    // Outside the branches, so effects advance in each mode, after the mode's own update.
    UpdateEffects(now);
}

void CLevel09_Shaxta::Render(const SpriteHolder& holder) {
    LevelBackdrop backdrop = LevelBackdrop::kNothing;
    if (m_stage == kModeRoom)
        backdrop = LevelBackdrop::kRoom;
    else if (m_stage == kModeComics)
        backdrop = LevelBackdrop::kComics;
    // The puzzle has no backdrop and draws its picture here. The order is the stacking: dialog and
    // help go over the puzzle, the frame and back button over both. The lambda captures by
    // reference, so it must not outlive this call.
    RenderFrame(holder, backdrop, [&] {
        if (m_stage != kModeGearPuzzle)
            return;
        m_gearPuzzle.Render(holder);
        EQelDialogScene::Render(holder);
        EMinigameHelpScene::DrawHelp(holder);
        InterfacePanelScene::RenderScreenFrame(holder);
        InterfacePanelScene::RenderBackButton(holder);
    });
}

// ---- Input ----

int CLevel09_Shaxta::OnStagePress(PressLayer layer, int x, int y, int keys) {
    switch (m_stage) {
    case kModeComics:
        // Presses during the comics reach neither the room nor the puzzle from here.
        return -1;
    case kModeGearPuzzle:
        return m_gearPuzzle.OnLButtonDown(x, y, keys);
    default:
        return GameScene::OnStagePress(layer, x, y, keys);
    }
}

int CLevel09_Shaxta::OnRButtonDown(int x, int y, int keys) {
    if (m_stage == kModeComics)
        return EAbstractScene::OnRButtonDown(x, y, keys);
    if (m_stage == kModeGearPuzzle) {
        // The base scene sees the click too, but its result is dropped and the puzzle's answer is
        // returned.
        EAbstractScene::OnRButtonDown(x, y, keys);
        return m_gearPuzzle.OnRButtonDown(x, y, keys);
    }
    return GameScene::OnRButtonDown(x, y, keys);
}

void CLevel09_Shaxta::OnMouseMove(int x, int y, int keys) {
    // An open diary takes the move before the mode is looked at; in the puzzle an open game menu
    // comes next. Help and puzzle get the move only when both are closed.
    if (DnevnikScene::IsDiaryOpen()) {
        DnevnikScene::OnMouseMove(x, y, keys);
        return;
    }
    if (m_stage == kModeGearPuzzle) {
        if (IsInGameMenuOpen()) {
            GetInGameMenu().OnMouseMove(x, y, keys);
            return;
        }
        EMinigameHelpScene::OnMouseMove(x, y, keys);
        m_gearPuzzle.OnMouseMove(x, y, keys);
        return;
    }
    GameScene::OnMouseMove(x, y, keys);
}

// ---- Events ----

bool CLevel09_Shaxta::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    // Autosave events are dealt with first, whoever the sender is, and go no further once handled.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    // sender is a bare pointer, so the swarm is cast to its publisher base before comparing; with
    // several bases that address can differ from the object's own.
    if (sender == static_cast<event_system::CEventPublisher*>(&m_bugSwarm)) {
        if (event->m_type == CLightBugs::kEventSettled) {
            StopCue(kCueBugs);
            // Bugs that were called back also settle, but then the box must not catch fire. The
            // event counts as handled either way.
            if (!m_bugsCalledBack)
                SetBoxOnFire();
            return true;
        }
        if (event->m_type == CLightBugs::kEventArrived) {
            StopCue(kCueBugs);
            // Unlike settling, arrival is passed on to the base scene after the loop is stopped.
            return GameScene::OnEvent(sender, event);
        }
    }
    if (sender == static_cast<event_system::CEventPublisher*>(&m_gearPuzzle) &&
        event->m_type == CMinigameShaxta::kEventSolved) {
        EndGearPuzzle();
        return true;
    }
    return GameScene::OnEvent(sender, event);
}

bool CLevel09_Shaxta::CanOpenInGameMenu(bool interactionAllowed) {
    // StartGearPuzzle switches interaction off, so interactionAllowed alone could keep the menu
    // shut for the whole puzzle. A running dialog leaves the decision to that value.
    if (m_stage == kModeGearPuzzle && !EQelDialogScene::IsDialogRunning())
        return true;
    return interactionAllowed;
}

void CLevel09_Shaxta::OnComicsEnd() {
    ComicsScene::OnComicsEnd();
    if (m_stage != kModeComics)
        return;
    if (m_finishComicsPlaying == 0) {
        // Set before EnterAgain, so that whatever the transition runs already finds the start
        // comics done. m_stage itself is not changed here.
        m_startComicsDone = true;
        EnterAgain();
        if (Event(u"first_dialog") == 0)
            SetEvent(u"first_dialog", 1);
        return;
    }
    // Reached when the finish comics end: the level is over and the temple follows.
    level_family::GoOn(kSceneLevel10Temple, 0);
}

// ---- The gear puzzle ----

void CLevel09_Shaxta::StartGearPuzzle() {
    SetEvent(u"minigame_started", 1);
    // From here on Update, Render and input go to the puzzle. OnBackButton undoes the settings
    // made below, so keep the two in step.
    m_stage = kModeGearPuzzle;
    EQelDialogScene::SetDialogMode(1, true);
    EnterMinigame(true);
    SetInteractive(false);
    SetCursorAnimationEnabled(false);
    EMinigameHelpScene::SetHintPaused(false);
    InterfacePanelScene::SetPanelVisible(true, false);
    // Sent on every entry, including a return after the back button.
    m_gearPuzzle.OnMessage(CMinigameShaxta::kMessageReset, 0);
    // The line is spoken on the first entry only, as the event is set right after;
    // ShowMinigameHelp repeats it on request.
    if (Event(u"first_minigame_dialog") == 0) {
        Say(u"id_dlg_first_minigame", 200);
        SetEvent(u"first_minigame_dialog", 1);
    }
    Cue(kCueSteps);
}

// Shared by the solved event and SkipMinigame, so a skipped puzzle leaves the same events and
// objects behind as a solved one.
void CLevel09_Shaxta::EndGearPuzzle() {
    EQelDialogScene::SetDialogMode(0, true);
    SetCursorAnimationEnabled(true);
    SetEvent(u"minigame_state", 1);
    SetObjectParam(Contact(u"cobj_02_2"), kObjVisible, 1, 0);
    SetObjectParam(Contact(u"cobj_05_2"), kObjFadeTo, 0, 500);
    // Must be set before EnterAgain, so that the transition can already see that the puzzle is
    // closed.
    m_gearPuzzleClosed = true;
    EnterAgain();
}

int CLevel09_Shaxta::SkipMinigame(float amount) {
    if (m_stage == kModeGearPuzzle)
        EndGearPuzzle();
    // The base gets the amount in each mode, after the puzzle has been ended if it was running.
    return GameScene::SkipMinigame(amount);
}

void CLevel09_Shaxta::ShowMinigameHelp() {
    GameScene::ShowMinigameHelp();
    Say(u"id_dlg_first_minigame");
}

void CLevel09_Shaxta::OnBackButton(int time) {
    // Outside minigame mode, and on the kareta screen, the base handles the button. Otherwise the
    // puzzle is left unsolved: minigame_state and m_gearPuzzleClosed stay untouched, and the mode
    // returns to the room directly, without EnterAgain.
    if (!IsMinigameMode() || IsCurrentScreen(kScrKareta)) {
        GameScene::OnBackButton(time);
        return;
    }
    m_stage = kModeRoom;
    EQelDialogScene::SetDialogMode(0, true);
    EMinigameHelpScene::SetHintPaused(true);
    SetMinigameMode(false, true);
    InterfacePanelScene::SetPanelVisible(true, true);
    SetInteractive(true);
    SetCursorAnimationEnabled(true);
}
