/*
 * Plays the smithy level by scripted clicks and judges the outcome from the scene's mode, its
 * levers and the game's named values. Each part stops at its first failed wait or check, so a
 * later click is not sent into a state that was never reached. The path runs from the start comics
 * through the workshop's lever board to the horseshoe, and nothing is kept here between calls.
 */
#include "tests/support/walk/SmithyWalk.h"

#include "engine/core/Game.h"
#include "game/levels/level04/Level04Scene.h"

namespace walk {

namespace {

using Scene = Level004Scene_Kuznica;

// Null when the current scene is not the smithy. It is looked up again on each use, since leaving
// and continuing passes through another scene.
Scene* Smithy(Walker& walker) {
    return dynamic_cast<Scene*>(walker.Scene());
}

bool SmithyOnScreen(Walker& walker, std::u16string_view id) {
    Scene* level = Smithy(walker);
    return level && level->GetCurrentScreenId() && *level->GetCurrentScreenId() == id;
}

// The board takes presses: open, ready, no remark running, no lever moving.
bool BoardReady(Walker& walker) {
    Scene* level = Smithy(walker);
    if (!level || level->GetMode() != Scene::kModeBoard || level->GetBoardState() != Scene::kBoardReady ||
        level->IsDialogRunning() || level->IsScreenFadeRunning())
        return false;
    // One moving lever is enough to make the board not ready, whichever lever the caller wants
    // next.
    for (int i = 0; i < level04::kLeverCount; ++i) {
        if (level->GetLever(i).state == SmithyLever::kMoving)
            return false;
    }
    return true;
}

} // namespace

bool SmithyArrival(Walker& walker) {
    return walker.Run("when scene 5\n") && walker.ReadComics("the start comics") &&
           walker.PassUntil([&] { return Smithy(walker) && Smithy(walker)->GetMode() == Scene::kModeRoom; },
                            "the start comics over", 1500) &&
           walker.PassUntil(
               [&] {
                   // The wait before this one has already found the smithy, so the scene is used
                   // here without a null test.
                   return Smithy(walker)->GetIntroMarker() == 0 && walker.Idle() && walker.Value(u"start_dialog") == 1;
               },
               "the forge given to the player") &&
           walker.Check(SmithyOnScreen(walker, u"id_room1"), "not in the forge") &&
           walker.CheckValue(u"take_all_items", 1);
}

// The board's mode must hold as soon as the press returns; readiness is waited for separately
// because the rules run first.
bool SmithyToTheBoard(Walker& walker) {
    return walker.Press(950, 330) &&
           walker.PassUntil([&] { return SmithyOnScreen(walker, u"id_room2") && walker.Idle(); }, "the workshop") &&
           walker.Press(730, 380) && walker.Check(Smithy(walker)->GetMode() == Scene::kModeBoard, "no board") &&
           walker.PassUntil([&] { return BoardReady(walker); }, "the board ready after its rules") &&
           walker.CheckValue(u"first_show_rules", 1) && walker.CheckValue(u"ingame_now", 1);
}

bool SmithyLockLevers(Walker& walker, const std::vector<int>& entries) {
    for (const int e : entries) {
        // Each entry is an index into kSolution and is not range-checked, so callers must pass
        // valid ones.
        const level04::SolutionEntry& entry = level04::kSolution[static_cast<std::size_t>(e)];
        const level04::NotchCell* cell = nullptr;
        for (const level04::NotchCell& c : level04::kCells) {
            if (c.lever == entry.lever && c.notch == entry.notch)
                cell = &c;
        }
        // The null check has to come first: the short circuit keeps the click script from reading
        // a missing cell. Presses land 23 right of and 23 below the cell's stored position, so a
        // cell at (100, 200) is pressed at (123, 223).
        if (!walker.Check(cell != nullptr, "no cell for entry " + std::to_string(e)) ||
            !walker.PassUntil([&] { return BoardReady(walker); }, "the board ready") ||
            !walker.Run("move " + At(cell->x + 23, cell->y + 23) + "\nwait 60\nclick " +
                        At(cell->x + 23, cell->y + 23) + "\nwait 60\n") ||
            !walker.PassUntil([&] { return Smithy(walker)->GetLever(entry.lever).state == SmithyLever::kLocked; },
                              "lever " + std::to_string(entry.lever) + " locked", 400))
            return false;
    }
    return true;
}

bool SmithyLeaveAndContinueOnTheBoard(Walker& walker) {
    // Leaving waits for a ready board, so no remark, fade or lever movement is under way when
    // Escape is pressed. The suppressed intro afterwards tells a continued game from a fresh
    // start.
    return walker.PassUntil([&] { return BoardReady(walker); }, "the board ready before leaving") &&
           walker.Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\n"
                      "wait 1000\nclick 747 430\nwhen scene 5\n") &&
           walker.Check(Smithy(walker) != nullptr && Smithy(walker)->IsIntroSuppressed(),
                        "the smithy continued without its save") &&
           walker.PassUntil([&] { return BoardReady(walker); }, "the board back");
}

bool SmithyHandOver(Walker& walker) {
    return walker.PassUntil(
               [&] {
                   Scene* level = Smithy(walker);
                   return level->GetMode() == Scene::kModeRoom && level->GetPressReturn() == -1 &&
                          SmithyOnScreen(walker, u"id_room2") && walker.Idle();
               },
               "the workshop after the board") &&
           walker.CheckValue(u"rychagi_state", 2) && walker.CheckValue(u"detail_state", 2);
}

bool SmithyHorseshoe(Walker& walker) {
    // The detail_click value in the failure text is read once, after the press and before the wait
    // begins.
    return walker.Press(520, 530) &&
           walker.PassUntil([&] { return walker.Value(u"detail_state") == 3; },
                            "the part off (click " + std::to_string(walker.Value(u"detail_click")) + ")") &&
           walker.PassUntil([&] { return Smithy(walker)->GetHorseshoeStage() == 0; }, "the steam blowing") &&
           walker.PassUntil([&] { return Smithy(walker)->GetMode() == Scene::kModeFinishComics; },
                            "the horseshoe taken") &&
           walker.ReadComics("the finish comics") &&
           walker.PassUntil(
               [&] {
                   // Asks the game rather than the scene, and accepts either the pending request
                   // or a scene change that has already happened.
                   EGame& game = walker.Host().Game();
                   return game.GetTargetSceneId() == kSceneLevel005Sheriff ||
                          game.GetCurrentSceneId() != kSceneLevel004Smithy;
               },
               "the sheriff's office asked for");
}

} // namespace walk
