/*
 * Plays the bank level by clicks and checks along the way that the level's own state, read through
 * Level003Scene, moved on as expected. The parts are chains of && or early returns, so the first
 * step that fails ends the part. Room actions go through the walker's Press, TakeKeyItem and
 * UseItemAt, while ClickAt serves dialogue lines and close-ups. ClickThroughLines clicks dialogue
 * away until a given state is reached. A part relies on the mode, items and values that earlier
 * ones left.
 */
#include "tests/support/walk/BankWalk.h"

#include "engine/core/GameCodes.h"
#include "game/levels/level03/Level03Math.h"
#include "game/levels/level03/Level03Scene.h"

namespace walk {

namespace {

// Null while another scene or none is current. The parts fetch the pointer anew, because leaving
// and continuing the level can replace the scene.
Level003Scene* Bank(Walker& walker) {
    return dynamic_cast<Level003Scene*>(walker.Scene());
}

// A click with no wait for the level to take input: the bank's close-ups run while the room is
// not interactive.
bool ClickAt(Walker& walker, int x, int y) {
    return walker.Run("move " + At(x, y) + "\nwait 20\nclick " + At(x, y) + "\nwait 40\n");
}

// Lines clicked on until the condition holds.
bool ClickThroughLines(Walker& walker, const std::function<bool()>& until, const std::string& what) {
    // Each round waits for the goal or for a line to click, whichever comes first, then clicks
    // once. The limit of forty turns dialogue that never ends into a failure instead of a hang.
    for (int clicks = 0; clicks < 40; ++clicks) {
        Level003Scene* bank = Bank(walker);
        if (!walker.Check(bank != nullptr, "not in the bank: " + what) ||
            !walker.PassUntil([&] { return until() || bank->IsDialogRunning(); }, what, 1500))
            return false;
        if (until())
            return true;
        if (!ClickAt(walker, 512, 120) || !walker.Run("wait 200\n"))
            return false;
    }
    return walker.Fail("lines without end before: " + what);
}

} // namespace

bool BankToTheTimer(Walker& walker) {
    // Both start comics are read, the second following the first.
    return walker.Run("when scene 4\n") && walker.ReadComics("the start comics") &&
           walker.PassUntil(
               [&] {
                   Level003Scene* bank = Bank(walker);
                   return bank && bank->GetMode() == Level003Scene::kModeTimer &&
                          bank->GetTimerState() == Level003Scene::kTimerRunning;
               },
               "the timer running", 2000);
}

bool BankDefuse(Walker& walker, const std::string& capture) {
    Level003Scene* bank = Bank(walker);
    if (!walker.Check(bank != nullptr, "not in the bank"))
        return false;
    // The help line first, then each wire at a frame in the middle of its window.
    if (!ClickThroughLines(
            walker, [&] { return !bank->IsDialogRunning(); }, "the help line over"))
        return false;
    // One frame for each wire in cutting order, so kWireCount must not exceed these four. The wait
    // below is for the exact frame, but ClickAt moves and waits before it presses, so the window
    // has to reach past that frame.
    const int frames[4] = {3, 11, 17, 30};
    for (int wire = 0; wire < level03::kWireCount; ++wire) {
        EAniObject* hand = bank->GetAniObject(bank->GetDialHand());
        if (!walker.Check(hand != nullptr, "no dial hand") ||
            !walker.PassUntil([&] { return hand->GetCurrentFrame() == frames[wire]; },
                              "the hand at frame " + std::to_string(frames[wire]), 1000))
            return false;
        const level03::Box& box = level03::WireCutBox(wire);
        // Aims at the middle of the box: left 100 and right 140 would give x 120. Checking the
        // count after each press reports a miss at its own wire.
        if (!ClickAt(walker, (box.left + box.right) / 2, (box.top + box.bottom) / 2) ||
            !walker.Check(bank->GetWiresCut() == wire + 1, "wire " + std::to_string(wire) + " not cut"))
            return false;
        if (wire == 0 && !capture.empty() && !walker.Run("wait 200\ncapture " + capture + "\n"))
            return false;
    }
    return walker.Check(bank->GetTimerState() == Level003Scene::kTimerDefused, "the bomb not defused");
}

bool BankLetter(Walker& walker, const std::string& capture) {
    Level003Scene* bank = Bank(walker);
    if (!walker.Check(bank != nullptr, "not in the bank"))
        return false;
    // The stop at show_first_mail 2 is made only for a picture; without one the lines are clicked
    // straight on to the room, where the value must be 3.
    if (!capture.empty() && !(ClickThroughLines(
                                  walker, [&] { return walker.Value(u"show_first_mail") == 2; }, "the letter shown") &&
                              walker.Run("wait 700\ncapture " + capture + "\n")))
        return false;
    return ClickThroughLines(
               walker,
               [&] {
                   return bank->GetMode() == Level003Scene::kModeRoom && bank->GetFlightStage() == 3 &&
                          bank->GetLetterStage() == 0 && walker.Idle();
               },
               "the room after the letter") &&
           walker.CheckValue(u"show_first_mail", 3);
}

// The order carries this part: the finds give the knife, the lower cabinet is opened before
// id_key2 is taken, and id_otvertka is in hand before it is used on the handle. Values are checked
// right after the action that should set them, so a failure names its own step.
bool BankCabinet(Walker& walker) {
    Level003Scene* bank = Bank(walker);
    return walker.Check(bank != nullptr, "not in the bank") &&
           walker.TakeListedFinds({u"obj_inkpot", u"obj_stamp", u"obj_coin"}) &&
           walker.PassUntil([&] { return walker.Collected(u"id_knife"); }, "the knife given") &&
           walker.TakeKeyItem(u"id_otvertka") && walker.TakeKeyItem(u"id_paper") &&
           // The lower cabinet holds the small key.
           walker.Press(910, 380) && walker.CheckValue(u"open_tumba_down", 1) && walker.TakeKeyItem(u"id_key2") &&
           walker.CheckValue(u"paper_take", 1) &&
           // Into the cabinet; the screwdriver takes the handle's bolts out.
           walker.Press(340, 360) &&
           walker.PassUntil([&] { return bank->GetCurrentScreenId() && *bank->GetCurrentScreenId() == u"id_shkaf"; },
                            "the cabinet shown") &&
           walker.UseItemAt(u"id_otvertka", 550, 270) && walker.CheckValue(u"shkaf_dverka_open", 1) &&
           walker.PassUntil([&] { return walker.Idle(); }, "the handle off") &&
           // The door opens and the level goes back to the room.
           walker.Press(520, 420) && walker.CheckValue(u"shkaf_dverka_opened", 1) &&
           ClickThroughLines(
               walker,
               [&] {
                   return bank->GetCabinetFollowUp() == 667 && walker.Idle() && bank->GetCurrentScreenId() &&
                          *bank->GetCurrentScreenId() == u"id_room";
               },
               "the room after the cabinet door");
}

// The paper goes on the spot, 340,360, that a plain press uses to enter the cabinet. The first
// wait lasts until the hint is no longer pending, the second until no dialogue runs; asking for
// silence alone could succeed before the hint had begun.
bool BankOpenTheBoard(Walker& walker) {
    Level003Scene* bank = Bank(walker);
    return walker.Check(bank != nullptr, "not in the bank") && walker.UseItemAt(u"id_paper", 340, 360) &&
           walker.Check(bank->GetMode() == Level003Scene::kModeSafe, "the paper did not open the board") &&
           ClickThroughLines(
               walker, [&] { return bank->GetSafeState() == Level003Scene::kSafeBoard && !bank->IsFirstHintPending(); },
               "the board open") &&
           ClickThroughLines(
               walker, [&] { return !bank->IsDialogRunning(); }, "the board's help over");
}

// One script leaves the level, reaches scene 14 and comes back to scene 4 by fixed positions. The
// suppressed intro is the sign that the level came from its save. The local bank pointer must not
// be used after the script, since that scene has been left.
bool BankLeaveTheBoardAndContinue(Walker& walker) {
    Level003Scene* bank = Bank(walker);
    return walker.Check(bank != nullptr, "not in the bank") &&
           walker.PassUntil(
               [&] { return bank->GetSafeState() == Level003Scene::kSafeBoard && !bank->IsDialogRunning(); },
               "the board waiting before leaving") &&
           walker.Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\n"
                      "wait 1000\nclick 747 430\nwhen scene 4\n") &&
           walker.Check(walker.Scene() != nullptr && walker.Scene()->IsIntroSuppressed(),
                        "the bank continued without its save");
}

bool BankSolveRow(Walker& walker, int row) {
    Level003Scene* bank = Bank(walker);
    if (!walker.Check(bank != nullptr, "not in the bank"))
        return false;
    for (int chip = 0; chip < level03::kSafeColumns; ++chip) {
        // Buttons are pressed by chip number, not from left to right: a row holding chips 2, 0, 1
        // would be pressed at columns 1, 2, 0. The search has no bound of its own and relies on
        // ChipOf giving every number below kSafeColumns somewhere in the row.
        int column = 0;
        while (level03::ChipOf(row, column) != chip)
            ++column;
        const PointF p = level03::SafeButtonPoint(row, column);
        if (!walker.PassUntil([&] { return bank->GetSafeState() == Level003Scene::kSafeBoard; }, "the board waiting") ||
            !ClickAt(walker, static_cast<int>(p.x) + 23, static_cast<int>(p.y) + 24) ||
            !walker.Check(bank->GetPressed(row, column) == 1, "button not pressed"))
            return false;
        // The cell is looked up by chip, whereas GetPressed goes by column. Its turn is waited out
        // before the next button.
        const int cell = bank->GetSafeCell(row, chip);
        if (!walker.PassUntil([&] { return !bank->IsObjectPlaying(cell); }, "the cell turned"))
            return false;
    }
    return walker.Check(bank->IsSafeRowSolved(row), "row " + std::to_string(row) + " not solved");
}

// Presses nothing until the safe reaches kSafeNotes, so a row left unsolved shows up here as a
// wait that runs out.
bool BankNotes(Walker& walker) {
    Level003Scene* bank = Bank(walker);
    return walker.Check(bank != nullptr, "not in the bank") &&
           walker.PassUntil([&] { return bank->GetSafeState() == Level003Scene::kSafeNotes; }, "the notes shown",
                            1500) &&
           ClickThroughLines(
               walker,
               [&] {
                   return bank->GetMode() == Level003Scene::kModeRoom && bank->GetFlightStage() == 3 && walker.Idle();
               },
               "the room after the notes") &&
           walker.CheckValue(u"first_say_find_half_key", 1);
}

bool BankBackToTheSafe(Walker& walker) {
    Level003Scene* bank = Bank(walker);
    // Asks for the screen and for an idle walker together, so that the next press does not fall
    // into a change of screen. It dereferences bank and is therefore called only after the null
    // check below.
    const auto on = [&](std::u16string_view id) {
        return bank->GetCurrentScreenId() && *bank->GetCurrentScreenId() == id && walker.Idle();
    };
    return walker.Check(bank != nullptr, "not in the bank") &&
           walker.Check(on(u"id_safe"), "not in the safe after the notes") && walker.Press(502, 28) &&
           walker.PassUntil([&] { return on(u"id_room"); }, "the room after the safe") && walker.Press(340, 360) &&
           walker.PassUntil([&] { return on(u"id_safe"); }, "the safe through the cabinet");
}

bool BankHalfKeyAndFarewell(Walker& walker) {
    Level003Scene* bank = Bank(walker);
    if (!walker.Check(bank != nullptr, "not in the bank"))
        return false;
    return walker.Press(350, 560) &&
           walker.PassUntil([&] { return walker.Value(u"half_key_take") == 1; }, "the half key free", 300) &&
           walker.TakeKeyItem(u"id_key_in_safe") && walker.TakeKeyItem(u"id_muz") && walker.Take(u"id_trubka") &&
           ClickThroughLines(
               walker, [&] { return bank->IsComicsPlaying(); }, "the farewell comics") &&
           walker.ReadComics("the farewell comics") &&
           walker.PassUntil(
               [&] {
                   // Either sign will do: the target may be set while the bank is still current,
                   // or the switch may already have been made.
                   return walker.Host().Game().GetTargetSceneId() == kSceneLevel004Smithy ||
                          walker.Host().Game().GetCurrentSceneId() != kSceneLevel003;
               },
               "the smithy asked for");
}

} // namespace walk
