/*
 * Plays the mine level through a Walker by scripted presses, waiting after the main steps for the
 * level to report the state that should follow. The level's mode steers the run: 0 is the room, 1
 * the comics, 2 the gear puzzle. The exported parts must run in the order they are defined,
 * because items collected in an early part are spent in a later one and the water part expects the
 * gears to be solved. The helpers return false as soon as a step fails, and the && chains carry
 * that out to the caller.
 */
#include "tests/support/walk/MineWalk.h"

#include "game/levels/level09/Level09Scene.h"

namespace walk {

namespace {

CLevel09_Shaxta* Mine(Walker& walker) {
    return dynamic_cast<CLevel09_Shaxta*>(walker.Scene());
}

// One pass runs before the check, so that an idle state left over from before the last press is
// not taken for its result.
bool MineUntilIdle(Walker& walker, const std::string& what) {
    walker.Pass();
    return walker.PassUntil([&] { return walker.Idle(); }, what);
}

bool MineOnScreen(CLevel09_Shaxta* mine, std::u16string_view id) {
    const std::u16string* current = mine ? mine->GetCurrentScreenId() : nullptr;
    return current && *current == id;
}

bool MineEnter(Walker& walker, int x, int y, const char16_t* to) {
    CLevel09_Shaxta* mine = Mine(walker);
    // The first press after the inventory strip was closed by the level only reaches the strip.
    for (int attempt = 0; attempt < 2 && !MineOnScreen(mine, to); ++attempt) {
        if (!walker.Press(x, y))
            return false;
        // Gives the screen change up to 50 passes before the second attempt, so that a slow change
        // does not earn an extra press that would land in the room just entered.
        for (int pass = 0; pass < 50 && !MineOnScreen(mine, to); ++pass)
            walker.Pass();
    }
    return walker.PassUntil([&] { return MineOnScreen(mine, to) && walker.Idle(); }, "on " + Narrow(to));
}

// Presses on the comics until the level has left its comics mode (at most count presses).
bool MinePressThroughComics(Walker& walker, int count) {
    // Returns early when the mode changes, so count is only an upper limit. Each round takes at
    // least 1200 ms of waiting: 900 before the click and 300 after it.
    CLevel09_Shaxta* mine = Mine(walker);
    for (int i = 0; i < count && mine && mine->GetMode() == 1; ++i) {
        if (!walker.Run("wait 900\nclick 512 384\nwait 300\n"))
            return false;
        // The scene is fetched again after every click, since the end of the comics may replace
        // the level and leave the old pointer dangling. A null result means the mine is gone,
        // which counts as the comics being over.
        mine = Mine(walker);
    }
    return walker.Check(!mine || mine->GetMode() != 1, "the comics still playing");
}

// Where a gear is taken from or dropped on: the middle of a pin's drop area; the top gear of a
// pin is taken at its own height.
constexpr int kMinePinX[] = {232, 532, 828};

// Pins are indexed 0 to 2, and only the top gear of a pin can be moved. A move from 0 to 2 clicks
// at x 232 at the gear's own height, then at x 828, y 380. The gear's number is remembered
// beforehand, so the last check can tell whether the puzzle accepted the drop.
bool MineMoveGear(Walker& walker, int from, int to, bool capture) {
    CLevel09_Shaxta* mine = Mine(walker);
    if (!mine)
        return walker.Fail("not in the mine");
    CMinigameShaxta& puzzle = mine->GetGearPuzzle();
    const int gear = puzzle.PinTop(from);
    if (!walker.Check(gear != -1, "no gear on pin " + std::to_string(from)))
        return false;
    const PointF place = ShaxtaPlaces[from][puzzle.Gear(gear).level];
    const int takeY = static_cast<int>(place.y) + 28;
    const std::string script = "move " + At(kMinePinX[from], takeY) + "\nwait 40\nclick " + At(kMinePinX[from], takeY) +
                               "\nwait 40\nmove " + At(kMinePinX[to], 380) + "\nwait 80\nclick " +
                               At(kMinePinX[to], 380) +
                               (capture ? "\nwait 200\ncapture e2e_mine_gears_solved\n" : "\nwait 120\n");
    return walker.Run(script) &&
           walker.Check(puzzle.Gear(gear).pin == to,
                        "gear " + std::to_string(gear) + " not moved to pin " + std::to_string(to));
}

// Appends the Tower of Hanoi moves to the list without clearing it: the smaller stack goes aside
// to via, the largest gear goes to its target, and the stack follows. Two gears from 0 to 2 give
// 0-1, 0-2, 1-2; count gears need 2^count - 1 moves, so four need 15.
void MineHanoi(int count, int from, int to, int via, std::vector<std::pair<int, int>>& moves) {
    if (count == 0)
        return;
    MineHanoi(count - 1, from, via, to, moves);
    moves.emplace_back(from, to);
    MineHanoi(count - 1, via, to, from, moves);
}

// Presses away the puzzle's dialogue (on its box in the strip, away from the gears).
bool MineDialogueOver(Walker& walker, const std::string& what) {
    // Needs the mine to be the current scene, as the pointer is used unchecked. Gives up after ten
    // presses.
    CLevel09_Shaxta* mine = Mine(walker);
    const auto over = [&] { return !mine->IsDialogRunning(); };
    for (int i = 0; i < 10 && !over(); ++i) {
        if (!walker.Run("wait 400\n" + ReadOnClick(*mine, 512, 120) + "wait 200\n"))
            return false;
    }
    return walker.Check(over(), what);
}

} // namespace

bool MineStart(Walker& walker) {
    if (!walker.Run("when scene 13\n") ||
        !walker.PassUntil([&] { return Mine(walker) && Mine(walker)->IsComicsPlaying(); }, "the start comics"))
        return false;
    // Cannot be null here, because the wait above ended only once the scene was the mine.
    CLevel09_Shaxta* mine = Mine(walker);
    return walker.Check(mine->GetMode() == 1, "the mine not in its comics mode") &&
           MinePressThroughComics(walker, 12) &&
           walker.PassUntil([&] { return mine->GetMode() == 0 && walker.Value(u"first_dialog") == 2; },
                            "the room after the start comics") &&
           walker.CheckValue(u"level_state", 1) && walker.CheckValue(u"take_all_items", 1) &&
           MineUntilIdle(walker, "the start dialogue over");
}

// kit_01_2 and kit_00_2 are only collected here; MineWaterLiftAndFinish uses them on the lift.
bool MineBugsAndBox(Walker& walker) {
    CLevel09_Shaxta* mine = Mine(walker);
    if (!walker.TakeListedFinds({u"obj_lamp", u"obj_helmet", u"obj_candle"}) || !walker.TakeKeyItem(u"kit_01") ||
        !walker.TakeKeyItem(u"kit_05") || !walker.TakeKeyItem(u"kit_03") || !walker.TakeKeyItem(u"kit_01_2") ||
        !walker.TakeKeyItem(u"kit_00_2") || !walker.UseItemAt(u"kit_01", 834, 531) ||
        !walker.CheckValue(u"drop_crystal_blue_dust", 2) || !walker.UseItemAt(u"kit_05", 834, 531) ||
        !walker.UseItemAt(u"kit_03", 834, 531) ||
        !walker.PassUntil([&] { return walker.Value(u"box_state") == 1; }, "the bugs sent to the box"))
        return false;
    // Waits for the growing state or anything later, so a state that passes quickly is not missed.
    return walker.PassUntil([&] { return mine->GetBoxState() >= CLevel09_Shaxta::kBoxGrowing; }, "the box lit", 5000) &&
           walker.Run("wait 1000\ncapture e2e_mine_bugs_glow\n") &&
           walker.PassUntil([&] { return mine->GetBoxState() == CLevel09_Shaxta::kBoxDone; }, "the box burnt out") &&
           walker.Check(mine->AreBugsCalledBack(), "the bugs not called back") &&
           MineUntilIdle(walker, "the box's line over");
}

bool MineOpenGearPuzzle(Walker& walker) {
    CLevel09_Shaxta* mine = Mine(walker);
    return MineEnter(walker, 260, 150, u"id_room2") && walker.Press(480, 470) &&
           walker.PassUntil([&] { return mine->GetMode() == 2; }, "the gear puzzle open") &&
           walker.CheckValue(u"minigame_started", 1) && walker.CheckValue(u"first_minigame_dialog", 1);
}

bool MineSolveGearPuzzle(Walker& walker) {
    CLevel09_Shaxta* mine = Mine(walker);
    if (!mine)
        return walker.Fail("not in the mine");
    if (!MineDialogueOver(walker, "the puzzle's dialogue over"))
        return false;
    std::vector<std::pair<int, int>> moves;
    // The plan assumes all the gears start on pin 0; pin 1 is the spare.
    MineHanoi(CMinigameShaxta::kGearCount, 0, 2, 1, moves);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!MineMoveGear(walker, moves[i].first, moves[i].second, i + 1 == moves.size()))
            return false;
    }
    // The solved value is awaited apart from the closing, which also needs the mode back at 0 and
    // the level idle.
    return walker.PassUntil([&] { return walker.Value(u"minigame_state") == 1; }, "the puzzle reported solved") &&
           walker.PassUntil([&] { return mine->GetMode() == 0 && walker.Idle(); }, "the puzzle closed") &&
           walker.CheckValue(u"minigame_started", 0);
}

bool MineWaterLiftAndFinish(Walker& walker) {
    CLevel09_Shaxta* mine = Mine(walker);
    if (!walker.Press(880, 560) || !walker.CheckValue(u"rychag2_state", 2) || !walker.Press(600, 220) ||
        !walker.PassUntil([&] { return mine->GetWheelState() >= 1; }, "the water started") ||
        !walker.Check(!mine->IsWaterFirstRun(), "the water ran without the gears") ||
        !walker.PassUntil([&] { return mine->GetWheelState() == 4 && walker.Value(u"lift_state") == 2; },
                          "the lift up and the wheel still") ||
        !MineUntilIdle(walker, "the water room idle"))
        return false;
    // The order matters to the checks: the first item takes lift_state from 2 to 3, the second to
    // 4.
    return walker.UseItemAt(u"kit_01_2", 840, 400) && walker.CheckValue(u"lift_state", 3) &&
           walker.UseItemAt(u"kit_00_2", 840, 400) &&
           walker.PassUntil([&] { return mine->GetMode() == 1 && mine->IsComicsPlaying(); }, "the finish comics") &&
           walker.CheckValue(u"lift_state", 4) && MinePressThroughComics(walker, 6);
}

} // namespace walk
