/*
 * Draws the texts that follow the cursor and the fixed texts of a screen. Setting a hover title
 * measures it and restarts its timing, later updates size its box and mark it ready, and drawing
 * places it beside the cursor within the scene's width. The panel title is separate: it is looked
 * up from the mouse position on each draw and gives way to a held item.
 */
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"

namespace {

constexpr float kSceneWidth = 1024.0f;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// The cursor shape over a lit item, whose hand stands lower.
constexpr int kDialogCursor = 8;

int CurrentCursorShape() {
    EGame* game = GetGame();
    return game ? game->Command(kCmdGetCursorKind, 0) : -1;
}

} // namespace

void GameScene::SetHoverTitle(const std::u16string& title) {
    // The same title again keeps its timing. Otherwise repeated calls would reset the start and
    // the title would never become ready.
    if (title == m_hoverTitle)
        return;
    m_hoverStart = -1;
    m_hoverShown = true;
    m_hoverReady = false;
    m_hoverTitle = title;
    m_hoverWidth = m_hoverFont.GetTextWidth(m_hoverTitle);
    if (EAniObject* back = GetAniObject(m_titleBack))
        back->SetUniformScale(0.0f);
}

void GameScene::SetHoverTitleText(const char16_t* title) {
    SetHoverTitle(title ? std::u16string(title) : std::u16string());
}

// KeepHoverTitle can refuse the clearing, and the title then stays with its state unchanged.
void GameScene::ClearHoverTitle() {
    if (KeepHoverTitle())
        return;
    m_hoverShown = false;
    m_hoverTitle.clear();
    m_hoverReady = false;
}

void GameScene::UpdateHoverTitle(std::uint32_t now) {
    // The first update after a change just notes the time, so the title is ready on the second one
    // at the earliest.
    if (m_hoverStart == -1) {
        m_hoverStart = static_cast<int>(now);
        m_hoverReady = false;
        return;
    }
    // Without its box object the title stays pending.
    if (EAniObject* back = GetAniObject(m_titleBack)) {
        m_hoverReady = true;
        back->SetScale(m_hoverWidth + 6.0f, 20.0f);
    }
}

void GameScene::SetTitleOffsetForCursor(int cursorShape) {
    switch (cursorShape) {
    case 1:
    case 2:
    case 8:
        m_hoverOffset = {0.0f, -8.0f};
        break;
    case 3:
    case 4:
        m_hoverOffset = {5.0f, -8.0f};
        break;
    case 5:
        m_hoverOffset = {-5.0f, 0.0f};
        break;
    default:
        m_hoverOffset = {-5.0f, 5.0f};
        break;
    }
}

// Forcing draws the title even when the scene is not interactive or the box is not ready, but not
// when it is hidden or empty.
void GameScene::DrawCursorItem(const SpriteHolder& holder, int x, int y, bool force) {
    if ((!m_interactive && !force) || !m_hoverShown || m_hoverTitle.empty())
        return;
    const float halfWidth = m_hoverWidth / 2.0f;
    const bool holding = InterfacePanelScene::GetHeldItem() != nullptr;
    PointF point{static_cast<float>(x) + halfWidth + 24.0f + m_hoverOffset.x,
                 static_cast<float>(y) - 7.0f + m_hoverOffset.y};
    // Past the right edge the title ends 10 pixels inside it, above a held item.
    if (point.x + halfWidth + 10.0f > kSceneWidth) {
        point.x = kSceneWidth - halfWidth - 10.0f;
        if (holding)
            point.y -= 30.0f;
    }
    if (!m_hoverReady && !force)
        return;
    // Turns the middle into the left edge, where the text starts.
    point.x -= halfWidth;
    point.y -= 10.0f;
    if (holding)
        point.x += 10.0f;
    point.y -= CurrentCursorShape() == kDialogCursor ? 7.0f : 5.0f;

    InterfacePanelScene::RenderTitleBack(holder, point.x - 4.0f, point.y - 3.0f, m_hoverFont.GetTextWidth(m_hoverTitle),
                                         1.0f, nullptr, 0);
    OnDrawHeldItem(InterfacePanelScene::GetHeldItem(), point);
    // A black shadow one pixel right of and below the white text.
    m_hoverFont.SetColor(kBlack, true);
    m_hoverFont.DrawText(holder, m_hoverTitle, point, 0);
    m_hoverFont.SetColor(kWhite, true);
    m_hoverFont.DrawText(holder, m_hoverTitle, {point.x - 1.0f, point.y - 1.0f}, 0);
}

void GameScene::DrawPanelItemTitle(const SpriteHolder& holder) {
    if (m_currentScreen && !m_currentScreen->hint.toolbarVisible)
        return;
    const EInputState& input = GlobalInputState();
    const float mx = static_cast<float>(input.mouseX);
    const float my = static_cast<float>(input.mouseY);
    if (InterfacePanelScene::GetHeldItem()) {
        InterfacePanelScene::RenderHeldItem(holder, {mx - 10.0f, my + 30.0f});
        return;
    }
    if (IsGroupModeActive() || KeepHoverTitle())
        return;
    // The lookup follows what the panel shows: the inventory when it is open, the find list
    // otherwise.
    const int listType = InterfacePanelScene::IsInventoryOpen() ? kListInventory : kListFind;
    const CScreenItem* item = InterfacePanelScene::GetItemAtF(mx, my, listType);
    if (!item)
        return;
    bool resizing = false;
    InterfacePanelScene::RenderTitleBack(holder, mx + 46.0f, my - 24.0f, m_titleFont.GetTextWidth(item->title), 1.0f,
                                         &resizing, -1);
    // The text waits while the box reports that it is still changing size.
    if (resizing)
        return;
    m_titleFont.SetColor(kBlack, true);
    m_titleFont.DrawText(holder, item->title, {mx + 54.0f, my - 23.0f}, 0);
}

void GameScene::DrawScreenTexts(const SpriteHolder& holder, const std::vector<std::unique_ptr<ScreenText>>* texts) {
    if (!texts)
        return;
    for (const std::unique_ptr<ScreenText>& text : *texts) {
        text->font.SetColor(text->color, true);
        text->font.SetRotation(text->angle);
        for (std::size_t line = 0; line < text->lines.size(); ++line) {
            const float j = static_cast<float>(line);
            // Each line moves by the offsets times its index: with y 50 and offsetY 20 the third
            // line is at 90. A non-zero offsetX lets rotated lines step sideways too.
            text->font.DrawText(holder, text->lines[line], {text->x + j * text->offsetX, text->y + j * text->offsetY},
                                0);
        }
    }
}
