#include "tests/game/levels/level08/CampTestEnv.h"

#include <tinyxml.h>

namespace level08test {

void CampTest::BuildInTent() {
    ASSERT_TRUE(Build(0, true));
    m_level->Enter(u"id_room");
    ASSERT_EQ(m_level->GetMode(), 0);
}

void CampTest::Pass(std::uint32_t ms) {
    m_level->Update(m_now);
    m_now += ms;
}

std::u16string CampTest::Dialog() {
    const DialogRunState& run = m_level->GetRunState();
    if (!run.pendingId.empty())
        return run.pendingId;
    const auto& dialogs = m_level->GetDialogs();
    if (!run.running || run.dialogIndex < 0 || run.dialogIndex >= static_cast<int>(dialogs.size()))
        return u"";
    return dialogs[static_cast<std::size_t>(run.dialogIndex)].id;
}

bool CampTest::LoadFields(const char* state, const std::vector<int>& ints) {
    TiXmlElement element("user_data");
    if (state)
        element.SetAttribute("state", state);
    m_level->ClearSaveQueues();
    for (const int value : ints)
        m_level->PushSaveInt(value);
    return m_level->LoadLevelState(&element);
}

} // namespace level08test
