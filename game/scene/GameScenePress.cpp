// Where a press goes: to the topmost layer drawn under it, and to that layer alone. A layer
// covered by another (a comics or a diary over everything, the in-game menu over the scene) or no
// longer drawn takes nothing, and its buttons drop what they hold (the buttons see to the frames
// they are left out of; the menu drops them as it opens).
#include "game/scene/GameScene.h"

#include "engine/data/Random.h"
#include "engine/scene/Button.h"

#include <array>

namespace {

// The dialogue panel's layout in a minigame's strip.
constexpr int kMinigameLineMode = 1;

} // namespace

int GameScene::OnLButtonDown(int x, int y, int keys) {
    // The product wraps as the C library's seed does.
    SeedRandom(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(y));
    const PressLayer layer = GetTopmostLayerAt(x, y);
    switch (layer) {
    case PressLayer::kMenu:
        return m_inGameMenu.OnLButtonDown(x, y, keys);
    case PressLayer::kDiary:
        // The diary presses its own buttons (and its book).
        PointLayerButtons(layer, x, y, keys);
        return DnevnikScene::OnLButtonDown(x, y, keys);
    case PressLayer::kTitleCard:
        return -1;
    default:
        break;
    }
    EQelDialogScene::SetCurrentScreen(GetCurrentScreenId());
    if (const std::optional<int> taken = TakePressBeforeLayers(x, y, keys))
        return *taken;
    switch (layer) {
    case PressLayer::kComics:
        return PressComicsLayer(x, y, keys);
    case PressLayer::kSidePanel:
        return PressSidePanelLayer(x, y, keys);
    case PressLayer::kDialogue:
        return PressDialogueLayer(x, y, keys);
    default:
        return PressBelowDialogue(x, y, keys);
    }
}

GameScene::PressLayer GameScene::GetTopmostLayerAt(int x, int y) {
    if (m_inGameMenu.IsOpen())
        return PressLayer::kMenu;
    if (DnevnikScene::IsDiaryOpen())
        return PressLayer::kDiary;
    if (m_levelTitle.IsRunning())
        return PressLayer::kTitleCard;
    if (ComicsScene::IsComicsPlaying() &&
        IsAnyButtonDrawn({ComicsScene::GetComicsNextButton(), ComicsScene::GetComicsSkipButton()}))
        return PressLayer::kComics;
    // The strip takes its whole place while it is in view or moving; its buttons answer only at rest.
    const bool stripUp = EMinigameHelpScene::IsInView();
    if (stripUp && EMinigameHelpScene::IsPointOnSidePanel(x, y) &&
        IsAnyButtonDrawn({EMinigameHelpScene::GetMainMenuButton(), EMinigameHelpScene::GetHelpButton(),
                          EMinigameHelpScene::GetDiaryButton(), EMinigameHelpScene::GetSkipButton()}))
        return PressLayer::kSidePanel;
    // A running line takes a press anywhere, as the player reads on by pressing; in the minigame
    // strip's layout (mode 1) it sits in its box, and the board around it stays the player's.
    if (EQelDialogScene::IsDialogRunning() &&
        (EQelDialogScene::GetDialogMode() != kMinigameLineMode || EQelDialogScene::IsPointOnLineBox(x, y)))
        return PressLayer::kDialogue;
    return GetLayerBelowDialogueAt(x, y);
}

GameScene::PressLayer GameScene::GetLayerBelowDialogueAt(int x, int y) {
    const int back = InterfacePanelScene::GetBackButton();
    if (InterfacePanelScene::IsPointOnBackButton(x, y) && IsAnyButtonDrawn({back}))
        return PressLayer::kBackButton;
    // A minigame's strip takes the panel's place: a panel left in place under it takes nothing.
    const std::array<int, 4> buttons = InterfacePanelScene::GetPanelButtons();
    if (InterfacePanelScene::IsPanelVisible() && !EMinigameHelpScene::IsInView() &&
        InterfacePanelScene::IsPointOnPanel(x, y, false) &&
        IsAnyButtonDrawn({buttons[0], buttons[1], buttons[2], buttons[3]}))
        return PressLayer::kPanel;
    return PressLayer::kStage;
}

GameScene::PressLayer GameScene::GetInputObjectLayer(int handle) const {
    const auto among = [handle](std::initializer_list<int> handles) {
        for (const int own : handles) {
            if (own != -1 && own == handle)
                return true;
        }
        return false;
    };
    if (among({DnevnikScene::GetDiaryCloseButton(), DnevnikScene::GetTabButton(0), DnevnikScene::GetTabButton(1),
               DnevnikScene::GetTabButton(2)}))
        return PressLayer::kDiary;
    if (among({ComicsScene::GetComicsNextButton(), ComicsScene::GetComicsSkipButton()}))
        return PressLayer::kComics;
    if (among({EMinigameHelpScene::GetMainMenuButton(), EMinigameHelpScene::GetHelpButton(),
               EMinigameHelpScene::GetDiaryButton(), EMinigameHelpScene::GetSkipButton()}))
        return PressLayer::kSidePanel;
    if (among({EQelDialogScene::GetSkipButton(), EQelDialogScene::GetCloseButton()}))
        return PressLayer::kDialogue;
    if (among({InterfacePanelScene::GetBackButton()}))
        return PressLayer::kBackButton;
    const std::array<int, 4> panel = InterfacePanelScene::GetPanelButtons();
    if (among({panel[0], panel[1], panel[2], panel[3]}))
        return PressLayer::kPanel;
    return PressLayer::kStage;
}

bool GameScene::IsAnyButtonDrawn(std::initializer_list<int> handles) const {
    for (const int handle : handles) {
        const auto* button = dynamic_cast<const EButton*>(GetAniObject(handle));
        if (button && button->IsVisible() && button->IsDrawn())
            return true;
    }
    return false;
}

template <typename Call> int GameScene::ForEachLayerInput(PressLayer layer, Call call) {
    int result = -1;
    const std::vector<int>& inputs = GetInputList();
    const std::size_t count = inputs.size();
    for (std::size_t i = 0; i < count && i < inputs.size(); ++i) {
        const int handle = inputs[i];
        EAniObject* object = GetAniObject(handle);
        if (!object || GetInputObjectLayer(handle) != layer)
            continue;
        const int taken = call(*object);
        if (taken != -1)
            result = taken;
    }
    return result;
}

void GameScene::PointLayerButtons(PressLayer layer, int x, int y, int keys) {
    // Only the buttons under the point: a move would cancel another's press on its way.
    ForEachLayerInput(layer, [&](EAniObject& object) {
        if (auto* button = dynamic_cast<EButton*>(&object); button && button->HitTest(x, y))
            button->OnMouseMove(x, y, keys);
        return -1;
    });
}

int GameScene::PressLayerButtons(PressLayer layer, int x, int y, int keys) {
    PointLayerButtons(layer, x, y, keys);
    return ForEachLayerInput(layer, [&](EAniObject& object) { return object.OnLButtonDown(x, y, keys); });
}

int GameScene::PressComicsLayer(int x, int y, int keys) {
    PressLayerButtons(PressLayer::kComics, x, y, keys);
    return ComicsScene::OnComicsPress(x, y, keys);
}

int GameScene::PressSidePanelLayer(int x, int y, int keys) {
    // A press on the strip's buttons, whether one takes it or not (the charging skip), drops the
    // line under way first. The input the line took comes back in the game scene, whatever the
    // level: its story hooks are for lines that were read.
    if (EQelDialogScene::IsDialogRunning() && EMinigameHelpScene::IsPointOnButtons(x, y)) {
        EQelDialogScene::CancelDialog();
        GameScene::OnDialogEnd(GetLastUpdateTime());
    }
    return PressLayerButtons(PressLayer::kSidePanel, x, y, keys);
}

int GameScene::PressDialogueLayer(int x, int y, int keys) {
    PressLayerButtons(PressLayer::kDialogue, x, y, keys);
    const int dialog = EQelDialogScene::OnMouseDown(x, y, keys);
    // A line fading out, or one that swallows the press that started it, leaves it to what lies
    // under it.
    if (dialog == -1)
        return PressBelowDialogue(x, y, keys);
    const PressLayer below = GetLayerBelowDialogueAt(x, y);
    if (below == PressLayer::kPanel) {
        // On the panel the line ends at once and the panel acts.
        EQelDialogScene::UpdateDialog(0);
        // The update may have ended it already: its end is told once.
        if (EQelDialogScene::IsDialogRunning())
            EQelDialogScene::FinishDialog(0);
        PressLayerButtons(below, x, y, keys);
        InterfacePanelScene::OnLButtonDown(x, y, keys);
    }
    return dialog;
}

int GameScene::PressBelowDialogue(int x, int y, int keys) {
    const PressLayer layer = GetLayerBelowDialogueAt(x, y);
    const int taken = PressLayerButtons(layer, x, y, keys);
    if (layer == PressLayer::kBackButton)
        return taken;
    return OnStagePress(layer, x, y, keys);
}

int GameScene::OnStagePress(PressLayer, int x, int y, int keys) {
    return PlayPress(x, y, keys);
}

int GameScene::PlayPress(int x, int y, int keys) {
    const bool wasHolding = InterfacePanelScene::GetHeldItem() != nullptr;
    const int panel = InterfacePanelScene::OnLButtonDown(x, y, keys);
    if (panel == 2 || panel == 4)
        return 0;
    if (panel == 3 && !wasHolding) {
        // Group collection takes nothing from the inventory.
        if (IsGroupModeActive())
            InterfacePanelScene::SetHeldItem(nullptr, false, false);
        return 0;
    }
    return OnScreenPress(x, y, keys);
}

void GameScene::ShowInGameMenu(bool animate, bool notify, bool exitOnly) {
    DropButtonClicks();
    m_inGameMenu.SetVisible(true, animate, notify, exitOnly);
}

void GameScene::DropButtonClicks() {
    for (const int handle : GetInputList()) {
        if (auto* button = dynamic_cast<EButton*>(GetAniObject(handle)))
            button->DropClick();
    }
}
