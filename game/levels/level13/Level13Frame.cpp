// The hut's return: building, the frame, drawing, input and the timed save.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"

using namespace level13;

CLevel13_HizhinaReturn::CLevel13_HizhinaReturn() {
    TakeStartStage(false);
}

CLevel13_HizhinaReturn::~CLevel13_HizhinaReturn() {
    RemoveAllObjects(true);
}

// ---- Small services ----

std::u16string CLevel13_HizhinaReturn::CurrentScreenId() const {
    // With no current screen the result is an empty string, which equals none of the hut's screen
    // ids, so the hint rules need no null case.
    const std::u16string* current = GetCurrentScreenId();
    return current ? *current : std::u16string();
}

int CLevel13_HizhinaReturn::Object(const char16_t* id) {
    // The search starts at the root screen and not at the current one, and it is repeated at each
    // call, so no handle is kept that could go stale.
    return FindObjectByName(id, GetRootScreen());
}

void CLevel13_HizhinaReturn::SetShown(const char16_t* id, bool shown) {
    SetObjectParam(Object(id), kObjVisible, shown ? 1 : 0, 0);
}

void CLevel13_HizhinaReturn::CloseInventoryIfOpen() {
    if (IsInventoryOpen())
        SetInventoryOpen(false, false, true, 0, -1);
}

bool CLevel13_HizhinaReturn::Changed(const EventList* before, const char16_t* event, int from, int to) {
    // Both ends must match: the event is at "to" now and was at "from" in the list taken before
    // the use. A postament at 1 before and 2 now passes for (1, 2); one already at 2 before the
    // use does not, so a sound is not repeated.
    return Event(event) == to && GetEventListValue(before, event) == from;
}

bool CLevel13_HizhinaReturn::ChangeScreenTo(std::u16string targetId, int fade, bool animate, bool onlyWhenIdle) {
    return GoToScreen(std::move(targetId), fade, nullptr, animate, onlyWhenIdle);
}

bool CLevel13_HizhinaReturn::ShowLevelHintEffect(int mode, const std::vector<PointF>& points) {
    return ShowHint(mode, points, 0);
}

bool CLevel13_HizhinaReturn::StartGlueGroup(const std::vector<std::u16string>& ids) {
    return StartGroupMode(ids, m_groupObject, kItemGlue, true);
}

// ---- Init ----

bool CLevel13_HizhinaReturn::Init() {
    // Without its parameter file the scene reports failure before the find list or an object is
    // touched.
    if (!LoadDialogResources(level13::kParamFile))
        return false;
    std::vector<std::u16string> pieces = GluePieceIds();
    ResetFindList(&pieces, true);
    {
        // The inner block bounds the recording: it covers the two setup calls and ends before the
        // steps below, also when SetupEffects fails and returns early.
        level_family::ScopedUserObjectRecording<CLevel13_HizhinaReturn> recording(*this);
        SetupObjects();
        if (!SetupEffects())
            return false;
    }
    EQelDialogScene::SetDialogMode(0, true);
    // The letter event, the diary pages and the start of the timed save belong to a visit with its
    // intro; a suppressed intro skips all three.
    if (!IsIntroSuppressed()) {
        SetGameEvent(u"indeez_letter_take", 1);
        // The diary steps need the game's dialog system, so without a game they are left out,
        // while the timed save still starts.
        if (EGame* game = GetGame()) {
            DnevnikScene::OpenTabPages(2, 14, &game->GetDialogSystem(), true);
            InterfacePanelScene::SetDiaryGlow(false);
            InterfacePanelScene::SetDiarySparkle(false);
            DnevnikScene::OpenTabPages(0, 20, &game->GetDialogSystem(), false);
        }
        StartAutoSave();
    }
    // Reached only after both setup steps succeeded, so a failed Init leaves the cues
    // unregistered.
    RegisterCues(kCues);
    return true;
}

// ---- Frame ----

void CLevel13_HizhinaReturn::Update(std::uint32_t now) {
    m_frameTime = now;
    // BeginFrame is evaluated as an argument and so runs before the autosave tick that takes its
    // result.
    TickAutoSave(now, BeginFrame());
    GameScene::Update(now);
    // The level's own steps follow the base update and share this frame's time. The cupboard goes
    // before the postaments, and both use m_stepStart.
    UpdateRoom(now);
    UpdatePostaments(now);
    UpdateCandles(now);
    // Asked last, so the back button follows whatever the steps above changed in this frame.
    ShowBackButtonUnlessHeld(IsLeaveScreenBlocked(GetCurrentScreen()));
}

void CLevel13_HizhinaReturn::Render(const SpriteHolder& holder) {
    RenderFrame(holder, m_stage == kStageRoom ? LevelBackdrop::kRoom : LevelBackdrop::kNothing, [] {});
}

int CLevel13_HizhinaReturn::OnRButtonDown(int x, int y, int keys) {
    return GameScene::OnRButtonDown(x, y, keys);
}

void CLevel13_HizhinaReturn::OnKeyDown(int keyCode, int keyData) {
    GameScene::OnKeyDown(keyCode, keyData);
}

void CLevel13_HizhinaReturn::OnMouseMove(int x, int y, int keys) {
    GameScene::OnMouseMove(x, y, keys);
    // The flashlight's light sits at the raw pointer position, set again at each move.
    SetObjectParam(m_flashlightLight, kObjPosition, x, y);
}

bool CLevel13_HizhinaReturn::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    // An event the timed save recognises is consumed here and does not reach the base scene.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}
