#pragma once

#include "engine/scene/AbstractScene.h"
#include "game/items/AniItem.h"

// The spiders' room: the room tinted and a pulsing green ball that the right button sends to the
// pointer. There is no puzzle; the skip fades the ball and reports the minigame finished.
class CTemple_Minigame04Scene : public EAbstractScene {
public:
    static constexpr int kStateSkip = 37;
    static constexpr int kStateSkipFade = 38;
    static constexpr int kStateReport = 84;
    static constexpr int kStateDone = 85;
    static constexpr std::uint32_t kVeilColour = 0x44000044u;
    static constexpr int kItemMs = 1000;

    CTemple_Minigame04Scene();

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    int OnMessage(int code, int parameter) override;
    int OnRButtonDown(int x, int y, int keys) override;

    int GetState() const { return m_state; }
    AniItem& Ball() { return m_ball; }

private:
    int m_state = 0;
    AniItem m_veil;
    AniItem m_ball;
};
