#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

// The main menu's main screen: change player, start, options, credits and quit, with the current
// player's name drawn over the screen.
class CMMMainScene : public CMMBaseScene, public ObjectParamsLoader {
public:
    enum Button { kChangePlayer = 0, kStartGame = 1, kOptions = 2, kAuthors = 3, kExit = 4 };

    CMMMainScene() = default;
    ~CMMMainScene() override;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    void SetProfileName(const std::u16string& name) override;

    const std::u16string& GetName() const { return m_name; }
    EFont* GetNameFont() const { return m_nameFont; }
    PointF GetNamePosition() const { return m_namePosition; }
    float GetHalfWidth() const { return m_halfWidth; }

private:
    void MeasureName();

    std::u16string m_name;
    EFont* m_nameFont = nullptr;
    PointF m_namePosition;
    float m_halfWidth = 0.0f;
};
