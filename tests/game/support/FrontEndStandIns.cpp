/*
 * Puts small scenes into the scene registry in place of the logos, the loading screen and a next
 * level, so that a start-up run leads straight to the scene under test. The registry is given a
 * factory for each; the logos scene acts through game commands on its first update, and a level
 * reports through a shared record as it is built.
 */
#include "tests/game/support/FrontEndStandIns.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/scene/AbstractScene.h"

#include <memory>

namespace testsupport {

namespace {

class BlankScene : public EAbstractScene {
public:
    bool Init() override { return true; }
    void Render(const SpriteHolder&) override {}
    void Update(std::uint32_t) override {}
};

class LogosStandIn : public BlankScene {
public:
    LogosStandIn(int target, std::optional<int> startValue) : m_target(target), m_startValue(startValue) {}
    void Update(std::uint32_t) override {
        if (m_asked)
            return;
        // Set before the commands and even without a game object, so later updates never ask a
        // second time.
        m_asked = true;
        EGame* game = GetGame();
        if (!game)
            return;
        // The parameter goes first, so it is already set when the next scene is asked for.
        if (m_startValue)
            game->Command(kCmdSetSceneParameter, *m_startValue);
        game->Command(kCmdGoToScene, m_target);
    }

private:
    int m_target;
    std::optional<int> m_startValue;
    bool m_asked = false;
};

} // namespace

void RegisterLogosStandIn(int targetScene, std::optional<int> startValue) {
    SceneRegistry::Instance().Register(kSceneLogos, [targetScene, startValue](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<LogosStandIn>(targetScene, startValue));
    });
}

void RegisterLevelStandIn(int sceneId, std::shared_ptr<LevelStandInRecord> record) {
    // The factory shares ownership of the record, so it can still write there after the caller has
    // let go of its own pointer.
    SceneRegistry::Instance().Register(sceneId, [record](const SceneBuildContext& context) {
        ++record->builds;
        record->startStage = context.game ? context.game->Command(kCmdGetSceneParameter, 0) : -1;
        return std::unique_ptr<EAbstractScene>(std::make_unique<BlankScene>());
    });
}

void RegisterFrontEndStandIns(int targetScene) {
    SceneRegistry& registry = SceneRegistry::Instance();
    RegisterLogosStandIn(targetScene);
    registry.Register(kSceneLoading, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<BlankScene>());
    });
}

} // namespace testsupport
