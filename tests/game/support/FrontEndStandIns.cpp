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
    explicit LogosStandIn(int target) : m_target(target) {}
    void Update(std::uint32_t) override {
        if (m_asked)
            return;
        m_asked = true;
        if (EGame* game = GetGame())
            game->Command(kCmdGoToScene, m_target);
    }

private:
    int m_target;
    bool m_asked = false;
};

} // namespace

void RegisterLogosStandIn(int targetScene) {
    SceneRegistry::Instance().Register(kSceneLogos, [targetScene](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<LogosStandIn>(targetScene));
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
