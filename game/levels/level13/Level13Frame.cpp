// The hut's return: building, the frame, drawing, input, the timed save and saving.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level13/CLevel13_HizhinaReturn.h"
#include "game/levels/level13/Level13Names.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

using namespace level13;

CLevel13_HizhinaReturn::CLevel13_HizhinaReturn() {
    TakeStartStage(false);
}

CLevel13_HizhinaReturn::~CLevel13_HizhinaReturn() {
    RemoveAllObjects(true);
}

// ---- Small services ----

std::u16string CLevel13_HizhinaReturn::CurrentScreenId() const {
    const std::u16string* current = GetCurrentScreenId();
    return current ? *current : std::u16string();
}

int CLevel13_HizhinaReturn::Object(const char16_t* id) {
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
    if (!LoadDialogResources(level13::kParamFile))
        return false;
    std::vector<std::u16string> pieces = GluePieceIds();
    ResetFindList(&pieces, true);
    {
        level_family::ScopedUserObjectRecording<CLevel13_HizhinaReturn> recording(*this);
        SetupObjects();
        if (!SetupEffects())
            return false;
    }
    EQelDialogScene::SetDialogMode(0, true);
    if (!IsIntroSuppressed()) {
        SetGameEvent(u"indeez_letter_take", 1);
        if (EGame* game = GetGame()) {
            DnevnikScene::OpenTabPages(2, 14, &game->GetDialogSystem(), true);
            InterfacePanelScene::SetDiaryGlow(false);
            InterfacePanelScene::SetDiarySparkle(false);
            DnevnikScene::OpenTabPages(0, 20, &game->GetDialogSystem(), false);
        }
        StartAutoSave();
    }
    RegisterCues(kCues);
    return true;
}

// ---- Frame ----

void CLevel13_HizhinaReturn::Update(std::uint32_t now) {
    m_frameTime = now;
    TickAutoSave(now, BeginFrame());
    GameScene::Update(now);
    UpdateRoom(now);
    UpdatePostaments(now);
    UpdateCandles(now);
}

void CLevel13_HizhinaReturn::Render(const SpriteHolder& holder) {
    RenderFrame(holder, m_stage == 0 ? LevelBackdrop::kRoom : LevelBackdrop::kNothing, [] {});
}

int CLevel13_HizhinaReturn::OnLButtonDown(int x, int y, int keys) {
    return GameScene::OnLButtonDown(x, y, keys);
}

int CLevel13_HizhinaReturn::OnRButtonDown(int x, int y, int keys) {
    return GameScene::OnRButtonDown(x, y, keys);
}

void CLevel13_HizhinaReturn::OnKeyDown(int keyCode, int keyData) {
    GameScene::OnKeyDown(keyCode, keyData);
}

void CLevel13_HizhinaReturn::OnMouseMove(int x, int y, int keys) {
    GameScene::OnMouseMove(x, y, keys);
    SetObjectParam(m_flashlightLight, kObjPosition, x, y);
}

bool CLevel13_HizhinaReturn::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}

// ---- Saving ----

bool CLevel13_HizhinaReturn::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    for (const int value : {m_pendingGlueStart, m_toolStep, m_wrongStatuetteCount})
        PushSaveInt(value);
    return true;
}

bool CLevel13_HizhinaReturn::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, "hut again");
    // Only stage 0 draws the hut.
    read.Attribute("state", m_stage, 0, 0, 0);
    SetObjectParam(m_flashlightLight, kObjVisible, Event(u"podval_enter_state") == 1 ? 1 : 0, 0);
    // The glue waits for the inventory strip only between its dialogue's end and its start.
    if (read.Int("glue start", m_pendingGlueStart, -1, 0, -1) && m_pendingGlueStart == 0 &&
        (Event(u"start_collect_glue") != 2 || Event(u"level_state") != 0)) {
        read.Reject("glue start", m_pendingGlueStart);
        m_pendingGlueStart = -1;
    }
    // A tool action is not saved with the scene: a step left running, or one no action has, would
    // hold the scene locked with the cursor hidden and nothing to end it.
    int toolStep = -1;
    const bool toolStepTaken = read.Int("tool step", toolStep, -1, 5);
    m_toolStep = -1;
    if (toolStep != -1 || (!toolStepTaken && !read.Ended()))
        SetPlayerControl(true);
    read.Int("reply index", m_wrongStatuetteCount, 0, 2, 0);
    return true;
}
