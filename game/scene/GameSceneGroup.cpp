// Group collection: a set of find items collected on one screen over a second paper with a
// counter, a final item when all are in, and the gadget that points at the next of them.
#include "game/scene/GameScene.h"

#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/TakenItemEntry.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

using engine::TruncToInt;

constexpr int kGroupStepMs = 1000;
constexpr int kArrivalPulseMs = 300;
constexpr float kGroupObjectDrop = 98.0f;
// The group object rides on the panel at this offset while the panel follows the paper.
constexpr PointF kObjectOnPanel{231.0f, 60.0f};
constexpr std::uint8_t kDimmedGroupObject = 85;
// The final item is taken with the main key item's sound; "low" levels land it at once.
constexpr int kFinalItemTakeSound = 3;
constexpr int kFinalItemTakeLow = 1;

PointF Lerp(PointF from, PointF to, float p) {
    return {from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p};
}

std::uint8_t GroupAlphaOf(float p) {
    return static_cast<std::uint8_t>(TruncToInt(std::clamp(p, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void GameScene::BeginGroupCollection(const std::vector<std::u16string>& ids, int groupObject,
                                     const std::u16string& finalItemId, int state, bool fade) {
    m_groupCollected = 0;
    m_groupItemIds = ids;
    m_groupObject = groupObject;
    m_groupFinalItemId = finalItemId;
    m_groupState = state;
    m_groupTimer = -1;
    m_groupFade = fade;
    SetIdleSparkleEnabled(false);
    SetCollectByClick(false);
    EQelDialogScene::SetInputEnabled(false);
    InterfacePanelScene::ShowInventoryButton(false);
    SetInteractive(false);
}

bool GameScene::StartGroupMode(const std::vector<std::u16string>& ids, int groupObject,
                               const std::u16string& finalItemId, bool fade) {
    if (ids.empty())
        return false;
    if (!fade) {
        if (EAniObject* object = GetAniObject(groupObject)) {
            const PointF at = object->GetPosition();
            object->SetPosition(at.x, at.y + kGroupObjectDrop);
            object->SetOrientation(EAniObject::kOrientCentre);
        }
    }
    BeginGroupCollection(ids, groupObject, finalItemId, kGroupAppearing, fade);
    if (!fade) {
        InterfacePanelScene::SetInventoryOpen(true, false, false, 0, kGroupStepMs);
        return true;
    }
    InterfacePanelScene::SetInventoryOpenNow(false);
    m_groupPanelPosition = kGroupPanelShown;
    if (EAniObject* panel = GetAniObject(m_groupPanel)) {
        panel->SetPositionVector(kGroupPanelShown);
        panel->SetVisible(true);
        panel->SetAlpha(0);
    }
    m_counterFont.SetAlpha(0);
    return true;
}

bool GameScene::StartGroupModeShown(const std::vector<std::u16string>& ids, int groupObject,
                                    const std::u16string& finalItemId) {
    if (ids.empty())
        return false;
    BeginGroupCollection(ids, groupObject, finalItemId, kGroupCollecting, false);
    InterfacePanelScene::SetInventoryOpenNow(false);
    m_groupPanelPosition = kGroupPanelShown;
    if (EAniObject* panel = GetAniObject(m_groupPanel)) {
        panel->SetPositionVector(kGroupPanelShown);
        panel->SetVisible(true);
        panel->SetAlpha(255);
    }
    m_counterFont.SetAlpha(255);
    BeginGroupMode();
    if (EAniObject* object = GetAniObject(m_groupObject)) {
        object->SetPositionVector(kGroupObjectShown);
        object->SetVisible(true);
        object->SetAlpha(255);
        object->SetOrientation(EAniObject::kOrientCentre);
    }
    return true;
}

void GameScene::FinishGroupMode(bool final) {
    if (final) {
        m_groupState = kGroupLeaving;
        m_groupTimer = -1;
        InterfacePanelScene::ShowInventoryButton(true);
        InterfacePanelScene::SetButtonsEnabled(false, true);
        m_groupFade = true;
    } else {
        m_groupState = kGroupDone;
        m_groupItemIds.clear();
        m_groupPanelPosition = kGroupPanelRest;
        SetObjectParam(m_groupPanel, kObjPosition, TruncToInt(kGroupPanelRest.x), TruncToInt(kGroupPanelRest.y));
        SetObjectParam(m_groupObject, kObjPosition, TruncToInt(kGroupObjectRest.x), TruncToInt(kGroupObjectRest.y));
    }
    SetCollectByClick(true);
    EndGroupMode(false);
}

void GameScene::UnlockInventoryAfterGroup() {
    if (GetScreenStage() == 0)
        InterfacePanelScene::SetInventoryLocked(false, true, false);
    else
        InterfacePanelScene::SetInventoryLocked(true, false, false);
}

// A level that forgets to say keeps its collection as saved; the levels without one say none runs.
GameScene::GroupTask GameScene::GetGroupTaskByEvents() {
    return GroupTask::kAsSaved;
}

void GameScene::StartGroupTask() {}

bool GameScene::IsGroupFinalItemOfLevel(const std::u16string& id) {
    return FindItem(id, -1, false) != nullptr;
}

bool GameScene::ReconcileGroupTask(const char* saveName, const std::optional<SavedGroupBlock>& block, bool warned) {
    const bool underWay = block && block->HasItems();
    switch (GetGroupTaskByEvents()) {
    case GroupTask::kRunning:
        // A leave is the collection's end, which the level's events mark: one saved leaving where
        // they say it runs would take its paper away and leave its items to nobody.
        if (underWay && block->state == kGroupLeaving) {
            engine::LogWarning("%s: a group collection leaving (state %d) where the level's events say it runs; it "
                               "starts again",
                               saveName, block->state);
            warned = true;
        } else if (block) {
            ApplyGroupBlock(*block);
            if (underWay)
                return false;
        }
        StartGroupTask();
        // A level that lacks what its collection needs (its group object) starts none, as in play.
        if (!IsGroupModeActive())
            return false;
        // Items taken before the save count from the start.
        m_groupCollected = CountCollectedGroupItems();
        if (!warned)
            engine::LogWarning("%s: no group collection where the level's events say one runs; it starts again",
                               saveName);
        return true;
    case GroupTask::kEnded:
        if (!block)
            return false;
        ApplyGroupBlock(*block);
        // A collection that leaves is ending already.
        if (underWay && m_groupState != kGroupLeaving) {
            engine::LogWarning("%s: a group collection in state %d where the level's events say it has ended; it "
                               "is dropped",
                               saveName, m_groupState);
            DropRestoredGroup();
        }
        return false;
    case GroupTask::kNone:
        // The block's collection is none of this point of the level: its items would limit the
        // find list, and its final item would move the story on. Its gadget goes with it.
        if (underWay) {
            engine::LogWarning("%s: a group collection in state %d where the level's events say none runs; it is "
                               "not restored",
                               saveName, block->state);
            if (m_gudget.IsEnabled())
                ShowGudget(false, m_gudget.GetValue(), 0);
        } else if (block) {
            ApplyGroupBlock(*block);
        }
        return false;
    case GroupTask::kAsSaved:
        if (block)
            ApplyGroupBlock(*block);
        return false;
    }
    return false;
}

// Undoes what resuming the saved collection set up, leaving things as its end would have.
void GameScene::DropRestoredGroup() {
    m_groupItemIds.clear();
    m_groupState = kGroupDone;
    PlaceGroupPanel(1.0f, true);
    SetCollectByClick(true);
    EQelDialogScene::SetInputEnabled(true);
    InterfacePanelScene::ShowInventoryButton(true);
    SetScreenFindFilter(nullptr);
    if (m_gudget.IsEnabled())
        ShowGudget(false, m_gudget.GetValue(), 0);
}

int GameScene::CountCollectedGroupItems() {
    int collected = 0;
    for (const std::u16string& id : m_groupItemIds) {
        const CScreenItem* item = FindItem(id, -1, false);
        if (item && !item->enabled)
            ++collected;
    }
    return collected;
}

void GameScene::PlaceGroupPanel(float p, bool leaving) {
    p = std::clamp(p, 0.0f, 1.0f);
    EAniObject* panel = GetAniObject(m_groupPanel);
    EAniObject* object = GetAniObject(m_groupObject);
    if (m_groupFade) {
        // In and out in place, by alpha.
        const std::uint8_t alpha = GroupAlphaOf(leaving ? 1.0f - p : p);
        m_groupPanelPosition = kGroupPanelShown;
        if (panel) {
            panel->SetPositionVector(kGroupPanelShown);
            panel->SetVisible(true);
            panel->SetAlpha(alpha);
        }
        if (object) {
            object->SetPositionVector(kGroupObjectShown);
            object->SetVisible(true);
            object->SetAlpha(alpha);
        }
        m_counterFont.SetAlpha(alpha);
        return;
    }
    m_groupPanelPosition =
        leaving ? Lerp(kGroupPanelShown, kGroupPanelRest, p) : Lerp(kGroupPanelRest, kGroupPanelShown, p);
    if (panel) {
        panel->SetPositionVector(m_groupPanelPosition);
        panel->SetVisible(true);
    }
    if (object) {
        object->SetPositionVector(leaving ? Lerp(kGroupObjectShown, kGroupObjectRest, p)
                                          : Lerp(kGroupObjectRest, kGroupObjectShown, p));
        if (!leaving)
            object->SetVisible(true);
    }
}

void GameScene::UpdateGroupMode(std::uint32_t now) {
    if (m_groupSuspended)
        return;
    if (m_groupFollowPanel) {
        SetObjectParamF(m_groupPanel, kObjPosition, m_groupPanelPosition.x, m_groupPanelPosition.y);
        SetObjectParamF(m_groupObject, kObjPosition, m_groupPanelPosition.x + kObjectOnPanel.x,
                        m_groupPanelPosition.y + kObjectOnPanel.y);
        return;
    }
    const auto elapsed = [&](int start) { return static_cast<float>(static_cast<std::int64_t>(now) - start); };

    if (m_groupItemArrived) {
        if (m_groupArrivedStart == -1)
            m_groupArrivedStart = static_cast<int>(now);
        float p = elapsed(m_groupArrivedStart) / kArrivalPulseMs;
        if (p > 1.0f) {
            p = 1.0f;
            m_groupItemArrived = false;
            m_groupArrivedStart = -1;
            m_groupCollected = CountCollectedGroupItems();
        }
        if (EAniObject* object = GetAniObject(m_groupObject))
            object->SetUniformScale(GetGroupItemPulse(p));
    }

    switch (m_groupState) {
    case kGroupAppearing: {
        if (InterfacePanelScene::IsInventorySliding())
            break;
        if (m_groupTimer == -1)
            m_groupTimer = static_cast<int>(now);
        const float p = elapsed(m_groupTimer) / kGroupStepMs;
        PlaceGroupPanel(p, false);
        if (p > 1.0f) {
            m_groupState = kGroupCollecting;
            BeginGroupMode();
        }
        break;
    }
    case kGroupCollecting:
        // Tested every frame, not only when an item arrives: the last one may land while
        // another taken item still flies, and no arrival follows it.
        if (!m_groupItemArrived && !m_groupItemIds.empty() && m_takenItems.empty() &&
            m_groupCollected >= static_cast<int>(m_groupItemIds.size())) {
            m_groupState = kGroupFinalItem;
            m_groupTimer = -1;
            InterfacePanelScene::SetButtonsEnabled(false, true);
        }
        break;
    case kGroupFinalItem:
        if (m_groupTimer == -1) {
            if (!CanGiveGroupFinalItem())
                break;
            m_groupTimer = static_cast<int>(now);
            if (FindItem(m_groupFinalItemId, CScreenItem::kKindItem, false)) {
                m_takeSoundMode = kFinalItemTakeSound;
                if (m_level.settings.finalItemTakeMode == kFinalItemTakeLow)
                    TakeItemInstantly(m_groupFinalItemId);
                else
                    TakeItemByIdAtStage(m_groupFinalItemId, TakenItemEntry::kStageLevelFlight);
            }
        } else if (elapsed(m_groupTimer) > kGroupStepMs && CanFinishGroupMode() && m_takenItems.empty()) {
            m_groupState = kGroupLeaving;
            m_groupTimer = -1;
            EndGroupMode(true);
        }
        break;
    case kGroupLeaving: {
        if (m_groupTimer == -1)
            m_groupTimer = static_cast<int>(now);
        const float p = elapsed(m_groupTimer) / kGroupStepMs;
        PlaceGroupPanel(p, true);
        if (p > 1.0f) {
            m_groupState = kGroupDone;
            m_groupItemIds.clear();
            if (IsInteractionAllowed())
                InterfacePanelScene::SetButtonsEnabled(true, true);
        }
        break;
    }
    default:
        break;
    }
}

void GameScene::DrawGroupCounter(const SpriteHolder& holder) {
    // A level may finish its group again after it has ended (the bar does, once the barman has the
    // cups): that leave has no items, and its panel would count them as none.
    if (m_groupState < kGroupAppearing || m_groupState > kGroupFinalItem || !IsGroupModeActive())
        return;
    DrawObject(holder, m_groupPanel);
    DrawObject(holder, m_groupObject);
    const std::string counter =
        std::to_string(m_groupCollected) + "/" + std::to_string(static_cast<int>(m_groupItemIds.size()));
    m_counterFont.DrawTextAt(holder, std::u16string(counter.begin(), counter.end()), 620.0f,
                             m_groupPanelPosition.y + 34.0f, 0);
}

void GameScene::ShowGudget(bool show, int value, int extra) {
    m_gudget.SetValue(value);
    m_gudget.Start(show);
    m_gudget.SetExtra(show ? extra : 0);
    if (show)
        UpdateGudgetTarget(value, nullptr);
}

void GameScene::UpdateGudgetTarget(int value, CScreenItem* item) {
    m_gudgetTargetItem = nullptr;
    const NamedEventStore* store = &GetLevelEventStore();
    if (m_currentScreen) {
        for (const std::u16string& id : m_groupItemIds) {
            CScreenItem* found = m_currentScreen->FindItem(id, 0, nullptr);
            if (!found)
                continue;
            // Group items are found by the gadget, not by eye.
            if (found != item)
                SetObjectParam(found->object, kObjVisible, 0, 0);
            if (found->IsTakeable(store)) {
                m_gudgetTargetItem = found;
                const PointF target = found->GetHintPosition(store);
                m_gudget.SetTarget(&target);
            }
        }
    }
    if (m_gudgetTargetItem) {
        // Faded out on a screen with nothing to find, the gadget comes back on one that has
        // something: hidden, it could never show the item it points at.
        m_gudget.SetShown(true, true);
        SetCursorVisible(false, true);
        InterfacePanelScene::SetButtonsEnabled(true, false);
        SetObjectParam(m_groupObject, kObjAlpha, 255, 0);
        const EInputState& input = GlobalInputState();
        m_gudget.OnMouseMove(input.mouseX, input.mouseY, 0);
    } else {
        m_gudget.SetShown(false, true);
        SetCursorVisible(true, true);
        SetObjectParam(m_groupObject, kObjAlpha, kDimmedGroupObject, 0);
    }
    OnGudgetTarget(m_gudgetTargetItem != nullptr, value, item);
}
