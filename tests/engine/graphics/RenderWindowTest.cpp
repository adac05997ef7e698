/*
 * Checks how the render window fits a 1024x768 scene into a back buffer of another size and how it
 * turns window coordinates back into scene coordinates. A headless display stands in for the
 * monitor; tests that depend on its size or modes set it before creating the window. The window
 * then takes the mode it can get, makes its mapping from the back buffer's size, and WindowToScene
 * applies the reverse. Later changes of size arrive through ChangeMode or SyncBackBuffer, and the
 * mapping has to follow them.
 */
#include "engine/graphics/RenderWindow.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace {

namespace gfx = platform::gfx;

class RenderWindowTest : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running without a platform.
    void SetUp() override { ASSERT_TRUE(m_platform.Started()); }

    // A fixture member, so it outlives the windows, which are local to the test bodies.
    testsupport::HeadlessPlatform m_platform;
};

// The mapping depends on the back buffer's size only, in every mode: the logical screen scaled
// to fit whole and centred, with bars on the sides left over.
TEST_F(RenderWindowTest, SceneMappingPerBackBufferSize) {
    struct Case {
        int width, height;
        float scale;
        int offsetX, offsetY;
    };
    // The scale is the smaller of width/1024 and height/768. For 1920x1080 these are 1.875 and
    // 1.40625; the scene becomes 1440 wide, which leaves (1920 - 1440) / 2 = 240 on each side.
    const Case cases[] = {
        {1024, 768, 1.0f, 0, 0},
        {1920, 1080, 1.40625f, 240, 0},
        {1680, 1050, 1.3671875f, 140, 0},
        {1366, 768, 1.0f, 171, 0},
        {1280, 1024, 1.25f, 0, 32},             // narrower than 4:3: bars above and below
        {1280, 960, 1.25f, 0, 0},               // exactly 4:3
        {1280, 800, 800.0f / 768.0f, 106, 0},   // 106.67 truncated
        {1100, 1000, 1100.0f / 1024.0f, 0, 87}, // 87.5 truncated
        {800, 600, 0.78125f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ERenderWindow window;
        // The window has not been created: the mapping needs nothing but the two sizes.
        window.UpdateSceneScale(c.width, c.height);
        const SceneMapping& m = window.GetSceneMapping();
        EXPECT_FLOAT_EQ(m.scaleX, c.scale);
        EXPECT_FLOAT_EQ(m.scaleY, c.scale);
        EXPECT_EQ(m.offsetX, c.offsetX);
        EXPECT_EQ(m.offsetY, c.offsetY);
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
    // Subtract the bar, then divide by 1.40625: 960 gives 720 / 1.40625 = 512. Clicks on the bars
    // are not clamped: x = 100 gives -140 / 1.40625 = -99.56, cut towards zero to -99, and x =
    // 1680, just past the picture, gives 1024.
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
    // Releasing a window that is already released has to be harmless.
    window.Release();
}

// Full screen asked at 1024x768 on a desktop without that mode gets the desktop's mode; the
// mapping is made from the size obtained, and a click at each corner of the scaled screen is that
// corner. A size the window system changes later is taken at the next synchronisation.
TEST_F(RenderWindowTest, FullScreenMapsFromTheSizeObtained) {
    gfx::SetHeadlessDisplay(1280, 1024, {{1280, 1024, 32, 60}});
    ERenderWindow window;
    ASSERT_TRUE(window.Create(u"Vorrel", 1024, 768, true));
    EXPECT_EQ(window.GetWidth(), 1024) << "the mode asked for";
    EXPECT_EQ(window.GetBackBufferWidth(), 1280);
    EXPECT_EQ(window.GetBackBufferHeight(), 1024);
    // The scale is 1.25 with bars of 32 above and below, so the last row of the picture is 991:
    // (991 - 32) / 1.25 = 767.2, cut to 767.
    const struct {
        int x, y, sceneX, sceneY;
    } clicks[] = {{0, 32, 0, 0}, {1279, 32, 1023, 0}, {0, 991, 0, 767}, {1279, 991, 1023, 767}, {640, 512, 512, 384}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int x = c.x, y = c.y;
        window.WindowToScene(x, y);
        EXPECT_EQ(x, c.sceneX);
        EXPECT_EQ(y, c.sceneY);
    }

    // Changes the platform window directly, behind the render window's back, as the window system
    // would.
    ASSERT_TRUE(window.GetWindow()->ChangeMode(1920, 1080, true));
    EXPECT_EQ(window.GetBackBufferWidth(), 1280) << "taken at the next synchronisation only";
    window.SyncBackBuffer();
    EXPECT_EQ(window.GetBackBufferWidth(), 1920);
    EXPECT_EQ(window.GetSceneMapping().offsetX, 240);
    EXPECT_EQ(window.GetSceneMapping().offsetY, 0);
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

    // Asking for the mode already in use must keep the same renderer object.
    platform::gfx::Renderer* before = window.GetRenderer();
    EXPECT_TRUE(window.ChangeMode(1024, 768, false));
    EXPECT_EQ(window.GetRenderer(), before);

    // ChangeMode remakes the mapping by itself; no SyncBackBuffer call is needed after it.
    EXPECT_TRUE(window.ChangeMode(1920, 1080, true));
    EXPECT_EQ(window.GetWidth(), 1920);
    // The renderer is fetched anew, because only an unchanged mode was shown to keep the earlier
    // pointer.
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
    // Of the four modes only the 16-bit one goes; the two 1680x1050 entries that differ in refresh
    // rate both count.
    EXPECT_EQ(window.EnumDisplayModes(&modes), 3) << "16-bit modes are left out";
    EXPECT_EQ(modes[0].width, 800);
    EXPECT_EQ(window.EnumDisplayModes(nullptr), 0);
    EXPECT_TRUE(window.IsWideScreenAvailable(nullptr));

    // The widest mode alone decides: 1680/1050 is 1.6 and wide, 1280/1024 is 1.25 and not. With
    // two modes 1920 wide, a last height of 1440 gives 1.33, so the answer is no. An empty list or
    // a height of 0 also gives no.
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
