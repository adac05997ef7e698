#include "tests/game/levels/level09/MineTestEnv.h"

#include "engine/core/Game.h"
#include "game/GameLayer.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"

namespace level09test {

void MineHostTest::StartGame(bool smallDesktop) {
    // A window of the logical size does not fit on a desktop of that size: the game goes full
    // screen whatever the profile says.
    if (smallDesktop)
        platform::gfx::SetHeadlessDisplay(1024, 768, {{1024, 768, 32, 60}});
    m_host.UseGameFolder(testsupport::BuiltDemoGame());
    m_host.WriteProfile("Vorrel Demo", "fullscreen=\"0\"");
    m_host.Options().registerGameLayer = [this] {
        game::RegisterGameLayer();
        testsupport::RegisterTestScenes(m_scenes);
    };
    ASSERT_TRUE(m_host.Start());
    m_host.Pass();
}

} // namespace level09test
