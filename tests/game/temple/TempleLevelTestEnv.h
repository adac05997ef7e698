#pragma once

#include "game/temple/level/Level10Temple.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "game/temple/minigames/TempleMinigames.h"
#include "tests/game/levels/OwnClockLevelTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace templetest {

// A minigame in name only: it writes down what the level tells it and publishes the codes the
// test asks for.
class StandInMinigame : public EAbstractScene {
public:
    explicit StandInMinigame(int number) : number(number) {}

    bool Init() override {
        ++inits;
        return true;
    }
    void Render(const SpriteHolder&) override { ++renders; }
    void Update(std::uint32_t) override { ++updates; }
    int OnMessage(int code, int parameter) override {
        messages.push_back({code, parameter, publishing});
        return 0;
    }
    int OnLButtonDown(int x, int y, int) override { return Note("down", x, y); }
    int OnLButtonDown2(int x, int y, int) override { return Note("down2", x, y); }
    int OnLButtonUp(int x, int y, int) override { return Note("up", x, y); }
    int OnRButtonDown(int x, int y, int) override { return Note("right", x, y); }
    void OnMouseMove(int x, int y, int) override { Note("move", x, y); }
    void OnKeyDown(int keyCode, int) override { Note("key", keyCode, 0); }

    // The number of listeners that took it.
    int PublishCode(int code) {
        event_system::CEvent event(code);
        publishing = true;
        const int taken = Publish(static_cast<event_system::CEventPublisher*>(this), &event);
        publishing = false;
        return taken;
    }
    int Count(int code) const {
        int n = 0;
        for (const Message& message : messages)
            n += message.code == code ? 1 : 0;
        return n;
    }

    struct Message {
        int code;
        int parameter;
        bool duringPublish;
    };
    const int number;
    int inits = 0;
    int renders = 0;
    int updates = 0;
    bool publishing = false;
    std::vector<Message> messages;
    std::vector<std::string> input;

private:
    int Note(const char* what, int x, int y) {
        input.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
        return 40 + number;
    }
};

// The temple with stand-in minigames (those the test leaves present), the script's pieces
// written down in frame order, and the end of the game and the saves counted.
class TestTemple : public CLevel10_Temple {
public:
    static inline std::array<bool, 5> present{true, true, true, true, true};

    StandInMinigame* StandIn(int number) { return dynamic_cast<StandInMinigame*>(GetMinigame(number)); }
    void SetFlashMode(int mode) { m_electricFlashMode = mode; }
    void SetPending(int step) { m_pendingRoomStep = step; }
    void SetEntryCommand(int command) { m_screenEntryCommand = command; }
    void SetMode(int mode) { m_stage = mode; }
    void SetDragged(int object) { m_draggedStatuette = object; }
    event_system::CEventPublisher* AutoSavePublisher() { return &m_autoSave; }
    bool Change(const char16_t* id) { return ChangeScreenTimed(id); }

    std::vector<std::string> frame;
    std::vector<int> branches;
    // What a branch sets "level_state" to (absent: it stays).
    std::vector<std::pair<int, int>> branchMoves;
    int endings = 0;
    int saves = 0;
    std::vector<std::string> statuette;

protected:
    std::unique_ptr<EAbstractScene> MakeMinigame(int number) override {
        // An absent minigame is what the factory gives for a number it has no minigame for.
        if (!present[static_cast<std::size_t>(number - 1)])
            return CLevel10_Temple::MakeMinigame(number + kTempleMinigameCount);
        return std::make_unique<StandInMinigame>(number);
    }
    void RunEffectSteps(std::uint32_t) override { frame.push_back("effects"); }
    void RunFirstRoomWatchers(std::uint32_t) override { frame.push_back("first room"); }
    void RunLevelStateBranch(int value, std::uint32_t) override {
        frame.push_back("chain");
        branches.push_back(value);
        for (const auto& [from, to] : branchMoves)
            if (from == value)
                SetEvent(u"level_state", to);
    }
    void RunRedRoomWatchers(std::uint32_t) override { frame.push_back("red room"); }
    void RunRoomSteps(std::uint32_t) override { frame.push_back("room steps"); }
    void CancelStatuetteDrag(int x, int y, int keys) override {
        statuette.push_back("cancel " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(keys));
    }
    void MoveDraggedStatuette(int x, int y, int) override {
        statuette.push_back("follow " + std::to_string(x) + " " + std::to_string(y));
    }
    void EndGame() override { ++endings; }
    bool SaveNow() override {
        ++saves;
        return true;
    }
};

// The temple on the real game (see LevelHostTest).
class TempleLevelTest : public leveltest::OwnClockLevelTest<TestTemple> {
protected:
    void SetUp() override;
    void TearDown() override;

    TestTemple& Temple() { return *m_level; }
    StandInMinigame& Minigame(int number) { return *m_level->StandIn(number); }
    // The cue's sound is heard (cues that share a file share it).
    bool CuePlaying(const char16_t* cue);
    // The cue was last played rather than stopped.
    bool CueOn(const char16_t* cue) { return OwnClockLevelTest::CuePlaying(cue); }
};

} // namespace templetest
