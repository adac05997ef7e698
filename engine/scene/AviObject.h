#pragma once

#include "engine/scene/AniObject.h"
#include "platform/Video.h"

#include <cstdint>
#include <string_view>

namespace platform::gfx {
class Texture;
}

// Size of a video stream's pictures.
struct AviVideoFormat {
    int width = 0;
    int height = 0;
};

// A video clip on disk, read through the platform's decoder. Only the first video stream is
// offered; the clip's audio is never played (scenes play their own sound cues with a clip).
class CAviFile {
public:
    CAviFile() = default;
    virtual ~CAviFile();
    CAviFile(const CAviFile&) = delete;
    CAviFile& operator=(const CAviFile&) = delete;

    // A content path such as "data/video_eng/intro.avi", found case-insensitively on disk.
    bool Open(std::u16string_view path);
    void Close();

    int GetVideoStreamCount() const;
    // Null for an index not below the count.
    const AviVideoFormat* GetVideoFormat(int index) const;
    // Starts reading the stream from its first frame.
    bool OpenFrameReader(int index);
    bool CloseFrameReader(int index);
    // The decoder holding the frame shown at the time (ms from the start), or null past the end
    // time, without an open reader, or when the decoder gives no frame.
    const platform::video::VideoClip* GetFrameAt(int index, int timeMs);

private:
    platform::video::VideoClip m_clip;
    AviVideoFormat m_format;
    bool m_readerOpen = false;
    std::int64_t m_endTime = 0;
};

// Copies the decoder's current frame into the texture, clipped to it; 0, or -1 when the
// texture cannot be locked or unlocked (it is then left as it was).
int CopyVideoFrameToTexture(const platform::video::VideoClip& frame, platform::gfx::Texture& texture, bool dynamic);

// An animated sprite whose one frame is a texture showing the current video frame. Timed by
// the game clock passed to Update. Event 0 (the publisher part as sender) when the clip has
// ended, after which the object stops and keeps showing the last frame.
class CAVIObject : public EAniObject {
public:
    static constexpr int kEventVideoEnded = 0;

    CAVIObject() = default;
    ~CAVIObject() override;

    void Update(std::uint32_t now) override;
    // The path is used as given, on disk, not in the pack.
    bool Load(std::u16string_view path) override;
    // Both arguments are ignored; playing again starts the clip from its beginning.
    void PlayAnimation(int index, int loops) override;
    // The texture keeps the last frame.
    void Stop() override;
    virtual bool IsVideoPlaying() const { return m_playing; }

private:
    CAviFile m_avi;
    int m_textureSlot = -1;
    bool m_dynamic = false;
    bool m_loaded = false;
    bool m_playing = false;
    std::int64_t m_startTime = -1;
    // The frame index the texture holds, so an unchanged frame is not uploaded again.
    std::int64_t m_shownIndex = -1;
};
