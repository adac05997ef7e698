#pragma once

#include "game/temple/level/TempleEffectScene.h"

#include <cstdint>

class CScreenItem;

// The portal's glow, electricity and flickering ball: it grows in from nothing over a second with
// its ball at a quarter of full light, then the ball flickers at random.
class CTemplePortalDistortionParticles : public CTempleEffectScene {
public:
    static constexpr int kGrowMs = 1000;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // At (x, y) for the duration (-1 endless).
    void Start(int x, int y, int durationMs);
    void Stop(bool kill);

    bool IsRunning() const { return m_running; }
    bool IsGrowing() const { return m_growing; }
    int GetBall() const { return m_ball; }
    int GetGlow() const { return m_glow; }
    int GetElectricity() const { return m_electricity; }

private:
    int m_glow = -1;
    int m_electricity = -1;
    int m_ball = -1;
    bool m_running = false;
    BallFlicker m_flicker;
    bool m_growing = false;
    int m_growStart = -1;
};

// A glowing swirl with an electric core that marks one of the temple's spheres: following its
// item it grows, shrinks and fades with it; else it flickers where its owner puts it.
class CSphereSwirl : public CTempleEffectScene {
public:
    static constexpr int kFollowOffsetX = 19;
    static constexpr int kFollowOffsetY = 36;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    void Start(bool following);
    void SetTarget(CScreenItem& item) { m_target = &item; }
    void SetPosition(float x, float y);
    // Later flicker steps give the ball full light.
    void SetFullAlpha(bool on) { m_fullAlpha = on; }
    void Stop();

    int GetBall() const { return m_ball; }
    int GetGlow() const { return m_glow; }
    int GetElectric() const { return m_electric; }

private:
    // Following a target that is hidden, scaled to nothing or taken: the swirl is not drawn.
    bool IsTargetGone() const;
    void Follow();

    int m_glow = -1;
    int m_electric = -1;
    int m_ball = -1;
    bool m_running = false;
    BallFlicker m_flicker;
    bool m_following = false;
    CScreenItem* m_target = nullptr;
    bool m_fullAlpha = false;
};

// A small green (or, in colour mode 1, yellow) fire flickering inside a patch.
class CTempleGreenFire : public CTempleEffectScene {
public:
    static constexpr int kFieryRise = 20;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // Ignored with a negative width or height.
    void Start(int x, int y, int width, int height);
    void SetColorMode(int mode);

    int GetFlames() const { return m_flames; }
    int GetFiery() const { return m_fiery; }
    int GetFiery2() const { return m_fiery2; }

private:
    int m_flames = -1;
    int m_fiery = -1;
    int m_fiery2 = -1;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
};

// The statue's star burst.
class CTempleStatuyaSheetNovaStar : public CTempleEffectScene {
public:
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // Emission ends by itself after the duration (-1 endless); particles of scale size / 2.
    void Start(int x, int y, int durationMs, float size);
    void Stop(bool kill);

    int GetSheet() const { return m_sheet; }
    int GetSheet1() const { return m_sheet1; }

private:
    int m_sheet = -1;
    int m_sheet1 = -1;
};

// The statue's lightning once it is quiet.
class CGongLightning : public CTempleEffectScene {
public:
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    void Start();
    void Stop();

    int GetLightning() const { return m_lightning; }

private:
    int m_lightning = -1;
};

// A sphere of light in the red room.
class CTempleRedRoomSphereParticles : public CTempleEffectScene {
public:
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // Both variants look the same.
    void Start(int x, int y, int variant);

    int GetSphere() const { return m_sphere; }

private:
    int m_sphere = -1;
};
