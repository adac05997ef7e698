/*
 * Gives each test a headless window and a small pack of generated pictures, and draws single
 * frames for pixel checks. SetUp opens the window before it creates the pack; TearDown empties the
 * scene while both still exist. Frame hands the caller's drawing the window's own renderer and
 * scene mapping, then copies the pixels back.
 */
#include "tests/game/temple/TempleItemsTestEnv.h"

namespace templetest {

void TempleItemsTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    ASSERT_TRUE(m_window.Create(u"temple item tests", 1024, 768, false));
    m_pack = std::make_unique<testsupport::ScopedPack>(testsupport::PackEntries{
        {u"data\\anim\\item.xml",
         testsupport::Bytes("<animation_set><animation><frame>item.png</frame></animation></animation_set>")},
        {u"data\\tex\\item.png", testsupport::SolidPng(40, 20, 0xFF336699u)},
        {u"data\\anim\\odd.xml",
         testsupport::Bytes("<animation_set><animation><frame>odd.png</frame></animation></animation_set>")},
        {u"data\\tex\\odd.png", testsupport::SolidPng(41, 21, 0xFF336699u)},
        {u"data\\anim\\dot.xml",
         testsupport::Bytes("<animation_set><animation><frame>dot.png</frame></animation></animation_set>")},
        {u"data\\tex\\dot.png", testsupport::SolidPng(10, 10, 0xFF202020u)},
        {u"data\\anim\\particles\\ps_star.xml",
         testsupport::Bytes("<object><object_params><param name=\"sprite_filename\" value=\"particles/star.xml\" "
                            "param=\"\"/></object_params></object>")},
        {u"data\\anim\\particles\\star.xml",
         testsupport::Bytes("<animation_set><animation><frame>star.png</frame></animation></animation_set>")},
        {u"data\\tex\\star.png", testsupport::SolidPng(4, 4, 0xFFFFFFFFu)},
    });
}

void TempleItemsTest::TearDown() {
    // Objects go before the engine reset and the window. The pack is not dropped here; it lasts
    // until the fixture is destroyed.
    m_scene.RemoveAllObjects(true);
    ResetEngineState();
    m_window.Release();
}

platform::gfx::PixelBuffer TempleItemsTest::Frame(const std::function<void(const SpriteHolder&)>& draw) {
    platform::gfx::PixelBuffer frame;
    platform::gfx::Renderer* renderer = m_window.GetRenderer();
    EXPECT_NE(renderer, nullptr);
    // EXPECT_NE records a failure without leaving, so this check keeps a null renderer from being
    // used; the caller then gets an empty frame.
    if (!renderer)
        return frame;
    SpriteHolder holder;
    holder.renderer = renderer;
    holder.mapping = m_window.GetSceneMapping();
    // Blend mode and pixels left by an earlier frame must not carry over into this one.
    renderer->SetBlendMode(platform::gfx::BlendMode::Normal);
    renderer->Clear();
    draw(holder);
    renderer->Present();
    EXPECT_TRUE(renderer->ReadPixels(frame));
    return frame;
}

} // namespace templetest
