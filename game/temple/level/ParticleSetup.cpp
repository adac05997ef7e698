/*
 * Loads a particle system into a scene and copies a table of settings onto it, so effects can
 * describe their particles as data. Optional settings are passed on only when present, while blend
 * mode and rate are always written.
 */
#include "game/temple/level/ParticleSetup.h"

#include "engine/scene/ParticleSystem2d.h"

int AddConfiguredParticles(EAbstractScene& scene, const ParticleSetup& setup) {
    const int handle = scene.AddParticleSystem(setup.file);
    auto* system = dynamic_cast<ParticleSystem2d*>(scene.GetObject(handle));
    // The handle goes back even when there is no system to configure, so the caller cannot tell
    // from it that the settings were skipped.
    if (!system)
        return handle;
    system->SetBlendMode(setup.additive ? ParticleSystem2d::kBlendAdditive : 0);
    if (setup.spriteColor)
        system->SetColor(*setup.spriteColor, true);
    for (const std::uint32_t color : setup.colorList)
        system->AddColor(color);
    if (setup.colors[0])
        system->SetColors(*setup.colors[0], *setup.colors[1], *setup.colors[2]);
    // Only the first entry is tested, so a setup that gives one alpha must give all three.
    if (setup.alphas[0])
        system->SetAlphas(*setup.alphas[0], *setup.alphas[1], *setup.alphas[2]);
    // Not optional: a setup that leaves the rate out applies 0.
    system->SetRate(setup.rate);
    if (setup.life)
        system->SetLifeRange(setup.life->first, setup.life->second);
    if (setup.speed)
        system->SetSpeedRange(setup.speed->first, setup.speed->second);
    if (setup.angle)
        system->SetAngleRange(setup.angle->first, setup.angle->second, false);
    if (setup.rotation)
        system->SetRotationRange(setup.rotation->first, setup.rotation->second);
    if (setup.spin)
        system->SetSpinRange(setup.spin->first, setup.spin->second);
    if (setup.scale)
        system->SetScaleRange(setup.scale->first, setup.scale->second);
    if (setup.duration)
        system->SetDuration(*setup.duration);
    if (setup.anchor)
        system->SetOrientation(*setup.anchor);
    if (setup.position)
        system->SetPosition(setup.position->x, setup.position->y);
    return handle;
}
