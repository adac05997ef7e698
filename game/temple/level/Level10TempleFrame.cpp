/*
 * Runs the temple level's frame, drawing and input, and shares them out by m_stage: the room,
 * comics, an open minigame or the closing title. Update advances the active mode, then the
 * effects, then the watchers and the level_state chain that move the story on. Minigames run on
 * top of the game scene, which still updates beneath them, and input goes to both or to one of
 * them depending on the handler. A dragged statuette, marked by m_draggedStatuette not being -1,
 * changes how the room treats presses and the cursor.
 */
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "game/scene/ContactObject.h"
#include "game/temple/level/Level10Temple.h"

namespace {

// The "level_state" values that have a branch, in the order they are looked for; every other
// value is a waiting state that a hook or a room step moves on.
constexpr int kLevelStateChain[] = {5,  6,  7,  13, 16, 17, 18, 20, 21, 23, 24, 25, 2600, 2601,
                                    26, 27, 28, 29, 30, 31, 32, 34, 35, 37, 38, 40, 41,   42};

bool IsTempleMinigameMode(int mode) {
    // Relies on the enumerators from kModeBlue to kModeLast being minigames without a gap; another
    // kind of mode put between them would be updated, drawn and given input as a minigame.
    return mode >= CLevel10_Temple::kModeBlue && mode <= CLevel10_Temple::kModeLast;
}

bool IsDeveloperSwitchOn() {
    EGame* game = GetGame();
    return game && game->IsDeveloperMode();
}

} // namespace

// ---- Frame ----

void CLevel10_Temple::Update(std::uint32_t now) {
    TickAutoSave(now, BeginFrame());
    // The closing title takes the whole frame: past this return no room, effect or story step
    // advances.
    if (m_stage == kModeClosingTitle) {
        m_finalTitle.Update(now);
        SetCursorKind(-1);
        return;
    }
    UpdateByMode(now);
    UpdateEffects(now);
    // The event is raised before the line is spoken, so the greeting comes once, in the first room
    // frame that finds it at 0.
    if (m_stage == kModeRoom && Event(u"find_father") == 0) {
        SetEvent(u"find_father", 1);
        Say(u"id_dlg_blue_first");
    }
    RunFirstRoomWatchers(now);
    RunLevelStateChain(now);
    RunRedRoomWatchers(now);
    RunRoomSteps(now);
    Room2SwayStep(now);
    UpdateScreenShake(now);
    // Last, because the steps above may change the mode, and the button has to fit the one the
    // frame ends in.
    ShowBackButtonByMode();
}

void CLevel10_Temple::UpdateByMode(std::uint32_t now) {
    // This return skips just the scene and minigame updates. Update still runs the effects, the
    // watchers and the level_state chain while comics play.
    if (m_stage == kModeComics) {
        ComicsScene::UpdateComics(now);
        return;
    }
    GameScene::Update(now);
    // Tested after the game scene's update, which may itself have changed the mode.
    if (!IsTempleMinigameMode(m_stage))
        return;
    // Again after the game scene: the panel's buttons are latches, so a click still counts once.
    EQelDialogScene::UpdateDialog(now);
    if (m_stage != kModeLast)
        EMinigameHelpScene::UpdateHelp(now);
    if (EAbstractScene* minigame = GetMinigameForMode(m_stage))
        minigame->Update(now);
}

// Back leaves the screen: under an open minigame the game scene would drop its minigame panel and
// the minigame would stay open over the room left for; a minigame ends only by its result.
void CLevel10_Temple::ShowBackButtonByMode() {
    ShowBackButtonUnlessHeld(IsTempleMinigameMode(m_stage) || IsLeaveScreenBlocked(GetCurrentScreen()));
}

void CLevel10_Temple::UpdateEffects(std::uint32_t now) {
    // The steps come before the object updates, so that what they start or move is carried on
    // within the same frame.
    RunEffectSteps(now);
    ReturnStatuettesStep(now);
    SarcophagusStep(now);
    for (CTempleGreenFire& fire : m_greenFires)
        fire.Update(now);
    m_novaStar.Update(now);
    m_gongLightning.Update(now);
    for (CTempleRedRoomSphereParticles& sphere : m_redRoomSpheres)
        sphere.Update(now);
    m_teleportParticles.Update(now);
    m_portalDistortion.Update(now);
    UpdateObject(now, m_gadgetSparkle);
    for (CSphereSwirl& swirl : m_sphereSwirls)
        swirl.Update(now);
    SphereMergeStep(now);
    UpdateObject(now, m_novaSwirlObject);
    UpdateTweenEffect(now);
    UpdateFadeCycles(now);
    UpdateMoveSequence(now);
    // The braces make a list of pointers, so both groups need the same container type; a group of
    // another type needs a loop of its own.
    for (const auto* group : {&m_electricEmitters, &m_smokeEmitters}) {
        for (const int handle : *group)
            UpdateObject(now, handle);
    }
    UpdateObject(now, m_sparksEmitter);
    UpdateObject(now, m_sparksSmokeEmitter);
    for (const auto* group : {&m_glowEmitters, &m_extraSparkles}) {
        for (const int handle : *group)
            UpdateObject(now, handle);
    }
}

// One branch a frame: a branch that moves "level_state" on is seen by the next frame's chain.
void CLevel10_Temple::RunLevelStateChain(std::uint32_t now) {
    // Read once, so a change made by the branch cannot start a second one in this frame. A new
    // branch in RunLevelStateBranch is not reached until its value is in kLevelStateChain: 33 is
    // absent, so nothing runs for it.
    const int state = Event(u"level_state");
    for (const int value : kLevelStateChain) {
        if (value == state) {
            RunLevelStateBranch(value, now);
            return;
        }
    }
}

// ---- Drawing ----

void CLevel10_Temple::Render(const SpriteHolder& holder) {
    if (m_stage == kModeClosingTitle) {
        m_finalTitle.Render(holder);
        return;
    }
    RenderFrame(holder, LevelBackdrop::kNothing, [&] {
        if (m_stage == kModeRoom) {
            GameScene::Render(holder);
            return;
        }
        if (m_stage == kModeComics) {
            ComicsScene::DrawComics(holder);
            return;
        }
        if (!IsTempleMinigameMode(m_stage))
            return;
        // The other minigames are drawn over the room; kModeLast is drawn without it.
        if (m_stage != kModeLast)
            GameScene::Render(holder);
        if (EAbstractScene* minigame = GetMinigameForMode(m_stage))
            minigame->Render(holder);
        // Dialogue and help come after the minigame so that its picture cannot cover them, and the
        // frame and back button go over everything else.
        EQelDialogScene::Render(holder);
        EMinigameHelpScene::DrawHelp(holder);
        InterfacePanelScene::RenderScreenFrame(holder);
        InterfacePanelScene::RenderBackButton(holder);
    });
}

// ---- Input ----

std::optional<int> CLevel10_Temple::TakePressBeforeLayers(int x, int y, int keys) {
    // A value ends the press here, while nullopt passes it on, which is also what happens after
    // the developer shortcut.
    if (m_stage == kModeClosingTitle) {
        m_finalTitle.OnLButtonDown(x, y, keys);
        return 0;
    }
    // The ending on demand costs the player the whole game, so only the developer switch allows it.
    if (keys == kCtrlLeftPress && IsDeveloperSwitchOn()) {
        // The command is stored first, then the current screen is entered again, so that the entry
        // finds the command waiting.
        m_screenEntryCommand = kEntryClosingTitle;
        if (const std::u16string* current = GetCurrentScreenId())
            GoToScreen(*current, 500, nullptr, false, false);
    }
    return std::nullopt;
}

int CLevel10_Temple::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // May be null; the minigame modes then answer -1, as comics do.
    EAbstractScene* minigame = GetMinigameForMode(m_stage);
    switch (m_stage) {
    case kModeComics:
        return -1;
    case kModeBlue:
    case kModeGreen:
    case kModeRed:
    case kModeLast:
        return minigame ? minigame->OnLButtonDown(x, y, keys) : -1;
    case kModeSpiders:
        // The spiders wait while a line runs (one fading out leaves the press here).
        if (EQelDialogScene::IsDialogRunning())
            return -1;
        return minigame ? minigame->OnLButtonDown(x, y, keys) : -1;
    default:
        return RoomPress(layer, x, y, keys);
    }
}

int CLevel10_Temple::RoomPress(PressLayer layer, int x, int y, int keys) {
    const bool dragging = m_draggedStatuette != -1;
    if (dragging)
        SetCursorVisible(true, true);
    // m_clickFree is raised before the game scene sees the press and read after it: if it is still
    // true and the press was outside the postaments, the statuette's drag is cancelled. Otherwise
    // a statuette still in hand hides the cursor again.
    m_clickFree = true;
    const bool outside = dragging && IsOutsidePostaments(x, y);
    const int result = GameScene::OnStagePress(layer, x, y, keys);
    // Asked again: a press that put the statuette down leaves the hand cursor shown.
    if (m_draggedStatuette != -1) {
        if (outside && m_clickFree) {
            const EInputState& input = GlobalInputState();
            CancelStatuetteDrag(input.mouseX, input.mouseY, 0);
        } else {
            SetCursorVisible(false, true);
        }
    }
    return result;
}

// Tests the light regions of five contact objects. A missing object or region is skipped, so with
// none of them found every point counts as outside.
bool CLevel10_Temple::IsOutsidePostaments(int x, int y) {
    for (const char16_t* id : {u"cobj_12__4", u"cobj_13__4", u"cobj_14__4", u"cobj_15__4", u"cobj_16__4"}) {
        const CContactObject* postament = FindContactObjectById(id, GetRootScreen());
        if (!postament)
            continue;
        const LevelRect* region = postament->GetLightRegion(&GetEventStore(), u"none");
        if (region && region->Contains(static_cast<float>(x), static_cast<float>(y)))
            return false;
    }
    return true;
}

int CLevel10_Temple::OnLButtonDown2(int x, int y, int keys) {
    const int result = GameScene::OnLButtonDown2(x, y, keys);
    // The second pass of a press reaches the board only where the first would reach the stage.
    if (m_stage == kModeLast && GetTopmostLayerAt(x, y) == PressLayer::kStage) {
        if (EAbstractScene* minigame = GetMinigameForMode(m_stage))
            return minigame->OnLButtonDown2(x, y, keys);
    }
    return result;
}

int CLevel10_Temple::OnLButtonUp(int x, int y, int keys) {
    const int result = GameScene::OnLButtonUp(x, y, keys);
    // Unlike the press above, a release has no layer test: it reaches the board even when the
    // pointer is over another layer.
    if (m_stage == kModeLast) {
        if (EAbstractScene* minigame = GetMinigameForMode(m_stage))
            return minigame->OnLButtonUp(x, y, keys);
    }
    return result;
}

int CLevel10_Temple::OnRButtonDown(int x, int y, int keys) {
    if (m_stage == kModeComics)
        return EAbstractScene::OnRButtonDown(x, y, keys);
    // Goes past GameScene, so a right click over a minigame starts nothing in the room and is
    // offered to the minigame alone.
    if (IsTempleMinigameMode(m_stage)) {
        const int result = EAbstractScene::OnRButtonDown(x, y, keys);
        EAbstractScene* minigame = GetMinigameForMode(m_stage);
        return minigame ? minigame->OnRButtonDown(x, y, keys) : result;
    }
    // The statuette is let go before the game scene handles the click.
    CancelStatuetteDrag(x, y, keys);
    return GameScene::OnRButtonDown(x, y, keys);
}

void CLevel10_Temple::OnMouseMove(int x, int y, int keys) {
    if (IsDiaryActive()) {
        DnevnikScene::OnMouseMove(x, y, keys);
        return;
    }
    if (IsTempleMinigameMode(m_stage)) {
        if (GetInGameMenu().IsOpen()) {
            GetInGameMenu().OnMouseMove(x, y, keys);
            return;
        }
        EMinigameHelpScene::OnMouseMove(x, y, keys);
        if (EAbstractScene* minigame = GetMinigameForMode(m_stage))
            minigame->OnMouseMove(x, y, keys);
        return;
    }
    // The cursor is shown while the game scene handles the move and hidden again afterwards, since
    // the statuette in hand stands in for it.
    const bool dragging = m_draggedStatuette != -1;
    if (dragging)
        SetCursorVisible(true, true);
    GameScene::OnMouseMove(x, y, keys);
    if (dragging)
        SetCursorVisible(false, true);
    MoveDraggedStatuette(x, y, keys);
}

void CLevel10_Temple::OnKeyDown(int keyCode, int keyData) {
    GameScene::OnKeyDown(keyCode, keyData);
    if (!IsTempleMinigameMode(m_stage))
        return;
    if (EAbstractScene* minigame = GetMinigameForMode(m_stage))
        minigame->OnKeyDown(keyCode, keyData);
}

bool CLevel10_Temple::IsReadyForPlay() {
    if (m_stage == kModeRoom)
        return IsInteractionAllowed() && !EQelDialogScene::IsDialogRunning();
    // Comics and the closing title fall outside the range and are not ready; a minigame mode also
    // needs its scene to exist and no dialogue to be running.
    return IsTempleMinigameMode(m_stage) && GetMinigameForMode(m_stage) && !EQelDialogScene::IsDialogRunning();
}
