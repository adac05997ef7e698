#pragma once

#include "engine/core/EngineReset.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/AbstractScene.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace templetest {

class ItemScene : public EAbstractScene {
public:
    bool Init() override { return true; }
    void Render(const SpriteHolder&) override {}
    void Update(std::uint32_t) override {}
};

// A headless window and a pack of its own: "item.xml" is a 40 x 20 picture, "odd.xml" a 41 x 21 one,
// "dot.xml" a dim grey
// 10 x 10 square (0xFF202020), "particles/ps_star.xml" a star emitter.
class TempleItemsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    PointF PositionOf(int handle) const { return m_scene.GetAniObject(handle)->GetPosition(); }
    PointF ScaleOf(int handle) const { return m_scene.GetAniObject(handle)->GetScale(); }
    // One frame on black, drawn by the call; the pixels read back.
    platform::gfx::PixelBuffer Frame(const std::function<void(const SpriteHolder&)>& draw);

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder;
    ERenderWindow m_window;
    std::unique_ptr<testsupport::ScopedPack> m_pack;
    ItemScene m_scene;
};

} // namespace templetest
