#include "game/interface/HintParticles.h"

#include "engine/data/Random.h"
#include "engine/scene/SceneMath.h"

#include <cmath>

namespace {

using engine::TruncToInt;

// An endless command moves as if it lasted this long: an orbit turns a radian a second.
constexpr float kEndlessMs = 5000.0f;
// An orbit turns five radians over its duration.
constexpr float kOrbitTurn = 15.0f / 3.0f;
constexpr float kParticleTwoPi = 6.283185f;
// The generator's values: 0 to 32767.
constexpr std::int64_t kRandomSpan = 32768;

float Duration(const HintParticleCommand& command) {
    return command.kind == EHintParticles::kRectPath ? command.params[4] : command.params[2];
}

} // namespace

int EHintParticles::AddCommand(int kind, const std::array<float, HintParticleCommand::kParamCount>* params) {
    if (!params)
        return 0;
    m_commands.push_back({kind, *params});
    return static_cast<int>(m_commands.size()) - 1;
}

int EHintParticles::AddMoveTo(float x, float y, std::uint32_t durationMs) {
    const std::array<float, HintParticleCommand::kParamCount> params{x, y, static_cast<float>(durationMs)};
    return AddCommand(kMove, &params);
}

int EHintParticles::AddOrbit(float centreX, float centreY, int durationMs, int count, float startAngle) {
    const float duration = durationMs == -1 ? -1.0f : static_cast<float>(static_cast<std::uint32_t>(durationMs));
    const std::array<float, HintParticleCommand::kParamCount> params{centreX, centreY, duration,
                                                                     static_cast<float>(count), startAngle};
    return AddCommand(kOrbit, &params);
}

int EHintParticles::AddRectPath(int x, int y, int width, int height, int durationMs) {
    const float duration = durationMs == -1 ? -1.0f : static_cast<float>(static_cast<std::uint32_t>(durationMs));
    const std::array<float, HintParticleCommand::kParamCount> params{
        static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height), duration};
    return AddCommand(kRectPath, &params);
}

void EHintParticles::TakeRectangle(const HintParticleCommand& command) {
    m_from = {command.params[0], command.params[1]};
    m_to = {command.params[2], command.params[3]};
}

bool EHintParticles::StartAt(PointF point) {
    if (m_commands.empty())
        return false;
    m_from = point;
    const HintParticleCommand& first = m_commands.front();
    if (first.kind == kRectPath) {
        TakeRectangle(first);
    } else if (first.kind == kOrbit) {
        m_from = {first.params[0], first.params[1]};
        m_to = m_from;
        m_count = first.params[3];
    }
    SetPositionVector(point);
    Start(-1);
    m_commandStart = -1;
    m_current = 0;
    return true;
}

void EHintParticles::StopEmitting(bool kill) {
    ParticleSystem2d::StopEmitting(kill);
    m_current = -1;
    m_commandStart = -1;
}

void EHintParticles::Update(std::uint32_t now) {
    ParticleSystem2d::Update(now);
    if (m_current == -1)
        return;
    // A queue emptied under a running command ends it.
    if (m_current >= static_cast<int>(m_commands.size())) {
        m_current = -1;
        m_commandStart = -1;
        return;
    }
    const HintParticleCommand command = m_commands[static_cast<std::size_t>(m_current)];
    if (m_commandStart == -1) {
        // The command begins; the emitter moves from the next update on.
        m_commandStart = static_cast<int>(now);
        if (command.kind == kMove)
            m_to = {command.params[0], command.params[1]};
        else if (command.kind == kOrbit)
            m_phase = command.params[4];
        return;
    }

    const float duration = Duration(command);
    const bool endless = duration == -1.0f;
    const float span = endless ? kEndlessMs : duration;
    const auto elapsed = static_cast<float>(static_cast<std::int64_t>(now) - m_commandStart);
    // A command of no length ends at its first timed update.
    float t = span != 0.0f ? elapsed / span : 1.0f;
    const bool ended = !endless && (span == 0.0f || t > 1.0f);
    if (ended)
        t = 1.0f;

    switch (command.kind) {
    case kMove:
        SetPosition(m_from.x + (m_to.x - m_from.x) * t, m_from.y + (m_to.y - m_from.y) * t);
        break;
    case kOrbit: {
        // Every emission point of the ring gets an update of its own at the same time, so each
        // emits what the emission clock allows.
        const float turn = t * kOrbitTurn;
        const float step = kParticleTwoPi / m_count;
        const int points = TruncToInt(m_count);
        for (int i = 0; i < points; ++i) {
            const float angle = static_cast<float>(i) * step + m_phase + turn;
            SetPosition(m_from.x + kOrbitRadius * std::cos(angle), m_from.y + kOrbitRadius * std::sin(angle));
            ParticleSystem2d::Update(now);
        }
        break;
    }
    case kRectPath:
        MoveOnRectangles();
        break;
    default:
        break;
    }

    // An update above may have stopped the emitter from inside.
    if (!ended || m_current == -1)
        return;
    ++m_current;
    if (m_current >= static_cast<int>(m_commands.size())) {
        m_current = -1;
        StopEmitting(false);
        return;
    }
    m_commandStart = -1;
    // The next command starts from the point of the one that ended.
    const HintParticleCommand& next = m_commands[static_cast<std::size_t>(m_current)];
    if (next.kind == kMove) {
        m_from = {command.params[0], command.params[1]};
        m_to = {next.params[0], next.params[1]};
    } else if (next.kind == kOrbit) {
        m_from = {command.params[0], command.params[1]};
        m_to = {next.params[0], next.params[1]};
        m_count = next.params[3];
        m_phase = next.params[4];
    }
}

void EHintParticles::MoveOnRectangles() {
    // Each rectangle is chosen in proportion to its area.
    const HintParticleCommand* first = nullptr;
    std::int64_t total = 0;
    for (const HintParticleCommand& command : m_commands) {
        if (command.kind != kRectPath)
            continue;
        if (!first)
            first = &command;
        total += TruncToInt(command.params[2] * command.params[3]);
    }
    if (!first)
        return;
    if (total == 0)
        total = 1;
    TakeRectangle(*first);
    // One draw reaches 32767 only; larger totals take a second, so that every rectangle keeps
    // its share.
    std::int64_t draw = RandomInt();
    if (total > kRandomSpan)
        draw = draw * kRandomSpan + RandomInt();
    std::int64_t r = draw % total;
    for (const HintParticleCommand& command : m_commands) {
        if (command.kind != kRectPath)
            continue;
        const int area = TruncToInt(command.params[2] * command.params[3]);
        if (area > r) {
            TakeRectangle(command);
            break;
        }
        r -= area;
    }
    const int width = TruncToInt(m_to.x);
    const int height = TruncToInt(m_to.y);
    if (width == 0 || height == 0)
        return;
    const int dx = RandomInt() % width;
    const int dy = RandomInt() % height;
    SetPosition(m_from.x + static_cast<float>(dx), m_from.y + static_cast<float>(dy));
}
