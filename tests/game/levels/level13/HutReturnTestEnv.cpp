#include "tests/game/levels/level13/HutReturnTestEnv.h"

#include "engine/graphics/RenderWindow.h"
#include "platform/Graphics.h"

#include <tinyxml.h>

namespace level13test {

void HutReturnTest::BuildInRoom() {
    ASSERT_TRUE(Build(0, true));
    m_level->Enter(level13::kScrRoom);
    SetEvent(u"take_all_items", 2);
    m_level->ClearLogs();
}

std::vector<std::u16string> HutReturnTest::CueNames() const {
    std::vector<std::u16string> names;
    for (const auto& cue : m_level->GetCueLog())
        names.push_back(cue.name);
    return names;
}

void HutReturnTest::Draw() {
    platform::gfx::Renderer* renderer =
        m_host.Game().GetRenderWindow() ? m_host.Game().GetRenderWindow()->GetRenderer() : nullptr;
    ASSERT_NE(renderer, nullptr);
    SpriteHolder holder;
    holder.renderer = renderer;
    renderer->Clear();
    m_level->Render(holder);
    renderer->Present();
}

std::u16string HutReturnTest::Dialog() {
    const DialogRunState& run = m_level->GetRunState();
    if (!run.pendingId.empty())
        return run.pendingId;
    const auto& dialogs = m_level->GetDialogs();
    if (!run.running || run.dialogIndex < 0 || run.dialogIndex >= static_cast<int>(dialogs.size()))
        return u"";
    return dialogs[static_cast<std::size_t>(run.dialogIndex)].id;
}

bool HutReturnTest::LoadFields(const char* state, const std::vector<int>& ints) {
    TiXmlElement element("user_data");
    if (state)
        element.SetAttribute("state", state);
    m_level->ClearSaveQueues();
    for (const int value : ints)
        m_level->PushSaveInt(value);
    return m_level->LoadLevelState(&element);
}

} // namespace level13test
