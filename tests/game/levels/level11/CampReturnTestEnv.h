#pragma once

#include "engine/audio/SfxItem.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/AniObject.h"
#include "game/levels/level11/CLevel11_IndeezReturn.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace level11test {

// The camp's second visit with its saves counted instead of written.
class RecordingCampReturn : public CLevel11_IndeezReturn {
public:
    bool SaveGame(const std::u16string*, int) override {
        ++saves;
        return true;
    }
    // The screen becomes current at once, with its entry.
    void Enter(const char16_t* id) { GoToScreen(id, -1, nullptr, false, false); }
    int saves = 0;
};

class CampReturnTest : public leveltest::LevelHostTest<RecordingCampReturn> {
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
    RecordingCampReturn& Camp() { return *m_level; }
    int Event(const char16_t* name) { return m_level->GetEventStore().GetEventValue(name); }
    void SetEvent(const char16_t* name, int value) { m_level->GetEventStore().SetEventValue(name, value); }
    CScreenItem* Item(const char16_t* id) { return m_level->FindItemById(id, -1, false); }
    EAniObject* Contact(const char16_t* id) {
        return m_level->GetAniObject(m_level->GetContactObjectAniId(id, m_level->GetRootScreen()));
    }
    bool CuePlaying(const char16_t* cue) {
        const CSfxItem* item = m_level->GetLevelCues().Cue(m_level->GetLevelCues().FindCue(cue));
        return item && item->IsPlaying();
    }
    // The dialogue that runs, or the one waiting for its delay; empty for none.
    std::u16string Dialog() {
        const DialogRunState& run = m_level->GetRunState();
        if (!run.pendingId.empty())
            return run.pendingId;
        const auto& dialogs = m_level->GetDialogs();
        if (!run.running || run.dialogIndex < 0 || run.dialogIndex >= static_cast<int>(dialogs.size()))
            return u"";
        return dialogs[static_cast<std::size_t>(run.dialogIndex)].id;
    }
    int TargetScene() { return m_host.Game().Command(kCmdGetTargetScene, 0); }
    // The temple's side save of the demo profile, from the hand-written fixture.
    void PutTempleSideSave() {
        const std::filesystem::path folder = m_host.UserFolder("Vorrel Demo");
        std::filesystem::copy_file(std::filesystem::path(VORREL_LEVEL11_FIXTURES) / "profile1_save_temple.xml",
                                   folder / "profile1_save_temple.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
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

} // namespace level11test
