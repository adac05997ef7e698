// Video objects on a hand-driven clock: every update gets its time directly.
#include "engine/scene/AviObject.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/scene/SceneTestEnv.h"
#include "tools/media/AviWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {
namespace {

// Where Show places the video. ShownColour and the pixel checks add their offsets to the same
// values.
constexpr float kX = 100.0f;
constexpr float kY = 50.0f;
constexpr std::uint32_t kAviBlack = 0xFF000000u;
// Four clearly different colours without alpha, one per frame, so a single pixel tells which frame
// is on screen.
constexpr std::uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xC08040};

// Counts the end events of one video. The count runs on over several plays, so tests compare it
// with a total.
class EndListener : public event_system::IEventListener {
public:
    explicit EndListener(CAVIObject& object) : m_object(object) {
        object.Subscribe(CAVIObject::kEventVideoEnded, this);
    }
    bool OnEvent(void* sender, event_system::CEvent* event) override {
        // Compares against the publisher base, because a void* holds the address of that part of
        // the object.
        if (sender != static_cast<event_system::CEventPublisher*>(&m_object))
            ++wrongSender;
        if (event->m_type == CAVIObject::kEventVideoEnded)
            ++ended;
        return true;
    }
    int ended = 0;
    int wrongSender = 0;

private:
    CAVIObject& m_object;
};

class AviObjectTest : public SceneEnvTest {
protected:
    // Four solid frames at 10 per second: 400 ms.
    void WriteSolidClip(std::string_view relative) {
        // The frames are tiny and of one colour, since the tests that use the clip care about when
        // a frame shows, not about its content.
        media::AviClip clip;
        clip.width = 8;
        clip.height = 6;
        clip.rate = 10;
        for (std::uint32_t colour : kColours)
            clip.frames.push_back(media::SolidFrame(clip.width, clip.height, colour));
        m_dir.WriteFile(relative, media::BuildAvi(clip));
    }

    // Draws the object alone into a fresh picture. It sets the position itself, so a test need not
    // place its video first.
    platform::gfx::PixelBuffer Show(CAVIObject& object) {
        object.SetPosition(kX, kY);
        return Render([&](const SpriteHolder& holder) { object.Draw(holder); }, Holder());
    }
    std::uint32_t ShownColour(CAVIObject& object) {
        // A point inside the 8 by 6 frame and away from its edges: with the video at (100, 50) it
        // reads (103, 52).
        return Show(object).At(static_cast<int>(kX) + 3, static_cast<int>(kY) + 2);
    }
};

// The colour a frame has on screen, where full alpha is added to the clip's 24-bit value.
std::uint32_t Opaque(int frame) {
    return 0xFF000000u | kColours[frame];
}

TEST_F(AviObjectTest, ShowsTheFrameOfTheGameTimeAndEndsOnce) {
    WriteSolidClip("data/video/clip.avi");
    CAVIObject video;
    // The path differs from the written one in letter case, so this also checks that loading
    // ignores case.
    ASSERT_TRUE(video.Load(u"DATA/Video/Clip.AVI"));
    EndListener listener(video);
    EXPECT_EQ(ShownColour(video), kAviBlack); // loaded: a cleared texture until the first frame

    struct Step {
        std::uint32_t now;
        int frame;
        bool playing;
        int ended;
    };
    // The start time is the first update after PlayAnimation; a late update skips frames; the
    // end comes with the first update at or past 400 ms; the last frame stays.
    const std::vector<Step> firstPlay = {{1000, 0, true, 0}, {1099, 0, true, 0},  {1250, 2, true, 0},
                                         {1399, 3, true, 0}, {1400, 3, false, 1}, {1500, 3, false, 1},
                                         {9000, 3, false, 1}};
    // The expected end count starts at 1 because the listener has already seen the end of the
    // first play.
    const std::vector<Step> replay = {
        {20000, 0, true, 1}, {20100, 1, true, 1}, {20399, 3, true, 1}, {20450, 3, false, 2}};
    // The second round plays the same object again after it has ended. Its start time must be
    // taken anew: 20100 is 100 ms in and shows frame 1, although far more than 400 ms have passed
    // since the first start.
    for (const auto* steps : {&firstPlay, &replay}) {
        video.PlayAnimation(0, 1);
        for (const Step& s : *steps) {
            video.Update(s.now);
            // Reads the frame from the drawn picture, which proves that the decoded frame has
            // reached the texture. At 1250 the video is 250 ms in and shows frame 2, without
            // having shown frame 1.
            EXPECT_EQ(ShownColour(video), Opaque(s.frame)) << "now " << s.now;
            EXPECT_EQ(video.IsVideoPlaying(), s.playing) << "now " << s.now;
            EXPECT_EQ(listener.ended, s.ended) << "now " << s.now;
        }
    }
    EXPECT_EQ(listener.wrongSender, 0);
}

TEST_F(AviObjectTest, StopKeepsTheFrameAndPlayingAgainStartsOver) {
    WriteSolidClip("data/video/clip.avi");
    CAVIObject video;
    ASSERT_TRUE(video.Load(u"data/video/clip.avi"));
    EndListener listener(video);

    video.PlayAnimation(0, -1);
    video.Update(500);
    // 150 ms after the start at 500, which falls into the second frame.
    video.Update(650);
    EXPECT_EQ(ShownColour(video), Opaque(1));
    video.Stop();
    EXPECT_FALSE(video.IsVideoPlaying());
    // Both times would move a running video on. After Stop the clock has no effect and the last
    // picture stays.
    video.Update(800);
    video.Update(5000);
    EXPECT_EQ(ShownColour(video), Opaque(1));

    video.PlayAnimation(0, -1);
    video.Update(6000);
    // 220 ms after the new start at 6000, so frame 2; the time played before the stop does not
    // count.
    video.Update(6220);
    EXPECT_EQ(ShownColour(video), Opaque(2));
    video.PlayAnimation(0, -1); // while playing: from the beginning
    // This update is the new start time, so the first frame returns, although the old play would
    // have been 300 ms in.
    video.Update(6300);
    EXPECT_EQ(ShownColour(video), Opaque(0));
    EXPECT_TRUE(video.IsVideoPlaying());
    // Neither stopping nor starting over is an end, so no event may come from them.
    EXPECT_EQ(listener.ended, 0);
}

// Whoever plays a video waits for its end event. A clip that cannot be shown must therefore still
// send it, once, or the waiting code would be stuck.
TEST_F(AviObjectTest, AClipThatCannotPlayEndsAtTheFirstUpdate) {
    m_dir.WriteFile("data/video/garbage.avi", std::string(200, 'x'));
    // Headers intact, frame data cut off: it opens and loads, but nothing decodes.
    auto truncated = media::BuildAvi({8, 8, 10, 1, {media::SolidFrame(8, 8, 0xFF)}});
    truncated.resize(300);
    m_dir.WriteFile("data/video/truncated.avi", truncated);

    struct Case {
        const char16_t* path;
        bool loads;
    };
    for (const Case c : {Case{u"data/video/missing.avi", false}, Case{u"data/video/garbage.avi", false},
                         Case{u"data/video/truncated.avi", true}}) {
        CAVIObject video;
        EXPECT_EQ(video.Load(c.path), c.loads);
        EndListener listener(video);
        video.Update(10);
        EXPECT_EQ(listener.ended, 0) << "nothing before it is played";
        video.PlayAnimation(0, 1);
        // Playing is accepted even after a failed load. The update finds out that there is no
        // frame and ends the play.
        EXPECT_TRUE(video.IsVideoPlaying());
        video.Update(20);
        EXPECT_EQ(listener.ended, 1);
        EXPECT_FALSE(video.IsVideoPlaying());
        // A further update after the end must not repeat the event.
        video.Update(30);
        EXPECT_EQ(listener.ended, 1);
        EXPECT_EQ(ShownColour(video), kAviBlack);
    }
}

// The four-frame clip cut inside its third frame: it ends (the end event) at the first update
// whose frame is not there, not when the header's 400 ms run out, and says so once.
TEST_F(AviObjectTest, AClipCutShortEndsWhenItsFramesEnd) {
    media::AviClip clip;
    clip.width = 8;
    clip.height = 6;
    clip.rate = 10;
    for (std::uint32_t colour : kColours)
        clip.frames.push_back(media::SolidFrame(clip.width, clip.height, colour));
    auto bytes = media::BuildAvi(clip);
    const std::string movi = "movi";
    const auto at = std::search(bytes.begin(), bytes.end(), movi.begin(), movi.end()) - bytes.begin();
    // One frame's chunk: an 8-byte chunk header and 8 x 6 pixels of 3 bytes, 152 bytes in all. A
    // row is 24 bytes, already a multiple of four, so no padding is added.
    const std::size_t chunk = 8 + 8 * 6 * 3;
    // Counts from the "movi" mark: 4 bytes for the mark, two whole chunks and half of the third.
    // That leaves frames 0 and 1 intact and frame 2 incomplete.
    bytes.resize(static_cast<std::size_t>(at) + 4 + 2 * chunk + chunk / 2);
    m_dir.WriteFile("data/video/cut.avi", bytes);

    CAVIObject video;
    ASSERT_TRUE(video.Load(u"data/video/cut.avi"));
    EndListener listener(video);
    // Capturing starts before the play so that the message about the missing frames is caught
    // wherever in the play it is written.
    testing::internal::CaptureStderr();
    video.PlayAnimation(0, 1);
    video.Update(1000);
    video.Update(1150);
    EXPECT_EQ(ShownColour(video), Opaque(1));
    EXPECT_EQ(listener.ended, 0);
    // 200 ms in, frame 2 is due but cannot be read, so the video ends here and keeps showing frame
    // 1.
    video.Update(1200);
    EXPECT_EQ(listener.ended, 1);
    EXPECT_FALSE(video.IsVideoPlaying());
    EXPECT_EQ(ShownColour(video), Opaque(1));
    // Past the 400 ms that the header promises. The normal end by time must not send a second
    // event.
    video.Update(1450);
    EXPECT_EQ(listener.ended, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // One line break means one message, so the later update has not repeated it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("cut.avi is cut short: its frames end at 2 of 4"), std::string::npos) << err;
}

// 66 pixels of 3 bytes make 198 bytes, and AVI rows are padded to a multiple of four, here 200.
// Reading the rows without the padding would shift each row further against the one before.
TEST_F(AviObjectTest, OddWidthFramesLandUprightPixelForPixel) {
    constexpr int kWidth = 66;
    constexpr int kHeight = 7;
    media::AviClip clip;
    clip.width = kWidth;
    clip.height = kHeight;
    clip.rate = 10;
    // Red grows with x and green with y, so a shifted, mirrored or upside-down picture gives wrong
    // colours. The largest values are 195, 180 and 71, so no channel spills into the next.
    std::vector<std::uint32_t> frame;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            frame.push_back(static_cast<std::uint32_t>((x * 3) << 16 | (y * 30) << 8 | (x + y)));
    clip.frames.push_back(frame);
    m_dir.WriteFile("data/video/odd.avi", media::BuildAvi(clip));

    CAVIObject video;
    ASSERT_TRUE(video.Load(u"data/video/odd.avi"));
    video.PlayAnimation(0, 1);
    video.Update(0);
    const platform::gfx::PixelBuffer shown = Show(video);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(shown.At(static_cast<int>(kX) + x, static_cast<int>(kY) + y),
                      0xFF000000u | frame[static_cast<std::size_t>(y) * kWidth + x])
                << x << "," << y;
    // The first pixel to the right of the picture is still background: the video is drawn at its
    // own width.
    EXPECT_EQ(shown.At(static_cast<int>(kX) + kWidth, static_cast<int>(kY)), kAviBlack);
}

TEST_F(AviObjectTest, TheVideoTextureGoesWithTheObject) {
    WriteSolidClip("data/video/clip.avi");
    auto video = std::make_unique<CAVIObject>();
    ASSERT_TRUE(video->Load(u"data/video/clip.avi"));
    // The slot number is fetched while the object lives, since it is needed to look up the texture
    // afterwards.
    const int slot = video->GetFrameTexture(0);
    ASSERT_GE(slot, 0);
    const TextureRecord record = GlobalTextureManager().GetTextureInfo(slot);
    EXPECT_NE(record.texture, nullptr);
    EXPECT_EQ(record.surfaceWidth, 8);
    EXPECT_EQ(record.surfaceHeight, 6);
    // Destroying the object must release its texture in the global manager, or each video shown
    // would leave one behind.
    video.reset();
    EXPECT_EQ(GlobalTextureManager().GetTextureInfo(slot).texture, nullptr);
}

} // namespace
} // namespace scenetest
