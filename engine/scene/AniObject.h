#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractObject.h"
#include "engine/scene/SpriteHolder.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

// One frame: a rectangle of a texture in texture coordinates (0..1), and its size in pixels of
// the texture's surface. Texture -1 when the texture was not found; such a frame is never drawn.
struct AniFrame {
    int texture = -1;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    int width = 0;
    int height = 0;
};

// Frames in play order, and an offset added to the object's position when drawing.
struct AniAnimation {
    std::vector<AniFrame> frames;
    PointF offset;
};

// The animated sprite every scene object builds on: animations of frames cut from textures,
// placed by position, anchor, scale and rotation, tinted by an ARGB colour and driven by timed
// playback, moves, fades and rotations. All timing runs on the object's own clock: the time
// given to Update minus the spans the object spent paused.
//
// Events published with the publisher part as the sender: 0 when a fade started by FadeTo
// reaches its target (not for pulses), 1 when a play with a finite loop count ends.
class EAniObject : public EAbstractObject, public event_system::CEventPublisher {
public:
    static constexpr int kEventFadeDone = 0;
    static constexpr int kEventAnimationDone = 1;

    // Texture modes of AddTexture.
    static constexpr int kTexModeDefault = 0;
    static constexpr int kTexModeColor256AndAlpha = 1; // makes no texture: the add fails
    static constexpr int kTexModeBlank = 2;            // a blank 2 x 2 texture
    static constexpr int kTexModeGrey = 3;             // grey copy; the name ends in "_BW"

    // Anchor modes: which point of the frame lands on the position.
    static constexpr int kOrientTopLeft = 0;
    static constexpr int kOrientCentre = 1;
    static constexpr int kOrientBottomCentre = 2;
    static constexpr int kOrientTopCentre = 3;
    static constexpr int kOrientBottomCentre2 = 4;

    EAniObject() = default;
    ~EAniObject() override;

    int GetType() const override { return 0; }
    void Unload(bool free) override;
    void Draw(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // Name ending in ".xml": the XML form under data\anim\; otherwise the list form under data\anio\.
    bool Load(std::u16string_view name) override;

    // Lets a derived class read its own parameters from the XML description. Nothing here.
    virtual bool LoadParams(const TiXmlElement* element);
    virtual int OnMessage(int code, int parameter);
    // whole false keeps the alpha and replaces red, green and blue only.
    virtual void SetColor(std::uint32_t argb, bool whole);
    virtual void SetVisible(bool visible);
    // loops -1 plays endlessly, n > 0 n times, 0 ends at the next update.
    virtual void PlayAnimation(int index, int loops);
    virtual void Stop();
    virtual void Pause();
    virtual bool IsPlaying() const;

    // Building. Texture names are relative to data\tex\.
    int AddAnimation();
    int AddTexture(std::u16string_view name, int mode);
    bool AddFrame(int texture, float left, float top, float right, float bottom);
    bool AddFullFrame(std::u16string_view textureName);
    bool AddManualFrameRect(int texture, float left, float top, float right, float bottom);
    bool AddFramesFromTextures(const std::vector<std::u16string>& names, const std::vector<int>& modes);
    // pattern holds one integer conversion such as %02d; names are pattern(first + i * step).
    // False for a negative count or any other pattern (see FramePattern.h).
    bool AddArrayTextures(std::u16string_view pattern, int first, int count, int step, int mode);
    bool AddArrayFullFrames(std::u16string_view pattern, int first, int count, int step);
    bool AddTexturesFromDir(std::u16string_view folder, int mode);
    // Runs an animation script from data\anim\ into the current animation.
    bool LoadAnimationScript(std::u16string_view name);

    void SetAnimationOffset(PointF offset);
    void SetAnimationOffsetXY(float x, float y);
    PointF GetAnimationOffset() const;
    int GetAnimationCount() const { return static_cast<int>(m_animations.size()); }
    int GetCurrentAnimation() const { return m_currentAnimation; }
    // -1 without a current animation.
    int GetFrameCount() const;
    int GetFrameTexture(int frame) const;
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetLoopCount() const { return m_loops; }

    void SetHoldLastFrame(bool hold);
    bool GetHoldLastFrame() const { return m_holdLastFrame; }
    // Values of 0 or below are ignored; a change during a play re-times it around the current frame.
    void SetFps(float fps);
    float GetFps() const { return m_fps; }

    // Timed changes. Packed times are (delay ms << 16) | duration ms.
    bool FadeTo(std::uint8_t alpha, std::uint32_t packedTime);
    bool PulseAlpha(std::uint8_t first, std::uint8_t second, std::uint32_t packedTime);
    void StopFade() { m_fading = false; }
    void MoveTo(float x, float y, int durationMs);
    void StopMove() { m_moving = false; }
    // Duration -1 spins without end at angle radians per second.
    void RotateTo(float angle, int durationMs);
    bool IsFading() const { return m_fading; }
    bool IsMoving() const { return m_moving; }
    bool IsRotating() const { return m_rotating; }
    // Advances the fade alone to object time t; Update does this itself.
    void UpdateFade(int t);

    void SetPosition(float x, float y) { m_position = {x, y}; }
    void SetPositionInt(int x, int y) { m_position = {static_cast<float>(x), static_cast<float>(y)}; }
    void SetPositionVector(PointF position) { m_position = position; }
    PointF GetPosition() const { return m_position; }
    void SetRotation(float radians) { m_rotation = radians; }
    float GetRotation() const { return m_rotation; }
    void SetScale(float x, float y) { m_scale = {x, y}; }
    void SetScaleVector(PointF scale) { m_scale = scale; }
    void SetUniformScale(float s) { m_scale = {s, s}; }
    PointF GetScale() const { return m_scale; }
    void SetOrientation(int mode) { m_orientation = mode; }
    int GetOrientation() const { return m_orientation; }
    // follow true makes the offset grow and shrink with the scale from now on.
    void SetPivotOffset(float x, float y, bool followScale);
    PointF GetPivotOffset() const { return m_pivotOffset; }
    // Texels used for every frame instead of the frame's own; right -1 turns it off.
    void SetSourceRect(int left, int top, int right, int bottom);
    // Right -1 while off.
    platform::gfx::Rect GetSourceRect() const { return m_sourceOverride; }

    // Draws one frame of any animation as the object stands now, leaving its playback as it was
    // (a cross-fade shows the coming animation beside the current one). Nothing for an animation
    // or frame that does not exist.
    void DrawAnimationFrame(const SpriteHolder& holder, int animation, int frame);

    void SetAlpha(std::uint8_t alpha);
    std::uint8_t GetAlpha() const { return static_cast<std::uint8_t>(m_color >> 24); }
    std::uint32_t GetColor() const { return m_color; }
    bool IsVisible() const { return m_visible; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    bool GetFlipX() const { return m_flipX; }
    bool GetFlipY() const { return m_flipY; }

    // The current frame's surface size times the scale; (0, 0) without a current frame.
    PointF GetFrameSize() const;
    // Recomputes, stores and returns the rectangle the current frame covers in logical pixels;
    // the last one stays when there is nothing to draw.
    platform::gfx::Rect GetScreenRect();
    // The rectangle the current frame's picture covers unrotated, its animation offset included,
    // in logical pixels; all zero without a drawable frame.
    platform::gfx::Rect GetFrameRect() const;

    // Direct access for tweens; valid while the object lives.
    std::uint8_t* GetAlphaPtr();
    PointF* GetPositionPtr() { return &m_position; }
    PointF* GetScalePtr() { return &m_scale; }
    // Null without a current animation.
    PointF* GetAnimationOffsetPtr();

protected:
    const AniAnimation* CurrentAnimation() const;
    AniAnimation* CurrentAnimation();
    // The frame Draw would use, or null.
    const AniFrame* CurrentFrame() const;
    int PlayDurationFor(int frameCount) const;
    void RestOnEndFrame();
    void UpdateMove(int t);
    void UpdateRotation(int t);
    void PublishEvent(int type);
    // The common ending of both description forms.
    void FinishLoad();
    bool LoadXml(std::u16string_view name);
    bool LoadList(std::u16string_view name);

    std::vector<int> m_textures;
    std::vector<AniAnimation> m_animations;
    int m_currentAnimation = -1;
    int m_playStart = -1;
    int m_loops = -1;
    bool m_playPending = false;
    bool m_holdLastFrame = false;
    bool m_pausePending = false;
    int m_pausedAt = -1;
    int m_clockOffset = 0;
    int m_currentFrame = -1;
    int m_playDuration = 1;
    PointF m_position;
    float m_rotation = 0.0f;
    int m_orientation = kOrientTopLeft;
    PointF m_pivotOffset;
    bool m_pivotFollowsScale = false;
    PointF m_referenceScale{1.0f, 1.0f};
    platform::gfx::Rect m_sourceOverride{-1, -1, -1, -1};

    bool m_fadeDelayPhase = false;
    int m_fadeDelay = -1;
    bool m_pulse = false;
    bool m_fading = false;
    std::uint8_t m_fadeFrom = 0;
    std::uint8_t m_fadeTo = 0;
    int m_fadeStart = -1;
    int m_fadeDuration = 1;

    bool m_moving = false;
    PointF m_moveFrom;
    PointF m_moveTo;
    int m_moveDuration = 1;
    int m_moveStart = -1;

    bool m_rotating = false;
    bool m_rotateEndless = false;
    float m_rotateFrom = 0.0f;
    float m_rotateTarget = 0.0f;
    int m_rotateDuration = 1;
    int m_rotateStart = -1;

    float m_fps = 12.0f;
    bool m_speedChanged = false;
    std::uint32_t m_color = 0xFFFFFFFFu;
    PointF m_scale{1.0f, 1.0f};
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_visible = true;
    platform::gfx::Rect m_screenRect{-1, -1, -1, -1};
};
