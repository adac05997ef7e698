// Video clips: the input is opened as a clip file, played through its first frames, past its
// end and back, and each frame is copied out.
#include "platform/Video.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int kCopyWidth = 64;
constexpr int kCopyHeight = 48;

} // namespace

VORREL_FUZZ_TARGET(video) {
    const auto file = fuzz::WriteFile("input.avi", fuzz::AsText(data, size));
    platform::video::VideoClip clip;
    if (!clip.OpenFile(file))
        return 0;
    clip.FrameRate();
    clip.FrameCount();
    const std::int64_t end = clip.EndTimeMs();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kCopyWidth) * kCopyHeight);
    const auto show = [&](std::int64_t timeMs) {
        clip.FrameIndexForTime(timeMs);
        if (clip.FrameAt(timeMs))
            clip.CopyCurrentFrame(pixels.data(), kCopyWidth, kCopyHeight, kCopyWidth * 4);
    };
    for (std::int64_t t = 0; t < 400; t += 40)
        show(t);
    show(end - 1);
    // A header can make the end the largest time there is.
    show(end > std::numeric_limits<std::int64_t>::max() - 1000 ? end : end + 1000);
    clip.Rewind();
    show(0);
    return 0;
}
