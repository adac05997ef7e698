#pragma once

#include "game/items/AniItem.h"

#include <string_view>

class ParticleSystem2d;

// An item whose object is a particle system of the scene (a parameter file such as
// "particles/ps_star.xml"); it has no animation object, and updates and draws through its handle.
class PSItem : public AniItem {
public:
    PSItem(EAbstractScene* scene, int durationMs, bool centred) : AniItem(scene, durationMs, centred) {}

    // False when the file gives no particle system: the item then has none, and its owner skips
    // every particle call on it.
    virtual bool LoadParticles(std::u16string_view name);
    ParticleSystem2d* GetParticleSystem() const { return m_particles; }

private:
    ParticleSystem2d* m_particles = nullptr;
};
