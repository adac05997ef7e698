/*
 * Emits, ages and draws particles from a fixed pool. Each pool index is either on the free stack
 * or in the live list: birth moves it one way, death or a killing stop moves it back. Start arms
 * the emitter, and the first Update after it sets the clock; every Update then emits before it
 * ages. Drawing uses the emitter itself as the brush, giving it each live particle's state in
 * turn.
 */
#include "engine/scene/ParticleSystem2d.h"

#include "engine/scene/AdditivePass.h"

#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::kPi;
using engine::TruncToInt;
using engine::TruncToUnsigned;

int Channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFFu);
}

// Linear blend from one end to the other: Ramp(0, 200, 0.5) is 100. The difference may be
// negative, so falling ramps work too.
int Ramp(int from, int to, float u) {
    return TruncToInt(static_cast<float>(from) + static_cast<float>(to - from) * u);
}

} // namespace

ParticleSystem2d::ParticleSystem2d() {
    for (int i = 0; i < kPoolSize; ++i)
        m_freeStack[static_cast<std::size_t>(i)] = i;
}

ParticleSystem2d::~ParticleSystem2d() {
    ParticleSystem2d::Unload(true);
}

bool ParticleSystem2d::Load(std::u16string_view name) {
    if (!ParseParams(name))
        return false;
    SetOrientation(kOrientCentre);
    return true;
}

bool ParticleSystem2d::OnParam(const std::string& name, const std::string& value, const std::string&) {
    if (name != "sprite_filename")
        return false;
    std::u16string sprite;
    AnsiToWide(value, sprite);
    // A sprite that cannot be loaded leaves the emitter without frames: it draws nothing.
    return EAniObject::Load(sprite);
}

// The index counts within the live list, from 0 to the live count less one, not within the pool.
// Deaths reorder the list, so an index may mean another particle after an Update.
const Particle& ParticleSystem2d::GetLiveParticle(int i) const {
    return m_pool[static_cast<std::size_t>(m_liveList[static_cast<std::size_t>(i)])];
}

// ---- Emission control ----

bool ParticleSystem2d::Start(int durationMs) {
    // Both 0 and -1 skip SetDuration, leaving the stored duration as it was.
    if (durationMs == 0)
        durationMs = -1;
    if (durationMs != -1)
        SetDuration(durationMs);
    m_running = true;
    // The time is not known here, so -1 asks the next Update to start the clock. Particles already
    // alive are kept.
    m_startTime = -1;
    // Draw overwrites the object's rotation for each particle, so the emitter's own rotation is
    // kept apart.
    m_baseRotation = GetRotation();
    return true;
}

void ParticleSystem2d::StopEmitting(bool kill) {
    m_running = false;
    // Without kill only the births end; live particles go on ageing until their lives run out.
    if (!kill)
        return;
    // Give every live index back, so the free stack stays a set of distinct free indices.
    for (int i = 0; i < m_liveCount; ++i)
        m_freeStack[static_cast<std::size_t>(m_freeCount++)] = m_liveList[static_cast<std::size_t>(i)];
    m_liveCount = 0;
}

// ---- Setters ----

void ParticleSystem2d::SetAlphas(int birth, int middle, int death) {
    m_alphaBirth = birth & 0xFF;
    m_alphaMiddle = middle & 0xFF;
    m_alphaDeath = death & 0xFF;
}

void ParticleSystem2d::SetLifeRange(int minimumMs, int maximumMs) {
    m_lifeMin = static_cast<std::uint32_t>(minimumMs);
    m_lifeMax = static_cast<std::uint32_t>(maximumMs);
}

void ParticleSystem2d::SetSpeedRange(int minimum, int maximum) {
    m_speedMin = minimum;
    // Keeps the maximum above the minimum: 50 and 50 become 50 and 51.
    m_speedMax = maximum > minimum ? maximum : minimum + 1;
}

void ParticleSystem2d::SetRotationRange(float minimum, float maximum) {
    m_rotationMin = minimum;
    m_rotationMax = maximum;
}

void ParticleSystem2d::SetSpinRange(float minimum, float maximum) {
    m_spinMin = minimum;
    m_spinMax = maximum;
}

void ParticleSystem2d::SetAngleRange(float minimum, float maximum, bool facing) {
    // Radians come in and whole degrees are stored, so 0 to half of kPi becomes 0 to 90.
    // BirthParticle turns the chosen angle back into radians. An empty or inverted range becomes
    // one degree wide.
    m_angleMin = TruncToInt(minimum / kPi * 180.0f);
    const int top = TruncToInt(maximum / kPi * 180.0f);
    m_angleMax = top > m_angleMin ? top : m_angleMin + 1;
    m_facing = facing;
}

void ParticleSystem2d::SetScaleRange(float birth, float death) {
    m_scaleBirth = birth;
    m_scaleDeath = death;
    // From here on particles take their scale from the ramp instead of from the object.
    m_scaleRampOn = true;
    SetUniformScale(birth);
}

void ParticleSystem2d::SetSpawnRect(ParticleRect& rect) {
    // Negative sizes are also corrected in the caller's rectangle, which is passed by reference.
    rect.width = std::max(rect.width, 0);
    rect.height = std::max(rect.height, 0);
    m_spawnRect = rect;
}

void ParticleSystem2d::SetColors(std::uint32_t birth, std::uint32_t middle, std::uint32_t death) {
    m_colorBirth = birth;
    m_colorMiddle = middle;
    m_colorDeath = death;
    // With the ramp on, every ageing pass recomputes the colour, replacing the one chosen at
    // birth.
    m_colorRampOn = true;
}

int ParticleSystem2d::AddColor(std::uint32_t argb) {
    m_colorList.push_back(argb);
    return static_cast<int>(m_colorList.size()) - 1;
}

void ParticleSystem2d::SetLiveAlpha(std::uint8_t alpha) {
    // Holds until the next ageing pass, which computes alpha from the ramp again.
    for (int i = 0; i < m_liveCount; ++i)
        m_pool[static_cast<std::size_t>(m_liveList[static_cast<std::size_t>(i)])].alpha = alpha;
}

// ---- Simulation ----

void ParticleSystem2d::BirthParticle(std::uint32_t now) {
    // Needs at least one free index and a rate above 0; EmitParticles checks both before calling.
    // The top of the free stack becomes the last live entry, and the two counts change together
    // below.
    const int index = m_freeStack[static_cast<std::size_t>(m_freeCount - 1)];
    m_liveList[static_cast<std::size_t>(m_liveCount)] = index;
    Particle& p = m_pool[static_cast<std::size_t>(index)];

    p.birthTime = now;
    p.birthPoint = GetPosition();
    // Both sizes must be non-zero because each is a divisor here. Otherwise the particle is born
    // at the emitter's position and the rectangle's offset is not used.
    if (m_spawnRect.width != 0 && m_spawnRect.height != 0) {
        p.birthPoint.x += static_cast<float>(m_spawnRect.x + RandomInt() % m_spawnRect.width);
        p.birthPoint.y += static_cast<float>(m_spawnRect.y + RandomInt() % m_spawnRect.height);
    }
    p.position = p.birthPoint;

    // Every life lasts at least a millisecond: the ramps divide by it.
    const float life = static_cast<float>(m_lifeMin) + RandomUnit() * static_cast<float>(m_lifeMax - m_lifeMin);
    p.life = std::max<std::uint32_t>(TruncToUnsigned(life), 1);
    p.speed = TruncToInt(static_cast<float>(m_speedMin) + RandomUnit() * static_cast<float>(m_speedMax - m_speedMin));
    p.initialRotation = m_rotationMin + RandomUnit() * (m_rotationMax - m_rotationMin);
    p.spin = m_spinMin + RandomUnit() * (m_spinMax - m_spinMin);
    p.alpha = m_alphaBirth;
    p.scale = m_scaleRampOn ? m_scaleBirth : GetScale().x;
    p.rotation = 0.0f;

    p.color = GetColor();
    if (!m_colorList.empty())
        p.color = m_colorList[static_cast<std::size_t>(RandomInt()) % m_colorList.size()];

    const int angle =
        TruncToInt(static_cast<float>(m_angleMin) + RandomUnit() * static_cast<float>(m_angleMax - m_angleMin));
    p.direction = static_cast<float>(angle) / 180.0f * kPi;
    // A facing particle takes its direction from its starting rotation, and the random angle above
    // is dropped.
    if (m_facing)
        p.direction = -p.initialRotation;
    p.directionX = std::cos(p.direction);
    p.directionY = std::sin(p.direction);

    if (GetAnimationCount() > 0)
        p.animation = m_fixedAnimation != -1 ? m_fixedAnimation : RandomInt() % GetAnimationCount();

    ++m_liveCount;
    --m_freeCount;
    // Each birth moves the emission time on by one interval, 20 ms at a rate of 50.
    m_nextEmission += 1000u / static_cast<std::uint32_t>(m_rate);
}

void ParticleSystem2d::EmitParticles(std::uint32_t now) {
    if (m_startTime == -1 || !m_running || m_rate <= 0)
        return;
    const auto rate = static_cast<std::uint32_t>(m_rate);
    // The first Update after Start sets m_nextEmission to now, so nothing is born until more than
    // one interval has passed.
    if (now - m_nextEmission <= 1000u / rate)
        return;
    // The births owed since the last update: a rate of 100 over 50 ms gives 5. At a rate of 50
    // over 16 ms the division gives 0, and the minimum of 1 applies because an emission is due.
    std::uint32_t count = rate * (now - m_lastUpdate) / 1000u;
    if (now == m_lastUpdate || count == 0)
        count = 1;
    // Nothing dies inside this loop, so a full pool stays full for the remaining turns.
    for (std::uint32_t i = 0; i < count && m_liveCount < kPoolSize; ++i)
        BirthParticle(now);
}

void ParticleSystem2d::AgeParticles(std::uint32_t now) {
    const PointF emitter = GetPosition();
    for (int i = 0; i < m_liveCount; ++i) {
        const int index = m_liveList[static_cast<std::size_t>(i)];
        Particle& p = m_pool[static_cast<std::size_t>(index)];
        const std::uint32_t age = now - p.birthTime;
        const float seconds = static_cast<float>(age) / 1000.0f;
        const float t = static_cast<float>(age) / static_cast<float>(p.life);

        // Alpha and colour ramp in two halves, birth to middle and middle to death, with u running
        // from 0 to 1 in each. With alphas 0, 200, 0 and a life of 1000 ms, ages 250 and 750 both
        // give u = 0.5 and alpha 100.
        const bool firstHalf = t < 0.5f;
        // A particle past its life dies in this pass; after a long pause of the clock its ramps
        // would otherwise run far past the death values, out of the integers' range.
        const float u = std::min(1.0f, firstHalf ? 2.0f * t : 2.0f * (t - 0.5f));
        const int alphaFrom = firstHalf ? m_alphaBirth : m_alphaMiddle;
        const int alphaTo = firstHalf ? m_alphaMiddle : m_alphaDeath;
        p.alpha = Ramp(alphaFrom, alphaTo, u);
        if (m_colorRampOn) {
            const std::uint32_t from = firstHalf ? m_colorBirth : m_colorMiddle;
            const std::uint32_t to = firstHalf ? m_colorMiddle : m_colorDeath;
            const int r = Ramp(Channel(from, 16), Channel(to, 16), u);
            const int g = Ramp(Channel(from, 8), Channel(to, 8), u);
            const int b = Ramp(Channel(from, 0), Channel(to, 0), u);
            // Packs only red, green and blue; opacity travels separately in p.alpha.
            p.color = static_cast<std::uint32_t>(r * 65536 + g * 256 + b);
        }

        // Relative particles are measured from where the emitter is now and so follow it; the
        // others stay tied to their birth point.
        const PointF origin = m_relativeToEmitter ? emitter : p.birthPoint;
        const float travelled = seconds * static_cast<float>(p.speed);
        const float seconds2 = seconds * seconds;
        // Computed from the age rather than added up, so the path does not depend on how often
        // Update runs. The acceleration term is not halved: speed 100 along x with acceleration 20
        // gives 200 + 80 = 280 after 2 seconds.
        p.position.x = p.directionX * travelled + origin.x + seconds2 * m_acceleration.x;
        p.position.y = p.directionY * travelled + origin.y + seconds2 * m_acceleration.y;
        p.rotation = p.spin * seconds;
        // Scale uses t, one ramp over the whole life, not the two halves.
        p.scale = m_scaleRampOn ? m_scaleBirth + (m_scaleDeath - m_scaleBirth) * t : GetScale().x;

        if (age > p.life) {
            // The last live entry fills the gap, so removal needs no shifting, but the list, and
            // with it the drawing order, no longer follows birth order.
            m_freeStack[static_cast<std::size_t>(m_freeCount)] = index;
            m_liveList[static_cast<std::size_t>(i)] = m_liveList[static_cast<std::size_t>(m_liveCount - 1)];
            --m_liveCount;
            ++m_freeCount;
            // The entry that moved into place i is aged at the next pass.
        }
    }
}

void ParticleSystem2d::Update(std::uint32_t now) {
    EAniObject::Update(now);
    if (m_startTime == -1 && m_running) {
        m_startTime = static_cast<int>(now);
        m_nextEmission = now;
    }
    // Emission needs the previous update's time, so m_lastUpdate changes only at the end. Ageing
    // afterwards gives newborn particles their ramp values and position before they are first
    // drawn.
    EmitParticles(now);
    AgeParticles(now);
    // Also after the run has ended, so a derived StopEmitting hears it at every update.
    if (m_duration != -1 && now - static_cast<std::uint32_t>(m_startTime) > static_cast<std::uint32_t>(m_duration))
        StopEmitting(false);
    m_lastUpdate = now;
}

void ParticleSystem2d::Draw(const SpriteHolder& holder) {
    if (!holder.renderer || m_liveCount == 0 || !IsVisible())
        return;
    // The emitter's position is the origin of later births, so it must survive the loop that moves
    // the object to each particle.
    const PointF saved = GetPosition();
    const ScopedAdditivePass additive(holder, m_blendMode == kBlendAdditive);

    for (int n = 0; n < m_liveCount; ++n) {
        const int i = m_drawReversed ? m_liveCount - 1 - n : n;
        const Particle& p = m_pool[static_cast<std::size_t>(m_liveList[static_cast<std::size_t>(i)])];
        SetPositionVector(p.position);
        // Adds the emitter's rotation at Start, the particle's random starting angle and the spin
        // gathered over its age.
        SetRotation(m_baseRotation + p.initialRotation + p.rotation);
        SetColor(p.color, true);
        SetAlpha(static_cast<std::uint8_t>(p.alpha));
        SetUniformScale(p.scale);
        PlayAnimation(p.animation, -1);
        EAniObject::Draw(holder);
        SetRotation(m_baseRotation);
    }

    SetPositionVector(saved);
}
