// The railway's script: the hooks that answer uses, takes and hints, the hook group, and the
// dialogue chain that opens the rail-switch puzzle once the train is ready.
#include "engine/data/EventList.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level06/Level06Names.h"
#include "game/levels/level06/Level06Scene.h"

using namespace level06;

namespace {

constexpr int kBoxWorksDelayMs = 500;

// The sounds the level answers uses with.
constexpr level_family::UseCue kUseCues[] = {
    {kCoHorn, kEvHorn, 0, 1, kCueHorn},        {kCoBox, kEvBox, 0, 1, kCueBoxDown},
    {kCoChest, kEvChest, 0, 1, kCueChestOpen}, {kCoPadlock, kEvZep, 0, 1, kCuePadlock},
    {kCoBox, kEvBox, 1, 2, kCueHooks},         {kCoBox, kEvBox, 1, 2, kCueBoxWorks, kBoxWorksDelayMs},
    {kCoGearSlot, kEvGearIn, 0, 1, kCueGear},
};

constexpr int kBoxLidDelayMs = 300;

} // namespace

// The two steps can be finished in either order. Both the collecting hooks and DialogueChain ask
// here, so whichever comes last moves the story on.
bool Level006Scene_Railroad::IsTrainReady() {
    return Event(kEvZep) == 1 && Event(kEvLever) == 2;
}

// ---- Group, takes and collecting ----

// The hooks run from the box's collection start until the group's end switches the find mode.
GameScene::GroupTask Level006Scene_Railroad::GetGroupTaskByEvents() {
    // EndGroupMode marks the end with this event and does not itself lower the start event. The
    // end is therefore tested first, or a finished group would be reported as running.
    if (Event(kEvFindHookMode) == 1)
        return GroupTask::kEnded;
    return Event(kEvCollectHooksStart) == 1 ? GroupTask::kRunning : GroupTask::kNone;
}

// DialogueChain calls this and then sets kEvCollectHooksStart, from which GetGroupTaskByEvents
// reports the group as running.
void Level006Scene_Railroad::StartGroupTask() {
    StartGroupMode(HookIds(kHookGroupPrefix), ContactObject(kCoHookGroup), kItemHooks, true);
    SetInteractive(true);
}

void Level006Scene_Railroad::EndGroupMode(bool clearFilter) {
    GameScene::EndGroupMode(clearFilter);
    // From here on the box branch of DialogueChain no longer starts the group, since it asks for
    // 0.
    SetEvent(kEvFindHookMode, 1);
    InterfacePanelScene::StartCollectAllEffect(false);
    InterfacePanelScene::SetInventoryOpenNow(false);
    std::vector<std::u16string> hooks = HookIds(u"");
    ResetFindList(&hooks, false);
    SetScreenFindFilter(nullptr);
}

void Level006Scene_Railroad::PlayTakeSound(CScreenItem* item) {
    GameScene::PlayTakeSound(item);
    if (item && item->id == kItemChestKey)
        SendContactObjectCommand(kCoChest, 6, 0, 0);
}

void Level006Scene_Railroad::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    // The step from 0 to 1 happens once. Without the test for 0, a later item could pull a higher
    // value back to 1.
    if (item && item->kind == CScreenItem::kKindItem && IsAllItemsCollected() && !IsTrainReady() &&
        Event(kEvSayNotAllDoit) == 0)
        SetEvent(kEvSayNotAllDoit, 1);
}

void Level006Scene_Railroad::OnAllItemsCollected() {
    GameScene::OnAllItemsCollected();
    // While the group runs, a complete collection means the hooks and not the level's items, so
    // the story must not move on.
    if (IsGroupModeActive())
        return;
    if (IsTrainReady()) {
        // The event is set before the line is spoken. When that dialogue ends, DialogueChain finds
        // the 1 and opens the puzzle.
        SetEvent(kEvFinalState, 1);
        Say(kDlgCollectAllDoitAll);
    } else {
        SetEvent(kEvSayNotAllDoit, 1);
    }
}

// With no dialogue running, the event moves to 2 before the base method, which then sees 2. With
// one running, the base method still sees 1 and the event moves afterwards.
void Level006Scene_Railroad::OnCollectAllEnd() {
    if (Event(kEvTakeHooks) == 1 && !EQelDialogScene::IsDialogRunning())
        SetEvent(kEvTakeHooks, 2);
    GameScene::OnCollectAllEnd();
    if (Event(kEvTakeHooks) == 1 && EQelDialogScene::IsDialogRunning())
        SetEvent(kEvTakeHooks, 2);
}

// ---- Hints ----

int Level006Scene_Railroad::ShowLevelHint(CScreenItem* item) {
    // The base hint runs first even when its answer is then replaced, so its effects take place in
    // both cases. The two hint methods below do the same.
    const int fallback = GameScene::ShowLevelHint(item);
    if (item && item->id == kItemRag && Event(kEvTakeRag) == 0) {
        Say(kDlgCannotUseNow);
        return 1;
    }
    return fallback;
}

int Level006Scene_Railroad::ShowLevelItemHint(CScreenItem* item) {
    const int fallback = GameScene::ShowLevelItemHint(item);
    if (item && item->id == kItemKeyOnPuddle) {
        PointHint(0, {{766.0f, 462.0f}});
        return 2;
    }
    return fallback;
}

// The steps are tested in story order, so the earliest open one wins. With the horn at 0 and the
// box at 1, the hint points at 456, 444. Once the horn is done and the box is past 1, the base
// answer stands.
int Level006Scene_Railroad::ShowLevelUseHint(CScreenItem** item) {
    const int fallback = GameScene::ShowLevelUseHint(item);
    if (Event(kEvHorn) == 0) {
        PointHint(0, {{456.0f, 444.0f}});
        return 2;
    }
    if (Event(kEvBox) == 0) {
        PointHint(0, {{513.0f, 231.0f}});
        return 2;
    }
    if (Event(kEvBox) == 1) {
        PointHint(0, {{574.0f, 386.0f}});
        return 2;
    }
    return fallback;
}

// ---- Uses ----

void Level006Scene_Railroad::OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId) {
    GameScene::OnUseNotMatched(contactId, itemId);
    // A wrong item on the box is remembered here, and OnDialogEnd sends the box its command once
    // the dialogue has ended. A use without an item does not count.
    if (Is(contactId, kCoBox) && itemId && *itemId != u"none" && Event(kEvBox) == 1)
        m_boxFollowUp = true;
}

void Level006Scene_Railroad::OnContactObjectUsed(const std::u16string* contactId, bool noUsesLeft) {
    GameScene::OnContactObjectUsed(contactId, noUsesLeft);
    if (Is(contactId, kCoChest) && Event(kEvChest) == 0)
        Cue(kCueChestClick);
    if (Is(contactId, kCoBox) && Event(kEvBox) == 1 && Event(kEvBoxLockClick) == 1 && Event(kEvFindHookMode) == 0 &&
        InterfacePanelScene::IsInventoryOpen())
        InterfacePanelScene::SetInventoryOpen(false, false, false, 0, -1);
    if (Is(contactId, kCoBox)) {
        // At 2 the lid is shown and the player loses control; at 4 the lid is hidden.
        // OnContactObjectActionDone gives control back when the box's action ends at 4.
        if (Event(kEvBox) == 2) {
            SetObjectParam(ContactObject(kCoBoxLid), kObjVisible, 1, 0);
            SetInteractive(false);
            SetCursorVisible(false, true);
        } else if (Event(kEvBox) == 4) {
            SetObjectParam(ContactObject(kCoBoxLid), kObjVisible, 0, 0);
        }
    }
}

void Level006Scene_Railroad::OnItemUsed(const std::u16string* contactId, bool noUsesLeft, const EventList* before) {
    GameScene::OnItemUsed(contactId, noUsesLeft, before);
    // The padlock's opening plays out with the player's hands off.
    if (PlayUseCues(kUseCues, contactId, before) && *contactId == kCoPadlock) {
        SetInteractive(false);
        SetCursorVisible(false, true);
    }
}

void Level006Scene_Railroad::OnContactObjectActionDone(const std::u16string* contactId) {
    GameScene::OnContactObjectActionDone(contactId);
    if (!contactId)
        return;
    const int box = Event(kEvBox);
    // The contact is not asked for here, so an action ending on some other object while the box is
    // at 2 or 3 also keeps the player's hands off.
    if (box == 2 || box == 3) {
        SetInteractive(false);
        SetCursorVisible(false, true);
    }
    if (Is(contactId, kCoBox) && box == 3) {
        // The working sound is stopped before the lid's cue is queued, and the delay leaves a gap
        // of 300 ms between them.
        StopCue(kCueBoxWorks);
        Cue(kCueBoxLid, kBoxLidDelayMs);
    }
    if (Is(contactId, kCoBox) && box == 4) {
        SetInteractive(true);
        if (InterfacePanelScene::IsInventoryOpen())
            InterfacePanelScene::SetInventoryOpen(false, false, false, 0, -1);
    }
    if (Is(contactId, kCoLever) && Event(kEvLever) == 2)
        Say(kDlgTrainReady[RandomInt() % 3]);
    if (Is(contactId, kCoGearSlot)) {
        SetInteractive(false);
        SetCursorVisible(false, true);
    }
    if (Is(contactId, kCoPadlock) && Event(kEvZep) == 1) {
        SetInteractive(true);
        SetCursorVisible(true, true);
    }
}

// The body is empty, so this hook draws nothing and calls no base version.
void Level006Scene_Railroad::OnDrawContactObjectLayer(const SpriteHolder&, const std::u16string*) {}

// ---- The dialogue chain ----

void Level006Scene_Railroad::OnDialogEnd(std::uint32_t time) {
    // While the puzzle is open, the room's chain and its generic end are left out. The first
    // speech leads to the rules, and the step from 1 to 2 keeps them from being repeated.
    if (m_stage == kModePuzzle) {
        EQelDialogScene::OnDialogEnd(time);
        if (Event(kEvMinigameSpeech) == 1) {
            SetEvent(kEvMinigameSpeech, 2);
            Say(kDlgRules);
        }
        return;
    }
    // A true answer means the chain has taken over, so the generic end must not run as well.
    if (!DialogueChain())
        GameScene::OnDialogEnd(time);
    if (m_boxFollowUp) {
        m_boxFollowUp = false;
        SendContactObjectCommand(kCoBox, 6, 0, 0);
    }
}

// The tests stand in order of priority: an opened ending first, then the hooks, then the
// reminders. At most one branch acts in a call.
bool Level006Scene_Railroad::DialogueChain() {
    if (Event(kEvFinalState) == 1) {
        OpenPuzzlePanel();
        return true;
    }
    if (Event(kEvBox) == 1 && Event(kEvBoxLockClick) == 1 && Event(kEvFindHookMode) == 0 && !IsGroupModeActive()) {
        InterfacePanelScene::StartCollectAllEffect(false);
        StartGroupTask();
        SetEvent(kEvCollectHooksStart, 1);
        return true;
    }
    const bool allCollected = IsAllItemsCollected();
    const bool ready = IsTrainReady();
    // The two notes leave the room to the generic end too: nothing else would give the player
    // the room back after the dialogue.
    if (allCollected && !ready && Event(kEvSayNotAllDoit) == 0) {
        SetEvent(kEvSayNotAllDoit, 1);
        return false;
    }
    if (!allCollected && ready && Event(kEvSayNotAllCollect) == 0) {
        SetEvent(kEvSayNotAllCollect, 1);
        return false;
    }
    if (allCollected && ready && Event(kEvFinalState) == 0) {
        SetEvent(kEvFinalState, 1);
        // This calls back into the chain with the event now at 1, so the first branch opens the
        // puzzle. It goes one level deep, and the true below keeps the outer call from running the
        // generic end.
        OnDialogEnd(0);
        return true;
    }
    return false;
}

// The puzzle opens over the room: the steam rises, the panel shows, and the speech plays once.
void Level006Scene_Railroad::OpenPuzzlePanel() {
    SetInteractive(false);
    if (ParticleSystem2d* steam = GetParticleSystem(m_steam))
        steam->Start(-1);
    // The mode is changed before the speech starts, so that the speech's end takes the puzzle
    // branch of OnDialogEnd.
    m_stage = kModePuzzle;
    EQelDialogScene::SetDialogMode(1, true);
    if (Event(kEvMinigameSpeech) == 0) {
        SetEvent(kEvMinigameSpeech, 1);
        Say(kDlgSpeech);
    }
    EMinigameHelpScene::SetShown(true, true);
    EMinigameHelpScene::StartHintCharge();
}
