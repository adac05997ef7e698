#pragma once

#include <functional>
#include <map>
#include <memory>

class EAbstractScene;
class EGame;
class TiXmlDocument;
struct LevelTitleEntry;
class LoadingScreenData;

// What a scene's constructor may need: the loading screens take the loading-screen data and
// the title entry of their target (null when there is none).
struct SceneBuildContext {
    EGame* game = nullptr;
    const LoadingScreenData* loadingData = nullptr;
    const LevelTitleEntry* levelTitle = nullptr;
};

// Scenes that restore a saved game right after their initialisation (the game scenes).
class ISavedGameScene {
public:
    virtual ~ISavedGameScene() = default;
    // False for a null document or one the scene cannot apply.
    virtual bool LoadGame(const TiXmlDocument* document) = 0;
    // Whether the scene's own rules let it be saved at this moment (a scene in the middle of a
    // step it cannot write down says no).
    virtual bool IsSaveAllowedNow() { return true; }
};

// The classes behind the scene ids, registered by the code that defines them. The game object
// builds scenes only through here; an id nobody registered cannot be requested.
class SceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<EAbstractScene>(const SceneBuildContext&)>;

    static SceneRegistry& Instance();

    // False for an id outside the scene table or an empty factory. Replaces an earlier one.
    bool Register(int id, Factory factory);
    void Unregister(int id);
    void Clear();
    bool Has(int id) const;
    // Null when the id has no factory or the factory made nothing.
    std::unique_ptr<EAbstractScene> Create(int id, const SceneBuildContext& context) const;

private:
    std::map<int, Factory> m_factories;
};
