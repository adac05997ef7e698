#pragma once

#include "game/temple/minigames/MG5_AbstractLevel.h"
#include "game/temple/minigames/MG5_Shape.h"

#include <algorithm>
#include <utility>
#include <vector>

// A player's next move on a board of the last temple minigame, worked out from the board itself.
// Header only: the minigame's own runs and the runs of the whole game both play boards with it.
namespace templetest {

// The first shape with pictures that is not open yet; null once all are.
inline const MG5_Shape* NextClosedShape(MG5_AbstractLevel& board) {
    for (const MG5_Shape& candidate : board.GetShapes())
        if (candidate.HasPictures() && !candidate.IsOpen())
            return &candidate;
    return nullptr;
}

// A free cell outside `avoid` that a chip on `from` can reach; -1 when none.
inline int ReachableFreeCell(MG5_AbstractLevel& board, int from, const std::vector<int>& avoid) {
    for (int cell = 0; cell < board.GetCellCount(); ++cell) {
        if (board.GetCell(cell).IsOccupied() || std::find(avoid.begin(), avoid.end(), cell) != avoid.end())
            continue;
        board.FindPath(board.GetCell(from).GetPosition(), board.GetCell(cell).GetPosition());
        if (!board.HasNoPath())
            return cell;
    }
    return -1;
}

// The next move toward opening the shape, as {from, to}; {-1, -1} when no chip can move (the
// reload is then the player's way on).
inline std::pair<int, int> PlanChipMove(MG5_AbstractLevel& board, const MG5_Shape& shape) {
    std::vector<int> cells;
    for (const BallCell* cell : shape.GetCells())
        cells.push_back(cell->GetId());
    const auto inShape = [&](int cell) { return std::find(cells.begin(), cells.end(), cell) != cells.end(); };
    const auto chipKind = [&](int cell) {
        const int chip = board.ChipOnCell(cell);
        return chip == -1 ? 0 : board.GetChips()[static_cast<std::size_t>(chip)].GetKind();
    };
    // A chip of another colour in the shape goes out of it.
    for (const int cell : cells) {
        if (chipKind(cell) != 0 && chipKind(cell) != shape.GetKind()) {
            const int to = ReachableFreeCell(board, cell, cells);
            if (to != -1)
                return {cell, to};
        }
    }
    // A chip of the shape's colour from outside goes into a free cell of it.
    for (const int target : cells) {
        if (board.GetCell(target).IsOccupied())
            continue;
        for (int from = 0; from < board.GetCellCount(); ++from) {
            if (inShape(from) || chipKind(from) != shape.GetKind())
                continue;
            board.FindPath(board.GetCell(from).GetPosition(), board.GetCell(target).GetPosition());
            if (!board.HasNoPath())
                return {from, target};
        }
    }
    // Otherwise any chip outside moves, so that new chips come.
    for (int from = 0; from < board.GetCellCount(); ++from) {
        if (chipKind(from) == 0 || inShape(from))
            continue;
        const int to = ReachableFreeCell(board, from, cells);
        if (to != -1)
            return {from, to};
    }
    return {-1, -1};
}

} // namespace templetest
