/*
 * Records what a level reports through the observer callbacks, so a test can drive the level and
 * then compare the calls with what it expects. Each callback appends to one of four independent
 * lists, and the const readers return a list whole, its names alone, its last entry or whether a
 * name occurs in it. Entries pile up until a clear method empties their list, so a test clears
 * before the step it wants to judge alone.
 */
#pragma once

#include "game/scene/LevelServiceObserver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leveltest {

// What a level asked of its services, oldest first, until Clear.
class LevelServiceLog : public LevelServiceObserver {
public:
    struct PlayedCue {
        std::u16string name;
        std::uint32_t delayMs = 0;
        // The level's time when it asked (see SetClock).
        std::uint32_t askedAt = 0;
    };
    struct PointedHint {
        int mode = -1;
        std::vector<PointF> points;
    };

    // Where askedAt comes from; without one it stays 0.
    void SetClock(std::function<std::uint32_t()> clock) { m_clock = std::move(clock); }

    // The view is copied into a string of the log's own, so the entry holds after the caller's
    // text is gone. The clock is read during the call, so it must still be callable whenever the
    // level plays a cue.
    void OnCuePlayed(std::u16string_view cue, std::uint32_t delayMs) override {
        m_played.push_back({std::u16string(cue), delayMs, m_clock ? m_clock() : 0u});
    }
    // Stops go to a list apart from the plays, so their relative order is lost: play a, stop a,
    // play a leaves a, a in one and a single a in the other.
    void OnCueStopped(std::u16string_view cue) override { m_stopped.emplace_back(cue); }
    void OnRemark(std::u16string_view dialogId, int delayMs) override { m_remarks.emplace_back(dialogId, delayMs); }
    void OnPointHint(int mode, const std::vector<PointF>& points) override { m_hints.push_back({mode, points}); }

    const std::vector<PlayedCue>& PlayedCues() const { return m_played; }
    std::vector<std::u16string> Cues() const {
        std::vector<std::u16string> names;
        for (const PlayedCue& cue : m_played)
            names.push_back(cue.name);
        return names;
    }
    const std::vector<std::u16string>& StoppedCues() const { return m_stopped; }
    std::vector<std::u16string> Remarks() const {
        std::vector<std::u16string> ids;
        for (const auto& [id, delayMs] : m_remarks)
            ids.push_back(id);
        return ids;
    }
    // Each remark's id with the delay it was asked for.
    const std::vector<std::pair<std::u16string, int>>& RemarksWithDelays() const { return m_remarks; }
    const std::vector<PointedHint>& Hints() const { return m_hints; }
    // The latest hint's mode, -1 before the first.
    int LastHintMode() const { return m_hints.empty() ? -1 : m_hints.back().mode; }
    // Returned by value, so the points stay usable after the hints are cleared.
    std::vector<PointF> LastHintPoints() const {
        return m_hints.empty() ? std::vector<PointF>{} : m_hints.back().points;
    }

    // Stays true after the cue is stopped, since a stop removes nothing here.
    bool Played(std::u16string_view cue) const {
        for (const PlayedCue& played : m_played)
            if (played.name == cue)
                return true;
        return false;
    }
    bool Stopped(std::u16string_view cue) const {
        for (const std::u16string& stopped : m_stopped)
            if (stopped == cue)
                return true;
        return false;
    }
    bool Said(std::u16string_view dialogId) const {
        for (const auto& [id, delayMs] : m_remarks)
            if (id == dialogId)
                return true;
        return false;
    }

    // The clock is kept, so later cues are still timed.
    void Clear() {
        m_played.clear();
        m_stopped.clear();
        m_remarks.clear();
        m_hints.clear();
    }
    void ClearCues() {
        m_played.clear();
        m_stopped.clear();
    }
    void ClearRemarks() { m_remarks.clear(); }
    void ClearHints() { m_hints.clear(); }

private:
    std::function<std::uint32_t()> m_clock;
    std::vector<PlayedCue> m_played;
    std::vector<std::u16string> m_stopped;
    std::vector<std::pair<std::u16string, int>> m_remarks;
    std::vector<PointedHint> m_hints;
};

} // namespace leveltest
