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
    TestTemple::present = {true, true, true, true, true};
}

bool TempleLevelTest::Build(int start, bool applySave) {
    m_host.Game().Command(kCmdSetSceneParameter, start);
    return BuildLevel(applySave);
}

void TempleLevelTest::Pass(std::uint32_t ms) {
    m_level->Update(m_now);
    m_now += ms;
}

bool TempleLevelTest::ArriveAt(const char16_t* screen) {
    return PassUntil([&] { return Screen() == screen && !m_level->IsScreenFadeRunning(); }, 3000);
}

bool TempleLevelTest::CuePlaying(const char16_t* cue) {
    const CSfxItem* item = m_level->GetLevelCues().Cue(m_level->GetLevelCues().FindCue(cue));
    return item && GlobalSoundMaster().IsPlaying(item->Sound());
}

bool TempleLevelTest::CueOn(const char16_t* cue) {
    const CSfxItem* item = m_level->GetLevelCues().Cue(m_level->GetLevelCues().FindCue(cue));
    return item && item->IsPlaying();
}

bool TempleLevelTest::WarnedOf(const std::string& part) const {
    return std::any_of(m_warnings.begin(), m_warnings.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

} // namespace templetest
