// The panel's per-frame update, its input, timers and pause, the panel and back buttons, the
// diary-button highlight, and the defaults of the owner's hooks.
#include "game/interface/InterfacePanelScene.h"

#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "game/interface/PanelLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a frame's clicks, pointer moves and timer ends into state changes, and hands the decisions
// to virtual hooks. Update runs the objects and timers first and then reads clicks, but the main
// menu, diary and inventory buttons are read only while m_slideState is 0. Presses go through
// OnLButtonDown, where putting back a held item comes before a hint choice, and a hint choice
// before picking up an item. Its result code tells the caller which of these happened. The hook
// bodies at the end do nothing or give a neutral answer, so the panel runs without an owner's
// overrides.
constexpr float kDegree = engine::kPi / 180.0f;
// The diary glow runs round the button's caption: half-circles of 10 across and 14 down at
// the ends, straight edges 14 above and below.
constexpr float kGlowRadiusX = 10.0f;
constexpr float kGlowRadiusY = 14.0f;
constexpr int kDiaryLightFadeMs = 50;

} // namespace

// ---- Update ----

void InterfacePanelScene::Update(std::uint32_t now) {
    m_taskList.Update(now);
    UpdateDiaryGlow(now);
    // The diary glow emitter and the two back-button objects are not in this list because
    // UpdateDiaryGlow and UpdateBackButton update them; adding them here would update them twice a
    // frame.
    for (const int handle : {m_diarySparkleEmitter, m_inventoryLock, m_mainMenuButton, m_inventoryButton, m_diaryButton,
                             m_diaryButtonLight, m_wordHintButton, m_crossOutEmitter, m_hintSparkleEmitter})
        UpdateObject(now, handle);
    m_allTakenFont.Update(now);
    UpdateTimers(now);
    UpdateTitleBackTween(now);
    UpdateSlideGroups(now);
    // Outside the m_slideState test below, so a click on the back button is read even while the
    // inventory slides.
    UpdateBackButton(static_cast<int>(now));
    UpdateWordHintButton(now);
    UpdateFindList(now);
    UpdateInventoryLights(now);
    if (m_paperPositionSink)
        *m_paperPositionSink = PaperPosition();
    if (m_slideState == 0)
        UpdateButtons();
    else if (m_slideState == 1)
        UpdateInventorySlide();
    UpdateHintSparkleRing();
    UpdateCollectAllSweep(now);
}

void InterfacePanelScene::UpdateButtons() {
    if (EButton* button = GetButton(m_mainMenuButton); button && button->WasClicked()) {
        PlayCue(kCueButton);
        OnPanelButton();
        OnMainMenuButton(true, 0);
    }
    if (EButton* button = GetButton(m_diaryButton); button && button->WasClicked()) {
        // The light goes out as if the pointer had left.
        HandleMouseMove(0, 0, 0);
        // This hook follows the pointer reset because HandleMouseMove leaves the light alone once
        // the diary button is disabled, which a hook may do.
        OnPanelButton();
        OnDiaryButton(true);
    }
    if (EButton* button = GetButton(m_inventoryButton); button && button->WasClicked()) {
        OnPanelButton();
        // Runs before the toggle, so the hook still sees the old m_inventoryOpen.
        OnInventoryButton();
        SetInventoryOpen(!m_inventoryOpen, false, true, 0, -1);
    }
    // Three flashes a second: lit in the odd sevenths.
    if (m_blinking && IsTimerRunning(m_blinkTimer)) {
        if (EAniObject* light = GetAniObject(m_inventoryButtonLight)) {
            // At 500 ms of the 1000 the progress 0.5 gives 3.5, cut to 3: lit. At 600 ms 4.2 is
            // cut to 4: dark.
            const int seventh = static_cast<int>(GetTimerProgress(m_blinkTimer) * 7.0f);
            light->SetAlpha(seventh % 2 == 1 ? 255 : 0);
            light->SetVisible(true);
        }
    }
}

void InterfacePanelScene::UpdateBackButton(int time) {
    UpdateObject(static_cast<std::uint32_t>(time), m_backButtonBacking);
    UpdateObject(static_cast<std::uint32_t>(time), m_backButton);
    if (EButton* button = GetButton(m_backButton); button && button->WasClicked()) {
        PlayCue(kCueButton);
        OnBackButton(time);
    }
}

bool InterfacePanelScene::BlinkInventoryButton(bool cancel) {
    if (cancel) {
        StopTimer(m_blinkTimer);
        m_blinking = false;
        return true;
    }
    // UpdateButtons drives the light only while this flag is set and the timer runs. Both end
    // after one second unless the blink is started again.
    m_blinking = true;
    StartTimer(m_blinkTimer, 1000, false);
    return true;
}

// ---- Diary highlight ----

bool InterfacePanelScene::StartDiaryHighlight() {
    SetDiaryGlow(true);
    SetDiarySparkle(true);
    return true;
}

void InterfacePanelScene::StopDiaryHighlight() {
    SetDiaryGlow(false);
    SetDiarySparkle(false);
}

void InterfacePanelScene::SetDiaryGlow(bool on) {
    m_diaryGlowOn = on;
    if (ParticleSystem2d* glow = GetParticleSystem(m_diaryGlowEmitter)) {
        if (on)
            glow->Start(-1);
        else
            glow->StopEmitting(false);
    }
}

void InterfacePanelScene::SetDiarySparkle(bool on) {
    if (ParticleSystem2d* sparkle = GetParticleSystem(m_diarySparkleEmitter)) {
        if (on)
            sparkle->Start(-1);
        else
            sparkle->StopEmitting(false);
    }
}

// Judged by the sparkle emitter alone, not by m_diaryGlowOn; with no such emitter the answer is
// false.
bool InterfacePanelScene::IsDiaryHighlighted() const {
    const ParticleSystem2d* sparkle = GetParticleSystem(m_diarySparkleEmitter);
    return sparkle && sparkle->IsRunning();
}

void InterfacePanelScene::UpdateDiaryGlow(std::uint32_t time) {
    UpdateObject(time, m_diaryGlowEmitter);
    EAniObject* glow = GetAniObject(m_diaryGlowEmitter);
    if (!glow)
        return;
    // Each update the emitter jumps to a random point of the outline: either round end, or
    // either straight edge.
    const PointF left = *m_diaryGlowLeft;
    const PointF right = *m_diaryGlowRight;
    // Four nearly equal shares: 0 to 500 is the lower edge, 501 to 1000 the upper, 1001 to 1500
    // the right end and 1501 to 1999 the left end.
    const int r = RandomInt() % 2000;
    PointF point;
    if (r > 1000) {
        const bool leftEnd = r > 1500;
        // Three fixed angles to each end: 90, 150 or 210 degrees on the left, -90, -30 or 30 on
        // the right. With r = 1700 and a draw of 1 the angle is 150, so the point lies about 8.7
        // left of the left centre and 7 below it.
        const float a = static_cast<float>((leftEnd ? 90 : -90) + 60 * (RandomInt() % 3)) * kDegree;
        const PointF centre = leftEnd ? left : right;
        point = {centre.x + kGlowRadiusX * std::cos(a), centre.y + kGlowRadiusY * std::sin(a)};
    } else {
        const float u = RandomUnit();
        // The height comes from the left anchor alone, so the edges are level whatever right.y
        // holds.
        point = {left.x + u * (right.x - left.x), left.y + (r > 500 ? -kGlowRadiusY : kGlowRadiusY)};
    }
    glow->SetPositionVector(point);
}

// ---- Input ----

int InterfacePanelScene::OnLButtonDown(int x, int y, int keys) {
    // Results: -1 when the panel is hidden or disabled, 0 when the press did nothing here, 2 for a
    // hint spent on an inventory item, 3 for an item picked up, 4 for the held item put back.
    if (!m_visible)
        return -1;
    m_taskList.OnLButtonDown(x, y, keys);
    // A press in the row on no other item puts the held one back; its own place counts as
    // empty, and so does every place while the panel is disabled or the paper moves.
    if (m_heldItem && m_inventoryOpen && panel_layout::kItemRow.Contains(x, y)) {
        CScreenItem* under = GetItemAt(x, y, kListInventory);
        // Another item under the pointer leaves the held one in hand; with no hint choice open,
        // the press then ends at the held-item test below.
        if (!under || under == m_heldItem) {
            SetHeldItem(nullptr, false, false);
            return 4;
        }
    }
    FadePulsingInventoryLights();
    // Tested before m_enabled, so a choice can be made on a disabled panel. ChooseHintTarget
    // returns true only for an inventory slot; after a find-list entry it returns false and the
    // press goes on to the tests below.
    if (m_wordHintState == kHintChoosing && ChooseHintTarget(x, y))
        return 2;
    if (!m_enabled)
        return -1;
    if (!m_inventoryOpen || m_heldItem)
        return 0;
    CScreenItem* item = GetItemAt(x, y, kListInventory);
    if (!item)
        return 0;
    // Held before the hook runs, so OnItemPicked already sees the item in hand.
    SetHeldItem(item, false, false);
    OnItemPicked(item);
    return 3;
}

int InterfacePanelScene::OnRButtonDown(int x, int y, int keys) {
    EAbstractScene::OnRButtonDown(x, y, keys);
    FadePulsingInventoryLights();
    return 0;
}

void InterfacePanelScene::OnMouseMove(int x, int y, int keys) {
    HandleMouseMove(x, y, keys);
}

int InterfacePanelScene::HandleMouseMove(int x, int y, int keys) {
    EAbstractScene::OnMouseMove(x, y, keys);

    EButton* diary = GetButton(m_diaryButton);
    EAniObject* light = GetAniObject(m_diaryButtonLight);
    if (diary && light && diary->IsEnabled()) {
        // Fades are asked for only while the light is short of its end value, so moving over a
        // fully lit button starts nothing.
        const bool on = diary->HitTest(x, y);
        if (on && light->GetAlpha() != 255)
            light->FadeTo(255, kDiaryLightFadeMs);
        else if (!on && light->GetAlpha() != 0)
            light->FadeTo(0, kDiaryLightFadeMs);
    }

    if (EButton* hint = GetButton(m_wordHintButton); hint && hint->IsEnabled())
        m_pointerOnButton = hint->HitTest(x, y);
    if (m_pointerOnButton)
        return 1;
    if (EButton* menu = GetButton(m_mainMenuButton); menu && menu->IsEnabled()) {
        m_pointerOnButton = menu->HitTest(x, y);
        return m_pointerOnButton ? 1 : 0;
    }
    return 0;
}

void InterfacePanelScene::OnKeyDown(int, int) {}

// Timers without a branch are ignored. The choice pulse timer is one: UpdateWordHintButton just
// reads its progress.
void InterfacePanelScene::OnTimer(int timer) {
    if (timer == m_delayTimer) {
        OnDelayTimer();
    } else if (timer == m_slideTimer) {
        EndInventorySlide();
    } else if (timer == m_autoReturnTimer) {
        OnAutoReturnTimer();
    } else if (timer == m_blinkTimer) {
        m_blinking = false;
        SetObjectParam(m_inventoryButtonLight, kObjVisible, 0, 0);
    } else if (timer == m_wordHintTimer) {
        OnWordHintTimer();
    }
}

void InterfacePanelScene::OnPause(bool paused) {
    // Only while the panel is in view or coming back: a hidden panel keeps its own pause.
    const int state = GetSlideGroupState(0);
    if (IsWordHintCharging() && (state == 0 || state == 3))
        PauseWordHintTimer(paused);
}

// ---- Hook defaults ----

bool InterfacePanelScene::TryCombineItems(CScreenItem*, CScreenItem*) {
    return false;
}

void InterfacePanelScene::OnSpareButton() {}

void InterfacePanelScene::OnMainMenuButton(bool, int) {}

void InterfacePanelScene::OnDiaryButton(bool) {}

void InterfacePanelScene::RenderUnder(const SpriteHolder&) {}

void InterfacePanelScene::OnBackButton(int) {}

// Opening a hint choice calls this with false and then enables the hint button again by itself, so
// that a second click can cancel.
void InterfacePanelScene::EnableButtons(bool enabled) {
    SetButtonsEnabled(enabled, true);
}

// With this 0 ChooseHintTarget leaves the hint ready instead of recharging it, and calls
// OnHintChoiceFailed if CanUseFindEntry also refuses the item.
int InterfacePanelScene::OnFindEntryChosen(CScreenItem*) {
    return 0;
}

int InterfacePanelScene::OnInventoryItemChosen(CScreenItem*, PointF) {
    return 0;
}

// 0 means no hint: UpdateWordHintButton unchecks the button and the hint stays ready.
int InterfacePanelScene::RequestFindHint(int) {
    return 0;
}

int InterfacePanelScene::RequestItemHint(int) {
    return 0;
}

bool InterfacePanelScene::TryCompleteRecipe(CScreenItem*, CScreenItem*) {
    return false;
}

void InterfacePanelScene::OnItemPicked(CScreenItem*) {}

void InterfacePanelScene::GetHeldItemOffset(CScreenItem*, PointF&) {}

// Returns 0 only the first time a screen is marked; a repeat gives 2. The reset command empties
// the set and also gives 2, after which a known screen counts as new again.
int InterfacePanelScene::MarkScreenAllTaken(const std::u16string& screenId) {
    if (screenId == u"__command_reset_screens__") {
        m_allTakenScreens.clear();
        return 2;
    }
    return m_allTakenScreens.insert(screenId).second ? 0 : 2;
}

void InterfacePanelScene::AfterAllTaken() {}

void InterfacePanelScene::OnCollectAllStart() {}

void InterfacePanelScene::OnCollectAllEnd() {}

PointF InterfacePanelScene::GetNextInventoryPosition(bool centre) {
    // A full row has no next place; the last one stands in for it.
    using namespace panel_layout;
    // With 3 items the index is 3, the fourth place; an empty row gives 0. The cap keeps the index
    // inside the place table.
    const int index = std::min(static_cast<int>(m_inventory.size()), kPlaceCount - 1);
    PointF point{kInventoryPlaceX[index], kInventoryPlaceY};
    if (centre) {
        point.x += kHalfCell;
        point.y += kHalfCell;
    }
    return point;
}

PointF InterfacePanelScene::GetSlotPosition(int listType, bool centre, int index) {
    int x = 0;
    int y = 0;
    GetSlotPositionInt(listType, centre, index, x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Only unchecks the toggle; m_wordHintState and a running recharge stay as they are.
void InterfacePanelScene::ResetWordHintButton() {
    if (EButton* button = GetButton(m_wordHintButton))
        button->SetChecked(false);
}

void InterfacePanelScene::OnPanelNotify(int) {}

void InterfacePanelScene::OnInventorySlideEnd(bool) {}

// Called for clicks on the main menu, diary, inventory and hint buttons, ahead of the button's own
// hook or request; the back button does not call it.
void InterfacePanelScene::OnPanelButton() {}

void InterfacePanelScene::OnInventoryButton() {}

void InterfacePanelScene::OnHintChoiceFailed() {}

bool InterfacePanelScene::CanUseFindEntry(CScreenItem*) {
    return false;
}
