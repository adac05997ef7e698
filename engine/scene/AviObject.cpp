/*
 * Plays a video clip as a sprite by copying decoded frames into a texture. The file wrapper owns
 * the decoder and serves frames only between opening and closing its reader. Loading creates one
 * blank texture and makes it the sprite's single frame; playing opens the reader, and each update
 * turns the game clock into a clip time, fetches that frame and uploads it if its index changed.
 * When no frame comes back, the end event is published and playback stops.
 */
#include "engine/scene/AviObject.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Graphics.h"

#include <cstring>
#include <limits>

CAviFile::~CAviFile() {
    Close();
}

bool CAviFile::Open(std::u16string_view path) {
    Close();
    if (!m_clip.Open(Utf8FromWide(path)))
        return false;
    m_format.width = m_clip.Width();
    m_format.height = m_clip.Height();
    return true;
}

// Resets the format and end time with the clip, so a failed open leaves a zero size and no stream.
// Closing twice is harmless to this state.
void CAviFile::Close() {
    CloseFrameReader(0);
    m_clip.Close();
    m_format = AviVideoFormat{};
    m_endTime = 0;
}

// This count is the bound for stream indexes elsewhere, so a closed clip rejects every index.
int CAviFile::GetVideoStreamCount() const {
    return m_clip.IsOpen() ? 1 : 0;
}

const AviVideoFormat* CAviFile::GetVideoFormat(int index) const {
    return index >= 0 && index < GetVideoStreamCount() ? &m_format : nullptr;
}

bool CAviFile::OpenFrameReader(int index) {
    if (index < 0 || index >= GetVideoStreamCount())
        return false;
    m_clip.Rewind();
    // A stream of unknown length ends where its frames end.
    m_endTime = m_clip.FrameCount() > 0 ? m_clip.EndTimeMs() : std::numeric_limits<std::int64_t>::max();
    m_readerOpen = true;
    return true;
}

bool CAviFile::CloseFrameReader(int index) {
    if (index != 0 || !m_readerOpen)
        return false;
    m_readerOpen = false;
    return true;
}

const platform::video::VideoClip* CAviFile::GetFrameAt(int index, int timeMs) {
    // The end time itself still reaches the decoder: with an end of 3000 ms, 3000 is tried and
    // 3001 gives null.
    if (index < 0 || index >= GetVideoStreamCount() || !m_readerOpen || m_endTime < timeMs)
        return nullptr;
    return m_clip.FrameAt(timeMs) ? &m_clip : nullptr;
}

int CopyVideoFrameToTexture(const platform::video::VideoClip& frame, platform::gfx::Texture& texture, bool) {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!texture.Lock(pixels, pitch))
        return -1;
    // A locked texture's old contents are undefined: what the frame does not cover is cleared.
    if (frame.Width() < texture.Width() || frame.Height() < texture.Height())
        std::memset(pixels, 0, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(texture.Height()));
    frame.CopyCurrentFrame(pixels, texture.Width(), texture.Height(), pitch);
    return texture.Unlock() ? 0 : -1;
}

CAVIObject::~CAVIObject() {
    // The sprite's texture slot is not touched here.
    m_avi.Close();
}

bool CAVIObject::Load(std::u16string_view path) {
    // A second load drops the previous clip and its textures first, and resets the slot so that a
    // failure below cannot leave the old number behind.
    if (m_loaded) {
        m_avi.Close();
        EAniObject::Unload(true);
        m_loaded = false;
        m_playing = false;
        m_textureSlot = -1;
    }
    if (!m_avi.Open(path))
        return false;
    const AviVideoFormat* format = m_avi.GetVideoFormat(0);
    if (!format)
        return false;
    ETextureManager& textures = GlobalTextureManager();
    m_textureSlot = textures.CreateBlankTexture(u"texture_for_video", -1, format->width, format->height);
    if (m_textureSlot < 0) {
        engine::LogWarning("video %s: no texture for its frames", Utf8FromWide(path).c_str());
        m_avi.Close();
        return false;
    }
    // Owned like the sprite's other textures, so it goes with the object.
    m_textures.push_back(m_textureSlot);
    AddAnimation();
    AddFrame(m_textureSlot, 0.0f, 0.0f, 1.0f, 1.0f);
    // The qualified calls run the base versions. The overrides would open the frame reader and set
    // the playing flag before anyone asked for playback.
    EAniObject::PlayAnimation(0, -1);
    EAniObject::Stop();
    m_dynamic = textures.GetTextureInfo(m_textureSlot).dynamic;
    // No frame index is recorded for the new texture, so the clip's first frame is not mistaken
    // for one already uploaded.
    m_shownIndex = -1;
    m_loaded = true;
    return true;
}

void CAVIObject::PlayAnimation(int, int) {
    // A clip that failed to load plays too: its first update finds no frame and publishes the
    // end event, so an owner waiting for it goes on.
    m_playing = true;
    // Marks the start as unset; the first update supplies it, so time spent between this call and
    // that update does not skip frames.
    m_startTime = -1;
    m_avi.OpenFrameReader(0);
}

void CAVIObject::Stop() {
    m_playing = false;
    m_avi.CloseFrameReader(0);
}

void CAVIObject::Update(std::uint32_t now) {
    if (!m_playing)
        return;
    if (m_startTime == -1)
        m_startTime = now;
    // Unsigned subtraction survives a wrap of the 32-bit clock: a start of 4294967290 and a now of
    // 10 give 16 ms.
    const auto elapsed = static_cast<int>(now - static_cast<std::uint32_t>(m_startTime));
    const platform::video::VideoClip* frame = m_avi.GetFrameAt(0, elapsed);
    if (!frame) {
        PublishEvent(kEventVideoEnded);
        Stop();
        return;
    }
    if (frame->CurrentFrameIndex() == m_shownIndex)
        return;
    platform::gfx::Texture* texture = GlobalTextureManager().GetWritableTexture(m_textureSlot);
    // The index advances only after a successful copy, so a failed one is tried again on the next
    // update.
    if (texture && CopyVideoFrameToTexture(*frame, *texture, m_dynamic) == 0)
        m_shownIndex = frame->CurrentFrameIndex();
}
