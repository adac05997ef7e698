#pragma once

#include "game/levels/level09/Level09Scene.h"
#include "tests/game/levels/OwnClockLevelTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace level09test {

// The mine with the scene operations it asks for written down: changes through black are held
// until RunChange, hints are only recorded.
using RecordingMine = leveltest::ScreenRecordingLevel<CLevel09_Shaxta>;

// The mine on the real game, built as a recording mine.
class MineTest : public leveltest::OwnClockLevelTest<RecordingMine> {
protected:
    // Built for a saved game in room mode, in the hall, nothing running.
    void BuildInHall() {
        ASSERT_TRUE(Build(0, true));
        m_level->Enter(u"id_room");
        ASSERT_EQ(m_level->GetMode(), 0);
    }
    RecordingMine& Mine() { return *m_level; }
    ParticleSystem2d* Emitter(CLevel09_Shaxta::EmitterId which) { return m_level->Emitter(which); }
    // The time (ms after start) of every logged cue of that name.
    std::vector<std::uint32_t> CueTimes(const char16_t* cue) const {
        std::vector<std::uint32_t> times;
        for (const auto& [name, at] : m_cueTimes)
            if (name == cue)
                times.push_back(at);
        return times;
    }
    // Acts on the contact object every 10 ms from 0 until it reports the end (at most ms);
    // the cues it asks for are kept with their times; the end time, or -1.
    int RunAction(const char16_t* id, std::uint32_t ms = 10000) {
        m_services.ClearCues();
        m_cueTimes.clear();
        const std::uint32_t start = m_now;
        for (std::uint32_t t = 0; t <= ms; t += 10) {
            const bool done = m_level->Act(start + t, id);
            for (const std::u16string& cue : m_services.Cues())
                m_cueTimes.emplace_back(cue, t);
            m_services.ClearCues();
            if (done) {
                m_now = start + t + 10;
                return static_cast<int>(t);
            }
        }
        return -1;
    }
    float Rotation(const char16_t* contact) {
        const EAniObject* object = m_level->ContactAni(contact);
        return object ? object->GetRotation() : -99.0f;
    }

    std::vector<std::pair<std::u16string, std::uint32_t>> m_cueTimes;
};

} // namespace level09test
