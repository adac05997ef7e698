/*
 * Brings the bank level into the states the tests start from and drives its puzzles by the same
 * clicks a player makes. The entry helpers build a new level and run updates until the wanted
 * state is reached, then cut the dialogue. The press and dial helpers work on that level and share
 * its clock, m_now.
 */
#include "tests/game/levels/level03/BankTestEnv.h"

#include "game/levels/level03/Level03Math.h"

#include <algorithm>

namespace level03test {

bool BankTest::Played(const char16_t* cue) const {
    return PlayedCount(cue) > 0;
}

// Counts in a copy of the cue log taken now, so a test that wants the cues of one action clears
// the services first.
int BankTest::PlayedCount(const char16_t* cue) const {
    const std::vector<std::u16string> log = m_services.Cues();
    return static_cast<int>(std::count(log.begin(), log.end(), std::u16string(cue)));
}

bool BankTest::Said(const char16_t* id) const {
    return m_services.Said(id);
}

// A missing object gives -2, which no test expects, so it fails the comparison instead of
// crashing.
int BankTest::WireAnimation(int wire) {
    EAniObject* object = m_level->GetAniObject(m_level->GetWire(wire));
    return object ? object->GetCurrentAnimation() : -2;
}

void BankTest::EnterRunningTimer() {
    ASSERT_TRUE(Build(false, Level003Scene::kModeTimer));
    ASSERT_TRUE(PassUntil([&] { return m_level->GetTimerState() == Level003Scene::kTimerRunning; }));
    m_level->CancelDialog();
}

void BankTest::SetDialFrame(int frame) {
    EAniObject* hand = m_level->GetAniObject(m_level->GetDialHand());
    ASSERT_NE(hand, nullptr);
    // From the top, then half a frame into the wanted one at the hand's rate.
    hand->Stop();
    hand->PlayAnimation(0, -1);
    m_level->UpdateObject(m_now, m_level->GetDialHand());
    // Frame 8 at 10 frames a second gives 8.5 * 100 = 850 ms. Aiming at the middle keeps rounding
    // from landing on a neighbour. Only the hand is updated; the level notices at its next pass.
    m_now += static_cast<std::uint32_t>((static_cast<float>(frame) + 0.5f) * 1000.0f / hand->GetFps());
    m_level->UpdateObject(m_now, m_level->GetDialHand());
    ASSERT_EQ(hand->GetCurrentFrame(), frame);
}

void BankTest::EnterSafeBoard() {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    // Mode and state are set directly, which leaves the story's events untouched.
    m_level->SetModeForTest(Level003Scene::kModeSafe);
    m_level->SetSafeStateForTest(Level003Scene::kSafeOpening);
    ASSERT_TRUE(PassUntil([&] { return m_level->GetSafeState() == Level003Scene::kSafeBoard; }));
    // The first-time hint lights every button for a second, then its dialogue.
    ASSERT_TRUE(PassUntil([&] { return !m_level->IsFirstHintPending(); }, 3000));
    m_level->CancelDialog();
}

void BankTest::PressButton(int row, int column) {
    const PointF p = level03::SafeButtonPoint(row, column);
    // The point is the button's corner; 20 pixels in lies on the button.
    m_level->OnLButtonDown(static_cast<int>(p.x) + 20, static_cast<int>(p.y) + 20, 1);
}

void BankTest::WaitCells(int row) {
    ASSERT_TRUE(PassUntil([&] {
        // Both are needed: still cells and the board's resting state, in which the next press
        // counts.
        for (int c = 0; c < level03::kSafeColumns; ++c)
            if (m_level->IsObjectPlaying(m_level->GetSafeCell(row, c)))
                return false;
        return m_level->GetSafeState() == Level003Scene::kSafeBoard;
    }));
}

void BankTest::SolveRow(int row) {
    for (int chip = 0; chip < level03::kSafeColumns; ++chip) {
        int column = 0;
        // Ends only because each row holds every chip number below the column count.
        while (level03::ChipOf(row, column) != chip)
            ++column;
        PressButton(row, column);
        ASSERT_EQ(m_level->GetSafeState(), Level003Scene::kSafePressed);
        WaitCells(row);
    }
}

} // namespace level03test
