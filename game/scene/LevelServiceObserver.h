#pragma once

#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Told what a level asks of its services: the cues it plays and stops, the remarks it starts, the
// hints it points. Tests install one to watch a level; the game installs none, so a level keeps
// no record of its own.
class LevelServiceObserver {
public:
    virtual ~LevelServiceObserver() = default;

    virtual void OnCuePlayed(std::u16string_view cue, std::uint32_t delayMs) = 0;
    virtual void OnCueStopped(std::u16string_view cue) = 0;
    virtual void OnRemark(std::u16string_view dialogId, int delayMs) = 0;
    virtual void OnPointHint(int mode, const std::vector<PointF>& points) = 0;
};
