#pragma once

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/AniObject.h"
#include "game/levels/level12/CLevel12_BarReturn.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

namespace level12test {

// The bar's second visit with its saves counted instead of written, and its screen changes
// done at once so that a test sees each entry.
class RecordingBarReturn : public CLevel12_BarReturn {
public:
    bool SaveGame(const std::u16string*, int) override {
        ++saves;
        return true;
    }
    void Enter(const char16_t* id) { GoToScreen(id, -1, nullptr, false, false); }
    int saves = 0;
};

class BarReturnTest : public leveltest::LevelHostTest<RecordingBarReturn> {
protected:
    // The start value the game holds, then the level built.
    bool Build(int startValue, bool applySave) {
        m_host.Game().Command(kCmdSetSceneParameter, startValue);
        return BuildLevel(applySave);
    }
    void Pass(std::uint32_t ms = 20) override {
        m_level->Update(m_now);
        m_now += ms;
    }
    RecordingBarReturn& Bar() { return *m_level; }
    EAniObject* Own(CLevel12_BarReturn::Own which) { return m_level->GetAniObject(m_level->GetOwn(which)); }
    int Event(const char16_t* name) { return m_level->GetEventStore().GetEventValue(name); }
    int TargetScene() { return m_host.Game().Command(kCmdGetTargetScene, 0); }
    int StoredStartValue() { return m_host.Game().Command(kCmdGetSceneParameter, 0); }
    // The level's fields from a hand-written save: the state, then the save queue's ints.
    bool LoadFields(const char* state, const std::vector<int>& ints) {
        TiXmlElement element("user_data");
        if (state)
            element.SetAttribute("state", state);
        m_level->ClearSaveQueues();
        for (const int value : ints)
            m_level->PushSaveInt(value);
        ::testing::internal::CaptureStderr();
        const bool loaded = m_level->LoadLevelState(&element);
        m_warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
        return loaded;
    }
};

} // namespace level12test
