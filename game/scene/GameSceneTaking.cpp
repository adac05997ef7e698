// Taking items: the take itself, a click's attempt, the taken-item queue's stages and the
// item particle's timed flight.
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <cmath>

namespace {

// The times down to the slow shrink are lengths of queue stages, compared as floats with the
// milliseconds since the stage's first step.
constexpr float kFadeAtPlaceMs = 500.0f;
// Floor for the trail time, which otherwise equals the distance in pixels. A take 120 pixels from
// the screen centre lasts 200 ms, one at 350 pixels lasts 350 ms. It also keeps the trail's
// progress division away from zero.
constexpr int kMinTrailMs = 200;
constexpr float kShowMs = 400.0f;
constexpr float kDialogStageMs = 400.0f;
constexpr float kArrivedWaitMs = 400.0f;
constexpr float kShrinkMs = 50.0f;
constexpr float kSlowShrinkMs = 300.0f;
constexpr int kCloseForPaperDelayMs = 1000;
constexpr std::uint32_t kTakeInstructionWaitMs = 1000;
// How long the group's reward shows in the strip before it closes.
constexpr int kGroupRewardShownMs = 1000;

// The clamp comes before the conversion so that a value outside 0..1 cannot wrap in the byte. The
// fraction is cut off: 0.5 gives 127, 1.3 gives 255.
std::uint8_t AlphaOf(float unit) {
    return static_cast<std::uint8_t>(engine::TruncToInt(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

float Distance(PointF a, PointF b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// Subtracts in 64 bits, so a start later than the clock gives a negative time instead of a huge
// unsigned one: now 100 and start 150 give -50.
float TakingElapsed(std::uint32_t now, int start) {
    return static_cast<float>(static_cast<std::int64_t>(now) - start);
}

} // namespace

// ---- Taking ----

bool GameScene::TakeItem(int x, int y, CScreenItem* item, bool fromOutside) {
    // Marks the item as taken at once and leaves the visible part to later updates. An item of
    // kind kKindItem gets a queue entry that UpdateTakenItems steps, while a find object gets none
    // and, outside group mode, makes the inventory close. Returns false just for a null item.
    if (!item)
        return false;
    // The previous take's instructions do not wait any longer.
    if (CScreenItem* waiting = m_takeInstructionItem) {
        // Cleared before the run, so that instructions which take another item do not find this
        // one still waiting and run it twice.
        m_takeInstructionItem = nullptr;
        RunTakeInstructions(waiting);
    }
    m_takeInstructionItem = item;
    m_takeInstructionWait = -1;

    if (item->kind == CScreenItem::kKindObject) {
        // Finds made in group mode stay out of the collected count.
        if (!IsGroupModeActive())
            ++m_collectedFindCount;
        m_takePoint = {static_cast<float>(item->x), static_cast<float>(item->y)};
    } else {
        ++m_collectedKeyCount;
    }
    GetLevelEventStore().ApplyTerms(&item->takeEvents);

    EAniObject* object = GetAniObject(item->object);
    // Tests the old state, so it has to come before the state is overwritten below.
    if (item->state == CScreenItem::kStateCollected && object)
        object->SetVisible(false);
    item->state = CScreenItem::kStateTaken;
    item->stateTime = -1;

    StopHint(false);
    ClearHoverTitle();
    PlayTakeSound(item);

    if (item->kind == CScreenItem::kKindItem) {
        auto entry = std::make_unique<TakenItemEntry>();
        entry->item = item;
        // The start mode decides how the fade stage behaves: a click fades the object where it
        // lies, an outside start hides it at once.
        entry->startMode = fromOutside ? TakenItemEntry::kStartFromOutside : TakenItemEntry::kStartByClick;
        entry->takePoint = {static_cast<float>(x), static_cast<float>(y)};
        if (fromOutside) {
            entry->start = kOutsidePoint;
            if (object)
                object->SetPositionVector(kOutsidePoint);
        } else {
            entry->start = {static_cast<float>(item->x), static_cast<float>(item->y)};
        }
        // A first target. BeginFlight works it out again, since the strip may have opened, closed
        // or filled by then.
        entry->target = GetNextInventoryPosition(true);
        const PointF place = GetNextInventoryPosition(false);
        item->inventoryX = engine::TruncToInt(place.x);
        item->inventoryY = engine::TruncToInt(place.y);
        // The entry lives behind a unique_ptr, so raw pointers to it stay valid when the vector
        // grows or closes a gap.
        m_takenItems.push_back(std::move(entry));
    } else if (!IsGroupModeActive()) {
        // The paper with the find list comes up for the found object.
        SetInventoryOpen(false, false, false, kCloseForPaperDelayMs, -1);
    }
    return true;
}

// Uses the item's own position as the take point, because there is no click to start the trail
// from.
bool GameScene::TakeItemById(std::u16string id, bool fromOutside) {
    CScreenItem* item = FindItem(id, -1, false);
    if (!item)
        return false;
    return TakeItem(item->x, item->y, item, fromOutside);
}

// Runs the normal take for its counters, events and sound, then skips the animated stages. A find
// object goes straight to the flying state with its time at 0, and a kKindItem entry is finished
// in the same call.
void GameScene::TakeItemInstantly(std::u16string id) {
    CScreenItem* item = FindItem(id, -1, false);
    if (!item)
        return;
    TakeItem(item->inventoryX, item->inventoryY, item, false);
    if (item->kind == CScreenItem::kKindObject) {
        item->state = CScreenItem::kStateFlying;
        item->stateTime = 0;
        return;
    }
    // Only this entry lands, once; the others go on at their own pace.
    if (TakenItemEntry* entry = FindTakenEntry(item)) {
        // A start of 0 rather than -1 marks the flight as already begun, so the entry does not
        // look like one whose first step is still due.
        entry->stage = TakenItemEntry::kStageFlight;
        entry->stageStart = 0;
        FinishTakenItem(*entry);
    }
}

// Puts each queued entry, not just the new one, at the given stage and moves its object outside.
// This happens even when the id is not found; the result tells whether the take itself worked.
bool GameScene::TakeItemByIdAtStage(std::u16string id, int stage) {
    const bool taken = TakeItemById(std::move(id), false);
    for (const std::unique_ptr<TakenItemEntry>& entry : m_takenItems) {
        entry->stage = stage;
        // -1 makes the next step count as the stage's first, so its set-up code runs.
        entry->stageStart = -1;
        if (entry->item)
            SetObjectParamF(entry->item->object, kObjPosition, kOutsidePoint.x, kOutsidePoint.y);
    }
    return taken;
}

// Returns 2 when an item was taken, 1 when a locked item answered the click and 0 when nothing
// reacted. A locked item does not end the search, so an item below it can still be taken and turn
// the answer into 2.
int GameScene::TryTakeItemAt(int x, int y) {
    if (!m_currentScreen)
        return 0;
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    int result = 0;
    const std::vector<std::unique_ptr<CScreenItem>>& items = m_currentScreen->items;
    // The topmost item first.
    for (std::size_t i = items.size(); i-- > 0;) {
        CScreenItem* item = items[i].get();
        const bool key = item->kind == CScreenItem::kKindItem;
        // A key item can be clicked just while no other is in the queue, outside group mode, past
        // screen stage 0 and with a slot in the find list. The queued takes share one particle
        // effect and one particle time.
        if (key && (!m_takenItems.empty() || IsGroupModeActive() || GetScreenStage() == 0 ||
                    FindItemSlot(item, kListFind, true) == -1))
            continue;
        // While the gudget is enabled in group mode, its target is the one item that can react.
        if (IsGroupModeActive() && m_gudget.IsEnabled() && item != m_gudgetTargetItem)
            continue;
        const EAniObject* object = GetAniObject(item->object);
        if (!item->ContainsPoint(px, py) || (object && !object->IsVisible()) ||
            item->state != CScreenItem::kStateActive)
            continue;
        // Terms that hold mean the item is locked. An item without lock terms skips this branch.
        if (!item->lockTerms.empty() && GetLevelEventStore().CheckTerms(&item->lockTerms)) {
            if (!item->lockedClickEvents.empty() || !item->lockedDialogues.empty()) {
                GetLevelEventStore().ApplyTerms(&item->lockedClickEvents);
                const int count = static_cast<int>(item->lockedDialogues.size());
                if (item->nextLockedDialogue >= 0 && item->nextLockedDialogue < count) {
                    StartDialog(item->lockedDialogues[static_cast<std::size_t>(item->nextLockedDialogue)], false);
                    // The locked dialogues go round in a circle: with three of them the index runs
                    // 0, 1, 2, 0. An index outside the list starts no dialogue, and an empty list
                    // never reaches the division.
                    item->nextLockedDialogue = (item->nextLockedDialogue + 1) % count;
                }
                result = 1;
            }
            continue;
        }
        // A set find filter blocks key items here, but not find objects.
        if (IsItemOnFindList(item) && (!key || m_findFilter.empty())) {
            TakeItem(x, y, item, false);
            return 2;
        }
    }
    return result;
}

// ---- The queue ----

TakenItemEntry* GameScene::FindTakenEntry(const CScreenItem* item) const {
    for (const std::unique_ptr<TakenItemEntry>& entry : m_takenItems) {
        if (entry->item == item)
            return entry.get();
    }
    return nullptr;
}

// Compares addresses without reading the entry, so it can be asked about an entry that a hook may
// have removed.
bool GameScene::IsQueued(const TakenItemEntry* entry) const {
    return std::any_of(m_takenItems.begin(), m_takenItems.end(),
                       [entry](const std::unique_ptr<TakenItemEntry>& e) { return e.get() == entry; });
}

// Moves the entry to the retired list instead of destroying it, because the stage code that called
// this may still hold a reference to it. An entry that has already left the queue is ignored.
void GameScene::RetireTakenEntry(const TakenItemEntry* entry) {
    const auto found = std::find_if(m_takenItems.begin(), m_takenItems.end(),
                                    [entry](const std::unique_ptr<TakenItemEntry>& e) { return e.get() == entry; });
    if (found == m_takenItems.end())
        return;
    m_retiredTakenItems.push_back(std::move(*found));
    m_takenItems.erase(found);
}

// Empties the queue but keeps the entries alive, for the same reason as a single retirement. The
// moved-from pointers are null, and clear() then drops them.
void GameScene::ClearTakenItems() {
    for (std::unique_ptr<TakenItemEntry>& entry : m_takenItems)
        m_retiredTakenItems.push_back(std::move(entry));
    m_takenItems.clear();
}

void GameScene::UpdateTakenItems(std::uint32_t now) {
    // Hooks may take, clear or finish entries while their stages run: those that leave stay
    // alive until the next outermost update.
    if (m_takenUpdateDepth == 0)
        m_retiredTakenItems.clear();
    // The depth tells an update started from inside a hook from the outer one. Without it the
    // inner call would free retired entries that the outer loop still points to.
    ++m_takenUpdateDepth;
    UpdateObject(now, m_itemEffect);
    // Steps a copy of the pointers, since a hook that adds or removes entries would invalidate
    // iterators into the queue. Entries added meanwhile wait for the next update.
    std::vector<TakenItemEntry*> entries;
    entries.reserve(m_takenItems.size());
    for (const std::unique_ptr<TakenItemEntry>& entry : m_takenItems)
        entries.push_back(entry.get());
    for (TakenItemEntry* entry : entries) {
        // Skips entries that an earlier step removed. As those are still allocated, a new entry
        // cannot reuse the address and be mistaken for one of them.
        if (IsQueued(entry))
            StepTakenItem(*entry, now);
    }
    --m_takenUpdateDepth;
}

// Moves the effect along the straight line while it circles that line at a radius of 10 pixels,
// one turn in about 628 ms. The circle follows the clock and not the progress, so its speed is the
// same for short and long flights.
void GameScene::PlaceItemParticle(PointF from, PointF to, float progress, std::uint32_t now) {
    const float t = static_cast<float>(now) / 100.0f;
    const float x = from.x + (to.x - from.x) * progress + 10.0f * std::cos(t);
    const float y = from.y + (to.y - from.y) * progress + 10.0f * std::sin(t);
    SetObjectParamF(m_itemEffect, kObjPosition, x, y);
}

// Runs one update of the entry's current stage. The usual path is fade, trail, level flight, show,
// dialog, arrived, shrink and flight; answers from the level's hooks can stop it on the way. An
// entry without an item or with another start mode stays queued untouched.
void GameScene::StepTakenItem(TakenItemEntry& entry, std::uint32_t now) {
    if (!entry.item ||
        (entry.startMode != TakenItemEntry::kStartByClick && entry.startMode != TakenItemEntry::kStartFromOutside))
        return;
    const bool first = entry.stageStart == -1;
    if (first)
        entry.stageStart = static_cast<int>(now);
    const float elapsed = TakingElapsed(now, entry.stageStart);
    CScreenItem* item = entry.item;
    EAniObject* object = GetAniObject(item->object);
    // Resetting the start makes the next update the first one of the new stage, so a stage change
    // takes effect one update later.
    const auto next = [&entry](int stage) {
        entry.stage = stage;
        entry.stageStart = -1;
    };

    switch (entry.stage) {
    case TakenItemEntry::kStageFade:
        if (entry.startMode == TakenItemEntry::kStartFromOutside) {
            if (object) {
                object->SetPositionVector(kOutsidePoint);
                object->SetAlpha(0);
            }
            next(TakenItemEntry::kStageTrail);
        } else if (elapsed <= kFadeAtPlaceMs) {
            // After 125 ms of the 500 the alpha is 0.75, stored as 191.
            if (object)
                object->SetAlpha(AlphaOf(1.0f - elapsed / kFadeAtPlaceMs));
        } else {
            if (object)
                object->SetAlpha(0);
            next(TakenItemEntry::kStageTrail);
        }
        break;
    case TakenItemEntry::kStageTrail:
        StepTrail(entry, now, first);
        break;
    case TakenItemEntry::kStageLevelFlight:
        // Any answer but -1 keeps the entry in this stage, and the level is asked again on the
        // next update.
        if (OnTakenItemFlight(&entry) == -1)
            next(TakenItemEntry::kStageShow);
        break;
    case TakenItemEntry::kStageShow:
        StepShow(entry, now, first);
        break;
    case TakenItemEntry::kStageDialog:
        if (first)
            ShowItemDialog(item);
        // This stage ends by time alone. A dialog that lasts longer is waited for in the arrived
        // stage.
        if (elapsed > kDialogStageMs && IsQueued(&entry))
            next(TakenItemEntry::kStageArrived);
        break;
    case TakenItemEntry::kStageArrived:
        if (elapsed >= kArrivedWaitMs && !IsDialogRunning()) {
            // Asked once per arrival, since both answers leave the stage: -1 goes on to the
            // shrink, anything else hands the entry to the level.
            if (OnTakenItemArrived(item) == -1) {
                next(TakenItemEntry::kStageShrink);
                if (item->scheme)
                    m_levelCues.Play(kCuePaperItem);
            } else {
                next(TakenItemEntry::kStageHeld);
            }
        }
        break;
    case TakenItemEntry::kStageShrink:
        StepShrink(entry, now, first);
        break;
    case TakenItemEntry::kStageFlight:
        StepFlight(entry, now, first);
        break;
    default:
        // Stage 8, and any a level set: the level holds the entry.
        break;
    }
}

// Flies the particle from the take point to the screen centre, at one pixel per millisecond unless
// the floor applies.
void GameScene::StepTrail(TakenItemEntry& entry, std::uint32_t now, bool first) {
    const float elapsed = TakingElapsed(now, entry.stageStart);
    if (first) {
        if (ParticleSystem2d* particle = GetParticleSystem(m_itemEffect)) {
            particle->SetPositionVector(entry.takePoint);
            particle->SetUniformScale(1.5f);
            particle->SetRate(300);
            particle->SetDuration(-1);
            particle->Start(-1);
        }
        // Fixed on the first step and kept in the scene, not in the entry. BeginFlight later
        // reuses the same field for the second flight.
        m_itemParticleTime = std::max(engine::TruncToInt(Distance(entry.takePoint, kScreenCentre)), kMinTrailMs);
    }
    PlaceItemParticle(entry.takePoint, kScreenCentre, elapsed / static_cast<float>(m_itemParticleTime), now);
    if (elapsed > static_cast<float>(m_itemParticleTime)) {
        entry.stage = TakenItemEntry::kStageLevelFlight;
        entry.stageStart = -1;
    }
}

// Grows the object at the screen centre from nothing to full size in 400 ms while its entry on the
// paper blinks, then takes that entry off the list.
void GameScene::StepShow(TakenItemEntry& entry, std::uint32_t now, bool first) {
    const float elapsed = TakingElapsed(now, entry.stageStart);
    CScreenItem* item = entry.item;
    EAniObject* object = GetAniObject(item->object);
    if (first) {
        if (ParticleSystem2d* particle = GetParticleSystem(m_itemEffect))
            particle->StopEmitting(false);
        if (object) {
            object->SetPositionVector(kScreenCentre);
            object->SetOrientation(EAniObject::kOrientCentre);
            object->SetVisible(true);
            object->PlayAnimation(1, -1);
            object->SetAlpha(255);
            object->SetUniformScale(0.0f);
        }
        if (FindItemSlot(item, kListFind, true) != -1)
            StartCrossOut(item->title, static_cast<int>(kShowMs));
    }
    if (elapsed <= kShowMs) {
        const float p = elapsed / kShowMs;
        if (object) {
            // Something else may have changed the animation since the first step, so it is put
            // back to 1.
            if (object->GetCurrentAnimation() != 1)
                object->PlayAnimation(1, -1);
            object->SetUniformScale(p);
        }
        // Two blinks of the entry on the paper.
        SetFindListEntryAlpha(item->id, AlphaOf(std::sin(p * engine::kPi * 4.0f - engine::kPi) / 2.0f + 0.5f));
        return;
    }
    entry.stage = TakenItemEntry::kStageDialog;
    entry.stageStart = -1;
    item->enabled = false;
    SetFindListEntryAlpha(item->id, 0);
    if (object)
        object->SetUniformScale(1.0f);
    // The cross-out is stopped before the entry it belongs to is taken from the list.
    StopCrossOut();
    TakeFindListEntry(item->id);
}

// Makes the object vanish at the screen centre, then lets the level decide where the item goes.
void GameScene::StepShrink(TakenItemEntry& entry, std::uint32_t now, bool first) {
    const float elapsed = TakingElapsed(now, entry.stageStart);
    CScreenItem* item = entry.item;
    EAniObject* object = GetAniObject(item->object);
    const bool slow = item->hideMode == CScreenItem::kHideSlowly || item->hideMode == CScreenItem::kHideOnlyUnfade;
    const float duration = slow ? kSlowShrinkMs : kShrinkMs;
    // Sets the whole look again, because a hook or TakeItemByIdAtStage may have brought the entry
    // here with its object elsewhere.
    if (first && object) {
        object->SetPositionVector(kScreenCentre);
        object->PlayAnimation(1, -1);
        object->SetAlpha(255);
        object->SetOrientation(EAniObject::kOrientCentre);
        object->SetUniformScale(1.0f);
    }
    if (elapsed <= duration) {
        const float p = elapsed / duration;
        if (object) {
            // This mode fades at full size, the others shrink at full alpha. Halfway, at 150 of
            // 300 ms, the alpha is 127 in the first case and a slowly hidden item has scale 0.5.
            if (item->hideMode == CScreenItem::kHideOnlyUnfade)
                object->SetAlpha(AlphaOf(1.0f - p));
            else
                object->SetUniformScale(1.0f - p);
        }
        return;
    }
    // -1 sends the item on to the inventory flight. 1 leaves the entry as it is, so the hook is
    // asked again on the next update. Other answers collect the item here, unless the hook has
    // already removed the entry.
    const int answer = OnTakenItemStored(item);
    if (answer == -1) {
        entry.stage = TakenItemEntry::kStageFlight;
        entry.stageStart = -1;
        if (EAniObject* shrunk = GetAniObject(item->object))
            shrunk->SetUniformScale(0.0f);
    } else if (answer != 1 && IsQueued(&entry)) {
        // The level keeps the item where it is: collected without the flight.
        if (ParticleSystem2d* particle = GetParticleSystem(m_itemEffect))
            particle->StopEmitting(false);
        item->state = CScreenItem::kStateCollected;
        item->enabled = false;
        // Retired before the collected hook runs, so that hook already sees the queue without this
        // entry.
        RetireTakenEntry(&entry);
        OnItemCollected(item, true);
    }
}

// Prepares the second flight: restarts the particle, opens the strip for a result, and fixes the
// target and the flight time.
void GameScene::BeginFlight(TakenItemEntry& entry) {
    CScreenItem* item = entry.item;
    if (ParticleSystem2d* particle = GetParticleSystem(m_itemEffect)) {
        particle->SetDuration(-1);
        particle->Start(-1);
    }
    const bool groupFinal = IsGroupFinalItem(item);
    if (IsLevelResultItem(item) || groupFinal) {
        // Nothing else happens on the screen while the level's result flies in.
        m_interactive = false;
        InterfacePanelScene::SetButtonsEnabled(false, true);
        SetInventoryLocked(true, false, false);
        SetCursorVisible(false);
        // The group's final item closes an open strip at once, so that the block below opens it
        // afresh and notes that the group has to follow it.
        if (groupFinal && IsInventoryOpen())
            SetInventoryOpenNow(false);
        if (!IsInventoryOpen()) {
            SetInventoryOpen(true, false, false, 0, -1);
            if (groupFinal)
                m_groupFollowPanel = true;
        }
    }
    PointF target = GetNextInventoryPosition(true);
    // With the strip closed, or in group state 3, the item flies to the inventory button. The
    // group's final item keeps its place in the strip, which was just told to open.
    if ((!IsInventoryOpen() || m_groupState == 3) && !groupFinal)
        target = kInventoryButtonPlace;
    // Comes after the inventory choice because a diary item goes to the diary button whether the
    // strip is open or not.
    if (item->subKind == CScreenItem::kSubKindToDiary || item->subKind == CScreenItem::kSubKindNotOnPaperNorDiary)
        target = kDiaryButtonPlace;
    AdjustItemFlightTarget(&item->id, target);
    entry.target = target;
    PointF start = kScreenCentre;
    GetItemFlightStart(item, start);
    // One millisecond per pixel, without the trail's floor, so the time can be 0. StepFlight
    // handles that case.
    m_itemParticleTime = engine::TruncToInt(Distance(start, target));
}

void GameScene::StepFlight(TakenItemEntry& entry, std::uint32_t now, bool first) {
    const float elapsed = TakingElapsed(now, entry.stageStart);
    if (first) {
        BeginFlight(entry);
        // The set-up runs panel and level code, which may have removed the entry.
        if (!IsQueued(&entry))
            return;
    }
    // A target on the start point is reached at once.
    if (m_itemParticleTime <= 0 || elapsed > static_cast<float>(m_itemParticleTime)) {
        FinishTakenItem(entry);
        return;
    }
    PointF start = kScreenCentre;
    GetItemFlightStart(entry.item, start);
    PlaceItemParticle(start, entry.target, elapsed / static_cast<float>(m_itemParticleTime), now);
}

// Ends a take, both for StepFlight and for TakeItemInstantly, which comes here without any flight.
// The item pointer is copied first, as the entry is retired halfway through.
void GameScene::FinishTakenItem(TakenItemEntry& entry) {
    CScreenItem* item = entry.item;
    if (ParticleSystem2d* particle = GetParticleSystem(m_itemEffect))
        particle->StopEmitting(false);
    item->state = CScreenItem::kStateCollected;
    item->enabled = false;
    if (EAniObject* object = GetAniObject(item->object)) {
        // Undoes the centred, scaled look of the show and shrink stages before the object goes
        // into the inventory.
        object->SetOrientation(EAniObject::kOrientTopLeft);
        object->SetUniformScale(1.0f);
        object->PlayAnimation(2, -1);
    }
    AddInventoryItem(item->object, item, kListInventory, 0, IsRecipeIngredient(item->id));
    if (!item->uploadContactObjects.empty()) {
        std::vector<std::u16string> ids;
        for (const CUploadContactObject& upload : item->uploadContactObjects)
            ids.push_back(upload.id);
        // Runs after the item is in the inventory, with the ids of its upload contacts as the
        // objects to use it on.
        RunUseChain(0, 0, m_currentScreen, std::u16string(kNoneId), std::move(ids), kUseClick, nullptr, nullptr);
    }
    RetireTakenEntry(&entry);
    // The group's reward has landed in the strip that opened for it: once the strip has closed
    // again the group leaves (the panel's slide end), instead of waiting on the paper forever.
    if (IsGroupFinalItem(item) && m_groupFollowPanel) {
        m_groupFinalPending = true;
        SetInventoryOpen(false, false, false, kGroupRewardShownMs, -1);
    }
    if (item->subKind == CScreenItem::kSubKindToDiary || item->subKind == CScreenItem::kSubKindNotOnPaperNorDiary)
        MoveItemToDiary(item, true);
    else if (!IsInventoryOpen() && GetScreenStage() == 1)
        BlinkInventoryButton(false);
    OnItemCollected(item, true);
}

// ---- Around the queue ----

bool GameScene::IsLevelResultItem(const CScreenItem* item) const {
    // An item without an id is turned away first, since it would equal any result id that the
    // level leaves empty.
    if (!item || item->id.empty())
        return false;
    const LevelSettings& settings = m_level.settings;
    return item->id == settings.resultItemId || item->id == settings.secondResultItemId ||
           item->id == settings.thirdResultItemId;
}

// Narrower than IsLevelResultItem: the second and third results count just while their own screen
// is the collect screen, the first one on any screen.
bool GameScene::IsResultItem(const CScreenItem* item) const {
    if (!item || item->id.empty())
        return false;
    const LevelSettings& settings = m_level.settings;
    std::u16string collectScreen;
    GetCollectScreenId(collectScreen, nullptr);
    if (item->id == settings.secondResultItemId && collectScreen == settings.secondScreenId)
        return true;
    if (item->id == settings.thirdResultItemId && collectScreen == settings.thirdScreenId)
        return true;
    return item->id == settings.resultItemId;
}

bool GameScene::IsGroupFinalItem(const CScreenItem* item) const {
    // An empty final id means no item is final, not that items without an id are.
    return item && !m_groupFinalItemId.empty() && item->id == m_groupFinalItemId;
}

void GameScene::RefreshDiaryTasks() {
    EGame* game = GetGame();
    DnevnikScene::RefreshTasks(game ? &game->GetDialogSystem() : nullptr, &GetLevelEventStore());
}

void GameScene::CompleteCollectScreen(bool rebuild) {
    SetInventoryLocked(true, false, false);
    InterfacePanelScene::SetButtonsEnabled(true, true);
    SetCollectByClick(true);
    StartCollectAllEffect(false);
    std::u16string collectScreen;
    GetCollectScreenId(collectScreen, nullptr);
    MarkScreenKeyItems(collectScreen);
    if (rebuild)
        RebuildFindList(true);
}

void GameScene::OnInventorySlideEnd(bool) {
    // A pending completion goes first and returns, so a pending group end then waits for another
    // slide end with the strip closed.
    if (m_completionPending && !IsInventoryOpen()) {
        m_completionPending = false;
        CompleteCollectScreen(true);
        return;
    }
    if (!IsInventoryOpen() && m_groupFinalPending) {
        m_groupFinalPending = false;
        m_groupFollowPanel = false;
        StartCollectAllEffect(false);
        FinishGroupMode(true);
    }
}

void GameScene::StartItemDialog(CScreenItem* item, int delay) {
    if (!item)
        return;
    const int count = static_cast<int>(item->dialogues.size());
    // Also stops an empty list, because index 0 is not below a count of 0. The remainder below
    // therefore never divides by zero.
    if (item->nextDialogue < 0 || item->nextDialogue >= count)
        return;
    StartDialog(item->dialogues[static_cast<std::size_t>(item->nextDialogue)], false, delay);
    item->nextDialogue = item->randomDialogue ? RandomInt() % count : (item->nextDialogue + 1) % count;
}

void GameScene::HighlightDiaryButtons() {
    InterfacePanelScene::StartDiaryHighlight();
    EMinigameHelpScene::StartDiaryHighlight();
}

void GameScene::DrawTakenItems(const SpriteHolder& holder) {
    for (const std::unique_ptr<TakenItemEntry>& entry : m_takenItems) {
        CScreenItem* item = entry->item;
        // Leaves out entries still in the fade stage. The comparison depends on kStageFade being
        // ordered before the stages to be drawn.
        if (item && item->state != CScreenItem::kStateNotActive && entry->stage > TakenItemEntry::kStageFade &&
            IsItemDrawn(item))
            DrawObject(holder, item->object);
    }
}

void GameScene::DrawTakenFindItems(const SpriteHolder& holder) {
    if (!m_currentScreen)
        return;
    for (const std::unique_ptr<CScreenItem>& item : m_currentScreen->items) {
        const int state = item->state;
        if (item->kind == CScreenItem::kKindObject &&
            (state == CScreenItem::kStateTaken || state == 5 || state == CScreenItem::kStateFade) &&
            IsItemDrawn(item.get()))
            DrawObject(holder, item->object);
    }
}

// ---- The item particle's own flight and the take instructions' wait ----

void GameScene::StartItemParticleFlight(PointF from, PointF to, int durationMs) {
    m_itemFlight.from = from;
    m_itemFlight.to = to;
    m_itemFlight.duration = durationMs;
    // The clock starts at the first update and not at this call. Calling again during a flight
    // replaces it.
    m_itemFlight.start = -1;
    m_itemFlight.running = true;
}

void GameScene::UpdateItemParticleFlight(std::uint32_t now) {
    if (!m_itemFlight.running)
        return;
    if (m_itemFlight.start == -1)
        m_itemFlight.start = static_cast<int>(now);
    const float elapsed = TakingElapsed(now, m_itemFlight.start);
    const float duration = static_cast<float>(m_itemFlight.duration);
    // A duration of 0 or less skips the movement and ends the flight on its first update.
    if (elapsed <= duration && duration > 0.0f) {
        const float p = elapsed / duration;
        SetObjectParamF(m_itemEffect, kObjPosition, m_itemFlight.from.x + (m_itemFlight.to.x - m_itemFlight.from.x) * p,
                        m_itemFlight.from.y + (m_itemFlight.to.y - m_itemFlight.from.y) * p);
        return;
    }
    // Cleared before the end hook, so a flight started by that hook is not switched off again.
    m_itemFlight.running = false;
    if (ParticleSystem2d* particle = GetParticleSystem(m_itemEffect))
        particle->StopEmitting(false);
    OnItemParticleFlightEnd();
}

// Runs the last taken item's instructions once the object effect has stopped and more than a
// second has passed after that was first seen. A new take does not wait for this and runs them at
// once.
void GameScene::UpdateTakeInstructionWait(std::uint32_t now) {
    if (!m_takeInstructionItem)
        return;
    if (const ParticleSystem2d* effect = GetParticleSystem(m_objectEffect); effect && effect->IsRunning())
        return;
    if (m_takeInstructionWait == -1) {
        m_takeInstructionWait = static_cast<int>(now);
        return;
    }
    if (TakingElapsed(now, m_takeInstructionWait) <= static_cast<float>(kTakeInstructionWaitMs))
        return;
    CScreenItem* item = m_takeInstructionItem;
    // Both fields are reset before the run, as the instructions may take another item and start a
    // new wait.
    m_takeInstructionItem = nullptr;
    m_takeInstructionWait = -1;
    RunTakeInstructions(item);
}
