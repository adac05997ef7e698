/*
 * Slides the entries of a group in a straight line to their end points and back, driven by the
 * time passed to each update. Start only switches states and clears the start time; Update stamps
 * that time, interpolates and writes the positions. An entry cycles through rest, going, at end
 * and returning. Objects are reached by handle through callbacks supplied by the scene, while
 * outside points are written directly as long as their owner keeps them.
 */
#include "engine/scene/SceneSlideGroups.h"

#include "engine/scene/AbstractScene.h"

int SceneSlideGroups::AddObject(int group, int handle, PointF position) {
    if (!IsGroup(group))
        return -1;
    Entry entry;
    entry.handle = handle;
    entry.from = position;
    // The end is fixed here: an object added at y 50 will stop at y 250.
    entry.to = {position.x, position.y + kDistance};
    entry.target = -1;
    auto& entries = m_groups[static_cast<std::size_t>(group)];
    entries.push_back(entry);
    return static_cast<int>(entries.size()) - 1;
}

int SceneSlideGroups::AddPoint(int group, const std::shared_ptr<PointF>& point) {
    if (!point || !IsGroup(group))
        return -1;
    Entry entry;
    entry.from = *point;
    entry.to = {point->x, point->y + kDistance};
    // This value, rather than the handle, makes Update write to the point instead of calling
    // moveObject.
    entry.target = 0;
    entry.point = point;
    auto& entries = m_groups[static_cast<std::size_t>(group)];
    entries.push_back(entry);
    return static_cast<int>(entries.size()) - 1;
}

int SceneSlideGroups::GetState(int group) const {
    if (!IsGroup(group) || m_groups[static_cast<std::size_t>(group)].empty())
        return -1;
    // The first entry speaks for the whole group, and Start relies on that too.
    return m_groups[static_cast<std::size_t>(group)].front().state;
}

void SceneSlideGroups::Start(int group, bool back, const PositionOf& positionOf) {
    const int state = GetState(group);
    // A bad or empty group has state -1, which matches neither case, so the indexing below is
    // reached only with a valid group. A call during a run is ignored.
    if (state != (back ? kAtEnd : kAtRest))
        return;
    for (Entry& entry : m_groups[static_cast<std::size_t>(group)]) {
        // The end point stays where it was computed when the entry was added.
        if (!back && entry.target == -1 && positionOf) {
            // When the handle no longer yields a position, the previous start point is kept.
            if (const std::optional<PointF> position = positionOf(entry.handle))
                entry.from = *position;
        }
        entry.state = back ? kReturning : kGoing;
        entry.start = -1;
    }
}

void SceneSlideGroups::Update(std::uint32_t now, const MoveObject& moveObject) {
    for (auto& entries : m_groups) {
        for (Entry& entry : entries) {
            if (entry.state != kGoing && entry.state != kReturning)
                continue;
            if (entry.start == -1)
                entry.start = static_cast<int>(now);
            // The unsigned difference stays right when the clock wraps. With 400 ms gone x is 0.5,
            // so a slide from y 50 to 250 stands at 150.
            float x = static_cast<float>(now - static_cast<std::uint32_t>(entry.start)) / kDurationMs;
            const bool going = entry.state == kGoing;
            // At exactly 800 ms the entry is already at its goal but still counts as moving; a
            // later update changes the state. The clamp prevents overshooting.
            if (x > 1.0f) {
                entry.state = going ? kAtEnd : kAtRest;
                x = 1.0f;
            }
            const PointF a = going ? entry.from : entry.to;
            const PointF b = going ? entry.to : entry.from;
            const PointF p{a.x + (b.x - a.x) * x, a.y + (b.y - a.y) * x};
            // The state advances even if the object or point is gone, so the group still finishes.
            if (entry.target == -1) {
                if (moveObject)
                    moveObject(entry.handle, p);
            } else if (const std::shared_ptr<PointF> point = entry.point.lock()) {
                *point = p;
            }
        }
    }
}

void SceneSlideGroups::Clear(int group) {
    if (IsGroup(group))
        m_groups[static_cast<std::size_t>(group)].clear();
}

// ---- The scene's side ----

int EAbstractScene::AddObjectToSlideGroup(int group, int handle) {
    const EAniObject* object = GetAniObject(handle);
    if (!object)
        return -1;
    return m_slideGroups.AddObject(group, handle, object->GetPosition());
}

int EAbstractScene::AddPointToSlideGroup(int group, const std::shared_ptr<PointF>& point) {
    return m_slideGroups.AddPoint(group, point);
}

void EAbstractScene::StartSlideGroup(int group, bool back) {
    m_slideGroups.Start(group, back, [this](int handle) -> std::optional<PointF> {
        if (const EAniObject* object = GetAniObject(handle))
            return object->GetPosition();
        return std::nullopt;
    });
}

int EAbstractScene::GetSlideGroupState(int group) const {
    return m_slideGroups.GetState(group);
}

void EAbstractScene::UpdateSlideGroups(std::uint32_t now) {
    // The float form is used so that fractional positions survive.
    m_slideGroups.Update(now, [this](int handle, PointF p) { SetObjectParamF(handle, kObjPosition, p.x, p.y); });
}

// Runs a whole slide in one call, and the order matters: the first update stamps 0 as the start
// time, the second is so far ahead that x exceeds 1 and the entry lands on its goal.
void EAbstractScene::SetSlideGroupAtOnce(int group, bool back) {
    StartSlideGroup(group, back);
    UpdateSlideGroups(0);
    UpdateSlideGroups(static_cast<std::uint32_t>(-2));
}

void EAbstractScene::ClearSlideGroup(int group) {
    m_slideGroups.Clear(group);
}
