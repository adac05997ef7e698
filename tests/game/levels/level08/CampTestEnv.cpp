/*
 * Builds the level, then enters its room; a failed assertion ends only this helper.
 */
#include "tests/game/levels/level08/CampTestEnv.h"

namespace level08test {

void CampTest::BuildInTent() {
    ASSERT_TRUE(Build(0, true));
    m_level->Enter(u"id_room");
    ASSERT_EQ(m_level->GetMode(), 0);
}

} // namespace level08test
