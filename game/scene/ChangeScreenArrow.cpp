/*
 * Shows arrows for the screens the player can go to from the current one and tells which arrow the
 * mouse is over. Init creates the animation objects and has to succeed first; Refresh then fills
 * the slots from the sub-screen links and the parent, and Update and Render run the filled ones. A
 * slot whose direction is -1 is empty and is skipped throughout. The two hit tests share one
 * hovered slot, which the getters turn into a direction or a target screen.
 */
#include "game/scene/ChangeScreenArrow.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelXml.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

// An instant change still goes through FadeTo, with the shortest time.
constexpr std::uint32_t kInstantMs = 1;
constexpr std::uint32_t kHideMs = 100;
constexpr std::uint32_t kHoverMs = 200;
constexpr std::uint32_t kHoverGlowMs = 500;
constexpr std::uint32_t kNewGlowMs = 500;

// A handle without an animation object is ignored, so callers needn't check.
void FadeObject(EAbstractScene& scene, int handle, std::uint8_t alpha, std::uint32_t ms) {
    if (EAniObject* object = scene.GetAniObject(handle))
        object->FadeTo(alpha, ms);
}

} // namespace

// Can switch the old mode off but never back on. Any other value keeps the mode as it is and still
// counts as success; only missing data fails.
bool CChangeScreenArrow::ReadMode(const TiXmlElement* initData) {
    if (!initData)
        return false;
    if (levelxml::Is(initData, "arrow_change_screen_mode", "new_mode"))
        m_oldMode = false;
    return true;
}

// Stops at the first object that can't be added, leaving later slots without theirs.
bool CChangeScreenArrow::Init() {
    for (ArrowSlot& slot : m_slots) {
        slot.regionLight = AddAniObject(kRegionLightFile);
        slot.arrow = AddAniObject(kArrowFile);
        slot.arrowGlow = AddAniObject(kArrowGlowFile);
        if (slot.regionLight == -1 || slot.arrow == -1 || slot.arrowGlow == -1)
            return false;
    }
    return true;
}

void CChangeScreenArrow::Render(const SpriteHolder& holder) {
    for (const ArrowSlot& slot : m_slots) {
        if (slot.direction == -1)
            continue;
        // The order matters: the region light lies beneath the arrow, the glow on top.
        DrawObject(holder, slot.regionLight);
        DrawObject(holder, slot.arrow);
        DrawObject(holder, slot.arrowGlow);
    }
}

void CChangeScreenArrow::Update(std::uint32_t now) {
    if (m_deferred) {
        const int time = static_cast<int>(now);
        // Runs the glow that a deferred Refresh left waiting. Refresh has no clock, so the first
        // Update after it stamps the time and starts the pulse. The division is whole: just under
        // five periods still gives 4, and at five full periods the result is 5, the glow fades out
        // and the deferral ends.
        if (m_glowTimer == -1 && m_pendingSlot != -1) {
            m_glowTimer = time;
            if (EAniObject* glow = GetAniObject(m_slots[static_cast<std::size_t>(m_pendingSlot)].arrowGlow))
                glow->PulseAlpha(0, 255, kGlowPeriodMs);
        } else if (m_glowTimer != -1 && (time - m_glowTimer) / kGlowPeriodMs > 4) {
            if (m_pendingSlot != -1)
                FadeObject(*this, m_slots[static_cast<std::size_t>(m_pendingSlot)].arrowGlow, 0, kGlowPeriodMs);
            m_deferred = false;
        }
    }
    for (const ArrowSlot& slot : m_slots) {
        if (slot.direction == -1)
            continue;
        UpdateObject(now, slot.regionLight);
        UpdateObject(now, slot.arrow);
        UpdateObject(now, slot.arrowGlow);
    }
}

// Keeps bad level data away from the animation index and the rectangle table. -1 means no
// direction and passes silently; other values outside 0 to kDirectionCount - 1 are logged and
// become -1.
int CChangeScreenArrow::CheckedDirection(int direction, const CGameScreen* screen) {
    if (direction >= -1 && direction < kDirectionCount)
        return direction;
    engine::LogWarning("screen \"%s\": change-screen direction %d is not 0 to 9; no arrow is shown",
                       screen ? Utf8FromWide(screen->id).c_str() : "", direction);
    return -1;
}

// Fills a slot and resets its three objects: arrow visible, light and glow dark. The direction
// also selects the animation and must already be checked. The target is a plain pointer that the
// slot doesn't own.
void CChangeScreenArrow::ShowSlot(ArrowSlot& slot, int direction, CGameScreen* target) {
    slot.direction = direction;
    slot.target = target;
    if (EAniObject* light = GetAniObject(slot.regionLight)) {
        // A fade still running from an earlier Hide or hover would go on changing the alpha, so it
        // is stopped before the new value is set.
        light->StopFade();
        light->SetAlpha(0);
        light->PlayAnimation(direction, 1);
    }
    // An arrow faded out by the last Hide shows again.
    if (EAniObject* arrow = GetAniObject(slot.arrow)) {
        arrow->StopFade();
        arrow->SetAlpha(255);
        arrow->SetPositionVector(kArrowPosition);
        arrow->PlayAnimation(direction, 1);
    }
    if (EAniObject* glow = GetAniObject(slot.arrowGlow)) {
        glow->StopFade();
        glow->SetPositionVector(kArrowPosition);
        glow->PlayAnimation(direction, 1);
        glow->SetAlpha(0);
    }
}

// Rebuilds the slots from scratch and returns whether any arrow is shown. When arrows aren't
// allowed, the slots are already emptied by the time it returns false.
bool CChangeScreenArrow::Refresh(const std::vector<std::unique_ptr<CSubScreen>>* subScreens, CGameScreen* parent,
                                 const NamedEventStore* store, GameScene& scene, bool deferred, bool instant) {
    std::vector<int> oldDirections;
    for (ArrowSlot& slot : m_slots) {
        if (slot.direction != -1) {
            FadeObject(*this, slot.arrowGlow, 0, kInstantMs);
            FadeObject(*this, slot.regionLight, 0, kInstantMs);
            // Remembered by direction, not by slot, because the same arrow may land in another
            // slot this time.
            oldDirections.push_back(slot.direction);
        }
        slot.direction = -1;
        slot.target = nullptr;
    }
    m_hovered = -1;
    m_pendingSlot = -1;
    if (!m_allowed)
        return false;

    CGameScreen* current = scene.GetCurrentScreen();
    int filled = 0;
    if (subScreens) {
        for (const std::unique_ptr<CSubScreen>& link : *subScreens) {
            if (filled == kSlotCount)
                break;
            CGameScreen* target = link->GetScreen();
            // A link gets no arrow if it has no screen, its conditions aren't met, or the level
            // blocks leaving, as during a group collection.
            if (!target || !link->CanEnter(store, nullptr, nullptr) || scene.IsLeaveScreenBlocked(target))
                continue;
            // In the new mode the current screen's own direction to the target wins, with the
            // target's default as fallback: 3 and a default of 5 give 3. The old mode takes the
            // default, here 5.
            int direction = current ? current->GetFadeDirection(&target->id) : -1;
            if (m_oldMode || direction == -1)
                direction = target->defaultFadeDirection;
            direction = CheckedDirection(direction, target);
            // The count grows only for a valid direction, so filled slots sit together from index
            // 0; the search for a new arrow below relies on that.
            if (direction != -1)
                ShowSlot(m_slots[static_cast<std::size_t>(filled++)], direction, target);
        }
    }

    const bool hasSubScreens = subScreens && !subScreens->empty();
    // The parent comes last and gets an arrow only if a slot is left. In the old mode it also
    // needs at least one sub-screen link to exist.
    if (filled < kSlotCount && parent && !scene.IsLeaveScreenBlocked(parent) && (!m_oldMode || hasSubScreens)) {
        int direction = parent->defaultFadeDirection;
        // The reverse of the order used for links: the parent's default comes first, and the
        // current screen is asked only when there is none.
        if (direction == -1 && !m_oldMode && current)
            direction = current->GetFadeDirection(&parent->id);
        direction = CheckedDirection(direction, parent);
        if (direction != -1)
            ShowSlot(m_slots[static_cast<std::size_t>(filled++)], direction, parent);
    }

    m_deferred = deferred;
    int newest = -1;
    // Finds an arrow whose direction wasn't shown before. With 2 and 5 shown earlier and 5, 7, 2
    // now, index 1 is picked; if several are new, the last one wins.
    for (int i = 0; i < filled; ++i) {
        const int direction = m_slots[static_cast<std::size_t>(i)].direction;
        if (std::find(oldDirections.begin(), oldDirections.end(), direction) == oldDirections.end())
            newest = i;
    }
    if (newest != -1) {
        // Resetting the timer makes the next Update start the pulse afresh. Without deferral the
        // glow fades in at once, with no timer to end it.
        if (deferred) {
            m_pendingSlot = newest;
            m_glowTimer = -1;
        } else if (EAniObject* glow = GetAniObject(m_slots[static_cast<std::size_t>(newest)].arrowGlow)) {
            glow->SetAlpha(0);
            glow->FadeTo(255, instant ? kInstantMs : kNewGlowMs);
        }
    }
    return filled > 0;
}

void CChangeScreenArrow::Hide(bool instant) {
    m_hovered = -1;
    for (ArrowSlot& slot : m_slots) {
        for (const int handle : {slot.regionLight, slot.arrow, slot.arrowGlow})
            FadeObject(*this, handle, 0, instant ? kInstantMs : kHideMs);
        // A gradual hide leaves the slots filled, since Update and Render skip empty ones and the
        // fade would not be seen. An instant hide empties them straight away.
        if (instant) {
            slot.direction = -1;
            slot.target = nullptr;
        }
    }
}

// Safe to call with nothing hovered; the check also keeps -1 from being used as an index.
void CChangeScreenArrow::Unhover() {
    if (m_hovered == -1)
        return;
    const ArrowSlot& slot = m_slots[static_cast<std::size_t>(m_hovered)];
    FadeObject(*this, slot.regionLight, 0, kHoverMs);
    FadeObject(*this, slot.arrowGlow, 0, kHoverMs);
    m_hovered = -1;
}

// Expects the index of a filled slot; unlike m_hovered, it may not be -1.
void CChangeScreenArrow::Hover(int hit) {
    m_hovered = hit;
    const ArrowSlot& slot = m_slots[static_cast<std::size_t>(hit)];
    FadeObject(*this, slot.regionLight, 255, kHoverMs);
    if (EAniObject* glow = GetAniObject(slot.arrowGlow))
        glow->PulseAlpha(0, 255, kHoverGlowMs);
}

bool CChangeScreenArrow::HitTest(int x, int y, const std::vector<std::unique_ptr<CSubScreen>>* subScreens) {
    // The lock records which test set the hover: true for HitTestAll, false for this one. While
    // the other test holds it, this one returns false and leaves the hover alone.
    if (m_hovered != -1 && m_hoverLock)
        return false;
    int hit = -1;
    for (int i = 0; i < kSlotCount; ++i) {
        const ArrowSlot& slot = m_slots[static_cast<std::size_t>(i)];
        if (slot.direction == -1 || !subScreens)
            continue;
        // Arrows whose target isn't among the given links don't count here, such as one to the
        // parent. HitTestAll covers those.
        const bool listed =
            std::any_of(subScreens->begin(), subScreens->end(),
                        [&slot](const std::unique_ptr<CSubScreen>& link) { return link->GetScreen() == slot.target; });
        // The search doesn't stop at a match, so where rectangles overlap the later slot wins.
        if (listed && kDirectionRects[static_cast<std::size_t>(slot.direction)].Contains(x, y))
            hit = i;
    }
    if (hit == -1) {
        Unhover();
        return false;
    }
    if (hit != m_hovered) {
        Hover(hit);
        m_hoverLock = false;
    }
    return true;
}

// Tests the filled slots without regard to links, and stands back in turn while HitTest holds the
// hover.
bool CChangeScreenArrow::HitTestAll(int x, int y) {
    if (m_hovered != -1 && !m_hoverLock)
        return false;
    int hit = -1;
    for (int i = 0; i < kSlotCount; ++i) {
        const ArrowSlot& slot = m_slots[static_cast<std::size_t>(i)];
        if (slot.direction != -1 && kDirectionRects[static_cast<std::size_t>(slot.direction)].Contains(x, y))
            hit = i;
    }
    if (hit == -1) {
        Unhover();
        return false;
    }
    if (hit != m_hovered) {
        Hover(hit);
        m_hoverLock = true;
    }
    return true;
}

int CChangeScreenArrow::GetHoveredDirection() const {
    return m_hovered == -1 ? -1 : m_slots[static_cast<std::size_t>(m_hovered)].direction;
}

CGameScreen* CChangeScreenArrow::GetHoveredTarget() const {
    return m_hovered == -1 ? nullptr : m_slots[static_cast<std::size_t>(m_hovered)].target;
}
