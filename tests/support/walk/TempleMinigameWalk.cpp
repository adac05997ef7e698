/*
 * Plays the temple's minigames by reading their live state, working out the next press and
 * clicking at the matching point. A solver first makes sure that the expected minigame is open and
 * waits until it is in play. After a move it lets the pieces come to rest before reading again,
 * since a state read in mid-animation could give a wrong next move. The spiders' room is the
 * exception: it is left through the skip button.
 */
#include "tests/support/walk/TempleMinigameWalk.h"

#include "game/temple/level/Level10Temple.h"
#include "game/temple/minigames/Minigame01Scene.h"
#include "game/temple/minigames/Minigame02Scene.h"
#include "game/temple/minigames/Minigame03Scene.h"
#include "game/temple/minigames/Minigame04Scene.h"
#include "game/temple/minigames/Minigame05Scene.h"
#include "tests/game/temple/support/MG5MovePlanner.h"
#include "tests/support/walk/TempleWalk.h"

namespace walk {
namespace {

// The number and T must belong together, as a minigame of another type makes the cast null and
// counts as not open. The failure is recorded here, so callers just return false.
template <typename T> T* OpenMinigame(Walker& walker, int number) {
    CLevel10_Temple* temple = Temple(walker);
    T* minigame = temple ? dynamic_cast<T*>(temple->GetMinigame(number)) : nullptr;
    if (!minigame)
        walker.Fail("minigame " + std::to_string(number) + " is not open in the temple");
    return minigame;
}

// The pointer onto the point, then a click there.
bool ClickOn(Walker& walker, int x, int y) {
    return walker.Run("move " + At(x, y) + "\nwait 20\nclick " + At(x, y) + "\n");
}

bool RoomInPlay(Walker& walker, TempleRoomMinigame& room, int settleMs) {
    return walker.PassUntil([&] { return room.GetState() == TempleRoomMinigame::kStatePlay; }, "the room in play") &&
           walker.Run("wait " + std::to_string(settleMs) + "\n");
}

bool TileSettled(const PairTile& tile) {
    return tile.GetFlipState() == PairTile::kFlipIdle && !tile.IsBusy();
}

} // namespace

bool TempleSolveBlue(Walker& walker) {
    auto* blue = OpenMinigame<CTemple_Minigame01Scene>(walker, 1);
    if (!blue || !RoomInPlay(walker, *blue, 1100))
        return false;
    // The press falls 43 inside the tile: one placed at (100, 200) is clicked at (143, 243).
    const auto clickTile = [&](int i) {
        const ItemPoint place = blue->Tile(i).GetPlace();
        return ClickOn(walker, place.x + 43, place.y + 43);
    };
    const auto partnerOf = [&](int i) {
        for (int j = 0; j < CTemple_Minigame01Scene::kTileCount; ++j)
            if (j != i && PairTile::ValuesEqual(blue->Tile(j), blue->Tile(i)))
                return j;
        return -1;
    };
    // Counting starts at the pairs already found, so a partly played board is finished from where
    // it stands: with three found, pairs 3 to 7 remain.
    for (int pair = blue->GetPairsFound(); pair < CTemple_Minigame01Scene::kPairCount; ++pair) {
        const std::string which = "pair " + std::to_string(pair);
        if (!walker.PassUntil(
                [&] {
                    for (int j = 0; j < CTemple_Minigame01Scene::kTileCount; ++j)
                        if (!TileSettled(blue->Tile(j)))
                            return false;
                    return true;
                },
                "every tile still before " + which))
            return false;
        // A tile a press has already turned is the first of the pair; otherwise the first
        // covered one is turned.
        int first = -1;
        for (int j = 0; j < CTemple_Minigame01Scene::kTileCount && first == -1; ++j)
            if (!blue->Tile(j).IsMatched() && blue->Tile(j).GetDrawMode() == PairTile::kDrawOpen)
                first = j;
        if (first == -1) {
            for (int j = 0; j < CTemple_Minigame01Scene::kTileCount && first == -1; ++j)
                if (!blue->Tile(j).IsMatched())
                    first = j;
            if (!walker.Check(first != -1, "a covered tile for " + which) || !clickTile(first) ||
                !walker.PassUntil(
                    [&] {
                        return TileSettled(blue->Tile(first)) && blue->Tile(first).GetDrawMode() == PairTile::kDrawOpen;
                    },
                    "the first tile of " + which + " open"))
                return false;
        }
        // The values are read straight from the tiles, so the partner is known without turning
        // others over to look.
        const int partner = partnerOf(first);
        if (!walker.Check(partner != -1, "the tiles of " + which + " paired") || !clickTile(partner) ||
            !walker.PassUntil([&] { return blue->Tile(partner).IsMatched() && TileSettled(blue->Tile(partner)); },
                              which + " found"))
            return false;
    }
    return walker.Check(blue->GetPairsFound() == CTemple_Minigame01Scene::kPairCount, "eight pairs found");
}

bool TempleSolveGreen(Walker& walker) {
    auto* green = OpenMinigame<CTemple_Minigame02Scene>(walker, 2);
    if (!green || !RoomInPlay(walker, *green, 2100))
        return false;
    const auto clickPiece = [&](int i) {
        const ItemPoint at = green->Piece(i).GetPosition();
        return ClickOn(walker, at.x + 52, at.y + 52);
    };
    // Positions are compared for equality, so a piece still sliding would be found on no home.
    const auto pieceOnHomeOf = [&](int i) {
        for (int j = 0; j < CTemple_Minigame02Scene::kPieceCount; ++j)
            if (PointsEqual(green->Piece(j).GetPosition(),
                            CTemple_Minigame02Scene::kHomePlaces[static_cast<std::size_t>(i)]))
                return j;
        return -1;
    };
    // A swap brings piece i home and leaves placed pieces alone, because the piece lying on i's
    // home is itself misplaced. With pieces 0, 1, 2 on homes 1, 2, 0, the first swap brings 0 home
    // and sends 2 to home 1; the second swaps 1 and 2, and piece 2 needs no press.
    for (int i = 0; i < CTemple_Minigame02Scene::kPieceCount; ++i) {
        if (green->Piece(i).IsInPlace())
            continue;
        // A piece chosen by a stray press is put back first.
        if (green->GetClickPhase() == 2 && !clickPiece(green->GetFirst()))
            return false;
        // Pressing the two pieces in turn swaps them. The wait of 100 gives the slide time to
        // begin; without it, both pieces could pass as still before they have moved.
        const int other = pieceOnHomeOf(i);
        if (!walker.Check(other != -1, "a piece on the home of piece " + std::to_string(i)) || !clickPiece(i) ||
            !clickPiece(other) || !walker.Run("wait 100\n") ||
            !walker.PassUntil([&] { return !green->Piece(i).IsMoving() && !green->Piece(other).IsMoving(); },
                              "the swap of piece " + std::to_string(i)) ||
            !walker.Run("wait 60\n"))
            return false;
    }
    return walker.Check(green->IsSolved(), "the green picture whole");
}

bool TempleSolveRed(Walker& walker) {
    auto* red = OpenMinigame<CTemple_Minigame03Scene>(walker, 3);
    if (!red || !RoomInPlay(walker, *red, 400))
        return false;
    for (int i = 0; i < CTemple_Minigame03Scene::kButtonCount; ++i) {
        // Buttons are numbered row by row, four to a row: button 6 is in column 2, row 1, both
        // counted from 0.
        const int x = CTemple_Minigame03Scene::kColumns[static_cast<std::size_t>(i % 4)] + 54;
        const int y = CTemple_Minigame03Scene::kRows[static_cast<std::size_t>(i / 4)] + 54;
        // An upright piece gets no press, and an angle of 360 counts as upright like 0. A piece
        // still turned after four presses fails the walk instead of looping on.
        for (int turn = 0; red->Button(i).GetAngle() % 360 != 0; ++turn) {
            if (!walker.Check(turn < 4, "piece " + std::to_string(i) + " upright within four turns") ||
                !ClickOn(walker, x, y) || !walker.Run("wait 60\n") ||
                !walker.PassUntil([&] { return !red->Button(i).IsBusy() && !red->Button(i).IsRotating(); },
                                  "the turn of piece " + std::to_string(i)))
                return false;
        }
    }
    return walker.PassUntil([&] { return red->IsSolved(); }, "the red picture upright");
}

bool TempleSkipSpiders(Walker& walker) {
    CLevel10_Temple* temple = Temple(walker);
    // This also covers a null temple, so the pointer can be used from here on.
    if (!OpenMinigame<CTemple_Minigame04Scene>(walker, 4))
        return false;
    const int passes = temple->GetPeriod() / 20 + 200;
    return walker.PassUntil([&] { return temple->GetProgress() == 1.0f; }, "the skip charged", passes) &&
           walker.PressButton(*temple, temple->EMinigameHelpScene::GetSkipButton());
}

bool TempleSolveLast(Walker& walker) {
    CLevel10_Temple* temple = Temple(walker);
    auto* last = OpenMinigame<CTemple_Minigame05Scene>(walker, 5);
    if (!last)
        return false;
    // The cell's position is pressed without an offset. A board that is gone counts as taken too,
    // so a press that ends the board does not fail the wait.
    const auto clickCell = [&](int cell) {
        const ItemPoint at = last->GetBoard()->GetCell(cell).GetPosition();
        return ClickOn(walker, at.x, at.y) &&
               walker.PassUntil([&] { return !last->GetBoard() || !last->GetBoard()->IsClickPending(); },
                                "cell " + std::to_string(cell) + " taken", 50);
    };
    const auto playable = [&] {
        MG5_AbstractLevel* board = last->GetBoard();
        if (last->GetState() != CTemple_Minigame05Scene::kPlay || !board || temple->IsDialogRunning())
            return false;
        const int state = board->GetState();
        return (state == MG5_AbstractLevel::kIdle || state == MG5_AbstractLevel::kInput) && !board->IsBusy() &&
               !board->AnyChipBusy() && !board->AnyChipMoving() && !last->ReloadLayer(3).IsTweening();
    };
    // A turn dismisses a line, moves a chip, presses the reload or lets time pass, then the next
    // one reads everything afresh. The limit of 1200 covers all the boards together.
    for (int turn = 0; turn < 1200; ++turn) {
        if (last->GetBoardIndex() >= CTemple_Minigame05Scene::kBoardCount)
            return true;
        if (temple->IsDialogRunning()) {
            if (!walker.Run(ReadOnClick(*temple) + "wait 60\n"))
                return false;
            continue;
        }
        // The wait can end for three reasons, so playable() is asked again below; the other two
        // are handled at the top of the next turn.
        if (!walker.PassUntil(
                [&] {
                    return playable() || last->GetBoardIndex() >= CTemple_Minigame05Scene::kBoardCount ||
                           temple->IsDialogRunning();
                },
                "the last minigame waiting for a move", 3000))
            return false;
        if (!playable())
            continue;
        const MG5_Shape* shape = templetest::NextClosedShape(*last->GetBoard());
        if (!shape) {
            walker.Pass();
            continue;
        }
        const auto [from, to] = templetest::PlanChipMove(*last->GetBoard(), *shape);
        // A from of -1 means that no chip move was planned, so the middle of the reload layer is
        // pressed: edges at 100 and 180 give 140.
        if (from == -1) {
            const platform::gfx::Rect face = last->ReloadLayer(3).GetScreenRect();
            if (!ClickOn(walker, (face.left + face.right) / 2, (face.top + face.bottom) / 2))
                return false;
            continue;
        }
        // The chip's cell comes first, then its goal. The next turn fetches the board anew, as
        // this move may have finished it.
        if (!clickCell(from) || !clickCell(to))
            return false;
    }
    return walker.Fail("the last minigame's boards not solved within 1200 turns");
}

} // namespace walk
