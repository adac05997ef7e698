/*
 * Drives groups of items through opening and closing movements timed by one shared tween. Load
 * puts the items at the centre and orders their flights, so the centre has to be set before it.
 * Update then steps the current state: the step functions scale the group by the tween's progress
 * and report the end, and the callers choose the next state. Each phase resets the tween as it
 * ends, because the next one takes its start time from an unstarted tween.
 */
#include "game/items/EffectGroups.h"

#include "engine/data/Random.h"

#include <cstddef>

SpringGroup::SpringGroup(EAbstractScene* scene, int count, int durationMs)
    : AniArray(scene, count, false), m_duration(static_cast<float>(durationMs)) {
    m_tween.length = m_duration;
}

bool SpringGroup::Load(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points) {
    AniArray::Load(names, points);
    for (AniItem& item : m_items)
        FlyInFromTheCentre(item);
    return true;
}

void SpringGroup::FlyInFromTheCentre(AniItem& item) {
    // The flight's goal is read from the item itself, whose stored point is not changed by moving
    // the object, so the centre is just a temporary place for the object.
    item.SetScale(0.0f, 0.0f);
    item.PlaceObjectAt(m_centre);
    item.MoveObjectTo(item.GetPosition(), static_cast<int>(m_duration));
}

void SpringGroup::ScaleAll(float scale) {
    for (AniItem& item : m_items)
        item.SetScale(scale, scale);
}

bool SpringGroup::StepAppear(std::uint32_t now) {
    ScaleAll(m_tween.Step(now));
    if (!m_tween.Ended())
        return false;
    m_tween.Reset();
    return true;
}

bool SpringGroup::StepVanish(std::uint32_t now) {
    // This has to be tested before Step, which marks the tween as started; after that the flights
    // are under way and are not ordered again.
    if (!m_tween.Started()) {
        for (AniItem& item : m_items)
            item.MoveObjectTo(m_centre, static_cast<int>(m_duration));
    }
    ScaleAll(1.0f - m_tween.Step(now));
    if (!m_tween.Ended())
        return false;
    m_tween.Reset();
    m_state = kStateRest;
    return true;
}

// At rest nothing is called on the items, so still lines cost no work per frame.
void Lines::Update(std::uint32_t now) {
    if (m_state == kStateAppear) {
        AniArray::Update(now);
        if (StepAppear(now))
            m_state = kStateRest;
    } else if (m_state == kStateVanish) {
        AniArray::Update(now);
        StepVanish(now);
    }
}

void StarRays::AddRay(const std::u16string& name, ItemPoint point) {
    AniItem ray(m_scene, name, point, m_centred);
    FlyInFromTheCentre(ray);
    m_items.push_back(ray);
    ++m_count;
}

void StarRays::Update(std::uint32_t now) {
    AniArray::Update(now);
    switch (m_state) {
    case kStateAppear:
        if (StepAppear(now)) {
            // The tween ends past 1, so the last scale overshoots a little: 510 ms into a 500 ms
            // appearance gives 1.02. The rays stay on screen, so they are set back to exactly 1.
            ScaleAll(1.0f);
            m_state = kStateTwinkle;
        }
        break;
    case kStateTwinkle:
        Twinkle();
        break;
    case kStateVanish:
        StepVanish(now);
        break;
    default:
        break;
    }
}

void StarRays::Twinkle() {
    // The last ray keeps its alpha.
    for (std::size_t i = 0; i + 1 < m_items.size(); ++i) {
        // The loop compares i + 1 with the size because size() - 1 would wrap round on an empty
        // group.
        AniItem& ray = m_items[i];
        if (!ray.IsFading())
            ray.FadeToOver(RandomInt() % 255, static_cast<int>(m_duration / 2.0f));
    }
}

Noise::Noise(EAbstractScene* scene, int count, int durationMs)
    : SpringGroup(scene, count, durationMs), m_offsets(static_cast<std::size_t>(m_count), 0) {}

bool Noise::Load(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points) {
    SpringGroup::Load(names, points);
    // The first swing flips these: even sprites go right first, odd ones left.
    for (std::size_t i = 0; i < m_offsets.size(); ++i)
        m_offsets[i] = i % 2 == 0 ? -kSwing : kSwing;
    return true;
}

void Noise::Update(std::uint32_t now) {
    AniArray::Update(now);
    switch (m_state) {
    case kStateAppear:
        m_busy = true;
        if (StepAppear(now)) {
            m_busy = false;
            m_state = kStateJitter;
        }
        break;
    case kStateJitter:
        Jitter();
        break;
    case kStateVanish:
        m_busy = true;
        if (StepVanish(now))
            m_busy = false;
        break;
    default:
        break;
    }
}

void Noise::Jitter() {
    for (std::size_t i = 0; i < m_items.size() && i < m_offsets.size(); ++i) {
        AniItem& sprite = m_items[i];
        if (sprite.IsMoving())
            continue;
        m_offsets[i] = -m_offsets[i];
        const ItemPoint at = sprite.GetPosition();
        // The target is counted from the item's fixed point, not from where the object now is:
        // with x at 100 an even sprite goes to 110, then 90, then 110 again.
        sprite.MoveObjectTo({at.x + m_offsets[i], at.y}, static_cast<int>(m_duration));
    }
}
