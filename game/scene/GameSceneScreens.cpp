/*
 * Switches the level between its screens, at once or behind a black overlay, and runs the current
 * screen's click regions and timed animations. ChangeScreen searches the screen trees by id; a
 * faded request only stores the target and starts the first of three timers. OnFadeTimer then
 * darkens the overlay, calls ChangeScreen again without a fade, and lightens it. Clicks arrive
 * through OnTransitionClick, which tries the arrow before the regions.
 */
#include "game/scene/GameScene.h"

#include "engine/data/Random.h"

namespace {

constexpr int kFirstFadeMs = 1;
// Used for both the overlay's fade and the timer that follows it, so the next stage begins as the
// fade ends.
constexpr int kFadeMs = 500;
constexpr int kArrowFadeMs = 500;

// Taken or flying: the item states a take runs through.
bool IsTaking(const std::vector<std::unique_ptr<CScreenItem>>& items) {
    for (const std::unique_ptr<CScreenItem>& item : items) {
        if (item->enabled && (item->state == CScreenItem::kStateTaken || item->state == CScreenItem::kStateFlying))
            return true;
        // Sub-items are searched even when the item holding them is disabled.
        if (IsTaking(item->subItems))
            return true;
    }
    return false;
}

// Covers nested items at every depth, enabled or not.
void UpdateLights(EAbstractScene& scene, std::uint32_t now, const std::vector<std::unique_ptr<CScreenItem>>& items) {
    for (const std::unique_ptr<CScreenItem>& item : items) {
        scene.UpdateObject(now, item->lightObject);
        UpdateLights(scene, now, item->subItems);
    }
}

// Clears the given screen as well as those below it. The links must form a tree, since a loop
// would never end the recursion.
void ClearRegionsBelow(CGameScreen* screen) {
    if (!screen)
        return;
    screen->hint.extraRegions.clear();
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        ClearRegionsBelow(link->GetScreen());
}

} // namespace

// Returns true when the switch was made or, with a fade, merely accepted; m_currentScreen may then
// still be the old screen. The search is depth first and the first matching id wins.
bool GameScene::ChangeScreen(const std::u16string* targetId, int fade, CGameScreen* tree, bool animate,
                             bool onlyWhenIdle) {
    if (!targetId || (onlyWhenIdle && IsTakeInProgress()))
        return false;
    // Without a tree each root is searched, and only this path updates m_currentScreenIndex. With
    // a fade the index moves as soon as the request is accepted, ahead of m_currentScreen.
    if (!tree) {
        for (std::size_t i = 0; i < m_level.screens.size(); ++i) {
            if (ChangeScreen(targetId, fade, m_level.screens[i].get(), animate, onlyWhenIdle)) {
                m_currentScreenIndex = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    if (tree->id == *targetId) {
        // Runs while the old screen is still current. A faded switch gets here twice: once when
        // asked for, and again with -1 when the overlay is dark.
        OnScreenChange(GetCurrentScreenId(), targetId, fade);
        // Any value but -1 takes this path, even 0. The value does not set the length of the fade;
        // OnFadeTimer uses kFadeMs.
        if (fade != -1) {
            // The switch waits behind the black overlay.
            m_pendingScreenId = *targetId;
            m_pendingScreen = tree;
            m_pendingOnlyWhenIdle = onlyWhenIdle;
            m_screenChangeAsked = true;
            StartTimer(m_fadeTimers[0], kFirstFadeMs, false);
            return true;
        }
        // Must come before the arrow refresh, which reads the links and parent of m_currentScreen.
        m_currentScreen = tree;
        ResetScreenAnimations(tree);
        RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);
        // Each screen lists its own finds in collect mode.
        if (m_level.settings.collectMode && m_findFilter.empty())
            RebuildFindList(animate);
        OnScreenEntered(GetCurrentScreenId());
        return true;
    }
    for (const std::unique_ptr<CSubScreen>& link : tree->subScreens) {
        if (ChangeScreen(targetId, fade, link->GetScreen(), animate, onlyWhenIdle))
            return true;
    }
    return false;
}

bool GameScene::GoToScreen(std::u16string targetId, int fade, CGameScreen* tree, bool animate, bool onlyWhenIdle) {
    return ChangeScreen(&targetId, fade, tree, animate, onlyWhenIdle);
}

// Looks at the scene's taken items and at the current screen's items, not at those of other
// screens.
bool GameScene::IsTakeInProgress() {
    return !m_takenItems.empty() || (m_currentScreen && IsTaking(m_currentScreen->items));
}

// The stages run in order: about 1 ms after the request the overlay starts to darken, at about 501
// ms the screen switches, and at about 1001 ms m_interactive is true again.
void GameScene::OnFadeTimer(int index) {
    if (index == m_fadeTimers[0]) {
        StartTimer(m_fadeTimers[1], kFadeMs, false);
        m_interactive = false;
        m_screenChangeAsked = false;
        SetObjectParam(m_blackOverlay, kObjFadeTo, 255, kFadeMs);
    } else if (index == m_fadeTimers[1]) {
        // A refused switch still fades back in on the screen that stays.
        ChangeScreen(&m_pendingScreenId, -1, m_pendingScreen, false, m_pendingOnlyWhenIdle);
        StartTimer(m_fadeTimers[2], kFadeMs, false);
        SetObjectParam(m_blackOverlay, kObjFadeTo, 0, kFadeMs);
    } else if (index == m_fadeTimers[2]) {
        m_interactive = true;
        SetObjectParam(m_blackOverlay, kObjAlpha, 0, 0);
        // Also reached after a refused switch, in which case it reports the screen that stayed.
        OnScreenShown(GetCurrentScreenId());
    }
}

// The id is ignored; the arrow is always built from m_currentScreen, and hidden when there is
// none.
bool GameScene::RefreshChangeScreenArrows(const std::u16string*, bool deferred, bool instant) {
    if (!m_currentScreen) {
        m_arrow.Hide(true);
        return false;
    }
    return m_arrow.Refresh(&m_currentScreen->subScreens, m_currentScreen->parentScreen, &GetLevelEventStore(), *this,
                           deferred, instant);
}

void GameScene::HideChangeScreenArrows() {
    m_arrow.Hide(true);
}

bool GameScene::OnTransitionClick(int x, int y) {
    if (!m_currentScreen)
        return false;
    // A hovered arrow that may not be followed ends the click without trying the regions. If
    // interaction is off or a take is running, the regions are still tested.
    if (CGameScreen* target = m_arrow.GetHoveredTarget(); target && IsInteractionAllowed() && !IsTakeInProgress()) {
        if (!CanFollowArrow(target))
            return false;
        // Passing no tree starts the search at the roots, so a parent screen can be found as well
        // as a child.
        ChangeScreen(&target->id, kArrowFadeMs, nullptr, false, true);
        return true;
    }
    for (const std::unique_ptr<CSubScreen>& link : m_currentScreen->subScreens) {
        CGameScreen* target = link->GetScreen();
        for (const LevelRect& region : link->regions) {
            // A link that cannot be followed does not block the click: where regions overlap, the
            // first link that can be followed wins.
            if (!region.Contains(static_cast<float>(x), static_cast<float>(y)) || !CanFollowLink(*link))
                continue;
            // The focus objects and animations of the screen being left are reset first, because
            // ChangeScreen may point m_currentScreen elsewhere.
            for (const std::unique_ptr<CContactObject>& contact : m_currentScreen->contactObjects)
                SetObjectParam(contact->focusObject, kObjVisible, 0, 0);
            ResetScreenAnimations(m_currentScreen);
            // The id outlives the change: screens keep their addresses.
            ChangeScreen(&target->id, -1, nullptr, false, true);
            // A room walked into shows at once, with no fade-in to end: what a level starts when a
            // screen has been shown (its first-entry lines and events) starts now.
            if (m_currentScreen == target)
                OnScreenShown(GetCurrentScreenId());
            return true;
        }
    }
    return false;
}

// The null check comes first because the later tests use the target. CanEnterScreen is asked last,
// only once everything else allows the move.
bool GameScene::CanFollowLink(const CSubScreen& link) {
    CGameScreen* target = link.GetScreen();
    return target && !IsLeaveScreenBlocked(target) && m_regionTransitions &&
           link.CanEnter(&GetLevelEventStore(), nullptr, nullptr) && CanEnterScreen(&target->id);
}

// An empty id means the current screen. A result of -1 means nothing was added: no rectangle, or
// no such screen.
int GameScene::AddScreenRegion(const std::u16string& screenId, const LevelRect* rect) {
    if (!rect)
        return -1;
    CGameScreen* screen = screenId.empty() ? m_currentScreen : FindScreen(screenId, m_rootScreen);
    if (!screen)
        return -1;
    return PushBackIndex(screen->hint.extraRegions, *rect);
}

// A screen found by id loses only its own regions. The word "all" counts only if no screen has
// that id; it then clears from tree downwards, and a null tree clears nothing.
void GameScene::ClearScreenRegions(const std::u16string& screenId, CGameScreen* tree) {
    if (CGameScreen* screen = FindScreen(screenId, m_rootScreen)) {
        screen->hint.extraRegions.clear();
        return;
    }
    if (screenId == u"all")
        ClearRegionsBelow(tree);
}

void GameScene::UpdateScreenAnimations(std::uint32_t now, CGameScreen* screen) {
    if (!screen)
        return;
    UpdateLights(*this, now, screen->items);
    const int time = static_cast<int>(now);
    for (CGameAnimationObject& animation : screen->animations) {
        UpdateObject(now, animation.object);
        // -1 means no wait is running. The wait starts now and is first tested on the next update;
        // a cycle object found idle is set playing here.
        if (animation.waitStart == -1) {
            animation.waitStart = time;
            if (animation.mode == CGameAnimationObject::kModeCycle && !IsObjectPlaying(animation.object))
                SetObjectParam(animation.object, kObjPlay, 0, -1);
            continue;
        }
        // Equal intervals give a span of 0, which is skipped and so never reaches the remainder
        // below. The test is strict: a wait of 2000 begun at 10000 ends at 12001 or later.
        const int span = animation.maxInterval - animation.minInterval;
        if (animation.mode != CGameAnimationObject::kModeTimer || animation.waitLength == -1 || span == 0 ||
            time - animation.waitStart <= animation.waitLength)
            continue;
        animation.waitStart = -1;
        // With intervals of 2000 and 5000 the span is 3000, so a remainder of 700 gives a wait of
        // 2700. The maximum itself is never reached.
        animation.waitLength = animation.minInterval + RandomInt() % span;
        // A timer object plays its animation once each time its wait ends.
        SetObjectParam(animation.object, kObjPlay, 0, 1);
    }
}

// The menu is drawn after the overlay, so it stays visible while the screen is black.
void GameScene::DrawFadeAndMenu(const SpriteHolder& holder) {
    DrawObject(holder, m_blackOverlay);
    m_inGameMenu.Render(holder);
}
