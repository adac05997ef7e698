#pragma once

#include "engine/audio/SfxItem.h"
#include "game/levels/level01/Level01Scene.h"
#include "tests/game/levels/LevelHostTest.h"
#include "tests/game/levels/OwnClockLevelTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace level01test {

// The bar with the scene operations it asks for written down, and the collected counts set by
// the test.
class RecordingBar : public leveltest::HeldScreenChanges<Level001Scene> {
public:
    struct Command {
        std::u16string id;
        int command;
        int a;
        int b;
        bool operator==(const Command&) const = default;
    };
    struct Hint {
        int mode;
        PointF point;
    };

    bool SendContactObjectCommand(std::u16string id, int command, int a, int b) override {
        commands.push_back({id, command, a, b});
        if (beforeCommand)
            beforeCommand();
        return Level001Scene::SendContactObjectCommand(std::move(id), command, a, b);
    }
    bool ShowHint(int mode, PointF point) override {
        hints.push_back({mode, point});
        return true;
    }
    bool StartGroupMode(const std::vector<std::u16string>& ids, int groupObject, const std::u16string& finalItemId,
                        bool fade) override {
        groupStarts.push_back(finalItemId);
        groupObjects.push_back(groupObject);
        return Level001Scene::StartGroupMode(ids, groupObject, finalItemId, fade);
    }
    bool TakeItem(int x, int y, CScreenItem* item, bool fromOutside) override {
        taken.push_back(item ? item->id : u"");
        return Level001Scene::TakeItem(x, y, item, fromOutside);
    }
    void StartLevelAutoSave() override { ++saves; }
    int GetCollectedItemCount() override { return collectedFind; }
    int GetCollectedKeyItemCount() override { return collectedKeys; }
    int CountFindItemsTotal() override { return findTotal; }
    int CountKeyItemsTotal() override { return keyTotal; }
    // A second change while one is held, or one to a screen that is not there, is refused.
    bool CanHoldChange(const std::u16string& targetId) override {
        return FindScreen(targetId, GetRootScreen()) && pendingScreen.empty();
    }

    void SetMinigame(bool on) { SetMinigameMode(on, false); }

    std::vector<Command> commands;
    // Runs as each command is sent, before it takes effect.
    std::function<void()> beforeCommand;
    std::vector<Hint> hints;
    std::vector<std::u16string> groupStarts;
    std::vector<int> groupObjects;
    std::vector<std::u16string> taken;
    int saves = 0;
    int collectedFind = 0;
    int collectedKeys = 0;
    int findTotal = 26;
    int keyTotal = 18;
};

// The bar on the real game (see LevelHostTest), built as a recording bar.
class BarTest : public leveltest::OwnClockLevelTest<RecordingBar> {
protected:
    bool Build(bool applySave) { return BuildLevel(applySave); }
    // A built level past its start comics, in the hall, nothing running.
    void BuildInHall();

    RecordingBar& Bar() { return *m_level; }
    // Everything the machine-ready test asks for.
    void MakeMachineReady();
    // The comics that plays; empty for none.
    std::u16string Comics();
    EAniObject* Own(Level001Scene::Own which) { return m_level->GetAniObject(m_level->GetOwn(which)); }
};

} // namespace level01test
