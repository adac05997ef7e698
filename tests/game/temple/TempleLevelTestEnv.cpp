/*
 * Gives each temple test a full set of minigames, put back afterwards, and checks cues against the
 * sound master.
 */
#include "tests/game/temple/TempleLevelTestEnv.h"

#include "engine/audio/SfxItem.h"
#include "engine/audio/SoundMaster.h"

#include <algorithm>

namespace templetest {

void TempleLevelTest::SetUp() {
    TestTemple::present = {true, true, true, true, true};
    leveltest::LevelHostTest<TestTemple>::SetUp();
}

void TempleLevelTest::TearDown() {
    leveltest::LevelHostTest<TestTemple>::TearDown();
    // The array is static, so minigames a test removed would stay missing for later users.
    TestTemple::present = {true, true, true, true, true};
}

bool TempleLevelTest::CuePlaying(const char16_t* cue) {
    const CSfxItem* item = m_level->GetLevelCues().Cue(m_level->GetLevelCues().FindCue(cue));
    // A null item counts as not playing.
    return item && GlobalSoundMaster().IsPlaying(item->Sound());
}

} // namespace templetest
