#pragma once

#include "game/scene/AutoSaveHelper.h"
#include "game/scene/GameScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The demo level ("levels/demo01.xml") as a level class with no script of its own: it does what
// every level does in its Init and with its parameters, and notes what the game object asks of
// it ("message 20 0", "init", "current").
class DemoLevelScene : public GameScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/demo01_init_params.xml";

    bool Init() override;
    // The level has no keys of its own: every entry goes to the minigame panel, then to the
    // game scene, whose answer counts.
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    int OnMessage(int message, int parameter) override;
    void OnBecameCurrent() override;
    // As every level: the autosave timer ticks after the game scene's update and its event saves.
    void Update(std::uint32_t now) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    // As every level's: the scene's layers, then the fade overlay and the in-game menu.
    void Render(const SpriteHolder& holder) override;
    // The yard's nuggets are collected as a group on the first entry, with the gadget.
    void OnScreenEntered(const std::u16string* screenId) override;
    void BeginGroupMode() override;
    // No event follows the yard's collection: a save's group block says whether it runs.
    GroupTask GetGroupTaskByEvents() override { return GroupTask::kAsSaved; }

    // Runs that play something else in the yard leave the collection out.
    bool groupInYard = true;
    static constexpr const char16_t* kGroupScreen = u"id_yard";
    static constexpr const char16_t* kGroupFinalItem = u"kit_coin";
    static const std::vector<std::u16string>& GroupItemIds();
    int GetCoinTray() const { return m_coinTray; }

    std::vector<std::string> log;
    // Whether textures were queued for the loading screen while Init ran.
    bool deferredDuringInit = false;
    // The game time of every save the autosave timer asked for (0 for the one at Init's end).
    std::vector<std::uint32_t> autosaves;
    CAutoSaveHelper autoSave;

    // ---- What the level saves of its own ----
    static constexpr const char16_t* kFlagFile = u"levels/demo01/yard/flag.xml";
    // "state", then through the queue: the screen drawn last (0 room, 1 shelf, 2 yard, -1 none
    // yet), whether the yard's flag was seen, and one seen flag per screen.
    bool SaveLevelState(TiXmlElement* element) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    // The flag waves in the yard; every screen drawn counts as seen.
    void DrawOverBackground(const SpriteHolder& holder) override;

    int flag = -1;
    int stage = 0;
    int lastScreen = -1;
    std::array<std::uint8_t, 3> screensSeen{};
    bool flagSeen = false;

private:
    std::uint32_t m_now = 0;

private:
    // The group object: a tray with a place for each nugget.
    int m_coinTray = -1;
};

// Registers the demo level as the scene of that id.
void RegisterDemoLevel(int sceneId);
