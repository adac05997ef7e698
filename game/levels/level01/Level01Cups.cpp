// The ten beer cups collected at the start of the bar through the game scene's group mode, and
// their delivery to the barman.
#include "game/levels/level01/Level01Names.h"
#include "game/levels/level01/Level01Scene.h"

#include <algorithm>

using namespace level01;

std::vector<std::u16string> Level001Scene::CupIds() {
    std::vector<std::u16string> ids;
    for (int i = 1; i <= kCupCount; ++i) {
        std::u16string id = u"mod_it_id_beer_cup";
        for (const char c : std::to_string(i))
            id.push_back(static_cast<char16_t>(c));
        ids.push_back(std::move(id));
    }
    return ids;
}

// The first dialogue is over: the paper is cleared and its entries fade out.
void Level001Scene::StartCupsPaperFade() {
    SetEvent(u"collect_cups_state", 2);
    StartCollectAllEffect(false);
    // Group mode waits for every entry that fades; a paper with fewer than seven (or none)
    // must not hold it up for ever.
    m_cupPaperFading = std::min(MarkFindListShown(), 7);
    if (m_cupPaperFading <= 0)
        OnPanelNotify(0);
}

void Level001Scene::OnPanelNotify(int count) {
    if (m_cupPaperFading < 0 || Event(u"collect_cups_state") != 2)
        return;
    m_cupPaperFading -= count;
    if (m_cupPaperFading > 0)
        return;
    m_cupPaperFading = -1;
    SetEvent(u"collect_cups_state", 3);
    StartGroupTask();
}

// The cups run from the paper's end until they are delivered; once the barman has them the group
// only leaves. While he speaks of them the collection waits for his line's end: started again it
// would give the cups a second time, so the block stands as saved.
GameScene::GroupTask Level001Scene::GetGroupTaskByEvents() {
    if (Event(u"beer_cups_state") == 2 || m_cupDeliveryStep >= 3)
        return GroupTask::kEnded;
    if (Event(u"collect_cups_state") != 3)
        return GroupTask::kNone;
    return m_cupDeliveryStep < 2 ? GroupTask::kRunning : GroupTask::kAsSaved;
}

void Level001Scene::StartGroupTask() {
    StartGroupMode(CupIds(), m_own[kCupsPaper], kItemBeerCups, true);
}

void Level001Scene::BeginGroupMode() {
    GameScene::BeginGroupMode();
    SetCollectByClick(true);
    for (const char16_t* id : {kCoNorka, kCoShkaf}) {
        if (CContactObject* contact = FindContactObject(id, GetRootScreen()))
            contact->SetActive(false);
    }
}

bool Level001Scene::CanFinishGroupMode() {
    GameScene::CanFinishGroupMode();
    DeliverCups();
    // The level delivers the final item itself.
    return false;
}

// The cups are handed over once they have landed in the inventory: the game scene may ask while
// they still fly, and a use with an item not yet in the inventory does nothing.
void Level001Scene::DeliverCups() {
    if (m_cupDeliveryStep != 0 || GetTakenQueueSize() != 0)
        return;
    CScreenItem* cups = FindItemById(kItemBeerCups, -1, false);
    if (!cups || FindItemSlot(cups, kListInventory, true) == -1)
        return;
    m_cupDeliveryStep = 1;
    SetHeldItem(cups, false, false);
    SendContactObjectCommand(kCoJacon, 6, 0, 0);
    SetHeldItem(nullptr, false, false);
    SetInventoryOpen(false, false, false, 0, -1);
    m_cupDeliveryStep = 2;
}

// The game scene lets the group leave once its final item has landed and the strip has closed,
// without asking CanFinishGroupMode again: the delivery then follows from the frame.
void Level001Scene::UpdateCupDelivery() {
    if (Event(u"collect_cups_state") == 3)
        DeliverCups();
    if (m_cupLineLost) {
        m_cupLineLost = false;
        OnCupsDialogEnd();
    }
}

bool Level001Scene::OnCupsDialogEnd() {
    m_cupDeliveryStep = 3;
    StartCollectAllEffect(false);
    FinishGroupMode(true);
    return true;
}

void Level001Scene::CupsBeforeCollectAllEnd() {
    if (m_cupDeliveryStep == 3 && Event(u"beer_cups_state") == 1)
        SetEvent(u"beer_cups_state", 2);
}

void Level001Scene::CupsAfterCollectAllEnd() {
    if (m_cupDeliveryStep != 3)
        return;
    m_cupDeliveryStep = 4;
    std::vector<std::u16string> ids = CupIds();
    ids.push_back(kItemBeerCupsFound);
    ResetFindList(&ids, false);
    SetScreenFindFilter(nullptr);
}

void Level001Scene::EndGroupMode(bool clearFilter) {
    GameScene::EndGroupMode(clearFilter);
    for (const char16_t* id : {kCoNorka, kCoShkaf}) {
        if (CContactObject* contact = FindContactObject(id, GetRootScreen()))
            contact->SetActive(true);
    }
    if (clearFilter)
        SetEvent(u"group_collect_mode", 1);
}

int Level001Scene::MarkScreenAllTaken(const std::u16string& screenId) {
    if (m_cupDeliveryStep < 4 && Event(u"group_collect_mode") == 0)
        return 2;
    if (!OnFindListPanelChanged())
        return 4;
    return GameScene::MarkScreenAllTaken(screenId);
}
