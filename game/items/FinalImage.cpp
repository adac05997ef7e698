/*
 * Plays a picture's closing sequence as a chain of states run by Update, with one tween timing the
 * growth, the pause and the flight in turn. The first update measures the picture, centres it and
 * shows it; each later phase resets the tween so that the next starts its own clock. The target is
 * read when the flight begins, so it can be set until then.
 */
#include "game/items/FinalImage.h"

#include "engine/scene/AbstractScene.h"
#include "engine/scene/SceneParamCodes.h"

FinalImage::FinalImage(EAbstractScene* scene, int durationMs)
    : AniItem(scene, 0, false), m_imageDuration(static_cast<float>(durationMs)) {
    m_tween.length = m_imageDuration;
}

bool FinalImage::Load(std::u16string_view name, ItemPoint point) {
    if (AniItem::Load(name, point)) {
        m_scene->SetObjectParam(m_object, kObjVisible, 0, 0);
        SetOrientation(1);
    }
    return true;
}

void FinalImage::Update(std::uint32_t now) {
    AniItem::Update(now);
    switch (m_state) {
    case kStateLoaded:
        MeasureSize();
        SetScale(0.0f, 0.0f);
        // Half the size is added to the point: a 200 by 100 picture at (10, 20) is placed at (110,
        // 70).
        PlaceObjectAt({m_point.x + m_width / 2, m_point.y + m_height / 2});
        if (m_scene)
            m_scene->SetObjectParam(m_object, kObjVisible, 1, 0);
        m_state = kStateGrow;
        break;
    case kStateGrow: {
        const float p = m_tween.Step(now);
        SetScale(p, p);
        if (m_tween.Ended()) {
            m_tween.Reset();
            m_state = kStateHold;
        }
        break;
    }
    case kStateHold:
        // The progress is ignored here; the tween serves as a plain timer.
        m_tween.Step(now);
        if (m_tween.Ended()) {
            m_tween.Reset();
            m_state = kStateFly;
        }
        break;
    case kStateFly: {
        if (!m_tween.Started())
            MoveObjectTo(m_target, static_cast<int>(m_imageDuration));
        const float p = m_tween.Step(now);
        SetScale(1.0f - p, 1.0f - p);
        if (m_tween.Ended()) {
            m_tween.Reset();
            m_state = kStateDone;
        }
        break;
    }
    default:
        break;
    }
}
