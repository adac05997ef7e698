#include "tests/support/walk/LockRoomWalk.h"

#include "game/levels/level02/Level02Scene.h"

namespace walk {

namespace {

Level002Scene* LockRoom(Walker& walker) {
    return dynamic_cast<Level002Scene*>(walker.Scene());
}

// Passes until the lock room is idle with no object busy.
bool UntilQuiet(Walker& walker) {
    return walker.PassUntil([&] { return walker.Idle(); }, "the lock room idle");
}

} // namespace

bool LockRoomOpening(Walker& walker) {
    // The comics is read; the bars open for 2000 ms, the first line, the bars open further for
    // 2000 ms (captured half way), the second line, then the room and the third line.
    if (!walker.Run("when scene 3\n") || !walker.ReadComics("the start comics") ||
        !walker.PassUntil(
            [&] {
                Level002Scene* level = LockRoom(walker);
                return level && level->GetStage() == Level002Scene::kStageOpening && level->GetOpeningStep() == 2;
            },
            "the opening's second step", 1000) ||
        !walker.Run("wait 1000\ncapture e2e_lockroom_opening_bars\nwait 8000\nexpect scene 3\n"))
        return false;
    Level002Scene* level = LockRoom(walker);
    return walker.Check(level && level->GetStage() == Level002Scene::kStageRoom, "the opening never gave the room") &&
           walker.PassUntil([&] { return !level->IsDialogRunning(); }, "the opening's last line over") &&
           walker.CheckValue(u"intro3_state", 2) &&
           walker.Check(level->IsInteractive(), "the room not given back to the player");
}

bool LockRoomFindsAndTools(Walker& walker) {
    // The music box is drawn by the level over the lower cabinet, whose use takes it. The done
    // list gives the oiler and the key items take its places.
    return walker.TakeAt(u"id_mus_shkatulka", 150, 425) && walker.CheckValue(u"mus_shkatulka_take", 1) &&
           walker.TakeAt(u"_random_item_", 535, 615) && walker.TakeAt(u"id_lamp", 715, 640) &&
           walker.PassUntil([&] { return walker.Collected(u"id_oiler"); }, "the oiler given") &&
           walker.CheckValue(u"take_all_items", 1) &&
           // The suitcase moves; the curtain, the drawer and the upper cabinet give three tools.
           walker.Press(200, 570) && walker.CheckValue(u"suitcase_state", 2) && walker.Press(980, 250) &&
           walker.CheckValue(u"curtain_open", 1) && walker.TakeKeyItem(u"id_matches") && walker.Press(50, 515) &&
           walker.CheckValue(u"open_drawer", 1) && walker.TakeKeyItem(u"id_screw_spanner") && walker.Press(200, 160) &&
           walker.CheckValue(u"open_shkaf_up", 1) && walker.TakeKeyItem(u"id_lamp_base");
}

bool LockRoomSafe(Walker& walker) {
    // The bolts are oiled and unscrewed, each tool turning two seconds.
    return walker.Press(450, 190) && walker.CheckValue(u"picture_to_down", 1) &&
           walker.UseItemAt(u"id_oiler", 450, 190) && walker.CheckValue(u"safe_state", 1) && UntilQuiet(walker) &&
           walker.UseItemAt(u"id_screw_spanner", 450, 190) && walker.CheckValue(u"safe_state", 2) &&
           UntilQuiet(walker) && walker.TakeKeyItem(u"id_paper");
}

bool LockRoomCode(Walker& walker) {
    // The paper held to the lamp's light shows the code; the bedside cabinet opens on it.
    Level002Scene* level = LockRoom(walker);
    return walker.Check(level != nullptr, "not in the lock room") && walker.UseItemAt(u"id_lamp_base", 675, 360) &&
           walker.CheckValue(u"lamp_to_place", 1) && walker.UseItemAt(u"id_matches", 675, 360) &&
           walker.CheckValue(u"lamp_to_light", 1) && walker.Check(level->IsLampLit(), "the lamp not lit") &&
           walker.UseItemAt(u"id_paper", 675, 360) && walker.CheckValue(u"paper_to_light", 1) &&
           walker.PassUntil([&] { return level->GetPaperStage() == 3 && level->CountBusyContactObjects() == 0; },
                            "the code on the paper") &&
           walker.Press(860, 500) && walker.CheckValue(u"tumba_state", 2) && walker.TakeKeyItem(u"id_key_steam") &&
           // The steam key in the door uses the door up: the lock opens.
           walker.UseItemAt(u"id_key_steam", 290, 300) && walker.CheckValue(u"key_steam_to_door_zamok", 1) &&
           walker.Check(level->GetStage() == Level002Scene::kStageLock, "the lock did not open");
}

bool LockRoomSkipTheLock(Walker& walker) {
    Level002Scene* level = LockRoom(walker);
    if (!walker.Check(level != nullptr, "not in the lock room") ||
        !walker.PassUntil([&] { return level->GetLockState() == Level002Scene::kLockBoard; }, "the lock's board") ||
        !walker.Run("wait 5500\n") || !walker.Check(level->GetProgress() >= 1.0f, "the skip not charged"))
        return false;
    const platform::gfx::Rect rect = level->GetAniObject(level->EMinigameHelpScene::GetSkipButton())->GetScreenRect();
    const std::string skip = At((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // Everything is collected and the paper swept once the door is open.
    return walker.Run("move " + skip + "\nwait 100\nclick " + skip + "\n") &&
           walker.PassUntil([&] { return level->IsDoorOpened(); }, "the door open") &&
           walker.Check(level->GetStage() == Level002Scene::kStageRoom, "not back in the room") &&
           walker.Check(!level->IsMinigameMode(), "still in the lock") &&
           walker.Check(level->AreAllItemsCollected(), "items left in the lock room") &&
           walker.CheckValue(u"take_all_items_and_objects", 1) && walker.CheckValue(u"show_tasker_take_all", 1);
}

} // namespace walk
