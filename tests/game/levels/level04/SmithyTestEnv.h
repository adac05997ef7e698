#pragma once

#include "engine/audio/SfxItem.h"
#include "game/levels/level04/Level04Scene.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace level04test {

// The level's save queues: 41 plain values and 8 lists and arrays, 49 entries in all.
struct SmithySave {
    std::vector<int> ints;
    std::vector<std::vector<int>> vectors;
};

// Positions on the plain queue and the list queue.
enum SaveInt {
    kSaveMode = 0,
    kSaveCountAtFailure = 5,
    kSaveFirstLever = 6, // state, then current notch, per lever
    kSaveBoardState = 18,
    kSaveMatchedCount = 19,
    kSaveLastMatch = 20,
    kSaveAutoSolve = 23,
    kSaveAutoSteps = 24,
    kSaveFirstOpen = 25,
    kSaveGlowIndex = 32,
    kSaveGlowPrevious = 33,
    kSaveFiredUp = 34,
    kSaveHorseshoe = 35,
    kSaveFocusStage = 37,
    kSaveHandOver = 40,
    kSaveIntCount = 41,
};
enum SaveList {
    kListTopAnswers = 0,
    kListBottomAnswers = 1,
    kListNotchStates = 2,
    kListTally1 = 3,
    kListTally2 = 4,
    kListSpinners = 5,
    kListTallyCounts = 6,
    kListMatched = 7,
    kListCount = 8,
};

// The smithy on the real game (see LevelHostTest).
class SmithyTest : public leveltest::ActingLevelTest<Level004Scene_Kuznica> {
protected:
    // Built in the room with the arrival's talk behind, one pass made.
    void BuildInTheRoom() {
        ASSERT_TRUE(Build(false, Level004Scene_Kuznica::kModeRoom));
        SetEvent(u"start_dialog", 1);
        Pass();
    }
    // A click on the board's contact object opens the board; the rules remark is let run out
    // and the glass covers come, so that the board takes presses.
    void OpenBoard();
    // A press in the middle of a notch cell.
    void PressCell(int cell);
    // The cell of (lever, notch); -1 for none.
    static int CellOf(int lever, int notch);
    // Passes until no lever moves.
    bool WaitForRest(std::uint32_t ms = 12000);
    // Each lever to its right notch, one after another, as far as count levers.
    void LockLevers(int count);

    Level004Scene_Kuznica& Level() { return *m_level; }
    int CountCue(const char16_t* cue) const {
        const std::vector<std::u16string> log = m_services.Cues();
        return static_cast<int>(std::count(log.begin(), log.end(), std::u16string(cue)));
    }
    bool CuePlaying(const char16_t* cue) {
        const CSfxItem* item = m_level->GetLevelCues().Cue(m_level->GetLevelCues().FindCue(cue));
        return item && item->IsPlaying();
    }
    bool Said(const char16_t* remark) const { return m_services.Said(remark); }
    bool AnyLeverMoving() const;
    // The level's values as it would save them now.
    SmithySave Saved();
    // A fresh level built for a saved game (start value -1), its values read back from the
    // queues; the warnings on the way are kept.
    // beforeLoad runs between the build and the reading (the level's events as the save's
    // event store would have set them).
    void Restore(const SmithySave& save, const std::function<void()>& beforeLoad = {});
    // The board open and ready, as a saved game on it would bring it back: the levers at the
    // given notches (at rest), nothing locked.
    void RestoreBoardWithNotches(const std::vector<int>& notches);
};

using leveltest::CapturedLines;

} // namespace level04test
