/*
 * Builds one of three boards into the stage and plays it through the host with clicks on cell
 * points. Build has to come first, since the other calls dereference the stage's board.
 */
#include "tests/game/temple/Minigame05BoardStage.h"

namespace templetest {

MG5_AbstractLevel& MG5BoardStage::Build(int k) {
    // The old board is destroyed first; the assignments below alone would construct the new one
    // while the old still exists.
    board.reset();
    if (k == 1)
        board = std::make_unique<MG5_Level_2>(this);
    else if (k == 2)
        board = std::make_unique<MG5_Level_3>(this);
    else
        board = std::make_unique<MG5_Level_1>(this);
    SetUpBoard(*board, MG5_BoardDataFor(k));
    return *board;
}

MG5BoardRun::MG5BoardRun() : m_host(std::make_unique<MG5BoardStage>()) {
    m_host.Init();
}

bool MG5BoardRun::IsSettled() {
    MG5_AbstractLevel& board = Board();
    const int state = board.GetState();
    return (state == MG5_AbstractLevel::kIdle || state == MG5_AbstractLevel::kInput) && !board.IsBusy() &&
           !board.IsClickPending() && !board.AnyChipBusy() && !board.AnyChipMoving();
}

bool MG5BoardRun::Settle() {
    return m_host.PassUntil([this] { return IsSettled(); }, 10000);
}

bool MG5BoardRun::ClickCell(int cell) {
    const ItemPoint at = Board().GetCell(cell).GetPosition();
    m_host.Click(at.x, at.y);
    return m_host.PassUntil([this] { return !Board().IsClickPending(); }, 1000);
}

bool MG5BoardRun::MoveChip(int from, int to) {
    // Stops at the first step that times out, so a failed first click sends no second.
    return ClickCell(from) && ClickCell(to) && Settle();
}

} // namespace templetest
