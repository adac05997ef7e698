#pragma once

#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The two slide groups of a scene: objects or outside points that move 200 pixels down over
// 800 ms and back. Object entries hold handles; point entries hold the point weakly, so a point
// whose owner has let it go is simply no longer written.
class SceneSlideGroups {
public:
    static constexpr int kGroupCount = 2;
    static constexpr float kDistance = 200.0f;
    static constexpr float kDurationMs = 800.0f;

    enum State { kAtRest = 0, kGoing = 1, kAtEnd = 2, kReturning = 3 };

    struct Entry {
        int handle = -1; // -1 for a point entry
        int state = kAtRest;
        int start = -1; // taken at the first update of a run
        PointF from;
        PointF to;
        int target = -1; // -1 the object of the handle, 0 an outside point
        std::weak_ptr<PointF> point;
    };

    using PositionOf = std::function<std::optional<PointF>(int handle)>;
    using MoveObject = std::function<void(int handle, PointF position)>;

    static bool IsGroup(int group) { return group >= 0 && group < kGroupCount; }

    int AddObject(int group, int handle, PointF position);
    int AddPoint(int group, const std::shared_ptr<PointF>& point);
    // Forward only from rest, taking every object's present position as its start; back only
    // from the end. Otherwise nothing.
    void Start(int group, bool back, const PositionOf& positionOf);
    // The first entry's state; -1 for a bad or empty group.
    int GetState(int group) const;
    void Update(std::uint32_t now, const MoveObject& moveObject);
    void Clear(int group);

    const std::vector<Entry>& GetEntries(int group) const { return m_groups[static_cast<std::size_t>(group)]; }

private:
    std::array<std::vector<Entry>, kGroupCount> m_groups;
};
