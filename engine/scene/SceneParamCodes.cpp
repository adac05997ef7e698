/*
 * Translates a numeric code and two generic arguments into one call on a scene object or a
 * particle emitter. Each setter looks the handle up anew and returns false when that fails, then a
 * switch unpacks the arguments and forwards them. The float form keeps fractions where the target
 * takes them, and hands the bit-packed codes to the integer form so that they are unpacked in one
 * place. Emitters live behind the same handles as other objects and are told apart by their
 * dynamic type.
 */
#include "engine/scene/AbstractScene.h"

#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"

namespace {

using engine::TruncToInt;

// Degrees to radians with the engine's pi, computed in double and stored as float.
float DegreesToRadians(int degrees) {
    // Dividing before multiplying makes 180 degrees give exactly kPi, and 90 exactly half of it.
    return static_cast<float>(static_cast<double>(degrees) / 180.0 * static_cast<double>(engine::kPi));
}

} // namespace

// True means that the handle and the code were accepted, not that anything changed.
bool EAbstractScene::SetObjectParam(int handle, int code, int a, int b) {
    EAniObject* object = GetAniObject(handle);
    // Only codes above the last are refused; a negative code is accepted and does nothing.
    if (!object || code > kObjParamLast)
        return false;
    switch (code) {
    case kObjRotation:
        object->SetRotation(static_cast<float>(a));
        break;
    case kObjPosition:
        object->SetPosition(static_cast<float>(a), static_cast<float>(b));
        break;
    case kObjScale:
        object->SetScale(static_cast<float>(a), static_cast<float>(b));
        break;
    case kObjPlay:
        object->PlayAnimation(a, b);
        break;
    case kObjStop:
        object->Stop();
        break;
    case kObjHoldLastFrame:
        object->SetHoldLastFrame(a != 0);
        break;
    case kObjAlpha:
        // Only the low byte counts: 256 becomes 0 and -1 becomes 255.
        object->SetAlpha(static_cast<std::uint8_t>(a & 0xFF));
        break;
    case kObjPivotOffset:
        object->SetPivotOffset(static_cast<float>(a), static_cast<float>(b), false);
        break;
    case kObjAnimationOffset:
        object->SetAnimationOffsetXY(static_cast<float>(a), static_cast<float>(b));
        break;
    case kObjFadeTo:
        // b goes on whole, with the delay still packed above the duration: 500 ms and 1000 ms
        // arrive as 500 * 65536 + 1000 = 32769000.
        object->FadeTo(static_cast<std::uint8_t>(a & 0xFF), static_cast<std::uint32_t>(b));
        break;
    case kObjColor:
        object->SetColor(static_cast<std::uint32_t>(a), b != 0);
        break;
    case kObjVisible:
        object->SetVisible(a != 0);
        break;
    case kObjOrientation:
        // Switching a top-left anchored object to centre anchoring keeps it in place.
        if (a == 1 && b == 1) {
            // The shift is half the drawn size, worked out before the mode changes: a 100 by 40
            // object at (10, 20) goes to (60, 40). With b other than 1 only the mode is set.
            const platform::gfx::Rect rect = object->GetScreenRect();
            const PointF p = object->GetPosition();
            object->SetPosition(p.x + static_cast<float>((rect.right - rect.left) / 2),
                                p.y + static_cast<float>((rect.bottom - rect.top) / 2));
        }
        object->SetOrientation(a);
        break;
    case kObjPulseAlpha:
        // Two alphas share a: 0x40FF means 255 first, then 64.
        object->PulseAlpha(static_cast<std::uint8_t>(a & 0xFF), static_cast<std::uint8_t>((a >> 8) & 0xFF),
                           static_cast<std::uint32_t>(b));
        break;
    // The 16-bit cast brings back the sign of x: a low half of 65526 is -10. A caller packing a
    // negative x must mask it to 16 bits first, or its sign bits overwrite y.
    case kObjMoveTo:
        // x in the low 16 bits (signed), y in the high 16 bits.
        object->MoveTo(static_cast<float>(static_cast<std::int16_t>(a & 0xFFFF)), static_cast<float>(a >> 16), b);
        break;
    case kObjReserved:
        break;
    case kObjRotateTo:
        object->RotateTo(DegreesToRadians(a), b);
        break;
    case kObjRotateBy:
        // The target is absolute, built on the rotation read at this moment, so repeated calls add
        // to whatever angle the object has then.
        object->RotateTo(object->GetRotation() + DegreesToRadians(a), b);
        break;
    case kObjFps:
        object->SetFps(static_cast<float>(a));
        break;
    }
    return true;
}

// Stricter than the integer form: negative codes are refused, and so are codes that have no float
// meaning.
bool EAbstractScene::SetObjectParamF(int handle, int code, float a, float b) {
    EAniObject* object = GetAniObject(handle);
    if (!object || code < 0 || code > kObjParamLast)
        return false;
    switch (code) {
    case kObjRotation:
        object->SetRotation(a);
        return true;
    case kObjPosition:
        object->SetPosition(a, b);
        return true;
    case kObjScale:
        object->SetScale(a, b);
        return true;
    case kObjPivotOffset:
        object->SetPivotOffset(a, b, false);
        return true;
    case kObjAnimationOffset:
        object->SetAnimationOffsetXY(a, b);
        return true;
    case kObjPulseAlpha:
    case kObjMoveTo:
        // Packed bits need whole numbers, so both values are cut toward zero and the integer form
        // does the unpacking.
        return SetObjectParam(handle, code, TruncToInt(a), TruncToInt(b));
    case kObjReserved:
        return true;
    case kObjRotateTo:
        // The angle is already in radians here, so no conversion is applied; only the duration is
        // cut, 250.9 to 250, while -1 stays -1.
        object->RotateTo(a, TruncToInt(b));
        return true;
    case kObjRotateBy:
        object->RotateTo(object->GetRotation() + a, TruncToInt(b));
        return true;
    case kObjFps:
        object->SetFps(a);
        return true;
    default:
        // Playback, fades, colour, visibility and anchoring take whole numbers only.
        return false;
    }
}

ParticleSystem2d* EAbstractScene::GetParticleSystem(int handle) const {
    // The cast gives null both for an unknown handle and for an object that is no emitter, so
    // callers need a single test.
    return dynamic_cast<ParticleSystem2d*>(GetAniObject(handle));
}

// Unlike the object setters, this one also returns true for codes it does not know; false comes
// from a bad handle or a non-zero kPartSpawnRect.
bool EAbstractScene::SetParticleParam(int handle, int code, int a, int b) {
    ParticleSystem2d* emitter = GetParticleSystem(handle);
    if (!emitter)
        return false;
    switch (code) {
    case kPartStop:
        emitter->StopEmitting(a != 0);
        break;
    case kPartStart:
        emitter->Start(a);
        break;
    case kPartSpawnRect:
        // An int cannot carry the rectangle's address: SetParticleSpawnRect takes it. Only the
        // empty form (nothing to set) is accepted here.
        return a == 0;
    case kPartRate:
        emitter->SetRate(a);
        break;
    case kPartDuration:
        emitter->SetDuration(a);
        break;
    case kPartAlphas:
        // One byte per stage, birth lowest: 0x0011FF gives 255, 17 and 0, the emitter's own
        // defaults.
        emitter->SetAlphas(a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF);
        break;
    case kPartScaleRange:
        // Converting to float before the division keeps the fraction: 150 and 50 become 1.5 and
        // 0.5.
        emitter->SetScaleRange(static_cast<float>(a) / 100.0f, static_cast<float>(b) / 100.0f);
        break;
    case kPartSpeedRange:
        emitter->SetSpeedRange(a, b);
        break;
    case kPartBlendMode:
        emitter->SetBlendMode(a);
        break;
    case kPartClearColors:
        emitter->ClearColors();
        break;
    case kPartAddColor:
        emitter->AddColor(static_cast<std::uint32_t>(a));
        break;
    case kPartFixedAnimation:
        emitter->SetFixedAnimation(a);
        break;
    case kPartRelative:
        emitter->SetRelativeToEmitter(a != 0);
        break;
    default:
        break;
    }
    return true;
}

bool EAbstractScene::SetParticleSpawnRect(int handle, ParticleRect* rect) {
    ParticleSystem2d* emitter = GetParticleSystem(handle);
    if (!emitter)
        return false;
    // The rectangle goes by reference, so the caller's copy is corrected as well: a width of -5
    // comes back as 0. A null rectangle changes nothing and still counts as success.
    if (rect)
        emitter->SetSpawnRect(*rect);
    return true;
}
