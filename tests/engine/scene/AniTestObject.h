/*
 * Gives the animation tests a view into an object from two sides: its stored data and its
 * published events. One helper derives from the object to read protected data or drop the current
 * animation, so a test has to create that type from the start. The other subscribes itself to an
 * existing object on construction and counts from then on, so it must be made before the events of
 * interest.
 */
#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AniObject.h"

#include <vector>

namespace scenetest {

// Reads the object's data model, which the engine keeps to itself.
class InspectableAniObject : public EAniObject {
public:
    const std::vector<AniAnimation>& Animations() const { return m_animations; }
    const std::vector<int>& Textures() const { return m_textures; }
    // Leaves the animations in place and clears just the index, a state the tests use to tell "no
    // current animation" from "an empty one".
    void ForgetCurrentAnimation() { m_currentAnimation = -1; }
    PointF PivotOffset() const { return m_pivotOffset; }
};

// Counts the events an object publishes and checks who sent them.
class EventRecorder : public event_system::IEventListener {
public:
    explicit EventRecorder(EAniObject& object) : m_object(object) {
        object.Subscribe(EAniObject::kEventFadeDone, this);
        object.Subscribe(EAniObject::kEventAnimationDone, this);
    }

    bool OnEvent(void* sender, event_system::CEvent* event) override {
        // The sender arrives as void*, so the object is converted to its publisher base first.
        // With several bases the two addresses can differ, and comparing the plain object pointer
        // could then fail for the right sender.
        if (sender != static_cast<event_system::CEventPublisher*>(&m_object))
            ++wrongSender;
        if (event->m_type == EAniObject::kEventFadeDone)
            ++fadeDone;
        if (event->m_type == EAniObject::kEventAnimationDone)
            ++animationDone;
        return true;
    }

    int fadeDone = 0;
    int animationDone = 0;
    int wrongSender = 0;

private:
    EAniObject& m_object;
};

} // namespace scenetest
