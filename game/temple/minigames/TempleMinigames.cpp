#include "game/temple/minigames/TempleMinigames.h"

#include "engine/data/Log.h"
#include "engine/scene/AbstractScene.h"
#include "game/temple/minigames/Minigame05Scene.h"

std::unique_ptr<EAbstractScene> MakeTempleMinigame(int number) {
    switch (number) {
    // One case a minigame: case N: return std::make_unique<CTemple_Minigame0NScene>();
    case 5:
        return std::make_unique<CTemple_Minigame05Scene>();
    default:
        break;
    }
    engine::LogWarning("temple: there is no minigame %d", number);
    return nullptr;
}
