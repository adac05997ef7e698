/*
 * Puts the hut in a known starting state for the tests, then gives them the cues logged since and
 * a way to draw one frame.
 */
#include "tests/game/levels/level13/HutReturnTestEnv.h"

#include "engine/graphics/RenderWindow.h"
#include "platform/Graphics.h"

namespace level13test {

void HutReturnTest::BuildInRoom() {
    ASSERT_TRUE(Build(0, true));
    m_level->Enter(level13::kScrRoom);
    // At 2 the first update starts no intro, whose remark would otherwise enter the logs.
    SetEvent(u"take_all_items", 2);
    m_services.Clear();
}

std::vector<std::u16string> HutReturnTest::CueNames() const {
    return m_services.Cues();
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

} // namespace level13test
