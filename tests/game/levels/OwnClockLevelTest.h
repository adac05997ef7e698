#pragma once

#include "engine/audio/SfxItem.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/AniObject.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace leveltest {

// A level whose game saves are counted instead of written, so that a test sees each one and no
// file is touched.
template <typename Level> class SaveCountingLevel : public Level {
public:
    bool SaveGame(const std::u16string*, int) override {
        ++saves;
        return true;
    }
    // The screen becomes current at once, with its entry.
    void Enter(const char16_t* id) { this->GoToScreen(id, -1, nullptr, false, false); }
    int saves = 0;
};

// A level whose screen changes are written down, a change through black held until RunChange,
// which does what the end of the fade does: the switch, then the screen shown. The level
// declares its own GoToScreen(id, fade).
template <typename Level> class HeldScreenChanges : public Level {
public:
    bool GoToScreen(std::u16string targetId, int fade) override {
        screenRequests.push_back({targetId, fade});
        if (fade == -1)
            return Level::GoToScreen(std::move(targetId), fade);
        if (!CanHoldChange(targetId))
            return false;
        pendingScreen = std::move(targetId);
        return true;
    }

    // The screen becomes current at once, with its entry and shown steps.
    void Enter(const char16_t* id) {
        Level::GoToScreen(id, -1);
        const std::u16string shown(id);
        this->OnScreenShown(&shown);
        screenRequests.clear();
    }
    void RunChange() {
        if (pendingScreen.empty())
            return;
        const std::u16string id = std::move(pendingScreen);
        pendingScreen.clear();
        Level::GoToScreen(id, -1);
        this->OnScreenShown(&id);
    }

    std::vector<std::pair<std::u16string, int>> screenRequests;
    std::u16string pendingScreen;

protected:
    // Whether a change through black to the screen is taken; every one unless a level says not.
    virtual bool CanHoldChange(const std::u16string&) { return true; }
};

// Held screen changes, with hint effects only written down and the contact objects at hand; the
// level declares its own ShowHint(mode, points).
template <typename Level> class ScreenRecordingLevel : public HeldScreenChanges<Level> {
public:
    bool ShowHint(int mode, const std::vector<PointF>& points) override {
        hints.push_back({mode, points});
        return true;
    }

    // A contact object's action step, as the game scene calls it while the action runs.
    bool Act(std::uint32_t now, const char16_t* id) {
        const std::u16string contact(id);
        return this->UpdateContactObjectAction(now, &contact);
    }
    int ContactHandle(const char16_t* id) { return this->GetContactObjectAniId(id, this->GetRootScreen()); }
    EAniObject* ContactAni(const char16_t* id) { return this->GetAniObject(ContactHandle(id)); }

    struct Hint {
        int mode;
        std::vector<PointF> points;
    };
    std::vector<Hint> hints;
};

// A level on the real game (see LevelHostTest) whose frame is its Update alone, built with the
// start value the game holds; with the accessors its tests share.
template <typename Level> class OwnClockLevelTest : public LevelHostTest<Level> {
protected:
    bool Build(int startValue, bool applySave = false) { return this->BuildWithStart(startValue, applySave); }
    void Pass(std::uint32_t ms = 20) override {
        this->m_level->Update(this->m_now);
        this->m_now += ms;
    }

    int TargetScene() { return this->m_host.Game().Command(kCmdGetTargetScene, 0); }
    // The level's fields from a hand-written save: the state, then the save queue's ints; the
    // warnings on the way are kept.
    bool LoadFields(const char* state, const std::vector<int>& ints) {
        TiXmlElement element("user_data");
        if (state)
            element.SetAttribute("state", state);
        this->m_level->ClearSaveQueues();
        for (const int value : ints)
            this->m_level->PushSaveInt(value);
        ::testing::internal::CaptureStderr();
        const bool loaded = this->m_level->LoadLevelState(&element);
        this->m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
        return loaded;
    }
};

} // namespace leveltest
