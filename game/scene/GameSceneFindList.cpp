// The find list: which items of the level stand on the paper and in which order, how it follows
// the player's progress, and the found objects' way from their spot to their place.
#include "game/scene/GameScene.h"

#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Used by StepFoundFlight as the place to fly to when the group object does not exist, so that a
// flight in that state still has a target.
constexpr PointF kGroupObjectDefault{499.0f, 718.0f};
constexpr int kFoundFadeMs = 500;

bool Contains(const std::vector<std::u16string>& ids, const std::u16string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Reads the flags as they stand now and keeps a raw pointer to the item. A later change to the
// item does not reach the record's flags, so SetItemLocked and StepFoundFlight change the item
// first and rebuild the list afterwards. The screen owns the item, and a record must not outlive
// it.
FindListRecord RecordOf(CScreenItem& item) {
    FindListRecord record;
    record.name = item.title;
    record.enabled = item.enabled;
    record.locked = item.locked;
    record.items.push_back(&item);
    return record;
}

// Concerns key items alone: a find item is not hidden, whatever its subKind holds.
bool HiddenFromPaper(const CScreenItem& item) {
    return item.kind == CScreenItem::kKindItem &&
           (item.subKind == CScreenItem::kSubKindNotOnPaper || item.subKind == CScreenItem::kSubKindNotOnPaperNorDiary);
}

// Active items held in reserve on the screen and every screen below it.
void GatherActiveReserve(CGameScreen* screen, std::vector<CScreenItem*>& out) {
    if (!screen)
        return;
    for (const std::unique_ptr<CScreenItem>& item : screen->items) {
        // A thirdMode of 0 marks an item as held back. BuildFindRecords leaves such find items off
        // the list until it draws one and sets the mark to -1.
        if (item->state == CScreenItem::kStateActive && item->thirdMode == 0)
            out.push_back(item.get());
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        GatherActiveReserve(link->GetScreen(), out);
}

// The subtraction is signed and 64 bits wide, so the start may lie before zero. StepFoundShow
// relies on this when it moves a start back: now 300 with a start of -400 gives 700.
float FindListElapsed(std::uint32_t now, int start) {
    return static_cast<float>(static_cast<std::int64_t>(now) - start);
}

} // namespace

// An index outside the stages, negative or past the end, yields a shared default of kFindPlaces
// random markers. ApplyStageOrder then names no item and merely brings find items forward, so
// callers need no check of their own.
const std::vector<std::u16string>& GameScene::GetCurrentFindStage() const {
    static const std::vector<std::u16string> kDefaultStage(kFindPlaces, std::u16string(FindListSetup::kRandomObject));
    const FindListSetup& setup = m_level.findList;
    if (setup.currentStage < 0 || setup.currentStage >= static_cast<int>(setup.stages.size()))
        return kDefaultStage;
    return setup.stages[static_cast<std::size_t>(setup.currentStage)];
}

// A filter that is not empty acts as the full list of allowed ids, and the exclusions are then not
// consulted. Without a filter, every id passes except the excluded ones.
bool GameScene::PassesFindFilter(const CScreenItem& item) const {
    if (!m_findFilter.empty())
        return Contains(m_findFilter, item.id);
    return !Contains(m_findExclusions, item.id);
}

// ---- Building ----

bool GameScene::IsFindListCollecting() const {
    // A screen filter switches collecting off, so a filtered list is built from the root screen
    // even in a level with the collect mode.
    return m_level.settings.collectMode && m_findFilter.empty();
}

CGameScreen* GameScene::FindListStartScreen() const {
    if (!IsFindListCollecting() || !m_currentScreen)
        return m_rootScreen;
    const std::u16string& parent = m_currentScreen->parentCollectScreen;
    // A parent that names the screen itself or cannot be found falls through to the current
    // screen, so collecting always starts from an existing screen.
    if (!parent.empty() && parent != m_currentScreen->id) {
        if (CGameScreen* named = FindScreen(parent, m_rootScreen))
            return named;
    }
    return m_currentScreen;
}

// Builds the records afresh in screen order, then replays the remembered swaps so that items keep
// the places they had. The swaps are plain indices, so BuildFindRecords has to yield the same
// order each time. Refilling comes after the replay because it works on the places as last shown,
// and it adds its own swaps to the history.
bool GameScene::RebuildFindList(bool animate) {
    const int kind = GetScreenStage() == 1 ? CScreenItem::kKindItem : CScreenItem::kKindObject;
    BuildFindRecords(FindListStartScreen(), m_findRecords, kind, IsFindListCollecting(), false);
    const std::vector<std::u16string>& stage = GetCurrentFindStage();
    ApplyStageOrder(m_findRecords, m_swapHistory, stage, !m_swapHistory.empty());
    RefillVisiblePlaces(m_findRecords, m_swapHistory);
    PushFindListToPanel(m_findRecords, stage, true, true, animate);
    return true;
}

// Appends the items of this screen first and then those of the screens below, which fixes the
// order that the swap history depends on. A kind of -1 accepts both kinds. Pass nested as true
// when the caller has already begun the list, so that its records are kept.
bool GameScene::BuildFindRecords(CGameScreen* screen, std::vector<FindListRecord>& records, int kind, bool collect,
                                 bool nested) {
    if (!screen)
        return false;
    // A collecting build may start on a screen that has a parent, so it has to clear the records
    // itself. In a plain build the screens below have a parent and append to what is there.
    if ((!screen->parentScreen || collect) && !nested)
        records.clear();
    const LevelSettings& settings = m_level.settings;
    const bool stageDone = GetScreenStage() == 1;
    std::u16string collectScreen;
    GetCollectScreenId(collectScreen, nullptr);
    // While key items are listed, the results of the recipes stay off the paper. The second and
    // third results are skipped only while their own screen is the collect screen; elsewhere they
    // are treated like other items.
    const auto isSkippedResult = [&](const std::u16string& id) {
        if (!stageDone || id.empty())
            return false;
        return id == settings.resultItemId ||
               (collectScreen == settings.secondScreenId && id == settings.secondResultItemId) ||
               (collectScreen == settings.thirdScreenId && id == settings.thirdResultItemId);
    };
    for (const std::unique_ptr<CScreenItem>& item : screen->items) {
        if (!PassesFindFilter(*item) || (kind != -1 && kind != item->kind) || isSkippedResult(item->id))
            continue;
        if (HiddenFromPaper(*item) || (item->kind == CScreenItem::kKindObject && item->thirdMode == 0))
            continue;
        records.push_back(RecordOf(*item));
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens) {
        CGameScreen* below = link->GetScreen();
        if (!below)
            continue;
        // A plain build goes down every link. A collecting one follows a link only if the lower
        // screen names this one as its collect parent, so a screen with its own finds stays out of
        // the list.
        if (!collect)
            BuildFindRecords(below, records, kind, collect, false);
        else if (below->parentCollectScreen == screen->id)
            BuildFindRecords(below, records, kind, collect, true);
    }

    // Once every find item is collected, one held back item joins the list.
    const bool anyEnabled =
        std::any_of(records.begin(), records.end(), [](const FindListRecord& record) { return record.enabled; });
    // Calls for lower screens end here, so the reserve is looked at once, after the root has
    // gathered the whole tree. A list of key items draws nothing from it.
    if (anyEnabled || screen != m_rootScreen || kind != CScreenItem::kKindObject)
        return true;
    std::vector<CScreenItem*> reserve;
    GatherActiveReserve(m_rootScreen, reserve);
    if (reserve.empty())
        return true;
    std::vector<std::u16string> ids;
    for (const CScreenItem* item : reserve)
        ids.push_back(item->id);
    const std::u16string id = PickStageItem(ids);
    CScreenItem* drawn = FindItem(id, -1, false);
    // An item of the same id elsewhere would leave the drawn one held back, and the draw repeats.
    if (!drawn || drawn->thirdMode != 0)
        drawn =
            *std::find_if(reserve.begin(), reserve.end(), [&id](const CScreenItem* item) { return item->id == id; });
    // Clearing the mark lets the repeated build below list the item and takes it out of the
    // reserve. If the filter still keeps it off the list, the next round draws another one, until
    // an enabled record appears or the reserve is empty.
    drawn->thirdMode = -1;
    BeginScreenKeyItems(collectScreen, false);
    BuildFindRecords(screen, records, kind, collect, nested);
    // Tells PushFindListToPanel to bring the enabled record to the front.
    m_reserveDrawn = true;
    return true;
}

// The order of the stage decides, not the order of the ids: a stage of lamp, key with ids key,
// lamp gives lamp. If the stage names none of them, one is picked at random; no ids give an empty
// string.
std::u16string GameScene::PickStageItem(const std::vector<std::u16string>& ids) {
    if (ids.empty())
        return {};
    for (const std::u16string& entry : GetCurrentFindStage()) {
        if (Contains(ids, entry))
            return entry;
    }
    return ids[static_cast<std::size_t>(RandomInt()) % ids.size()];
}

// Without replay, puts the items named by the stage on their places and writes each swap to the
// history. With replay, it repeats the history and ignores the stage. Records A, B, C with the
// stage C, random, A become C, B, A: the first entry swaps 0 with 2, B may stay as a find item,
// and A already stands on place 2.
void GameScene::ApplyStageOrder(std::vector<FindListRecord>& records, std::vector<FindListSwap>& history,
                                const std::vector<std::u16string>& stage, bool replay) {
    const int count = static_cast<int>(records.size());
    if (replay) {
        for (const FindListSwap& swap : history) {
            // The list may be shorter now than when the swap was noted, so a pair that points past
            // its end is skipped.
            if (swap.first >= 0 && swap.first < count && swap.second >= 0 && swap.second < count)
                std::swap(records[static_cast<std::size_t>(swap.first)],
                          records[static_cast<std::size_t>(swap.second)]);
        }
        return;
    }
    const auto itemAt = [&records](int index) { return records[static_cast<std::size_t>(index)].Item(); };
    const int places = std::min(static_cast<int>(stage.size()), count);
    for (int i = 0; i < places; ++i) {
        const std::u16string& entry = stage[static_cast<std::size_t>(i)];
        int target = -1;
        // Nothing is drawn by chance here. A find item already on the place stays, and a key item
        // gives way to the nearest find item after it. Earlier places are not searched, as they
        // are settled.
        if (entry == FindListSetup::kRandomObject) {
            const CScreenItem* item = itemAt(i);
            if (!item || item->kind == CScreenItem::kKindObject)
                continue;
            for (int j = i + 1; j < count && target == -1; ++j) {
                if (itemAt(j) && itemAt(j)->kind == CScreenItem::kKindObject)
                    target = j;
            }
        } else {
            // The search starts at 0, so an item that already stands on an earlier place is moved
            // here, and the later stage entry wins.
            for (int j = 0; j < count && target == -1; ++j) {
                if (itemAt(j) && itemAt(j)->id == entry)
                    target = j;
            }
        }
        if (target == -1)
            continue;
        std::swap(records[static_cast<std::size_t>(i)], records[static_cast<std::size_t>(target)]);
        // An item already on its place is noted as a swap with itself, which changes nothing on
        // replay but leaves the history filled, so the next rebuild replays instead of ordering
        // anew.
        history.push_back({i, target});
    }
}

int GameScene::FindReplacementRecord(const std::vector<FindListRecord>& records, int place) {
    if (place < 0 || place >= static_cast<int>(records.size()) || !records[static_cast<std::size_t>(place)].Item())
        return -1;
    const int kind = records[static_cast<std::size_t>(place)].Item()->kind;
    // Two passes over the same records: SkipFindListItem may turn an item down in pass 0 and
    // accept it in pass 1, so the second pass is the fallback. Within a pass the earliest waiting
    // record wins.
    for (int pass = 0; pass < 2; ++pass) {
        // Starts behind the visible places, so a record already on the paper is not moved from one
        // place to another. Items of another kind and disabled ones are passed over.
        for (std::size_t j = kFindPlaces; j < records.size(); ++j) {
            CScreenItem* item = records[j].Item();
            if (item && item->kind == kind && records[j].enabled && !SkipFindListItem(item, pass))
                return static_cast<int>(j);
        }
    }
    return -1;
}

// Gives each visible place whose item is found or hidden to a waiting record of the same kind. The
// old record moves to the back, where it no longer shows, and a place without a replacement keeps
// its found item.
void GameScene::RefillVisiblePlaces(std::vector<FindListRecord>& records, std::vector<FindListSwap>& history) {
    for (int i = 0; i < kFindPlaces && i < static_cast<int>(records.size()); ++i) {
        const FindListRecord& record = records[static_cast<std::size_t>(i)];
        if (record.enabled && !(record.Item() && HiddenFromPaper(*record.Item())))
            continue;
        const int j = FindReplacementRecord(records, i);
        if (j == -1)
            continue;
        std::swap(records[static_cast<std::size_t>(i)], records[static_cast<std::size_t>(j)]);
        history.push_back({i, j});
        // A replacement was found at kFindPlaces or beyond, so the list is longer than that and
        // the start of this range is valid. Once nothing enabled waits there, the remaining places
        // cannot be refilled.
        const bool waiting = std::any_of(records.begin() + kFindPlaces, records.end(),
                                         [](const FindListRecord& waiter) { return waiter.enabled; });
        if (!waiting)
            break;
    }
}

void GameScene::PushFindListToPanel(std::vector<FindListRecord>& records, const std::vector<std::u16string>& stage,
                                    bool backup, bool check, bool animate) {
    // The drawn reserve item leads the list.
    if (m_reserveDrawn && records.size() >= 2) {
        // This swap is not written to the history, so each push repeats it on freshly built
        // records.
        for (std::size_t i = 1; i < records.size(); ++i) {
            if (records[i].enabled)
                std::swap(records[i], records[0]);
        }
    }
    // The old entries must be saved before they are cleared: MarkChangedFindListEntries runs after
    // the refill and needs the former list to tell what is new.
    if (backup)
        BackupFindList();
    ClearFindList();
    const bool stageDone = GetScreenStage() == 1;
    const std::size_t places = std::min(stage.size(), records.size());
    int added = 0;
    for (std::size_t j = 0; j < places; ++j) {
        FindListRecord& record = records[j];
        CScreenItem* item = record.Item();
        if (!item)
            continue;
        // An item is locked by its own flag or by lock terms that hold now; empty terms do not
        // lock.
        bool locked = record.locked || (!item->lockTerms.empty() && GetLevelEventStore().CheckTerms(&item->lockTerms));
        // A locked item without a key of its own shows as locked only if some contact object on
        // the level can switch it to active. Otherwise the lock is dropped for the paper, while
        // the item keeps its flag.
        if (locked && !item->keyForLocked && item->subKind != CScreenItem::kSubKindLockedIfNotActive)
            locked = IsLockedItemUsable(m_rootScreen, item);
        // Changes the record and not the item, so that a collected key item shows as done on this
        // push.
        if (stageDone && item->state == CScreenItem::kStateCollected)
            record.enabled = false;
        AddFindListEntry(kListInventory, item->id, item->object, &record.name, record.enabled, locked,
                         item->kind == CScreenItem::kKindItem, record.count, item);
        ++added;
    }
    if (!records.empty() && records.size() < static_cast<std::size_t>(kFindPlaces) && records.front().Item()) {
        CScreenItem* first = records.front().Item();
        // A short list is filled up to kFindPlaces with disabled blank entries that borrow the
        // first record's name and item. Counting goes on from the entries really added, as records
        // without an item were skipped: 3 added leave kFindPlaces - 3 blanks.
        for (; added < kFindPlaces; ++added)
            AddFindListEntry(kListInventory, std::u16string(kNoneId), -1, &records.front().name, false, false,
                             first->kind == CScreenItem::kKindItem, 1, first);
    }
    if (backup)
        MarkChangedFindListEntries();
    if (!IsGroupModeActive() && check)
        CheckFindListComplete();
    SetFadeInNewEntries(animate);
    CheckAllCollected();
}

// Unlike BuildFindRecords this changes the items themselves. It lists active find items only, the
// screen's own before those of the screens below, and a lower screen appends because only a screen
// without a parent clears the records.
bool GameScene::BuildFirstFindList(CGameScreen* screen, std::vector<FindListRecord>& records) {
    if (!screen)
        return false;
    if (!screen->parentScreen)
        records.clear();
    for (const std::unique_ptr<CScreenItem>& item : screen->items) {
        if (!PassesFindFilter(*item) || item->kind != CScreenItem::kKindObject)
            continue;
        // A find item that waits to be switched on shows locked.
        if (item->state == CScreenItem::kStateNotActive) {
            // State and lock are set before RecordOf runs, so the item passes the test below and
            // its record carries the lock.
            item->state = CScreenItem::kStateActive;
            item->locked = true;
        }
        if (item->state == CScreenItem::kStateActive)
            records.push_back(RecordOf(*item));
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        BuildFirstFindList(link->GetScreen(), records);
    return true;
}

// A null list lifts the exclusions and the all collected state; a given list becomes the new
// exclusions. Either way the list is built for find items, whatever the stage, and ordered from
// scratch.
void GameScene::ResetFindList(std::vector<std::u16string>* ids, bool reset) {
    if (!ids) {
        m_findExclusions.clear();
        if (reset)
            InterfacePanelScene::MarkScreenAllTaken(kResetScreensId);
        m_allCollected = false;
        m_collectAllReported = false;
        SetAllTakenTextEnabled(true);
    } else {
        // The single marker kAllItems is replaced by the ids of all find items from the root down.
        // This is done in the caller's own vector, which therefore holds the full list on return.
        if (ids->size() == 1 && ids->front() == kAllItems) {
            ids->clear();
            if (m_rootScreen)
                m_rootScreen->CollectItemIds(*ids, CScreenItem::kKindObject);
            if (m_currentScreen)
                InterfacePanelScene::MarkScreenAllTaken(m_currentScreen->id);
            SetAllTakenTextEnabled(false);
        }
        m_findExclusions = *ids;
    }
    // Under the collect mode the list holds the collect screen's finds, as every rebuild does:
    // another screen's cannot be found where the player stands.
    BuildFindRecords(FindListStartScreen(), m_findRecords, CScreenItem::kKindObject, IsFindListCollecting(), false);
    // The old swaps are indices into a list built under other exclusions and would now move the
    // wrong items, so the stage order is applied anew.
    m_swapHistory.clear();
    const std::vector<std::u16string>& stage = GetCurrentFindStage();
    ApplyStageOrder(m_findRecords, m_swapHistory, stage, false);
    RefillVisiblePlaces(m_findRecords, m_swapHistory);
    // Passing reset as the check flag means that excluding items without a reset does not run the
    // check for a complete list.
    PushFindListToPanel(m_findRecords, stage, true, reset, true);
}

// Null ends the filter, and an empty list has the same effect, because PassesFindFilter takes an
// empty filter for none.
void GameScene::SetScreenFindFilter(const std::vector<std::u16string>* ids) {
    if (ids)
        m_findFilter = *ids;
    else
        m_findFilter.clear();
    RebuildFindList(true);
}

bool GameScene::SetItemLocked(const char16_t* id, int kind, int locked) {
    if (!id)
        return false;
    CScreenItem* item = FindItem(id, kind, true);
    if (!item)
        return false;
    // Only the value 1 locks; any other number unlocks.
    item->locked = locked == 1;
    if (kind == CScreenItem::kKindObject || kind == CScreenItem::kKindItem) {
        // The strip may hold another item object with the same id, so its flag is brought into
        // line as well.
        for (int i = 0; i < GetItemCount(kListInventory); ++i) {
            if (CScreenItem* held = GetItemAtSlot(kListInventory, i); held && held->id == id)
                held->locked = item->locked;
        }
    }
    RebuildFindList(true);
    return true;
}

// With a filter the answer comes from the id alone, even if the item stands on no visible place.
// Otherwise the very same item object must be in one of the first kFindPlaces records; one that
// waits further back does not count, while a found one that still holds its place does.
bool GameScene::IsItemOnFindList(const std::vector<FindListRecord>& records, const CScreenItem* item) const {
    if (!item)
        return false;
    if (!m_findFilter.empty())
        return Contains(m_findFilter, item->id);
    const std::size_t places = std::min<std::size_t>(records.size(), kFindPlaces);
    for (std::size_t i = 0; i < places; ++i) {
        if (std::find(records[i].items.begin(), records[i].items.end(), item) != records[i].items.end())
            return true;
    }
    return false;
}

// Searches the screen and those below it for a contact use that would set the item to active. The
// terms of that use are not asked, so this tells whether the level has such a use, not whether it
// works right now.
bool GameScene::IsLockedItemUsable(CGameScreen* screen, const CScreenItem* item) const {
    if (!screen || !item)
        return false;
    for (const std::unique_ptr<CContactObject>& contact : screen->contactObjects) {
        for (const ContactUse& use : contact->uses) {
            for (const ContactItemState& change : use.itemStates) {
                if (change.itemId == item->id && change.state == CScreenItem::kStateActive)
                    return true;
            }
        }
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens) {
        if (IsLockedItemUsable(link->GetScreen(), item))
            return true;
    }
    return false;
}

// ---- Found objects ----

GameScene::FoundItemFlight& GameScene::FoundFlightOf(CScreenItem* item) {
    for (FoundItemFlight& flight : m_foundFlights) {
        if (flight.item == item)
            return flight;
    }
    // The entry is created on first request. Adding one may move the vector's storage, so a
    // reference from an earlier call must not be kept across this one.
    m_foundFlights.push_back({item, {}, {}});
    return m_foundFlights.back();
}

// Moves the finds of the current screen through their states: taken plays the show, flying the way
// to the paper, and StepFoundFlight ends in collected. Items on other screens wait until their
// screen is current. An item takes one step per call, so its flight begins on the call after the
// show ends.
void GameScene::UpdateFoundItems(std::uint32_t now) {
    CGameScreen* screen = m_currentScreen;
    if (!screen)
        return;
    for (const std::unique_ptr<CScreenItem>& item : screen->items) {
        if (item->kind != CScreenItem::kKindObject)
            continue;
        if (item->state == CScreenItem::kStateTaken)
            StepFoundShow(*item, now);
        else if (item->state == CScreenItem::kStateFlying)
            StepFoundFlight(*item, now);
    }
}

// The first call notes the start and moves the anchor. The object then pulses or fades for one
// show time and shrinks under particles for a second one, and finally the item passes to the
// flying state. With a time of 1000 ms this takes 2000 ms, or 1000 ms where UseShortTakeTime
// holds.
void GameScene::StepFoundShow(CScreenItem& item, std::uint32_t now) {
    EAniObject* object = GetAniObject(item.object);
    ParticleSystem2d* effect = GetParticleSystem(m_itemEffect);
    if (item.stateTime == -1) {
        item.stateTime = static_cast<int>(now);
        if (object) {
            // Anchored at its centre, the object stays where it was.
            const PointF size = object->GetFrameSize();
            const PointF position = object->GetPosition();
            object->SetPosition(position.x + static_cast<float>(engine::TruncToInt(size.x / 2.0f)),
                                position.y + static_cast<float>(engine::TruncToInt(size.y / 2.0f)));
            object->SetOrientation(EAniObject::kOrientCentre);
            object->PlayAnimation(1, -1);
        }
        return;
    }
    const float findTime = static_cast<float>(m_timeShowFinding);
    const float shown = UseShortTakeTime(&item) ? findTime : 2.0f * findTime;
    const float elapsed = FindListElapsed(now, item.stateTime);
    const bool unfade = item.hideMode == CScreenItem::kHideUnfade;
    if (elapsed <= shown) {
        // Counts in show times: 0 to 1 is the first half, and values above 1 up to 2 are the
        // particle half, which a short take does not reach.
        const float p = elapsed / findTime;
        OnFoundItemProgress(&item, p);
        if (p <= 1.0f) {
            if (object && unfade) {
                // Fades out while growing by half: at p = 0.5 the alpha is 127 and the scale 1.25.
                object->SetAlpha(static_cast<std::uint8_t>(engine::TruncToInt((1.0f - p) * 255.0f)));
                object->SetUniformScale(p * 0.5f + 1.0f);
            } else if (object) {
                // The angle runs from -pi/2 to 5pi/2, one and a half waves. The scale starts at 1,
                // reaches 1.25 at a third, returns to 1 at two thirds, and the stronger last wave
                // ends at 1.5.
                const float t = 9.424778f * p - 1.5707963f;
                const float k = t > 6.283185f ? p + 1.0f : 1.0f;
                object->SetUniformScale(1.0f + k * (std::sin(t) + 1.0f) / 8.0f);
            }
            return;
        }
        // Picks up at the 1.5 where the pulse ended and falls evenly to 0: p = 1.5 gives 0.75.
        if (object && !unfade)
            object->SetUniformScale((1.0f - (p - 1.0f)) * 1.5f);
        if (effect && !effect->IsRunning()) {
            effect->SetPositionVector(item.GetHintPosition(&GetLevelEventStore()));
            effect->SetSpeedRange(100, 120);
            effect->SetUniformScale(1.0f);
            effect->SetRate(300);
            if (item.subKind == CScreenItem::kSubKindKeyForStage1) {
                // Moves the start back by one show time, so the second half is over on the next
                // call: 1010 ms of a 1000 ms show become 2010, past the limit of 2000. The fade
                // started here then takes the place of the shrinking.
                item.stateTime -= m_timeShowFinding;
                SetObjectParam(item.object, kObjFadeTo, 0, kFoundFadeMs);
            } else if (!IsGroupModeActive()) {
                effect->SetDuration(-1);
                effect->Start(-1);
            }
        }
        return;
    }
    if (item.subKind == CScreenItem::kSubKindKeyForStage1) {
        // The item stays in the taken state until the fade has run out, and the particles start
        // only then.
        if (object && object->IsFading())
            return;
        if (effect) {
            effect->SetDuration(-1);
            effect->Start(-1);
        }
    }
    OnFoundItemShown(&item);
    if (object) {
        object->SetUniformScale(1.0f);
        object->SetRotation(0.0f);
        object->SetColor(0, true);
    }
    item.state = CScreenItem::kStateFlying;
    // -1 tells StepFoundFlight that the flight has not begun; without it the time of the show
    // would count as flight time.
    item.stateTime = -1;
}

// The first call fixes both ends of the path, later ones move the particles along it, and the last
// one marks the item collected and rebuilds the list. A short take skips the path and finishes on
// its first call.
void GameScene::StepFoundFlight(CScreenItem& item, std::uint32_t now) {
    ParticleSystem2d* effect = GetParticleSystem(m_itemEffect);
    FoundItemFlight& flight = FoundFlightOf(&item);
    if (item.stateTime == -1) {
        item.stateTime = static_cast<int>(now);
        flight.origin = item.GetHintPosition(&GetLevelEventStore());
        if (effect) {
            if (IsGroupModeActive()) {
                effect->SetDuration(-1);
                effect->Start(-1);
            }
            effect->SetSpeedRange(20, 40);
            effect->SetRate(400);
            effect->SetUniformScale(2.0f);
        }
        flight.target = GetSlotPosition(kListFind, true, FindItemSlot(&item, kListFind, true));
        // The paper shows while the object flies to it, then the strip comes back.
        if (!IsGroupModeActive() && IsInventoryOpen())
            SetInventoryOpen(false, true, true, 0, -1);
        // In this group state the slot on the paper is overruled, and the particles go to the
        // group object.
        if (m_groupState == 1) {
            const EAniObject* group = GetAniObject(m_groupObject);
            flight.target = group ? group->GetPosition() : kGroupObjectDefault;
        }
    }
    const float findTime = static_cast<float>(m_timeShowFinding);
    const float elapsed = FindListElapsed(now, item.stateTime);
    if (elapsed <= findTime && !UseShortTakeTime(&item)) {
        const float p = elapsed / findTime;
        // A straight line at even speed: from 100 to 500 at p = 0.25 the particles stand at 200.
        if (effect)
            effect->SetPosition(flight.origin.x + (flight.target.x - flight.origin.x) * p,
                                flight.origin.y + (flight.target.y - flight.origin.y) * p);
        return;
    }
    if (effect)
        effect->StopEmitting(false);
    if (EAniObject* object = GetAniObject(item.object)) {
        object->SetUniformScale(1.0f);
        object->SetRotation(0.0f);
    }
    // Ends the life of the entry that flight refers to, so flight must not be used below this
    // point.
    m_foundFlights.erase(std::remove_if(m_foundFlights.begin(), m_foundFlights.end(),
                                        [&item](const FoundItemFlight& f) { return f.item == &item; }),
                         m_foundFlights.end());
    // Both fields are set before the rebuild: the new record then comes out disabled, and
    // RefillVisiblePlaces can hand its place to a waiting item.
    item.state = CScreenItem::kStateCollected;
    item.enabled = false;
    RebuildFindList(true);
    FlushPendingInventorySlide();
    if (m_groupState == 1) {
        m_groupItemArrived = true;
        m_groupPendingIndex = -1;
    }
    if (IsInventoryOpen() && !IsGroupModeActive())
        BlinkInventoryButton(false);
    OnItemCollected(&item, false);
}

// ---- All collected ----

int GameScene::CountTreeItems(CGameScreen* screen, int kind, bool withGroupItems, bool ownItems) const {
    if (!screen)
        return 0;
    int count = 0;
    // The flag concerns the starting screen alone, since the calls for lower screens always pass
    // true.
    if (ownItems) {
        for (const std::unique_ptr<CScreenItem>& item : screen->items) {
            if (item->kind != kind)
                continue;
            if (!withGroupItems && item->id.starts_with(kGroupItemPrefix))
                continue;
            ++count;
        }
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        count += CountTreeItems(link->GetScreen(), kind, withGroupItems, true);
    return count;
}

// The root's own items belong to the totals only while the root and the current screen share one
// collect screen. The screens below the root are counted in either case.
bool GameScene::RootItemsCount() const {
    if (!m_rootScreen)
        return false;
    std::u16string rootCollect;
    std::u16string currentCollect;
    GetCollectScreenId(rootCollect, &m_rootScreen->id);
    GetCollectScreenId(currentCollect, nullptr);
    return rootCollect == currentCollect;
}

// Items with the group prefix are left out here, whereas CountKeyItemsTotal includes them.
int GameScene::CountFindItemsTotal() {
    return CountTreeItems(m_rootScreen, CScreenItem::kKindObject, false, RootItemsCount());
}

int GameScene::CountKeyItemsTotal() {
    return CountTreeItems(m_rootScreen, CScreenItem::kKindItem, true, RootItemsCount());
}

// Once set, the flag stays set without counting again, until ResetFindList is called without a
// list. While the group mode is active it is not raised.
bool GameScene::CheckAllCollected() {
    // At least the totals: a recipe's result counts when taken but stands on no screen.
    if (!m_allCollected && !IsGroupModeActive() && m_collectedFindCount >= CountFindItemsTotal() &&
        m_collectedKeyCount >= CountKeyItemsTotal())
        m_allCollected = true;
    return m_allCollected;
}
