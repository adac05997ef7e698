// The demo game folder the build generates: every file the start-up and the showcase use is
// where the engine looks for it and loads with the engine's own loaders.
#include "tests/support/DemoGame.h"
#include "engine/core/EngineReset.h"
#include "engine/core/LoadingScreenData.h"
#include "engine/data/DataPack.h"
#include "engine/data/GameDialogSystem.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/Button.h"
#include "engine/scene/Cursor.h"
#include "engine/scene/EditField.h"
#include "engine/scene/Font.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/HorizSpin.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SpriteHolder.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/SystemCursor.h"
#include "platform/Video.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace gfx = platform::gfx;

// Root of the generated folder, worked out during static initialisation, before a test body runs.
// Music, clips and cursor icons are opened as loose files below it, while texts, pictures and
// samples are read from data/data_eng.pak inside it.
const fs::path kGame = testsupport::BuiltDemoGame();

// Engine names are UTF-16, but gtest messages and the image decoder's name argument take narrow
// strings, so names pass through here as UTF-8.
std::string Narrow(std::u16string_view text) {
    return Utf8FromWide(text);
}

// ConvertSlashes edits its argument in place, so the path is taken by value and the caller's
// string stays as it was.
std::u16string Backslashed(std::u16string path) {
    ConvertSlashes(path, false);
    return path;
}

// Returns an empty list when nothing matches, and a loop over an empty list checks nothing. The
// callers therefore also test how many names or formats they saw.
std::vector<std::u16string> PackNames(std::u16string_view prefix) {
    std::vector<std::u16string> names;
    std::u16string name;
    // FindFirst and FindNext both write into the same string, so each name is copied into the list
    // before the search moves on. The callers read entries only after the walk has ended.
    for (bool more = GlobalDataPack().FindFirst(prefix, name); more; more = GlobalDataPack().FindNext(name))
        names.push_back(name);
    return names;
}

// A failed read is recorded without stopping the test, because gtest's ASSERT macros cannot be
// used in a function that returns a value. The caller goes on with whatever is in bytes.
std::vector<std::uint8_t> PackEntry(std::u16string_view name) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(GlobalDataPack().ReadEntry(name, bytes)) << Narrow(name);
    return bytes;
}

// The loudest sample of the first quarter second a channel plays.
float PeakOf(platform::audio::Mixer& mixer, platform::audio::Handle channel) {
    EXPECT_TRUE(mixer.Play(channel, true));
    // Mix is given a number of frames, while the buffer holds two floats per frame, left and
    // right. The size here and the count in the next call have to change together, or Mix would
    // write past the end.
    std::vector<float> out(static_cast<std::size_t>(platform::audio::kOutputRate / 4) * 2);
    mixer.Mix(out.data(), platform::audio::kOutputRate / 4);
    float peak = 0.0f;
    // Samples swing to both sides of zero, so the absolute value is compared; a wave reaching only
    // -0.5 still gives a peak of 0.5.
    for (float v : out)
        peak = std::max(peak, std::abs(v));
    // The caller's mixer is used for one sound after another, so this one must stop or it would be
    // heard in the next measurement.
    mixer.Stop(channel);
    return peak;
}

// The demo pack open; the one reset closes it and empties the text table.
class DemoPackTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can count on an open
    // pack.
    void SetUp() override { ASSERT_TRUE(GlobalDataPack().Open(kGame / "data/data_eng.pak")); }
};

TEST_F(DemoPackTest, StartupTextsAndEventsLoad) {
    ETextTable& texts = ETextTable::Instance();
    // The text table is one shared instance. Emptying it first means the texts found below can
    // only come from the load that follows.
    texts.Clear();
    // Load reports success as 0, not as true.
    EXPECT_EQ(texts.Load(u"rus", u"common_texts.xml"), 0);
    EXPECT_EQ(texts.GetText(u"id_dlg_text_interface_init_params_00165"), u"Vorrel Demo");
    // The texts go through the table's normalisation: ellipsis and en dash become ASCII.
    EXPECT_EQ(texts.GetText(u"id_load_title"), u"Loading...");
    EXPECT_EQ(texts.GetText(u"id_load_title_2"), u"Ready - click anywhere to continue");

    EGameDialogSystem events;
    ASSERT_TRUE(events.Load(u"main_events.xml", u"dialogs\\empty_sound.wav"));
    // FindActor gives an index, so 0 is a valid find and the check is for not negative.
    EXPECT_GE(events.FindActor(u"heroine"), 0);
    EXPECT_GE(events.FindActor(u"guide"), 0);
    // The diary entries the developer command opens, and the temple return, are all declared.
    for (const char16_t* name : {u"open_bookmarks_state", u"indeez_return_key", u"return_to_temple_from_indeez2"})
        EXPECT_EQ(events.GetEventValue(name), 0) << Narrow(name);
    // The heroine's costume, which the game sets for every level it builds.
    EXPECT_EQ(events.GetEventValue(u"main_pers_change_clothes"), 1);
    // An exact count: an event added to or removed from main_events.xml needs this number changed
    // as well.
    EXPECT_EQ(events.GetEvents().size(), 21u);
    ASSERT_EQ(events.GetDialogGroups().size(), 1u);
    // The size check above guards the [0]; at(0) throws on a group without dialogues, which gtest
    // reports as a failure instead of reading past the end.
    const GameDialog& dialog = events.GetDialogGroups()[0].dialogues.at(0);
    EXPECT_EQ(dialog.id, u"showcase_greeting");
    EXPECT_EQ(dialog.phrases.size(), 2u);
    ASSERT_EQ(dialog.termsIn.size(), 1u);
    // A dialogue's condition holds the index of its event rather than the name, so the name is
    // looked up in the same system to compare the two.
    EXPECT_EQ(dialog.termsIn[0].eventIndex, events.FindEvent(u"showcase_visited"));

    // The default sound every dialogue container falls back to is a sample of the pack.
    EXPECT_FALSE(PackEntry(u"data\\sfx\\dialogs\\empty_sound.wav").empty());
}

// Walks the picture entries of the pack, decodes each one and counts them by extension. The counts
// show that the content exercises four image formats, not only that the pictures present are
// sound.
TEST_F(DemoPackTest, EveryPictureDecodesAndEachFormatIsUsed) {
    std::map<std::string, int> formats;
    for (const std::u16string& name : PackNames(u"data\\tex\\")) {
        SCOPED_TRACE(Narrow(name));
        const std::vector<std::uint8_t> bytes = PackEntry(name);
        gfx::PixelBuffer image;
        std::string error;
        // The first picture that does not decode ends the test; the trace above names it and the
        // decoder's own message is added.
        ASSERT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), Narrow(name), image, &error)) << error;
        EXPECT_FALSE(image.Empty());
        // The key is the extension with its dot, cut at the last one: a name ending in logo.png
        // counts under ".png". Spelling is kept, so ".PNG" would be counted apart.
        ++formats[Narrow(name.substr(name.rfind(u'.')))];
    }
    // A format that never occurred reads as 0 here, because operator[] creates the missing count,
    // so its check fails as it should. Adding a second .jpg, .bmp or .tga means changing the
    // matching number.
    EXPECT_GT(formats[".png"], 10);
    EXPECT_EQ(formats[".jpg"], 1);
    EXPECT_EQ(formats[".bmp"], 1);
    EXPECT_EQ(formats[".tga"], 1);
}

TEST_F(DemoPackTest, SamplesAndStreamsDecodeAndSound) {
    platform::audio::Mixer mixer;
    std::vector<std::u16string> samples = PackNames(u"data\\sfx\\");
    // Stops here if the prefix finds too little, since the loop below would otherwise pass without
    // having tested anything.
    ASSERT_GE(samples.size(), 4u);
    for (const std::u16string& name : samples) {
        SCOPED_TRACE(Narrow(name));
        const std::vector<std::uint8_t> bytes = PackEntry(name);
        const platform::audio::Handle sample = mixer.LoadSample(bytes.data(), bytes.size(), 1, false);
        ASSERT_NE(sample, 0u);
        // A loaded sample is not played by its own handle; SampleChannel first gives a channel for
        // it. The streams further down are played by the handle OpenStream returns.
        const float peak = PeakOf(mixer, mixer.SampleChannel(sample));
        // Only the fallback of phrases without their own sound is silent.
        if (name == u"data\\sfx\\dialogs\\empty_sound.wav") {
            // Silence has to be exactly zero, so even faint noise in this file fails.
            EXPECT_EQ(peak, 0.0f);
        } else {
            // PeakOf hears only the first quarter second, so a sample that opens with a longer
            // silence fails here even if it is loud later.
            EXPECT_GT(peak, 0.05f);
        }
    }
    // Music and ambience are streamed from loose files, as the game's cues name them.
    for (const char* stream : {"music/mainmenu.ogg", "music/game1.ogg", "music/game2.ogg", "ambience/wind.ogg"}) {
        SCOPED_TRACE(stream);
        // The parts join to a path such as data/sfx/music/game1.ogg below the demo folder; the
        // pack is not involved.
        const platform::audio::Handle handle = mixer.OpenStream(kGame / "data/sfx" / stream, true);
        ASSERT_NE(handle, 0u);
        EXPECT_GT(PeakOf(mixer, handle), 0.05f);
    }
}

// Needs neither pack nor window, hence a plain TEST: the clips are loose files opened by full path
// and decoded into memory.
TEST(DemoGameTest, ClipsOpenWithTheirSizeAndLength) {
    struct Case {
        const char* path;
        int width;
        int height;
        std::int64_t frames;
        std::int64_t endMs;
    };
    // Frames and end time together fix the frame length: 15 frames in 3000 ms is 200 ms each, 30
    // frames in 3000 ms is 100 ms each. Regenerating a clip at another rate means changing both
    // columns.
    const Case cases[] = {
        // The intro fills the logical screen.
        {"data/video_eng/intro.avi", 1024, 768, 15, 3000},
        {"data/video/portal.avi", 98, 64, 24, 2000},
        {"data/video/showcase.avi", 160, 120, 30, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::video::VideoClip clip;
        ASSERT_TRUE(clip.OpenFile(kGame / c.path));
        EXPECT_EQ(clip.Width(), c.width);
        EXPECT_EQ(clip.Height(), c.height);
        EXPECT_EQ(clip.FrameCount(), c.frames);
        EXPECT_EQ(clip.EndTimeMs(), c.endMs);
        // The last millisecond must still show the last frame. For the intro that is 2999 ms, and
        // 2999 / 200 gives index 14, which is 15 - 1.
        ASSERT_TRUE(clip.FrameAt(c.endMs - 1));
        EXPECT_EQ(clip.CurrentFrameIndex(), c.frames - 1);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        // The last argument is the length of a row in bytes, four for each 32-bit pixel.
        ASSERT_TRUE(clip.CopyCurrentFrame(pixels.data(), c.width, c.height, c.width * 4));
        // The top byte is alpha and must be opaque. The vector starts out as zeros, so 0xFF can
        // only have come from the copy.
        EXPECT_EQ(pixels[0] >> 24, 0xFFu);
        // Past its end a clip gives no frame, rather than holding the last one or starting over.
        EXPECT_FALSE(clip.FrameAt(c.endMs + 100));
    }
}

// A headless window with its texture manager, the demo pack open and the demo folder as the
// game folder, as the game has them when a scene loads.
class DemoSceneTest : public ::testing::Test {
protected:
    // The window needs the running platform, so that is checked first. If a step fails, gtest
    // skips the test body but still calls TearDown.
    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        ASSERT_TRUE(m_window.Create(u"demo content", 1024, 768, false));
        ASSERT_TRUE(GlobalDataPack().Open(kGame / "data/data_eng.pak"));
    }
    void TearDown() override {
        // The textures go while the window that made them is still there.
        ResetEngineState();
        m_window.Release();
    }

    // Draws one frame through the callback and returns its pixels. Without a renderer it returns
    // an empty buffer, so callers have to check for content and not only compare two results.
    gfx::PixelBuffer Render(const std::function<void(const SpriteHolder&)>& draw) {
        SpriteHolder holder;
        holder.renderer = m_window.GetRenderer();
        gfx::PixelBuffer frame;
        if (!holder.renderer)
            return frame;
        // Blend mode and picture are set afresh for each call, so that two frames can be compared
        // without traces of what was drawn before.
        holder.renderer->SetBlendMode(gfx::BlendMode::Normal);
        holder.renderer->Clear();
        draw(holder);
        holder.renderer->Present();
        EXPECT_TRUE(holder.renderer->ReadPixels(frame));
        return frame;
    }

    // Every animation has frames and every frame found its texture.
    static void ExpectFramesTextured(EAniObject& object, std::u16string_view name) {
        SCOPED_TRACE(Narrow(name));
        // This ASSERT leaves only this helper; the calling test records the failure and goes on.
        ASSERT_GT(object.GetAnimationCount(), 0);
        for (int a = 0; a < object.GetAnimationCount(); ++a) {
            // GetFrameCount and GetFrameTexture answer for the animation being played, so it has
            // to be selected first. On return the last animation is still selected.
            object.PlayAnimation(a, -1);
            EXPECT_GT(object.GetFrameCount(), 0) << "animation " << a;
            for (int f = 0; f < object.GetFrameCount(); ++f)
                EXPECT_NE(object.GetFrameTexture(f), -1) << "animation " << a << " frame " << f;
        }
    }

    // The members are built in this order and destroyed in reverse, so the window goes before the
    // platform it was created on.
    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{kGame};
    ERenderWindow m_window;
};

// Loads each font from three description formats and draws the same text with each. Identical
// pixels show that the three describe the same glyphs and codes.
TEST_F(DemoSceneTest, FontsLoadInAllThreeFormsAndDrawAlike) {
    struct Case {
        const char16_t* name;
        int scale;
    };
    // The scale is the screen pixels per glyph pixel, and the expected widths and the area
    // searched below are worked out from it.
    for (const Case& c : {Case{u"demo_small", 2}, Case{u"demo_big", 4}}) {
        std::vector<gfx::PixelBuffer> frames;
        for (const char16_t* form : {u".fnt", u".xml", u".dsc"}) {
            const std::u16string file = std::u16string(c.name) + form;
            SCOPED_TRACE(Narrow(file));
            // A new font for each form, so nothing loaded from one description can hide a gap in
            // the next.
            EFont font;
            ASSERT_TRUE(font.Load(file));
            // The printable ASCII characters, the 64 Cyrillic letters and the two dotted ones.
            EXPECT_EQ(font.GetGlyphCount(), 95 + 64 + 2);
            // Every character advances by six glyph pixels, a missing one by nothing.
            EXPECT_EQ(font.MeasureText(u"Vorrel Demo"), 11.0f * 6.0f * static_cast<float>(c.scale));
            // Two plain Cyrillic letters and both dotted ones: 4 characters * 6 * 2 gives 48
            // pixels for the small font and 96 for the big one.
            EXPECT_EQ(font.MeasureText(u"\u0410\u044F\u0401\u0451"), 4.0f * 6.0f * static_cast<float>(c.scale));
            EXPECT_EQ(font.MeasureText(u"\u00C0\u2026"), 0.0f);
            // Each form names the Cyrillic letters its own way; all must land on the same codes.
            frames.push_back(Render([&](const SpriteHolder& holder) {
                font.DrawTextAt(holder, u"Vorrel Demo {~}", 10.0f, 10.0f, 0);
                font.DrawTextAt(holder, u"\u0416\u0451\u043B\u0443\u0434\u044C \u0401\u0436 \u042F\u0430", 10.0f, 80.0f,
                                0);
            }));
        }
        // The comparisons below index all three frames, so the count is settled first.
        ASSERT_EQ(frames.size(), 3u);
        int lit = 0;
        for (std::uint32_t p : frames[0].pixels)
            lit += (p & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_GT(lit, 100);
        // The Cyrillic line is drawn, not left out as characters without glyphs.
        int litCyrillic = 0;
        // Covers the second line of text: it starts at y 80 and has 12 characters of 6 glyph
        // pixels. At scale 2 that is 144 by 18 pixels, at scale 4 288 by 36. Equal frames alone
        // would not show a line that all three forms leave out.
        for (int y = 80; y < 80 + 9 * c.scale; ++y)
            for (int x = 10; x < 10 + 12 * 6 * c.scale; ++x)
                litCyrillic += (frames[0].At(x, y) & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_GT(litCyrillic, 100);
        EXPECT_TRUE(frames[1].pixels == frames[0].pixels) << "XML form draws differently";
        EXPECT_TRUE(frames[2].pixels == frames[0].pixels) << "script form draws differently";
    }
}

TEST_F(DemoSceneTest, StartupDescriptionsAndLoadingDataLoad) {
    ECursor cursor;
    ASSERT_TRUE(cursor.Load(u"cursor/cursor.xml"));
    EXPECT_EQ(cursor.GetAnimationCount(), 10);
    ExpectFramesTextured(cursor, u"cursor/cursor.xml");
    // The check above leaves the last animation selected, so the wait cursor must be chosen before
    // its frames are counted.
    cursor.PlayAnimation(ECursor::kKindWait, -1);
    EXPECT_EQ(cursor.GetFrameCount(), 4);
    // The icons are loaded from loose files on disk, not from the pack.
    for (const char* icon : {"zoom.ico", "take.ico", "dialog.ico"})
        EXPECT_NE(platform::cursor::LoadIconCursor(kGame / "data/tex/cursor" / icon), nullptr) << icon;

    EAniObject blackPoint;
    ASSERT_TRUE(blackPoint.Load(u"interface1/black_point.xml"));
    ExpectFramesTextured(blackPoint, u"interface1/black_point.xml");
    EXPECT_EQ(blackPoint.GetFrameSize().x, 1.0f);

    // Declared before the loading data, which keeps the font pointers this cache hands out, so the
    // cache is destroyed after it.
    EFontCache fonts;
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
    LoadingScreenData loading;
    // The loader does not create fonts itself; it passes each font name to this callback and
    // stores the pointer it gets back.
    ASSERT_TRUE(loading.Load(u"loading_data.xml", [&](std::u16string_view name) { return fonts.GetFont(name); }));
    for (EFont* font : {loading.chapterFont, loading.levelFont, loading.loadFont, loading.loadFontBig})
        EXPECT_NE(font, nullptr);
    EXPECT_EQ(fonts.GetFontCount(), 4);
    // The load title is kept as a text id and looked up when needed, whereas the level title
    // entries below already hold the finished text.
    EXPECT_EQ(ETextTable::Instance().GetText(loading.loadTitleText), u"Loading...");
    const LevelTitleEntry* title = loading.FindLevelTitle(2);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->chapterText, u"Chapter Two");
    EXPECT_EQ(title->titleText, u"The Bar");
    // Each text that names its font names one of the registry's.
    for (const char16_t* id : {u"id_load_title", u"id_load_title_2", u"id_chapter_bar", u"id_title_bar"}) {
        // The parameter stored with a text is the name of its font, and null means that the text
        // names none.
        const char16_t* font = ETextTable::Instance().GetParam(id);
        ASSERT_NE(font, nullptr) << Narrow(id);
        EXPECT_NE(fonts.GetFont(font), nullptr) << Narrow(font);
    }
}

// Collects the entries of a parameter file in order.
class ParamList : public ObjectParamsLoader {
public:
    struct Entry {
        std::string name;
        std::string value;
        std::string param;
    };
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override {
        entries.push_back({name, value, param});
        return true;
    }
    // Kept in file order and with repeated names, since a layout has several entries of one kind
    // and later ones depend on earlier ones.
    std::vector<Entry> entries;
};

// The comma-separated parts of a parameter.
std::vector<std::string> Parts(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Running up to and including the size keeps an empty last part: "1," gives "1" and "". An
    // empty text gives no parts at all.
    while (!text.empty() && start <= text.size()) {
        // After the last comma find returns npos, which min turns into the text's size, so the
        // last part runs to the end.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// The showcase layout names only descriptions, texts, fonts, sounds and clips that exist and load.
TEST_F(DemoSceneTest, ShowcaseLayoutNamesOnlyWhatLoads) {
    // Goes through the layout in file order, loads what each entry names with the matching engine
    // class and checks the form of its numbers. A failed ASSERT ends the whole walk, so entries
    // after it are not looked at.
    ParamList layout;
    ASSERT_TRUE(layout.LoadParams(u"showcase_init_params.xml", u"data/scr_eng/%s"));
    // Keeps a nearly empty layout from passing just because the loop has little to check.
    ASSERT_GT(layout.entries.size(), 20u);
    EFontCache fonts;
    std::map<std::string, int> kinds;
    for (const ParamList::Entry& e : layout.entries) {
        SCOPED_TRACE(e.name + " " + e.value + " " + e.param);
        ++kinds[e.name];
        const std::u16string value = WideFromUtf8(e.value);
        const std::vector<std::string> numbers = Parts(e.param);
        if (e.name == "texts") {
            // Has to come before the "text" entries in the layout, because their ids are looked up
            // in what has been loaded by then.
            EXPECT_EQ(ETextTable::Instance().Load(u"rus", value), 0);
        } else if (e.name == "object" || e.name == "play" || e.name == "move" || e.name == "fade" ||
                   e.name == "pulse" || e.name == "rotate" || e.name == "spin" || e.name == "pause") {
            // Holds the same names as the condition above. A kind added only to the condition
            // would make at() throw.
            static const std::map<std::string, std::size_t> kArity = {{"object", 2}, {"play", 4},  {"move", 5},
                                                                      {"fade", 5},   {"pulse", 6}, {"rotate", 4},
                                                                      {"spin", 3},   {"pause", 4}};
            EXPECT_EQ(numbers.size(), kArity.at(e.name));
            EAniObject object;
            ASSERT_TRUE(object.Load(value));
            ExpectFramesTextured(object, value);
            if (e.name == "play" || e.name == "pause") {
                // The third number selects an animation, so it must be below the count: with 3
                // animations, 2 is the highest allowed. at() and stoi throw on a missing or
                // non-numeric part, which fails the test.
                EXPECT_LT(std::stoi(numbers.at(2)), object.GetAnimationCount());
            }
        } else if (e.name == "button") {
            EButton button;
            ASSERT_TRUE(button.Load(value));
            EXPECT_GE(button.GetAnimationCount(), 3);
            ExpectFramesTextured(button, value);
            EXPECT_GT(button.GetFocusRect().width, 0);
            EXPECT_GT(button.GetFocusRect().height, 0);
        } else if (e.name == "slider") {
            EHorizSpin slider;
            ASSERT_TRUE(slider.Load(value));
            EXPECT_EQ(slider.GetAnimationCount(), 3);
            ExpectFramesTextured(slider, value);
            EXPECT_EQ(numbers.size(), 6u);
        } else if (e.name == "edit_field") {
            CEditField field;
            ASSERT_TRUE(field.Load(value));
            ExpectFramesTextured(field, value);
            EXPECT_NE(field.GetFont(), nullptr);
        } else if (e.name == "text") {
            // GetText gives back the id itself when it has no such text, so a result equal to the
            // id means it is missing.
            EXPECT_NE(ETextTable::Instance().GetText(value), value) << "text id not in the loaded texts";
            const char16_t* font = ETextTable::Instance().GetParam(value);
            ASSERT_NE(font, nullptr);
            EXPECT_NE(fonts.GetFont(font), nullptr);
            ASSERT_EQ(numbers.size(), 3u);
            // Two hex digits each for alpha, red, green and blue, as in FF00FF00. Only the length
            // is checked here.
            EXPECT_EQ(numbers[2].size(), 8u) << "an ARGB colour";
        } else if (e.name == "particles") {
            ParticleSystem2d particles;
            ASSERT_TRUE(particles.Load(value));
            ExpectFramesTextured(particles, value);
            ASSERT_EQ(numbers.size(), 3u);
            EXPECT_TRUE(numbers[2] == "0" || numbers[2] == "1");
        } else if (e.name == "video") {
            platform::video::VideoClip clip;
            // Given the name exactly as the layout writes it, unlike the clip test above, which
            // builds the full path for OpenFile.
            EXPECT_TRUE(clip.Open(e.value));
        } else if (e.name == "sound") {
            // Pack names use backslashes, so a value such as dialogs/empty_sound.wav is looked up
            // as data\sfx\dialogs\empty_sound.wav.
            EXPECT_FALSE(PackEntry(u"data\\sfx\\" + Backslashed(value)).empty());
            EXPECT_FALSE(e.param.empty()) << "a sound needs its cue name";
        } else if (e.name == "music") {
            const int track = std::stoi(e.value);
            ASSERT_TRUE(track >= 0 && track <= 2);
        } else {
            // A new kind of entry needs a branch above, and its name in the list below if the
            // showcase must contain it.
            ADD_FAILURE() << "unknown showcase entry";
        }
    }
    // Something of every kind the showcase is to show.
    for (const char* kind : {"texts", "object", "play", "move", "fade", "pulse", "rotate", "spin", "pause", "button",
                             "slider", "edit_field", "text", "particles", "video", "sound", "music"})
        EXPECT_GT(kinds[kind], 0) << kind;
    EXPECT_EQ(kinds["particles"], 2);
}

} // namespace
