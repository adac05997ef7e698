/*
 * Builds the smithy scene, runs its frame and routes input, with m_stage choosing the branch to
 * take. Init loads the parameter file, creates the objects and starts comics or a room; after that
 * Update advances the active mode and Render draws it. Room effects are kept as integer handles,
 * which the update steps turn or fade and the drawing hooks draw according to the screen shown.
 * The survey mode stands apart: it takes over the frame, the drawing, the left press and the
 * mouse, and its OK event saves the game and quits.
 */
#include "game/levels/level04/Level04Scene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level04/Level04Names.h"

#include <cmath>

using namespace level04;

namespace {

constexpr const char16_t* kSteamFile = u"particles/ps_steam_in_kuznica.xml";
constexpr const char16_t* kFocusFile = u"particles/object_focus.xml";
constexpr const char16_t* kLadderStepsFile = u"levels/level04_kuznica/room1/stupenki.xml";
constexpr const char16_t* kFireFile = u"levels/level04_kuznica/room1/fire.xml";
constexpr const char16_t* kCandleLightFile = u"levels/level04_kuznica/room1/candle_light.xml";
constexpr const char16_t* kSunrayFiles[3] = {u"levels/level04_kuznica/room2/_sunrays_ray1.xml",
                                             u"levels/level04_kuznica/room2/_sunrays_ray2.xml",
                                             u"levels/level04_kuznica/room2/_sunrays_ray3.xml"};
constexpr const char16_t* kWindowTailFile = u"levels/level04_kuznica/room2/_sunrays_windowtail.xml";

// Angles of the steam, in radians: a narrow fan upwards.
constexpr float kSteamAngleMin = -1.9634952f;
// In degrees the fan runs from -112.5 to -67.5, so it is 45 degrees wide around -90, which points
// up because screen y grows downwards.
constexpr float kSteamAngleMax = -1.1780972f;

constexpr int kLoopedEffect = kCueEffects | kCueLoop;

// The cues in the order Init registers them; the steam starts by itself on a fresh start only.
std::array<SoundCueRow, 27> SmithyCues(bool introSuppressed) {
    // The row count must match the 27 in the return type: an extra row does not compile, while a
    // missing one would leave an empty row at the end. With the intro suppressed, kCueAutoplay is
    // left out of the steam's flags but the loop stays.
    return {{
        {kCueTakeHorseshoe, u"sounds/01/sg_01_002.ogg", 0},
        {kCueSteam, u"sounds/01/sg_017.ogg", introSuppressed ? kLoopedEffect : kLoopedEffect | kCueAutoplay},
        {kCueSteps, u"sounds/01/sg_015.ogg", 0},
        {kCuePadlock, u"sounds/01/sg_008.ogg", 0},
        {kCueMechanismRoom, u"sounds/01/sg_013.ogg", kLoopedEffect},
        {kCuePressSteam, u"sounds/01/sg_017.ogg", 0},
        {kCuePressHit, u"sounds/01/sg_020.ogg", 0},
        {kCueFormOut, u"sounds/01/sg_007.ogg", 0},
        {kCueBreadBin, u"sounds/01/sg_006.ogg", 0},
        {kCuePlanks, u"sounds/01/sg_009.ogg", 0},
        {kCueShelfOpen, u"sounds/01/sg_005.ogg", 0},
        {kCueTrough, u"sounds/01/sg_010-drop.ogg", 0},
        {kCueChestClosed, u"sounds/01/sg_008.ogg", 0},
        {kCueChestOpens, u"sounds/01/sg_005.ogg", 0},
        {kCueWheel, u"sounds/01/sg_009.ogg", 0},
        {kCueBelt, u"sounds/01/sg_009.ogg", 0},
        {kCueFormPlaced, u"sounds/01/sg_009.ogg", 0},
        {kCueMechanismStart, u"sounds/01/sg_012.ogg", kLoopedEffect},
        {kCueBellows, u"sounds/01/s5_000.ogg", kLoopedEffect},
        {kCueFurnace, u"sounds/01/s5_001.ogg", kLoopedEffect},
        {kCueLadle, u"sounds/01/s5_002.ogg", 0},
        {kCueOre, u"sounds/01/sg_016.ogg", 0},
        {kCueMetalPoured, u"sounds/01/sg_017.ogg", 0},
        {kCueFormCooled, u"sounds/01/sg_017.ogg", 0},
        {kCueLeverMove, u"sounds/01/sg_018.ogg", 0},
        {kCueLeverRight, u"sounds/01/si_005.ogg", 0},
        {kCueBoardMechanism, u"sounds/01/sg_012.ogg", kLoopedEffect},
    }};
}

} // namespace

Level004Scene_Kuznica::Level004Scene_Kuznica() {
    TakeStartStage(false);
    // The class only zeroes these arrays, so -1 has to be written here before the board is loaded
    // in Init.
    m_notchStates.fill(-1);
    for (auto& row : m_tally)
        row.fill(-1);
    m_failureTimer = AddTimer(1000, false, false);
    m_puzzleTimer = AddTimer(1000, false, false);
}

Level004Scene_Kuznica::~Level004Scene_Kuznica() {
    // A virtual call from a destructor does not reach a derived class, so this class's own
    // RemoveAllObjects is the one that runs.
    RemoveAllObjects(true);
}

void Level004Scene_Kuznica::RemoveAllObjects(bool free) {
    // The base names are spelled out because an unqualified call would come back to this override
    // and never end.
    GameScene::RemoveAllObjects(free);
    EAbstractScene::RemoveAllObjects(free);
}

// ---- Small services ----

void Level004Scene_Kuznica::CloseInventory(int delay) {
    InterfacePanelScene::SetInventoryOpen(false, false, true, delay, -1);
}

// ---- Init ----

bool Level004Scene_Kuznica::Init() {
    // A failed load ends Init at once, before the survey, the hints, the autosave and the cues are
    // set up.
    if (!LoadDialogResources(kParamFile))
        return false;
    if (!CreateRoomObjects())
        return false;

    SetObjectParam(GetContactObjectAniId(kCoMould, nullptr), kObjVisible, 0, 0);
    // The hidden copy of the board's object can never be hit.
    if (CContactObject* hidden = FindContactObjectById(kCoRychagiHidden, GetRootScreen())) {
        // front() is undefined on an empty list, hence the check. Only the first use is moved: a
        // region with left 300 and top 200 ends at -700 and -800.
        if (!hidden->uses.empty()) {
            for (LevelRect& region : hidden->uses.front().regions) {
                region.left -= 1000;
                region.top -= 1000;
            }
        }
    }

    // With the intro suppressed no comics start here, even if m_stage names a comics mode.
    if (!IsIntroSuppressed()) {
        EQelDialogScene::SetDialogMode(0, true);
        if (m_stage == kModeStartComics) {
            SetInteractive(false);
            ComicsScene::PlayComicsList({kComicsStart, kComicsStartCut}, true);
        } else if (m_stage == kModeFinishComics) {
            // The mode goes on only with its comics: without them nothing would end it.
            SetInteractive(false);
            ComicsScene::PlayComicsByValue(kComicsFinish);
        }
    }

    m_survey.Init();
    m_survey.Subscribe(CLevel14SurveyVersionEnd::kEventOk, this);

    ResetPlankFindList(true);
    // This mode lasts only until here: it becomes the plain room mode before the change of screen,
    // so code run by that change already sees kModeRoom.
    if (m_stage == kModeStartInRoom2) {
        m_stage = kModeRoom;
        const std::u16string room2 = kRoom2;
        ChangeScreen(&room2, -1, nullptr, false, true);
    }
    EMinigameHelpScene::StartHintCharge();
    EMinigameHelpScene::SetHintPaused(true);

    if (EGame* game = GetGame()) {
        EGameDialogSystem& world = game->GetDialogSystem();
        // The flag is kept in the game's dialogue system and set before the pages open, so a later
        // Init that finds 1 skips them.
        if (world.GetEventValue(u"kuznica_podkova1_take") == 0) {
            world.SetEventValue(u"kuznica_podkova1_take", 1);
            DnevnikScene::OpenTabPages(2, 7, &world, false);
        }
        if (!IsIntroSuppressed())
            DnevnikScene::OpenTabPages(0, 10, &world, false);
    }
    if (!IsIntroSuppressed())
        StartAutoSave();
    RegisterCues(SmithyCues(IsIntroSuppressed()));
    return true;
}

// The room's objects and the board, recorded as the save's user objects in this order.
bool Level004Scene_Kuznica::CreateRoomObjects() {
    // The guard records objects until the function returns, including the early return on a failed
    // board. An object added in the middle would shift the place of those created after it in the
    // save.
    level_family::ScopedUserObjectRecording<Level004Scene_Kuznica> recording(*this);
    if (!LoadLeverPuzzle())
        return false;
    m_ladderSteps = AddAniObject(kLadderStepsFile);
    m_fireGlow = AddAniObject(kFireFile);
    m_candleLight1 = AddAniObject(kCandleLightFile);
    m_candleLight2 = AddAniObject(kCandleLightFile);
    SetObjectParam(m_candleLight1, kObjPosition, 120, 264);
    SetObjectParam(m_candleLight2, kObjPosition, 360, 363);
    SetObjectParamF(m_candleLight2, kObjScale, 0.45f, 0.45f);
    for (std::size_t i = 0; i < m_sunrays.size(); ++i) {
        m_sunrays[i] = AddAniObject(kSunrayFiles[i]);
        // Only the second and third rays get this pivot; they are the two that UpdateSwing turns.
        if (i > 0)
            SetObjectParam(m_sunrays[i], kObjPivotOffset, 471, -25);
    }
    m_windowTail = AddAniObject(kWindowTailFile);
    CreateFocusSparkles();
    CreateMouldSteam();
    return true;
}

void Level004Scene_Kuznica::CreateFocusSparkles() {
    m_focusSparkles = AddParticleSystem(kFocusFile);
    ParticleSystem2d* sparkles = GetParticleSystem(m_focusSparkles);
    if (!sparkles)
        return;
    sparkles->SetBlendMode(ParticleSystem2d::kBlendAdditive);
    sparkles->ClearColors();
    sparkles->AddColor(0xff777777u);
    sparkles->SetRate(200);
    sparkles->SetUniformScale(1.0f);
    sparkles->SetAlphas(0, 255, 0);
    sparkles->SetSpeedRange(2, 4);
    sparkles->SetDuration(-1);
}

void Level004Scene_Kuznica::CreateMouldSteam() {
    m_mouldSteam = AddParticleSystem(kSteamFile);
    ParticleSystem2d* steam = GetParticleSystem(m_mouldSteam);
    if (!steam)
        return;
    steam->SetPosition(892.0f, 461.0f);
    steam->SetRate(5);
    steam->ClearColors();
    steam->AddColor(0xffffffffu);
    steam->SetAlphas(15, 31, 0);
    steam->SetUniformScale(1.3f);
    steam->SetAngleRange(kSteamAngleMin, kSteamAngleMax, false);
    steam->SetSpeedRange(25, 27);
    steam->SetScaleRange(1.2f, 1.7f);
    steam->SetLifeRange(1180, 2000);
    steam->SetDuration(-1);
}

// ---- Frame ----

void Level004Scene_Kuznica::Update(std::uint32_t now) {
    const bool allowed = BeginFrame();
    // The survey ends the frame here, so neither the autosave nor the room advances behind it.
    if (m_stage == kModeSurvey) {
        m_survey.Update(now);
        return;
    }
    TickAutoSave(now, allowed);
    // This is worked out before the calls below, so a change of m_stage inside them does not alter
    // it. If a frame starts in the room and comics begin during it, UpdateRoom still runs once and
    // UpdateComics waits for the next frame.
    const bool comics = m_stage == kModeStartComics || m_stage == kModeFinishComics;
    if (!comics) {
        GameScene::Update(now);
        UpdateStoryAfterScene();
    }
    // Stepped outside the mode branches, so the mould's steam keeps moving during the board and
    // comics.
    UpdateObject(now, m_mouldSteam);
    if (m_stage == kModeBoard) {
        UpdateLeverPuzzle(now);
        InterfacePanelScene::UpdateBackButton(static_cast<int>(now));
    } else if (comics) {
        ComicsScene::UpdateComics(now);
    } else {
        UpdateRoom(now);
    }
}

void Level004Scene_Kuznica::UpdateRoom(std::uint32_t now) {
    UpdateFireGlow(now);
    UpdateObject(now, m_steamJet);
    UpdateObject(now, m_focusSparkles);
    UpdateFocusStages();
    UpdateHorseshoe(now);
    UpdateBreadBin(now);
    UpdateSwing(now);
}

void Level004Scene_Kuznica::UpdateFireGlow(std::uint32_t now) {
    const int time = static_cast<int>(now);
    if (m_firedUp) {
        // -1 marks a ramp not yet begun: the first frame after firing up sets the start, so the
        // ramp begins at 0 ms.
        if (m_rampStart == -1)
            m_rampStart = time;
        m_fireRamp = FireRamp(time - m_rampStart);
    }
    float t = 0.0f;
    // The first frame of a step only notes the time and draws with t at 0; half of kGlowStepMs
    // later t is 0.5.
    if (m_glowStepStart == -1)
        m_glowStepStart = time;
    else
        t = static_cast<float>(time - m_glowStepStart) / static_cast<float>(kGlowStepMs);
    // Past 1 no alpha is set, so the glow keeps its last value for one frame while the indices
    // move on. From previous 0 and current 1, previous becomes 1 and NextGlowIndex picks the new
    // current.
    if (t <= 1.0f) {
        const int value = GlowValue(m_firedUp, m_glowPreviousIndex, m_glowIndex, t, m_fireRamp);
        SetObjectParam(m_fireGlow, kObjAlpha, GlowAlpha(value), 0);
        return;
    }
    m_glowStepStart = -1;
    m_glowPreviousIndex = m_glowIndex;
    m_glowIndex = NextGlowIndex(m_firedUp, m_glowIndex);
}

void Level004Scene_Kuznica::UpdateSwing(std::uint32_t now) {
    if (m_swingBase == -1)
        m_swingBase = static_cast<int>(now);
    const SwingRotations r = SwingAt(static_cast<int>(now) - m_swingBase);
    SetObjectParamF(m_candleLight1, kObjRotation, r.candle1, 0.0f);
    SetObjectParamF(m_candleLight2, kObjRotation, r.candle2, 0.0f);
    SetObjectParamF(m_sunrays[1], kObjRotation, r.ray2, 0.0f);
    SetObjectParamF(m_sunrays[2], kObjRotation, r.ray3, 0.0f);
}

void Level004Scene_Kuznica::Render(const SpriteHolder& holder) {
    if (m_stage == kModeSurvey) {
        m_survey.Render(holder);
        DrawMenu(holder);
        return;
    }
    LevelBackdrop backdrop = LevelBackdrop::kRoom;
    if (m_stage == kModeBoard)
        backdrop = LevelBackdrop::kNothing;
    else if (m_stage == kModeStartComics || m_stage == kModeFinishComics)
        backdrop = LevelBackdrop::kComics;
    RenderFrame(holder, backdrop, [&] {
        if (m_stage == kModeBoard)
            RenderLeverPuzzle(holder);
        else if (backdrop == LevelBackdrop::kRoom)
            DrawRoomEffects(holder);
    });
}

void Level004Scene_Kuznica::DrawRoomEffects(const SpriteHolder& holder) {
    if (m_focusStage >= 1 && m_focusStage <= 3)
        DrawObject(holder, m_focusSparkles);
    // In the second room the jet shows only at horseshoe stage 0, so neither the initial -1 nor a
    // later stage draws it there.
    if (IsCurrentScreen(kRoom1) || (IsCurrentScreen(kRoom2) && m_horseshoeStage == 0))
        DrawObject(holder, m_steamJet);
}

void Level004Scene_Kuznica::DrawOverScreen(const SpriteHolder& holder) {
    if (IsCurrentScreen(kRoom1)) {
        DrawObject(holder, m_fireGlow);
        DrawObject(holder, m_candleLight1);
        DrawObject(holder, m_candleLight2);
    } else if (IsCurrentScreen(kRoom2)) {
        for (const int ray : m_sunrays)
            DrawObject(holder, ray);
        DrawObject(holder, m_windowTail);
    }
}

void Level004Scene_Kuznica::OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    if (contactId && *contactId == kCoFormSteamAfter)
        DrawObject(holder, m_mouldSteam);
}

// ---- Input ----

std::optional<int> Level004Scene_Kuznica::TakePressBeforeLayers(int x, int y, int keys) {
    if (m_stage == kModeSurvey)
        return m_survey.OnLButtonDown(x, y, keys);
    return std::nullopt;
}

int Level004Scene_Kuznica::OnStagePress(PressLayer layer, int x, int y, int keys) {
    switch (m_stage) {
    case kModeBoard:
        // A running dialogue keeps the press from the levers, and a board press is not passed on
        // to GameScene from here.
        if (!EQelDialogScene::IsDialogRunning())
            OnLeverPuzzleClick(x, y);
        return -1;
    case kModeStartComics:
    case kModeFinishComics:
        return -1;
    default:
        GameScene::OnStagePress(layer, x, y, keys);
        return -1;
    }
}

int Level004Scene_Kuznica::OnRButtonDown(int x, int y, int keys) {
    GameScene::OnRButtonDown(x, y, keys);
    EAbstractScene::OnRButtonDown(x, y, keys);
    return -1;
}

void Level004Scene_Kuznica::OnMouseMove(int x, int y, int keys) {
    if (m_stage == kModeSurvey) {
        // An open menu gets the mouse alone, so the survey beneath does not react to it.
        if (GetInGameMenu().IsOpen())
            GetInGameMenu().OnMouseMove(x, y, keys);
        else
            m_survey.OnMouseMove(x, y, keys);
        return;
    }
    GameScene::OnMouseMove(x, y, keys);
    EMinigameHelpScene::OnMouseMove(x, y, keys);
    if (m_stage == kModeBoard)
        OnLeverPuzzleMouseMove(x, y, keys);
}

bool Level004Scene_Kuznica::CanOpenInGameMenu(bool interactionAllowed) {
    // At the board the menu opens even when interactionAllowed is false, unless a dialogue runs;
    // then the caller's value decides.
    if (m_stage == kModeBoard && !EQelDialogScene::IsDialogRunning())
        return true;
    return interactionAllowed;
}

// ---- Events ----

bool Level004Scene_Kuznica::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    // With several bases the publisher part can sit at another address than the whole survey, and
    // a bare void pointer cannot adjust for that, so the sender is compared with both.
    const bool fromSurvey = sender == static_cast<void*>(&m_survey) ||
                            sender == static_cast<void*>(static_cast<event_system::CEventPublisher*>(&m_survey));
    if (fromSurvey && event->m_type == CLevel14SurveyVersionEnd::kEventOk) {
        SaveGame(nullptr, 0);
        if (EGame* game = GetGame())
            game->Quit();
        return true;
    }
    return GameScene::OnEvent(sender, event);
}
