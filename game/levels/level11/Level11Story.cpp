// The camp's second visit as its hooks and named events make it: the first dialogue shows the
// gadget, the cave's second crystal pauses group mode and sends the player out, the take-all
// lines hold the final item back, and the final item sends the player back to the temple.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "game/levels/level11/Level11Scene.h"
#include "game/scene/ScreenItem.h"

using namespace level11;

void CLevel11_IndeezReturn::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    if (Event(kEvFirstDialog) == 0) {
        SetEvent(kEvFirstDialog, 1);
        ShowGudget(true, 0, 0);
        Cue(kCueAura);
    }
    if (Event(kEvCaveCount) == kCaveCountDone) {
        GoToScreen(kScrDig, 500, nullptr, false, true);
        SetEvent(kEvCaveLocked, 1);
    }
    if (Event(kEvCollectAll) == kCollectAllHold)
        SetEvent(kEvCollectAll, kCollectAllHold + 1);
}

void CLevel11_IndeezReturn::OnComicsEnd() {
    ComicsScene::OnComicsEnd();
    // The start comics leads into the camp: the room stage, entered again through black.
    if (m_stage != kStageComics)
        return;
    m_stage = kStagePlay;
    if (const std::u16string* current = GetCurrentScreenId())
        GoToScreen(*current, 500, nullptr, false, true);
}

// The crystals are searched from the camp's start until the group's end.
GameScene::GroupTask CLevel11_IndeezReturn::GetGroupTaskByEvents() {
    const int crystals = Event(kEvFindCrystals);
    if (crystals >= 2)
        return GroupTask::kEnded;
    return crystals == 1 ? GroupTask::kRunning : GroupTask::kNone;
}

// The gadget finds the crystals from the first dialogue's end on.
void CLevel11_IndeezReturn::StartGroupTask() {
    // The crystals stay off the paper: group mode's own filter shows them.
    std::vector<std::u16string> crystals = CrystalIds();
    ResetFindList(&crystals, false);
    StartGroupModeShown(crystals, m_groupPicture, kItemFinal);
    if (Event(kEvFirstDialog) != 0)
        ShowGudget(true, 0, 0);
}

void CLevel11_IndeezReturn::EndGroupMode(bool clearFilter) {
    GameScene::EndGroupMode(clearFilter);
    SetEvent(kEvFindCrystals, 2);
}

bool CLevel11_IndeezReturn::CanFinishGroupMode() {
    return false;
}

bool CLevel11_IndeezReturn::IsLeaveScreenBlocked(CGameScreen*) {
    return false;
}

bool CLevel11_IndeezReturn::CanGiveGroupFinalItem() {
    return Event(kEvCollectAll) != kCollectAllHold;
}

int CLevel11_IndeezReturn::OnTakenItemStored(CScreenItem* item) {
    // The final item finishes at once and is reported collected.
    if (item && item->id == kItemFinal && m_returnState == kReturnNone)
        return 0;
    return GameScene::OnTakenItemStored(item);
}

void CLevel11_IndeezReturn::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    if (IsCurrentScreen(kScrCave)) {
        const int count = Event(kEvCaveCount) + 1;
        SetEvent(kEvCaveCount, count);
        if (count == kCaveCountDone)
            SetGroupModePaused(true);
    }
    if (item && item->id == kItemFinal) {
        // The entry after the fade starts the return.
        m_returnState = kReturnDue;
        if (const std::u16string* current = GetCurrentScreenId())
            GoToScreen(*current, 500, nullptr, false, false);
    }
}

void CLevel11_IndeezReturn::OnGudgetTarget(bool found, int value, CScreenItem* item) {
    GameScene::OnGudgetTarget(found, value, item);
    // Right after a take that left no crystal to take on this screen.
    if (found || value != 0 || !item || item->id == kItemFinal)
        return;
    const char16_t* dialog = IsCurrentScreen(kScrRoom)  ? kDlgTakeAllRoom
                             : IsCurrentScreen(kScrDig) ? kDlgTakeAllDig
                                                        : nullptr;
    if (!dialog)
        return;
    Say(dialog, 2000);
    SetEvent(kEvCollectAll, Event(kEvCollectAll) + 1);
}

void CLevel11_IndeezReturn::OnScreenEntered(const std::u16string* screenId) {
    GameScene::OnScreenEntered(screenId);
    Cue(kCueWalk);
    if (IsCurrentScreen(kScrDig)) {
        Cue(kCueRadio);
        Cue(kCueDig);
    } else {
        StopCue(kCueRadio, true);
        StopCue(kCueDig, true);
    }
    if (IsCurrentScreen(kScrRoom))
        Cue(kCueTent);
    else
        StopCue(kCueTent, true);
    if (Event(kEvCaveCount) == kCaveCountDone) {
        SetEvent(kEvCaveCount, kCaveCountDone + 1);
        SetGroupModePaused(false);
    }
    if (m_returnState == kReturnDue)
        ReturnToTemple();
    const EInputState& input = GlobalInputState();
    OnMouseMove(input.mouseX, input.mouseY, 0);
}

void CLevel11_IndeezReturn::ReturnToTemple() {
    SetGameEvent(kGameEvReturn, 1);
    EGame* game = GetGame();
    if (!game)
        return;
    // Without a side save the level stays and tries again at the next entry.
    if (game->Command(kCmdLoadTempleSideSave, 0) == -1 && !m_sideSaveWarned) {
        m_sideSaveWarned = true;
        engine::LogWarning("levels/level11: the temple's side save could not be read; the camp stays");
    }
}
