/*
 * Runs the railway scene as one stage value that Update, Render and the input handlers branch on:
 * room, rail-switch puzzle, or one of two comics. Init loads the resources, then opens the start
 * stage unless the intro is suppressed. Stage changes are mostly handed over through flags: the
 * code that ends a step sets one, and OnScreenEntered consumes it on the next screen entry. The
 * comics report back through OnEvent and OnComicsEnd, and the steam's fade and updates in Update
 * hang on the flags set there.
 */
#include "game/levels/level06/Level06Scene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level06/Level06Names.h"

using namespace level06;

Level006Scene_Railroad::Level006Scene_Railroad() {
    // The room is the default, and the range check below judges whatever the stage is after
    // TakeStartStage.
    m_stage = kModeRoom;
    TakeStartStage(true);
    // A stage no mode answers would draw and update nothing: the room is shown instead. A
    // continued game's stage is its save's, which the load checks and reports.
    if (m_stage < kModeRoom || m_stage > kModeFinishComics) {
        // Kept for Init's warning, because the stage itself is overwritten next: a start mode of 7
        // is stored here and the scene runs as 0.
        m_refusedStartMode = m_stage;
        m_stage = kModeRoom;
    }
}

Level006Scene_Railroad::~Level006Scene_Railroad() {
    RemoveAllObjects(true);
}

// ---- Small services ----

int Level006Scene_Railroad::ContactObject(const char16_t* id) {
    // The lookup is tied to the current screen, so an object number should not be kept across a
    // screen change.
    return GetContactObjectAniId(id, GetCurrentScreen());
}

// The current screen again through black; its entry reaches OnScreenEntered.
void Level006Scene_Railroad::EnterAgain() {
    // With no current screen nothing is entered, and flags waiting for OnScreenEntered stay set.
    if (const std::u16string* screen = GetCurrentScreenId())
        GoToScreen(*screen, 500, nullptr, false, true);
}

// ---- Building ----

bool Level006Scene_Railroad::Init() {
    if (!LoadDialogResources(kParamFile))
        return false;
    {
        // The braces bound the recording to the comics sub-scene and the puzzle's objects; leaving
        // the block, also by the early return, ends it.
        level_family::ScopedUserObjectRecording<Level006Scene_Railroad> recording(*this);
        m_comicsScene.Init();
        ComicsScene::GetComics2().SetSubScene(&m_comicsScene);
        if (!LoadRailSwitchPuzzle())
            return false;
    }
    std::vector<std::u16string> hooks = HookIds(kHookGroupPrefix);
    ResetFindList(&hooks, true);
    EQelDialogScene::SetDialogMode(0, true);
    SetObjectParam(ContactObject(kCoMop), kObjAlpha, 0, 0);
    SetObjectParam(ContactObject(kCoOreHeap), kObjAlpha, 0, 0);

    if (!IsIntroSuppressed() && m_refusedStartMode)
        engine::LogWarning("railway: start mode %d is not one of 0 to 3; the room is shown", *m_refusedStartMode);
    // Only an unsuppressed intro opens its stage here; otherwise none of these dialogues or comics
    // start.
    if (!IsIntroSuppressed()) {
        switch (m_stage) {
        case kModePuzzle:
            // As the story opens it: its restore reads the event.
            SetEvent(kEvFinalState, 1);
            EQelDialogScene::SetDialogMode(1, true);
            Say(kDlgRules);
            EMinigameHelpScene::SetShown(true, true);
            SetInteractive(false);
            EMinigameHelpScene::SetButtonsEnabled(true);
            EMinigameHelpScene::StartHintCharge();
            break;
        case kModeStartComics:
            ComicsScene::PlayComicsByValue(kComicsStart);
            break;
        case kModeFinishComics:
            ComicsScene::PlayComicsByValue(kComicsFinish);
            SetUpComicsSteam();
            break;
        default:
            break;
        }
    }
    // The scene listens to its own publisher; OnEvent takes type 0 as the last slide and type 1 as
    // the start of the fade.
    event_system::CEventPublisher::Subscribe(0, this);
    event_system::CEventPublisher::Subscribe(1, this);
    if (!IsIntroSuppressed()) {
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(0, 14, &game->GetDialogSystem(), false);
        StartAutoSave();
    }
    RegisterCues(kCues);
    return true;
}

// The train's steam as the finish comics shows it beside the departing train.
void Level006Scene_Railroad::SetUpComicsSteam() {
    ParticleSystem2d* steam = GetParticleSystem(m_steam);
    if (!steam)
        return;
    steam->SetPosition(96.0f, 197.0f);
    steam->SetAngleRange(0.0785398f, 0.497419f, false);
    steam->SetSpeedRange(410, 440);
    steam->SetScaleRange(3.5f, 5.0f);
    steam->SetRate(100);
    steam->SetDuration(300000);
    steam->Start(-1);
}

// Also called by the destructor, where the virtual call resolves to this class and not to a
// derived one.
void Level006Scene_Railroad::RemoveAllObjects(bool free) {
    GameScene::RemoveAllObjects(free);
    EAbstractScene::RemoveAllObjects(free);
}

// ---- Frame ----

void Level006Scene_Railroad::Update(std::uint32_t now) {
    TickAutoSave(now, BeginFrame());
    // The puzzle steps before the base update, so the base sees this frame's board; during comics
    // the base scene is not updated at all.
    switch (m_stage) {
    case kModePuzzle:
        UpdateRailSwitchPuzzle(now);
        GameScene::Update(now);
        break;
    case kModeStartComics:
    case kModeFinishComics:
        ComicsScene::UpdateComics(now);
        break;
    default:
        GameScene::Update(now);
        break;
    }
    // The steam is updated in every mode until the last slide is reached. After that only the fade
    // below still moves it.
    if (!m_lastSlide)
        UpdateObject(now, m_steam);
    if (m_comicsFading) {
        if (ParticleSystem2d* steam = GetParticleSystem(m_steam)) {
            // The fade is advanced first and its new alpha then passed to the live particles, so
            // both change in the same frame.
            steam->UpdateFade(static_cast<int>(now));
            steam->SetLiveAlpha(steam->GetAlpha());
        }
    }
    // Raising the event from 0 to 1 makes the opening line play once, on the first frame that
    // finds it at 0, whatever the mode.
    if (Event(kEvStartDialog) == 0) {
        SetEvent(kEvStartDialog, 1);
        Say(kDlgStart);
        SetEvent(kEvTakeAllItems, 1);
    }
}

void Level006Scene_Railroad::Render(const SpriteHolder& holder) {
    // The puzzle is drawn by the callback below, so it asks for no backdrop.
    LevelBackdrop backdrop = LevelBackdrop::kRoom;
    if (m_stage == kModePuzzle)
        backdrop = LevelBackdrop::kNothing;
    else if (m_stage == kModeStartComics || m_stage == kModeFinishComics)
        backdrop = LevelBackdrop::kComics;
    RenderFrame(
        holder, backdrop,
        [&] {
            if (m_stage == kModePuzzle)
                RenderRailSwitchPuzzle(holder);
        },
        DiaryInFrame::kAlone);
}

// ---- Input ----

int Level006Scene_Railroad::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // Puzzle presses count only in state 1, so a moving vagonette or a running train cannot be
    // disturbed. In the room the base's result is dropped and -1 returned.
    switch (m_stage) {
    case kModePuzzle:
        return m_puzzleState == kPuzzlePlay ? PuzzleClick(x, y, keys) : -1;
    case kModeStartComics:
    case kModeFinishComics:
        return -1;
    default:
        GameScene::OnStagePress(layer, x, y, keys);
        return -1;
    }
}

// A press after the last slide hides the steam at once, without waiting for the fade.
void Level006Scene_Railroad::OnComicsPressed() {
    if (m_stage == kModeFinishComics && m_lastSlide)
        SetObjectParam(m_steam, kObjAlpha, 0, 0);
}

// The base gets the press as well, after the puzzle has handled it.
int Level006Scene_Railroad::OnRButtonDown(int x, int y, int keys) {
    if (m_stage == kModePuzzle)
        PuzzleRightPress(x, y);
    return GameScene::OnRButtonDown(x, y, keys);
}

// The position is stored before the early returns, so it stays current while the menu or a
// dialogue takes the move. The open menu comes first, then a running dialogue, then the puzzle's
// hover and the base.
void Level006Scene_Railroad::OnMouseMove(int x, int y, int keys) {
    m_mouseX = x;
    m_mouseY = y;
    if (!DnevnikScene::IsDiaryOpen() && GetInGameMenu().IsOpen()) {
        GetInGameMenu().OnMouseMove(x, y, keys);
        return;
    }
    if (m_stage == kModePuzzle) {
        if (EQelDialogScene::IsDialogRunning()) {
            EMinigameHelpScene::OnMouseMove(x, y, keys);
            return;
        }
        if (m_puzzleState == kPuzzlePlay)
            PuzzleHover(x, y);
    }
    GameScene::OnMouseMove(x, y, keys);
}

void Level006Scene_Railroad::OnKeyDown(int keyCode, int keyData) {
    if (m_stage == kModeStartComics || m_stage == kModeFinishComics)
        ComicsScene::ForwardKeyToComics2(keyCode, keyData);
    else
        GameScene::OnKeyDown(keyCode, keyData);
}

void Level006Scene_Railroad::OnKeyUp(int keyCode, int keyData) {
    // During comics the key release goes past GameScene straight to the abstract scene.
    if (m_stage == kModeStartComics || m_stage == kModeFinishComics)
        EAbstractScene::OnKeyUp(keyCode, keyData);
    else
        GameScene::OnKeyUp(keyCode, keyData);
}

void Level006Scene_Railroad::OnTimer(int index) {
    GameScene::OnTimer(index);
}

// ---- Events and comics ----

bool Level006Scene_Railroad::OnEvent(void* sender, event_system::CEvent* event) {
    // The cast matters: sender is an untyped pointer, and the publisher base may sit at another
    // address than the scene itself.
    if (event && sender == static_cast<event_system::CEventPublisher*>(this)) {
        if (event->m_type == 0) {
            m_lastSlide = true;
            return true;
        }
        if (event->m_type == 1) {
            m_comicsFading = true;
            // This only sets the fade's target; Update carries it out once the flag above is set.
            SetObjectParam(m_steam, kObjFadeTo, 0, 500);
            return true;
        }
    }
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}

// The return flag must be set before the screen is entered again, since OnScreenEntered reads it
// to go back to the room. The finish comics leave for the next level's scene instead.
void Level006Scene_Railroad::OnComicsEnd() {
    ComicsScene::OnComicsEnd();
    if (m_stage == kModeStartComics) {
        m_startComicsReturn = 0;
        EnterAgain();
    } else if (m_stage == kModeFinishComics) {
        level_family::GoOn(kSceneLevel07Hut, 1);
    }
}

void Level006Scene_Railroad::OnScreenEntered(const std::u16string* screenId) {
    GameScene::OnScreenEntered(screenId);
    // Value 2 asks for the puzzle's opening, and lowering it to 1 keeps a later entry from
    // repeating it. The return below leaves the other two flags for another entry.
    if (Event(kEvFinalState) == 2) {
        SetEvent(kEvFinalState, 1);
        SetInteractive(false);
        if (ParticleSystem2d* steam = GetParticleSystem(m_steam))
            steam->Start(-1);
        EQelDialogScene::SetDialogMode(1, true);
        Say(kDlgRules);
        EMinigameHelpScene::SetShown(true, true);
        EMinigameHelpScene::StartHintCharge();
        return;
    }
    // 0 means the start comics have just ended and -1 that nothing waits, so this runs once for
    // each ending.
    if (m_startComicsReturn == 0) {
        m_startComicsReturn = -1;
        m_stage = kModeRoom;
        SetInteractive(true);
    }
    if (m_trainGone) {
        m_trainGone = false;
        EMinigameHelpScene::SetShown(false, true);
        SetInteractive(false);
        // The stage changes before the comics start, so the next Update and Render already treat
        // the scene as comics.
        m_stage = kModeFinishComics;
        ComicsScene::PlayComicsByValue(kComicsFinish);
    }
}

// ---- Gates ----

bool Level006Scene_Railroad::CanOpenInGameMenu(bool interactionAllowed) {
    // The puzzle opens with interaction switched off, so the menu is allowed here regardless of
    // the argument, except while a dialogue runs.
    if (m_stage == kModePuzzle && !EQelDialogScene::IsDialogRunning())
        return true;
    return interactionAllowed;
}

// The base's answer is returned unchanged; only the cursor is overridden, and only if the caller
// passed one. The order decides: with request 2, state 2 still gives -1, but state 4 gives 2.
bool Level006Scene_Railroad::CanInteractNow(int* cursorKind) {
    const bool answer = GameScene::CanInteractNow(cursorKind);
    if (!cursorKind)
        return answer;
    if (m_puzzleState == kPuzzleVagonetteMoves)
        *cursorKind = -1;
    else if (m_cursorRequest == 2)
        *cursorKind = 2;
    else if (m_puzzleState == kPuzzleTrainRuns || m_puzzleState == kPuzzleTrainGone)
        *cursorKind = -1;
    return answer;
}

// Moves the event on from the 1 that Update set with the opening line. The id is moved into the
// base call, so it must not be read afterwards.
void Level006Scene_Railroad::OnScreenItemsCollected(std::u16string screenId) {
    GameScene::OnScreenItemsCollected(std::move(screenId));
    SetEvent(kEvTakeAllItems, 2);
}
