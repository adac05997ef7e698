// The headless back end keeps draws and rasterises them only when pixels are read: whatever
// happens to the textures in between, the pixels read are those of drawing at once.
#include "platform/Graphics.h"
#include "platform/HeadlessDrawing.h"
#include "platform/src/GraphicsInternal.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace gfx = platform::gfx;

// Runs the same drawing scenarios with immediate, deferred and checked drawing and demands the
// same pixels and the same accepted draws from all three. A scenario draws and reads through Draw
// and Read, which record into an Outcome, and RunScenario gives it a new window for every run. The
// drawing mode is state shared through gfx, so ScopedDrawing saves it, sets the one wanted before
// the window opens and puts the old one back at the end of its scope. Two further tests go by
// counters instead: how many fills were rasterised, and how many reads were checked.
class ScopedDrawing {
public:
    // The old mode is fetched in the initialiser list, before the body sets the new one; the other
    // way round the destructor would restore the new mode.
    explicit ScopedDrawing(gfx::HeadlessDrawing drawing) : m_old(gfx::GetHeadlessDrawing()) {
        gfx::SetHeadlessDrawing(drawing);
    }
    // Runs also when a failed ASSERT returns early from a test, so the mode does not leak into the
    // tests after it.
    ~ScopedDrawing() { gfx::SetHeadlessDrawing(m_old); }
    // A copy would put the old mode back a second time, whenever that copy happened to die.
    ScopedDrawing(const ScopedDrawing&) = delete;
    ScopedDrawing& operator=(const ScopedDrawing&) = delete;

private:
    gfx::HeadlessDrawing m_old;
};

// A picture no two pixels of which are alike, so that any texel out of place shows.
gfx::PixelBuffer Gradient(int w, int h, std::uint32_t seed) {
    gfx::PixelBuffer image;
    image.Resize(w, h);
    // The sum grows by 7 a column and 131 a row, so a picture shifted by one texel either way
    // shows other colours. The seed moves the starting colour: pixel (0, 0) is 0xFF3779B1 for seed
    // 1 and 0xFF6EF362 for seed 2. The mask keeps the low 24 bits, and the alpha is set to opaque.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) =
                0xFF000000u | ((seed * 2654435761u + static_cast<std::uint32_t>(x * 7 + y * 131)) & 0xFFFFFFu);
    return image;
}

// Used for textures of one colour, whose fills the renderer counts in uniformFills, and for the
// black frame that a scenario's last read must differ from.
gfx::PixelBuffer SolidPicture(int w, int h, std::uint32_t color) {
    gfx::PixelBuffer image;
    image.Resize(w, h, color);
    return image;
}

// Sets the texture and the place and leaves the other fields at their defaults. The sprite borrows
// the texture, so the texture must still exist when the sprite is drawn; null is passed on as it
// is.
gfx::SpriteDraw At(const gfx::Texture* texture, float x, float y) {
    gfx::SpriteDraw sprite;
    sprite.texture = texture;
    sprite.translateX = x;
    sprite.translateY = y;
    return sprite;
}

// What a scenario did: its reads, then whether each draw was accepted.
struct Outcome {
    std::vector<gfx::PixelBuffer> reads;
    // Compared as a whole between the modes, so a draw accepted in one and refused in another
    // fails the test even if the pixels agree.
    std::vector<bool> draws;
};

// A scenario runs three times, once for each mode, so it must make its own textures and keep
// nothing between runs. It needs at least one read, and its last read must not be a black frame.
struct Scenario {
    const char* what;
    std::function<void(gfx::Window&, Outcome&)> run;
};

// The frame is stored even if the read failed, so that read number i means the same moment in
// every mode.
void Read(gfx::Window& window, Outcome& outcome) {
    gfx::PixelBuffer frame;
    EXPECT_TRUE(window.GetRenderer().ReadPixels(frame));
    outcome.reads.push_back(std::move(frame));
}

// Records the answer instead of expecting true, since some scenarios make draws that may be
// refused.
void Draw(gfx::Window& window, Outcome& outcome, const gfx::SpriteDraw& sprite) {
    outcome.draws.push_back(window.GetRenderer().DrawSprite(sprite));
}

const Scenario kScenarios[] = {
    {"a texture replaced after it was drawn, then drawn again",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto texture = r.CreateTexture(Gradient(40, 30, 1));
         r.Clear();
         Draw(window, out, At(texture.get(), 10, 10));
         // The first draw must keep the pixels of seed 1 although the texture now holds those of
         // seed 2. The two places overlap in columns 30 to 49 and rows 20 to 39, so the order of
         // the draws shows as well.
         EXPECT_TRUE(texture->Update(Gradient(40, 30, 2)));
         Draw(window, out, At(texture.get(), 30, 20));
         r.Present();
         Read(window, out);
     }},
    {"a static texture locked and written after it was drawn",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto texture = r.CreateTexture(Gradient(16, 16, 3));
         r.Clear();
         Draw(window, out, At(texture.get(), 100, 100));
         std::uint32_t* pixels = nullptr;
         int pitch = 0;
         ASSERT_TRUE(texture->Lock(pixels, pitch));
         for (int i = 0; i < 16 * 16; ++i)
             pixels[i] = 0xFF00FF00u;
         ASSERT_TRUE(texture->Unlock());
         // Covers the corner from (108, 108) to (115, 115) of the first draw, which must show its
         // gradient everywhere else.
         Draw(window, out, At(texture.get(), 108, 108));
         Read(window, out);
     }},
    {"a streaming texture half rewritten after it was drawn (a video frame)",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto texture = r.CreateTexture(24, 24, gfx::TextureAccess::Streaming);
         ASSERT_TRUE(texture->Update(Gradient(24, 24, 4)));
         r.Clear();
         Draw(window, out, At(texture.get(), 0, 0));
         std::uint32_t* pixels = nullptr;
         // The pitch is in bytes and the pointer steps by 32-bit texels, hence the division by 4
         // below: with a pitch of 96, row 2 starts at index 48.
         int pitch = 0;
         ASSERT_TRUE(texture->Lock(pixels, pitch));
         // Only the top rows: the rest keeps what the texture held.
         for (int y = 0; y < 12; ++y)
             for (int x = 0; x < 24; ++x)
                 pixels[y * (pitch / 4) + x] = 0xFFFF00FFu;
         ASSERT_TRUE(texture->Unlock());
         // Stands clear of the first draw, which ends at column 23, so both states of the texture
         // can be seen whole: the old gradient, and the new top half over the old bottom half.
         Draw(window, out, At(texture.get(), 50, 0));
         Read(window, out);
     }},
    {"a video playing over frames: each frame half rewritten after the last was drawn, some frames read",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto video = r.CreateTexture(24, 24, gfx::TextureAccess::Streaming);
         auto still = r.CreateTexture(Gradient(24, 24, 12));
         ASSERT_TRUE(video->Update(Gradient(24, 24, 13)));
         for (int frame = 0; frame < 9; ++frame) {
             r.Clear();
             Draw(window, out, At(video.get(), 10.0f * frame, 0));
             // This texture never changes while the video beside it does, so one frame mixes both
             // kinds.
             Draw(window, out, At(still.get(), 200, 10.0f * frame));
             std::uint32_t* pixels = nullptr;
             int pitch = 0;
             ASSERT_TRUE(video->Lock(pixels, pitch));
             // Even frames rewrite rows 0 to 11 and odd frames rows 12 to 23. The other half must
             // carry over from the frame before, so a rewrite that got lost would still show one
             // frame later.
             for (int y = frame % 2 == 0 ? 0 : 12; y < (frame % 2 == 0 ? 12 : 24); ++y)
                 for (int x = 0; x < 24; ++x)
                     pixels[y * (pitch / 4) + x] = 0xFF000000u | static_cast<std::uint32_t>(frame * 0x1F3A57 + x + y);
             ASSERT_TRUE(video->Unlock());
             // The second draw of the video in this frame, after the rewrite and 40 rows lower:
             // the upper copy must show the old pixels and this one the new.
             Draw(window, out, At(video.get(), 10.0f * frame, 40));
             // Reads frames 2, 5 and 8, three in all. The frames between are cleared away unread,
             // yet their rewrites must still reach the texture.
             if (frame % 3 == 2)
                 Read(window, out);
         }
     }},
    {"a texture destroyed after it was drawn",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto texture = r.CreateTexture(Gradient(20, 20, 5));
         r.Clear();
         gfx::SpriteDraw sprite = At(texture.get(), 5, 5);
         sprite.color = 0x80FFC040u;
         Draw(window, out, sprite);
         // The draw may still be waiting for its pixels here, so it cannot depend on the texture
         // object. From here on sprite.texture dangles, and the sprite must not be drawn again.
         texture.reset();
         Read(window, out);
     }},
    {"frames without a clear build on what was read",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto texture = r.CreateTexture(Gradient(30, 30, 6));
         gfx::SpriteDraw sprite = At(texture.get(), 0, 0);
         // Translucent, so that the second draw blends with the first where they overlap, in
         // columns 15 to 29. A frame begun from black instead of from what was read would differ
         // there.
         sprite.color = 0x60FFFFFFu;
         Draw(window, out, sprite);
         Read(window, out);
         sprite.translateX = 15;
         Draw(window, out, sprite);
         Read(window, out);
         // Nothing was drawn since the last read, so this one must not blend the kept draws in a
         // second time.
         Read(window, out);
     }},
    {"blend modes, one-colour fills and a turned sprite too large for one quad",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto grey = r.CreateTexture(SolidPicture(4, 4, 0xFF404040u));
         auto big = r.CreateTexture(Gradient(2048, 8, 7));
         r.Clear();
         gfx::SpriteDraw overlay = At(grey.get(), 0, 0);
         overlay.scaleX = 100.0f;
         overlay.scaleY = 80.0f;
         overlay.color = 0xA0FFFFFFu;
         Draw(window, out, overlay);
         // The blend mode belongs to the renderer, not to the sprite. It is back to Normal before
         // the read, so a kept draw has to remember the mode it was made under.
         r.SetBlendMode(gfx::BlendMode::Additive);
         Draw(window, out, At(big.get(), -100, 300));
         r.SetBlendMode(gfx::BlendMode::Normal);
         gfx::SpriteDraw turned = At(big.get(), 500, 400);
         // The sprite becomes 2048 * 40 = 81920 pixels long and 8 * 40 = 320 wide.
         turned.scaleX = 40.0f;
         turned.scaleY = 40.0f;
         turned.rotation = std::numbers::pi_v<float> / 7.0f;
         Draw(window, out, turned);
         Draw(window, out, At(grey.get(), 700, 700));
         Read(window, out);
     }},
    {"turned sprites drawn in tiles, one of them only in part (a single texel of it spans too far)",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto big = r.CreateTexture(Gradient(2048, 1024, 10));
         auto green = r.CreateTexture(SolidPicture(2, 2, 0xFF20A040u));
         r.Clear();
         gfx::SpriteDraw sliver = At(green.get(), 0, 0);
         sliver.scaleX = 100.0f;
         sliver.scaleY = 2.0e7f;
         // Half the scaled size, 2 * 100 / 2 and 2 * 2.0e7 / 2, so the sliver turns about its
         // middle, which the translation below puts at (512, 384). One texel of it is 20 million
         // pixels long.
         sliver.centreX = 100.0f;
         sliver.centreY = 2.0e7f;
         sliver.translateX = 512.0f - sliver.centreX;
         sliver.translateY = 384.0f - sliver.centreY;
         sliver.rotation = 0.785f;
         Draw(window, out, sliver);
         gfx::SpriteDraw deep = At(big.get(), 12, 34);
         deep.useSource = true;
         deep.source = {1040, 300, 2040, 1000};
         // Half of the 1000 by 700 source rectangle, so it turns about its own middle.
         deep.centreX = 500.0f;
         deep.centreY = 350.0f;
         deep.rotation = -0.3f;
         Draw(window, out, deep);
         Read(window, out);
     }},
    {"turned sprites whose mapping back to texels nears the edge of the fixed point's reach, or passes it",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto strip = r.CreateTexture(Gradient(8192, 4, 11));
         r.Clear();
         // A long strip shrunk hard along its length and stretched across it, turned: the corners
         // of the footprint round it map back to texels far from the strip, the farther the harder
         // the shrink, and past the reach for the hardest. Where the strip lands moves the footprint
         // within the screen; turned each way, the farthest corner is each of the four.
         for (const float turn : {0.785f, 2.356f, 3.927f, 5.498f})
             for (const std::pair<float, float>& landsAt :
                  {std::pair{150.0f, 120.0f}, {512.0f, 384.0f}, {880.0f, 650.0f}})
                 for (float shrink = 0.01f; shrink < 0.07f; shrink += 0.0015f) {
                     gfx::SpriteDraw sprite = At(strip.get(), 0, 0);
                     sprite.scaleX = shrink;
                     sprite.scaleY = 300.0f;
                     sprite.rotation = turn;
                     // The middle of the 8192 by 4 strip after scaling. Subtracting it from
                     // landsAt puts the middle of the strip exactly there, whatever the shrink.
                     sprite.centreX = 4096.0f * sprite.scaleX;
                     sprite.centreY = 2.0f * sprite.scaleY;
                     sprite.translateX = landsAt.first - sprite.centreX;
                     sprite.translateY = landsAt.second - sprite.centreY;
                     Draw(window, out, sprite);
                 }
         // Some draws must be accepted and some refused, which proves that the range of shrinks
         // crosses the limit. Without this the scenario could pass while staying on one side of
         // it.
         const auto drawn = std::count(out.draws.begin(), out.draws.end(), true);
         EXPECT_GT(drawn, 0);
         EXPECT_LT(drawn, static_cast<std::ptrdiff_t>(out.draws.size()));
         Read(window, out);
     }},
    {"the back buffer changes size between draws",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto texture = r.CreateTexture(Gradient(64, 64, 8));
         r.Clear();
         Draw(window, out, At(texture.get(), 0, 0));
         // The first draw was made for the 1024 by 768 back buffer and may still be waiting when
         // the size changes. What remains of it must be what immediate drawing leaves.
         ASSERT_TRUE(window.ChangeMode(800, 600, false));
         Draw(window, out, At(texture.get(), 32, 32));
         Read(window, out);
     }},
    {"draws that are refused",
     [](gfx::Window& window, Outcome& out) {
         gfx::Renderer& r = window.GetRenderer();
         auto texture = r.CreateTexture(Gradient(8, 8, 9));
         r.Clear();
         gfx::SpriteDraw outside = At(texture.get(), 0, 0);
         outside.useSource = true;
         // Begins at column 8, one past the last column of the 8 texel wide texture, so no texel
         // lies in it.
         outside.source = {8, 0, 16, 8};
         Draw(window, out, outside);
         // The answers to this draw and the one before are not fixed here; the modes only have to
         // agree on them.
         Draw(window, out, At(nullptr, 0, 0));
         // An ordinary draw after the odd ones: the renderer must still work, and the frame must
         // not stay black.
         Draw(window, out, At(texture.get(), 1, 1));
         Read(window, out);
     }},
};

Outcome RunScenario(const Scenario& scenario, gfx::HeadlessDrawing drawing) {
    // Declared before the window, so it is destroyed after it, and the window also closes under
    // the mode it ran in.
    ScopedDrawing scoped(drawing);
    auto window = gfx::Window::Open("deferred", 1024, 768, false);
    Outcome outcome;
    // If the window does not open, the outcome comes back empty, and the caller's check on the
    // number of reads stops the test.
    EXPECT_TRUE(window);
    if (window)
        scenario.run(*window, outcome);
    return outcome;
}

void ExpectSamePixels(const gfx::PixelBuffer& actual, const gfx::PixelBuffer& expected, const std::string& where) {
    // The sizes must match before the loop, which uses one index for both pictures. A failed
    // ASSERT leaves this function only; the caller goes on to the next read.
    ASSERT_EQ(actual.width, expected.width) << where;
    ASSERT_EQ(actual.height, expected.height) << where;
    // Counted and reported once, since a frame of 1024 by 768 could otherwise give 786432
    // failures.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i)
        differing += actual.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0u) << where;
}

TEST(HeadlessDeferredDrawing, ReadsGiveThePixelsOfDrawingAtOnce) {
    testsupport::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Started());
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.what);
        const Outcome immediate = RunScenario(scenario, gfx::HeadlessDrawing::Immediate);
        // Also guards the call to back() below, which is undefined on an empty vector.
        ASSERT_FALSE(immediate.reads.empty());
        // The frames are not blank: the scenario drew something.
        EXPECT_NE(immediate.reads.back().pixels, SolidPicture(1024, 768, 0xFF000000u).pixels);
        // The counters run on from scenario to scenario, so differences are compared. This is
        // taken after the immediate run and covers the two runs that follow.
        const gfx::HeadlessDrawingCheck before = gfx::GetHeadlessDrawingCheck();
        for (const gfx::HeadlessDrawing drawing : {gfx::HeadlessDrawing::Deferred, gfx::HeadlessDrawing::Checked}) {
            const Outcome other = RunScenario(scenario, drawing);
            EXPECT_EQ(other.draws, immediate.draws);
            ASSERT_EQ(other.reads.size(), immediate.reads.size());
            for (std::size_t i = 0; i < other.reads.size(); ++i)
                ExpectSamePixels(other.reads[i], immediate.reads[i], "read " + std::to_string(i));
        }
        const gfx::HeadlessDrawingCheck after = gfx::GetHeadlessDrawingCheck();
        // Both runs below the snapshot read equally often, but the total may rise by one run's
        // reads: those of the checked run. A checked read that went uncounted would fail here.
        EXPECT_EQ(after.reads - before.reads, immediate.reads.size());
        EXPECT_EQ(after.mismatches, before.mismatches);
    }
}

// Frames nobody reads cost no rasterising, turned sprites drawn in tiles or not: only the last of
// these is turned into pixels.
TEST(HeadlessDeferredDrawing, RasterisesOnlyTheFramesThatAreRead) {
    testsupport::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Started());
    struct Case {
        gfx::HeadlessDrawing drawing;
        // The expected uniformFills after ten frames, each with one fill of the grey sprite; the
        // turned sprite has a gradient and does not add to it.
        std::uint64_t rasterised;
    };
    for (const Case c : {Case{gfx::HeadlessDrawing::Deferred, 1}, Case{gfx::HeadlessDrawing::Immediate, 10}}) {
        ScopedDrawing scoped(c.drawing);
        // A new window for each case, as the count is compared with an absolute number and must
        // start from zero.
        auto window = gfx::Window::Open("deferred", 1024, 768, false);
        ASSERT_TRUE(window);
        gfx::Renderer& r = window->GetRenderer();
        auto grey = r.CreateTexture(SolidPicture(4, 4, 0xFF404040u));
        // Turned, from deep inside a large texture: the software renderer fills it in tiles.
        auto big = r.CreateTexture(Gradient(2048, 1024, 11));
        gfx::SpriteDraw sprite = At(grey.get(), 0, 0);
        sprite.scaleX = 50.0f;
        sprite.scaleY = 50.0f;
        gfx::SpriteDraw turned = At(big.get(), 12, 34);
        turned.useSource = true;
        turned.source = {1040, 300, 2040, 1000};
        turned.centreX = 500.0f;
        turned.centreY = 350.0f;
        turned.rotation = 0.3f;
        for (int frame = 0; frame < 10; ++frame) {
            // Clearing is what makes the frame before it needless. Without it every earlier draw
            // would still show in the last frame and have to be rasterised.
            r.Clear();
            sprite.translateX = static_cast<float>(frame);
            EXPECT_TRUE(r.DrawSprite(sprite));
            EXPECT_TRUE(r.DrawSprite(turned));
            r.Present();
        }
        gfx::PixelBuffer pixels;
        ASSERT_TRUE(r.ReadPixels(pixels));
        // In the last frame, number 9, the grey square starts at column 9, so column 8 still has
        // the cleared black. The turned sprite, centred on (512, 384), does not reach this corner.
        EXPECT_EQ(pixels.At(9, 0), 0xFF404040u);
        EXPECT_EQ(pixels.At(8, 0), 0xFF000000u);
        EXPECT_EQ(r.GetImpl()->uniformFills, c.rasterised);
    }
}

// Checking starts with the next draw: a read of pixels drawn before it is not checked, and the
// count says so, so that a golden frame drawn that way cannot pass for one drawn both ways.
TEST(HeadlessDeferredDrawing, ReadsOfPixelsDrawnBeforeCheckingCountAsUnchecked) {
    testsupport::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Started());
    ScopedDrawing scoped(gfx::HeadlessDrawing::Deferred);
    auto window = gfx::Window::Open("deferred", 1024, 768, false);
    ASSERT_TRUE(window);
    gfx::Renderer& r = window->GetRenderer();
    auto texture = r.CreateTexture(Gradient(40, 30, 12));
    r.Clear();
    ASSERT_TRUE(r.DrawSprite(At(texture.get(), 10, 10)));
    // Switches this renderer after its draw was made, so the read below meets pixels that were not
    // drawn both ways.
    gfx::SetHeadlessDrawing(r, gfx::HeadlessDrawing::Checked);
    const gfx::HeadlessDrawingCheck start = gfx::GetHeadlessDrawingCheck();
    gfx::PixelBuffer frame;
    ASSERT_TRUE(r.ReadPixels(frame));
    const gfx::HeadlessDrawingCheck drawnBefore = gfx::GetHeadlessDrawingCheck();
    EXPECT_EQ(drawnBefore.reads - start.reads, 0u);
    EXPECT_EQ(drawnBefore.unchecked - start.unchecked, 1u);
    // A frame drawn in checked drawing is checked.
    r.Clear();
    // The clear before it drops what was drawn unchecked, so this frame consists of checked
    // drawing alone.
    ASSERT_TRUE(r.DrawSprite(At(texture.get(), 20, 20)));
    ASSERT_TRUE(r.ReadPixels(frame));
    const gfx::HeadlessDrawingCheck drawnChecked = gfx::GetHeadlessDrawingCheck();
    EXPECT_EQ(drawnChecked.reads - drawnBefore.reads, 1u);
    EXPECT_EQ(drawnChecked.unchecked, drawnBefore.unchecked);
    // Compared with the first snapshot, so neither of the two reads may have added a mismatch.
    EXPECT_EQ(drawnChecked.mismatches, start.mismatches);
}

} // namespace
