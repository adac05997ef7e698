// Mouse, keys, scene messages, events and pausing: the screen logic of a press that reached the
// room (GameScenePress.cpp decides where a press goes), and the hover that follows the pointer.
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "game/frontend/MMOptionsScene.h"
#include "platform/Input.h"

namespace {

// The paper comes up a moment after a click changed it.
constexpr int kCloseInventoryAfterUseMs = 700;
// The heroine's gestures for a use applied and for a click that applied none.
constexpr int kGestureApplied = 3;
constexpr int kGestureNothingApplied = 4;
// The gadget's events about its target item, and its colour value.
constexpr int kGudgetShowTarget = 0;
constexpr int kGudgetHideTarget = 1;
constexpr int kGudgetFadeTarget = 2;
constexpr int kGudgetValue = 3;
constexpr int kGudgetShowMs = 1000;
constexpr int kGudgetFadeMs = 500;

// Gives -1 when there is no game object; both callers pass that value to the menu unchanged.
int CurrentMusicTrack() {
    EGame* game = GetGame();
    return game ? game->Command(kCmdGetMusicTrack, 0) : -1;
}

} // namespace

// ---- The screen's part of a press ----

int GameScene::OnScreenPress(int x, int y, int keys) {
    // Of all the ways out of this method, only a taken find returns 1. The other exits return 0,
    // whether or not the press did something.
    if (m_failedInitStep != 0)
        return 0;
    // An enabled gadget counts as well as a visible cursor, because FollowGudgetPointer hides the
    // system cursor while the gadget does the pointing.
    if (!m_interactive || !(m_cursorVisible || m_gudget.IsEnabled()))
        return 0;
    // These early exits come before the click counting, so a press refused here neither resets the
    // counter nor counts as empty.
    if (!CanInteractNow(nullptr) || InterfacePanelScene::IsWordHintChoosing() || EQelDialogScene::IsDialogRunning() ||
        InterfacePanelScene::IsPointOnBackButton(x, y))
        return 0;

    const bool onPanel = InterfacePanelScene::IsPointOnPanel(x, y, false);
    bool acted = false;
    if (m_currentScreen) {
        // A press taken by a transition leaves at once: the counter stays as it was and the hover
        // is not refreshed.
        if (OnTransitionClick(x, y))
            return 0;
        if (CScreenItem* held = InterfacePanelScene::GetHeldItem()) {
            // With an item in hand the press never tries to take a find. While taken items are
            // still listed it does nothing either, so acted stays false.
            if (m_takenItems.empty())
                acted = PressWithHeldItem(x, y, held);
        } else {
            // The answer 2 means taken and 1 means a locked item replied; with any other value the
            // press goes on as if no item had been there.
            const int taken = TryTakeItemAt(x, y);
            if (taken == 2) {
                // A find taken is a press that did something: quick finders are not punished.
                ResetClickCounter();
                return 1;
            }
            // A locked item said its line.
            acted = taken == 1;
            // The call stands left of the || so that it runs even when acted is already true. The
            // other way round, a locked item's reply would short-circuit it and the contact
            // objects would not get the press.
            if (m_contactObjectsEnabled && m_takenItems.empty())
                acted = PressWithEmptyHand(x, y, onPanel) || acted;
        }
    }
    // Covers the panel presses that the branches above leave at false, such as one made while
    // contact objects are disabled.
    if (onPanel)
        acted = true;
    // An acting press or an empty one, for the random-click penalty.
    if (acted)
        ResetClickCounter();
    else
        RegisterEmptyClick();

    // Hover and cursor follow the press at once.
    OnMouseMove(x, y, keys);
    return 0;
}

// Runs the use chain with kNoneId in place of an item id, then finds out whether a use changed the
// find list by counting the visible finds before and after. The result tells OnScreenPress whether
// the press did something.
bool GameScene::PressWithEmptyHand(int x, int y, bool onPanel) {
    std::vector<std::u16string> visible;
    const int before = CollectVisibleFindIds(visible);
    // The chain leaves out a contact object named twice, so uses naming each other end.
    const int flags = RunUseChain(x, y, m_currentScreen, std::u16string(kNoneId), {}, kUseClick, nullptr, nullptr);
    // The vector is refilled, and only the count matters: 3 before and 2 after means the chain
    // changed the list. OnFindListPanelChanged is asked only after such a change.
    if (CollectVisibleFindIds(visible) != before && OnFindListPanelChanged()) {
        InterfacePanelScene::SetInventoryOpen(false, false, true, kCloseInventoryAfterUseMs, -1);
        if (CountBusyContactObjects() == 0) {
            RebuildFindList(true);
            m_closeInventoryAfterAction = true;
        }
    }
    PlayNeedItemCue(m_lastHitContactId);
    // A press on the panel counts as acting but gets no gesture from the heroine, whatever the
    // flags say.
    if (onPanel)
        return true;
    // Zero flags mean that the chain had no effect to report. OnScreenPress then counts an empty
    // click, unless a locked item had replied.
    if (flags == 0)
        return false;
    PlayReactionGesture(flags, kGestureNothingApplied);
    return true;
}

// Tries to combine the held item with the inventory item under the pointer, and only failing that
// offers it to the room's contact objects. Once the chain has run the answer is true even for zero
// flags, so a miss with an item in hand is not counted as an empty click.
bool GameScene::PressWithHeldItem(int x, int y, CScreenItem* held) {
    CScreenItem* other = InterfacePanelScene::GetItemAt(x, y, kListInventory);
    CScreenItem* result = nullptr;
    // An item is not combined with itself, and result is looked at only after CombineItems has
    // succeeded. If any part fails, the press goes on to the contact objects.
    if (other && other != held && CombineItems(held, other, &result, true) && result) {
        // A consumed ingredient leaves the inventory; a kept one stays in its place.
        for (CScreenItem* ingredient : {held, other}) {
            // The enabled flag tells the two cases apart: an ingredient still enabled after
            // CombineItems is a kept one and is skipped here.
            if (ingredient->enabled)
                continue;
            const int place = FindItemSlot(ingredient, kListInventory, true);
            if (place != -1)
                RemoveInventoryItemAt(kListInventory, place);
        }
        // This has to follow the loop, which reads the same flags; cleared earlier, they would
        // make a kept ingredient look consumed and it would lose its slot.
        held->enabled = false;
        other->enabled = false;
        InterfacePanelScene::SetHeldItem(nullptr, false, false);
        m_interactive = true;
        m_takeSoundMode = kTakeSoundMain;
        TakeItem(x, y, result, true);
        return true;
    }
    // False here leaves the decision to the caller, which counts an empty click unless the press
    // was on the panel.
    if (!m_contactObjectsEnabled || GetScreenStage() == 0)
        return false;

    std::vector<std::u16string> visible;
    const int before = CollectVisibleFindIds(visible);
    bool consumed = false;
    bool staysInHand = false;
    // Besides the flags, the chain reports through the two pointers whether the item was used up
    // and whether it remains in the hand. Both start false, so an untouched value means neither.
    const int flags = RunUseChain(x, y, m_currentScreen, held->id, {}, kUseClick, &consumed, &staysInHand);
    if (CollectVisibleFindIds(visible) != before) {
        // While a contact object is busy, closing the inventory is only noted in
        // m_closeInventoryAfterAction. Otherwise it closes without delay and the list is rebuilt
        // now.
        if (CountBusyContactObjects() != 0) {
            m_closeInventoryAfterAction = true;
        } else {
            InterfacePanelScene::SetInventoryOpen(false, false, true, 0, -1);
            RebuildFindList(true);
        }
    }
    const bool applied = (flags & kUseApplied) != 0;
    // Three outcomes: a consumed item just leaves the hand, an applied one goes back to the
    // inventory, and one marked staysInHand is left where it is.
    if (consumed)
        InterfacePanelScene::SetHeldItem(nullptr, false, true);
    else if (applied && !staysInHand)
        InterfacePanelScene::ReturnHeldItem(kListInventory);
    // The second case compares the whole value instead of masking one bit, so a reaction number or
    // another flag next to kUseTermsHeld keeps the wrong-use reply away.
    if (applied) {
        PlayReactionGesture(flags, kGestureApplied);
    } else if (flags == kUseTermsHeld) {
        // The item fits a use whose object wants another one.
        m_levelCues.Play(kCueWrongUse);
        ShowWrongUseDialog();
    }
    // A wrong use empties the hand too. With zero flags the item stays held, so the player can try
    // it elsewhere.
    if (flags != 0 && !consumed && !staysInHand)
        InterfacePanelScene::SetHeldItem(nullptr, false, false);
    return true;
}

// Picks the heroine's gesture for a chain result. A reaction number in the flags takes precedence;
// without one the gesture depends on kUseApplied, with otherwise as the fallback for a click that
// applied nothing.
void GameScene::PlayReactionGesture(int flags, int otherwise) {
    // The reaction sits in bits 8 to 15. With 0x0200 it is 2 and GestureForReaction gives gesture
    // 4; with 0x0100 it is 1, which gives -1, so no gesture plays.
    const int reaction = (flags >> 8) & 0xFF;
    if (reaction == 0) {
        EQelDialogScene::PlayHeroineGesture((flags & kUseApplied) != 0 ? kGestureApplied : otherwise);
        return;
    }
    const int gesture = GestureForReaction(reaction);
    if (gesture != -1)
        EQelDialogScene::PlayHeroineGesture(gesture);
}

// An open menu gets the press alone and its answer is returned. Otherwise the base class handles
// it and the result is -1, whatever the base returned.
int GameScene::OnLButtonDown2(int x, int y, int keys) {
    if (m_inGameMenu.IsOpen())
        return m_inGameMenu.OnLButtonDown2(x, y, keys);
    EAbstractScene::OnLButtonDown2(x, y, keys);
    return -1;
}

int GameScene::OnLButtonUp(int x, int y, int keys) {
    if (m_inGameMenu.IsOpen())
        return m_inGameMenu.OnLButtonUp(x, y, keys);
    EAbstractScene::OnLButtonUp(x, y, keys);
    return -1;
}

// The base class gets the press first, even with the diary open, and its result is returned only
// in that case. Otherwise the dialogue and the panel follow, and last the held item is let go.
int GameScene::OnRButtonDown(int x, int y, int keys) {
    const int objects = EAbstractScene::OnRButtonDown(x, y, keys);
    if (DnevnikScene::IsDiaryOpen())
        return objects;
    if (m_levelTitle.IsRunning())
        return -1;
    EQelDialogScene::OnRButtonDown(x, y, keys);
    InterfacePanelScene::OnRButtonDown(x, y, keys);
    // Checked after the dialogue has handled the press, so it sees the state that press left
    // behind. The hand is not emptied during a dialogue or while taken items are listed.
    if (m_takenItems.empty() && !EQelDialogScene::IsDialogRunning() && InterfacePanelScene::GetHeldItem())
        InterfacePanelScene::SetHeldItem(nullptr, false, false);
    return 0;
}

// ---- Hover ----

void GameScene::OnMouseMove(int x, int y, int keys) {
    // The base class always hears of the move. After it an open menu, or else an open diary, takes
    // the move alone; without them each layer gets it and the room comes last.
    EAbstractScene::OnMouseMove(x, y, keys);
    if (m_inGameMenu.IsOpen()) {
        m_inGameMenu.OnMouseMove(x, y, keys);
        return;
    }
    if (DnevnikScene::IsDiaryOpen()) {
        DnevnikScene::OnMouseMove(x, y, keys);
        return;
    }
    m_gudget.OnMouseMove(x, y, keys);
    EQelDialogScene::OnMouseMove(x, y, keys);
    InterfacePanelScene::OnMouseMove(x, y, keys);
    EMinigameHelpScene::OnMouseMove(x, y, keys);
    HoverRoomAt(x, y);
}

void GameScene::HoverRoomAt(int x, int y) {
    // A dialogue, listed taken items, or a hidden cursor with no gadget clear the title. The
    // failed set-up check below returns without touching it.
    if (EQelDialogScene::IsDialogRunning() || (!m_cursorVisible && !m_gudget.IsEnabled()) || !m_takenItems.empty()) {
        ClearHoverTitle();
        return;
    }
    // A level whose set-up stopped may lack the events its terms name.
    if (m_failedInitStep != 0)
        return;
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    if (m_currentScreen) {
        // Lights the pointer has left go out before HoverScreen runs, because it looks for lit
        // items to name.
        for (const std::unique_ptr<CScreenItem>& item : m_currentScreen->items)
            item->HideLightOutside(px, py);
    }

    bool overContact = false;
    const bool onFindPlace = InterfacePanelScene::GetItemAtF(px, py, kListFind) != nullptr;
    // A find's place on the visible panel hides the room behind it. With the inventory open, or
    // the panel hidden, that place does not count and the room is hovered as usual.
    if ((!onFindPlace || !InterfacePanelScene::IsPanelVisible() || InterfacePanelScene::IsInventoryOpen()) &&
        CanInteractNow(nullptr) && m_currentScreen)
        HoverScreen(x, y, overContact);
    // Runs even when HoverScreen was skipped; overContact is then still false.
    if (m_gudget.IsEnabled() && IsGroupModeActive() && m_gudgetTargetItem)
        FollowGudgetPointer(x, y, overContact);
}

// Settles which title shows, in falling priority: a link with a fitting title, a contact object, a
// lit item, none. An arrow under the pointer rules out the contact object but not the lit item.
void GameScene::HoverScreen(int x, int y, bool& overContact) {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    if (HoverLink(x, y))
        return;

    // The arrow back to the parent.
    CGameScreen* parent = m_currentScreen->parentScreen;
    // The parent's arrow is tested only for an empty hand and a screen that can be entered. The
    // effect is read below through GetHoveredDirection.
    if (parent && CanEnterScreen(&parent->id) && !IsLeaveScreenBlocked(parent) && ShowsArrow() &&
        !InterfacePanelScene::GetHeldItem())
        m_arrow.HitTestAll(x, y);

    if (m_arrow.GetHoveredDirection() == -1 && HoverContactObject(px, py, overContact))
        return;
    if (const CScreenItem* lit = FindLitItemAt(x, y)) {
        SetHoverTitle(lit->title);
        return;
    }
    ClearHoverTitle();
}

// A direction of -1 marks an unused slot, so a single used slot is enough for true.
bool GameScene::ShowsArrow() const {
    for (int slot = 0; slot < CChangeScreenArrow::kSlotCount; ++slot) {
        if (m_arrow.GetSlot(slot).direction != -1)
            return true;
    }
    return false;
}

// Sets the title of the first link that is under the pointer, can be entered and has a title whose
// terms hold. A link without such a title does not end the search, and false lets HoverScreen go
// on to the other candidates.
bool GameScene::HoverLink(int x, int y) {
    const NamedEventStore* store = &GetLevelEventStore();
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    // The arrows stand for the links that have them, for an empty hand.
    const bool arrow =
        ShowsArrow() && !InterfacePanelScene::GetHeldItem() && m_arrow.HitTest(x, y, &m_currentScreen->subScreens);
    for (const std::unique_ptr<CSubScreen>& link : m_currentScreen->subScreens) {
        CGameScreen* target = link->GetScreen();
        // No point is passed, since the position is tested separately below, where an arrow can
        // stand in for the regions.
        if (!target || !link->CanEnter(store, nullptr, nullptr) || IsLeaveScreenBlocked(target))
            continue;
        // A hovered arrow counts only for the link whose screen it leads to, not for the other
        // links of the room.
        bool inside = arrow && m_arrow.GetHoveredTarget() == target;
        for (const LevelRect& region : link->regions)
            inside = inside || region.Contains(px, py);
        if (!inside || !m_interactive || !m_linksEnabled || !CanEnterScreen(&target->id))
            continue;
        for (const SubScreenTitle& title : link->titles) {
            if (store->CheckTerms(&title.terms)) {
                SetHoverTitle(title.title);
                return true;
            }
        }
    }
    return false;
}

// Gives two answers: the result says that a title was set, while over says that the pointer is on
// an available use, titled or not. FollowGudgetPointer needs the second to decide on the cursor.
bool GameScene::HoverContactObject(float x, float y, bool& over) {
    if (!m_contactObjectsEnabled || !m_interactive)
        return false;
    const NamedEventStore* store = &GetLevelEventStore();
    // Objects are visited in render order, and a ticket whose index lies outside contactObjects is
    // passed over.
    for (const ContactTicket& ticket : m_currentScreen->renderOrder) {
        if (ticket.index < 0 || ticket.index >= static_cast<int>(m_currentScreen->contactObjects.size()))
            continue;
        const CContactObject& contact = *m_currentScreen->contactObjects[static_cast<std::size_t>(ticket.index)];
        if (!contact.active || !contact.IsAvailableInStage())
            continue;
        bool blocked = false;
        // Any non-empty list whose terms hold blocks the object. An empty list is not tested, so
        // it cannot block.
        for (const EventList& list : contact.disableLists)
            blocked = blocked || (!list.empty() && store->CheckTerms(&list));
        if (blocked)
            continue;
        for (const ContactUse& use : contact.uses) {
            if (!store->CheckTerms(&use.terms))
                continue;
            for (const LevelRect& region : use.regions) {
                if (!region.Contains(x, y))
                    continue;
                over = true;
                // Over a region without a title the search goes on, so a later use or object can
                // still supply one.
                if (!use.title.empty()) {
                    SetHoverTitle(use.title);
                    return true;
                }
            }
        }
    }
    return false;
}

// Marks the first enterable link under the gadget's pointer and switches the system cursor. The
// mark is reset on each call, so it is -1 when no link fits.
void GameScene::FollowGudgetPointer(int x, int y, bool overContact) {
    m_highlightedLink = -1;
    bool onLink = false;
    if (m_currentScreen) {
        const PointF point{static_cast<float>(x), static_cast<float>(y)};
        for (const std::unique_ptr<CSubScreen>& link : m_currentScreen->subScreens) {
            CGameScreen* target = link->GetScreen();
            // Here CanEnter is given the point, unlike in HoverLink, and arrows play no part in
            // the choice.
            if (!target || IsLeaveScreenBlocked(target) || !CanEnterScreen(&target->id) ||
                !link->CanEnter(&GetLevelEventStore(), &point, nullptr))
                continue;
            m_highlightedLink = link->focus.focusObject;
            onLink = true;
            break;
        }
    }
    // The system cursor shows only over what the gadget cannot point at.
    const bool onBack = m_currentScreen && m_currentScreen->parentScreen && m_backButtonActive &&
                        InterfacePanelScene::IsPointOnBackButton(x, y);
    // Over an arrow, with none of these conditions met, neither branch runs and the cursor keeps
    // its present state.
    if (onBack || InterfacePanelScene::IsPointOnPanel(x, y, false) || onLink || overContact)
        SetCursorVisible(true);
    else if (m_arrow.GetHoveredDirection() == -1)
        SetCursorVisible(false);
}

// ---- Keys ----

void GameScene::OnKeyDown(int keyCode, int keyData) {
    // Escape works the menu first, and the key is still passed on to the base class and the comics
    // afterwards.
    if (keyCode == platform::input::kVkEscape)
        OnMainMenuButton(true, 0);
    EAbstractScene::OnKeyDown(keyCode, keyData);
    ComicsScene::ForwardKeyToComics2(keyCode, keyData);
}

void GameScene::OnKeyUp(int keyCode, int keyData) {
    EAbstractScene::OnKeyUp(keyCode, keyData);
}

// ---- The in-game menu ----

void GameScene::OnMainMenuButton(bool animate, int force) {
    if (DnevnikScene::IsDiaryOpen())
        return;
    // A non-zero force gets past running comics, which the close-window message relies on. An open
    // diary stops the button even then.
    if (ComicsScene::IsComicsPlaying() && !force)
        return;
    if (m_inGameMenu.IsOpen()) {
        // Only from its main screen: elsewhere the menu goes back there first.
        if (m_inGameMenu.OnMessage(CInGameMenuScene::kMsgBack, 0) == 1) {
            EndClickPenalty();
            m_inGameMenu.SetVisible(false, animate, true, false);
        }
        return;
    }
    if (!CanOpenInGameMenu(IsInteractionAllowed()))
        return;
    ShowInGameMenu(animate, true, force != 0);
    // ShowInGameMenu may leave the menu closed, so its state is asked again, both here and for the
    // gadget's sounds.
    if (m_inGameMenu.IsOpen())
        m_inGameMenu.OnMessage(CInGameMenuScene::kMsgMusicTrack, CurrentMusicTrack());
    // The gadget's hum stops behind the menu.
    m_gudget.StopSounds(m_inGameMenu.IsOpen());
}

// Pressing the panel's button lets go of the held item.
void GameScene::OnPanelButton() {
    InterfacePanelScene::SetHeldItem(nullptr, false, false);
}

// ---- Messages and events ----

int GameScene::OnMessage(int message, int parameter) {
    // The two queries answer 1 for yes; everything else, handled or not, ends in -1.
    switch (message) {
    case kMsgApplySaveFollows:
        m_introSuppressed = parameter != 0;
        break;
    case kMsgKeepRunningWhenInactive:
        // The open menu already holds the game; the clock need not stop again.
        return m_inGameMenu.IsOpen() ? 1 : -1;
    case kMsgDeactivated:
        m_levelCues.PauseAll(true);
        break;
    case kMsgActivated:
        m_levelCues.PauseAll(false);
        break;
    case kMsgIsClickPenaltyRunning:
        return IsClickPenaltyRunning() ? 1 : -1;
    case kMsgCrashSave:
        SaveGame(nullptr, 0);
        break;
    case kMsgDisplayModeChanged:
        m_inGameMenu.OnMessage(CInGameMenuScene::kMsgDisplayModeChanged, parameter);
        break;
    case kMsgCloseWindow:
        // An open menu is switched to its exit title and shown again without animation. Otherwise
        // the dialogue is cancelled and ended first, and then the menu is opened with force so
        // that comics do not hold it back.
        if (m_inGameMenu.IsOpen()) {
            m_inGameMenu.SelectExitTitle(false);
            ShowInGameMenu(false, false, true);
        } else {
            EQelDialogScene::CancelDialog();
            OnDialogEnd(0);
            OnMainMenuButton(true, 1);
        }
        break;
    default:
        break;
    }
    return -1;
}

bool GameScene::OnEvent(void* sender, event_system::CEvent* event) {
    if (!event)
        return false;
    if (sender == static_cast<void*>(&m_inGameMenu)) {
        OnInGameMenuEvent(event);
        return true;
    }
    // Gadget events do not end here: after OnGudgetEvent they still go on to the comics and the
    // diary scene.
    if (sender == static_cast<void*>(&m_gudget))
        OnGudgetEvent(event->m_type);
    if (ComicsScene::OnComics2Event(sender, event))
        return true;
    // The cast to the publisher base comes before the one to void*, because a base part can lie at
    // another address than the object itself and a plain this might then not match the sender.
    if (sender == static_cast<void*>(static_cast<event_system::CEventPublisher*>(this))) {
        // The minigame panel's diary and main-menu buttons.
        if (event->m_type == 256)
            OnDiaryButton(true);
        else if (event->m_type == 257)
            OnMainMenuButton(true, 0);
        return true;
    }
    return DnevnikScene::OnEvent(sender, event);
}

void GameScene::OnGudgetEvent(int type) {
    // The show, hide and fade events need a target item; the value event below works without one.
    if (m_gudgetTargetItem) {
        const int object = m_gudgetTargetItem->object;
        switch (type) {
        case kGudgetShowTarget:
            // The object becomes visible, its alpha is set to 0, and it then fades to 255 over
            // 1000 ms.
            SetObjectParam(object, kObjVisible, 1, 0);
            SetObjectParam(object, kObjAlpha, 0, 0);
            SetObjectParam(object, kObjFadeTo, 255, kGudgetShowMs);
            break;
        case kGudgetHideTarget:
            SetObjectParam(object, kObjVisible, 0, 0);
            break;
        case kGudgetFadeTarget:
            // Fading out takes 500 ms and leaves kObjVisible alone; switching that off belongs to
            // the separate hide event.
            SetObjectParam(object, kObjFadeTo, 0, kGudgetFadeMs);
            break;
        default:
            break;
        }
    }
    if (type == kGudgetValue)
        OnGudgetValue(m_gudget.GetColor());
}

void GameScene::OnInGameMenuEvent(event_system::CEvent* event) {
    switch (event->m_type) {
    case CInGameMenuScene::kEventClosed:
        OnInGameMenuToggle(false);
        break;
    case CInGameMenuScene::kEventOpened:
        OnInGameMenuToggle(true);
        break;
    case CInGameMenuScene::kEventSaveRequest:
        // The outcome of the save is written back into the event, where the menu can read it. An
        // event of another class is ignored.
        if (auto* request = dynamic_cast<CInGameMenuEvent*>(event))
            request->m_saved = SaveGame(&request->m_saveFile, 0);
        break;
    case CInGameMenuScene::kEventSoundVolume:
    case CInGameMenuScene::kEventSfxVolume:
        if (const auto* volume = dynamic_cast<const CMMOptionsSceneEvent*>(event))
            ApplyVolume(event->m_type == CInGameMenuScene::kEventSfxVolume, volume->m_value);
        break;
    default:
        break;
    }
}

// Passes the volume to the cue tables of the level, the minigame help and the panel, then keeps it
// in the current profile's settings. The effects flag selects which of the two volumes is meant.
void GameScene::ApplyVolume(bool effects, int percent) {
    m_levelCues.ApplyVolumeSetting(percent, effects);
    EMinigameHelpScene::GetHelpCues().ApplyVolumeSetting(percent, effects);
    InterfacePanelScene::GetCueTable().ApplyVolumeSetting(percent, effects);
    // Without a current profile the new volume only reaches the cues.
    EGame* game = GetGame();
    ProfileRecord* profile = game ? game->GetCurrentProfile() : nullptr;
    if (!profile)
        return;
    if (effects)
        profile->settings.sfxVolume = percent;
    else
        profile->settings.soundVolume = percent;
}

// ---- Pause ----

void GameScene::OnPause(bool paused) {
    // During comics, with the diary open, or when the menu may not be shown, the menu is left out
    // and the pause goes straight to the parts below.
    if (!ComicsScene::IsComicsPlaying() && !DnevnikScene::IsDiaryOpen() && CanShowPauseMenu()) {
        if (paused && !m_inGameMenu.IsOpen()) {
            ShowInGameMenu(false, false, false);
            m_inGameMenu.OnMessage(CInGameMenuScene::kMsgMusicTrack, CurrentMusicTrack());
        } else if (!paused && m_inGameMenu.IsOpen()) {
            // The game stays paused behind the menu until the player closes it.
            return;
        }
    }
    m_gudget.OnPause(paused);
    // Pausing blocks presses through this flag. The early return above keeps it unchanged when the
    // pause ends behind an open menu.
    m_interactive = !paused;
    if (paused)
        ClearHoverTitle();
    InterfacePanelScene::OnPause(paused);
    EMinigameHelpScene::OnPause(paused);
}

// ---- Parts of the press ----

void GameScene::PlayNeedItemCue(std::u16string contactId) {
    if (!m_currentScreen)
        return;
    const NamedEventStore* store = &GetLevelEventStore();
    // Only the first contact object with this id counts, and in it only the first use whose terms
    // hold. Later uses are not tried, even when no feedback was shown.
    for (const std::unique_ptr<CContactObject>& contact : m_currentScreen->contactObjects) {
        if (contact->id != contactId)
            continue;
        for (const ContactUse& use : contact->uses) {
            if (!store->CheckTerms(&use.terms))
                continue;
            if (ShowNeedItemFeedback(&contactId))
                m_levelCues.Play(kCueNeedItem);
            return;
        }
        return;
    }
}

// Fills ids with the finds now shown on the paper and returns their number. The vector is cleared
// first, so callers can use the same one for the counts before and after.
int GameScene::CollectVisibleFindIds(std::vector<std::u16string>& ids) {
    ids.clear();
    const std::vector<PanelFindListEntry>& list = InterfacePanelScene::GetFindList();
    // Only the first 7 places are looked at: a list of 9 entries gives at most 7 ids, a list of 4
    // at most 4.
    const std::size_t places = std::min<std::size_t>(list.size(), 7);
    for (std::size_t place = 0; place < places; ++place) {
        const PanelFindListEntry& entry = list[place];
        const CScreenItem* item = entry.item;
        if (!item || !entry.shown || !item->enabled)
            continue;
        if (item->subKind == CScreenItem::kSubKindNotOnPaper ||
            item->subKind == CScreenItem::kSubKindNotOnPaperNorDiary)
            continue;
        ids.push_back(item->id);
    }
    return static_cast<int>(ids.size());
}

// Maps a reaction number to a gesture, with -1 for none. Numbers from 3 up share gesture 0, so
// flags of 0x0500 lead there.
int GameScene::GestureForReaction(int reaction) {
    switch (reaction) {
    case 0:
    case 1:
        return -1;
    case 2:
        return 4;
    default:
        return 0;
    }
}

// Callers only compare the result with zero, to tell whether the find list can be rebuilt now or
// has to wait.
int GameScene::CountBusyContactObjects() const {
    if (!m_currentScreen)
        return 0;
    int busy = 0;
    for (const std::unique_ptr<CContactObject>& contact : m_currentScreen->contactObjects)
        busy += contact->IsBusy() ? 1 : 0;
    return busy;
}
