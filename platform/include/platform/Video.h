#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform::video {

// Reads the first video stream of a clip on disk and hands out the frame for a given play
// time, converted to ARGB8888 (alpha 255). Frames are picked by time: a late caller skips
// frames instead of slowing the clip. Audio streams of the clip are ignored.
class VideoClip {
public:
    VideoClip();
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    // Opens a clip given by content path (resolved case-insensitively below the game folder).
    // False, with a warning on stderr, when it is missing or has no decodable video stream.
    bool Open(std::string_view contentPath);
    bool OpenFile(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const;

    int Width() const;
    int Height() const;
    // Frames per second as a fraction, and as a number for display.
    int FrameRateNumerator() const;
    int FrameRateDenominator() const;
    double FrameRate() const;
    // Number of frames the header gives; time just past the last frame, in ms (saturating).
    std::int64_t FrameCount() const;
    std::int64_t EndTimeMs() const;
    // The frame shown at a play time: floor(time * rate); times before 0 show frame 0.
    std::int64_t FrameIndexForTime(std::int64_t timeMs) const;

    // Starts a new play: the next FrameAt decodes from frame 0 again.
    void Rewind();
    // Makes the frame for the play time current. False past the end of the clip or when
    // nothing more can be decoded; the last good frame then stays available. A clip whose
    // frames end before the length its header gives ends there, with one warning.
    bool FrameAt(std::int64_t timeMs);
    // Index of the current frame, -1 before the first.
    std::int64_t CurrentFrameIndex() const;

    // Copies the current frame into an ARGB8888 image of the given size and pitch, clipped
    // to it (the part of the image outside the frame is not touched). False without a frame.
    bool CopyCurrentFrame(void* destination, int destWidth, int destHeight, int destPitchBytes) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::video
