#include "engine/graphics/RenderWindow.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace {

namespace gfx = platform::gfx;

class RenderWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_platform.Started()); }

    testsupport::HeadlessPlatform m_platform;
};

TEST_F(RenderWindowTest, SceneMappingPerMode) {
    struct Case {
        int width, height;
        bool fullScreen;
        float scale;
        int offsetX;
    };
    const Case cases[] = {
        {1024, 768, false, 1.0f, 0},  {1024, 768, true, 1.0f, 0},           {1920, 1080, true, 1.40625f, 240},
        {1920, 1080, false, 1.0f, 0}, {1280, 1024, true, 4.0f / 3.0f, -42}, {1680, 1050, true, 1.3671875f, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.fullScreen ? " full" : " windowed"));
        ERenderWindow window;
        window.UpdateSceneScale(c.width, c.height, c.fullScreen);
        const SceneMapping& m = window.GetSceneMapping();
        EXPECT_FLOAT_EQ(m.scaleX, c.scale);
        EXPECT_FLOAT_EQ(m.scaleY, c.scale);
        EXPECT_EQ(m.offsetX, c.offsetX);
        EXPECT_EQ(m.offsetY, 0);
    }
}

TEST_F(RenderWindowTest, FullScreenAtDesktopSizeMapsClicksBack) {
    gfx::SetHeadlessDisplay(1920, 1080);
    ERenderWindow window;
    ASSERT_TRUE(window.Create(u"Vorrel", 1920, 1080, true));
    EXPECT_EQ(ERenderWindow::Current(), &window);
    ASSERT_NE(CurrentRenderer(), nullptr);
    EXPECT_EQ(CurrentRenderer()->Width(), 1920);
    EXPECT_EQ(CurrentRenderer()->Height(), 1080);
    EXPECT_TRUE(window.IsFullScreen());
    const struct {
        int x, y, sceneX, sceneY;
    } clicks[] = {{240, 0, 0, 0}, {1680, 1079, 1024, 767}, {960, 540, 512, 384}, {100, 10, -99, 7}};
    for (const auto& c : clicks) {
        int x = c.x, y = c.y;
        window.WindowToScene(x, y);
        EXPECT_EQ(x, c.sceneX) << c.x;
        EXPECT_EQ(y, c.sceneY) << c.y;
    }
    platform::gfx::Rect desktop;
    window.GetDesktopRect(&desktop, true);
    EXPECT_EQ(desktop.right, 1920);
    EXPECT_EQ(desktop.bottom, 1080);
    window.Release();
    EXPECT_EQ(ERenderWindow::Current(), nullptr);
    window.Release();
}

TEST_F(RenderWindowTest, WindowedIsTheIdentityAndChangeModeFollows) {
    ERenderWindow window;
    ASSERT_TRUE(window.Create(u"Vorrel", 1024, 768, false));
    int x = 100, y = 50;
    window.WindowToScene(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    int w = 0, h = 0;
    window.GetWindow()->ClientSize(w, h);
    EXPECT_EQ(w, 1024) << "the client area is exactly the size asked for";
    EXPECT_EQ(h, 768);

    platform::gfx::Renderer* before = window.GetRenderer();
    EXPECT_TRUE(window.ChangeMode(1024, 768, false));
    EXPECT_EQ(window.GetRenderer(), before);

    EXPECT_TRUE(window.ChangeMode(1920, 1080, true));
    EXPECT_EQ(window.GetWidth(), 1920);
    EXPECT_EQ(window.GetRenderer()->Width(), 1920);
    EXPECT_EQ(window.GetSceneMapping().offsetX, 240);
    EXPECT_TRUE(window.ChangeMode(1024, 768, false));
    EXPECT_EQ(window.GetSceneMapping().offsetX, 0);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(window.GetRenderer()->Height(), 768);
}

TEST_F(RenderWindowTest, DisplayModesAndWideScreen) {
    gfx::SetHeadlessDisplay(1680, 1050,
                            {{800, 600, 32, 60}, {1024, 768, 16, 60}, {1680, 1050, 32, 60}, {1680, 1050, 32, 75}});
    ERenderWindow window;
    std::vector<DisplayModeSize> modes;
    EXPECT_EQ(window.EnumDisplayModes(&modes), 3) << "16-bit modes are left out";
    EXPECT_EQ(modes[0].width, 800);
    EXPECT_EQ(window.EnumDisplayModes(nullptr), 0);
    EXPECT_TRUE(window.IsWideScreenAvailable(nullptr));

    const struct {
        std::vector<DisplayModeSize> modes;
        bool wide;
    } cases[] = {
        {{{1024, 768}, {1680, 1050}}, true},
        {{{1280, 1024}, {1024, 768}}, false},
        {{{1920, 1080}, {1920, 1200}}, true},
        {{{1920, 1200}, {1920, 1440}}, false}, // the later of equal widths counts
        {{}, false},
        {{{1600, 0}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window.IsWideScreenAvailable(&c.modes), c.wide);
}

} // namespace
