/*
 * Keeps one process-wide map from scene id to factory, through which a scene is built on request
 * from the caller's context.
 */
#include "engine/core/SceneRegistry.h"

#include "engine/core/GameCodes.h"
#include "engine/scene/AbstractScene.h"

SceneRegistry& SceneRegistry::Instance() {
    static SceneRegistry registry;
    return registry;
}

bool SceneRegistry::Register(int id, Factory factory) {
    // Both range ends are accepted; an empty factory is refused because calling it in Create would
    // throw std::bad_function_call.
    if (id < kFirstSceneId || id > kLastSceneId || !factory)
        return false;
    m_factories[id] = std::move(factory);
    return true;
}

void SceneRegistry::Unregister(int id) {
    m_factories.erase(id);
}

void SceneRegistry::Clear() {
    m_factories.clear();
}

bool SceneRegistry::Has(int id) const {
    return m_factories.contains(id);
}

std::unique_ptr<EAbstractScene> SceneRegistry::Create(int id, const SceneBuildContext& context) const {
    const auto it = m_factories.find(id);
    if (it == m_factories.end())
        return nullptr;
    return it->second(context);
}
