#pragma once

#include "game/levels/level08/Level08Scene.h"
#include "tests/game/levels/OwnClockLevelTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace level08test {

// The camp with the scene operations it asks for written down, and whether everything is
// collected set by the test.
class RecordingCamp : public leveltest::ScreenRecordingLevel<CLevel08_Indeez> {
public:
    bool UseContactObject(const char16_t* id) override {
        used.emplace_back(id);
        return CLevel08_Indeez::UseContactObject(id);
    }
    bool StartGroupMode(const std::vector<std::u16string>& ids, int groupObject, const std::u16string& finalItemId,
                        bool fade) override {
        groupStarts.push_back(finalItemId);
        groupIds = ids;
        return CLevel08_Indeez::StartGroupMode(ids, groupObject, finalItemId, fade);
    }
    void StartLevelAutoSave() override { ++saves; }
    bool IsEveryItemCollected() override { return allCollected; }

    void Used(const char16_t* id) {
        const std::u16string contact(id);
        OnContactObjectUsed(&contact, true);
    }
    void Done(const char16_t* id) {
        const std::u16string contact(id);
        OnContactObjectActionDone(&contact);
    }

    std::vector<std::u16string> used;
    std::vector<std::u16string> groupStarts;
    std::vector<std::u16string> groupIds;
    int saves = 0;
    bool allCollected = false;
};

// The camp on the real game, built as a recording camp.
class CampTest : public leveltest::OwnClockLevelTest<RecordingCamp> {
protected:
    // Built for a saved game in room mode, in the tent, nothing running.
    void BuildInTent();

    RecordingCamp& Camp() { return *m_level; }
    ParticleSystem2d* Own(CLevel08_Indeez::Own which) { return m_level->GetParticleSystem(m_level->GetOwn(which)); }
};

} // namespace level08test
