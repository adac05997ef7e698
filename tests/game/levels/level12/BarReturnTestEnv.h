#pragma once

#include "game/levels/level12/Level12Scene.h"
#include "tests/game/levels/OwnClockLevelTest.h"

#include <gtest/gtest.h>

namespace level12test {

// The bar's second visit with its saves counted instead of written, and its screen changes
// done at once so that a test sees each entry.
using RecordingBarReturn = leveltest::SaveCountingLevel<CLevel12_BarReturn>;

class BarReturnTest : public leveltest::OwnClockLevelTest<RecordingBarReturn> {
protected:
    RecordingBarReturn& Bar() { return *m_level; }
    EAniObject* Own(CLevel12_BarReturn::Own which) { return m_level->GetAniObject(m_level->GetOwn(which)); }
    int StoredStartValue() { return m_host.Game().Command(kCmdGetSceneParameter, 0); }
};

} // namespace level12test
