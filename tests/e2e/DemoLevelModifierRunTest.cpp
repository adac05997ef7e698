// A script's modifier click on a running level: the press reaches the game scene's click handling
// with the modifier flags the script names (the temple's developer ending reads the control key).
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "platform/Events.h"
#include "tests/e2e/DemoLevelRunSupport.h"

#include <memory>
#include <optional>
#include <vector>

namespace demorun {
namespace {

// The demo level noting the key flags of every left press as the level's first look at it.
class PressFlagLevel : public DemoLevelScene {
public:
    std::vector<int> pressFlags;

protected:
    std::optional<int> TakePressBeforeLayers(int x, int y, int keys) override {
        pressFlags.push_back(keys);
        return DemoLevelScene::TakePressBeforeLayers(x, y, keys);
    }
};

using DemoLevelModifierRun = DemoLevelRun;

TEST_F(DemoLevelModifierRun, ModifierClicksReachTheGameSceneWithTheirFlags) {
    StartLevel([] {
        SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
            return std::unique_ptr<EAbstractScene>(std::make_unique<PressFlagLevel>());
        });
    });
    auto* level = dynamic_cast<PressFlagLevel*>(&Level());
    ASSERT_NE(level, nullptr);
    using namespace platform::events;
    const auto run = m_host.RunScript("click 40 40\nclick 40 40 ctrl\nclick 40 40 shift ctrl\nwait 100\n");
    ASSERT_EQ(run.result.outcome, inputscript::ScriptRunner::Outcome::ScriptEnded);
    EXPECT_EQ(level->pressFlags, (std::vector<int>{kKeyFlagLeft, kKeyFlagLeft | kKeyFlagControl,
                                                   kKeyFlagLeft | kKeyFlagShift | kKeyFlagControl}));
}

} // namespace
} // namespace demorun
