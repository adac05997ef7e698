#include "tests/support/walk/RailwayWalk.h"

#include "game/levels/level06/Level06Scene.h"
#include "game/scene/GameScene.h"

#include <string>

namespace walk {

namespace {

using RailwayLevel = Level006Scene_Railroad;

RailwayLevel* RailwayScene(Walker& walker) {
    return dynamic_cast<RailwayLevel*>(walker.Scene());
}

// Passes until the yard is idle with no object busy.
bool UntilYardQuiet(Walker& walker) {
    return walker.PassUntil([&] { return walker.Idle(); }, "the yard idle");
}

// The running line clicked away, until none runs; the press lies on no cell of the puzzle, which
// takes presses while a line runs.
bool ClickRailwayLinesAway(Walker& walker, const std::string& what) {
    for (int guard = 0; guard < 20; ++guard) {
        RailwayLevel* level = RailwayScene(walker);
        if (!walker.Check(level != nullptr, "not in the railway"))
            return false;
        if (!level->IsDialogRunning() && !walker.Run("wait 400\n"))
            return false;
        if (!level->IsDialogRunning())
            return true;
        if (!walker.Run(ReadOnClick(*level, 250, 450) + "wait 400\n"))
            return false;
    }
    return walker.Fail(what + ": the lines did not end");
}

// The middle of a cell on the screen.
std::string RailCellAt(RailwayLevel& level, int cell) {
    const level06::HitRect rect = level.GetCell(cell).rect;
    return At((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

bool Run(Walker& walker, const std::string& script) {
    return walker.Run(script);
}

} // namespace

bool RailwayYard(Walker& walker) {
    if (!walker.Run("when scene 8\n"))
        return false;
    RailwayLevel* level = RailwayScene(walker);
    if (!walker.Check(level != nullptr, "not in the railway") || !ClickRailwayLinesAway(walker, "the start dialogue") ||
        !UntilYardQuiet(walker) || !walker.Run("wait 200\ncapture e2e_railway_yard\n"))
        return false;
    return walker.TakeListedFinds({u"obj_lamp", u"obj_bucket", u"obj_ticket"}) &&
           // The horn turns; the mop, the chest key and the gear lie about.
           walker.Press(460, 440) && walker.CheckValue(u"rupor_state", 1) && walker.TakeAt(u"id_kit_05", 110, 480) &&
           walker.TakeAt(u"id_kit_02", 348, 488) && walker.TakeAt(u"id_kit_03", 580, 570) &&
           walker.CheckValue(u"shkatulka_state", 0) &&
           // The mop wipes the puddle for three seconds and bares the padlock's key.
           walker.UseItemAt(u"id_kit_05", 780, 460) && walker.CheckValue(u"mop_used", 1) && UntilYardQuiet(walker) &&
           walker.TakeKeyItem(u"id_kit_01") && walker.UseItemAt(u"id_kit_01", 730, 580) &&
           walker.CheckValue(u"zep_state", 1) && UntilYardQuiet(walker) &&
           // The chest gives the rag.
           walker.UseItemAt(u"id_kit_03", 195, 460) && walker.CheckValue(u"shkatulka_state", 1) &&
           walker.TakeKeyItem(u"id_kit_04") &&
           // The conveyor lowers, pours four times and rises.
           walker.Press(868, 300) && walker.CheckValue(u"mechanism_state", 1) && UntilYardQuiet(walker) &&
           // The box comes down; its lock shows the hooks' places, and the six hooks are collected.
           walker.Press(540, 250) && walker.CheckValue(u"box_state", 1) && walker.Press(540, 250) &&
           walker.CheckValue(u"box_lock_click", 1) && ClickRailwayLinesAway(walker, "the box's line") &&
           walker.PassUntil([&] { return level->GetGroupState() == GameScene::kGroupCollecting && walker.Idle(); },
                            "the hooks' group") &&
           Run(walker, "move 125 235\nwait 100\nclick 125 235\nwait 400\nmove 215 345\nwait 100\nclick 215 345\n"
                       "wait 400\nmove 395 535\nwait 100\nclick 395 535\nwait 400\nmove 655 365\nwait 100\n"
                       "click 655 365\nwait 400\nmove 975 255\nwait 100\nclick 975 255\nwait 400\nmove 435 315\n"
                       "wait 100\nclick 435 315\nwait 400\n") &&
           walker.PassUntil([&] { return walker.Value(u"find_kruk_mode") == 1; }, "the hooks' group over") &&
           walker.PassUntil([&] { return walker.Collected(u"id_kit_06"); }, "the hooks given") &&
           walker.UseItemAt(u"id_kit_06", 540, 250) && walker.CheckValue(u"box_state", 4) &&
           // The lever pulled and returned: the train is ready and the puzzle opens after its line.
           walker.Press(890, 525) && walker.CheckValue(u"rychag_state", 1) && UntilYardQuiet(walker) &&
           walker.Press(890, 525) && walker.CheckValue(u"rychag_state", 2) &&
           walker.PassUntil([&] { return level->GetMode() == RailwayLevel::kModePuzzle; }, "the puzzle opened", 1500);
}

bool RailwayPuzzleOpen(Walker& walker) {
    RailwayLevel* level = RailwayScene(walker);
    return walker.Check(level != nullptr && level->GetMode() == RailwayLevel::kModePuzzle, "the puzzle not open") &&
           ClickRailwayLinesAway(walker, "the puzzle's lines");
}

bool RailwaySolveByClicks(Walker& walker, int from, int to, const std::string& swapCapture) {
    RailwayLevel* level = RailwayScene(walker);
    if (!walker.Check(level != nullptr && level->GetMode() == RailwayLevel::kModePuzzle, "the puzzle not open"))
        return false;
    // Swaps are two presses; a vagonette is pressed on its top cell.
    const struct {
        int first;
        int second;
    } moves[] = {{0, 1}, {-1, 0}, {9, 13}, {13, 17}, {17, 18}, {6, 7}, {-1, 1}, {10, 11}, {11, 15}};
    for (int step = from; step < to && step < static_cast<int>(std::size(moves)); ++step) {
        const auto& move = moves[step];
        std::string script;
        if (move.first == -1) {
            const std::string at = RailCellAt(*level, level->GetVagonette(move.second).top);
            script = "move " + at + "\nwait 60\nclick " + at + "\nwait 60\n";
            if (!walker.Run(script) ||
                !walker.PassUntil([&] { return level->GetPuzzleState() == RailwayLevel::kPuzzlePlay; },
                                  "the vagonette stopped"))
                return false;
            continue;
        }
        const std::string a = RailCellAt(*level, move.first);
        const std::string b = RailCellAt(*level, move.second);
        script = "move " + a + "\nwait 60\nclick " + a + "\nwait 60\nmove " + b + "\nwait 60\nclick " + b + "\n";
        if (step == 0 && !swapCapture.empty())
            script += "wait 120\ncapture " + swapCapture + "\n";
        script += "wait 400\n";
        // A right press after the first swap, which has nothing left to clear: kept so that the
        // walks after this one run on the clock (and the random numbers) they were written on.
        if (step == 0)
            script += "rclick " + b + "\nwait 60\n";
        if (!walker.Run(script) || !walker.Check(level->GetSwapTarget() == -1 && level->GetSelectedCell() == -1,
                                                 "swap " + std::to_string(step) + " did not end"))
            return false;
    }
    return walker.Check(level->GetVagonette(0).top == (to >= 2 ? 1 : 5), "vagonette 0 not where it should be");
}

bool RailwayTrainAndComics(Walker& walker) {
    RailwayLevel* level = RailwayScene(walker);
    if (!walker.Check(level != nullptr, "not in the railway") ||
        !walker.PassUntil([&] { return level->GetPuzzleState() >= RailwayLevel::kPuzzleTrainRuns; },
                          "the train leaving", 300) ||
        !walker.PassUntil([&] { return level->GetMode() == RailwayLevel::kModeFinishComics; }, "the finish comics",
                          1000))
        return false;
    // Each page is clicked on once shown, until the comics ends (the level may be gone by then).
    const auto playing = [&] {
        RailwayLevel* now = RailwayScene(walker);
        return now && now->IsComicsPlaying();
    };
    for (int guard = 0; guard < 30 && playing(); ++guard) {
        if (!walker.Run("wait 700\nclick 512 384\n"))
            return false;
    }
    return walker.Check(!playing(), "the finish comics did not end");
}

} // namespace walk
