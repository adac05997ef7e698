/*
 * Runs an animated sprite: it picks a frame from elapsed time, changes alpha, position and
 * rotation gradually, and hands the result to a renderer. Calls such as PlayAnimation, Pause,
 * FadeTo and MoveTo mostly record a request, and Update later gives it a start time on the
 * object's own clock, which stands still during a pause. Playback and drawing meet in
 * m_currentAnimation and m_currentFrame, which CurrentFrame range-checks before Draw and the
 * rectangle queries use them. A start or pause time of -1 means that none is set. Draw places the
 * sprite in logical pixels and converts the result with the holder's mapping.
 */
#include "engine/scene/AniObject.h"

#include "engine/graphics/TextureManager.h"
#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

using engine::TruncToInt;

// An override whose right edge is not -1 replaces the frame's own rectangle. Otherwise texture
// coordinates become texels, and the added 0.4 keeps a product just under a whole number from
// losing a texel: 100 * 0.29 may come out as 28.999998, which plus 0.4 truncates to 29.
platform::gfx::Rect FrameSourceRect(const AniFrame& frame, const TextureRecord& record,
                                    const platform::gfx::Rect& override) {
    if (override.right != -1)
        return override;
    const float w = static_cast<float>(record.imageWidth);
    const float h = static_cast<float>(record.imageHeight);
    return {TruncToInt(w * frame.left + 0.4f), TruncToInt(h * frame.top + 0.4f), TruncToInt(w * frame.right + 0.4f),
            TruncToInt(h * frame.bottom + 0.4f)};
}

// The rotation centre in back-buffer pixels: the pivot offset plus the anchor point of the
// orientation, both scaled.
PointF RotationCentre(int orientation, const platform::gfx::Rect& source, PointF scale, PointF pivot,
                      PointF sceneScale) {
    PointF c{pivot.x * sceneScale.x, pivot.y * sceneScale.y};
    // Content can put the source rectangle's edges anywhere in int.
    const float w = static_cast<float>(static_cast<std::int64_t>(source.right) - source.left);
    const float h = static_cast<float>(static_cast<std::int64_t>(source.bottom) - source.top);
    // Example for kOrientBottomCentre with a 64 x 32 source, scale 2, scene scale 1 and no pivot:
    // x = 64 * 2 / 2 = 64 and y = 32 * 2 = 64. Top left, like an unknown mode, adds nothing to the
    // pivot.
    switch (orientation) {
    case EAniObject::kOrientCentre:
        c.x += w * scale.x * sceneScale.x / 2.0f;
        c.y += h * scale.y * sceneScale.y / 2.0f;
        break;
    case EAniObject::kOrientBottomCentre:
    case EAniObject::kOrientBottomCentre2:
        c.x += w * scale.x * sceneScale.x / 2.0f;
        c.y += h * scale.y * sceneScale.y;
        break;
    case EAniObject::kOrientTopCentre:
        c.x += w * scale.x * sceneScale.x / 2.0f;
        break;
    default:
        break;
    }
    return c;
}

// The corner is truncated first and the far edges are measured from the truncated corner. With
// left 10.7, image width 5 and scale 1.5 the right edge is 10 + 7.5, cut to 17, and not 18.
platform::gfx::Rect ScreenRectAt(PointF topLeft, const TextureRecord& record, PointF scale) {
    const int left = TruncToInt(topLeft.x);
    const int top = TruncToInt(topLeft.y);
    return {left, top, TruncToInt(static_cast<float>(left) + static_cast<float>(record.imageWidth) * scale.x),
            TruncToInt(static_cast<float>(top) + static_cast<float>(record.imageHeight) * scale.y)};
}

} // namespace

// The qualified name fixes which Unload runs: the derived part of the object is already gone at
// this point.
EAniObject::~EAniObject() {
    EAniObject::Unload(true);
}

// Releases one reference for each successful AddTexture, so a texture added twice is released
// twice. m_currentAnimation keeps its old index, which CurrentAnimation turns into null once the
// list is empty.
void EAniObject::Unload(bool free) {
    ETextureManager& textures = GlobalTextureManager();
    for (int slot : m_textures)
        textures.ReleaseTexture(slot, free);
    m_textures.clear();
    m_animations.clear();
}

bool EAniObject::LoadParams(const TiXmlElement*) {
    return false;
}

int EAniObject::OnMessage(int, int) {
    return -1;
}

// m_currentAnimation can lie outside the list, for example after Unload or after FinishLoad on an
// object without animations, so the other methods come through here instead of indexing directly.
// The pointer is good until m_animations changes.
const AniAnimation* EAniObject::CurrentAnimation() const {
    if (m_currentAnimation < 0 || m_currentAnimation >= GetAnimationCount())
        return nullptr;
    return &m_animations[static_cast<std::size_t>(m_currentAnimation)];
}

AniAnimation* EAniObject::CurrentAnimation() {
    if (m_currentAnimation < 0 || m_currentAnimation >= GetAnimationCount())
        return nullptr;
    return &m_animations[static_cast<std::size_t>(m_currentAnimation)];
}

// The frame index needs its own check: it starts at -1, and switching animation during a pause
// leaves the index of the previous one, which may be too high for the new one.
const AniFrame* EAniObject::CurrentFrame() const {
    const AniAnimation* animation = CurrentAnimation();
    if (!animation || m_currentFrame < 0 || m_currentFrame >= static_cast<int>(animation->frames.size()))
        return nullptr;
    return &animation->frames[static_cast<std::size_t>(m_currentFrame)];
}

int EAniObject::GetFrameCount() const {
    const AniAnimation* animation = CurrentAnimation();
    return animation ? static_cast<int>(animation->frames.size()) : -1;
}

int EAniObject::GetFrameTexture(int frame) const {
    const AniAnimation* animation = CurrentAnimation();
    if (!animation || frame < 0 || frame >= static_cast<int>(animation->frames.size()))
        return -1;
    return animation->frames[static_cast<std::size_t>(frame)].texture;
}

void EAniObject::SetAnimationOffset(PointF offset) {
    if (AniAnimation* animation = CurrentAnimation())
        animation->offset = offset;
}

void EAniObject::SetAnimationOffsetXY(float x, float y) {
    SetAnimationOffset({x, y});
}

PointF EAniObject::GetAnimationOffset() const {
    const AniAnimation* animation = CurrentAnimation();
    return animation ? animation->offset : PointF{};
}

// The pointer aims into an element of m_animations, so adding an animation or unloading can
// invalidate it.
PointF* EAniObject::GetAnimationOffsetPtr() {
    AniAnimation* animation = CurrentAnimation();
    return animation ? &animation->offset : nullptr;
}

// Writing through this pointer changes the alpha without passing through the virtual SetColor.
std::uint8_t* EAniObject::GetAlphaPtr() {
    // The alpha is the colour's top byte, wherever the machine keeps it.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&m_color);
    return std::endian::native == std::endian::little ? bytes + 3 : bytes;
}

// ---- Playback ----

int EAniObject::PlayDurationFor(int frameCount) const {
    const float passes = m_loops == -1 ? 1.0f : static_cast<float>(m_loops);
    return TruncToInt(static_cast<float>(frameCount) * (1000.0f / m_fps) * passes);
}

void EAniObject::RestOnEndFrame() {
    m_currentFrame = m_holdLastFrame ? GetFrameCount() - 1 : 0;
}

// Only Update knows the time, so the play is marked pending here and gets its start there; until
// then the resting frame shows. The index and m_loops must be stored first, because GetFrameCount,
// RestOnEndFrame and PlayDurationFor read them.
void EAniObject::PlayAnimation(int index, int loops) {
    if (index < 0 || index >= GetAnimationCount())
        return;
    const AniAnimation* current = CurrentAnimation();
    if (current && current->frames.empty())
        return;
    m_currentAnimation = index;
    m_playPending = true;
    m_loops = loops;
    const int frameCount = GetFrameCount();
    // While paused this only switches the animation and asks for a resume.
    if (frameCount > 0 && m_pausedAt == -1) {
        RestOnEndFrame();
        m_playDuration = PlayDurationFor(frameCount);
    }
}

// Ends the play without publishing kEventAnimationDone. Fades, moves and rotations in progress are
// left alone.
void EAniObject::Stop() {
    RestOnEndFrame();
    m_playStart = -1;
    m_playPending = false;
    m_pausePending = false;
    m_pausedAt = -1;
}

void EAniObject::Pause() {
    if (m_pausedAt != -1)
        return;
    // The moment of the pause is filled in by the next Update. A play still waiting for its start
    // is dropped, since Update reads a pending play on a paused object as a request to resume and
    // would undo the pause in the same pass.
    m_pausePending = true;
    if (m_playPending) {
        m_playPending = false;
        m_playStart = -1;
    }
}

// Stays true while a running play is paused, because Pause keeps its m_playStart.
bool EAniObject::IsPlaying() const {
    return m_playStart != -1 || m_playPending;
}

// A running play keeps its frame and uses the new setting when it ends; a resting object moves to
// its new resting frame at once.
void EAniObject::SetHoldLastFrame(bool hold) {
    m_holdLastFrame = hold;
    if (m_playPending)
        m_currentFrame = 0;
    else if (m_playStart == -1)
        RestOnEndFrame();
}

void EAniObject::SetFps(float fps) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(fps > 0.0f))
        return;
    // The comparison needs the old m_fps, so it comes before the assignment. Update does the
    // re-timing, as it has the current time.
    if (fps != m_fps && IsPlaying())
        m_speedChanged = true;
    m_fps = fps;
}

// The event is a local object, so a listener must not keep its address after the call.
void EAniObject::PublishEvent(int type) {
    event_system::CEvent event(type);
    Publish(static_cast<event_system::CEventPublisher*>(this), &event);
}

void EAniObject::Update(std::uint32_t now) {
    // An empty current animation stops everything here, timed changes included. With no current
    // animation at all, fades, moves and rotations still run.
    if (const AniAnimation* animation = CurrentAnimation(); animation && animation->frames.empty())
        return;
    const int nowMs = static_cast<int>(now);
    if (m_pausePending) {
        m_pausedAt = nowMs - m_clockOffset;
        m_pausePending = false;
    }
    int t = 0;
    bool resuming = false;
    if (m_pausedAt == -1) {
        t = nowMs - m_clockOffset;
    } else {
        t = m_pausedAt;
        if (m_playPending) {
            // Paused time must not count: shift the clock so the play goes on where it stood.
            m_clockOffset = nowMs - m_pausedAt;
            m_pausedAt = -1;
            resuming = true;
        }
    }

    // During a pause t repeats the same value, which holds these three still without a check of
    // their own.
    UpdateFade(t);
    UpdateMove(t);
    UpdateRotation(t);

    if (m_playPending) {
        m_playPending = false;
        // A resumed play keeps its old m_playStart, since t continues from the moment of the
        // pause.
        if (!resuming)
            m_playStart = t;
    }

    const int frameCount = GetFrameCount();
    if (m_playStart != -1 && frameCount > 0) {
        const auto elapsed = static_cast<std::uint32_t>(t - m_playStart);
        if (elapsed < static_cast<std::uint32_t>(m_playDuration) || m_loops == -1) {
            // Two loops of 12 frames at 12 fps last 2000 ms, so one loop is 1000 ms and a frame
            // about 83.3 ms. At 1300 ms the time in the loop is 300, and 300 / 83.3 truncates to
            // frame 3.
            int loopLength = m_loops > 0 ? m_playDuration / m_loops : m_playDuration;
            // Speeds beyond 1000 frames per second per loop leave less than a millisecond.
            if (loopLength <= 0)
                loopLength = 1;
            const float frameLength = static_cast<float>(loopLength) / static_cast<float>(frameCount);
            const auto inLoop = static_cast<float>(elapsed % static_cast<std::uint32_t>(loopLength));
            // The clamp catches a quotient that float rounding pushes up to frameCount.
            m_currentFrame = std::clamp(TruncToInt(inLoop / frameLength), 0, frameCount - 1);
        } else {
            // The play is closed before the event goes out, so a listener sees it as ended and may
            // ask for a new one, which the next Update starts.
            m_playStart = -1;
            RestOnEndFrame();
            PublishEvent(kEventAnimationDone);
        }
    }

    if (m_speedChanged) {
        m_speedChanged = false;
        // A play that ended in this pass stays ended.
        if (m_playStart != -1 && frameCount > 0) {
            // Moves the start back so that the current frame begins now at the new speed. On frame
            // 6 at 24 fps the start becomes t - 250, and 250 ms at 24 fps is frame 6 again.
            m_playStart = t - TruncToInt(static_cast<float>(m_currentFrame) * 1000.0f / m_fps);
            m_playDuration = PlayDurationFor(frameCount);
        }
    }
}

// ---- Timed changes ----

bool EAniObject::FadeTo(std::uint8_t alpha, std::uint32_t packedTime) {
    m_fadeDelayPhase = true;
    m_fadeDelay = static_cast<int>(packedTime >> 16);
    m_fadeStart = -1;
    int duration = static_cast<int>(packedTime & 0xFFFFu);
    if (duration == 0)
        duration = 1;
    // The same fade asked again keeps its start alpha and runs again after the delay.
    if (!m_fading || m_pulse || alpha != m_fadeTo || duration != m_fadeDuration) {
        m_fadeFrom = GetAlpha();
        m_fadeTo = alpha;
        m_fadeDuration = duration;
        m_pulse = false;
        m_fading = true;
    }
    return true;
}

// The order matters: FadeTo takes its start from the current alpha, and it clears m_pulse when it
// sets up a new fade.
bool EAniObject::PulseAlpha(std::uint8_t first, std::uint8_t second, std::uint32_t packedTime) {
    SetAlpha(first);
    FadeTo(second, packedTime);
    m_pulse = true;
    return true;
}

void EAniObject::UpdateFade(int t) {
    if (!m_fading)
        return;
    // Each phase uses one call to stamp its start, so even a fade without delay needs several.
    // With delay 0 and calls at 0, 16, 32 and 48, the delay starts at 0 and ends at 16, the fade
    // starts at 32, and the alpha first changes at 48.
    if (m_fadeDelayPhase) {
        if (m_fadeStart == -1) {
            m_fadeStart = t;
        } else if (t - m_fadeStart > m_fadeDelay) {
            m_fadeDelayPhase = false;
            m_fadeStart = -1;
        }
        return;
    }
    if (m_fadeStart == -1) {
        m_fadeStart = t;
        return;
    }
    const float x = std::min(static_cast<float>(t - m_fadeStart) / static_cast<float>(m_fadeDuration), 1.0f);
    // From 255 to 0 over 1000 ms, the value after 250 ms is 191.25, stored as 191.
    const float value = static_cast<float>(m_fadeFrom) + (static_cast<float>(m_fadeTo) - m_fadeFrom) * x;
    SetAlpha(static_cast<std::uint8_t>(std::clamp(TruncToInt(value), 0, 255)));
    if (x >= 1.0f) {
        // Cleared first so that FadeTo sets up a new fade with the ends swapped. The old duration
        // fits in the low 16 bits, so the way back has no delay.
        m_fading = false;
        if (m_pulse) {
            FadeTo(m_fadeFrom, static_cast<std::uint32_t>(m_fadeDuration));
            m_pulse = true;
        } else {
            PublishEvent(kEventFadeDone);
        }
    }
}

// The start time is left open for the first UpdateMove, so the move begins with the next Update. A
// new call replaces a move in progress and starts from where the object is now.
void EAniObject::MoveTo(float x, float y, int durationMs) {
    m_moveFrom = m_position;
    m_moveTo = {x, y};
    m_moveDuration = durationMs == 0 ? 1 : durationMs;
    m_moveStart = -1;
    m_moving = true;
}

void EAniObject::UpdateMove(int t) {
    if (!m_moving)
        return;
    if (m_moveStart == -1) {
        m_moveStart = t;
        return;
    }
    const float x = std::min(static_cast<float>(t - m_moveStart) / static_cast<float>(m_moveDuration), 1.0f);
    if (x >= 1.0f)
        m_moving = false;
    // Computed from the stored ends and not step by step, so a position set from outside during
    // the move is overwritten.
    m_position = {m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * x, m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * x};
}

void EAniObject::RotateTo(float angle, int durationMs) {
    m_rotateFrom = m_rotation;
    m_rotateTarget = angle;
    // For an endless spin the angle is a rate per 1000 ms; otherwise it is the absolute rotation
    // to reach.
    m_rotateEndless = durationMs == -1;
    m_rotateDuration = m_rotateEndless ? 1000 : (durationMs == 0 ? 1 : durationMs);
    m_rotating = true;
    m_rotateStart = -1;
}

void EAniObject::UpdateRotation(int t) {
    if (!m_rotating)
        return;
    if (m_rotateStart == -1) {
        m_rotateStart = t;
        return;
    }
    float x = static_cast<float>(t - m_rotateStart) / static_cast<float>(m_rotateDuration);
    if (m_rotateEndless) {
        // x is not limited here, so the angle keeps growing: with rate 2, after 1500 ms the
        // rotation is m_rotateFrom + 3.
        m_rotation = m_rotateFrom + m_rotateTarget * x;
        return;
    }
    if (x > 1.0f) {
        m_rotating = false;
        x = 1.0f;
    }
    m_rotation = m_rotateFrom + (m_rotateTarget - m_rotateFrom) * x;
}

// ---- Look and placement ----

void EAniObject::SetColor(std::uint32_t argb, bool whole) {
    m_color = whole ? argb : ((m_color & 0xFF000000u) | (argb & 0x00FFFFFFu));
}

// Goes through the virtual SetColor, so a derived class that overrides it also sees the alpha
// steps of a fade.
void EAniObject::SetAlpha(std::uint8_t alpha) {
    SetColor((static_cast<std::uint32_t>(alpha) << 24) | (m_color & 0x00FFFFFFu), true);
}

void EAniObject::SetVisible(bool visible) {
    m_visible = visible;
}

void EAniObject::SetPivotOffset(float x, float y, bool followScale) {
    m_pivotOffset = {x, y};
    if (followScale) {
        m_pivotFollowsScale = true;
        m_referenceScale = {m_scale.x == 0.0f ? 0.0001f : m_scale.x, m_scale.y == 0.0f ? 0.0001f : m_scale.y};
    }
}

void EAniObject::SetSourceRect(int left, int top, int right, int bottom) {
    m_sourceOverride = {left, top, right, bottom};
}

PointF EAniObject::GetFrameSize() const {
    const AniFrame* frame = CurrentFrame();
    if (!frame)
        return {};
    return {static_cast<float>(frame->width) * m_scale.x, static_cast<float>(frame->height) * m_scale.y};
}

platform::gfx::Rect EAniObject::GetScreenRect() {
    const AniFrame* frame = CurrentFrame();
    if (!frame)
        return m_screenRect;
    const TextureRecord record = GlobalTextureManager().GetTextureInfo(frame->texture);
    if (!record.texture)
        return m_screenRect;
    const platform::gfx::Rect source = FrameSourceRect(*frame, record, m_sourceOverride);
    // A scene scale of 1 keeps the result in logical pixels.
    const PointF c = RotationCentre(m_orientation, source, m_scale, m_pivotOffset, {1.0f, 1.0f});
    m_screenRect = ScreenRectAt({m_position.x - c.x, m_position.y - c.y}, record, m_scale);
    return m_screenRect;
}

platform::gfx::Rect EAniObject::GetFrameRect() const {
    const AniFrame* frame = CurrentFrame();
    if (!frame)
        return {};
    const TextureRecord record = GlobalTextureManager().GetTextureInfo(frame->texture);
    if (!record.texture)
        return {};
    const platform::gfx::Rect source = FrameSourceRect(*frame, record, m_sourceOverride);
    const PointF c = RotationCentre(m_orientation, source, m_scale, m_pivotOffset, {1.0f, 1.0f});
    // Example: a 40 x 20 source at scale 1, centred on position (100, 100) without offsets, gives
    // the rectangle 80, 90, 120, 110.
    const PointF offset = GetAnimationOffset();
    const float left = m_position.x - c.x + offset.x;
    const float top = m_position.y - c.y + offset.y;
    const float width = static_cast<float>(static_cast<std::int64_t>(source.right) - source.left) * m_scale.x;
    const float height = static_cast<float>(static_cast<std::int64_t>(source.bottom) - source.top) * m_scale.y;
    return {TruncToInt(left), TruncToInt(top), TruncToInt(left + width), TruncToInt(top + height)};
}

void EAniObject::DrawAnimationFrame(const SpriteHolder& holder, int animation, int frame) {
    if (animation < 0 || animation >= GetAnimationCount())
        return;
    const auto& frames = m_animations[static_cast<std::size_t>(animation)].frames;
    if (frame < 0 || frame >= static_cast<int>(frames.size()))
        return;
    // Draw takes its frame from the two current indices, so they are swapped for the call and put
    // back after it. The call also leaves its own rectangle in m_screenRect.
    const int ownAnimation = m_currentAnimation;
    const int ownFrame = m_currentFrame;
    m_currentAnimation = animation;
    m_currentFrame = frame;
    Draw(holder);
    m_currentAnimation = ownAnimation;
    m_currentFrame = ownFrame;
}

void EAniObject::Draw(const SpriteHolder& holder) {
    if (!m_visible || !holder.renderer || (m_color & 0xFF000000u) == 0 || m_scale.x == 0.0f || m_scale.y == 0.0f)
        return;
    const AniFrame* frame = CurrentFrame();
    if (!frame)
        return;
    const TextureRecord record = GlobalTextureManager().GetTextureInfo(frame->texture);
    if (!record.texture)
        return;

    const platform::gfx::Rect source = FrameSourceRect(*frame, record, m_sourceOverride);
    const PointF gs{holder.mapping.scaleX, holder.mapping.scaleY};
    const PointF go{static_cast<float>(holder.mapping.offsetX), static_cast<float>(holder.mapping.offsetY)};
    PointF sc = m_scale;
    PointF pivot = m_pivotOffset;
    if (m_pivotFollowsScale) {
        // With reference scale 1, scale 2 and pivot 10 the pivot used is 20.
        pivot.x = m_scale.x / m_referenceScale.x * pivot.x;
        pivot.y = m_scale.y / m_referenceScale.y * pivot.y;
    }
    const PointF c = RotationCentre(m_orientation, source, sc, pivot, gs);
    // c is in back-buffer pixels and the position in logical ones, so c is divided by the scene
    // scale.
    PointF p{m_position.x - c.x / gs.x, m_position.y - c.y / gs.y};
    m_screenRect = ScreenRectAt(p, record, sc);

    // A negative scale mirrors the quad onto the other side of its origin; shift it back.
    if (m_flipX) {
        sc.x = -sc.x;
        p.x += static_cast<float>(TruncToInt(static_cast<float>(record.imageWidth) * m_scale.x));
    }
    if (m_flipY) {
        sc.y = -sc.y;
        p.y += static_cast<float>(TruncToInt(static_cast<float>(record.imageHeight) * m_scale.y));
    }

    const PointF offset = GetAnimationOffset();
    platform::gfx::SpriteDraw sprite;
    sprite.texture = record.texture;
    sprite.useSource = true;
    sprite.source = source;
    sprite.scaleX = sc.x * gs.x;
    sprite.scaleY = sc.y * gs.y;
    sprite.centreX = c.x;
    sprite.centreY = c.y;
    sprite.rotation = m_rotation;
    // Logical to back-buffer pixels: p 100, animation offset 5, scene scale 1.5 and scene offset
    // 20 give 105 * 1.5 + 20 = 177.5.
    sprite.translateX = (p.x + offset.x) * gs.x + go.x;
    sprite.translateY = (p.y + offset.y) * gs.y + go.y;
    sprite.color = m_color;
    holder.renderer->DrawSprite(sprite);
}
