/*
 * Writes small AVI clips with known pixels, opens them as a player would and checks which frame
 * each time in milliseconds gives. A test builds a clip, writes it to a temporary folder, opens
 * it, asks for a time with FrameAt and then copies out the frame that this made current. Solid
 * colours identify a frame, while a pattern also identifies each pixel's place. Later tests cut or
 * alter the written bytes to see how damaged files and extreme headers are handled.
 */
#include "platform/Video.h"
#include "platform/Files.h"
#include "tests/support/Packs.h"
#include "tests/support/TempDir.h"
#include "tools/media/AviWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using media::AviClip;
using media::SolidFrame;
using platform::video::VideoClip;
using testsupport::TempDir;

namespace {

// The source colours have no alpha, but copied pixels are expected with the top byte full.
constexpr std::uint32_t kOpaque = 0xFF000000u;
// Neighbouring frames differ, also where the list starts again after eight, so being one frame off
// shows.
constexpr std::uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x123456, 0xFFFFFF, 0x000000, 0xA0B0C0};

// The frame rate is rate / scale, so 30000 and 1001 give about 29.97 frames a second. Frame i
// takes colour i % 8; a tenth frame looks like the second.
AviClip SolidClip(int width, int height, std::uint32_t rate, std::uint32_t scale, int frames) {
    AviClip clip;
    clip.width = width;
    clip.height = height;
    clip.rate = rate;
    clip.scale = scale;
    for (int i = 0; i < frames; ++i)
        clip.frames.push_back(SolidFrame(width, height, kColours[i % std::size(kColours)]));
    return clip;
}

// Every pixel tells its own place and frame, so a shear, a flip or a swapped frame shows.
std::uint32_t PatternPixel(int frame, int x, int y) {
    // For the 66x9 clip of three frames no term wraps, so no two pixels are equal: frame 2 at 65,8
    // gives 74, 195 and 88, or 0x4AC358.
    return static_cast<std::uint32_t>((frame * 37 % 256) << 16 | (x * 3 % 256) << 8 | (y * 11 % 256));
}

// The buffer starts as zeros, so a pixel left unwritten lacks the opaque top byte and fails the
// caller's comparison. The check is an EXPECT because GoogleTest's ASSERT macros need a function
// returning void.
std::vector<std::uint32_t> CopyOut(const VideoClip& clip, int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    EXPECT_TRUE(clip.CopyCurrentFrame(pixels.data(), width, height, width * 4));
    return pixels;
}

struct SolidCase {
    const char* name;
    int width;
    int height;
    std::uint32_t rate;
    std::uint32_t scale;
    int frames;
    // The first whole millisecond without a frame, rounded up: 4 frames at 30000/1001 last 133.47
    // ms, so 134. Written out by hand to stay independent of the code under test.
    std::int64_t endMs;
};

// GoogleTest finds this through the argument's namespace and uses it to show the parameter in its
// output.
void PrintTo(const SolidCase& c, std::ostream* out) {
    *out << c.name << " (" << c.width << "x" << c.height << ", " << c.rate << "/" << c.scale << " fps, " << c.frames
         << " frames)";
}

class SolidClips : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidClips, GiveTheFrameOfEachTimeUntilTheEnd) {
    const SolidCase& c = GetParam();
    TempDir dir;
    const auto file = dir.Path() / "clip.avi";
    ASSERT_TRUE(media::WriteAvi(file, SolidClip(c.width, c.height, c.rate, c.scale, c.frames)));

    VideoClip clip;
    ASSERT_TRUE(clip.OpenFile(file));
    EXPECT_EQ(clip.Width(), c.width);
    EXPECT_EQ(clip.Height(), c.height);
    EXPECT_DOUBLE_EQ(clip.FrameRate(), static_cast<double>(c.rate) / c.scale);
    EXPECT_EQ(clip.FrameCount(), c.frames);
    EXPECT_EQ(clip.EndTimeMs(), c.endMs);

    // Steps of 7 ms land several times in each frame and go on past the end, where each call must
    // return false.
    for (std::int64_t t = 0; t < c.endMs + 100; t += 7) {
        const bool inside = t < c.endMs;
        ASSERT_EQ(clip.FrameAt(t), inside) << "t=" << t;
        if (!inside)
            continue;
        // Rounded down, as a frame holds until the next begins: at 30000/1001, t=133 gives 3.986,
        // still frame 3. The product with t is 64-bit.
        const std::int64_t index = t * c.rate / (c.scale * 1000);
        ASSERT_EQ(clip.CurrentFrameIndex(), index) << "t=" << t;
        const std::uint32_t want = kOpaque | kColours[index % std::size(kColours)];
        for (std::uint32_t pixel : CopyOut(clip, c.width, c.height))
            ASSERT_EQ(pixel, want) << "t=" << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, SolidClips,
                         ::testing::Values(SolidCase{"TenPerSecond", 8, 6, 10, 1, 5, 500},
                                           SolidCase{"OddWidth", 66, 3, 25, 1, 8, 320},
                                           SolidCase{"FractionalRate", 13, 7, 30000, 1001, 4, 134}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoClip, OddWidthKeepsRowsAlignedAndUpright) {
    // 66 pixels of 3 bytes make 198, which the format pads to 200. A reader that forgets the
    // padding shifts each further row by 2 bytes.
    constexpr int kWidth = 66;
    constexpr int kHeight = 9;
    AviClip avi;
    avi.width = kWidth;
    avi.height = kHeight;
    avi.rate = 10;
    for (int f = 0; f < 3; ++f) {
        std::vector<std::uint32_t> frame;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                frame.push_back(PatternPixel(f, x, y));
        avi.frames.push_back(std::move(frame));
    }
    TempDir dir;
    ASSERT_TRUE(media::WriteAvi(dir.Path() / "odd.avi", avi));

    VideoClip clip;
    ASSERT_TRUE(clip.OpenFile(dir.Path() / "odd.avi"));
    for (int f = 0; f < 3; ++f) {
        // The middle of each 100 ms frame, away from any rounding at its edges.
        ASSERT_TRUE(clip.FrameAt(f * 100 + 50));
        const auto pixels = CopyOut(clip, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(pixels[static_cast<std::size_t>(y) * kWidth + x], kOpaque | PatternPixel(f, x, y))
                    << "frame " << f << " at " << x << "," << y;
    }
}

TEST(VideoClip, CopyIsClippedToTheDestination) {
    TempDir dir;
    ASSERT_TRUE(media::WriteAvi(dir.Path() / "c.avi", SolidClip(66, 10, 10, 1, 1)));
    VideoClip clip;
    ASSERT_TRUE(clip.OpenFile(dir.Path() / "c.avi"));
    ASSERT_TRUE(clip.FrameAt(0));
    const std::uint32_t want = kOpaque | kColours[0];
    constexpr std::uint32_t kUntouched = 0x5A5A5A5Au;

    struct Target {
        int width;
        int height;
        int pitchPixels;
    };
    // Smaller than the frame (a wider pitch holds guard pixels), and larger than it.
    for (const Target t : {Target{32, 4, 40}, Target{80, 12, 80}}) {
        // One row more than the copy is told of, so writing below the destination shows as well as
        // writing into the pitch's spare columns.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(t.pitchPixels) * (t.height + 1), kUntouched);
        ASSERT_TRUE(clip.CopyCurrentFrame(pixels.data(), t.width, t.height, t.pitchPixels * 4));
        for (int y = 0; y <= t.height; ++y)
            for (int x = 0; x < t.pitchPixels; ++x) {
                // In the 32x4 target, columns 32 to 39 must stay untouched; in the 80x12 one, the
                // columns from 66 and the rows from 10, which the frame doesn't reach.
                const bool covered = y < t.height && x < t.width && x < 66 && y < 10;
                ASSERT_EQ(pixels[static_cast<std::size_t>(y) * t.pitchPixels + x], covered ? want : kUntouched)
                    << t.width << "x" << t.height << " at " << x << "," << y;
            }
    }
}

TEST(VideoClip, SkipsForwardCachesAndRestartsFromTheFirstFrame) {
    TempDir dir;
    ASSERT_TRUE(media::WriteAvi(dir.Path() / "c.avi", SolidClip(4, 4, 10, 1, 8)));
    VideoClip clip;
    ASSERT_TRUE(clip.OpenFile(dir.Path() / "c.avi"));

    ASSERT_TRUE(clip.FrameAt(0));
    EXPECT_EQ(CopyOut(clip, 4, 4)[0], kOpaque | kColours[0]);
    ASSERT_TRUE(clip.FrameAt(650)); // a slow caller skips frames 1 to 5
    EXPECT_EQ(clip.CurrentFrameIndex(), 6);
    EXPECT_EQ(CopyOut(clip, 4, 4)[0], kOpaque | kColours[6]);
    ASSERT_TRUE(clip.FrameAt(699)); // same frame again
    EXPECT_EQ(clip.CurrentFrameIndex(), 6);

    clip.Rewind();
    // -1 means that no frame is current until the next FrameAt.
    EXPECT_EQ(clip.CurrentFrameIndex(), -1);
    ASSERT_TRUE(clip.FrameAt(0));
    EXPECT_EQ(CopyOut(clip, 4, 4)[0], kOpaque | kColours[0]);
    ASSERT_TRUE(clip.FrameAt(790));
    EXPECT_EQ(CopyOut(clip, 4, 4)[0], kOpaque | kColours[7]);
    // Eight frames of 100 ms cover 0 to 799, so 800 is the first time past the end.
    EXPECT_FALSE(clip.FrameAt(800));
    // Past the end the last frame stays available.
    EXPECT_EQ(CopyOut(clip, 4, 4)[0], kOpaque | kColours[7]);

    // An earlier time without a rewind is found again too.
    ASSERT_TRUE(clip.FrameAt(250));
    EXPECT_EQ(CopyOut(clip, 4, 4)[0], kOpaque | kColours[2]);
}

TEST(VideoClip, FindsContentPathsIgnoringCase) {
    const testsupport::ScopedGameFolder folder;
    ASSERT_TRUE(platform::files::CreateFolderPath(folder.Path() / "Data" / "Video_Eng"));
    ASSERT_TRUE(media::WriteAvi(folder.Path() / "Data" / "Video_Eng" / "Intro.AVI", SolidClip(4, 2, 10, 1, 2)));
    VideoClip clip;
    EXPECT_TRUE(clip.Open("data/video_eng/intro.avi"));
    EXPECT_TRUE(clip.Open("DATA\\VIDEO_ENG\\INTRO.avi"));
    EXPECT_FALSE(clip.Open("data/video_eng/missing.avi"));
    // The failed Open also let go of the clip opened just before.
    EXPECT_FALSE(clip.IsOpen());
}

// Ten frames in the headers, the file cut inside the fifth: the clip ends after the fourth
// instead of holding it until the header's length runs out.
TEST(VideoClip, AClipCutShortEndsWhereItsFramesEndWithOneWarning) {
    TempDir dir;
    auto bytes = media::BuildAvi(SolidClip(8, 8, 10, 1, 10));
    const std::string movi = "movi";
    const auto at = std::search(bytes.begin(), bytes.end(), movi.begin(), movi.end()) - bytes.begin();
    // A chunk is 8 bytes of header and 8x8 pixels of 3 bytes: 200. Rows of 24 bytes need no
    // padding.
    const std::size_t chunk = 8 + 8 * 8 * 3;
    // Keeps everything up to and including the "movi" tag, four whole chunks and 100 bytes of the
    // fifth.
    bytes.resize(static_cast<std::size_t>(at) + 4 + 4 * chunk + chunk / 2);
    const auto file = dir.WriteFile("cut.avi", bytes);

    VideoClip clip;
    ASSERT_TRUE(clip.OpenFile(file));
    // The count still comes from the headers; the early end is found only while playing.
    EXPECT_EQ(clip.FrameCount(), 10);
    testing::internal::CaptureStderr();
    // The second play must end at the same place but add no second warning, as the captured text
    // has to be exactly one line.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        clip.Rewind();
        for (std::int64_t ms = 0; ms < 400; ms += 50) {
            ASSERT_TRUE(clip.FrameAt(ms)) << ms;
            EXPECT_EQ(CopyOut(clip, 8, 8)[0], kOpaque | kColours[ms / 100]);
        }
        EXPECT_FALSE(clip.FrameAt(400));
        // By the headers 950 ms would be frame 9.
        EXPECT_FALSE(clip.FrameAt(950));
        EXPECT_EQ(clip.CurrentFrameIndex(), 3);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "warning: video clip " + file.string() + " is cut short: its frames end at 4 of 10\n");
}

// A header's frame count and frame rate can be anything: times saturate instead of overflowing.
TEST(VideoClip, AbsurdHeaderLengthsAndRatesSaturate) {
    TempDir dir;
    const struct {
        std::uint32_t rate;
        std::uint32_t scale;
    } cases[] = {{1, 2147483647}, {2147483647, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/" << c.scale);
        auto bytes = media::BuildAvi(SolidClip(8, 8, c.rate, c.scale, 2));
        // The main header's and the stream header's frame counts claim 2^32 - 1 frames.
        for (const std::size_t at : {std::size_t{48}, std::size_t{140}}) {
            // Makes sure that the offset holds the low byte of the count 2, so a changed header
            // layout stops the test instead of spoiling another field.
            ASSERT_EQ(bytes[at], 2);
            bytes[at] = bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0xFF;
        }
        VideoClip clip;
        ASSERT_TRUE(clip.OpenFile(dir.WriteFile("long.avi", bytes)));
        constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
        const std::int64_t frames = 4294967295;
        EXPECT_EQ(clip.FrameCount(), frames);
        if (c.rate == 1) {
            // 2^32 - 1 frames of 2147483647 s each: far beyond what int64 milliseconds hold.
            EXPECT_EQ(clip.EndTimeMs(), kMax);
            // Time itself is the limit here: the largest time divided by 2147483647000 ms a frame
            // gives index 4294967.
            EXPECT_EQ(clip.FrameIndexForTime(kMax), kMax / (2147483647LL * 1000));
        } else {
            // 2^32 - 1 frames are one more than two full seconds hold, so the end is just over
            // 2000 ms and rounds up.
            EXPECT_EQ(clip.EndTimeMs(), 2001);
            // The index is not held to the frame count; it saturates because time multiplied by
            // rate exceeds 64 bits.
            EXPECT_EQ(clip.FrameIndexForTime(kMax), kMax);
        }
        EXPECT_TRUE(clip.FrameAt(0));
    }
}

TEST(VideoClip, BadFilesFailCleanly) {
    TempDir dir;
    const auto garbage = dir.WriteFile("garbage.avi", std::string(300, 'x'));
    auto truncatedBytes = media::BuildAvi(SolidClip(8, 8, 10, 1, 3));
    truncatedBytes.resize(40); // inside the headers
    const auto truncated = dir.WriteFile("truncated.avi", truncatedBytes);

    for (const auto& file : {dir.Path() / "missing.avi", garbage, truncated}) {
        VideoClip clip;
        EXPECT_FALSE(clip.OpenFile(file)) << file;
        EXPECT_FALSE(clip.IsOpen());
        EXPECT_FALSE(clip.FrameAt(0));
        // A marker value: a refused copy must leave the destination as it was.
        std::uint32_t pixel = 7;
        EXPECT_FALSE(clip.CopyCurrentFrame(&pixel, 1, 1, 4));
        EXPECT_EQ(pixel, 7u);
    }

    // Headers intact, frame data cut off: it opens, but no time has a frame.
    auto cutBytes = media::BuildAvi(SolidClip(8, 8, 10, 1, 2));
    // Past the headers but before the first frame is complete.
    cutBytes.resize(300);
    VideoClip clip;
    ASSERT_TRUE(clip.OpenFile(dir.WriteFile("cut.avi", cutBytes)));
    EXPECT_FALSE(clip.FrameAt(0));
    EXPECT_FALSE(clip.FrameAt(150));
    // A failed FrameAt makes no frame current.
    EXPECT_EQ(clip.CurrentFrameIndex(), -1);
}

} // namespace
