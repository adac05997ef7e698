// The test stand-ins the level runs start through: the logos ask for the level under test, with
// the start stage stored first when one is given, as the level before would.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/GameHost.h"
#include "tests/support/TestScenes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(StandInRun, TheLogosStandInStoresTheStartValueBeforeAskingForTheLevel) {
    const std::optional<int> values[] = {std::nullopt, 7, -1};
    for (const std::optional<int>& value : values) {
        SCOPED_TRACE(value ? *value : 1000);
        testsupport::SceneLog log;
        testsupport::GameHost host;
        ASSERT_TRUE(host.WriteStartableContent());
        host.WriteProfile(testsupport::kStartableTitle, "fullscreen=\"0\"");
        // The scene parameter as the level finds it when it is built.
        int seen = 1000;
        host.Options().registerGameLayer = [&] {
            testsupport::RegisterTestScenes(log);
            testsupport::RegisterLogosStandIn(kSceneLevel001, value);
        };
        log.onUpdate = [&](int id, std::uint32_t) {
            if (id == kSceneLevel001 && seen == 1000)
                seen = GetGame()->Command(kCmdGetSceneParameter, 0);
        };
        ASSERT_TRUE(host.Start());
        host.Game().Command(kCmdSetSceneParameter, 42);
        for (int pass = 0; pass < 30 && seen == 1000; ++pass)
            host.Pass();
        EXPECT_EQ(seen, value.value_or(42));
        EXPECT_EQ(host.Shutdown(), 0);
    }
}

} // namespace
