#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AniObject.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A spawn area relative to the emitter's position, in logical pixels.
struct ParticleRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One particle of an emitter's pool.
struct Particle {
    std::uint32_t birthTime = 0;
    PointF birthPoint;
    PointF position;
    float direction = 0.0f;
    std::uint32_t life = 0;
    int speed = 0;
    int alpha = 0;
    float initialRotation = 0.0f;
    float spin = 0.0f;
    float scale = 1.0f;
    float rotation = 0.0f;
    std::uint32_t color = 0;
    int animation = 0;
    // cos and sin of the direction, which never changes after birth.
    float directionX = 1.0f;
    float directionY = 0.0f;
};

// The particle emitter: its own sprite is the image of one particle, drawn once per live
// particle of a fixed pool of 1000. The emitter's position is the emission point. Loaded from
// a parameter file under DATA\anim\ whose one key, "sprite_filename", names the sprite's
// animation description; everything else is set by code.
class ParticleSystem2d : public EAniObject, public virtual ObjectParamsLoader {
public:
    static constexpr int kPoolSize = 1000;
    static constexpr int kBlendAdditive = 1;

    ParticleSystem2d();
    ~ParticleSystem2d() override;

    void Draw(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    bool Load(std::u16string_view name) override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;

    // durationMs 0 or -1 keeps the duration already set. Live particles go on.
    bool Start(int durationMs);
    // kill: every live particle disappears at once; otherwise they finish their lives.
    virtual void StopEmitting(bool kill);
    bool IsRunning() const { return m_running; }
    int GetLiveCount() const { return m_liveCount; }
    // The i-th entry of the live list (0 <= i < GetLiveCount()).
    const Particle& GetLiveParticle(int i) const;

    void SetDuration(int ms) { m_duration = ms; }
    int GetDuration() const { return m_duration; }
    // Below 1 emits nothing.
    void SetRate(int perSecond) { m_rate = perSecond; }
    int GetRate() const { return m_rate; }
    void SetAlphas(int birth, int middle, int death);
    void SetLifeRange(int minimumMs, int maximumMs);
    void SetSpeedRange(int minimum, int maximum);
    void SetRotationRange(float minimum, float maximum);
    void SetSpinRange(float minimum, float maximum);
    // Radians in, whole degrees kept.
    void SetAngleRange(float minimum, float maximum, bool facing);
    void SetScaleRange(float birth, float death);
    // A negative width or height becomes 0, in rect too.
    void SetSpawnRect(ParticleRect& rect);
    const ParticleRect& GetSpawnRect() const { return m_spawnRect; }
    void SetBlendMode(int mode) { m_blendMode = mode; }
    void SetGravity(float ay) { m_acceleration = {0.0f, ay}; }
    void SetAcceleration(float ax, float ay) { m_acceleration = {ax, ay}; }
    void SetColors(std::uint32_t birth, std::uint32_t middle, std::uint32_t death);
    void ClearColors() { m_colorList.clear(); }
    int AddColor(std::uint32_t argb);
    void SetFixedAnimation(int index) { m_fixedAnimation = index; }
    void SetRelativeToEmitter(bool on) { m_relativeToEmitter = on; }
    void SetDrawReversed(bool on) { m_drawReversed = on; }
    // The next update recomputes it.
    void SetLiveAlpha(std::uint8_t alpha);

protected:
    void EmitParticles(std::uint32_t now);
    void BirthParticle(std::uint32_t now);
    void AgeParticles(std::uint32_t now);

    bool m_relativeToEmitter = false;
    bool m_drawReversed = false;
    int m_alphaBirth = 255;
    int m_alphaMiddle = 17;
    int m_alphaDeath = 0;
    std::uint32_t m_lifeMin = 500;
    std::uint32_t m_lifeMax = 2000;
    int m_speedMin = 40;
    int m_speedMax = 120;
    float m_rotationMin = 0.0f;
    float m_rotationMax = 0.0f;
    float m_spinMin = 0.0f;
    float m_spinMax = 2.0f;
    int m_angleMin = 0;
    int m_angleMax = 360;
    float m_scaleBirth = 1.0f;
    float m_scaleDeath = 1.0f;
    bool m_scaleRampOn = true;
    int m_rate = 300;
    ParticleRect m_spawnRect;
    std::uint32_t m_colorBirth = 0;
    std::uint32_t m_colorMiddle = 0;
    std::uint32_t m_colorDeath = 0;
    bool m_colorRampOn = false;
    std::array<Particle, kPoolSize> m_pool{};
    std::array<int, kPoolSize> m_liveList{};
    int m_liveCount = 0;
    std::array<int, kPoolSize> m_freeStack{};
    int m_freeCount = kPoolSize;
    bool m_running = false;
    int m_startTime = -1;
    std::uint32_t m_nextEmission = 0;
    int m_duration = -1;
    int m_blendMode = 0;
    float m_baseRotation = 0.0f;
    bool m_facing = false;
    PointF m_acceleration;
    std::vector<std::uint32_t> m_colorList;
    std::uint32_t m_lastUpdate = 0;
    int m_fixedAnimation = -1;
};
