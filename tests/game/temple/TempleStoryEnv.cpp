/*
 * Updates the level at a chosen time, leaving the clock 20 ms past it, and reports an id without
 * an object as not visible.
 */
#include "tests/game/temple/TempleStoryEnv.h"

#include "engine/audio/SfxItem.h"
#include "engine/scene/AniObject.h"

#include <algorithm>

namespace templetest {

void TempleStoryTest::FrameAt(std::uint32_t now) {
    m_now = now;
    m_level->Update(now);
    m_now += 20;
}

bool TempleStoryTest::Visible(const char16_t* id) {
    const EAniObject* object = m_level->GetAniObject(Object(id));
    return object && object->IsVisible();
}

} // namespace templetest
