#include "tests/game/levels/level09/MineTestEnv.h"

#include "platform/Graphics.h"

namespace level09test {

void MineHostTest::StartGame(bool smallDesktop) {
    // A window of the logical size does not fit on a desktop of that size: the game goes full
    // screen whatever the profile says.
    if (smallDesktop)
        platform::gfx::SetHeadlessDisplay(1024, 768, {{1024, 768, 32, 60}});
    StartDemoGame();
}

} // namespace level09test
