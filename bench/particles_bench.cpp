// Ten emitters with full pools of 1000 live particles: one frame of updates (the target is at
// most 1 ms), and one frame of drawing them with the headless software renderer.
#include "engine/core/EngineReset.h"
#include "engine/data/Random.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/support/Drawing.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

namespace gfx = platform::gfx;

constexpr int kEmitters = 10;
constexpr std::uint32_t kFrameMs = 16;

// Emitters placed across the screen, each filled to the whole pool with particles that live
// far longer than the benchmark runs, still emitting (the pool stays full).
std::vector<std::unique_ptr<ParticleSystem2d>> FullEmitters(bool loadSprite, std::uint32_t& now) {
    SeedRandom(42);
    std::vector<std::unique_ptr<ParticleSystem2d>> emitters;
    for (int i = 0; i < kEmitters; ++i) {
        auto emitter = std::make_unique<ParticleSystem2d>();
        if (loadSprite)
            emitter->Load(u"particles/bench.xml");
        emitter->SetPosition(100.0f + 90.0f * static_cast<float>(i), 384.0f);
        emitter->SetLifeRange(100000000, 200000000);
        emitter->SetSpeedRange(5, 30);
        emitter->SetRate(100000);
        emitter->SetGravity(2.0f);
        emitter->SetColors(0xFFFF8000u, 0xFF80FF00u, 0xFF0080FFu);
        emitter->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        emitter->AddColor(0xFFFFFFFFu);
        emitter->Start(-1);
        emitters.push_back(std::move(emitter));
    }
    now = 1000;
    for (int frame = 0; frame < 3; ++frame, now += kFrameMs)
        for (auto& emitter : emitters)
            emitter->Update(now);
    return emitters;
}

void UpdateTenFullEmitters(benchmark::State& state) {
    std::uint32_t now = 0;
    auto emitters = FullEmitters(false, now);
    for (const auto& emitter : emitters)
        if (emitter->GetLiveCount() != ParticleSystem2d::kPoolSize)
            state.SkipWithError("pool not full");
    for (auto _ : state) {
        now += kFrameMs;
        for (auto& emitter : emitters)
            emitter->Update(now);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEmitters * ParticleSystem2d::kPoolSize);
}
BENCHMARK(UpdateTenFullEmitters)->Unit(benchmark::kMicrosecond);

void DrawTenFullEmittersHeadless(benchmark::State& state) {
    testsupport::HeadlessPlatform platform;
    // Drawing itself is timed: every frame is rasterised.
    const testsupport::ScopedHeadlessDrawing immediate(platform::gfx::HeadlessDrawing::Immediate);
    {
        const testsupport::ScopedPack pack(testsupport::PackEntries{
            {u"data\\tex\\bench\\dot.png", testsupport::SolidPng(8, 8, 0xC0FFFFFFu)},
            {u"data\\anim\\bench\\dot.xml",
             testsupport::Bytes("<animation_set><animation><frame>bench/dot.png</frame></animation></animation_set>")},
            {u"data\\anim\\particles\\bench.xml",
             testsupport::Bytes(R"(<object><object_params><param name="sprite_filename" value="bench/dot.xml"/>
</object_params></object>)")},
        });
        ERenderWindow window;
        window.Create(u"bench", 1024, 768, false);

        std::uint32_t now = 0;
        auto emitters = FullEmitters(true, now);
        SpriteHolder holder;
        holder.renderer = window.GetRenderer();
        for (auto _ : state) {
            holder.renderer->Clear();
            for (auto& emitter : emitters)
                emitter->Draw(holder);
            holder.renderer->Present();
        }
        state.SetItemsProcessed(state.iterations() * kEmitters * ParticleSystem2d::kPoolSize);
        emitters.clear();
        // The textures go before the window that made them.
        ResetEngineState();
    }
}
BENCHMARK(DrawTenFullEmittersHeadless)->Unit(benchmark::kMillisecond);

} // namespace
