// Drawing through the headless renderer at 1024x768: anchor, pivot, flip, scale, rotation and
// the scene mapping, checked pixel by pixel and against golden images.
#include "engine/graphics/TextureManager.h"
#include "engine/scene/SceneMath.h"
#include "tests/engine/scene/AniTestObject.h"
#include "tests/engine/scene/SceneTestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace scenetest {
namespace {

namespace gfx = platform::gfx;

// Draws animated objects into an off-screen frame and compares the result with colours and
// rectangles worked out by hand, then compares whole compositions with stored images. The fixture
// stages two pictures, a 32 x 32 image in four colours and a 100 x 50 yellow one, and Sprite turns
// either into a fresh one-frame object. A test changes that object, hands Render a draw callback
// together with a Holder carrying scene scale and offset, and reads pixels from the returned
// buffer. The four different quadrants make flips and rotations visible in single pixels.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;
using engine::kPi;

class AniObjectDraw : public SceneEnvTest {
protected:
    void SetUp() override {
        SceneEnvTest::SetUp();
        AddImage(u"data\\tex\\q.png", QuadrantImage(32));
        AddImage(u"data\\tex\\wide.png", SolidImage(100, 50, kYellow));
        OpenPack();
    }

    // A one-frame object showing the whole texture, at rest on its frame.
    static std::unique_ptr<InspectableAniObject> Sprite(std::u16string_view texture) {
        auto object = std::make_unique<InspectableAniObject>();
        object->AddAnimation();
        // EXPECT_NE and not ASSERT_NE, because the ASSERT macros return without a value, which
        // does not compile in a function that returns an object.
        EXPECT_NE(object->AddTexture(texture, EAniObject::kTexModeDefault), -1);
        object->AddFullFrame(texture);
        object->SetHoldLastFrame(false);
        return object;
    }

    // The alpha byte is masked off, so the opaque black background 0xFF000000 counts as nothing; a
    // black pixel belonging to a picture would be missed as well.
    static int CountNonBlack(const gfx::PixelBuffer& frame) {
        int count = 0;
        for (std::uint32_t pixel : frame.pixels)
            count += (pixel & 0xFFFFFFu) != 0;
        return count;
    }
};

struct PixelExpect {
    int x;
    int y;
    std::uint32_t color;
};

struct PlacementCase {
    const char* name;
    std::function<void(EAniObject&)> setup;
    // The scene mapping is position * scale + offset. With scale 1.5 and offset (40, 10) the
    // anchor (100, 100) lands on (190, 160), and the 32-pixel picture becomes 48 pixels, filling
    // 190 to 237 across and 160 to 207 down.
    float sceneScale;
    int offsetX;
    int offsetY;
    std::vector<PixelExpect> pixels;
};

TEST_F(AniObjectDraw, PlacementPixels) {
    // The quadrant image is 32 x 32: red top-left, green top-right, blue bottom-left, white.
    const PlacementCase cases[] = {
        {"top-left anchor",
         [](EAniObject& o) { o.SetPosition(100, 100); },
         1.0f,
         0,
         0,
         {{100, 100, kRed},
          {131, 100, kGreen},
          {100, 131, kBlue},
          {131, 131, kWhite},
          {99, 100, kBlack},
          {100, 99, kBlack},
          {132, 131, kBlack},
          {131, 132, kBlack}}},
        {"centre anchor",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             // Half of 32 is 16, so the picture runs from 100 - 16 = 84 to 115 in both directions;
             // 83 and 116 are the first pixels outside.
             o.SetOrientation(EAniObject::kOrientCentre);
         },
         1.0f,
         0,
         0,
         {{84, 84, kRed}, {115, 115, kWhite}, {83, 84, kBlack}, {116, 115, kBlack}}},
        {"bottom-centre anchor",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             // The anchor's y is the exclusive bottom edge: the rows run from 100 - 32 = 68 to 99,
             // and row 100 is already background.
             o.SetOrientation(EAniObject::kOrientBottomCentre);
         },
         1.0f,
         0,
         0,
         {{84, 68, kRed}, {115, 99, kWhite}, {115, 100, kBlack}}},
        {"mode 4 is bottom-centre too",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetOrientation(4);
         },
         1.0f,
         0,
         0,
         {{84, 68, kRed}, {115, 99, kWhite}, {115, 100, kBlack}}},
        {"top-centre anchor",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetOrientation(EAniObject::kOrientTopCentre);
         },
         1.0f,
         0,
         0,
         {{84, 100, kRed}, {115, 131, kWhite}, {84, 99, kBlack}}},
        {"unknown mode is top-left",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetOrientation(9);
         },
         1.0f,
         0,
         0,
         {{100, 100, kRed}, {99, 100, kBlack}}},
        {"pivot offset moves the anchor",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             // The pivot is subtracted from the position, 100 - 10 = 90 and 100 - 20 = 80, whereas
             // the animation offset in the next case is added.
             o.SetPivotOffset(10, 20, false);
         },
         1.0f,
         0,
         0,
         {{90, 80, kRed}, {121, 111, kWhite}, {89, 80, kBlack}}},
        {"animation offset",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetAnimationOffsetXY(5, -5);
         },
         1.0f,
         0,
         0,
         {{105, 95, kRed}, {136, 126, kWhite}, {104, 95, kBlack}}},
        {"flip left-right",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             // The flip mirrors the picture within its own rectangle: columns 100 to 131 stay
             // occupied, and 99 and 132 remain black.
             o.SetFlipX(true);
         },
         1.0f,
         0,
         0,
         {{100, 100, kGreen},
          {131, 100, kRed},
          {100, 131, kWhite},
          {131, 131, kBlue},
          {99, 100, kBlack},
          {132, 100, kBlack}}},
        {"flip top-bottom",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetFlipY(true);
         },
         1.0f,
         0,
         0,
         {{100, 100, kBlue}, {100, 131, kRed}, {131, 100, kWhite}, {100, 132, kBlack}}},
        {"scale about the centre",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetOrientation(EAniObject::kOrientCentre);
             // The doubled picture is 64 pixels wide around the anchor, from 68 to 131, with the
             // colours meeting at 100; the samples at 98 and 101 lie on either side of that seam.
             o.SetUniformScale(2);
         },
         1.0f,
         0,
         0,
         {{68, 68, kRed},
          {98, 98, kRed},
          {101, 101, kWhite},
          {131, 131, kWhite},
          {67, 68, kBlack},
          {132, 131, kBlack}}},
        {"pivot follows the scale",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetPivotOffset(10, 10, true);
             // The pivot of 10 is doubled to 20 here, so the left edge is 100 - 20 = 80 and the
             // last pixel is 80 + 64 - 1 = 143.
             o.SetUniformScale(2);
         },
         1.0f,
         0,
         0,
         {{80, 80, kRed}, {143, 143, kWhite}, {79, 80, kBlack}}},
        {"source rectangle",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             // The arguments are left, top, right and bottom, not a width and height: 16 to 32 by
             // 0 to 16 is the 16 x 16 green quadrant, which is drawn starting at the anchor.
             o.SetSourceRect(16, 0, 32, 16);
         },
         1.0f,
         0,
         0,
         {{100, 100, kGreen}, {115, 115, kGreen}, {116, 100, kBlack}, {100, 116, kBlack}}},
        {"half turn about the centre",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetOrientation(EAniObject::kOrientCentre);
             // A half turn swaps opposite corners, so red ends up bottom right and white top left.
             // The sample at (80, 80) lies outside the square from 84 to 115.
             o.SetRotation(kPi);
         },
         1.0f,
         0,
         0,
         {{88, 88, kWhite}, {111, 88, kBlue}, {88, 111, kGreen}, {111, 111, kRed}, {80, 80, kBlack}}},
        {"scene scale and offset",
         [](EAniObject& o) { o.SetPosition(100, 100); },
         1.5f,
         40,
         10,
         {{190, 160, kRed},
          {212, 182, kRed},
          {215, 185, kWhite},
          {237, 207, kWhite},
          {189, 160, kBlack},
          {238, 207, kBlack},
          {237, 208, kBlack}}},
        {"scene scale with a centred, flipped object",
         [](EAniObject& o) {
             o.SetPosition(100, 100);
             o.SetOrientation(EAniObject::kOrientCentre);
             o.SetFlipX(true);
         },
         1.5f,
         40,
         10,
         {{166, 136, kGreen}, {213, 183, kBlue}, {165, 136, kBlack}, {214, 183, kBlack}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = Sprite(u"q.png");
        c.setup(*object);
        const gfx::PixelBuffer frame =
            Render([&](const SpriteHolder& h) { object->Draw(h); }, Holder(c.sceneScale, c.offsetX, c.offsetY));
        ASSERT_EQ(frame.width, 1024);
        for (const PixelExpect& p : c.pixels)
            EXPECT_EQ(frame.At(p.x, p.y), p.color)
                << "at (" << p.x << ", " << p.y << ") " << std::hex << frame.At(p.x, p.y);
    }
}

TEST_F(AniObjectDraw, NothingIsDrawnWithoutSomethingToShow) {
    const struct {
        const char* name;
        std::function<void(InspectableAniObject&)> setup;
    } cases[] = {
        {"drawn", [](InspectableAniObject&) {}},
        {"invisible", [](InspectableAniObject& o) { o.SetVisible(false); }},
        {"alpha 0", [](InspectableAniObject& o) { o.SetColor(0x00FFFFFFu, true); }},
        {"zero x scale", [](InspectableAniObject& o) { o.SetScale(0, 1); }},
        {"zero y scale", [](InspectableAniObject& o) { o.SetScale(1, 0); }},
        {"empty current animation", [](InspectableAniObject& o) { o.AddAnimation(); }},
        {"no current animation", [](InspectableAniObject& o) { o.ForgetCurrentAnimation(); }},
        {"unloaded", [](InspectableAniObject& o) { o.Unload(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = Sprite(u"q.png");
        object->SetPosition(10, 10);
        c.setup(*object);
        const gfx::PixelBuffer frame = Render([&](const SpriteHolder& h) { object->Draw(h); }, Holder());
        // The case named drawn is the control: it proves that the common setup does show its 1024
        // pixels, without which the zeros would prove nothing. The name is turned into a
        // std::string because comparing two const char pointers would compare addresses and not
        // text.
        EXPECT_EQ(CountNonBlack(frame), std::string(c.name) == "drawn" ? 32 * 32 : 0);
    }
    // A frame whose texture was never found, and a holder without renderer.
    InspectableAniObject missing;
    missing.AddAnimation();
    missing.AddFullFrame(u"none.png");
    missing.SetHoldLastFrame(false);
    auto object = Sprite(u"q.png");
    const gfx::PixelBuffer frame = Render(
        [&](const SpriteHolder& h) {
            missing.Draw(h);
            object->Draw(SpriteHolder{});
        },
        Holder());
    EXPECT_EQ(CountNonBlack(frame), 0);
}

TEST_F(AniObjectDraw, AnotherAnimationsFrameLeavesThePlaybackAlone) {
    // Animation 0 the quadrants, animation 1 (the current one) the yellow bar.
    auto object = Sprite(u"q.png");
    object->AddAnimation();
    ASSERT_NE(object->AddTexture(u"wide.png", EAniObject::kTexModeDefault), -1);
    object->AddFullFrame(u"wide.png");
    object->SetPosition(10, 10);
    ASSERT_EQ(object->GetCurrentAnimation(), 1);
    const gfx::PixelBuffer frame =
        Render([&](const SpriteHolder& h) { object->DrawAnimationFrame(h, 0, 0); }, Holder());
    EXPECT_EQ(frame.At(10, 10), kRed);
    EXPECT_EQ(frame.At(41, 41), kWhite);
    // The yellow bar has 5000 pixels of its own, so a count of exactly 1024 means that just the
    // requested frame was drawn.
    EXPECT_EQ(CountNonBlack(frame), 32 * 32);
    EXPECT_EQ(object->GetCurrentAnimation(), 1);
    EXPECT_EQ(object->GetCurrentFrame(), 0);
    const gfx::PixelBuffer own = Render([&](const SpriteHolder& h) { object->Draw(h); }, Holder());
    EXPECT_EQ(own.At(10, 10), kYellow);
    // No such animation or frame: nothing.
    for (const auto& [animation, frameIndex] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{1, 1}, std::pair{1, -1}}) {
        // Copies of the bindings: clang 14 (the fuzz build's compiler) cannot capture them.
        const gfx::PixelBuffer none =
            Render([&, animation = animation, frameIndex = frameIndex](
                       const SpriteHolder& h) { object->DrawAnimationFrame(h, animation, frameIndex); },
                   Holder());
        // The animations are 0 and 1, and animation 1 has a single frame, so the pairs go one past
        // the end and one below zero for both indices.
        EXPECT_EQ(CountNonBlack(none), 0) << animation << " " << frameIndex;
    }
}

TEST_F(AniObjectDraw, ScreenRectangle) {
    const struct {
        const char* name;
        std::function<void(EAniObject&)> setup;
        gfx::Rect rect;
    } cases[] = {
        {"top-left", [](EAniObject& o) { o.SetPosition(10.7f, 20.2f); }, {10, 20, 110, 70}},
        {"centre", [](EAniObject& o) { o.SetOrientation(EAniObject::kOrientCentre); }, {50, 75, 150, 125}},
        {"centre, scaled",
         [](EAniObject& o) {
             o.SetOrientation(EAniObject::kOrientCentre);
             o.SetUniformScale(2);
         },
         {0, 50, 200, 150}},
        {"bottom-centre with pivot",
         [](EAniObject& o) {
             o.SetOrientation(EAniObject::kOrientBottomCentre);
             // Across, half the width and the pivot come off: 100 - 50 - 5 = 45. Down, the full
             // height and the pivot come off: 100 - 50 - 5 = 45 as well.
             o.SetPivotOffset(5, 5, false);
         },
         {45, 45, 145, 95}},
        // The image size counts even when a source rectangle shows less of it.
        {"source rectangle", [](EAniObject& o) { o.SetSourceRect(0, 0, 10, 10); }, {100, 100, 200, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = Sprite(u"wide.png");
        // Set before the case's own setup, so that the top-left case can replace it. Its (10.7,
        // 20.2) loses the fractions and gives left 10 and top 20; right and bottom add the size,
        // 10 + 100 = 110 and 20 + 50 = 70.
        object->SetPosition(100, 100);
        c.setup(*object);
        const gfx::Rect r = object->GetScreenRect();
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
        EXPECT_EQ(object->GetFrameSize().x, 100.0f * object->GetScale().x);
    }
    // Without a frame the last rectangle stays.
    auto object = Sprite(u"wide.png");
    object->SetPosition(1, 2);
    // The result is dropped but the call matters: it stores the rectangle at (1, 2) that is
    // returned below, when there is no frame to compute a new one from.
    object->GetScreenRect();
    object->ForgetCurrentAnimation();
    object->SetPosition(500, 500);
    EXPECT_EQ(object->GetScreenRect().left, 1);
    EXPECT_EQ(object->GetFrameSize().x, 0.0f);
}

// A scene built behind a loading screen adds its frames while their textures wait in the queue;
// once a texture is in, its frames have its size (a piece laid out by frame size would collapse).
TEST_F(AniObjectDraw, AFrameAddedWhileItsTextureWaitsTakesItsSizeOnceTheTextureIsIn) {
    ETextureManager& textures = GlobalTextureManager();
    // Must come before the sprites are built, so that their textures are queued and not loaded at
    // once. AddTexture still has to return a usable slot, since the frames are added right away.
    textures.SetDeferredLoading(true);
    auto whole = Sprite(u"wide.png");
    auto half = std::make_unique<InspectableAniObject>();
    half->AddAnimation();
    const int slot = half->AddTexture(u"wide.png", EAniObject::kTexModeDefault);
    // The region is given in fractions of the texture: 0.5 to 1 of 100 pixels is 50 wide, and 0 to
    // 0.5 of 50 pixels is 25 high.
    half->AddFrame(slot, 0.5f, 0.0f, 1.0f, 0.5f);
    half->SetHoldLastFrame(false);
    EXPECT_EQ(whole->GetFrameSize().x, 0.0f);
    // The pass limit keeps a queue that does not empty from hanging the test; the assertion after
    // the loop reports it.
    for (int pass = 0; pass < 10 && !textures.IsLoadingDone(); ++pass)
        textures.ProcessLoadQueue(0);
    ASSERT_TRUE(textures.IsLoadingDone());
    whole->SetScale(2.0f, 3.0f);
    EXPECT_EQ(whole->GetFrameSize().x, 200.0f);
    EXPECT_EQ(whole->GetFrameSize().y, 150.0f);
    EXPECT_EQ(half->GetFrameSize().x, 50.0f);
    EXPECT_EQ(half->GetFrameSize().y, 25.0f);
}

TEST_F(AniObjectDraw, GoldenCompositions) {
    std::vector<std::unique_ptr<InspectableAniObject>> objects;
    // The returned reference stays valid when the vector grows, because the vector moves the
    // unique_ptrs and not the objects they own.
    auto add = [&](std::u16string_view texture, float x, float y) -> EAniObject& {
        objects.push_back(Sprite(texture));
        objects.back()->SetPosition(x, y);
        return *objects.back();
    };
    add(u"q.png", 40, 40);
    add(u"q.png", 120, 40).SetFlipX(true);
    add(u"q.png", 200, 40).SetFlipY(true);
    {
        EAniObject& o = add(u"q.png", 300, 56);
        o.SetFlipX(true);
        o.SetFlipY(true);
    }
    {
        EAniObject& o = add(u"q.png", 420, 60);
        o.SetOrientation(EAniObject::kOrientCentre);
        o.SetRotation(kPi / 4);
    }
    {
        EAniObject& o = add(u"q.png", 520, 60);
        o.SetOrientation(EAniObject::kOrientBottomCentre);
        o.SetRotation(kPi / 6);
        o.SetUniformScale(1.5f);
    }
    {
        EAniObject& o = add(u"q.png", 620, 60);
        o.SetPivotOffset(16, 16, false);
        o.SetRotation(kPi / 3);
    }
    {
        EAniObject& o = add(u"wide.png", 100, 200);
        o.SetScale(2.0f, 0.5f);
        o.SetColor(0xFF80C0FFu, true);
    }
    {
        EAniObject& o = add(u"wide.png", 300, 200);
        o.SetAlpha(0x80);
        o.SetOrientation(EAniObject::kOrientTopCentre);
    }
    // This one covers 290 to 321 by 190 to 221, while the strip added before it covers 250 to 349
    // by 200 to 249, so rows 190 to 199 lie above the strip. The order of addition is the drawing
    // order; added earlier, this picture would end up beneath the strip.
    add(u"q.png", 290, 190); // drawn over the half-transparent strip
    {
        EAniObject& o = add(u"q.png", 500, 220);
        o.SetOrientation(EAniObject::kOrientCentre);
        o.SetUniformScale(3);
        o.SetFlipX(true);
        o.SetRotation(-kPi / 8);
    }
    auto drawAll = [&](const SpriteHolder& h) {
        for (auto& o : objects)
            o->Draw(h);
    };
    testsupport::ExpectMatchesGolden(Render(drawAll, Holder()), "scene_placement");
    // Scene x 40 lands on 40 * 1.40625 + 240 = 296.25. The frame is 1024 pixels wide, so scene
    // positions from about 558 on fall off its right edge, and the object at 620 does not appear
    // in this image.
    testsupport::ExpectMatchesGolden(Render(drawAll, Holder(1.40625f, 240, 0)), "scene_placement_scaled");
}

} // namespace
} // namespace scenetest
