/*
 * Flies a swarm of glowing bugs after a shared centre. Load gives each bug a sprite, a particle
 * glow and its own offset from the centre; it needs the scene to be there first. MoveSwarmTo only
 * files a request: Update then slides the centre to the new point in five seconds, steers the bugs
 * after it and watches for arrival. Loose travellers park, report that they settled and later
 * scatter, while exact ones report their arrival or, on a route, go on to the next waypoint. Draw
 * places the sprites where Update left the bugs.
 */
#include "game/levels/level09/LightBugs.h"

#include "engine/core/Game.h"
#include "engine/data/Random.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"

#include <cmath>

namespace {

constexpr int kSwarmMoveMs = 5000;
constexpr int kScatterWaitMs = 2000;
constexpr int kShortestStepMs = 20;
constexpr int kLongestStepMs = 500;
constexpr float kAccelerationLimit = 0.015f;
constexpr float kParkDistance = 10.0f;
constexpr float kArriveDistance = 40.0f;
constexpr float kWaypointDistance = 5.0f;

// Upper bound first, then lower: full screen a speed limit can swing below zero, and then the
// lower bound, -limit, is the one that holds.
float Clamp(float value, float limit) {
    // With a limit of -0.02, a value of 0.1 first becomes -0.02 and then 0.02.
    if (value > limit)
        value = limit;
    if (value < -limit)
        value = -limit;
    return value;
}

bool Within(float x, float y, float targetX, float targetY, float distance) {
    // A square, not a circle: 9 off on both axes is within 10, though the straight distance is
    // about 12.7.
    return std::fabs(x - targetX) < distance && std::fabs(y - targetY) < distance;
}

bool GameIsPaused() {
    const EGame* game = GetGame();
    return game && game->IsPaused();
}

bool GameIsFullScreen() {
    const EGame* game = GetGame();
    const ERenderWindow* window = game ? game->GetRenderWindow() : nullptr;
    return window && window->IsFullScreen();
}

// The wobble every steered bug follows, before the pull towards its target.
void Wobble(const LightBug& bug, float& ax, float& ay) {
    const float c = 2.0f * engine::kPi * bug.frequencyA + 10.0f * bug.phase * bug.frequencyB;
    ax = std::cos(std::sin(bug.phase * bug.frequencyA) * bug.phase * bug.frequencyA + c) * 0.03f;
    ay = std::sin(std::sin(bug.phase * bug.frequencyB) * bug.phase * bug.frequencyA + c) * 0.03f;
}

} // namespace

CLightBugs::CLightBugs() = default;

CLightBugs::~CLightBugs() = default;

bool CLightBugs::Load(int count, PointF centre) {
    if (!m_scene)
        return false;
    m_centreX = centre.x;
    m_centreY = centre.y;
    m_glowSprite = m_scene->AddAniObject(u"particles/light_bug_sprite_top.xml");
    m_scene->SetObjectParam(m_glowSprite, kObjColor, static_cast<int>(0xFFF99900u), 0);
    for (int i = 0; i < count; ++i) {
        LightBug bug;
        bug.sprite = m_scene->AddAniObject(u"levels/level09_shaxta/bug/cobj_00.xml");
        // Sizes rise evenly to full: with five bugs the first gets 0.52 and the last 1.0.
        const float scale = static_cast<float>(i + 1) / static_cast<float>(count) * 0.6f + 0.4f;
        m_scene->SetObjectParamF(bug.sprite, kObjScale, scale, scale);
        m_scene->SetObjectParam(bug.sprite, kObjPlay, kFacingLeft, -1);
        bug.glow = m_scene->AddParticleSystem(u"particles/light_bug.xml");
        bug.homeY = RandomUnit() * 40.0f - 20.0f;
        bug.homeX = RandomUnit() * 40.0f - 20.0f;
        const float a1 = RandomUnit();
        const float a2 = RandomUnit();
        bug.frequencyA = a1 * a2 * 5.0f;
        const float b1 = RandomUnit();
        const float b2 = RandomUnit();
        bug.frequencyB = b1 * b2 * 5.0f;
        Wobble(bug, bug.ax, bug.ay);
        bug.ax = Clamp(bug.ax, kAccelerationLimit);
        bug.ay = Clamp(bug.ay, kAccelerationLimit);
        bug.amplitude = RandomUnit() * 0.6f + 0.7f;
        bug.x = m_centreX + bug.homeX;
        bug.y = m_centreY + bug.homeY;
        if (ParticleSystem2d* glow = m_scene->GetParticleSystem(bug.glow)) {
            glow->SetColor(0xAAF99900u, true);
            glow->SetBlendMode(ParticleSystem2d::kBlendAdditive);
            glow->SetSpeedRange(0, 0);
            glow->SetLifeRange(1000, 1001);
            glow->SetScaleRange(0.5f, 0.3f);
            glow->SetAlphas(255, 0, 0);
            glow->SetDuration(-1);
            glow->SetRate(25);
            glow->Start(-1);
            // Update takes the bug's place from its glow, so the glow has to start where the bug
            // does.
            glow->SetPosition(bug.x, bug.y);
        }
        m_bugs.push_back(bug);
    }
    return true;
}

void CLightBugs::Face(LightBug& bug, int facing) {
    bug.facing = facing;
    if (m_scene)
        m_scene->SetObjectParam(bug.sprite, kObjPlay, facing, -1);
}

void CLightBugs::Park(LightBug& bug) {
    // Update does not steer a parked bug, so it stands still. Its velocity is kept and carries on
    // when it next flies.
    bug.mode = kModeParked;
    Face(bug, bug.facing != kFacingLeft ? 1 : 0);
}

void CLightBugs::MoveSwarmTo(PointF point, bool exact) {
    // The clock is not known here, so Update stamps the start on its next run. The move begins at
    // the centre's present place, so a new call midway turns the swarm without a jump.
    m_moveRequest = true;
    m_fromX = m_centreX;
    m_fromY = m_centreY;
    m_toX = point.x;
    m_toY = point.y;
    if (!exact) {
        // One draw serves both axes, so the target lies on a slanted line from (-20, -5) to (50,
        // 10) off the point.
        const float r = RandomUnit();
        m_toX += r * 70.0f - 20.0f;
        m_toY += r * 15.0f - 5.0f;
    }
    m_moveFinished = false;
    m_moveStart = -1;
    // Drops a scatter still waiting, which would otherwise set the bugs free in mid-flight.
    m_scatterStart = -1;
    for (LightBug& bug : m_bugs) {
        bug.mode = exact ? kModeTravelExact : kModeTravelLoose;
        bug.arrived = false;
        Face(bug, kFacingLeft);
        // On a route the bugs aim at the waypoint itself. Their old offsets are not kept, so they
        // stay at zero afterwards.
        if (m_waypoint != -1) {
            bug.homeX = 0.0f;
            bug.homeY = 0.0f;
        }
    }
}

void CLightBugs::ClearWaypoints() {
    m_waypoints.clear();
    m_waypoint = -1;
}

int CLightBugs::AddWaypoint(PointF point, int kind, int wait) {
    LightBugWaypoint waypoint;
    waypoint.x = point.x;
    waypoint.y = point.y;
    waypoint.kind = kind;
    waypoint.wait = wait;
    m_waypoints.push_back(waypoint);
    return static_cast<int>(m_waypoints.size()) - 1;
}

void CLightBugs::StartRoute() {
    if (m_waypoints.empty())
        return;
    // Has to be set before the move, since MoveSwarmTo tells a route by this index.
    m_waypoint = 0;
    MoveSwarmTo({m_waypoints[0].x, m_waypoints[0].y}, true);
}

void CLightBugs::NextWaypoint() {
    if (m_waypoint < 0 || m_waypoint >= static_cast<int>(m_waypoints.size()))
        return;
    const int next = (m_waypoint + 1) % static_cast<int>(m_waypoints.size());
    LightBugWaypoint& current = m_waypoints[static_cast<std::size_t>(m_waypoint)];
    // A parking waypoint starts no flight. It parks the bugs and moves the index on, so Update
    // reads the wait from the entry that follows.
    if (current.kind == kWaypointPark) {
        current.arrival = -1;
        for (LightBug& bug : m_bugs)
            Park(bug);
        m_waypoint = next;
        return;
    }
    m_waypoint = next;
    MoveSwarmTo({m_waypoints[static_cast<std::size_t>(next)].x, m_waypoints[static_cast<std::size_t>(next)].y}, true);
}

void CLightBugs::Steer(LightBug& bug, float targetX, float targetY, float dt, bool fullScreen) {
    // In a window the step follows the time, 0.002 for 20 ms and 0.05 for 500 ms; full screen
    // takes 0.002 at every update and triples the speed limits.
    const float step = fullScreen ? 0.002f : dt / 10000.0f;
    const float k = fullScreen ? 3.0f : 1.0f;
    bug.phase += step;
    Wobble(bug, bug.ax, bug.ay);
    // The pull grows with distance. At 100 pixels and a step of 0.002 it adds 0.2, so far from the
    // target the clamp to 0.015 decides.
    bug.ax += (targetX - bug.x) * step;
    bug.ay += (targetY - bug.y) * step;
    if (!fullScreen) {
        bug.ax *= 0.2f;
        bug.ay *= 0.2f;
    }
    bug.ax = Clamp(bug.ax, kAccelerationLimit);
    bug.ay = Clamp(bug.ay, kAccelerationLimit);
    bug.vx += bug.ax;
    bug.vy += bug.ay;
    float limitX = 0.3f * k;
    float limitY = 0.2f * k;
    // Travelling bugs get a higher limit that swings; arrived or free ones keep 0.3 by 0.2, times
    // k. In a window a loose bug with amplitude 0.7 varies between 0.32 and 0.52 across.
    if (!bug.arrived && bug.mode != kModeFree) {
        const float swingX = 0.1f * k * std::cos(4.0f * bug.frequencyA * bug.phase);
        const float swingY = 0.1f * k * std::cos(4.0f * bug.frequencyB * bug.phase);
        const float reachX = bug.mode == kModeTravelLoose ? 0.6f * bug.amplitude : 0.6f;
        const float reachY = bug.mode == kModeTravelLoose ? 0.4f * bug.amplitude : 0.4f;
        limitX = reachX + swingX;
        limitY = reachY + swingY;
    }
    bug.vx = Clamp(bug.vx, limitX);
    bug.vy = Clamp(bug.vy, limitY);
    // Velocity is in pixels for each update and is not scaled by dt.
    bug.x += bug.vx;
    bug.y += bug.vy;
}

void CLightBugs::Update(std::uint32_t now) {
    if (!m_scene)
        return;
    m_scene->UpdateObjects(now);
    const int time = static_cast<int>(now);
    if (m_lastUpdate == -1)
        m_lastUpdate = time;
    if (GameIsPaused())
        return;
    int dt = time - m_lastUpdate;
    // The first run has a dt of 0 and gets 20. After a pause, which leaves m_lastUpdate alone, a
    // long gap is cut to 500.
    if (dt < kShortestStepMs)
        dt = kShortestStepMs;
    if (dt > kLongestStepMs)
        dt = kLongestStepMs;
    m_lastUpdate = time;

    if (m_moveRequest) {
        m_moveStart = time;
        m_moveRequest = false;
    }
    if (m_moveStart != -1) {
        float p = static_cast<float>(time - m_moveStart) / static_cast<float>(kSwarmMoveMs);
        if (p > 1.0f) {
            p = 1.0f;
            m_moveStart = -1;
            m_moveFinished = true;
        }
        m_centreX = m_fromX + (m_toX - m_fromX) * p;
        m_centreY = m_fromY + (m_toY - m_fromY) * p;
    }

    const bool fullScreen = GameIsFullScreen();
    std::size_t near = 0;
    std::size_t parked = 0;
    for (std::size_t i = 0; i < m_bugs.size(); ++i) {
        LightBug& bug = m_bugs[i];
        const float targetX = m_centreX + bug.homeX;
        const float targetY = m_centreY + bug.homeY;
        m_scene->UpdateObject(now, bug.sprite);
        // A bug whose glow is missing flies on from where it was last put.
        ParticleSystem2d* glow = m_scene->GetParticleSystem(bug.glow);
        if (glow) {
            glow->Update(now);
            bug.x = glow->GetPosition().x;
            bug.y = glow->GetPosition().y;
        }
        if (bug.mode != kModeParked)
            Steer(bug, targetX, targetY, static_cast<float>(dt), fullScreen);
        if (m_moveStart == -1) {
            if (bug.mode == kModeTravelLoose) {
                // Within 40 pixels the bug only slows down; within 10 it parks. The nearer test
                // comes first because it lies inside the wider one.
                if (Within(bug.x, bug.y, targetX, targetY, kParkDistance))
                    Park(bug);
                else if (Within(bug.x, bug.y, targetX, targetY, kArriveDistance))
                    bug.arrived = true;
            } else if (bug.mode == kModeTravelExact && m_waypoint == -1) {
                if (Within(bug.x, bug.y, targetX, targetY, kArriveDistance)) {
                    bug.arrived = true;
                    ++near;
                }
            } else if (bug.mode == kModeTravelExact) {
                if (Within(bug.x, bug.y, targetX, targetY, kWaypointDistance))
                    NextWaypoint();
            } else if (bug.mode == kModeParked) {
                ++parked;
            }
        }
        if (bug.facing == kFacingLeft && bug.vx > 0.0f)
            Face(bug, kFacingRight);
        else if (bug.facing == kFacingRight && bug.vx < 0.0f)
            Face(bug, kFacingLeft);
        if (glow)
            glow->SetPosition(bug.x, bug.y);
    }

    // All bugs must be near in the same update. The flag keeps the event from going out again
    // while they hover, and the empty test stops 0 == 0 from counting as arrival.
    if (!m_bugs.empty() && near == m_bugs.size() && !m_arrivedReported) {
        m_arrivedReported = true;
        event_system::CEvent arrived(kEventArrived);
        Publish(static_cast<event_system::CEventPublisher*>(this), &arrived);
    }
    if (!m_bugs.empty() && parked == m_bugs.size()) {
        if (m_waypoint == -1) {
            // Published once for each finished move, since the flag drops here. From now the two
            // seconds before scattering run.
            if (m_moveFinished) {
                m_scatterStart = time;
                m_moveFinished = false;
                event_system::CEvent settled(kEventSettled);
                Publish(static_cast<event_system::CEventPublisher*>(this), &settled);
            }
        } else {
            LightBugWaypoint& waypoint = m_waypoints[static_cast<std::size_t>(m_waypoint)];
            if (waypoint.arrival == -1)
                waypoint.arrival = time;
            if (time - waypoint.arrival > waypoint.wait) {
                // Cleared so that the next lap waits here again.
                waypoint.arrival = -1;
                NextWaypoint();
            }
        }
    }
    if (m_scatterStart != -1 && static_cast<float>(time - m_scatterStart) / static_cast<float>(kScatterWaitMs) > 1.0f) {
        // Free bugs hover round their offsets at the low speed limits until the next move.
        for (LightBug& bug : m_bugs)
            bug.mode = kModeFree;
        m_scatterStart = -1;
    }
}

void CLightBugs::Draw(const SpriteHolder& holder) {
    if (!m_scene)
        return;
    for (const LightBug& bug : m_bugs) {
        m_scene->DrawObject(holder, bug.glow);
        // One glow sprite serves the whole swarm, so it has to be placed anew just before each
        // draw.
        m_scene->SetObjectParamF(m_glowSprite, kObjPosition, bug.x, bug.y);
        m_scene->DrawObject(holder, m_glowSprite);
        m_scene->SetObjectParamF(bug.sprite, kObjPosition, bug.x, bug.y);
        m_scene->DrawObject(holder, bug.sprite);
    }
}
