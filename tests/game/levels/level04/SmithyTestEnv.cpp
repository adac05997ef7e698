/*
 * Drives the smithy level through its own input and save calls, so that a test can open the board,
 * press notch cells and rebuild the level from stored values. A press goes in as a left click at
 * the cell's coordinates, and time is then passed until no lever reports kMoving. Saved() and
 * Restore() share one queue layout, and RestoreBoardWithNotches() edits a snapshot between the
 * two.
 */
#include "tests/game/levels/level04/SmithyTestEnv.h"

#include "game/levels/level04/Level04Names.h"

#include <tinyxml.h>

namespace level04test {

void SmithyTest::OpenBoard() {
    const std::u16string board = level04::kCoRychagi;
    m_level->OnContactObjectUsed(&board, true);
    ASSERT_EQ(m_level->GetMode(), Level004Scene_Kuznica::kModeBoard);
    ASSERT_TRUE(PassUntil([&] { return m_level->GetBoardState() == Level004Scene_Kuznica::kBoardReady; }, 1000));
    m_level->CancelDialog();
    Pass();
}

int SmithyTest::CellOf(int lever, int notch) {
    for (int cell = 0; cell < level04::kCellCount; ++cell) {
        const level04::NotchCell& c = level04::kCells[static_cast<std::size_t>(cell)];
        if (c.lever == lever && c.notch == notch)
            return cell;
    }
    return -1;
}

void SmithyTest::PressCell(int cell) {
    const level04::NotchCell& c = level04::kCells[static_cast<std::size_t>(cell)];
    m_level->OnLButtonDown(c.x + 23, c.y + 23, 1);
}

bool SmithyTest::AnyLeverMoving() const {
    for (int i = 0; i < level04::kLeverCount; ++i) {
        if (m_level->GetLever(i).state == SmithyLever::kMoving)
            return true;
    }
    return false;
}

bool SmithyTest::WaitForRest(std::uint32_t ms) {
    return PassUntil([&] { return !AnyLeverMoving(); }, ms);
}

void SmithyTest::LockLevers(int count) {
    // Entries go in table order, each lever at rest before the next press. A failed ASSERT leaves
    // only this helper, so the calling test runs on unless it checks for fatal failures.
    for (int e = 0; e < count; ++e) {
        const level04::SolutionEntry& entry = level04::kSolution[static_cast<std::size_t>(e)];
        PressCell(CellOf(entry.lever, entry.notch));
        ASSERT_EQ(m_level->GetLever(entry.lever).state, SmithyLever::kMoving) << e;
        ASSERT_TRUE(WaitForRest());
        ASSERT_EQ(m_level->GetLever(entry.lever).state, SmithyLever::kLocked) << e;
    }
}

SmithySave SmithyTest::Saved() {
    // Emptied first, so that the snapshot holds this save alone and the SaveInt positions count
    // from its start.
    m_level->ClearSaveQueues();
    TiXmlElement element("user_data");
    m_level->SaveLevelState(&element);
    return {m_level->GetSaveInts(), m_level->GetSaveIntVectors()};
}

void SmithyTest::Restore(const SmithySave& save, const std::function<void()>& beforeLoad) {
    m_level.reset();
    ASSERT_TRUE(Build(true, -1));
    if (beforeLoad)
        beforeLoad();
    // Cleared after the build and beforeLoad, so that nothing they queued is read ahead of the
    // snapshot's values.
    m_level->ClearSaveQueues();
    for (const int value : save.ints)
        m_level->PushSaveInt(value);
    for (const std::vector<int>& list : save.vectors)
        m_level->PushSaveIntVector(&list);
    ::testing::internal::CaptureStderr();
    TiXmlElement element("user_data");
    ASSERT_TRUE(m_level->LoadLevelState(&element));
    m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
}

void SmithyTest::RestoreBoardWithNotches(const std::vector<int>& notches) {
    SmithySave save = Saved();
    save.ints[kSaveMode] = Level004Scene_Kuznica::kModeBoard;
    save.ints[kSaveBoardState] = Level004Scene_Kuznica::kBoardReady;
    save.ints[kSaveFirstOpen] = 0;
    // States and notches alternate: lever 2's notch goes to 6 + 2 * 2 + 1 = 11, while its state at
    // 10 stays as Saved() took it.
    for (std::size_t i = 0; i < notches.size(); ++i)
        save.ints[kSaveFirstLever + 2 * i + 1] = notches[i];
    Restore(save);
    SetEvent(u"start_dialog", 1);
    Pass();
}

} // namespace level04test
