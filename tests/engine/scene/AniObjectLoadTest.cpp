// Loading animated objects from the three description forms in a test pack.
#include "engine/graphics/TextureManager.h"
#include "engine/scene/SceneMath.h"
#include "tests/engine/scene/AniTestObject.h"
#include "tests/engine/scene/SceneTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace scenetest {
namespace {

// Each test here puts its description files into the test pack beside the images from SetUp, calls
// OpenPack, and only then loads an object by name and checks its animations, frames and settings.
// Texture slots come from the global texture manager, so a test looks up the expected slot by name
// after the load instead of relying on a fixed number. Object names and texture names are given
// without the data\anim, data\anio or data\tex folder under which the entries are stored.
class AniObjectLoad : public SceneEnvTest {
protected:
    // The images have different sizes on purpose: frame sizes in pixels are derived from the
    // texture size, so 256 x 256 and 64 x 32 make a frame built from the wrong texture show up.
    void SetUp() override {
        SceneEnvTest::SetUp();
        AddImage(u"data\\tex\\t\\a.png", SolidImage(256, 256, 0xFF808080u));
        AddImage(u"data\\tex\\t\\b.png", SolidImage(64, 32, 0xFF204060u));
        // Gives f00.png to f03.png, matching the pattern anim/f%02d.png. The name is built from a
        // single digit, so the loop can't go past 9 as written.
        for (int i = 0; i < 4; ++i)
            AddImage(u"data\\tex\\anim\\f0" + std::u16string(1, char16_t(u'0' + i)) + u".png",
                     SolidImage(4, 4, 0xFF000000u | (0x40u * static_cast<std::uint32_t>(i))));
        AddImage(u"data\\tex\\t\\g1.png", SolidImage(8, 8, 0xFFFF0000u));
        AddImage(u"data\\tex\\t\\g2.png", SolidImage(8, 8, 0xFF00FF00u));
    }

    // Gives -1 for a name the manager doesn't hold. Two failed lookups therefore compare equal,
    // which is why some tests also check that a slot is not -1.
    static int Slot(std::u16string_view name) { return GlobalTextureManager().FindTexture(name); }
};

TEST_F(AniObjectLoad, XmlFormAppliesAttributesAndBuildsOnlyFilledAnimations) {
    // The middle animation has an offset but no frames, while the others use single frames and a
    // numbered series, so one document covers both ways to fill an animation and the case that
    // fills none.
    AddText(u"data\\anim\\obj.xml", R"(<?xml version="1.0"?>
<animation_set speed_fps="24" visible="false" orientation="1" position_x="10.5" position_y="20"
               offset_orientation_x="3" offset_orientation_y="4" scale="2" angle="90" color="FF102030">
  <animation offset_x="5" offset_y="6">
    <frame>t/a.png</frame>
    <frame tex_mode="0">t/b.png</frame>
  </animation>
  <animation offset_x="9"/>
  <animation offset_x="1" offset_y="2">
    <frame_set start_index="0" count="4">anim/f%02d.png</frame_set>
  </animation>
</animation_set>)");
    OpenPack();

    InspectableAniObject object;
    ASSERT_TRUE(object.Load(u"obj.xml"));
    const auto& animations = object.Animations();
    ASSERT_EQ(animations.size(), 2u);

    ASSERT_EQ(animations[0].frames.size(), 2u);
    const AniFrame& a = animations[0].frames[0];
    EXPECT_EQ(a.texture, Slot(u"t/a.png"));
    // Without this check the comparison above would also pass if the texture had failed to load,
    // since both sides would be -1.
    EXPECT_NE(a.texture, -1);
    EXPECT_EQ(a.right, 1.0f);
    EXPECT_EQ(a.bottom, 1.0f);
    EXPECT_EQ(a.width, 256);
    EXPECT_EQ(a.height, 256);
    // A full frame takes its size from its own texture, here 64 x 32, not from the first frame of
    // the animation.
    EXPECT_EQ(animations[0].frames[1].width, 64);
    EXPECT_EQ(animations[0].frames[1].height, 32);
    EXPECT_EQ(animations[0].offset.x, 5.0f);
    EXPECT_EQ(animations[0].offset.y, 6.0f);

    // The empty element adds nothing, so the third element is animation 1.
    ASSERT_EQ(animations[1].frames.size(), 4u);
    // start_index 0 and count 4 put 0, 1, 2 and 3 through %02d, giving f00 to f03 in that order.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(animations[1].frames[i].texture, Slot(u"anim/f0" + std::u16string(1, char16_t(u'0' + i)) + u".png"));
    EXPECT_EQ(animations[1].offset.x, 1.0f);
    EXPECT_EQ(animations[1].offset.y, 2.0f);

    EXPECT_EQ(object.GetFps(), 24.0f);
    EXPECT_FALSE(object.IsVisible());
    EXPECT_EQ(object.GetOrientation(), 1);
    EXPECT_EQ(object.GetPosition().x, 10.5f);
    EXPECT_EQ(object.GetPosition().y, 20.0f);
    EXPECT_EQ(object.PivotOffset().x, 3.0f);
    EXPECT_EQ(object.PivotOffset().y, 4.0f);
    // The single scale attribute sets both axes.
    EXPECT_EQ(object.GetScale().x, 2.0f);
    EXPECT_EQ(object.GetScale().y, 2.0f);
    // The attribute is in degrees and the object keeps radians: 90 * pi / 180 is pi / 2.
    EXPECT_FLOAT_EQ(object.GetRotation(), engine::kPi / 2.0f);
    EXPECT_EQ(object.GetColor(), 0xFF102030u);
    // With no play_animation attribute the first animation and frame are selected, but playback
    // does not start.
    EXPECT_EQ(object.GetCurrentAnimation(), 0);
    EXPECT_EQ(object.GetCurrentFrame(), 0);
    EXPECT_FALSE(object.IsPlaying());
    // Two single frames plus four from the series; the object lists the textures it loaded for
    // them.
    EXPECT_EQ(object.Textures().size(), 6u);
}

TEST_F(AniObjectLoad, XmlColourAndPlayAnimationAttributes) {
    struct Case {
        const char* attributes;
        std::uint32_t color;
        bool playing;
        int animation;
    };
    // A value that can't be read as hex leaves the default opaque white. Digits are accepted in
    // either case. A play_animation of -1 starts nothing and leaves animation 0 selected.
    const Case cases[] = {
        {R"(color="FF00FF00")", 0xFF00FF00u, false, 0},
        {R"(color="ff00ff00")", 0xFF00FF00u, false, 0},
        // Six digits are the whole value: alpha 0.
        {R"(color="00FF00")", 0x0000FF00u, false, 0},
        {R"(color="nothex")", 0xFFFFFFFFu, false, 0},
        {R"(play_animation="1")", 0xFFFFFFFFu, true, 1},
        {R"(play_animation="-1")", 0xFFFFFFFFu, false, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Two animations are needed so that play_animation="1" names an existing one. They differ
        // in frame count, one against two.
        const std::string xml = std::string("<animation_set ") + cases[i].attributes +
                                "><animation><frame>t/a.png</frame></animation>"
                                "<animation><frame>t/b.png</frame><frame>t/a.png</frame></animation></animation_set>";
        // The case index becomes the file name, c0.xml to c5.xml, as one character; more than ten
        // cases would need another way to form it.
        AddText(u"data\\anim\\c" + std::u16string(1, char16_t(u'0' + i)) + u".xml", xml);
    }
    OpenPack();
    // A second loop is needed because the pack is filled completely before it is opened.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].attributes);
        EAniObject object;
        ASSERT_TRUE(object.Load(u"c" + std::u16string(1, char16_t(u'0' + i)) + u".xml"));
        EXPECT_EQ(object.GetColor(), cases[i].color);
        EXPECT_EQ(object.IsPlaying(), cases[i].playing);
        EXPECT_EQ(object.GetCurrentAnimation(), cases[i].animation);
        EXPECT_EQ(object.GetCurrentFrame(), 0);
        // Playback started by the attribute has loop count -1; for the other cases the count is
        // left unchecked.
        if (cases[i].playing) {
            EXPECT_EQ(object.GetLoopCount(), -1);
        }
    }
}

TEST_F(AniObjectLoad, GreyFrameSetAddsSuffixedTextures) {
    // start_index 1 with count 2 expands to g1.png and g2.png: the count is a number of frames,
    // not the last index.
    AddText(u"data\\anim\\grey.xml", R"(<animation_set><animation>
        <frame_set tex_mode="3" start_index="1" count="2">t/g%d.png</frame_set>
    </animation></animation_set>)");
    OpenPack();
    InspectableAniObject object;
    ASSERT_TRUE(object.Load(u"grey.xml"));
    ASSERT_EQ(object.Animations().size(), 1u);
    const auto& frames = object.Animations()[0].frames;
    ASSERT_EQ(frames.size(), 2u);
    // Checked first so that the equality below can't be satisfied by two values of -1.
    EXPECT_NE(Slot(u"t/g1.png_BW"), -1);
    EXPECT_EQ(frames[0].texture, Slot(u"t/g1.png_BW"));
    EXPECT_EQ(frames[1].texture, Slot(u"t/g2.png_BW"));
    // The grey texture is registered only under the suffixed name, so a later lookup of the plain
    // name does not find the grey one by mistake.
    EXPECT_EQ(Slot(u"t/g1.png"), -1);
}

TEST_F(AniObjectLoad, XmlFailuresAndDegenerateDocuments) {
    // The result and the number of animations are separate because they don't go together: a
    // failed load can leave an animation behind, and a successful one can have none.
    struct Case {
        const char16_t* name;
        const char* xml; // null: not in the pack
        bool result;
        std::size_t animations;
    };
    // A frame that can't be built makes the load fail, yet its animation is already in the object,
    // hence the count of 1. Malformed XML and a document without animation_set still load, as an
    // object with no animations.
    const Case cases[] = {
        {u"missing.xml", nullptr, false, 0},
        {u"badtex.xml", "<animation_set><animation><frame>t/none.png</frame></animation></animation_set>", false, 1},
        // A pattern from content is never a printf format.
        {u"badpattern.xml",
         "<animation_set><animation><frame_set count=\"2\">anim/f%s%d.png</frame_set></animation></animation_set>",
         false, 1},
        {u"negcount.xml",
         "<animation_set><animation><frame_set count=\"-1\">anim/f%02d.png</frame_set></animation></animation_set>",
         false, 1},
        {u"broken.xml", "<animation_set><animation>", true, 0},
        {u"noset.xml", "<other><animation><frame>t/a.png</frame></animation></other>", true, 0},
    };
    // Entries with null text are left out, so loading missing.xml really meets an absent file.
    for (const Case& c : cases)
        if (c.xml)
            AddText(u"data\\anim\\" + std::u16string(c.name), c.xml);
    OpenPack();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xml ? c.xml : "missing"));
        InspectableAniObject object;
        EXPECT_EQ(object.Load(c.name), c.result);
        EXPECT_EQ(object.Animations().size(), c.animations);
    }
}

// Only the exact lower-case ending .xml selects the XML form under data\anim. Other names,
// hero.XML included, are read as a list under data\anio.
TEST_F(AniObjectLoad, NameEndingChoosesTheForm) {
    // The three files would build 1, 2 and 3 animations, so the count alone tells which one was
    // read.
    AddText(u"data\\anim\\hero.xml", "<animation_set><animation><frame>t/a.png</frame></animation></animation_set>");
    AddText(u"data\\anio\\hero", "AddAnimation one.txt\r\nAddAnimation one.txt\r\n");
    AddText(u"data\\anio\\hero.XML", "AddAnimation one.txt\r\nAddAnimation one.txt\r\nAddAnimation one.txt\r\n");
    AddText(u"data\\anim\\one.txt", "AddTexture t/a.png\r\nAddFullFrame t/a.png\r\n");
    OpenPack();
    const struct {
        const char16_t* name;
        int animations;
    } cases[] = {{u"hero.xml", 1}, {u"hero", 2}, {u"hero.XML", 3}};
    for (const auto& c : cases) {
        EAniObject object;
        ASSERT_TRUE(object.Load(c.name));
        EXPECT_EQ(object.GetAnimationCount(), c.animations);
        EXPECT_EQ(object.GetCurrentAnimation(), 0);
        EXPECT_EQ(object.GetFrameCount(), 1);
    }
}

TEST_F(AniObjectLoad, ListFormRunsScriptsInEightBitAndUtf16) {
    // Besides valid statements, the script holds a comment, a double space between words, an
    // unknown word, an empty line and two lines with too few numbers. None of these may stop the
    // statements that follow.
    const char* walk = "// frames of the walk\r\n"
                       "SetSpeedAnimation 20\r\n"
                       "AddTexture t/a.png\r\n"
                       "AddTexture  t/b.png\r\n"
                       "AddFullFrame t/a.png\r\n"
                       "AddManualFrameUV t/b.png 0 0 0.5 0.25\r\n"
                       "AddManualFrameWH t/a.png 10 -5 300 2000\r\n"
                       "AddManualFrameWH t/a.png 10 5 20\r\n"
                       "AddCrossFrame t/b.png 4 2\r\n"
                       "AddArrayTextures anim/f%02d.png 0 4\r\n"
                       "AddArrayFullFrames anim/f%02d.png 1 2 2\r\n"
                       "AddFullFrame t/none.png\r\n"
                       "SetOffset 7 8\r\n"
                       "SetScale 0.5 0.25\r\n"
                       "SetOrientation 2\r\n"
                       "SetFlipLeftRight 1\r\n"
                       "Unknown 1 2 3\r\n"
                       "\r\n"
                       "SetScale 3\r\n";
    AddText(u"data\\anim\\walk.txt", walk);
    // The second script is UTF-16, so one list mixes both encodings and the encoding has to be
    // determined for each file.
    AddEntry(u"data\\anim\\idle.txt",
             Utf16Script(u"AddTexture t/b.png\r\nAddFullFrame t/b.png\r\nSetOffset -1 -2\r\nSetSpeedAnimation 6\r\n"));
    // The list has its own comment and an unknown word; only the two AddAnimation lines may create
    // animations.
    AddText(u"data\\anio\\hero", "// hero\r\nAddAnimation walk.txt\r\nSomethingElse x\r\nAddAnimation idle.txt\r\n");
    OpenPack();

    InspectableAniObject object;
    ASSERT_TRUE(object.Load(u"hero"));
    const auto& animations = object.Animations();
    ASSERT_EQ(animations.size(), 2u);

    const auto& walkFrames = animations[0].frames;
    // full, UV, WH, 8 cross, 2 numbered, one without texture
    ASSERT_EQ(walkFrames.size(), 14u);
    EXPECT_EQ(walkFrames[0].texture, Slot(u"t/a.png"));
    EXPECT_EQ(walkFrames[1].texture, Slot(u"t/b.png"));
    EXPECT_EQ(walkFrames[1].right, 0.5f);
    EXPECT_EQ(walkFrames[1].bottom, 0.25f);
    // The size follows from the coordinates and the 64 x 32 texture: 0.5 * 64 is 32 and 0.25 * 32
    // is 8.
    EXPECT_EQ(walkFrames[1].width, 32);
    EXPECT_EQ(walkFrames[1].height, 8);
    // Clamped to the 256 x 256 surface.
    EXPECT_FLOAT_EQ(walkFrames[2].left, 10.0f / 256.0f);
    EXPECT_EQ(walkFrames[2].top, 0.0f);
    EXPECT_EQ(walkFrames[2].right, 1.0f);
    EXPECT_EQ(walkFrames[2].bottom, 1.0f);
    // The frame starts at x 10 and its width of 300 passes the right edge, so 256 - 10 = 246
    // remain. Vertically, -5 is raised to 0 and the bottom is cut at 256.
    EXPECT_EQ(walkFrames[2].width, 246);
    EXPECT_EQ(walkFrames[2].height, 256);
    // The cross frames: top row left to right first.
    const float cross[8][4] = {{0, 0, 0.25f, 0.5f},    {0.25f, 0, 0.5f, 0.5f}, {0.5f, 0, 0.75f, 0.5f},
                               {0.75f, 0, 1, 0.5f},    {0, 0.5f, 0.25f, 1},    {0.25f, 0.5f, 0.5f, 1},
                               {0.5f, 0.5f, 0.75f, 1}, {0.75f, 0.5f, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        const AniFrame& f = walkFrames[3 + i];
        EXPECT_EQ(f.texture, Slot(u"t/b.png"));
        EXPECT_EQ(f.left, cross[i][0]) << i;
        EXPECT_EQ(f.top, cross[i][1]) << i;
        EXPECT_EQ(f.right, cross[i][2]) << i;
        EXPECT_EQ(f.bottom, cross[i][3]) << i;
        EXPECT_EQ(f.width, 16);
        EXPECT_EQ(f.height, 16);
    }
    // Start 1, count 2 and step 2 give the numbers 1 and 3, so f02 is left out.
    EXPECT_EQ(walkFrames[11].texture, Slot(u"anim/f01.png"));
    EXPECT_EQ(walkFrames[12].texture, Slot(u"anim/f03.png"));
    // A full frame whose texture was not loaded is kept with slot -1, so the frames keep their
    // positions and the load still succeeds.
    EXPECT_EQ(walkFrames[13].texture, -1);
    EXPECT_EQ(animations[0].offset.x, 7.0f);
    EXPECT_EQ(animations[0].offset.y, 8.0f);

    ASSERT_EQ(animations[1].frames.size(), 1u);
    EXPECT_EQ(animations[1].frames[0].texture, Slot(u"t/b.png"));
    // The offset belongs to the animation whose script sets it, so the two scripts don't overwrite
    // each other, unlike the whole-object settings below.
    EXPECT_EQ(animations[1].offset.x, -1.0f);
    EXPECT_EQ(animations[1].offset.y, -2.0f);

    // Whole-object settings: the last one read wins; the short SetScale line is skipped.
    EXPECT_EQ(object.GetFps(), 6.0f);
    EXPECT_EQ(object.GetScale().x, 0.5f);
    EXPECT_EQ(object.GetScale().y, 0.25f);
    EXPECT_EQ(object.GetOrientation(), 2);
    EXPECT_TRUE(object.GetFlipX());
    EXPECT_EQ(object.GetCurrentAnimation(), 0);
    EXPECT_EQ(object.GetCurrentFrame(), 0);
    // Every AddTexture holds one reference: a, b, four numbered, and b again.
    EXPECT_EQ(object.Textures().size(), 7u);
    // Both scripts add b.png, and each AddTexture counts, even though it is the same object and
    // the same slot.
    EXPECT_EQ(GlobalTextureManager().GetTextureInfo(Slot(u"t/b.png")).referenceCount, 2);
    // Unloading has to give back both references; releasing a repeated slot only once would leave
    // b.png loaded.
    object.Unload(true);
    EXPECT_EQ(GlobalTextureManager().GetTextureInfo(Slot(u"t/b.png")).texture, nullptr);
}

TEST_F(AniObjectLoad, ScriptFailuresAndIgnoredResults) {
    struct Case {
        const char* script;
        bool result;
        // Read only when the load is expected to succeed; for a failing script the number is not
        // checked.
        int frames;
    };
    // A failed AddTexture, whether from an absent image or an unsupported mode, fails the whole
    // load. Failed array statements don't, so later lines still run. The last script has too few
    // numbers on both lines and so adds no frames.
    const Case cases[] = {
        // Any other word keeps mode 0.
        {"SetTextureMode plain\r\nAddTexture t/a.png\r\nAddFullFrame t/a.png\r\n", true, 1},
        {"SetTextureMode color256_and_alpha\r\nAddTexture t/a.png\r\nAddFullFrame t/a.png\r\n", false, 0},
        {"AddTexture t/none.png\r\nAddFullFrame t/a.png\r\n", false, 0},
        // Array and folder results are ignored; a refused pattern adds nothing.
        {"AddArrayTextures anim/f%n.png 0 2\r\nAddArrayFullFrames anim/f%s.png 0 2\r\nAddFullFrame t/a.png\r\n", true,
         1},
        {"AddArrayTextures t/none%d.png 0 2\r\nAddTexture t/a.png\r\nAddFullFrame t/a.png\r\n", true, 1},
        {"AddArrayFullFrames anim/f%02d.png 0\r\nAddCrossFrame t/a.png 2\r\n", true, 0},
    };
    std::string list;
    // Each script needs a list of its own, since a script is reached only through an AddAnimation
    // line: list l0 runs s0.txt, and so on.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(i);
        AddText(u"data\\anim\\s" + std::u16string(n.begin(), n.end()) + u".txt", cases[i].script);
        AddText(u"data\\anio\\l" + std::u16string(n.begin(), n.end()), "AddAnimation s" + n + ".txt\r\n");
    }
    // This list exists but names a script that doesn't, which is a different failure from the
    // absent list nolist below.
    AddText(u"data\\anio\\absent", "AddAnimation absent.txt\r\n");
    OpenPack();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].script);
        const std::string n = std::to_string(i);
        EAniObject object;
        EXPECT_EQ(object.Load(u"l" + std::u16string(n.begin(), n.end())), cases[i].result);
        if (cases[i].result) {
            EXPECT_EQ(object.GetFrameCount(), cases[i].frames);
        }
    }
    EAniObject missingList;
    EXPECT_FALSE(missingList.Load(u"nolist"));
    EAniObject missingScript;
    EXPECT_FALSE(missingScript.Load(u"absent"));
}

// Numbers that once exhausted memory, ran for ever, overflowed or turned NaN into an int: each
// statement is refused with one warning and the rest of the script goes on.
TEST_F(AniObjectLoad, AbsurdNumbersInScriptsAreRefusedWithOneWarningEach) {
    struct Case {
        const char* script;
        int frames; // t/a.png's full frame after the statement, plus what the statement adds
        // A null warning marks the case that must be accepted without any output.
        const char* warning;
    };
    // Cross frames are limited by the pixels: 65 columns don't fit a width of 64, while 64 x 32
    // gives one pixel per frame and is allowed, adding 2048. For numbered series the last number
    // matters too: 2147483000 + 999 passes the largest int, 2147483647, and so does the second
    // number after 2147483647 itself.
    const Case cases[] = {
        {"AddCrossFrame t/a.png 60000 60000", 1, "AddCrossFrame t/a.png 60000 60000: more frames than the texture"},
        {"AddTexture t/b.png\r\nAddCrossFrame t/b.png 65 2", 1, "AddCrossFrame t/b.png 65 2: more frames"},
        {"AddCrossFrame t/none.png 9000 1", 1, "AddCrossFrame t/none.png 9000 1: more frames"},
        {"AddTexture t/b.png\r\nAddCrossFrame t/b.png 64 32", 1 + 64 * 32, nullptr},
        {"AddArrayFullFrames a%d 0 2000000000", 1, "numbered frames from 0, 2000000000 of them"},
        {"AddArrayFullFrames a%d 2147483000 1000 1", 1, "numbered frames from 2147483000"},
        {"AddArrayFullFrames a%d 0 3 -2147483647", 1, "in steps of -2147483647"},
        {"AddArrayTextures anim/f%02d.png 2147483647 2", 1, "numbered frames from 2147483647, 2 of them"},
        {"AddManualFrameUV t/a.png nan 0 1 1", 1, "nan is not a usable number"},
        {"AddManualFrameWH t/a.png 0 0 inf 1", 1, "inf is not a usable number"},
        {"SetScale 1e30 nan", 1, "nan is not a usable number"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(i);
        AddText(u"data\\anim\\n" + std::u16string(n.begin(), n.end()) + u".txt",
                std::string("AddTexture t/a.png\r\nAddFullFrame t/a.png\r\n") + cases[i].script + "\r\n");
        AddText(u"data\\anio\\n" + std::u16string(n.begin(), n.end()), "AddAnimation n" + n + ".txt\r\n");
    }
    OpenPack();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].script);
        const std::string n = std::to_string(i);
        InspectableAniObject object;
        // Captured around each load separately so that warnings from one case aren't counted in
        // the next.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(object.Load(u"n" + std::u16string(n.begin(), n.end())));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(object.GetFrameCount(), cases[i].frames);
        // Each warning ends in one newline, so counting newlines counts warnings.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), cases[i].warning ? 1 : 0) << err;
        if (cases[i].warning) {
            // The message must name the script with the bad statement, not the list that ran it.
            EXPECT_NE(err.find("data\\anim\\n" + n + ".txt: "), std::string::npos) << err;
            EXPECT_NE(err.find(cases[i].warning), std::string::npos) << err;
        }
        // For the SetScale case this shows that a line is refused as a whole: 1e30 comes before
        // nan but is not applied on its own.
        EXPECT_EQ(object.GetScale().x, 1.0f);
    }
}

TEST_F(AniObjectLoad, AbsurdNumbersInXmlAreRefusedOrClamped) {
    AddText(u"data\\anim\\series.xml",
            "<animation_set><animation><frame_set count=\"2000000000\">anim/f%02d.png</frame_set></animation>"
            "</animation_set>");
    AddText(u"data\\anim\\values.xml", "<animation_set angle=\"nan\" scale=\"inf\" position_x=\"1e39\">"
                                       "<animation><frame>t/a.png</frame></animation></animation_set>");
    OpenPack();

    EAniObject series;
    testing::internal::CaptureStderr();
    // Unlike the array statements of a script, a refused series in XML fails the load.
    EXPECT_FALSE(series.Load(u"series.xml"));
    std::string err = testing::internal::GetCapturedStderr();
    // The document gives only a count, so the start of 0 and step of 1 in the message are the
    // defaults.
    EXPECT_EQ(err, "warning: data\\anim\\series.xml: numbered frames from 0, 2000000000 of them in steps of 1: "
                   "more than 65536 frames or numbers beyond int\n");

    EAniObject values;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(values.Load(u"values.xml"));
    err = testing::internal::GetCapturedStderr();
    // The warnings come in the order in which the loader reads the attributes, not the order in
    // the document, where angle is first. The comparison is exact, so reordering those reads
    // changes this result.
    EXPECT_EQ(err, "warning: data\\anim\\values.xml: position_x=\"1e39\" is not a usable number\n"
                   "warning: data\\anim\\values.xml: scale=\"inf\" is not a usable number\n"
                   "warning: data\\anim\\values.xml: angle=\"nan\" is not a usable number\n");
    EXPECT_EQ(values.GetRotation(), 0.0f);
    EXPECT_EQ(values.GetScale().x, 1.0f);
    // Beyond float, like inf: the default stays.
    EXPECT_EQ(values.GetPosition().x, 0.0f);
    // Refused attributes keep their defaults and don't prevent the frames from being built.
    EXPECT_EQ(values.GetFrameCount(), 1);
}

// The whole folder is added by one statement, subfolders included, in a fixed order that doesn't
// depend on the order in which the entries were put into the pack.
TEST_F(AniObjectLoad, FolderTexturesAreAddedInCodeUnitOrder) {
    AddImage(u"data\\tex\\dir\\b.png", SolidImage(2, 2, 0xFF0000FFu));
    AddImage(u"data\\tex\\dir\\a.png", SolidImage(2, 2, 0xFF0000FFu));
    AddImage(u"data\\tex\\dir\\B.png", SolidImage(2, 2, 0xFF0000FFu));
    AddImage(u"data\\tex\\dir\\sub\\d.png", SolidImage(2, 2, 0xFF0000FFu));
    AddText(u"data\\tex\\dir\\notes.txt", "not an image");
    AddText(u"data\\tex\\dir\\c.PNG", "skipped: the ending is compared exactly");
    // Its folder name begins with dir, so a match on the bare prefix without the separator would
    // wrongly take it in.
    AddText(u"data\\tex\\dirt\\e.png", "another folder");
    AddEntry(u"data\\anim\\dir.txt",
             Utf16Script(u"AddTexturesFromDir dir\r\nAddFullFrame dir\\a.png\r\nAddFullFrame dir\\sub\\d.png\r\n"));
    AddText(u"data\\anio\\dir", "AddAnimation dir.txt\r\n");
    OpenPack();

    InspectableAniObject object;
    ASSERT_TRUE(object.Load(u"dir"));
    // By code unit B (0x42) comes before a (0x61) and b (0x62), and s in sub comes last. A
    // comparison that ignores case would put a.png first.
    const std::vector<int> expected{Slot(u"dir\\B.png"), Slot(u"dir\\a.png"), Slot(u"dir\\b.png"),
                                    Slot(u"dir\\sub\\d.png")};
    EXPECT_EQ(object.Textures(), expected);
    // Guards the list comparison above, which slots of -1 on both sides could otherwise satisfy.
    for (int slot : expected)
        EXPECT_NE(slot, -1);
    EXPECT_EQ(Slot(u"dir\\c.PNG"), -1);
    ASSERT_EQ(object.GetFrameCount(), 2);
    EXPECT_EQ(object.GetFrameTexture(0), Slot(u"dir\\a.png"));
    EXPECT_EQ(object.GetFrameTexture(1), Slot(u"dir\\sub\\d.png"));
}

TEST_F(AniObjectLoad, BuildingWithoutCurrentAnimationAndBlankTextures) {
    OpenPack();
    InspectableAniObject object;
    // A new object has no animation to receive frames, so both calls are refused and the frame
    // count is -1, which differs from the 0 of an empty animation.
    EXPECT_FALSE(object.AddFrame(-1, 0, 0, 1, 1));
    EXPECT_FALSE(object.AddManualFrameRect(-1, 0, 0, 1, 1));
    EXPECT_EQ(object.GetFrameCount(), -1);
    EXPECT_EQ(object.GetFrameTexture(0), -1);
    EXPECT_FALSE(object.AddArrayTextures(u"anim/f%02d.png", 0, -1, 1, 0));
    // A count of 0 is a valid request with nothing to do, while -1 is an error.
    EXPECT_TRUE(object.AddArrayTextures(u"anim/f%02d.png", 0, 0, 1, 0));
    EXPECT_FALSE(object.AddArrayFullFrames(u"anim/f%02d.png", 0, -1, 1));

    // The new animation has index 0 and becomes the target of the frames added below, without a
    // separate call to select it.
    EXPECT_EQ(object.AddAnimation(), 0);
    // Blank mode makes a 2 x 2 texture under the given name, so no image called blank is needed in
    // the pack.
    const int blank = object.AddTexture(u"blank", EAniObject::kTexModeBlank);
    ASSERT_NE(blank, -1);
    EXPECT_EQ(GlobalTextureManager().GetTextureInfo(blank).imageWidth, 2);
    // Neither refused mode may leave t/a.png registered; the full frame below relies on it still
    // being unknown.
    EXPECT_EQ(object.AddTexture(u"t/a.png", EAniObject::kTexModeColor256AndAlpha), -1);
    EXPECT_EQ(object.AddTexture(u"t/a.png", 7), -1);
    // Frames of a texture nobody loaded are kept with texture -1 and a zero size.
    EXPECT_TRUE(object.AddFullFrame(u"t/a.png"));
    EXPECT_TRUE(object.AddManualFrameRect(-1, 5, 5, 10, 10));
    ASSERT_EQ(object.GetFrameCount(), 2);
    EXPECT_EQ(object.GetFrameTexture(0), -1);
    EXPECT_EQ(object.Animations()[0].frames[1].width, 0);
    EXPECT_EQ(object.Textures(), std::vector<int>{blank});

    // Texture coordinates from content far outside 0..1 give sizes kept inside int.
    EXPECT_TRUE(object.AddFrame(blank, 0.0f, -1e30f, 1e30f, 1e30f));
    // With right smaller than left the width is negative and stops at INT_MIN. The height is in
    // range and stays exact: (1 - 0) * 2 = 2.
    EXPECT_TRUE(object.AddFrame(blank, 1e30f, 0.0f, -1e30f, 1.0f));
    EXPECT_EQ(object.Animations()[0].frames[2].width, INT_MAX);
    EXPECT_EQ(object.Animations()[0].frames[2].height, INT_MAX);
    EXPECT_EQ(object.Animations()[0].frames[3].width, INT_MIN);
    EXPECT_EQ(object.Animations()[0].frames[3].height, 2);
}

} // namespace
} // namespace scenetest
