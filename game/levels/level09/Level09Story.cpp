// The mine's story: the screens, the dialogues, the items, the plank collection and the hints.
#include "engine/core/Game.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level09/Level09Names.h"
#include "game/levels/level09/Level09Scene.h"
#include "game/scene/GameScreen.h"

using namespace level09;

namespace {

// Null matches no id, so the hints may test ids before checking for an item.
bool IsItem(const CScreenItem* item, std::u16string_view id) {
    return item && item->id == id;
}

// Twelve planks. GetGroupModeHint relies on this total for its 10 and 11, and on mod_it_00_1 and
// mod_it_01_1 being the two in the kareta.
const std::vector<std::u16string> kPlanks{u"mod_it_00",   u"mod_it_01",   u"mod_it_02",   u"mod_it_03",
                                          u"mod_it_04",   u"mod_it_05",   u"mod_it_06",   u"mod_it_00_1",
                                          u"mod_it_01_1", u"mod_it_00_2", u"mod_it_01_2", u"mod_it_02_2"};

constexpr PointF kLadderHint{769.0f, 125.0f};
constexpr PointF kKaretaHint{45.0f, 339.0f};

} // namespace

// ---- Screens ----

void CLevel09_Shaxta::OnScreenEntered(const std::u16string* screenId) {
    GameScene::OnScreenEntered(screenId);
    const std::u16string id = screenId ? *screenId : std::u16string();
    if (id == kScrKareta)
        Cue(kCueSteps);
    // LoadLevelState writes 2 for a save made while the puzzle ran. It returns to 1 before the
    // restart, so the next entry does not start the puzzle again and a later save still counts it
    // as started.
    if (Event(u"minigame_started") == 2) {
        SetEvent(u"minigame_started", 1);
        StartGearPuzzle();
        Say(u"id_dlg_first_minigame", 200);
        return;
    }
    // The mode is left on the entry after the puzzle closed. The event must end at 0, because a
    // loaded 1 starts the puzzle again.
    if (m_gearPuzzleClosed) {
        SetMinigameMode(false, true);
        LeaveMinigame(true);
        m_gearPuzzleClosed = false;
        m_stage = kModeRoom;
        SetInteractive(true);
        SetEvent(u"minigame_started", 0);
        return;
    }
    // Set by OnDialogEnd, which enters the screen again to get here. Cleared first, so one request
    // plays the comics once.
    if (m_finishComicsPending) {
        m_finishComicsPending = false;
        m_stage = kModeComics;
        m_finishComicsPlaying = 1;
        ComicsScene::PlayComicsByValue(u"id_comics_finish");
        return;
    }
    if (id == kScrRoom && Event(u"level_state") == 0 && m_startComicsDone) {
        SetEvent(u"level_state", 1);
        m_stage = kModeRoom;
    }
    // Ends the freeze that OnItemCollected began with the second kareta plank. The step to 3 keeps
    // later entries from repeating it.
    if (Event(u"kareta_completed") == 2) {
        SetGroupModeFrozen(false);
        SetEvent(u"kareta_completed", 3);
    }
}

void CLevel09_Shaxta::OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) {
    GameScene::OnScreenChange(fromId, toId, fade);
    // Only a fade of exactly 500 brings the steps; OnItemCollected passes that value for the way
    // back to the room.
    if (fade == 500)
        Cue(kCueSteps);
    if (toId && *toId == kScrRoom)
        Cue(kCueAmbient);
    else
        StopCue(kCueAmbient, true, 500);
}

void CLevel09_Shaxta::OnScreenShown(const std::u16string* screenId) {
    // Only 0 becomes 1, so a later visit does not undo the 2 from OnScreenItemsCollected.
    if (screenId && *screenId == kScrRoom2 && Event(u"take_all_items2") == 0)
        SetEvent(u"take_all_items2", 1);
    GameScene::OnScreenShown(screenId);
    // Moving on to 2 keeps the opening dialogue from playing again on the next screen.
    if (Event(u"first_dialog") == 1) {
        Say(u"id_dlg_start");
        SetEvent(u"first_dialog", 2);
        SetEvent(u"take_all_items", 1);
    }
}

void CLevel09_Shaxta::OnScreenItemsCollected(std::u16string screenId) {
    std::u16string collect;
    GetCollectScreenId(collect, &screenId);
    GameScene::OnScreenItemsCollected(screenId);
    if (collect == kScrRoom)
        SetEvent(u"take_all_items", 2);
    else if (collect == kScrRoom2)
        SetEvent(u"take_all_items2", 2);
}

// ---- Dialogues ----

void CLevel09_Shaxta::OnDialogStart(const std::u16string& dialogId) {
    GameScene::OnDialogStart(dialogId);
    SetCursorVisible(true, true);
    InterfacePanelScene::SetButtonsEnabled(false, true);
}

void CLevel09_Shaxta::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    // Cleared before the start, so one request starts one collection. The lift's branch only
    // raises a flag, since the finish comics start in OnScreenEntered.
    if (Event(u"collect_planks") == 1) {
        SetEvent(u"collect_planks", 0);
        StartPlankCollection();
    } else if (Event(u"lift_state") == 4) {
        m_finishComicsPending = true;
        EnterAgain();
    }
}

// ---- The plank collection ----

void CLevel09_Shaxta::StartPlankCollection() {
    StartGroupTask();
    SetEvent(u"collect_doski", 1);
    if (EGame* game = GetGame())
        DnevnikScene::RefreshTasks(&game->GetDialogSystem(), &GetEventStore());
}

// The planks run from their collection's start until the group's end.
GameScene::GroupTask CLevel09_Shaxta::GetGroupTaskByEvents() {
    // 0 is not started, 1 running, 2 ended; StartPlankCollection writes the 1 and EndGroupMode the
    // 2.
    const int planks = Event(u"collect_doski");
    if (planks >= 2)
        return GroupTask::kEnded;
    return planks == 1 ? GroupTask::kRunning : GroupTask::kNone;
}

void CLevel09_Shaxta::StartGroupTask() {
    GameScene::StartGroupMode(kPlanks, m_groupPicture, u"kit_01_2", false);
}

void CLevel09_Shaxta::EndGroupMode(bool clearFilter) {
    GameScene::EndGroupMode(clearFilter);
    SetInventoryOpenNow(false);
    ResetPlankFindList(false);
    SetScreenFindFilter(nullptr);
    // Ending the mode when no collection runs leaves the event alone, so a 0 still means not
    // started.
    if (Event(u"collect_doski") == 1)
        SetEvent(u"collect_doski", 2);
}

bool CLevel09_Shaxta::GetGroupModeHint(CScreenItem** item, PointF* point) {
    const bool answer = GameScene::GetGroupModeHint(item, point);
    if (!item || !point || !IsCurrentScreen(kScrRoom2))
        return answer;
    const int collected = CountCollectedGroupItems();
    if (collected < 10)
        return answer;
    CGameScreen* kareta = FindScreen(kScrKareta, GetRootScreen());
    if (!kareta)
        return answer;
    CScreenItem* first = kareta->FindItem(u"mod_it_00_1", 0, nullptr);
    CScreenItem* second = kareta->FindItem(u"mod_it_01_1", 0, nullptr);
    const int found = (first ? 1 : 0) + (second ? 1 : 0);
    // True only when the planks still missing are all in the kareta: 11 taken and one found there,
    // or 10 taken and both found. With 10 taken and one found, another lies elsewhere and the base
    // answer stands.
    if ((found == 1 && collected == 11) || (found == 2 && collected == 10)) {
        *point = kKaretaHint;
        *item = first ? first : second;
        return true;
    }
    return answer;
}

// ---- Items ----

void CLevel09_Shaxta::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    if (!item)
        return;
    const std::u16string& id = item->id;
    if (id == u"mod_it_00_1" || id == u"mod_it_01_1") {
        // Counts the two kareta planks. At the second the group is frozen before the screen
        // changes, and OnScreenEntered unfreezes it on arrival.
        SetEvent(u"kareta_completed", Event(u"kareta_completed") + 1);
        if (Event(u"kareta_completed") == 2) {
            SetGroupModeFrozen(true);
            GoToScreen(kScrRoom, 500);
        }
        return;
    }
    struct Crushed {
        const char16_t* item;
        const char16_t* crusherObject;
    };
    // Taking one of these empties the crusher: the paired object fades and drobilka_state returns
    // to 0. The pairs do not follow the id order; kit_03 goes with spr_ani_00.
    static constexpr Crushed kCrushed[] = {
        {u"kit_01", u"spr_ani_02"}, {u"kit_05", u"spr_ani_01"}, {u"kit_03", u"spr_ani_00"}};
    for (const Crushed& crushed : kCrushed) {
        if (id != crushed.item)
            continue;
        Trigger(u"spr_ani_03");
        FadeOutContact(crushed.crusherObject, 500);
        SetEvent(u"drobilka_state", 0);
        Cue(kCueCrusher);
        return;
    }
    if (id == u"kit_02" || id == u"kit_04" || id == u"kit_00") {
        SetObjectParam(item->object, kObjOrientation, 0, 0);
        SetObjectParam(item->object, kObjRotation, 0, 0);
        return;
    }
    if (id == u"kit_03_1") {
        SetGameEvent(u"shaxta_scheme", 1);
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(2, 17, &game->GetDialogSystem(), false);
    }
}

void CLevel09_Shaxta::PlayTakeSound(CScreenItem* item) {
    GameScene::PlayTakeSound(item);
    if (!item)
        return;
    struct Uncovered {
        const char16_t* item;
        const char16_t* hidden;
        const char16_t* faded;
    };
    // Besides the sound, taking one of these clears two contact objects, the first at once and the
    // second in a 500 ms fade. The ids differ, so at most one entry matches.
    static constexpr Uncovered kUncovered[] = {{u"kit_02", u"cobj_04_1", u"cobj_05"},
                                               {u"kit_04", u"cobj_06_1", u"cobj_09"},
                                               {u"kit_00", u"cobj_02_1", u"cobj_03"}};
    for (const Uncovered& entry : kUncovered) {
        if (item->id != entry.item)
            continue;
        ShowContact(entry.hidden, false);
        FadeOutContact(entry.faded, 500);
    }
}

bool CLevel09_Shaxta::ShowNeedItemFeedback(const std::u16string* contactId) {
    GameScene::ShowNeedItemFeedback(contactId);
    // The base class's answer is dropped: the result is true for every contact but cobj_01_2, a
    // null id included.
    return !(contactId && *contactId == u"cobj_01_2");
}

// ---- Hints ----

int CLevel09_Shaxta::ShowLevelHint(CScreenItem* item) {
    // The base class runs in every case, but its answer is returned only when no test below
    // matches. The first match wins; 1 goes with a spoken line and 2 with a drawn hint.
    const int answer = GameScene::ShowLevelHint(item);
    const bool room = IsCurrentScreen(kScrRoom);
    const bool kareta = IsCurrentScreen(kScrKareta);
    if (IsItem(item, u"kit_07") && Event(u"take_kruk") == 0) {
        Say(u"id_dlg_cannot_use_now");
        return 1;
    }
    if (!item && room && Event(u"lestniza_state") == 3) {
        ShowHint(0, {kLadderHint});
        return 2;
    }
    if (item && kareta) {
        CGameScreen* current = GetCurrentScreen();
        if (current && current->FindUseTarget(&GetEventStore(), item, 0, nullptr)) {
            const int slot = FindItemSlot(item, kListInventory, true);
            const PointF from = slot == -1 ? PointF{} : GetSlotPosition(kListInventory, true, slot);
            ShowHint(4, {from, GetBackButtonHintPoint()});
            return 2;
        }
    }
    // Has to stand before the next test: kit_00_2 is shown the way only while lift_state is 3,
    // kit_01_2 whatever the lift's state.
    if (IsItem(item, u"kit_00_2") && Event(u"lift_state") != 3) {
        Say(u"id_dlg_cannot_use_now");
        return 1;
    }
    if (IsItem(item, u"kit_00_2") || IsItem(item, u"kit_01_2")) {
        if (kareta) {
            ShowHint(6, {GetBackButtonHintPoint()});
            return 2;
        }
        if (room) {
            ShowHint(6, {kLadderHint});
            return 2;
        }
    }
    if ((IsItem(item, u"kit_01_1") || IsItem(item, u"kit_08")) && kareta) {
        const int slot = FindItemSlot(item, kListInventory, true);
        const PointF from = slot == -1 ? PointF{} : GetSlotPosition(kListInventory, true, slot);
        ShowHint(7, {from, GetBackButtonHintPoint()});
        return 2;
    }
    return answer;
}

int CLevel09_Shaxta::ShowLevelItemHint(CScreenItem* item) {
    const int answer = GameScene::ShowLevelItemHint(item);
    if (!item)
        return answer;
    const bool room = IsCurrentScreen(kScrRoom);
    const bool kareta = IsCurrentScreen(kScrKareta);
    const std::u16string& id = item->id;
    if (kareta) {
        CGameScreen* current = GetCurrentScreen();
        const bool here = current && current->FindItem(id, 0, nullptr);
        // The four named items have points of their own further down, outside the kareta, so from
        // here the hint shows the way back.
        if (here || id == u"kit_07" || id == u"kit_06" || id == u"kit_04" || id == u"kit_02") {
            ShowHint(6, {GetBackButtonHintPoint()});
            return 2;
        }
        return answer;
    }
    // Stands before the room test, so this point is shown on any screen but the kareta.
    if (id == u"kit_07") {
        ShowHint(0, {{444.0f, 462.0f}});
        return 2;
    }
    if (!room)
        return answer;
    if (id == u"kit_06") {
        ShowHint(0, {{838.0f, 571.0f}});
        return 2;
    }
    if (id == u"kit_02") {
        // The point moves once the crystal's state leaves 0, here from y 433 to 555. The green one
        // below goes from (826, 417) to (739, 487).
        ShowHint(0, {Event(u"crystal_red_state") == 0 ? PointF{97.0f, 433.0f} : PointF{95.0f, 555.0f}});
        return 2;
    }
    if (id == u"kit_04") {
        ShowHint(0, {Event(u"crystal_green_state") == 0 ? PointF{826.0f, 417.0f} : PointF{739.0f, 487.0f}});
        return 2;
    }
    return answer;
}
