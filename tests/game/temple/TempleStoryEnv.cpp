#include "tests/game/temple/TempleStoryEnv.h"

#include "engine/audio/SfxItem.h"
#include "engine/scene/AniObject.h"

#include <algorithm>

namespace templetest {

bool TempleStoryTest::Build(int start, bool applySave) {
    m_host.Game().Command(kCmdSetSceneParameter, start);
    return BuildLevel(applySave);
}

void TempleStoryTest::Pass(std::uint32_t ms) {
    m_level->Update(m_now);
    m_now += ms;
}

void TempleStoryTest::FrameAt(std::uint32_t now) {
    m_now = now;
    m_level->Update(now);
    m_now += 20;
}

bool TempleStoryTest::ArriveAt(const char16_t* screen) {
    return PassUntil([&] { return Screen() == screen && !m_level->IsScreenFadeRunning(); }, 3000);
}

bool TempleStoryTest::CueOn(const char16_t* cue) {
    const CSfxItem* item = m_level->GetLevelCues().Cue(m_level->GetLevelCues().FindCue(cue));
    return item && item->IsPlaying();
}

bool TempleStoryTest::WarnedOf(const std::string& part) const {
    return std::any_of(m_warnings.begin(), m_warnings.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

bool TempleStoryTest::Visible(const char16_t* id) {
    const EAniObject* object = m_level->GetAniObject(Object(id));
    return object && object->IsVisible();
}

} // namespace templetest
