#pragma once

#include "engine/scene/SpriteHolder.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <string_view>

class EAbstractScene;
class EAniObject;

// A whole-pixel point of the board items.
struct ItemPoint {
    int x = 0;
    int y = 0;
};

bool PointsEqual(ItemPoint a, ItemPoint b);
PointF Vec2SetFromInts(int x, int y);

// A small value object that drives one animation object of its scene by handle: it remembers
// the point, scale and alpha it was given and runs its timed changes over one duration. The
// scene owns the object; copies of an item share it.
class AniItem {
public:
    // What Update does next.
    static constexpr int kTypeLoaded = 1;
    static constexpr int kTypeIdle = 3;
    static constexpr int kTypeScaleTween = 4;

    AniItem(EAbstractScene* scene, int durationMs, bool centred);
    // Loads at once; timed operations need SetDuration first.
    AniItem(EAbstractScene* scene, std::u16string_view name, ItemPoint point, bool centred);
    virtual ~AniItem() = default;
    AniItem(const AniItem&) = default;
    AniItem& operator=(const AniItem&) = default;

    virtual bool Load(std::u16string_view name, ItemPoint point);
    virtual void Update(std::uint32_t now);
    virtual void Draw(const SpriteHolder& holder);

    void SetCentred(bool centred) { m_centred = centred; }
    bool IsCentred() const { return m_centred; }

    void SetPosition(ItemPoint point);
    void StorePosition(ItemPoint point) { m_point = point; }
    ItemPoint GetPosition() const { return m_point; }
    void MoveTo(ItemPoint point);
    // The object alone, the stored point kept: the groups fly their items in from a centre and
    // back to it while each item keeps its own point.
    void PlaceObjectAt(ItemPoint point);
    void MoveObjectTo(ItemPoint point, int ms);
    // The object's scale alone, the stored scale kept (the chips' pulse).
    void ScaleObject(float x, float y);
    // Puts the object's position half its measured size right and down of the point.
    void CentreOnPoint();

    void MeasureSize();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The object's rectangle on screen; all -1 without an object.
    platform::gfx::Rect GetScreenRect() const;

    void SetAlpha(int alpha);
    void FadeTo(int alpha);
    void FadeIn() { FadeTo(255); }
    void FadeOut() { FadeTo(0); }
    void FadeOutOver(int ms);
    void FadeToOver(int alpha, int ms);
    int GetAlpha() const;

    void SetScale(float x, float y);
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    void StartScaleTween(float x, float y);
    // One step of the scale tween; true when it has reached its end.
    bool UpdateScaleTween(std::uint32_t now);

    void SetOrientation(int mode);
    void SetColor(std::uint32_t argb, bool whole);

    void SetRotationAngle(int degrees) { m_rotationAngle = degrees; }
    void SetRotationTime(int ms) { m_rotationTime = ms; }
    // 3 turns the other way (negates the stored angle, again on every call); 4 keeps it.
    void SetRotationDirection(int direction);
    int GetRotationAngle() const { return m_rotationAngle; }
    void StartRotation();
    bool IsRotating() const;

    bool IsMoving() const;
    bool IsFading() const;
    bool IsTweening() const { return m_type == kTypeScaleTween; }
    EAniObject* GetAniObject() const;
    int GetObjectIndex() const { return m_object; }
    EAbstractScene* GetScene() const { return m_scene; }
    int GetType() const { return m_type; }
    int GetDuration() const { return m_duration; }
    void SetDuration(int ms);
    void SetInPlace(bool inPlace) { m_inPlace = inPlace; }
    bool IsInPlace() const { return m_inPlace; }

protected:
    EAbstractScene* m_scene = nullptr;
    int m_object = -1;
    ItemPoint m_point;
    bool m_inPlace = false;
    int m_height = 0;
    int m_width = 0;
    int m_duration = 0;
    int m_alpha = 255;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_targetScaleX = 1.0f;
    float m_targetScaleY = 1.0f;
    float m_tweenScaleX = 0.0f;
    float m_tweenScaleY = 0.0f;
    int m_orientation = 0;
    int m_rotationAngle = 0;
    int m_rotationTime = 0;
    int m_rotationDirection = 0;
    int m_type = kTypeLoaded;
    bool m_centred = false;
    float m_tweenStart = -1.0f;
    float m_tweenDuration = 0.0f;
    float m_tweenProgress = 0.0f;
};
