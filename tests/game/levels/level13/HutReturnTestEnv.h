#pragma once

#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"
#include "tests/game/levels/OwnClockLevelTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace level13test {

// The hut's return with the screen changes, hints and group starts it asks for written down.
class RecordingHutReturn : public CLevel13_HizhinaReturn {
public:
    bool ChangeScreenTo(std::u16string targetId, int fade, bool animate, bool onlyWhenIdle) override {
        screenRequests.push_back({targetId, fade});
        return CLevel13_HizhinaReturn::ChangeScreenTo(std::move(targetId), -1, animate, onlyWhenIdle);
    }
    bool ShowLevelHintEffect(int mode, const std::vector<PointF>& points) override {
        hints.push_back({mode, points});
        return true;
    }
    bool StartGlueGroup(const std::vector<std::u16string>& ids) override {
        groupIds = ids;
        return CLevel13_HizhinaReturn::StartGlueGroup(ids);
    }

    bool LoadSparkles(EHintParticles& sparkles) override {
        return !sparklesMissing && CLevel13_HizhinaReturn::LoadSparkles(sparkles);
    }
    // With emptySnapshot a use reaches the level as one whose event list touched nothing.
    void OnItemUsed(const std::u16string* contactId, bool noUsesLeft, const EventList* before) override {
        const EventList none;
        CLevel13_HizhinaReturn::OnItemUsed(contactId, noUsesLeft, emptySnapshot ? &none : before);
    }
    void DrawBeforeScreen(const SpriteHolder& holder) override {
        ++roomDraws;
        CLevel13_HizhinaReturn::DrawBeforeScreen(holder);
    }

    // The screen becomes current at once, with its entry and shown steps.
    void Enter(std::u16string_view id) {
        GoToScreen(std::u16string(id), -1, nullptr, false, false);
        const std::u16string shown(id);
        OnScreenShown(&shown);
        screenRequests.clear();
    }
    // A use of the item (or "none") on the contact object of the current screen, as the game
    // scene carries it out: just inside the object's top-left corner, the level file's terms
    // and event lists applied, the hooks in their order.
    int UseOn(const char16_t* contact, const char16_t* item) {
        const EAniObject* ani = Ani(contact);
        if (!ani)
            return -1;
        const PointF at = ani->GetPosition();
        return RunUseChain(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5, GetCurrentScreen(), item, {},
                           GameScene::kUseClick, nullptr, nullptr);
    }
    // The two use hooks alone, with a hand-made snapshot and no item in hand.
    void Hooks(const char16_t* contact, const EventList& before) {
        const std::u16string id(contact);
        OnContactObjectUsed(&id, false);
        OnItemUsed(&id, false, &before);
    }
    bool Act(std::uint32_t now, const char16_t* id) {
        const std::u16string contact(id);
        return UpdateContactObjectAction(now, &contact);
    }
    void Done(const char16_t* id) {
        const std::u16string contact(id);
        OnContactObjectActionDone(&contact);
    }
    int Handle(const char16_t* id) { return GetContactObjectAniId(id, GetRootScreen()); }
    EAniObject* Ani(const char16_t* id) { return GetAniObject(Handle(id)); }

    struct Hint {
        int mode;
        std::vector<PointF> points;
    };
    std::vector<std::pair<std::u16string, int>> screenRequests;
    std::vector<Hint> hints;
    std::vector<std::u16string> groupIds;
    bool sparklesMissing = false;
    bool emptySnapshot = false;
    int roomDraws = 0;
};

// The level on the real game, built as a recording hut.
class HutReturnTest : public leveltest::OwnClockLevelTest<RecordingHutReturn> {
protected:
    // Built for a saved game (no intro, no autosave), on the room, logs cleared.
    void BuildInRoom();

    RecordingHutReturn& Hut() { return *m_level; }
    std::vector<std::u16string> CueNames() const;
    // One frame of the level drawn into the game's renderer.
    void Draw();
};

} // namespace level13test
