#pragma once

#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "engine/scene/Button.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scenetest {

// A level that notes what the scene asks of it, and lets a test reach the panel's state.
class InputRecordingLevel : public TestLevel {
public:
    void OnMouseMove(int x, int y, int keys) override {
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
        GameScene::OnMouseMove(x, y, keys);
    }
    void OnDialogStart(const std::u16string& dialogId) override {
        dialogues.push_back(Utf8FromWide(dialogId));
        GameScene::OnDialogStart(dialogId);
    }
    void OnDialogEnd(std::uint32_t time) override {
        calls.push_back("dialogue end " + std::to_string(time));
        GameScene::OnDialogEnd(time);
    }
    void OnInGameMenuToggle(bool opened) override {
        calls.push_back(opened ? "menu opened" : "menu closed");
        GameScene::OnInGameMenuToggle(opened);
    }
    bool SaveGame(const std::u16string* fileName, int mode) override {
        calls.push_back("save " + (fileName ? Utf8FromWide(*fileName) : std::string("(profile)")) + " " +
                        std::to_string(mode));
        return saveResult;
    }
    void OnGudgetValue(int value) override { calls.push_back("gadget value " + std::to_string(value)); }
    void OnScreenEntered(const std::u16string* screenId) override {
        calls.push_back("entered " + (screenId ? Utf8FromWide(*screenId) : std::string("null")));
        GameScene::OnScreenEntered(screenId);
    }
    bool ShowNeedItemFeedback(const std::u16string* contactId) override {
        calls.push_back("need item " + Utf8FromWide(*contactId));
        return needItemFeedback;
    }
    bool CanShowPauseMenu() override { return pauseMenu; }
    // As a level whose puzzle keeps the menu open to the player while the room takes no input.
    bool CanOpenInGameMenu(bool interactionAllowed) override {
        return menuInEveryStep || GameScene::CanOpenInGameMenu(interactionAllowed);
    }
    bool TryCompleteRecipe(CScreenItem* a, CScreenItem* b) override {
        return completeRecipe || TestLevel::TryCompleteRecipe(a, b);
    }
    // The current screen without a screen change.
    void UseScreen(CGameScreen* screen) { m_currentScreen = screen; }
    // The item the gadget looks for in group collection.
    void SetGudgetTarget(CScreenItem* item) { m_gudgetTargetItem = item; }

    void SetWordHintState(int state) { m_wordHintState = state; }
    EButton* WordHintButton() const { return GetButton(m_wordHintButton); }
    // The calls noted since the last look, which empties the list.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    // The dialogues started, apart from the calls.
    std::vector<std::string> dialogues;
    bool saveResult = true;
    bool needItemFeedback = true;
    bool pauseMenu = true;
    bool menuInEveryStep = false;
    bool completeRecipe = false;
};

// The demo level built as an InputRecordingLevel, as the game object builds a level.
class InputLevelTest : public GameSceneTest {
public:
    InputRecordingLevel& Level() { return *m_rec; }
    // After the game object is made, before the level is built.
    virtual void BeforeBuild() {}
    // A line over the room, in the room's layout as the levels set it.
    bool StartDialog(const char16_t* id) {
        Level().SetDialogMode(0, true);
        return Level().StartDialog(id, false);
    }

protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        BeforeBuild();
        auto level = std::make_unique<InputRecordingLevel>();
        m_rec = level.get();
        m_level = std::move(level);
        m_level->OnMessage(kMsgApplySaveFollows, 0);
        ASSERT_TRUE(m_level->Init());
        m_rec->TakeCalls();
    }

    CScreenItem* Item(const char16_t* id) { return m_rec->FindItem(id, -1, false); }
    // Puts the item into the first free inventory place, with the strip open.
    void GiveItem(CScreenItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_NE(Level().AddInventoryItem(item->object, item, InterfacePanelScene::kListInventory, 0, false), -1);
        Level().SetInventoryOpenNow(true);
        Level().Update(100);
    }
    // The centre of an inventory place.
    void InventoryPlace(int index, int& x, int& y) {
        Level().GetSlotPositionInt(InterfacePanelScene::kListInventory, true, index, x, y);
    }
    EButton* HelpButton(int handle) { return dynamic_cast<EButton*>(Level().GetAniObject(handle)); }
    InputRecordingLevel* m_rec = nullptr;
};

} // namespace scenetest
