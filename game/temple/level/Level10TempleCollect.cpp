#include "engine/core/Game.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

#include <algorithm>

namespace {

constexpr const char16_t* kCueAura = u"загорается аура";
constexpr int kDiaryHistoryTab = 2;

// The gadget's groups in the story's order: their items, the progress picture that collects them
// (on the first screen, or found anywhere in the tree), the final item, and the gadget's colour
// and extra setting.
struct GadgetGroup {
    std::vector<std::u16string> ids;
    const char16_t* progress;
    bool progressInTree;
    const char16_t* finalItem;
    int gadgetValue;
    int gadgetExtra;
};

const GadgetGroup& GadgetGroupAt(int index) {
    static const GadgetGroup groups[] = {
        {{u"mod_it_02", u"mod_it_01", u"mod_it_00"}, u"prog_ani_00", false, u"kit_group", 0, 1},
        {{u"mod_it_02__1", u"mod_it_01__1", u"mod_it_00__1", u"mod_it_01__2", u"mod_it_00__2"},
         u"prog_ani_00__1",
         true,
         u"kit_00__1",
         1,
         0},
        {{u"mod_it_04__3", u"mod_it_03__3", u"mod_it_02__3", u"mod_it_01__3", u"mod_it_00__3"},
         u"prog_ani_00__3",
         false,
         u"kit_00__3",
         2,
         0},
    };
    return groups[index];
}

} // namespace

void CLevel10_Temple::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    const std::u16string id = item ? item->id : std::u16string();
    if (id == u"kit_01__3")
        rebuildFindList = false;
    if (id == u"kit_03" || id == u"kit_04__3")
        SetEvent(u"task_take_tota_count", Event(u"task_take_tota_count") + 1);
    GameScene::OnItemCollected(item, rebuildFindList);
    m_kitPowerPending = false;
    EGame* game = GetGame();
    EGameDialogSystem* gameStore = game ? &game->GetDialogSystem() : nullptr;
    if (id == u"kit_power") {
        SetPlayerControl(true);
        SetEvent(u"take_power", 1);
        DnevnikScene::RefreshTasks(gameStore, &GetEventStore());
    }
    if (id == u"kit_02") {
        GoToScreen(u"id_room4", 500, nullptr, false, true);
        SetEvent(u"room5_opened", 0);
        return;
    }
    if (id == u"kit_00") {
        SetEvent(u"gudget_take", 1);
        SetInventoryOpen(false, false, false, 0, 300);
        StartCollectAllEffect(false);
        StartGadgetListFade();
        SetPlayerControl(false);
        m_gudgetStep = 0;
        SetGameEvent(u"temple_gudget", 1);
        DnevnikScene::OpenTabPages(kDiaryHistoryTab, 18, gameStore, false);
    }
    if (Event(u"green_crystal_state") == 2 && Event(u"star_rychag_state") == 2 && id == u"kit_01") {
        SetObjectParam(RootObject(u"cobj_02"), kObjMoveTo, 177 | (642 << 16), 2000);
        SetObjectParam(RootObject(u"cobj_03"), kObjMoveTo, 533 | (643 << 16), 2000);
        SetObjectParam(RootObject(u"cobj_00"), kObjFadeTo, 0, 2000);
        SetObjectParam(RootObject(u"cobj_01"), kObjFadeTo, 0, 2000);
        for (const int smoke : m_smokeEmitters)
            SetParticleParam(smoke, kPartStart, -1, 0);
        m_statueWakePending = true;
        SetPlayerControl(false);
    }
    if (id == u"kit_04__3") {
        const int lamp = TreeObject(u"spr_ani_12__3");
        SetObjectParam(lamp, kObjPlay, 1, 1);
        SetObjectParam(lamp, kObjHoldLastFrame, 1, 0);
    }
    if ((id == u"kit_02__3" && Event(u"rr_take_red_crystal") == 1) ||
        (id == u"kit_03__3" && Event(u"rr_take_green_crystal") == 1)) {
        for (const char16_t* beam : {u"cobj_02__3", u"cobj_03__3", u"cobj_04__3", u"spr_ani_02__3"})
            SetObjectParam(TreeObject(beam), kObjFadeTo, 0, 500);
    }
    if (id == u"kit_02__1") {
        SetGameEvent(u"temple_posox", 1);
        DnevnikScene::OpenTabPages(kDiaryHistoryTab, 19, gameStore, false);
    }
}

// The panel reports the marked places as their fade-outs end, possibly over several updates, and
// never for an empty list: count them down so that a short list still starts the group.
void CLevel10_Temple::StartGadgetListFade() {
    m_gadgetListFading = std::min(MarkFindListShown(), 7);
    if (m_gadgetListFading <= 0)
        OnPanelNotify(0);
}

void CLevel10_Temple::OnCollectAllEnd() {
    if (Event(u"start_collect_for_rect") == 1)
        SetEvent(u"start_collect_for_rect", 2);
    if (Event(u"level_state") == kGreenCellsWaiting && Event(u"start_collect_for_rect") == 0)
        SetEvent(u"start_collect_for_rect", 1);
    if (Event(u"start_collect_gudget_in_red_room") == 1 && Event(u"task_run_time_gate") == 1 &&
        Event(u"collect_all_red_crystals") == 0)
        SetEvent(u"collect_all_red_crystals", 1);
    GameScene::OnCollectAllEnd();
    const int state = Event(u"level_state");
    if (state == 0) {
        for (CSphereSwirl& swirl : m_sphereSwirls)
            swirl.Start(true);
        ShowGudget(true, 0, 1);
        Cue(kCueAura);
        SetEvent(u"level_state", 1);
    } else if (state == kGreenCellsWaiting) {
        ShowGudget(true, 1, 0);
        SetEvent(u"level_state", kGreenCellsCollecting);
        Cue(kCueAura);
    }
    if ((IsCurrentScreen(u"id_room2") && Event(u"level_state") == kGreenCellsDone) ||
        (IsCurrentScreen(u"id_room4") && Event(u"start_collect_gudget_in_red_room") == 1)) {
        RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);
        SetEvent(u"start_collect_gudget_in_red_room", 2);
    }
}

void CLevel10_Temple::OnPanelNotify(int count) {
    InterfacePanelScene::OnPanelNotify(count);
    if (m_gadgetListFading < 0)
        return;
    m_gadgetListFading -= count;
    if (m_gadgetListFading > 0)
        return;
    m_gadgetListFading = -1;
    if (m_gudgetStep == 0 || m_gudgetStep == 3) {
        m_gudgetStep = m_gudgetStep == 0 ? 1 : 4;
        StartGroupTask();
    }
}

CLevel10_Temple::GadgetGroupIndex CLevel10_Temple::GadgetGroupNow() {
    if (Event(u"start_collect_gudget_in_red_room") != 0)
        return kRedRoomGroup;
    if (m_gudgetStep == 4)
        return kGreenRoomGroup;
    return m_gudgetStep == 1 ? kBlueRoomGroup : kNoGadgetGroup;
}

// The blue room's spheres run while the room's state is at most 1 and end with the group; the
// green room's cells run at states 10 and 11 and end with the tablet handed over (12); the red
// room's crystals end once their final item is taken (nothing else marks that group's end).
GameScene::GroupTask CLevel10_Temple::GetGroupTaskByEvents() {
    const int state = Event(u"level_state");
    switch (GadgetGroupNow()) {
    case kBlueRoomGroup:
        if (Event(u"find_spheres") == 2)
            return GroupTask::kEnded;
        return state <= 1 ? GroupTask::kRunning : GroupTask::kNone;
    case kGreenRoomGroup:
        if (state >= kGreenCellsDone)
            return GroupTask::kEnded;
        return state == kGreenCellsWaiting || state == kGreenCellsCollecting ? GroupTask::kRunning : GroupTask::kNone;
    case kRedRoomGroup: {
        const CScreenItem* crystal = FindItem(GadgetGroupAt(kRedRoomGroup).finalItem, CScreenItem::kKindItem, false);
        const bool ended =
            Event(u"old_device_state") != 0 || (crystal && crystal->state == CScreenItem::kStateCollected);
        return ended ? GroupTask::kEnded : GroupTask::kRunning;
    }
    case kNoGadgetGroup:
        break;
    }
    return GroupTask::kNone;
}

// The blue room's group names a final item the temple does not have: it ends giving nothing.
bool CLevel10_Temple::IsGroupFinalItemOfLevel(const std::u16string& id) {
    for (int index = 0; index < kGadgetGroupCount; ++index) {
        if (id == GadgetGroupAt(index).finalItem)
            return true;
    }
    return GameScene::IsGroupFinalItemOfLevel(id);
}

// The group the story has reached, with its gadget: the red room's comes with the group; the
// other two come with the paper's sweep, which may end before the list has faded or after, so
// they are shown here only where the story has shown them and they are not shown yet.
void CLevel10_Temple::StartGroupTask() {
    const GadgetGroupIndex index = GadgetGroupNow();
    if (index == kNoGadgetGroup)
        return;
    const GadgetGroup& group = GadgetGroupAt(index);
    const int progress = group.progressInTree ? TreeObject(group.progress) : RootObject(group.progress);
    if (index != kRedRoomGroup)
        m_progressAni = progress;
    StartGroupMode(group.ids, progress, group.finalItem, true);
    const int state = Event(u"level_state");
    const bool sweptIn =
        (index == kBlueRoomGroup && state >= 1) || (index == kGreenRoomGroup && state == kGreenCellsCollecting);
    if (index == kRedRoomGroup || (sweptIn && !GetGudget().IsDrawn()))
        ShowGudget(true, group.gadgetValue, group.gadgetExtra);
}

void CLevel10_Temple::EndGroupMode(bool clearFilter) {
    clearFilter = clearFilter || Event(u"level_state") == kGreenCellsCollecting || IsCurrentScreen(u"id_room4");
    GameScene::EndGroupMode(clearFilter);
    SetInventoryOpenNow(false);
    const int state = Event(u"level_state");
    if (state == 1) {
        SetCursorVisible(false, true);
        SetInteractive(false);
        InterfacePanelScene::SetButtonsEnabled(false, true);
        SetEvent(u"level_blue_state", 1);
        m_spheresTimer = -1;
        m_spheresAppearing = true;
        SetEvent(u"find_spheres", 2);
        Cue(u"3 сферы вращаются");
    } else if (state == kGreenCellsCollecting) {
        SetEvent(u"level_state", kGreenCellsDone);
        SetEvent(u"old_paz_state", 3);
    }
}
