/*
 * Drives the texture manager on a headless window with textures from packs and loose files.
 * LoadTexture either loads at once or, in deferred mode, reserves a slot and queues the request;
 * repeated ProcessLoadQueue passes then fill the slots until IsLoadingDone, on the calling thread
 * or with a worker. Slots are shared by name and counted by references, so the tests look at
 * counts, image sizes and drawn pixels together. A replaced time source makes each pass's time
 * budget predictable, and the order of queueing, releasing and joining is what the later tests
 * examine.
 */
#include "engine/graphics/TextureManager.h"
#include "engine/data/DataPack.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureImage.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;
using Bytes = std::vector<std::uint8_t>;

using testsupport::SolidPng;

// Four pixels in a row: red, green, blue, half-transparent white.
Bytes PrimariesPng() {
    gfx::PixelBuffer image;
    image.Resize(4, 1);
    // Pixels are laid out as 0xAARRGGBB.
    image.At(0, 0) = 0xFFFF0000u;
    image.At(1, 0) = 0xFF00FF00u;
    image.At(2, 0) = 0xFF0000FFu;
    image.At(3, 0) = 0x80FFFFFFu;
    Bytes bytes;
    // EXPECT and not ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(gfx::EncodePng(image, bytes));
    return bytes;
}

// The name has a forward slash, as passed to LoadTexture; OpenBatchPack stores the same name with
// backslashes.
std::u16string Numbered(int i) {
    std::string name = "batch/t" + std::to_string(i) + ".png";
    return std::u16string(name.begin(), name.end());
}

// A headless window, a pack built from the entries given, and a game folder for loose files.
class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        ASSERT_TRUE(m_window.Create(u"test", 1024, 768, false));
    }

    void TearDown() override {
        // The textures go first, while the window and its renderer still exist.
        m_manager.ReleaseAll();
        m_window.Release();
    }

    void OpenPack(const testsupport::PackEntries& entries) {
        // Closes the old pack before the new one is built; a plain assignment would construct the
        // new pack while the old one was still open.
        m_pack.reset();
        m_pack = std::make_unique<testsupport::ScopedPack>(entries);
    }

    void OpenBatchPack(int count) {
        testsupport::PackEntries entries;
        for (int i = 0; i < count; ++i) {
            std::u16string name = u"data\\tex\\" + Numbered(i);
            for (char16_t& c : name)
                if (c == u'/')
                    c = u'\\';
            // Each image has its own width, 8 + i, so a slot's width tells which file ended up in
            // it.
            entries.push_back({name, SolidPng(8 + i, 8, 0xFF102030u)});
        }
        OpenPack(entries);
    }

    // The colour of the texture's texel (x, 0), drawn opaque over black.
    std::uint32_t DrawnPixel(int slot, int x) {
        gfx::Renderer& r = *m_window.GetRenderer();
        r.Clear();
        gfx::SpriteDraw sprite;
        sprite.texture = m_manager.GetTextureInfo(slot).texture;
        // A failed draw returns 0, which differs from 0xFF000000, the opaque black seen through a
        // transparent texel.
        if (!r.DrawSprite(sprite))
            return 0;
        gfx::PixelBuffer frame;
        EXPECT_TRUE(r.ReadPixels(frame));
        // The sprite keeps its default placement, so column x of the frame shows column x of the
        // texture.
        return frame.At(x, 0);
    }

    // Members are destroyed in reverse order: the manager goes before the window, and the platform
    // goes last.
    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder;
    std::unique_ptr<testsupport::ScopedPack> m_pack;
    ERenderWindow m_window;
    ETextureManager m_manager;
};

TEST_F(TextureManagerTest, SameNameSharesASlotAndCountsReferences) {
    OpenPack({{u"data\\tex\\a.png", SolidPng(5, 3, 0xFFFF0000u)}, {u"data\\tex\\b.png", SolidPng(2, 2, 0xFF0000FFu)}});
    const int a = m_manager.LoadTexture(u"a.png", false, ETextureManager::kModePlain);
    ASSERT_GE(a, 0);
    // The second argument allows queueing, which makes no difference while deferred loading is
    // off. The repeated name loads nothing new and only adds a reference.
    EXPECT_EQ(m_manager.LoadTexture(u"a.png", true, ETextureManager::kModePlain), a);
    const int b = m_manager.LoadTexture(u"b.png", false, ETextureManager::kModePlain);
    EXPECT_NE(b, a);
    EXPECT_EQ(m_manager.FindTexture(u"a.png"), a);
    // FindSlot takes the full path in the pack, FindTexture the short name given to LoadTexture.
    EXPECT_EQ(m_manager.FindSlot(u"data\\tex\\b.png"), b);
    EXPECT_EQ(m_manager.FindTexture(u"c.png"), -1);

    TextureRecord info = m_manager.GetTextureInfo(a);
    ASSERT_NE(info.texture, nullptr);
    EXPECT_EQ(info.referenceCount, 2);
    EXPECT_EQ(info.imageWidth, 5);
    EXPECT_EQ(info.imageHeight, 3);
    EXPECT_EQ(info.surfaceWidth, 5);
    EXPECT_EQ(DrawnPixel(a, 0), 0xFFFF0000u);

    // Two loads need two releases: the first leaves the texture in place, the second brings the
    // count to 0 and frees it.
    m_manager.ReleaseTexture(a, true);
    EXPECT_NE(m_manager.GetTextureInfo(a).texture, nullptr);
    m_manager.ReleaseTexture(a, true);
    EXPECT_EQ(m_manager.GetTextureInfo(a).texture, nullptr);
    EXPECT_EQ(m_manager.GetTextureInfo(a).referenceCount, 0);
    // The slot keeps its name after its texture is freed, so slot numbers stay stable across a
    // reload.
    EXPECT_EQ(m_manager.LoadTexture(u"a.png", false, ETextureManager::kModePlain), a) << "reloads into its slot";
    EXPECT_EQ(m_manager.GetTextureInfo(a).referenceCount, 1);

    // Without release at zero the texture stays loaded at a count of 0.
    m_manager.ReleaseTexture(b, false);
    // One load, two releases: the count stops at 0 and does not go negative.
    m_manager.ReleaseTexture(b, false);
    EXPECT_EQ(m_manager.GetTextureInfo(b).referenceCount, 0);
    EXPECT_NE(m_manager.GetTextureInfo(b).texture, nullptr);

    // Slots outside the table are refused, not written.
    const int count = m_manager.GetSlotCount();
    // The first index past the end is tried as well as ones further out; a release there does
    // nothing, and a query gives an empty record.
    for (int slot : {-1, -5, count, count + 3}) {
        m_manager.ReleaseTexture(slot, true);
        const TextureRecord none = m_manager.GetTextureInfo(slot);
        EXPECT_EQ(none.texture, nullptr);
        EXPECT_EQ(none.referenceCount, 0);
        EXPECT_EQ(none.imageWidth, 0);
    }
    EXPECT_EQ(m_manager.GetSlotCount(), count);
}

TEST_F(TextureManagerTest, PackFirstThenALooseFileMatchedCaseInsensitively) {
    OpenPack({{u"data\\tex\\both.png", SolidPng(4, 4, 0xFFFF0000u)}});
    // The same name with another size, 9 against 4, so the width shows which source was used. The
    // folders and the file name are also written in different case.
    m_gameFolder.Dir().WriteFile("DATA/Tex/Both.PNG", SolidPng(9, 9, 0xFF00FF00u));
    m_gameFolder.Dir().WriteFile("Data/TEX/Sub/Loose.png", SolidPng(7, 6, 0xFF0000FFu));

    const int both = m_manager.LoadTexture(u"both.png", false, ETextureManager::kModePlain);
    EXPECT_EQ(m_manager.GetTextureInfo(both).imageWidth, 4) << "the pack wins over the disk";
    const int loose = m_manager.LoadTexture(u"sub/loose.png", false, ETextureManager::kModePlain);
    // Stops on a failed load, since the slot is used for drawing below.
    ASSERT_GE(loose, 0);
    EXPECT_EQ(m_manager.GetTextureInfo(loose).imageWidth, 7);
    EXPECT_EQ(DrawnPixel(loose, 0), 0xFF0000FFu);

    testing::internal::CaptureStderr();
    EXPECT_EQ(m_manager.LoadTexture(u"missing.png", false, ETextureManager::kModePlain), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing.png"), std::string::npos) << err;
}

TEST_F(TextureManagerTest, CorruptImagesFailWithAWarning) {
    Bytes truncated = SolidPng(16, 16, 0xFFFFFFFFu);
    // Name and extension stay valid; with half of the bytes gone it is the decoding that has to
    // fail.
    truncated.resize(truncated.size() / 2);
    OpenPack({{u"data\\tex\\cut.png", truncated},
              {u"data\\tex\\junk.jpa", Bytes{'j', 'u', 'n', 'k', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}});
    for (const char16_t* name : {u"cut.png", u"junk.jpa"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_manager.LoadTexture(name, false, ETextureManager::kModePlain), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("warning: "), std::string::npos);
        // The name is wrapped in a std::u16string so that the characters are compared and not the
        // pointers.
        EXPECT_NE(err.find(name == std::u16string(u"cut.png") ? "cut.png" : "junk.jpa"), std::string::npos) << err;
    }
    // Queued, the reserved slot simply stays empty.
    m_manager.SetDeferredLoading(true);
    // A queued request returns its slot before the file is decoded, so the failure cannot show in
    // the return value, only in the missing texture.
    const int slot = m_manager.LoadTexture(u"cut.png", true, ETextureManager::kModePlain);
    ASSERT_GE(slot, 0);
    testing::internal::CaptureStderr();
    // The loop ends only if the failed entry is taken off the queue and not tried again.
    while (!m_manager.IsLoadingDone())
        m_manager.ProcessLoadQueue(0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_manager.GetTextureInfo(slot).texture, nullptr);
}

TEST_F(TextureManagerTest, GreyCopiesWeighRedAndGreenOnly) {
    // The weights are 0.8 for red, 0.2 for green and 0 for blue: 10 * 0.8 + 100 * 0.2 = 28,
    // whatever the blue. Pure blue turns black.
    const struct {
        std::uint8_t r, g, b, grey;
    } weights[] = {{255, 0, 0, 204}, {0, 255, 0, 51}, {0, 0, 255, 0}, {255, 255, 255, 255}, {10, 100, 200, 28}};
    for (const auto& w : weights) {
        EXPECT_EQ(GreyValue(w.r, w.g, w.b, 0.8f, 0.2f, 0.0f), w.grey);
        gfx::PixelBuffer pixel;
        pixel.Resize(1, 1, 0x7F000000u | (std::uint32_t(w.r) << 16) | (std::uint32_t(w.g) << 8) | w.b);
        EXPECT_EQ(ConvertTextureToGrey(pixel), 0);
        // Multiplying by 0x010101 copies the grey byte into all three colour channels: 204 (0xCC)
        // gives 0xCCCCCC.
        EXPECT_EQ(pixel.At(0, 0), 0x7F000000u | std::uint32_t(w.grey) * 0x010101u) << "alpha kept";
    }
    // Weights that add up to more than 1 wrap and are not clamped: 200 + 200 = 400, and 400 - 256
    // = 144.
    EXPECT_EQ(GreyValue(200, 200, 200, 1.0f, 1.0f, 0.0f), 144) << "low byte of 400";

    OpenPack({{u"data\\tex\\p.png", PrimariesPng()}});
    const int colour = m_manager.LoadTexture(u"p.png", false, ETextureManager::kModePlain);
    // The suffix is cut to find the file p.png, but the slot is kept under the full name, so the
    // colour and the grey copy live side by side.
    const int grey = m_manager.LoadTexture(u"p.png_bw", false, ETextureManager::kModeGrey);
    ASSERT_GE(colour, 0);
    ASSERT_GE(grey, 0);
    EXPECT_NE(grey, colour);
    EXPECT_EQ(m_manager.FindTexture(u"p.png_bw"), grey);
    EXPECT_EQ(DrawnPixel(colour, 0), 0xFFFF0000u);
    EXPECT_EQ(DrawnPixel(grey, 0), 0xFFCCCCCCu);
    EXPECT_EQ(DrawnPixel(grey, 1), 0xFF333333u);
    EXPECT_EQ(DrawnPixel(grey, 2), 0xFF000000u);
    const std::uint32_t halfWhite = DrawnPixel(grey, 3);
    // White at alpha 0x80 over black comes to about 128; the tolerance of 1 allows for rounding in
    // the blend.
    EXPECT_NEAR(int(halfWhite & 0xFF), 128, 1) << "white stays white, its alpha stays half";

    // The suffix is cut whether or not the request could have been queued.
    EXPECT_EQ(m_manager.LoadTexture(u"p.png_bw", true, ETextureManager::kModeGrey), grey);
    EXPECT_EQ(m_manager.GetTextureInfo(grey).referenceCount, 2);
    m_manager.ReleaseAll();
    // The suffix _gr works like _bw. Both are three characters long, so the names tried below are
    // too short to hold one.
    EXPECT_GE(m_manager.LoadTexture(u"p.png_gr", true, ETextureManager::kModeGrey), 0);

    // Names shorter than the suffix fail cleanly.
    for (const char16_t* name : {u"", u"ab"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_manager.LoadTexture(name, false, ETextureManager::kModeGrey), -1);
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    }
}

TEST_F(TextureManagerTest, BlankTexturesAreTransparentAndRefuseBadSlots) {
    OpenPack({{u"data\\tex\\a.png", SolidPng(2, 2, 0xFFFF0000u)}});
    // Slot -1 asks for a new slot, which is 0 in the empty table.
    const int blank = m_manager.CreateBlankTexture(u"texture_for_video", -1, 6, 4);
    ASSERT_EQ(blank, 0);
    const TextureRecord info = m_manager.GetTextureInfo(blank);
    EXPECT_EQ(info.referenceCount, 1);
    EXPECT_EQ(info.imageWidth, 6);
    EXPECT_EQ(info.surfaceHeight, 4);
    // The name given to a blank texture does not make it findable, so a later load by name cannot
    // share it by accident.
    EXPECT_EQ(m_manager.FindTexture(u"texture_for_video"), -1);
    EXPECT_EQ(DrawnPixel(blank, 0), 0xFF000000u) << "transparent black draws nothing";
    ASSERT_NE(m_manager.GetWritableTexture(blank), nullptr);

    const int a = m_manager.LoadTexture(u"a.png", false, ETextureManager::kModePlain);
    // Only blank textures can be written to; one loaded from a file gives null.
    EXPECT_EQ(m_manager.GetWritableTexture(a), nullptr);
    EXPECT_EQ(m_manager.CreateBlankTexture(u"v", a, 2, 2), a) << "replaces an existing slot";
    EXPECT_EQ(m_manager.GetTextureInfo(a).imageWidth, 2);
    // The file's image was opaque red; black here proves that its texture was replaced, which the
    // equal width of 2 could not.
    EXPECT_EQ(DrawnPixel(a, 0), 0xFF000000u);

    const int count = m_manager.GetSlotCount();
    testing::internal::CaptureStderr();
    // The slot count is one past the last slot, so it is refused like -2; -1 is the only index
    // outside the table with a meaning.
    EXPECT_EQ(m_manager.CreateBlankTexture(u"v", count, 2, 2), -1);
    EXPECT_EQ(m_manager.CreateBlankTexture(u"v", -2, 2, 2), -1);
    testing::internal::GetCapturedStderr();
    // A width of 0 is refused before a slot is added, as the unchanged count below confirms.
    EXPECT_EQ(m_manager.CreateBlankTexture(u"v", -1, 0, 2), -1);
    EXPECT_EQ(m_manager.GetSlotCount(), count);
}

TEST_F(TextureManagerTest, DeferredQueueReportsProgressAndEndsDeferredMode) {
    OpenBatchPack(40);
    // Every clock reading moves 3 ms on, so a 30 ms pass loads exactly ten textures.
    std::uint32_t clock = 0;
    m_manager.SetTimeSource([&clock] { return clock += 3; });
    m_manager.SetDeferredLoading(true);
    std::vector<int> slots;
    for (int i = 0; i < 40; ++i)
        slots.push_back(m_manager.LoadTexture(Numbered(i), true, ETextureManager::kModePlain));
    // Queueing already reserves all 40 slots, in request order and without textures, so callers
    // can keep the numbers before anything is loaded.
    EXPECT_EQ(m_manager.GetQueueTotal(), 40);
    EXPECT_EQ(m_manager.GetSlotCount(), 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(slots[i], i);
        EXPECT_EQ(m_manager.GetTextureInfo(i).texture, nullptr);
    }
    EXPECT_FALSE(m_manager.IsLoadingDone());

    m_manager.SetQueueHeld(true);
    // No pass has run yet, and the progress before the first one reads 100.
    EXPECT_FLOAT_EQ(m_manager.ProcessLoadQueue(0), 100.0f) << "held: the old progress";
    EXPECT_EQ(m_manager.GetQueueLength(), 40);
    m_manager.SetQueueHeld(false);

    // Ten of 40 textures a pass make 25 percent each. The fourth pass empties the queue, but
    // deferred mode needs one more pass to end.
    for (float expected : {25.0f, 50.0f, 75.0f, 100.0f}) {
        EXPECT_FLOAT_EQ(m_manager.ProcessLoadQueue(0), expected);
        EXPECT_FALSE(m_manager.IsLoadingDone()) << "ends only at the pass that finds the queue empty";
    }
    EXPECT_FLOAT_EQ(m_manager.ProcessLoadQueue(0), 100.0f);
    EXPECT_TRUE(m_manager.IsLoadingDone());
    for (int i = 0; i < 40; ++i) {
        const TextureRecord info = m_manager.GetTextureInfo(i);
        EXPECT_NE(info.texture, nullptr);
        EXPECT_EQ(info.referenceCount, 1);
        // The width shows that each slot received its own file and not a neighbour's.
        EXPECT_EQ(info.imageWidth, 8 + i);
    }
}

TEST_F(TextureManagerTest, QueueHeldOrKeptLeavesDeferredModeOn) {
    // The queue is empty here, so an ordinary pass would end deferred mode at once. Holding the
    // queue and keeping deferred mode each prevent that on their own.
    m_manager.SetDeferredLoading(true);
    m_manager.SetQueueHeld(true);
    m_manager.ProcessLoadQueue(0);
    EXPECT_FALSE(m_manager.IsLoadingDone());
    m_manager.SetQueueHeld(false);
    m_manager.SetKeepDeferred(true);
    m_manager.ProcessLoadQueue(0);
    EXPECT_FALSE(m_manager.IsLoadingDone());
    m_manager.SetKeepDeferred(false);
    m_manager.ProcessLoadQueue(0);
    EXPECT_TRUE(m_manager.IsLoadingDone());
}

TEST_F(TextureManagerTest, QueuedTwiceCountsTwiceAndReleasingAQueuedSlotWithdrawsIt) {
    OpenBatchPack(3);
    m_manager.SetDeferredLoading(true);
    const int twice = m_manager.LoadTexture(Numbered(0), true, ETextureManager::kModePlain);
    // The same name shares the slot but still gets its own queue entry, so the total comes to 2 +
    // 1 + 2 = 5.
    EXPECT_EQ(m_manager.LoadTexture(Numbered(0), true, ETextureManager::kModePlain), twice);
    const int dropped = m_manager.LoadTexture(Numbered(1), true, ETextureManager::kModePlain);
    const int halfDropped = m_manager.LoadTexture(Numbered(2), true, ETextureManager::kModePlain);
    m_manager.LoadTexture(Numbered(2), true, ETextureManager::kModePlain);
    EXPECT_EQ(m_manager.GetQueueTotal(), 5);

    // Each release withdraws one waiting entry: dropped loses its only one, halfDropped one of
    // two, which leaves three.
    m_manager.ReleaseTexture(dropped, true);
    m_manager.ReleaseTexture(halfDropped, true);
    EXPECT_EQ(m_manager.GetQueueLength(), 3);
    while (!m_manager.IsLoadingDone())
        m_manager.ProcessLoadQueue(0);

    EXPECT_EQ(m_manager.GetTextureInfo(twice).referenceCount, 2);
    EXPECT_EQ(m_manager.GetTextureInfo(dropped).texture, nullptr) << "nobody holds it, so it never loads";
    EXPECT_EQ(m_manager.GetTextureInfo(halfDropped).referenceCount, 1);
    // A single reference is left after the withdrawal, so one release is enough to free the
    // texture.
    m_manager.ReleaseTexture(halfDropped, true);
    EXPECT_EQ(m_manager.GetTextureInfo(halfDropped).texture, nullptr);
}

TEST_F(TextureManagerTest, LoaderThreadLoadsOneAtATimeWhileThePassBudgetLasts) {
    OpenBatchPack(40);
    // Thread mode is switched on before anything is queued, so the worker does all the loading in
    // this test.
    m_manager.SetLoaderThreadMode(true);
    m_manager.SetDeferredLoading(true);
    for (int i = 0; i < 40; ++i)
        m_manager.LoadTexture(Numbered(i), true, ETextureManager::kModePlain);
    // A 41st entry for a slot that is already reserved: it needs no second load, only one more
    // reference.
    m_manager.LoadTexture(Numbered(7), true, ETextureManager::kModePlain);
    // Each finished load takes 10 ms of the pass's clock, which stands still while the worker
    // runs: a pass waits for three loads, which use up its 30 ms, and leaves the fourth running.
    m_manager.SetTimeSource([this] {
        // The time is ten times the number of slots that hold a texture, so it moves only when a
        // finished load is taken in.
        std::uint32_t loaded = 0;
        for (int slot = 0; slot < m_manager.GetSlotCount(); ++slot)
            loaded += m_manager.GetTextureInfo(slot).texture ? 1 : 0;
        return loaded * 10;
    });

    gfx::Renderer& r = *m_window.GetRenderer();
    std::vector<float> progress;
    // The limit of 100 passes turns a queue that never finishes into a failed assertion instead of
    // an endless loop.
    while (!m_manager.IsLoadingDone() && progress.size() < 100) {
        progress.push_back(m_manager.ProcessLoadQueue(0));
        r.Clear();
        // Everything loaded so far is drawn while the worker may still be busy with the next
        // texture, so rendering and loading overlap.
        for (int slot = 0; slot < m_manager.GetSlotCount(); ++slot) {
            gfx::SpriteDraw sprite;
            sprite.texture = m_manager.GetTextureInfo(slot).texture;
            sprite.translateX = float(slot * 20);
            if (sprite.texture)
                r.DrawSprite(sprite);
        }
        r.Present();
    }
    EXPECT_TRUE(m_manager.IsLoadingDone());
    // Thirteen passes of three loads, each taking the next entry; the fourteenth finishes the
    // last load, counts the repeated name once more and finds the queue empty.
    ASSERT_EQ(progress.size(), 14u);
    // Progress counts an entry once it is taken, even if its load is still running. The first pass
    // takes four of 41, about 9.8 percent, each later pass three more, and pass 12 reaches 40 of
    // 41.
    for (std::size_t pass = 0; pass < 13; ++pass)
        EXPECT_FLOAT_EQ(progress[pass], float(3 * pass + 4) / 41.0f * 100.0f) << pass;
    EXPECT_FLOAT_EQ(progress[13], 100.0f);
    for (int i = 0; i < 40; ++i) {
        EXPECT_NE(m_manager.GetTextureInfo(i).texture, nullptr) << i;
        EXPECT_EQ(m_manager.GetTextureInfo(i).referenceCount, i == 7 ? 2 : 1);
    }
    m_manager.SetLoaderThreadMode(false);
}

TEST_F(TextureManagerTest, LoaderThreadStartsOneLoadAPassWhenTheBudgetIsGone) {
    OpenBatchPack(3);
    std::uint32_t clock = 0;
    // Each reading adds 30 ms, the whole budget of a pass, so a pass starts one load and does not
    // wait for it.
    m_manager.SetTimeSource([&clock] { return clock += 30; });
    m_manager.SetLoaderThreadMode(true);
    m_manager.SetDeferredLoading(true);
    for (int i = 0; i < 3; ++i)
        m_manager.LoadTexture(Numbered(i), true, ETextureManager::kModePlain);
    // The load just started already counts, so the three passes report one, two and three thirds.
    for (float expected : {100.0f / 3.0f, 200.0f / 3.0f, 100.0f}) {
        EXPECT_FLOAT_EQ(m_manager.ProcessLoadQueue(0), expected);
        // Waits for the load here, so that the next pass finds the worker free and can start
        // another.
        m_manager.JoinWorker();
    }
    EXPECT_FALSE(m_manager.IsLoadingDone()) << "ends at the pass that finds the queue empty";
    m_manager.ProcessLoadQueue(0);
    EXPECT_TRUE(m_manager.IsLoadingDone());
}

TEST_F(TextureManagerTest, RunningWorkerIsJoinedBeforeModeChangesAndReleases) {
    OpenBatchPack(4);
    m_manager.SetLoaderThreadMode(true);
    m_manager.SetDeferredLoading(true);
    // Three separate entries, because each step below needs a load of its own in flight.
    const int first = m_manager.LoadTexture(Numbered(0), true, ETextureManager::kModePlain);
    const int second = m_manager.LoadTexture(Numbered(1), true, ETextureManager::kModePlain);
    const int third = m_manager.LoadTexture(Numbered(2), true, ETextureManager::kModePlain);
    // Every pass's budget is gone as soon as its load has started.
    std::uint32_t clock = 0;
    m_manager.SetTimeSource([&clock] { return clock += 30; });

    m_manager.ProcessLoadQueue(0);        // worker takes the first
    m_manager.SetLoaderThreadMode(false); // waits for it and keeps its texture
    EXPECT_NE(m_manager.GetTextureInfo(first).texture, nullptr);

    m_manager.SetLoaderThreadMode(true);
    m_manager.ProcessLoadQueue(0);          // worker takes the second
    m_manager.ReleaseTexture(second, true); // withdrawn while in flight
    m_manager.JoinWorker();
    // The worker had already taken the entry, so the load ran to its end; its result has no holder
    // left and is not kept.
    EXPECT_EQ(m_manager.GetTextureInfo(second).texture, nullptr);

    m_manager.ProcessLoadQueue(0); // worker takes the third
    m_manager.ReleaseAll();        // joins it, drops everything
    EXPECT_EQ(m_manager.GetSlotCount(), 0);
    // Dropping everything also ends deferred loading, without a further pass.
    EXPECT_TRUE(m_manager.IsLoadingDone());
    // The table is empty now, so the old slot number is out of range and yields an empty record.
    EXPECT_EQ(m_manager.GetTextureInfo(third).texture, nullptr);

    // A manager going away with a worker still running waits for it.
    {
        // A manager of its own with no JoinWorker or ReleaseAll before the scope closes, so the
        // waiting is left to its destructor.
        ETextureManager local;
        local.SetTimeSource([&clock] { return clock += 30; });
        local.SetLoaderThreadMode(true);
        local.SetDeferredLoading(true);
        local.LoadTexture(Numbered(3), true, ETextureManager::kModePlain);
        local.ProcessLoadQueue(0);
    }
}

} // namespace
