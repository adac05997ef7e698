#pragma once

#include "engine/audio/SfxItem.h"
#include "game/levels/level08/CLevel08_Indeez.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace level08test {

// The camp with the scene operations it asks for written down, and whether everything is
// collected set by the test.
class RecordingCamp : public CLevel08_Indeez {
public:
    // A change through black is held until RunChange, which does what the end of the fade does.
    bool GoToScreen(std::u16string targetId, int fade) override {
        screenRequests.push_back({targetId, fade});
        if (fade == -1)
            return CLevel08_Indeez::GoToScreen(std::move(targetId), fade);
        pendingScreen = std::move(targetId);
        return true;
    }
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
    bool ShowHint(int mode, const std::vector<PointF>& points) override {
        hints.push_back({mode, points});
        return true;
    }
    void StartLevelAutoSave() override { ++saves; }
    bool IsEveryItemCollected() override { return allCollected; }

    // The screen becomes current at once, with its entry and shown steps.
    void Enter(const char16_t* id) {
        CLevel08_Indeez::GoToScreen(id, -1);
        const std::u16string shown(id);
        OnScreenShown(&shown);
        screenRequests.clear();
    }
    void RunChange() {
        if (pendingScreen.empty())
            return;
        const std::u16string id = std::move(pendingScreen);
        pendingScreen.clear();
        CLevel08_Indeez::GoToScreen(id, -1);
        OnScreenShown(&id);
    }
    // A contact object's action step, as the game scene calls it while the action runs.
    bool Act(std::uint32_t now, const char16_t* id) {
        const std::u16string contact(id);
        return UpdateContactObjectAction(now, &contact);
    }
    void Used(const char16_t* id) {
        const std::u16string contact(id);
        OnContactObjectUsed(&contact, true);
    }
    void Done(const char16_t* id) {
        const std::u16string contact(id);
        OnContactObjectActionDone(&contact);
    }
    int ContactHandle(const char16_t* id) { return GetContactObjectAniId(id, GetRootScreen()); }
    EAniObject* ContactAni(const char16_t* id) { return GetAniObject(ContactHandle(id)); }

    struct Hint {
        int mode;
        std::vector<PointF> points;
    };
    std::vector<std::pair<std::u16string, int>> screenRequests;
    std::u16string pendingScreen;
    std::vector<std::u16string> used;
    std::vector<std::u16string> groupStarts;
    std::vector<std::u16string> groupIds;
    std::vector<Hint> hints;
    int saves = 0;
    bool allCollected = false;
};

// The camp on the real game (see LevelHostTest), built as a recording camp.
class CampTest : public leveltest::LevelHostTest<RecordingCamp> {
protected:
    // The start value the game holds, then the level built.
    bool Build(int startValue, bool applySave) {
        m_host.Game().Command(kCmdSetSceneParameter, startValue);
        return BuildLevel(applySave);
    }
    // Built for a saved game in room mode, in the tent, nothing running.
    void BuildInTent();
    void Pass(std::uint32_t ms = 20) override;

    RecordingCamp& Camp() { return *m_level; }
    int Event(const char16_t* name) { return m_level->GetEventStore().GetEventValue(name); }
    void SetEvent(const char16_t* name, int value) { m_level->GetEventStore().SetEventValue(name, value); }
    void SetEvents(std::initializer_list<std::pair<const char16_t*, int>> events) {
        for (const auto& [name, value] : events)
            SetEvent(name, value);
    }
    bool CuePlaying(const char16_t* cue) {
        const CSfxItem* item = m_level->GetLevelCues().Cue(m_level->GetLevelCues().FindCue(cue));
        return item && item->IsPlaying();
    }
    // The dialogue that runs, or the one waiting for its delay; empty for none.
    std::u16string Dialog();
    // The level's fields from a hand-written save: the state, then the fifteen ints.
    bool LoadFields(const char* state, const std::vector<int>& ints);
    CScreenItem* Item(const char16_t* id) { return m_level->FindItemById(id, -1, false); }
    ParticleSystem2d* Own(CLevel08_Indeez::Own which) { return m_level->GetParticleSystem(m_level->GetOwn(which)); }
};

} // namespace level08test
