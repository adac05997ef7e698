/*
 * Adds a particle system to the scene and keeps a typed pointer to it, null when the object is of
 * another kind.
 */
#include "game/items/PSItem.h"

#include "engine/scene/AbstractScene.h"
#include "engine/scene/ParticleSystem2d.h"

bool PSItem::LoadParticles(std::u16string_view name) {
    m_particles = nullptr;
    if (!m_scene)
        return false;
    m_object = m_scene->AddParticleSystem(name);
    m_particles = dynamic_cast<ParticleSystem2d*>(m_scene->GetObject(m_object));
    return m_particles != nullptr;
}
