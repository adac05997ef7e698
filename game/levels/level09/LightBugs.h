#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AniObject.h"

#include <cstdint>
#include <vector>

class EAbstractScene;
struct SpriteHolder;

// One light bug: facing (2 left, 3 right; 0 and 1 while parked, also the animation played),
// its sprite and glow, where it is, its place around the swarm centre, its motion and its
// steering wobble, and what it is doing (mode).
struct LightBug {
    int facing = 2;
    int sprite = -1;
    int glow = -1;
    float x = 0.0f;
    float y = 0.0f;
    float homeX = 0.0f;
    float homeY = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float ax = 0.0f;
    float ay = 0.0f;
    float amplitude = 1.0f;
    bool arrived = false;
    float phase = 0.0f;
    float frequencyA = 0.0f;
    float frequencyB = 0.0f;
    int mode = 0;
};

struct LightBugWaypoint {
    float x = 0.0f;
    float y = 0.0f;
    int arrival = -1; // game time of the arrival, -1 until there
    int wait = 0;     // ms
    int kind = 0;     // 0 fly on, 1 park here
};

// A swarm of glowing light bugs wandering around a moving centre in the owner's scene. The
// centre goes to a point in 5000 ms, or follows a looping route. Event 1 (once) when every bug
// has reached an exact destination outside a route; event 0 each time every bug has parked
// after a loose move, 2000 ms after which they fly free again.
class CLightBugs : public event_system::CEventPublisher {
public:
    static constexpr int kModeFree = 0;
    static constexpr int kModeTravelLoose = 1;
    static constexpr int kModeParked = 2;
    static constexpr int kModeTravelExact = 3;
    static constexpr int kFacingLeft = 2;
    static constexpr int kFacingRight = 3;
    static constexpr int kEventSettled = 0;
    static constexpr int kEventArrived = 1;
    static constexpr int kWaypointFlyOn = 0;
    static constexpr int kWaypointPark = 1;

    CLightBugs();
    ~CLightBugs() override;
    CLightBugs(const CLightBugs&) = delete;
    CLightBugs& operator=(const CLightBugs&) = delete;

    void SetScene(EAbstractScene* scene) { m_scene = scene; }
    virtual bool Load(int count, PointF centre);
    virtual void Draw(const SpriteHolder& holder);
    virtual void Update(std::uint32_t now);

    void MoveSwarmTo(PointF point, bool exact);
    void ClearWaypoints();
    int AddWaypoint(PointF point, int kind, int wait);
    void StartRoute();
    void NextWaypoint();

    const std::vector<LightBug>& Bugs() const { return m_bugs; }
    PointF Centre() const { return {m_centreX, m_centreY}; }
    int CurrentWaypoint() const { return m_waypoint; }
    const std::vector<LightBugWaypoint>& Waypoints() const { return m_waypoints; }
    bool IsMoving() const { return m_moveStart != -1 || m_moveRequest; }

private:
    void Steer(LightBug& bug, float targetX, float targetY, float dt, bool fullScreen);
    void Park(LightBug& bug);
    void Face(LightBug& bug, int facing);

    EAbstractScene* m_scene = nullptr;
    std::vector<LightBug> m_bugs;
    float m_centreX = 300.0f;
    float m_centreY = 150.0f;
    int m_lastUpdate = -1;
    bool m_arrivedReported = false;
    bool m_moveRequest = false;
    float m_fromX = 0.0f;
    float m_fromY = 0.0f;
    float m_toX = 0.0f;
    float m_toY = 0.0f;
    int m_moveStart = -1;
    int m_glowSprite = -1;
    bool m_moveFinished = false;
    int m_scatterStart = -1;
    std::vector<LightBugWaypoint> m_waypoints;
    int m_waypoint = -1;
};
