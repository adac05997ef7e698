/*
 * Gives particular items of the level their own sounds, flight and drawing, and turns the ends of
 * comics and the gadget's results into story steps. Items that need no special care fall through
 * to the base class. OnComicsEnd and OnTakenItemArrived do not finish their work themselves: they
 * leave a value in m_screenEntryCommand for the next screen entry. The gadget methods report
 * through event values and spoken lines.
 */
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

// ---- Taking items ----

void CLevel10_Temple::PlayTakeSound(CScreenItem* item) {
    const std::u16string id = item ? item->id : std::u16string();
    // The silent mode must be set before the base method runs below, so that the item's own cue is
    // not doubled by the usual take sound. A null cue means no sound at all, as for kit_power.
    auto silentWith = [this](const char16_t* cue) {
        SetTakeSoundMode(kTakeSoundSilent);
        if (cue)
            Cue(cue);
    };
    if (id == u"kit_power") {
        silentWith(nullptr);
    } else if (id == u"kit_00") {
        silentWith(u"беру кольцо");
    } else if (IsEnergyCell(id)) {
        silentWith(u"сбор энергетической ячейки");
    } else if (id == u"mod_it_00__3" || id == u"mod_it_01__3" || id == u"mod_it_02__3" || id == u"mod_it_03__3" ||
               id == u"mod_it_04__3") {
        silentWith(u"сбор красных кристаллов");
    }
    GameScene::PlayTakeSound(item);
    SetEvent(u"first_take", 1);
    if (id == u"kit_00")
        SetParticleParam(m_gadgetSparkle, kPartStop, 0, 0);
}

int CLevel10_Temple::OnTakenItemArrived(CScreenItem* item) {
    if (!item || item->id != u"kit_01__3")
        return GameScene::OnTakenItemArrived(item);
    // The command is set before the screen is entered again, because OnScreenEntered uses it to
    // empty the taken list. Fading to the same screen is what triggers that entry.
    m_screenEntryCommand = kEntryKeyItemArrived;
    if (const std::u16string* current = GetCurrentScreenId())
        GoToScreen(*current, 500, nullptr, true, false);
    // Parked in the taken-item list until the screen entry empties it.
    return 1;
}

int CLevel10_Temple::OnTakenItemStored(CScreenItem* item) {
    // This item skips the base storing step entirely.
    if (item && item->id == u"kit_00")
        return 0;
    return GameScene::OnTakenItemStored(item);
}

bool CLevel10_Temple::GetItemFlightStart(CScreenItem* item, PointF& start) {
    // This item's flight begins at a fixed point of the screen, not where the base class would put
    // it.
    if (item && item->id == u"kit_05__3") {
        start = PointF{354.0f, 415.0f};
        return true;
    }
    return GameScene::GetItemFlightStart(item, start);
}

// The energy cells are shown by the sphere swirls that follow them.
bool CLevel10_Temple::IsItemDrawn(CScreenItem* item) {
    if (item && IsEnergyCell(item->id))
        return false;
    return GameScene::IsItemDrawn(item);
}

// ---- Comics end and the gadget ----

void CLevel10_Temple::OnComicsEnd() {
    ComicsScene::OnComicsEnd();
    // The base class has already closed the comics; when another mode is active, there is no
    // follow-up to choose.
    if (m_stage != kModeComics)
        return;
    const std::u16string* current = GetCurrentScreenId();
    const std::u16string again = current ? *current : std::u16string();
    switch (m_comicsState) {
    case kComicsFinish:
        // The command is written after the call, so it counts only for an entry that happens later
        // than this call. Results 0 and 1 work the same way and pass their own number on.
        ChangeScreenTimed(again.c_str());
        m_screenEntryCommand = kEntryClosingTitle;
        break;
    case 0:
    case 1:
        ChangeScreenTimed(again.c_str());
        m_screenEntryCommand = m_comicsState;
        break;
    case 2:
        // This ending leads to the red room whichever screen the comics were started from.
        ChangeScreenTimed(u"id_room4");
        m_screenEntryCommand = 2;
        break;
    default:
        break;
    }
}

void CLevel10_Temple::OnGudgetValue(int value) {
    GameScene::OnGudgetValue(value);
    if (value == 0) {
        Say(u"id_dlg_blue_show_up_gudget");
        SetEvent(u"find_spheres", 1);
    } else if (value == 1) {
        Say(u"id_dlg_green_show_up_gudget");
    } else {
        SetEvent(u"task_run_time_gate", 1);
        Say(u"id_dlg_red_gudget_show_up");
    }
}

void CLevel10_Temple::OnGudgetTarget(bool found, int value, CScreenItem* item) {
    GameScene::OnGudgetTarget(found, value, item);
    // Only a miss with value 0 is handled; a hit or another value is left to the base class.
    if (found || value)
        return;
    if (IsCurrentScreen(u"id_room")) {
        SetInteractive(false);
        SetCursorVisible(false, true);
    }
    // The hint is spoken once, in room 2 or 3. In other rooms the event stays 0, so the hint is
    // kept for a later miss.
    if (Event(u"dlg_say_green_gudget_collect_on_screen") == 0 &&
        (IsCurrentScreen(u"id_room2") || IsCurrentScreen(u"id_room3"))) {
        Say(u"id_dlg_say_green_gudget_collect_on_screen", 2000);
        SetEvent(u"dlg_say_green_gudget_collect_on_screen", 1);
    }
}

void CLevel10_Temple::AfterAllTaken() {
    InterfacePanelScene::AfterAllTaken();
    std::u16string collectScreen;
    GetCollectScreenId(collectScreen, GetCurrentScreenId());
    // Lowering this event lifts the refusal in CanFollowArrow, so the red room can be entered.
    if (collectScreen == u"id_room2" && Event(u"red_room_open_but_locked") == 1)
        SetEvent(u"red_room_open_but_locked", 0);
}
