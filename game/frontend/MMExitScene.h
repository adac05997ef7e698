#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

// The main menu's quit confirmation: no (back to the main screen) and yes (save and quit).
class CMMExitScene : public CMMBaseScene, public ObjectParamsLoader {
public:
    enum Button { kNo = 0, kYes = 1 };

    CMMExitScene() = default;
    ~CMMExitScene() override;

    bool Init() override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
};
