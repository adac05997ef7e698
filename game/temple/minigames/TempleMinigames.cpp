/*
 * Turns a room number into a newly built scene, handed over as the base class so that the caller
 * owns it without knowing its type.
 */
#include "game/temple/minigames/TempleMinigames.h"

#include "engine/data/Log.h"
#include "engine/scene/AbstractScene.h"
#include "game/temple/minigames/Minigame01Scene.h"
#include "game/temple/minigames/Minigame02Scene.h"
#include "game/temple/minigames/Minigame03Scene.h"
#include "game/temple/minigames/Minigame04Scene.h"
#include "game/temple/minigames/Minigame05Scene.h"

std::unique_ptr<EAbstractScene> MakeTempleMinigame(int number) {
    switch (number) {
    case 1:
        return std::make_unique<CTemple_Minigame01Scene>();
    case 2:
        return std::make_unique<CTemple_Minigame02Scene>();
    case 3:
        return std::make_unique<CTemple_Minigame03Scene>();
    case 4:
        return std::make_unique<CTemple_Minigame04Scene>();
    case 5:
        return std::make_unique<CTemple_Minigame05Scene>();
    default:
        break;
    }
    // Each valid number has returned by now, so 0 or 6 ends here and the caller must check for
    // null.
    engine::LogWarning("temple: there is no minigame %d", number);
    return nullptr;
}
