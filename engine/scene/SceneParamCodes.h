#pragma once

// The codes of EAbstractScene::SetObjectParam / SetObjectParamF (a, b in the comments).
enum ObjectParamCode {
    kObjRotation = 0,        // radians (the integer form takes whole radians, not degrees)
    kObjPosition = 1,        // x, y
    kObjScale = 2,           // x, y
    kObjPlay = 3,            // animation, loops (-1 endless)
    kObjStop = 4,            //
    kObjHoldLastFrame = 5,   // hold
    kObjAlpha = 6,           // low byte of a
    kObjPivotOffset = 7,     // x, y
    kObjAnimationOffset = 8, // x, y
    kObjFadeTo = 9,          // alpha, (delay << 16) | duration
    kObjColor = 10,          // ARGB, whole (0 keeps the alpha)
    kObjVisible = 11,        // visible
    kObjOrientation = 12,    // mode; (1, 1) keeps a top-left anchored object in place
    kObjPulseAlpha = 13,     // first | second << 8, (delay << 16) | duration
    kObjMoveTo = 14,         // x (low 16 bits, signed) | y << 16, duration ms
    kObjReserved = 15,       // accepted, no effect
    kObjRotateTo = 16,       // degrees (radians in the float form), duration (-1: endless, a per second)
    kObjRotateBy = 17,       // degrees (radians in the float form), duration
    kObjFps = 18,            // frames per second
    kObjParamLast = kObjFps,
};

// The codes of EAbstractScene::SetParticleParam.
enum ParticleParamCode {
    kPartStop = 0,            // kill
    kPartStart = 1,           // duration ms (0 and -1 keep the one set)
    kPartSpawnRect = 2,       // only through SetParticleSpawnRect; 0 here does nothing
    kPartRate = 3,            // per second
    kPartDuration = 4,        // ms
    kPartAlphas = 5,          // birth | middle << 8 | death << 16
    kPartScaleRange = 6,      // birth, death in hundredths
    kPartSpeedRange = 7,      // minimum, maximum
    kPartBlendMode = 8,       // 1 additive
    kPartClearColors = 9,     //
    kPartAddColor = 10,       // ARGB
    kPartFixedAnimation = 11, // index, -1 random
    kPartRelative = 12,       // on
    kPartParamLast = kPartRelative,
};
