// The word-hint button: its states and recharge, the choice of what a hint is for, its sparkles
// and the pause of its recharge.
#include "game/interface/InterfacePanelScene.h"

#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneSlideGroups.h"
#include "game/interface/PanelLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using engine::TruncToInt;

// The sparkles ring the button.
constexpr float kRingRadiusX = 40.0f;
constexpr float kRingRadiusY = 36.0f;
constexpr PointF kFillPlace{190.0f, 684.0f};
constexpr std::uint8_t kDimAlpha = 176;
constexpr PointF kDimmingScale{1024.0f, 628.0f};
constexpr int kChoicePulseMs = 3000;

// Answers of the owner's hint hooks.
constexpr int kHintNone = 0;
constexpr int kHintUsed = 2;
constexpr int kHintShown = 3;

// An entry the pointer lights, at any point of its light: a press that comes with the pointer,
// before the light has faded in, is meant for the entry all the same. An entry appearing, taken,
// cleared or changing its lock takes no light.
bool LitByPointer(const PanelFindListEntry& entry) {
    switch (entry.state) {
    case PanelFindListEntry::kNormal:
    case PanelFindListEntry::kLightFadingIn:
    case PanelFindListEntry::kLightPulsing:
    case PanelFindListEntry::kLightFadingOut:
        return entry.shown;
    default:
        return false;
    }
}

} // namespace

bool InterfacePanelScene::SetHintState(int kind, bool ready) {
    if (kind != 0)
        return true;
    if (ready) {
        SetWordHintReady();
        return true;
    }
    m_wordHintState = kHintCharging;
    if (EAniObject* fill = GetAniObject(m_wordHintFill)) {
        // Empty until the first update shows what has charged.
        const platform::gfx::Rect rect = fill->GetScreenRect();
        const int height = rect.bottom - rect.top;
        fill->SetSourceRect(0, height, rect.right - rect.left, height);
        fill->SetVisible(true);
    }
    SetObjectParam(m_wordHintButton, kObjVisible, 0, 0);
    const float period = static_cast<float>(m_wordHintPeriod) / m_hintSpeed;
    StartTimer(m_wordHintTimer, std::clamp(TruncToInt(period), 1, INT_MAX), false);
    if (ParticleSystem2d* crossOut = GetParticleSystem(m_crossOutEmitter))
        crossOut->StopEmitting(false);
    return true;
}

void InterfacePanelScene::SetHintSpeed(float speed) {
    // The period is divided by it: nothing else makes a recharge time.
    if (!(speed > 0.0f)) {
        engine::LogWarning("interface panel: hint speed %g refused, it must be above 0", static_cast<double>(speed));
        return;
    }
    m_hintSpeed = speed;
}

void InterfacePanelScene::UpdateWordHintButton(std::uint32_t now) {
    const float progress = GetTimerProgress(m_wordHintTimer);
    EButton* button = GetButton(m_wordHintButton);
    switch (m_wordHintState) {
    case kHintCharging: {
        EAniObject* fill = GetAniObject(m_wordHintFill);
        if (!fill)
            break;
        // The fill rises from the bottom: only its charged lower part shows.
        const platform::gfx::Rect rect = fill->GetScreenRect();
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        const int top = TruncToInt(static_cast<float>(height) * (1.0f - progress));
        fill->SetSourceRect(0, top, width, height);
        const PointF slide = *m_slideOffset;
        fill->SetPosition(kFillPlace.x + slide.x, kFillPlace.y + static_cast<float>(top) + slide.y);
        if (EAniObject* surface = GetAniObject(m_wordHintFillSurface)) {
            // Narrow at the bottom and the top of the round button, widest half-way.
            const PointF fillPosition = fill->GetPosition();
            surface->SetOrientation(EAniObject::kOrientCentre);
            surface->SetPosition(fillPosition.x + static_cast<float>(width) / 2.0f, fillPosition.y - 2.0f);
            surface->SetScale(0.7f * std::sin(engine::kPi * progress) + 0.3f, 1.0f);
        }
        break;
    }
    case kHintReady: {
        if (!button || !button->WasClicked())
            break;
        // A press that reached the button before a lock disabled it, or while the panel slides,
        // asks for nothing: the choice it would open could be neither seen nor ended until the
        // panel is back.
        if (!button->IsEnabled() || GetSlideGroupState(0) != SceneSlideGroups::kAtRest) {
            UncheckWordHintButton();
            break;
        }
        OnPanelButton();
        PlayCue(kCueButton);
        const int answer = RequestFindHint(static_cast<int>(now));
        if (answer == kHintShown) {
            SetHintParticles(false);
            SetHintState(0, false);
        } else if (answer == kHintNone) {
            UncheckWordHintButton();
        } else {
            SetHintParticles(false);
            m_wordHintState = kHintChoosing;
            EnableButtons(false);
            // The owner's hook may have dropped it: look it up again.
            if (EButton* again = GetButton(m_wordHintButton))
                again->SetEnabled(true);
            if (EAniObject* dimming = GetAniObject(m_dimmingPoint)) {
                dimming->SetScaleVector(kDimmingScale);
                dimming->SetAlpha(kDimAlpha);
            }
            SetObjectParam(m_dimmingBand, kObjAlpha, kDimAlpha, 0);
            StartTimer(m_choicePulseTimer, kChoicePulseMs, true);
        }
        break;
    }
    case kHintChoosing: {
        // Both lights rise from 0 to their full 176 and back every 3 s.
        const float q = GetTimerProgress(m_choicePulseTimer);
        const int alpha = TruncToInt((std::sin(2.0f * engine::kPi * q - engine::kPi / 2.0f) / 2.0f + 0.5f) * kDimAlpha);
        SetObjectParam(m_wordHintLight, kObjAlpha, alpha, 0);
        SetObjectParam(m_inventoryRowLight, kObjAlpha, alpha, 0);
        if (!button || !button->WasClicked())
            break;
        // A second click cancels; the toggle unchecks itself.
        PlayCue(kCueButton);
        m_wordHintState = kHintReady;
        EnableButtons(true);
        if (EButton* again = GetButton(m_wordHintButton))
            again->SetEnabled(true);
        SetHintParticles(true);
        break;
    }
    default:
        break;
    }
}

void InterfacePanelScene::UncheckWordHintButton() {
    if (EButton* button = GetButton(m_wordHintButton))
        button->SetChecked(false);
}

bool InterfacePanelScene::ChooseHintTarget(int x, int y) {
    using namespace panel_layout;
    if (m_inventoryOpen) {
        const int hit = HitTestSlot(x, y, 3);
        if (hit < 0 || hit >= static_cast<int>(m_inventory.size()))
            return false;
        PanelInventoryEntry& entry = m_inventory[static_cast<std::size_t>(hit)];
        entry.lightState = 2;
        entry.lightStart = -1;
        CScreenItem* item = entry.item;
        UncheckWordHintButton();
        EnableButtons(true);
        int px = 0;
        int py = 0;
        GetSlotPositionInt(kListFind, true, hit, px, py);
        const int answer = OnInventoryItemChosen(item, {static_cast<float>(px), static_cast<float>(py)});
        SetHintState(0, answer != kHintUsed);
        return true;
    }
    const int dx = TruncToInt(m_keyItemsOffset.x);
    const int dy = TruncToInt(m_keyItemsOffset.y);
    const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
    for (std::size_t i = 0; i < places; ++i) {
        PanelFindListEntry& entry = m_findList[i];
        const Rect place{entry.placeLeft + dx, entry.placeTop + dy, entry.placeRight + dx, entry.placeBottom + dy};
        if (!place.Contains(x, y) || !LitByPointer(entry))
            continue;
        if (entry.state != PanelFindListEntry::kNormal) {
            entry.state = PanelFindListEntry::kLightFadingOut;
            entry.stateStart = -1;
        }
        CScreenItem* item = entry.item;
        UncheckWordHintButton();
        const int answer = OnFindEntryChosen(item);
        SetHintState(0, answer != kHintUsed);
        EnableButtons(true);
        if (answer == kHintNone && !CanUseFindEntry(item))
            OnHintChoiceFailed();
        // The owner may have rebuilt the list.
        break;
    }
    return false;
}

void InterfacePanelScene::SetWordHintReady() {
    SetObjectParam(m_wordHintFill, kObjVisible, 0, 0);
    SetObjectParam(m_wordHintButton, kObjVisible, 1, 0);
    SetHintParticles(true);
    m_wordHintState = kHintReady;
}

void InterfacePanelScene::OnWordHintTimer() {
    SetWordHintReady();
    PlayCue(kCueHintFilled);
}

bool InterfacePanelScene::IsWordHintCharging() const {
    return IsTimerRunning(m_wordHintTimer);
}

void InterfacePanelScene::PauseWordHintTimer(bool paused) {
    PauseTimer(m_wordHintTimer, paused);
}

void InterfacePanelScene::SetHintParticles(bool on) {
    ParticleSystem2d* sparkle = GetParticleSystem(m_hintSparkleEmitter);
    if (!sparkle)
        return;
    if (on)
        sparkle->Start(-1);
    else
        sparkle->StopEmitting(false);
}

void InterfacePanelScene::UpdateHintSparkleRing() {
    EAniObject* sparkle = GetAniObject(m_hintSparkleEmitter);
    if (!sparkle)
        return;
    const float a = static_cast<float>(RandomInt() % 360) * engine::kPi / 180.0f;
    const PointF centre = *m_hintSparkleCentre;
    sparkle->SetPosition(centre.x + kRingRadiusX * std::cos(a), centre.y + kRingRadiusY * std::sin(a));
}
