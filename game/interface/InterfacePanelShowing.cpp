// Showing, hiding and enabling the panel, and the paper that slides down to open the
// inventory and up to close it.
#include "game/interface/InterfacePanelScene.h"

#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/PanelSlide.h"

#include <cmath>
#include <limits>

namespace {

// The full travel of the paper, closed to open.
constexpr float kPaperTravel = InterfacePanelScene::kPaperOpen.y - InterfacePanelScene::kPaperClosed.y;
// Length of the lock picture's fade in SetInventoryLocked, whichever way it runs.
constexpr int kLockFadeMs = 300;

} // namespace

// ---- The whole panel ----

bool InterfacePanelScene::SetShown(bool shown, int firstObject, int secondObject) {
    // The extra entries must join slide group 0 before ApplyShown slides that group, or they would
    // miss this first movement.
    AddExtraSlideEntries(firstObject, secondObject, nullptr, nullptr);
    ApplyShown(shown);
    return true;
}

bool InterfacePanelScene::SetShown(bool shown, const std::shared_ptr<PointF>& firstPoint,
                                   const std::shared_ptr<PointF>& secondPoint) {
    AddExtraSlideEntries(-1, -1, firstPoint, secondPoint);
    ApplyShown(shown);
    return true;
}

void InterfacePanelScene::AddExtraSlideEntries(int firstObject, int secondObject,
                                               const std::shared_ptr<PointF>& firstPoint,
                                               const std::shared_ptr<PointF>& secondPoint) {
    // Both SetShown overloads share this flag, so only the very first call counts. It is set even
    // when that call brings just -1 handles or null points, and later arguments are then ignored.
    if (m_extraSlideObjectsAdded)
        return;
    m_extraSlideObjectsAdded = true;
    // The owner's two things slide with the panel from now on.
    for (const int handle : {firstObject, secondObject}) {
        if (handle != -1)
            AddObjectToSlideGroup(0, handle);
    }
    for (const std::shared_ptr<PointF>* point : {&firstPoint, &secondPoint}) {
        if (*point)
            AddPointToSlideGroup(0, *point);
    }
}

void InterfacePanelScene::ApplyShown(bool shown) {
    // The hint's state as well as the timer: a recharge started in this frame has its timer
    // running only from the next update.
    const bool charging = m_wordHintState == kHintCharging || IsWordHintCharging();
    if (!shown) {
        if (ParticleSystem2d* sparkle = GetParticleSystem(m_hintSparkleEmitter))
            sparkle->StopEmitting(true);
    } else if (!charging) {
        SetHintParticles(true);
    }
    // A recharge waits while the panel is away.
    if (charging)
        PauseWordHintTimer(!shown);
    // Covers the hint and back buttons too, and records the state in m_enabled.
    SetButtonsEnabled(shown, true);
    SlidePanelGroup(*this, 0, shown, false);
}

// The two directions differ: hiding disables the buttons, but showing does not enable them again,
// so the caller follows up with SetButtonsEnabled.
void InterfacePanelScene::SetPanelVisible(bool visible, bool hideBackButton) {
    m_visible = visible;
    if (!visible)
        SetButtonsEnabled(false, true);
    // Comes after SetButtonsEnabled, which disables the back button as well. With hideBackButton
    // false the button therefore stays usable while the rest of the panel is hidden.
    if (EButton* back = GetButton(m_backButton)) {
        back->SetEnabled(!hideBackButton);
        back->SetVisible(!hideBackButton);
    }
}

// m_enabled takes the new value even when the hint button is left out of the change.
void InterfacePanelScene::SetButtonsEnabled(bool enabled, bool includingHintButton) {
    m_enabled = enabled;
    const auto enable = [this, enabled](int handle) {
        if (EButton* button = GetButton(handle))
            button->SetEnabled(enabled);
    };
    enable(m_mainMenuButton);
    // A locked inventory button stays as the lock left it.
    if (m_inventoryButtonEnabled)
        enable(m_inventoryButton);
    enable(m_diaryButton);
    if (includingHintButton)
        enable(m_wordHintButton);
    enable(m_backButton);
}

void InterfacePanelScene::EnableBackButton(bool enabled) {
    if (EButton* button = GetButton(m_backButton))
        button->SetEnabled(enabled);
}

void InterfacePanelScene::EnableMainMenuButton(bool enabled) {
    if (EButton* button = GetButton(m_mainMenuButton))
        button->SetEnabled(enabled);
}

bool InterfacePanelScene::ShowInventoryButton(bool shown) {
    SetObjectParam(m_inventoryButton, kObjVisible, shown ? 1 : 0, 0);
    return true;
}

void InterfacePanelScene::SetInventoryLocked(bool enabled, bool lockShown, bool fade) {
    // SetButtonsEnabled reads this flag and passes over the inventory button while it is false, so
    // enabling the panel does not undo the lock.
    m_inventoryButtonEnabled = enabled;
    if (EButton* button = GetButton(m_inventoryButton)) {
        button->SetEnabled(enabled);
        if (enabled)
            button->SetVisible(true);
    }
    EAniObject* lock = GetAniObject(m_inventoryLock);
    if (!lock)
        return;
    if (!fade) {
        lock->SetVisible(lockShown);
        return;
    }
    // The picture has to be visible for either fade to be seen, and its alpha starts at the
    // opposite end: showing the lock runs from 0 to 255, removing it from 255 to 0.
    lock->SetVisible(true);
    lock->SetAlpha(lockShown ? 0 : 255);
    SetObjectParam(m_inventoryLock, kObjFadeTo, lockShown ? 255 : 0, kLockFadeMs);
}

bool InterfacePanelScene::IsInventoryLockShown() const {
    const EAniObject* lock = GetAniObject(m_inventoryLock);
    return lock && lock->IsVisible();
}

// ---- The inventory paper ----

bool InterfacePanelScene::IsInventorySliding() const {
    // The state covers the frame in which the slide has begun but its timer does not run yet.
    return m_slideState == 1 || IsTimerRunning(m_slideTimer);
}

bool InterfacePanelScene::SetInventoryOpen(bool open, bool autoReturn, bool allowAutoReturn, int delay, int slideTime) {
    // Delays below the "remember" value -1 mean nothing of their own: start at once.
    if (delay < -1)
        delay = 0;
    m_requestedSlideTime = slideTime;
    m_pendingSlide = 0;
    // m_inventoryOpen changes when a slide starts, not when it lands, so this also catches a
    // repeated request during a slide. That slide carries on and EndInventorySlide uses the flags
    // stored here.
    if (open == m_inventoryOpen) {
        m_autoReturn = autoReturn;
        m_allowAutoReturn = allowAutoReturn;
        m_pendingSlide = delay;
        return true;
    }
    // Matters for a delayed close: should the automatic return fire during the delay,
    // OnAutoReturnTimer finds the flag cleared and does nothing.
    if (m_inventoryOpen && m_autoReturn && !open)
        m_autoReturn = false;
    if (delay == 0) {
        StartInventorySlide(open, autoReturn, allowAutoReturn);
        return true;
    }
    // Kept for OnDelayTimer when the delay is positive, and for FlushPendingInventorySlide when it
    // is -1.
    m_pendingOpen = open;
    m_pendingAutoReturn = autoReturn;
    m_pendingAllowAutoReturn = allowAutoReturn;
    m_pendingSlide = delay;
    if (delay == -1)
        StartInventorySlide(open, autoReturn, allowAutoReturn);
    else
        StartTimer(m_delayTimer, delay, false);
    return true;
}

void InterfacePanelScene::StartInventorySlide(bool open, bool autoReturn, bool allowAutoReturn) {
    m_inventoryOpen = open;
    m_autoReturn = autoReturn;
    m_allowAutoReturn = allowAutoReturn;
    m_slideState = 1;
    PlayCue(kCueInventorySlide);

    // Starting from where the paper is now lets a new slide reverse a running one without a jump.
    const PointF position = PaperPosition();
    *m_paperStart = position;
    *m_paperCurrent = position;
    *m_paperTarget = open ? kPaperOpen : kPaperClosed;
    // The full travel takes the base time; a shorter one proportionally less.
    const double base = m_requestedSlideTime == -1 ? kDefaultSlideMs : m_requestedSlideTime;
    // The travel is 760 - 662 = 98, so opening from y 711 covers 49 and takes 200 * 49 / 98 = 100
    // ms.
    const double ms = base * std::fabs(m_paperTarget->y - position.y) / kPaperTravel;
    // The limit keeps the cast within int. Fractions are cut off, so a slide under 1 ms becomes 0
    // and lands at once below.
    m_slideTime = ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);

    if (EButton* button = GetButton(m_inventoryButton))
        button->SetChecked(open);
    // A timer of no length never runs; such a slide lands at once.
    if (m_slideTime > 0)
        StartTimer(m_slideTimer, m_slideTime, false);
    else
        EndInventorySlide();
}

void InterfacePanelScene::UpdateInventorySlide() {
    if (!IsTimerRunning(m_slideTimer))
        return;
    const float progress = GetTimerProgress(m_slideTimer);
    const PointF start = *m_paperStart;
    const PointF target = *m_paperTarget;
    // Linear between the two ends: opening from y 662, a progress of 0.25 gives 662 + 98 * 0.25 =
    // 686.5.
    const PointF position{start.x + (target.x - start.x) * progress, start.y + (target.y - start.y) * progress};
    if (EAniObject* paper = GetAniObject(m_paper))
        paper->SetPositionVector(position);
    *m_paperCurrent = position;
}

void InterfacePanelScene::EndInventorySlide() {
    const PointF target = *m_paperTarget;
    if (EAniObject* paper = GetAniObject(m_paper))
        paper->SetPositionVector(target);
    *m_paperCurrent = target;
    // A slide started with delay -1 gets no automatic return while m_pendingSlide still holds that
    // value.
    if (m_autoReturn && m_allowAutoReturn && m_pendingSlide != -1)
        StartTimer(m_autoReturnTimer, kAutoReturnMs, false);
    // The hook runs before the state is reset, so IsInventorySliding is still true inside it.
    OnInventorySlideEnd(m_inventoryOpen);
    m_slideState = 0;
}

void InterfacePanelScene::OnAutoReturnTimer() {
    // Taking an item into the hand meanwhile cancels the return.
    if (!m_autoReturn)
        return;
    // Reports the side the paper is about to leave; the landing of the return slide reports the
    // other one.
    OnInventorySlideEnd(m_inventoryOpen);
    // The slide it starts sets the sliding state itself (or lands at once).
    SetInventoryOpen(!m_inventoryOpen, false, true, 0, -1);
    m_autoReturn = false;
}

void InterfacePanelScene::OnDelayTimer() {
    // Copied and cleared before the start, because a slide of no length calls OnInventorySlideEnd
    // inside StartInventorySlide, and a request made there must not be wiped afterwards.
    const bool open = m_pendingOpen;
    const bool autoReturn = m_pendingAutoReturn;
    const bool allowAutoReturn = m_pendingAllowAutoReturn;
    m_pendingOpen = false;
    m_pendingAutoReturn = false;
    m_pendingAllowAutoReturn = false;
    StartInventorySlide(open, autoReturn, allowAutoReturn);
}

// Places the paper without a slide, so neither the cue nor OnInventorySlideEnd is triggered.
bool InterfacePanelScene::SetInventoryOpenNow(bool open) {
    m_inventoryOpen = open;
    const PointF place = open ? kPaperOpen : kPaperClosed;
    if (EAniObject* paper = GetAniObject(m_paper))
        paper->SetPositionVector(place);
    *m_paperStart = place;
    *m_paperCurrent = place;
    *m_paperTarget = place;
    if (EButton* button = GetButton(m_inventoryButton))
        button->SetChecked(open);
    // A delayed slide still waiting would otherwise move the paper away again.
    StopTimer(m_delayTimer);
    // A slide still under way would otherwise land on its old target later.
    StopTimer(m_slideTimer);
    m_slideState = 0;
    return true;
}

bool InterfacePanelScene::FlushPendingInventorySlide() {
    if (m_pendingSlide != -1)
        return false;
    const bool open = m_pendingOpen;
    const bool autoReturn = m_pendingAutoReturn;
    const bool allowAutoReturn = m_pendingAllowAutoReturn;
    // Reset before the start: with -1 gone, EndInventorySlide may begin the automatic return that
    // the first slide was denied.
    m_pendingSlide = 0;
    m_pendingOpen = false;
    m_pendingAutoReturn = false;
    m_pendingAllowAutoReturn = false;
    StartInventorySlide(open, autoReturn, allowAutoReturn);
    return true;
}
