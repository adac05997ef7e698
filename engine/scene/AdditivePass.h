#pragma once

#include "engine/scene/SpriteHolder.h"
#include "platform/Graphics.h"

// Draws inside its scope add their light to what lies below (the renderer's additive blend), as
// the effects that glow do; the blend mode found is restored on every way out. With no renderer,
// or when not on, it changes nothing.
class ScopedAdditivePass {
public:
    explicit ScopedAdditivePass(const SpriteHolder& holder, bool on = true)
        : m_renderer(on ? holder.renderer : nullptr) {
        if (!m_renderer)
            return;
        m_previous = m_renderer->GetBlendMode();
        m_renderer->SetBlendMode(platform::gfx::BlendMode::Additive);
    }
    ~ScopedAdditivePass() {
        if (m_renderer)
            m_renderer->SetBlendMode(m_previous);
    }
    ScopedAdditivePass(const ScopedAdditivePass&) = delete;
    ScopedAdditivePass& operator=(const ScopedAdditivePass&) = delete;

private:
    platform::gfx::Renderer* m_renderer = nullptr;
    platform::gfx::BlendMode m_previous = platform::gfx::BlendMode::Normal;
};
