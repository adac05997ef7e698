#pragma once

#include "engine/scene/ParticleSystem2d.h"

#include <array>
#include <cstdint>
#include <vector>

// One motion command of a hint emitter: its kind and eight parameter words (floats).
struct HintParticleCommand {
    static constexpr int kParamCount = 8;
    int kind = 0;
    std::array<float, kParamCount> params{};
};

// A particle emitter that moves itself along a queue of motion commands: it flies from its
// start to a target (move), circles a point with several emission points at once (orbit), or
// jumps every update to a random point of its queued rectangles, chosen in proportion to their
// area (rectangle path). Hints lead the eye with it; levels sparkle over areas with it.
//
// A command runs for its duration, then the next one takes over; after the last, emission
// stops and the live particles fade out. A duration of -1 runs until stopped from outside.
class EHintParticles : public ParticleSystem2d {
public:
    static constexpr int kMove = 0;
    static constexpr int kOrbit = 3;
    static constexpr int kRectPath = 4;
    // An orbit's ring of emission points.
    static constexpr float kOrbitRadius = 35.0f;

    EHintParticles() = default;
    ~EHintParticles() override = default;

    void Update(std::uint32_t now) override;
    // Also ends the running command; the queue stays.
    void StopEmitting(bool kill) override;
    using EAniObject::Stop;
    void Stop(bool kill) { StopEmitting(kill); }

    // The caller fills the queue again and calls StartAt before the next update.
    void ClearCommands() { m_commands.clear(); }
    // Appends; returns the command's index (0, adding nothing, without parameters).
    int AddCommand(int kind, const std::array<float, HintParticleCommand::kParamCount>* params);
    int AddMoveTo(float x, float y, std::uint32_t durationMs);
    // durationMs -1 is endless; start angle in radians.
    int AddOrbit(float centreX, float centreY, int durationMs, int count, float startAngle);
    // durationMs -1 is endless.
    int AddRectPath(int x, int y, int width, int height, int durationMs);
    // Puts the emitter at the point and starts it endless with the first command, which
    // begins at the next update. False, with nothing changed, for an empty queue.
    bool StartAt(PointF point);

    const std::vector<HintParticleCommand>& GetCommands() const { return m_commands; }
    // The running command, -1 while idle.
    int GetCurrentCommand() const { return m_current; }

private:
    // A rectangle command's x, y, width and height go over from and to.
    void TakeRectangle(const HintParticleCommand& command);
    void MoveOnRectangles();

    std::vector<HintParticleCommand> m_commands;
    int m_current = -1;
    int m_commandStart = -1;
    PointF m_from;
    PointF m_to;
    float m_count = 0.0f;
    float m_phase = 0.0f;
};
