/*
 * Passes position, scale, alpha and rotation to a scene object through its handle and keeps its
 * own copy of most of them. Moves, fades and turns are handed to the object with a time, while the
 * scale tween is computed here step by step in Update. The first update after construction also
 * measures the object and centres it if asked, then the item goes idle. Without a scene the
 * setters still store their values but reach no object.
 */
#include "game/items/AniItem.h"

#include "engine/scene/AbstractScene.h"
#include "engine/scene/SceneParamCodes.h"

#include <cstdlib>

bool PointsEqual(ItemPoint a, ItemPoint b) {
    return a.x == b.x && a.y == b.y;
}

PointF Vec2SetFromInts(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

AniItem::AniItem(EAbstractScene* scene, int durationMs, bool centred)
    : m_scene(scene), m_duration(durationMs), m_centred(centred), m_tweenDuration(static_cast<float>(durationMs)) {}

// The duration of -1 means that a scale tween started before SetDuration ends on its first step.
AniItem::AniItem(EAbstractScene* scene, std::u16string_view name, ItemPoint point, bool centred)
    : AniItem(scene, -1, centred) {
    // Not the virtual call: a derived item is not built yet.
    AniItem::Load(name, point);
}

// On failure the stored point is unchanged. The stored scale is passed on as well, so one set
// before loading reaches the new object.
bool AniItem::Load(std::u16string_view name, ItemPoint point) {
    if (!m_scene)
        return false;
    m_object = m_scene->AddAniObject(name);
    if (m_object == -1)
        return false;
    m_point = point;
    if (GetAniObject()) {
        m_scene->SetObjectParam(m_object, kObjPosition, point.x, point.y);
        m_scene->SetObjectParamF(m_object, kObjScale, m_scaleX, m_scaleY);
    }
    return true;
}

void AniItem::Update(std::uint32_t now) {
    if (!m_scene)
        return;
    switch (m_type) {
    case kTypeLoaded:
        m_scene->UpdateObject(now, m_object);
        // Measured after the object's own update, and before centring, which uses the size.
        MeasureSize();
        if (m_centred)
            CentreOnPoint();
        m_type = kTypeIdle;
        break;
    case kTypeScaleTween:
        m_scene->UpdateObject(now, m_object);
        if (UpdateScaleTween(now))
            m_type = kTypeIdle;
        break;
    default:
        m_scene->UpdateObject(now, m_object);
        break;
    }
}

void AniItem::Draw(const SpriteHolder& holder) {
    if (m_scene)
        m_scene->DrawObject(holder, m_object);
}

void AniItem::SetPosition(ItemPoint point) {
    m_point = point;
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjPosition, point.x, point.y);
}

// The target is stored at once, so GetPosition gives the destination while the object is still on
// its way.
void AniItem::MoveTo(ItemPoint point) {
    m_point = point;
    MoveObjectTo(point, m_duration);
}

void AniItem::PlaceObjectAt(ItemPoint point) {
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjPosition, point.x, point.y);
}

// Takes its own time and leaves the stored point and duration alone.
void AniItem::MoveObjectTo(ItemPoint point, int ms) {
    if (!m_scene)
        return;
    // x in the low half as a signed 16-bit value, y in the high half.
    const int packed =
        static_cast<int>((static_cast<std::uint32_t>(point.x) & 0xFFFFu) | (static_cast<std::uint32_t>(point.y) << 16));
    // The point (100, 50) packs to 50 * 65536 + 100 = 3276900. The mask on x keeps the sign bits
    // of a negative x out of the half that holds y.
    m_scene->SetObjectParam(m_object, kObjMoveTo, packed, ms);
}

void AniItem::ScaleObject(float x, float y) {
    if (m_scene)
        m_scene->SetObjectParamF(m_object, kObjScale, x, y);
}

// Needs a measured size: the point (100, 50) with a size of 40 by 20 puts the object at (120, 60).
// The size of -1 that stands for no object halves to 0 in integer division, so it shifts nothing.
void AniItem::CentreOnPoint() {
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjPosition, m_point.x + m_width / 2, m_point.y + m_height / 2);
}

void AniItem::MeasureSize() {
    EAniObject* object = GetAniObject();
    if (!object) {
        m_width = -1;
        m_height = -1;
        return;
    }
    const platform::gfx::Rect rect = object->GetScreenRect();
    // The absolute value gives a positive size whichever way round the edges are.
    m_width = std::abs(rect.right - rect.left);
    m_height = std::abs(rect.top - rect.bottom);
}

platform::gfx::Rect AniItem::GetScreenRect() const {
    if (EAniObject* object = GetAniObject())
        return object->GetScreenRect();
    return {-1, -1, -1, -1};
}

void AniItem::SetAlpha(int alpha) {
    m_alpha = alpha;
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjAlpha, alpha, 0);
}

// Stores the final alpha at once, whereas GetAlpha asks the object and does not use the stored
// value.
void AniItem::FadeTo(int alpha) {
    m_alpha = alpha;
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjFadeTo, alpha, m_duration);
}

void AniItem::FadeOutOver(int ms) {
    m_alpha = 0;
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjFadeTo, 0, ms);
}

void AniItem::FadeToOver(int alpha, int ms) {
    m_alpha = alpha;
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjFadeTo, alpha, ms);
}

int AniItem::GetAlpha() const {
    if (const EAniObject* object = GetAniObject())
        return object->GetAlpha();
    return 0;
}

void AniItem::SetScale(float x, float y) {
    m_scaleX = x;
    m_scaleY = y;
    if (m_scene)
        m_scene->SetObjectParamF(m_object, kObjScale, x, y);
}

// Only sets the target; the clock starts with the first step, and the stored scale stays the
// starting point until the end.
void AniItem::StartScaleTween(float x, float y) {
    m_targetScaleX = x;
    m_targetScaleY = y;
    m_type = kTypeScaleTween;
}

// A start of -1 means the tween has not begun, so the first step takes the present time and has
// progress 0. From scale 1 to 2 over 400 ms, the step 100 ms later has progress 0.25 and sets
// 1.25.
bool AniItem::UpdateScaleTween(std::uint32_t now) {
    const float time = static_cast<float>(now);
    if (m_tweenStart == -1.0f)
        m_tweenStart = time;
    // A tween of no length is at its end at once.
    const float p = m_tweenDuration > 0.0f ? (time - m_tweenStart) / m_tweenDuration : 1.0f;
    m_tweenProgress = p;
    m_tweenScaleX = m_scaleX + (m_targetScaleX - m_scaleX) * p;
    m_tweenScaleY = m_scaleY + (m_targetScaleY - m_scaleY) * p;
    if (m_scene)
        m_scene->SetObjectParamF(m_object, kObjScale, m_tweenScaleX, m_tweenScaleY);
    if (p < 1.0f)
        return false;
    // A late step can overshoot: at 500 of 400 ms the progress is 1.25 and the lines above set
    // 2.25. This puts the exact target in place and stores it as the start for the next tween.
    SetScale(m_targetScaleX, m_targetScaleY);
    m_tweenProgress = 0.0f;
    // Without this the next tween would count from the old start time.
    m_tweenStart = -1.0f;
    return true;
}

void AniItem::SetOrientation(int mode) {
    m_orientation = mode;
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjOrientation, mode, 0);
}

void AniItem::SetColor(std::uint32_t argb, bool whole) {
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjColor, static_cast<int>(argb), whole ? 1 : 0);
}

// Works on the angle stored so far, so the angle has to be set first.
void AniItem::SetRotationDirection(int direction) {
    m_rotationDirection = direction;
    if (direction == 3)
        m_rotationAngle = -m_rotationAngle;
}

void AniItem::StartRotation() {
    if (m_scene)
        m_scene->SetObjectParam(m_object, kObjRotateTo, m_rotationAngle, m_rotationTime);
}

bool AniItem::IsRotating() const {
    return m_scene && m_scene->IsObjectRotating(m_object);
}

bool AniItem::IsMoving() const {
    return m_scene && m_scene->IsObjectMoving(m_object);
}

bool AniItem::IsFading() const {
    return m_scene && m_scene->IsObjectFading(m_object);
}

// Looked up by handle on each call instead of keeping a pointer, as the scene owns the object.
// Callers must be ready for null.
EAniObject* AniItem::GetAniObject() const {
    return m_scene ? m_scene->GetAniObject(m_object) : nullptr;
}

// Both fields must agree: moves and fades use the integer, the scale tween the float.
void AniItem::SetDuration(int ms) {
    m_duration = ms;
    m_tweenDuration = static_cast<float>(ms);
}
