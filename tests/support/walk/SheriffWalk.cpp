/*
 * Plays the sheriff's office level through a Walker: each step sends moves, clicks and waits as
 * script text, then checks the scene's mode, an event value or a collected item before it goes on.
 * The public steps rely on the state the step before them left, and PlayBankToSheriff at the end
 * chains them in the order they need, behind the bank and smithy walks. A failed run or check
 * makes its step return false, and the && and || chains then skip what follows. Most points to
 * press are computed from level05's tables or asked of the scene, the rest are fixed screen
 * positions.
 */
#include "tests/support/walk/SheriffWalk.h"

#include "tests/support/walk/BankWalk.h"
#include "tests/support/walk/SmithyWalk.h"

#include "game/levels/level05/Level05Math.h"
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"
#include "game/scene/ContactObject.h"
#include "game/scene/ScreenItem.h"

#include <cmath>
#include <utility>

namespace walk {

namespace {

// Null while the walker's scene is missing or of another type. Steps fetch it anew instead of
// passing it on, since leaving and continuing the game may replace the scene.
Level005Scene_Sherif* Office(Walker& walker) {
    return dynamic_cast<Level005Scene_Sherif*>(walker.Scene());
}

// Halves go away from zero, so 10.5 gives 11; script points are whole pixels.
int Round(float value) {
    return static_cast<int>(std::lround(value));
}

// A press in the close-up, where the level takes presses while not interactive.
bool BoxClick(Walker& walker, int x, int y) {
    // The pointer rests on the point for 60 ms before the click, and the level gets 100 ms to
    // react after it. The result only says that the script ran; whether the click did anything is
    // for the caller to check.
    return walker.Run("move " + At(x, y) + "\nwait 60\nclick " + At(x, y) + "\nwait 100\n");
}

// Passes until no line runs; a running line is clicked through.
bool LinesOver(Walker& walker) {
    // Passes at once when no line runs, so a caller that expects a line first waits long enough
    // for it to start.
    Level005Scene_Sherif* office = Office(walker);
    // At most ten clicks, so a line that never ends fails the walk instead of hanging it.
    for (int guard = 0; guard < 10 && office && office->IsDialogRunning(); ++guard) {
        if (!walker.Run(ReadOnClick(*office, 512, 700) + "wait 400\n"))
            return false;
    }
    // Covers a line still running after the tenth click, and a null office, for which the
    // condition can never hold.
    return walker.PassUntil([&] { return office && !office->IsDialogRunning(); }, "the office's line over");
}

// An inventory item picked from the panel's strip inside the close-up (unless it stays in the
// hand from its last use), then pressed at the point.
bool UseInBox(Walker& walker, std::u16string_view id, int x, int y) {
    Level005Scene_Sherif* office = Office(walker);
    if (!walker.Check(office != nullptr, "no office to use " + Narrow(id) + " in"))
        return false;
    // The matches are used on three candles in a row: while they are still in the hand, the strip
    // is left alone and the point is pressed directly.
    const CScreenItem* held = office->GetHeldItem();
    if (held && held->id == id)
        return BoxClick(walker, x, y);
    // The strip is opened only if it is closed, and must have stopped sliding before a slot in it
    // is looked up and clicked.
    if (!office->IsInventoryOpen() &&
        !(walker.Run("move 918 697\nwait 60\nclick 918 697\nwait 60\n") &&
          walker.PassUntil([&] { return office->IsInventoryOpen() && !office->IsInventorySliding(); },
                           "the inventory open in the box")))
        return false;
    CScreenItem* item = office->FindItem(id, -1, false);
    if (!walker.Check(item != nullptr, "no item " + Narrow(id)))
        return false;
    // An item can exist in the scene without lying in the inventory. Slot -1 has to fail here,
    // before a position is asked for it.
    const int place = office->FindItemSlot(item, InterfacePanelScene::kListInventory, true);
    if (!walker.Check(place != -1, Narrow(id) + " not in the inventory"))
        return false;
    int sx = 0;
    int sy = 0;
    office->GetSlotPositionInt(InterfacePanelScene::kListInventory, true, place, sx, sy);
    // The hand is checked between the two clicks, so a missed pick-up is reported as such and not
    // as a use that had no effect.
    return BoxClick(walker, sx, sy) &&
           walker.Check(office->GetHeldItem() == item, Narrow(id) + " not held in the box") && BoxClick(walker, x, y);
}

// A piece carried from a point of its pick rectangle to where it lies at its final place.
bool CarryPiece(Walker& walker, int piece, int fromX, int fromY) {
    // Used unchecked: the caller must already have made sure of the office, as SheriffBoxPieces
    // does. The piece number must be a valid index into kPieces.
    Level005Scene_Sherif* office = Office(walker);
    const level05::PieceSpec& spec = level05::kPieces[static_cast<std::size_t>(piece)];
    // The pointer's goal is the final place plus the grab offset, whichever point the piece was
    // picked at. With a final place of (300, 200) and a grab of (40, 25), the second click would
    // land on (340, 225).
    const int toX = Round(spec.final.x + spec.grab.x);
    const int toY = Round(spec.final.y + spec.grab.y);
    // One click picks the piece up and a second one lays it down, with no button held between
    // them. The move to the halfway point lets the piece follow the pointer before it is dropped.
    return BoxClick(walker, fromX, fromY) &&
           walker.Check(office->GetDraggedPiece() == piece, "piece " + std::to_string(piece) + " not picked up") &&
           walker.Run("move " + At((fromX + toX) / 2, (fromY + toY) / 2) + "\nwait 60\n") &&
           BoxClick(walker, toX, toY) &&
           walker.PassUntil(
               [&] {
                   return office->GetPieces()[static_cast<std::size_t>(piece)].state ==
                          Level005Scene_Sherif::kPieceLocked;
               },
               "piece " + std::to_string(piece) + " locked", 50);
}

// A piece lying loose at its start, picked at the top left of its loose pick rectangle.
bool CarryLoosePiece(Walker& walker, int piece) {
    // The 8 pixels put the click inside the rectangle and not on its edge: a start x of 100.4 with
    // a dx of 12 gives 100 + 12 + 8 = 120.
    const level05::PieceSpec& spec = level05::kPieces[static_cast<std::size_t>(piece)];
    return CarryPiece(walker, piece, Round(spec.start.x) + spec.loosePick.dx + 8,
                      Round(spec.start.y) + spec.loosePick.dy + 8);
}

// A point at the given angle about the lock centre.
std::pair<int, int> LockPoint(float radius, float angle) {
    // Radius 182 at 0.3 rad gives cosine and sine parts of 173.9 and 53.8, so the point lies (174,
    // 54) from the centre.
    return {level05::kLockCentreX + Round(radius * std::cos(angle)),
            level05::kLockCentreY + Round(radius * std::sin(angle))};
}

// A point on the panel's back button, found by asking the panel.
bool BackButtonPoint(Level005Scene_Sherif& office, int& x, int& y) {
    // Tries a 4 pixel grid row by row and stops at the first hit. The loops count in x and y
    // themselves, so the hit is left in them; after a false return they hold the end of the scan
    // and mean nothing.
    for (y = 4; y < 120; y += 4)
        for (x = 380; x < 660; x += 4)
            if (office.IsPointOnBackButton(x, y))
                return true;
    return false;
}

// Compares the id's text, not its address. A missing office or screen id counts as not being
// there.
bool OnScreen(Level005Scene_Sherif* office, const char16_t* id) {
    const std::u16string* current = office ? office->GetCurrentScreenId() : nullptr;
    return current && *current == id;
}

// Leaves the plate in the hand, where kEvTakedTabloid holds its number; PressSlot is then the
// press that lays it down.
bool PressPlate(Walker& walker, int plate) {
    const level05::BoxRect& pick = level05::kPlatePickRects[static_cast<std::size_t>(plate)];
    return walker.Press(pick.left + 6, pick.top + 6) && walker.Check(walker.Value(level05::kEvTakedTabloid) == plate,
                                                                     "plate " + std::to_string(plate) + " not taken");
}

// Only presses the slot. What ended up in it is checked by SheriffPlates through the slot's own
// value.
bool PressSlot(Walker& walker, int slot) {
    Level005Scene_Sherif* office = Office(walker);
    // Slots map to contact objects from number 32 on: slot 0 is cobj_32__3 and slot 8 is
    // cobj_40__3. The two digits are built separately, which holds while slot + 32 stays below
    // 100.
    const std::u16string id = u"cobj_" + std::u16string(1, static_cast<char16_t>(u'0' + (slot + 32) / 10)) +
                              static_cast<char16_t>(u'0' + (slot + 32) % 10) + u"__3";
    const CContactObject* contact = office ? office->FindContactObject(id, nullptr) : nullptr;
    // Both lists must be known to hold something before front() is called on them, as front() of
    // an empty vector is undefined.
    if (!walker.Check(contact && !contact->uses.empty() && !contact->uses.front().regions.empty(),
                      "no slot " + std::to_string(slot)))
        return false;
    const LevelRect& area = contact->uses.front().regions.front();
    return walker.Press(area.left + area.width / 2, area.top + area.height / 2);
}

} // namespace

// Must end with the room idle and no line running, since SheriffFinds starts pressing items
// straight away.
bool SheriffArrival(Walker& walker) {
    if (!walker.Run("when scene 7\nwait 1000\n"))
        return false;
    // The office is fetched again each round because it may not be up yet in the first ones. Each
    // round clicks one step through the comics; if ten are not enough, the wait below fails.
    for (int guard = 0; guard < 10; ++guard) {
        Level005Scene_Sherif* office = Office(walker);
        if (office && office->GetMode() != Level005Scene_Sherif::kModeStartComics)
            break;
        if (!walker.Run("wait 1500\nclick 900 700\n"))
            return false;
    }
    // The 800 ms give the opening line time to start. Without them LinesOver could find nothing
    // running and pass, and the line would then come up during the next step.
    return walker.PassUntil([&] { return walker.Value(level05::kEvStartDialog) == 1; }, "the room after the comics") &&
           walker.Run("wait 800\n") && LinesOver(walker) &&
           walker.PassUntil([&] { return walker.Idle(); }, "the room the player's");
}

// The matches are never pressed: they are waited for once the cup and the hat are taken.
// SheriffBoxToPieces needs both the matches and the papers.
bool SheriffFinds(Walker& walker) {
    // The finds done give the matches; the scraps then wait on the list.
    return walker.TakeAt(u"id_l05_cup", 160, 630) && walker.TakeAt(u"id_l05_hat", 515, 190) &&
           walker.PassUntil([&] { return walker.Collected(level05::kItemMatches); }, "the matches given") &&
           walker.TakeAt(level05::kItemPapers, 835, 650);
}

// Takes the box through its stages in order: glass off, three candles lit, glass lit, papers laid
// on. The stage is checked each time because the same point (550, 500) first removes the glass and
// later receives the papers.
bool SheriffBoxToPieces(Walker& walker) {
    Level005Scene_Sherif* office = Office(walker);
    // The null check has to stay first in this chain, since the later conditions call into the
    // office.
    if (!walker.Check(office != nullptr, "not in the office") || !walker.Press(280, 470) ||
        !walker.Check(office->GetMode() == Level005Scene_Sherif::kModeBox, "the box did not open"))
        return false;
    // The glass comes off; its remark follows 300 ms later.
    if (!BoxClick(walker, 550, 500) ||
        !walker.Check(office->GetBoxState() == Level005Scene_Sherif::kBoxCandles, "the glass stayed on") ||
        !walker.Run("wait 500\n") || !LinesOver(walker))
        return false;
    // Each candle is pressed at the centre of its rectangle and must be lit before the next one is
    // tried.
    for (int candle = 0; candle < 3; ++candle) {
        const level05::BoxRect& rect = level05::kCandleRects[static_cast<std::size_t>(candle)];
        if (!UseInBox(walker, level05::kItemMatches, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2) ||
            !walker.Check(office->IsCandleLit(candle), "candle " + std::to_string(candle) + " not lit"))
            return false;
    }
    // The lit glass after 1500 ms and the remark 700 ms after the third candle.
    return walker.Run("wait 800\n") && LinesOver(walker) &&
           walker.PassUntil([&] { return office->GetBoxState() == Level005Scene_Sherif::kBoxGlassLit; },
                            "the glass lit") &&
           UseInBox(walker, level05::kItemPapers, 550, 500) &&
           walker.PassUntil([&] { return office->GetBoxState() == Level005Scene_Sherif::kBoxPieces; },
                            "the pieces stage") &&
           walker.Run("wait 800\n") && LinesOver(walker) && walker.CheckValue(level05::kEvGameBoxInBoxNow, 1);
}

// Places all nine pieces: 5 and 6 first, as the pair that anchors the rest, then 4, 3, 8, 7 and
// last 0, 1, 2. An empty capture name skips the picture.
bool SheriffBoxPieces(Walker& walker, const std::string& capture) {
    Level005Scene_Sherif* office = Office(walker);
    if (!walker.Check(office != nullptr, "not in the office"))
        return false;
    // Pieces 5 and 6 lie on the glass: 5 to its place, then 6 beside it locks the pair.
    const level05::PieceSpec& five = level05::kPieces[5];
    const level05::PieceSpec& six = level05::kPieces[6];
    // Piece 5 cannot go through CarryPiece, which waits for the locked state: alone at its final
    // place it is only kPieceOnGlass until piece 6 joins it.
    if (!BoxClick(walker, Round(five.start.x) + five.glassPick.dx + 8, Round(five.start.y) + five.glassPick.dy + 8) ||
        !walker.Check(office->GetDraggedPiece() == 5, "piece 5 not picked up") ||
        !BoxClick(walker, Round(five.final.x + five.grab.x), Round(five.final.y + five.grab.y)) ||
        !walker.Check(office->GetPieces()[5].state == Level005Scene_Sherif::kPieceOnGlass,
                      "piece 5 not on the glass") ||
        !CarryPiece(walker, 6, Round(six.start.x) + six.glassPick.dx + 8, Round(six.start.y) + six.glassPick.dy + 8) ||
        !walker.Check(office->ArePiecesAnchored(), "the first pair did not anchor the pieces"))
        return false;
    for (const int piece : {4, 3, 8, 7}) {
        if (!CarryLoosePiece(walker, piece))
            return false;
    }
    // The picture shows six pieces in place and 0, 1 and 2 still to come.
    if (!capture.empty() && !walker.Run("wait 400\ncapture " + capture + "\n"))
        return false;
    for (const int piece : {0, 1, 2}) {
        if (!CarryLoosePiece(walker, piece))
            return false;
    }
    return walker.CheckValue(level05::kEvGameYaschik, 2);
}

// Expects the office as SheriffBoxPieces left it, with all pieces locked, and uses it without a
// null check.
bool SheriffBoxClosed(Walker& walker) {
    Level005Scene_Sherif* office = Office(walker);
    // The order matters: the scheme comes first, its line has to be clicked away, and only then is
    // the return to room mode waited for.
    if (!walker.PassUntil([&] { return office->GetBoxEndState() == 4; }, "the scheme shown", 400) ||
        !LinesOver(walker) ||
        !walker.PassUntil([&] { return office->GetMode() == Level005Scene_Sherif::kModeRoom; }, "the box closed",
                          400) ||
        !walker.CheckValue(level05::kEvYaschikState, 666))
        return false;
    // The diary, opened on the levers' scheme, takes every press until it is closed.
    if (!walker.PassUntil([&] { return office->IsDiaryOpen(); }, "the diary open on the scheme"))
        return false;
    // Closed through the scene's handler and not by a click. Left open, the diary would swallow
    // the first press of SheriffRingLock.
    office->OnCloseButton();
    return true;
}

// Starts in the idle front room and ends with the safe's door open and its line cleared.
bool SheriffRingLock(Walker& walker, const std::string& capture) {
    Level005Scene_Sherif* office = Office(walker);
    // Into the back room, then the safe's lock.
    if (!walker.Check(office != nullptr, "not in the office") || !walker.Press(930, 350) ||
        !walker.PassUntil(
            [&] {
                return walker.Idle() && office->GetCurrentScreenId() &&
                       *office->GetCurrentScreenId() == level05::kScrRoom2;
            },
            "the back room") ||
        !walker.Press(660, 380) ||
        !walker.Check(office->GetMode() == Level005Scene_Sherif::kModeLock, "the ring lock did not open") ||
        !walker.Run("wait 400\n") || !LinesOver(walker))
        return false;
    // Indexed by ring number: ring 0 is the outermost and ring 2 the innermost. The pointer has to
    // stay at the ring's own radius to turn it.
    static constexpr float kRadius[level05::kRingCount] = {182.0f, 133.0f, 90.0f};
    for (const int ring : {2, 1, 0}) {
        // The ring turns against the pointer: the pointer goes from 0.3 rad on by the ring's
        // distance to its target, read as the lock drew its angles.
        const float angle = office->GetRings()[static_cast<std::size_t>(ring)].angle;
        // An angle of 0.5 and a target of 0.1 give a turn of 0.4: the pointer goes from 0.3 to 0.7
        // rad while the ring turns back by 0.4 onto its target.
        const float turn = level05::WrapAngle(angle - office->GetRingTarget(ring));
        const auto [x0, y0] = LockPoint(kRadius[ring], 0.3f);
        std::string drag = "move " + At(x0, y0) + "\nwait 60\npress " + At(x0, y0) + "\nwait 60\n";
        // Ten small moves keep the pointer on the ring's arc, where a single jump would cut across
        // it. The last one already reaches 0.3 + turn, the release point, so the release adds no
        // turn.
        for (int step = 1; step <= 10; ++step) {
            const auto [x, y] = LockPoint(kRadius[ring], 0.3f + turn * static_cast<float>(step) / 10.0f);
            drag += "move " + At(x, y) + "\nwait 40\n";
            // Taken halfway through the last ring's drag, when the latches of rings 2 and 1 are
            // already open.
            if (step == 5 && ring == 0 && !capture.empty())
                drag += "capture " + capture + "\n";
        }
        const auto [x1, y1] = LockPoint(kRadius[ring], 0.3f + turn);
        drag += "release " + At(x1, y1) + "\nwait 100\n";
        // The rings are read again after the drag, and a latch that stayed shut stops the walk
        // before the next ring is touched.
        if (!walker.Run(drag) || !walker.Check(office->GetRings()[static_cast<std::size_t>(ring)].latchOpen,
                                               "ring " + std::to_string(ring) + "'s latch not open"))
            return false;
    }
    // The unlocking and the door are waited for one after the other. The 800 ms outlast the half
    // second between the open door and the safe's line, so LinesOver has the line to click away.
    return walker.Check(office->IsAllOpen(), "the lock not open") &&
           walker.PassUntil([&] { return walker.Value(level05::kEvSafeUnlock) == 2; }, "the safe unlocked", 200) &&
           walker.PassUntil([&] { return walker.Value(u"door_open") == 2; }, "the safe's door open", 200) &&
           walker.Run("wait 800\n") && LinesOver(walker);
}

// Needs the safe on screen with its cage open, as SheriffLeversAndCage leaves it.
bool SheriffFinish(Walker& walker) {
    Level005Scene_Sherif* office = Office(walker);
    // Taking the last item starts the closing remark at once: no wait for the level to be idle.
    const CScreenItem* star = office ? office->FindItem(level05::kItemStar, -1, false) : nullptr;
    // A missing office also leaves star null, so this check guards the later use of office as
    // well.
    return walker.Check(star != nullptr, "no star in the safe") &&
           walker.PassUntil([&] { return star->state == CScreenItem::kStateActive; }, "the star in the open safe") &&
           walker.Take(level05::kItemStar) &&
           walker.PassUntil([&] { return walker.Value(level05::kEvFinalState) == 666; }, "the level done") &&
           walker.Run("wait 800\n") && LinesOver(walker) &&
           walker.PassUntil([&] { return office->GetMode() == Level005Scene_Sherif::kModeFinishComics; },
                            "the finish comics") &&
           walker.Run("wait 1500\nclick 900 700\nwait 1500\n");
}

// The safe's "open" line starts half a second after its door has swung open; a back press that
// comes in with it is lost, as it is for a player, who clicks the line away and presses again.
bool BackToTheBackRoom(Walker& walker, Level005Scene_Sherif* office) {
    // The button is looked up once, and the same point serves for every retry.
    int x = 0;
    int y = 0;
    if (!walker.Check(office != nullptr, "not in the office") ||
        !walker.Check(BackButtonPoint(*office, x, y), "no back button"))
        return false;
    // The wait ends on either outcome, a line starting or the back room reached. If a line
    // swallowed the first press, LinesOver clears it, the screen is still the safe's, and the
    // second round presses again.
    for (int press = 0; press < 3; ++press) {
        if (!walker.Press(x, y) ||
            !walker.PassUntil(
                [&] { return office->IsDialogRunning() || (OnScreen(office, level05::kScrRoom2) && walker.Idle()); },
                "the back room") ||
            !LinesOver(walker))
            return false;
        // The screen can have changed while a line was still running, so idleness is waited for
        // separately here.
        if (OnScreen(office, level05::kScrRoom2))
            return walker.PassUntil([&] { return walker.Idle(); }, "the back room idle");
    }
    return walker.Fail("the back room: the back press lost three times");
}

// Fetches what the levers need: id_kit_rychag is used in SheriffLeversOpen. The tool bag counts as
// taken apart once id_kit_01_04 is collected, though only id_kit_01_01 is pressed.
bool SheriffBrushAndLever(Walker& walker) {
    Level005Scene_Sherif* office = Office(walker);
    return BackToTheBackRoom(walker, office) && walker.Press(890, 490) &&
           walker.PassUntil([&] { return walker.Value(u"schetka_state") == 1 && walker.Idle(); }, "the brush wet") &&
           walker.TakeAt(u"id_kit_rychag", 320, 608) && walker.TakeAt(u"id_kit_01_01", 435, 622) &&
           walker.PassUntil([&] { return walker.Collected(u"id_kit_01_04"); }, "the tool bag taken apart");
}

bool SheriffLeversOpen(Walker& walker) {
    Level005Scene_Sherif* office = Office(walker);
    // Each stage is waited for before the next press: the close-up, the lever in its place, then
    // stage 3, from which SheriffPlates can work. Lines are cleared after both the lever and the
    // stage change.
    return walker.Check(office != nullptr, "not in the office") && walker.Press(80, 300) &&
           walker.PassUntil([&] { return OnScreen(office, level05::kScrRychags) && walker.Idle(); },
                            "the levers close-up") &&
           walker.UseItemAt(u"id_kit_rychag", 905, 465) &&
           walker.PassUntil([&] { return walker.Value(u"rychag2_to_place") == 1; }, "the middle lever in place") &&
           walker.Run("wait 800\n") && LinesOver(walker) &&
           walker.PassUntil([&] { return office->GetLeversStage() == 3; }, "the plates stage open") &&
           walker.Run("wait 800\n") && LinesOver(walker) && walker.CheckValue(level05::kEvMinigameRychagsMode, 1);
}

// Fills the slots from fromSlot to toSlot, both included, so the work can be split around a leave
// and continue: 0 to 4 before it, 5 to 8 after. Slot numbers must be single digits, because the
// value's name is built from one character.
bool SheriffPlates(Walker& walker, int fromSlot, int toSlot) {
    // The detour runs only in a walk that starts at slot 0. The hand goes from plate 8 to plate 4
    // and, after the swap, back to 8, which is then laid into slot 8 so that the loop starts with
    // an empty hand.
    if (fromSlot == 0) {
        // Plate 8 tried on slot 0 first: the right plate then swaps it back into the hand.
        if (!PressPlate(walker, 8) || !PressSlot(walker, 0) || !PressPlate(walker, 4) || !PressSlot(walker, 0) ||
            !walker.Check(walker.Value(level05::kEvTakedTabloid) == 8, "plate 8 not swapped back into the hand") ||
            !PressSlot(walker, 8))
            return false;
    }
    for (int slot = fromSlot; slot <= toSlot; ++slot) {
        const int plate = level05::kSlotTargetPlate[static_cast<std::size_t>(slot)];
        // A slot that already holds its target plate is skipped, as slot 0 is after the swap when
        // plate 4 is its target.
        if (walker.Value(u"tabloid" + std::u16string(1, static_cast<char16_t>(u'0' + slot))) == plate)
            continue;
        if (!PressPlate(walker, plate) || !PressSlot(walker, slot) ||
            !walker.Check(walker.Value(u"tabloid" + std::u16string(1, static_cast<char16_t>(u'0' + slot))) == plate,
                          "plate " + std::to_string(plate) + " not in slot " + std::to_string(slot)))
            return false;
    }
    return true;
}

// Needs all nine plates in place. The levers accept presses once the mode value is 2, which is
// waited for and not assumed.
bool SheriffLeversAndCage(Walker& walker) {
    Level005Scene_Sherif* office = Office(walker);
    if (!walker.Check(office != nullptr, "not in the office") ||
        !walker.PassUntil([&] { return walker.Value(level05::kEvMinigameRychagsMode) == 2; }, "the levers free") ||
        !walker.Run("wait 200\n") || !LinesOver(walker))
        return false;
    // Lever 1 to its third position, levers 2 and 3 to their second.
    for (const int x : {835, 835, 905, 975}) {
        // Each press moves a lever on by one position, so the two presses at 835 take lever 1 from
        // its first position to its third, while 905 and 975 get one press each.
        if (!walker.Press(x, 380))
            return false;
    }
    // The picture has to be out of the way before the press at (660, 195). The game then goes to
    // the safe's screen by itself, with no back press, and SheriffFinish continues there.
    return walker.PassUntil([&] { return walker.Value(u"say_move_picture") == 2; }, "the picture moved", 400) &&
           LinesOver(walker) && walker.Press(660, 195) &&
           walker.PassUntil([&] { return walker.Value(u"auto_move_to_screen1") == 5; }, "the cage open", 600) &&
           walker.CheckValue(u"reshetka_open", 5) &&
           walker.Check(OnScreen(office, level05::kScrSafe), "not at the safe");
}

// Runs three levels in one go, leaving and continuing the game four times: after the bank board's
// row 0, after the smithy's levers 0 and 1, after the office finds and after plates 0 to 4. The
// steps cannot be reordered, as each starts from the state the one before it checked.
bool PlayBankToSheriff(Walker& walker, const std::function<void()>& platesContinued) {
    if (!BankToTheTimer(walker) || !BankDefuse(walker) || !BankLetter(walker) || !BankCabinet(walker) ||
        !BankOpenTheBoard(walker) || !BankSolveRow(walker, 0) || !BankLeaveTheBoardAndContinue(walker))
        return false;
    for (int row = 1; row < 5; ++row) {
        if (!BankSolveRow(walker, row))
            return false;
    }
    if (!BankNotes(walker) || !BankHalfKeyAndFarewell(walker) || !SmithyArrival(walker) || !SmithyToTheBoard(walker) ||
        !SmithyLockLevers(walker, {0, 1}) || !SmithyLeaveAndContinueOnTheBoard(walker) ||
        !SmithyLockLevers(walker, {2, 3, 4, 5}) || !SmithyHandOver(walker) || !SmithyHorseshoe(walker))
        return false;
    if (!SheriffArrival(walker) || !SheriffFinds(walker) || !walker.LeaveAndContinue(kSceneLevel005Sheriff) ||
        !SheriffBoxToPieces(walker) || !SheriffBoxPieces(walker, "") || !SheriffBoxClosed(walker))
        return false;
    if (!SheriffRingLock(walker, "") || !SheriffBrushAndLever(walker) || !SheriffLeversOpen(walker) ||
        !SheriffPlates(walker, 0, 4) || !walker.LeaveAndContinue(kSceneLevel005Sheriff))
        return false;
    // Runs with the game just continued and only the first five slots filled, before any further
    // press. The test is needed because calling an empty std::function throws.
    if (platesContinued)
        platesContinued();
    return walker.Run("wait 800\n") && SheriffPlates(walker, 5, 8) && SheriffLeversAndCage(walker) &&
           SheriffFinish(walker);
}

} // namespace walk
