// The camp's story: the dialogue chain, the screens, the items, the herbal collection, the
// hints, the letter and the completion that ends the level.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level08/Level08Names.h"
#include "game/levels/level08/Level08Scene.h"

using namespace level08;

namespace {

// A null id matches no name, so callers can pass the screen ids they were given without checking
// them first.
bool IsId(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

bool IsItem(const CScreenItem* item, std::u16string_view id) {
    return item && item->id == id;
}

} // namespace

// ---- Dialogues ----

void CLevel08_Indeez::OnDialogStart(const std::u16string& dialogId) {
    GameScene::OnDialogStart(dialogId);
    // Set only from 0, so a repeat of this dialogue cannot pull the event back from a later value.
    if (dialogId == u"id_dlg_schavel_dont_take" && Event(u"click_to_schavel") == 0)
        SetEvent(u"click_to_schavel", 1);
}

// The story advances here: each dialogue's end is matched against the events, and the first branch
// that returns decides what follows. The order matters, since a branch raises its event before it
// starts the next dialogue, and that dialogue's end comes back here to find the new value.
void CLevel08_Indeez::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    // The letter is open as a dialogue, so its end means closing the paper. This has to come
    // first: give_detonator is already 4 by now, and the checks below would otherwise run as if
    // the letter had been put away.
    if (m_stage == kModeLetter) {
        CloseLetter();
        return;
    }
    // This branch does not return, so the checks below still run at the same dialogue end.
    if (Event(u"lovez_to_indeez") == 1) {
        UseContactObject(kCoDrum);
        SetEvent(u"lovez_to_indeez", 2);
    }
    if (Event(u"give_detonator") == 3) {
        OpenLetter();
        return;
    }
    // Also falls through: the end of the talk after the letter must still reach ApplyCompletion,
    // which may end the level.
    if (Event(u"give_detonator") == 4) {
        SetPanelButtons(false);
        ApplyPanelMend();
    }
    // Two dialogue ends in a row: the first finds 1, stores 2 and speaks; the end of that line
    // finds 2 with collect_herbal_state still 0 and starts the herbs below.
    if (Event(u"say_after_duh") == 1) {
        SetEvent(u"say_after_duh", 2);
        Say(u"id_dlg_indeez_say_after_duh", 500);
        return;
    }
    if (Event(u"collect_herbal_state") == 0 && Event(u"say_after_duh") == 2) {
        StartHerbalCollection();
        return;
    }
    // Brewing needs the herbs, the sorrel and the bucket used and the fire lit. podstavka_state
    // goes to 3 before the start, so the next dialogue end no longer passes the "< 3" test and
    // cannot start the brewing twice.
    if (Event(u"use_trava") == 2 && Event(u"use_schavel") == 1 && Event(u"use_vedro") == 2 &&
        Event(u"flame_state") == 1 && Event(u"podstavka_state") < 3) {
        SetEvent(u"podstavka_state", 3);
        StartBrewing();
        return;
    }
    ApplyCompletion();
}

// After the letter the buttons go off at every dialogue end; while items are still to be
// collected (after the talk that follows the letter) they come back at once, or no inventory
// item could be picked for a use the level still needs.
void CLevel08_Indeez::ApplyPanelMend() {
    if (Event(u"indeez_gogo_after_state") == 1 && !IsEveryItemCollected())
        SetPanelButtons(true);
}

// Turns "everything collected" and the stage of the detonator into events that each fire once.
// With give_detonator at 4 and nothing left to collect, one call does it all: takeall1_doall1 goes
// from 0 to 1, the last check sees the 1, stores 2 and leaves the level. The 2 keeps a later call
// from leaving again.
void CLevel08_Indeez::ApplyCompletion() {
    const bool all = IsEveryItemCollected();
    const int detonator = Event(u"give_detonator");
    if (detonator == 0 && all && Event(u"takeall1_doall0") == 0)
        SetEvent(u"takeall1_doall0", 1);
    if (detonator == 4 && all && Event(u"takeall1_doall1") == 0)
        SetEvent(u"takeall1_doall1", 1);
    if (detonator == 4 && !all && Event(u"indeez_gogo_after_state") == 1 && Event(u"takeall0_doall1") == 0) {
        SetEvent(u"takeall0_doall1", 1);
        SetPanelButtons(true);
    }
    if (Event(u"takeall1_doall1") == 1) {
        SetEvent(u"takeall1_doall1", 2);
        level_family::GoOn(kSceneLevel13HutReturn, 0);
    }
}

// The keeper's line before it may end with the player on another screen: the group object is
// the tent's, looked for wherever the player is.
void CLevel08_Indeez::StartHerbalCollection() {
    // Raised before the group starts, because GetGroupTaskByEvents reads 1 as a running collection
    // and OnDialogEnd starts one only from 0.
    SetEvent(u"collect_herbal_state", 1);
    if (Contact(kCoHerbGroup, true) == -1)
        return;
    StartCollectAllEffect(false);
    StartGroupTask();
}

// Begins the group itself, with the herbs as its final item. It looks the group object up again
// and does nothing without it, so it does not depend on StartHerbalCollection having checked.
void CLevel08_Indeez::StartGroupTask() {
    const int group = Contact(kCoHerbGroup, true);
    if (group == -1)
        return;
    const std::vector<std::u16string> ids{u"mod_it_00", u"mod_it_01", u"mod_it_02", u"mod_it_04", u"mod_it_05",
                                          u"mod_it_06", u"mod_it_07", u"mod_it_08", u"mod_it_09"};
    StartGroupMode(ids, group, kItemHerbs, true);
    SetInteractive(true);
}

// The herbs run from their collection's start until the group's end takes the herbs.
GameScene::GroupTask CLevel08_Indeez::GetGroupTaskByEvents() {
    const int herbs = Event(u"collect_herbal_state");
    if (herbs >= 2)
        return GroupTask::kEnded;
    return herbs == 1 ? GroupTask::kRunning : GroupTask::kNone;
}

// Clears what the collection put on the screen, then moves the story on. The two event checks are
// independent: the first closes the herb task, the second starts the talk about it, and each works
// once because it changes the event it tests.
void CLevel08_Indeez::EndGroupMode(bool clearFilter) {
    GameScene::EndGroupMode(clearFilter);
    StartCollectAllEffect(false);
    SetInventoryOpenNow(false);
    SetScreenFindFilter(nullptr);
    // The 2 makes GetGroupTaskByEvents report the task as ended. take_trava and the cup's lock
    // change together: ShowLevelItemHint refuses a hint for the cup while take_trava is 0, and
    // from here on the cup can be looked for.
    if (Event(u"collect_herbal_state") == 1) {
        SetEvent(u"collect_herbal_state", 2);
        SetEvent(u"take_trava", 1);
        if (CScreenItem* cup = FindItemById(kItemCup, -1, false))
            cup->keyForLocked = false;
    }
    if (Event(u"collect_all_dialog_state") == 0) {
        SetEvent(u"collect_all_dialog_state", 1);
        UseContactObject(kCoIndeez);
        // Left at 1 for OnCollectAllEnd, which turns it into 2 and rebuilds the find list once.
        SetEvent(u"talk_after_collect_herbal", 1);
    }
}

void CLevel08_Indeez::OnCollectAllEnd() {
    GameScene::OnCollectAllEnd();
    if (Event(u"talk_after_collect_herbal") == 1) {
        SetEvent(u"talk_after_collect_herbal", 2);
        RebuildFindList(true);
    }
}

// member_stage counts these calls, not different screens. KeepFindListAfterAction reads it: from
// the third call on, with the count at 3, the find list is kept without asking the base.
int CLevel08_Indeez::MarkScreenAllTaken(const std::u16string& screenId) {
    SetEvent(u"member_stage", Event(u"member_stage") + 1);
    return GameScene::MarkScreenAllTaken(screenId);
}

bool CLevel08_Indeez::KeepFindListAfterAction(const std::u16string* contactId) {
    if (Event(u"member_stage") > 2)
        return true;
    return GameScene::KeepFindListAfterAction(contactId);
}

bool CLevel08_Indeez::SkipFindListItem(CScreenItem* item, int pass) {
    // kit_00 is passed over in every pass until the scheme is taken, but kit_04 below only in pass
    // 0. In a later pass kit_04 is left to the base's decision even without the keys.
    if (IsItem(item, u"kit_00") && Event(u"take_scheme") == 0)
        return true;
    if (IsItem(item, u"kit_04") && Event(u"take_keys") == 0 && pass == 0)
        return true;
    return GameScene::SkipFindListItem(item, pass);
}

// The base is called for the cursor kind it is handed; its answer is dropped and the result is
// true whatever it said.
bool CLevel08_Indeez::CanInteractNow(int* cursorKind) {
    GameScene::CanInteractNow(cursorKind);
    return true;
}

void CLevel08_Indeez::OnAllItemsCollected() {
    GameScene::OnAllItemsCollected();
}

void CLevel08_Indeez::OnScreenItemsCollected(std::u16string screenId) {
    GameScene::OnScreenItemsCollected(std::move(screenId));
    SetEvent(u"take_all_items", 2);
}

// ---- Screens ----

void CLevel08_Indeez::OnScreenEntered(const std::u16string* screenId) {
    // Cues come first, so they are right even on the entry that returns early at the start marker.
    // Dialogues come last, each behind an event that lets it be spoken once.
    GameScene::OnScreenEntered(screenId);
    const std::u16string id = screenId ? *screenId : std::u16string();
    if (id == kScrIncave)
        Cue(kCueWalk);
    if (id == kScrRaskopki) {
        Cue(kCueRadio);
        Cue(kCueExcavation);
    } else {
        StopCue(kCueRadio, true);
        StopCue(kCueExcavation, true);
    }
    // The fire's cue is left alone until the fire is lit; after that it follows the player into
    // and out of the tent.
    if (Event(u"flame_state") == 1) {
        if (id == kScrRoom)
            Cue(kCueFire);
        else
            StopCue(kCueFire);
    }
    if (id == kScrRoom)
        Cue(kCueTent);
    else
        StopCue(kCueTent, true);

    // The first entry: 0 becomes 666 and the method stops, leaving the opening line to
    // OnScreenShown. A save made between the two calls holds 666, which SaveFields accepts for
    // this reason.
    if (m_startMarker == 0) {
        m_startMarker = 666;
        m_stage = kModeRoom;
        return;
    }
    if (id == kScrRoom) {
        for (const char16_t* flame : {kCoFlame, kCoFlameDouble}) {
            const int handle = Contact(flame);
            SetObjectParam(handle, kObjVisible, 1, 0);
            SetObjectParam(handle, kObjFps, 12, 0);
            SetObjectParam(handle, kObjPlay, 0, 1);
        }
    } else if (id == kScrRaskopki) {
        // The first visit moves the event from 0 to 1 and speaks. The other line needs a later
        // visit, because the else keeps both from running on one entry, and also the hook's event
        // set and the sorrel not yet taken.
        if (Event(u"first_screen_raskopki") == 0) {
            SetEvent(u"first_screen_raskopki", 1);
            Say(u"id_dlg_first_screen_raskopki", 500);
        } else if (Event(u"first_screen_raskopki") == 1 && Event(u"lovez_to_kruk") != 0 &&
                   Event(u"take_schavel") == 0) {
            SetEvent(u"first_screen_raskopki", 2);
            Say(u"id_dlg_first_screen_raskopki_alt", 500);
        }
    }
    // Spoken once, on coming back to the tent with all four ingredients. take_trava is the one set
    // by EndGroupMode, so the herb collection has to be over.
    if (id == kScrRoom && Event(u"take_xvorost") != 0 && Event(u"take_trava") != 0 && Event(u"take_schavel") != 0 &&
        Event(u"take_vedro_full") != 0 && Event(u"take_all_auto_say") == 0) {
        SetEvent(u"take_all_auto_say", 1);
        Say(u"id_dlg_indeez_all_collect", 500);
    }
}

void CLevel08_Indeez::OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) {
    GameScene::OnScreenChange(fromId, toId, fade);
    // Covers walking between these two screens in both directions; the cave's walking cue is
    // played by OnScreenEntered.
    if ((IsId(fromId, kScrRoom) && IsId(toId, kScrRaskopki)) || (IsId(fromId, kScrRaskopki) && IsId(toId, kScrRoom)))
        Cue(kCueWalk);
}

void CLevel08_Indeez::OnScreenShown(const std::u16string* screenId) {
    GameScene::OnScreenShown(screenId);
    if (m_startMarker != 666)
        return;
    // With -1 neither this method nor the marker check in OnScreenEntered fires again, so the
    // opening line is spoken once.
    m_startMarker = -1;
    Say(u"id_dlg_first_indeez");
    SetEvent(u"take_all_items", 1);
}

// ---- Items ----

void CLevel08_Indeez::ShowItemDialog(CScreenItem* item) {
    GameScene::ShowItemDialog(item);
    if (IsItem(item, kItemSorrel))
        Say(Event(u"take_trava") != 0 ? u"id_dlg_take_schavel" : u"id_dlg_take_schavel1");
}

// Besides the base's work, some items have their own follow-up, and the checks after them look at
// the whole set, so it does not matter which item comes last.
void CLevel08_Indeez::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    if (IsItem(item, kItemScheme)) {
        // The dialogue scene is set up before the pages open, since the diary is handed the game's
        // dialogue system.
        EQelDialogScene::SetDialogMode(0, true);
        EQelDialogScene::SetBackVisible(true);
        EQelDialogScene::SetPromptVisible(false);
        SetGameEvent(u"indeez_scheme_take", 1);
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(2, 13, &game->GetDialogSystem(), false);
    }
    if (IsItem(item, kItemSorrel))
        SetObjectParam(Contact(kCoSorrelProp, true), kObjVisible, 0, 0);
    // All seven events must be exactly 1; one that is still 0 keeps the result false.
    // incave_locked is set before the change of screen, so a further item does not send the player
    // out of the cave again.
    bool seven = true;
    for (const char16_t* taken : {u"take_schavel", u"take_mobile", u"take_myasorubka", u"take_micro", u"take_fonar",
                                  u"take_leyka", u"take_xvorost"})
        seven = seven && Event(taken) == 1;
    if (seven && Event(u"incave_locked") == 0) {
        SetEvent(u"incave_locked", 1);
        GoToScreen(kScrRaskopki, 500);
    }
    // The same latch as in ApplyCompletion, set here at the last item without waiting for a
    // dialogue to end.
    if (Event(u"give_detonator") == 0 && IsEveryItemCollected() && Event(u"takeall1_doall0") == 0)
        SetEvent(u"takeall1_doall0", 1);
}

// ---- Hints ----

int CLevel08_Indeez::ShowLevelUseHint(CScreenItem** item) {
    // The base may fill in an item to use; then, or once shkura_state has moved on from 0, this
    // level adds nothing and returns 0. Otherwise the hint points to the first skin task, or to
    // the way towards it from another screen.
    GameScene::ShowLevelUseHint(item);
    if ((item && *item) || Event(u"shkura_state") != 0)
        return 0;
    if (IsCurrentScreen(kScrRoom))
        return ShowHint(0, {{144.0f, 203.0f}}) ? 1 : 0;
    if (IsCurrentScreen(kScrRaskopki))
        return ShowHint(7, {{990.0f, 370.0f}}) ? 1 : 0;
    if (IsCurrentScreen(kScrIncave))
        return ShowHint(7, {GetBackButtonHintPoint()}) ? 1 : 0;
    return 0;
}

int CLevel08_Indeez::ShowLevelItemHint(CScreenItem* item) {
    GameScene::ShowLevelItemHint(item);
    if (IsItem(item, kItemSorrel)) {
        if (IsCurrentScreen(kScrRoom))
            return ShowHint(6, {{697.0f, 293.0f}}) ? 1 : 0;
        if (IsCurrentScreen(kScrRaskopki))
            return ShowHint(6, {{287.0f, 254.0f}}) ? 1 : 0;
        if (IsCurrentScreen(kScrIncave))
            return ShowHint(0, {{873.0f, 73.0f}}) ? 1 : 0;
        return 0;
    }
    if (IsItem(item, kItemCup)) {
        // A spoken refusal counts as a hint given, hence the 1. The cup stays locked until
        // EndGroupMode sets take_trava.
        if (Event(u"take_trava") == 0) {
            Say(u"id_dlg_cant_get_this_item");
            return 1;
        }
        if (IsCurrentScreen(kScrIncave))
            return ShowHint(6, {GetBackButtonHintPoint()}) ? 1 : 0;
        if (IsCurrentScreen(kScrRaskopki))
            return ShowHint(6, {{949.0f, 340.0f}}) ? 1 : 0;
        if (IsCurrentScreen(kScrRoom))
            return ShowHint(0, {{984.0f, 612.0f}}) ? 1 : 0;
    }
    return 0;
}

int CLevel08_Indeez::ShowLevelHint(CScreenItem* item) {
    GameScene::ShowLevelHint(item);
    if (!item)
        return 0;
    const std::u16string& id = item->id;
    // The refusals come before any pointing hint, and the 1 tells the caller that the request was
    // answered with words.
    if (id == u"kit_00__1" && Event(u"kolodez_state") == 0) {
        ShowWrongUseDialog();
        return 1;
    }
    // Each item is tied to the step that must come before it. kit_01 is refused at tree_state 3
    // and passes at 4, while the cup needs podstavka_state at exactly 3, so both 2 and 4 refuse
    // it.
    const bool cannotUse = (id == u"kit_00" && Event(u"take_rings") == 0) ||
                           (id == u"kit_01" && Event(u"tree_state") < 4) ||
                           ((id == kItemSorrel || id == kItemHerbs) && Event(u"use_vedro") == 0) ||
                           (id == kItemCup && Event(u"podstavka_state") != 3);
    if (cannotUse) {
        Say(u"id_dlg_cannot_use_now");
        return 1;
    }
    if (id == u"kit_06" && IsCurrentScreen(kScrRaskopki)) {
        // The hint runs from the item's own slot to the target, so without a slot in the inventory
        // there is no starting point and no hint.
        const int slot = FindItemSlot(item, kListInventory, true);
        if (slot == -1)
            return 0;
        const PointF from = GetSlotPosition(kListInventory, true, slot);
        return ShowHint(2, {from, {170.0f, 344.0f}}) ? 1 : 0;
    }
    return 0;
}

// ---- The letter ----

void CLevel08_Indeez::OpenLetter() {
    // Paper and text fade in together over 500. The event and the mode are set before Say, because
    // the end of that dialogue must find kModeLetter in OnDialogEnd to reach CloseLetter;
    // CheckRestoredMode also expects 4 while the letter is open.
    const int paper = m_own[kLetterPaper];
    SetObjectParam(paper, kObjVisible, 1, 0);
    SetObjectParam(paper, kObjFadeTo, 255, 500);
    m_letterFont.FadeTo(255, 500);
    SetEvent(u"give_detonator", 4);
    m_stage = kModeLetter;
    Cue(kCueLetter);
    SetInteractive(false);
    SetPanelButtons(false);
    EQelDialogScene::SetDialogMode(2, true);
    Say(u"id_dlg_empty");
    EQelDialogScene::SetPromptColors(0xFFFFFFFFu, true, 0xFF000000u);
    EQelDialogScene::SetPromptPosition(391.0f, 529.0f);
}

void CLevel08_Indeez::CloseLetter() {
    // The mode goes back first, so the next dialogue end takes the normal path. What follows the
    // letter is not started here: step 1 hands over to UpdateLetterFlight, and the scene stays
    // hidden until that calls Show.
    m_stage = kModeRoom;
    EQelDialogScene::SetDialogMode(0, true);
    EQelDialogScene::SetPromptColors(0xFFFFFFFFu, false, 0xFF000000u);
    SetObjectParam(m_own[kLetterPaper], kObjVisible, 0, 0);
    m_letterFont.SetAlpha(0);
    Cue(GameScene::kCuePaperItem);
    m_letterFlightStep = 1;
    Hide(true);
}

// Flies the particle effect from the middle of the screen to the lower right corner, then brings
// the scene back. Step 1 starts it, step 2 waits, and 0 means no flight, when the call does
// nothing.
void CLevel08_Indeez::UpdateLetterFlight(std::uint32_t) {
    ParticleSystem2d* flight = GetParticleSystem(GetItemParticlesId());
    if (m_letterFlightStep == 1) {
        if (flight) {
            flight->SetPosition(512.0f, 384.0f);
            flight->SetDuration(-1);
            flight->MoveTo(987.0f, 714.0f, 500);
            flight->Start(-1);
        }
        m_letterFlightStep = 2;
    } else if (m_letterFlightStep == 2) {
        // Without the effect the flight has nothing to wait for.
        if (flight && flight->IsMoving())
            return;
        if (flight)
            flight->StopEmitting(false);
        // Cleared before speaking, so the line is started once. The event below is what the end of
        // that line looks for: with it at 1, OnDialogEnd can give the panel buttons back while
        // items are missing, or go on to the completion.
        m_letterFlightStep = 0;
        Show();
        Say(u"id_dlg_indeez_gogo_after", 500);
        SetEvent(u"indeez_gogo_after_state", 1);
    }
}
