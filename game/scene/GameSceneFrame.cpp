/*
 * Runs the level scene once per frame and draws it. Update moves the clocks, the music and the
 * parts of the scene on in a fixed order and ends by choosing the cursor, and an open diary or a
 * running title card cuts it short. ChooseCursorKind does more than choose: it also starts a
 * screen's entry dialogue, advances the contact objects and moves found items on. Render then
 * paints the current screen from the background up to the panel, the dialogue and the frame, using
 * the highlights and the pulse alpha left by the update. The flag m_interactive is shared by the
 * dialogue, the locks and the cursor choice.
 */
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "game/interface/HintParticles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Cursor kinds handed to the game cursor.
constexpr int kCursorNone = -1;
constexpr int kCursorNormal = 0;
constexpr int kCursorLink = 1;
constexpr int kCursorTake = 2;
constexpr int kCursorUse = 3;
constexpr int kCursorWrongItem = 4;
constexpr int kCursorDoor = 5;
constexpr int kCursorHintChoosing = 6;
constexpr int kCursorHintPlace = 7;
constexpr int kCursorLitItem = 8;
// A link that names no kind of its own.
constexpr int kNoLinkKind = -100;
// The wait must be exceeded, not just reached: a screen first seen at 2000 starts its dialogue on
// the first frame after 2500.
constexpr int kEntryDialogDelayMs = 500;
constexpr int kContactLightPathMs = 500;

// Item states that draw in the screen's layers, and those of a found object over the panel.
bool IsDrawnState(int state) {
    return state == CScreenItem::kStateActive || state == CScreenItem::kStateTaken || state == 5 ||
           state == CScreenItem::kStateFade;
}

// Items of the screen in drawing order: each before its sub-items.
template <typename Visit> void ForEachItem(const std::vector<std::unique_ptr<CScreenItem>>& items, Visit&& visit) {
    // The recursion cannot be stopped by the visitor, so one that wants a single item has to
    // remember that it already has it, as FindLitItemAt does.
    for (const std::unique_ptr<CScreenItem>& item : items) {
        visit(*item);
        ForEachItem(item->subItems, visit);
    }
}

// A handle without an object counts as hidden, so callers may pass one that was never set.
bool IsObjectShown(const EAbstractScene& scene, int handle) {
    const EAniObject* object = scene.GetAniObject(handle);
    return object && object->IsVisible();
}

void SetVisible(EAbstractScene& scene, int handle, bool visible) {
    if (EAniObject* object = scene.GetAniObject(handle))
        object->SetVisible(visible);
}

} // namespace

// The order matters: cues and music run even under a title card, the dialogue, panel and menu even
// behind an open diary, and the cursor comes after the parts it asks about.
void GameScene::Update(std::uint32_t now) {
    m_levelCues.Update(now);
    UpdateMusic();
    m_lastUpdate = static_cast<int>(now);
    // A running title card holds the whole scene.
    if (m_levelTitle.IsRunning())
        return;
    EAbstractScene::UpdateObjects(now);
    EAbstractScene::UpdateTimers(now);
    UpdateMinigame(now);
    EQelDialogScene::UpdateDialog(now);
    InterfacePanelScene::Update(now);
    EMinigameHelpScene::UpdateHelp(now);
    // The menu animates while the game clock stands still behind it.
    if (EGame* game = GetGame())
        m_inGameMenu.Update(static_cast<std::uint32_t>(game->GetTimeMs(false)));
    // Runs before the diary check, so the gadget and its target go on moving while the diary is
    // open.
    UpdateGadget(now);
    if (DnevnikScene::IsDiaryOpen())
        return;

    UpdateFocusPulse(now);
    UpdateTakenItems(now);
    UpdateHoverTitle(now);
    m_arrow.Update(now);
    EAbstractScene::UpdateSlideGroups(now);
    UpdateHintEffects(now);
    if (m_groupState >= kGroupAppearing && m_groupState <= kGroupDone)
        UpdateGroupMode(now);
    EndFinishedHint();

    // Called even if the cursor is not animated or the menu is open, because the entry dialogue,
    // the contact objects and the found items advance inside it.
    int kind = ChooseCursorKind(now);
    SetTitleOffsetForCursor(kind);
    if (m_cursorAnimation && !m_inGameMenu.IsOpen()) {
        // The level has the last word on the kind.
        CanInteractNow(&kind);
        if (EGame* game = GetGame()) {
            game->Command(kCmdSetCursorKind, kind);
            // The use cursor plays at 12 frames a second, the door at 8 and the others at 4.
            game->Command(kCmdSetCursorFps, kind == kCursorUse ? 12 : kind == kCursorDoor ? 8 : 4);
        }
    }
    UpdateScreenAnimations(now, m_currentScreen);
    UpdateContactObjectActions(now);
    // Last, so that a screen whose finds this update completed moves on in the same frame.
    if (m_completionWithoutResult) {
        // Cleared before the work starts, so a completion reported during the rebuild is kept for
        // the next frame.
        m_completionWithoutResult = false;
        ApplyCollectStageToInventory();
        RebuildFindList(true);
    }
}

// Each later choice overrules the one before: lit item, contact object, link, item in the strip.
// The corrections that follow overrule them all, the last having the final say, so an open menu
// shows the normal cursor even where the cursor was hidden.
int GameScene::ChooseCursorKind(std::uint32_t now) {
    const EInputState& input = GlobalInputState();
    const int x = input.mouseX;
    const int y = input.mouseY;
    int kind = kCursorNormal;
    bool chosen = false;
    if (m_currentScreen) {
        if (!m_currentScreen->dialogStarted)
            PlayScreenEntryDialog(now);
        if (CScreenItem* lit = FindLitItemAt(x, y)) {
            SetVisible(*this, lit->lightObject, true);
            kind = kCursorLitItem;
            // Keeps the contact objects from claiming the pointer as well; ChooseContactCursor
            // still updates them.
            chosen = true;
        }
        kind = ChooseContactCursor(now, x, y, kind, chosen);

        if (!EQelDialogScene::IsDialogRunning() && m_interactive && m_linksEnabled) {
            // Reset on each pass, so a link loses its highlight as soon as the pointer leaves it.
            m_highlightedLink = -1;
            const PointF point{static_cast<float>(x), static_cast<float>(y)};
            for (const std::unique_ptr<CSubScreen>& link : m_currentScreen->subScreens) {
                CGameScreen* target = link->GetScreen();
                if (!target || IsLeaveScreenBlocked(target) || !CanEnterScreen(&target->id))
                    continue;
                const bool inside = std::any_of(link->regions.begin(), link->regions.end(),
                                                [&point](const LevelRect& r) { return r.Contains(point.x, point.y); });
                // The start value lies apart from the cursor kinds, so it is still there
                // afterwards if CanEnter names no kind, and the plain link cursor is used. The
                // first link that lets the player in wins.
                int linkKind = kNoLinkKind;
                if (!inside || !link->CanEnter(&GetLevelEventStore(), &point, &linkKind))
                    continue;
                m_highlightedLink = link->focus.focusObject;
                kind = linkKind == kNoLinkKind ? kCursorLink : linkKind;
                break;
            }
        }
        if (InterfacePanelScene::CanPickInventoryItemAt(x, y, IsGroupModeActive()))
            kind = kCursorTake;
        // Has no part in the cursor choice; this call is what carries the show and the flight of
        // found items forward.
        UpdateFoundItems(now);
    }

    // Corrections, in this order.
    if (m_interactive && InterfacePanelScene::GetHeldItem() && InterfacePanelScene::GetHoldFlag())
        kind = kCursorNone;
    if (EQelDialogScene::IsDialogRunning())
        kind = kCursorNormal;
    if (!m_interactive)
        kind = kCursorNormal;
    if (InterfacePanelScene::IsWordHintChoosing()) {
        // The panel numbers its own hit test's lists the other way round: 0 the paper, 3 the strip.
        const bool open = InterfacePanelScene::IsInventoryOpen();
        const bool onPlace = InterfacePanelScene::HitTestSlot(x, y, open ? 3 : 0) != -1;
        kind = onPlace ? kCursorHintPlace : kCursorHintChoosing;
    }
    if (!m_cursorVisible)
        kind = kCursorNone;
    if (m_arrow.GetHoveredDirection() != -1)
        kind = kCursorNormal;
    if (m_inGameMenu.IsOpen())
        kind = kCursorNormal;
    return kind;
}

// Returns the kind it was given unless a contact object claims the pointer. The first claim in
// contactOrder wins, and chosen tells the rest to stand back. If chosen comes in as true, the
// objects are updated and nothing is claimed.
int GameScene::ChooseContactCursor(std::uint32_t now, int x, int y, int kind, bool& chosen) {
    const EGameDialogSystem& store = GetLevelEventStore();
    CScreenItem* held = InterfacePanelScene::GetHeldItem();
    const std::u16string heldId = held ? held->id : std::u16string(kNoneId);
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    std::vector<CContactObject*> visited;
    for (const ContactTicket& ticket : m_currentScreen->contactOrder) {
        CContactObject& contact = *m_currentScreen->contactObjects.at(static_cast<std::size_t>(ticket.index));
        // Done for each contact before any test, which is why the loop skips with continue and
        // does not stop at the first hit: the objects after it would stand still.
        UpdateObject(now, contact.object);
        UpdateObject(now, contact.focusObject);
        // All highlights go off first, and the one under the pointer is switched on again below,
        // so none stays behind when the pointer moves away.
        SetVisible(*this, contact.focusObject, false);
        visited.push_back(&contact);
        if (chosen || !contact.IsAvailableInStage() || contact.actionState != CContactObject::kActionIdle ||
            !m_contactObjectsEnabled || !contact.active || m_arrow.GetHoveredDirection() != -1)
            continue;
        if (!m_cursorVisible && !AllowInteraction(false))
            continue;
        // While a dialogue runs or a taken item is still on its way, no contact object reacts to
        // the pointer.
        if (!CanInteractNow(nullptr) || EQelDialogScene::IsDialogRunning() || !m_takenItems.empty())
            continue;
        if (!m_interactive)
            continue;
        // Terms are asked only where the pointer is: the answer is the same and cheaper.
        const auto blocked = [&] {
            return std::any_of(contact.disableLists.begin(), contact.disableLists.end(),
                               [&store](const EventList& list) { return store.CheckTerms(&list); });
        };
        for (const ContactUse& use : contact.uses) {
            const auto hit = std::find_if(use.regions.begin(), use.regions.end(),
                                          [px, py](const LevelRect& region) { return region.Contains(px, py); });
            // Empty terms count as met. The region test comes first, so terms are asked only for a
            // use that the pointer touches.
            if (hit == use.regions.end() || (!use.terms.empty() && !store.CheckTerms(&use.terms)))
                continue;
            bool fitting = false;
            for (auto region = hit; region != use.regions.end(); ++region) {
                if (!region->Contains(px, py) || blocked())
                    continue;
                SetVisible(*this, contact.focusObject, true);
                for (CContactObject* before : visited) {
                    if (before != &contact)
                        SetVisible(*this, before->focusObject, false);
                }
                // Set even for a wrong item, so contacts further down the order cannot react
                // through this one. The other uses of this contact are still tried: with the key
                // in hand, a use that wants the rope gives the wrong item cursor, and a later one
                // that wants the key replaces it.
                chosen = true;
                // The contact's own cursor comes first, then the item in hand, then the door. With
                // an empty hand over a use that needs an item, none of these apply and the kind
                // stays as it came in.
                if (contact.specialCursor)
                    kind = contact.cursorKind;
                else if (held)
                    kind = held->id == use.itemId ? kCursorUse : kCursorWrongItem;
                else if (!contact.doorCursorTerms.empty() && store.CheckTerms(&contact.doorCursorTerms))
                    kind = kCursorDoor;
                else if (use.itemId == kNoneId || use.itemId.empty())
                    kind = kCursorUse;
                // An empty hand counts as kNoneId, so a use that asks for kNoneId fits it. Past
                // this point the use matches and the search in this contact ends.
                if (heldId != use.itemId)
                    continue;
                fitting = true;
                // A cursor named by the fitting use overrules even the contact's special cursor.
                if (use.cursorGiven) {
                    kind = use.cursorKind;
                } else if (use.lightParticles) {
                    if (!held)
                        kind = kCursorNormal;
                    // The particles round the region take the place of the focus object, so the
                    // two do not show together.
                    SetVisible(*this, contact.focusObject, false);
                    StartContactLight(*region, {px, py});
                }
                break;
            }
            if (fitting)
                break;
        }
    }
    return kind;
}

// Does nothing if the handle leads to no hint particles or if they already run, so calling it on
// each frame does not restart the path. A region reached while they run does not change their way.
void GameScene::StartContactLight(const LevelRect& region, PointF start) {
    auto* light = dynamic_cast<EHintParticles*>(GetParticleSystem(m_contactLight));
    if (!light || light->IsRunning())
        return;
    light->ClearCommands();
    light->AddRectPath(region.left, region.top, region.width, region.height, kContactLightPathMs);
    // One side under 100 is enough for the low rate: 80 by 300 gets 6, 150 by 120 gets 20.
    light->SetRate(region.width < 100 || region.height < 100 ? 6 : 20);
    light->StartAt(start);
}

void GameScene::UpdateMusic() {
    EGame* game = GetGame();
    if (!game)
        return;
    const bool comics = ComicsScene::IsComicsPlaying();
    const auto playLevelTrack = [game] {
        const int alternation = game->Command(kCmdToggleMusicAlternation, 0);
        // Track 0 belongs to the comics, so the level's tracks are shifted by one: an alternation
        // of 0 plays track 1.
        game->Command(kCmdPlayMusic, alternation + 1);
    };
    // The first call starts a track without asking what is playing. Later calls step in only if
    // the track does not suit the scene, so a level track that already plays is left alone.
    if (!m_musicStarted) {
        if (comics)
            game->Command(kCmdPlayMusic, 0);
        else
            playLevelTrack();
        m_musicStarted = true;
        return;
    }
    const int track = game->Command(kCmdGetMusicTrack, 0);
    if (!comics && track == 0)
        playLevelTrack();
    else if (comics && track != 0)
        game->Command(kCmdPlayMusic, 0);
}

void GameScene::UpdateFocusPulse(std::uint32_t now) {
    if (!m_focusPulseOn)
        return;
    if (m_focusPulseStart == -1) {
        // The first update after a reset only notes the start, and the alpha keeps the 0 it was
        // reset to for that frame.
        m_focusPulseStart = static_cast<int>(now);
        return;
    }
    const float t = static_cast<float>(static_cast<int>(now) - m_focusPulseStart) / 1000.0f;
    // Maps the sine from -1..1 to 0..255. It starts at 127, first peaks after about 0.31 s and
    // repeats about every 1.26 s.
    m_focusAlpha = static_cast<std::uint8_t>((std::sin(t * 5.0f) / 2.0f + 0.5f) * 255.0f);
}

// Restarts the pulse through the -1 mark, which makes the next UpdateFocusPulse take its own time
// as the start.
void GameScene::ResetFocusPulse() {
    m_focusPulseOn = true;
    m_focusPulseStart = -1;
    m_focusAlpha = 0;
}

void GameScene::UpdateGadget(std::uint32_t now) {
    m_gudget.Update(now);
    if (m_gudgetTargetItem)
        UpdateObject(now, m_gudgetTargetItem->object);
}

// Called on each frame until dialogStarted is set. The first call notes the time and, if there is
// a dialogue, takes interaction away, so the player cannot act during the delay. A screen without
// a dialogue runs through the same delay with interaction untouched.
void GameScene::PlayScreenEntryDialog(std::uint32_t now) {
    CGameScreen* screen = m_currentScreen;
    if (!screen || screen->dialogStarted)
        return;
    const int time = static_cast<int>(now);
    if (screen->dialogTimer == -1) {
        screen->dialogTimer = time;
        if (!screen->dialogId.empty())
            m_interactive = false;
        return;
    }
    if (time - screen->dialogTimer <= kEntryDialogDelayMs)
        return;
    // Set before the dialogue is started, so a dialogue that fails to start is not tried again on
    // the next frame.
    screen->dialogStarted = true;
    if (screen->dialogId.empty())
        return;
    EQelDialogScene::StartDialog(screen->dialogId, false, -1);
    // Only the dialogue's end gives interaction back: one that never ran would leave the level
    // dead.
    if (!EQelDialogScene::IsDialogRunning()) {
        m_interactive = true;
        engine::LogWarning("screen \"%s\": its entry dialogue \"%s\" does not start", Utf8FromWide(screen->id).c_str(),
                           Utf8FromWide(screen->dialogId).c_str());
    }
}

// Finds the item whose light should show under the pointer. It must lie under the point, have a
// light object and lock terms that hold, and stand on the panel's list. Sub-items are searched
// too, and nothing is found outside screen stage 1 or in the group mode.
CScreenItem* GameScene::FindLitItemAt(int x, int y) {
    if (!m_currentScreen || GetScreenStage() != 1 || IsGroupModeActive())
        return nullptr;
    const EGameDialogSystem& store = GetLevelEventStore();
    const std::vector<PanelFindListEntry>& findList = InterfacePanelScene::GetFindList();
    CScreenItem* found = nullptr;
    ForEachItem(m_currentScreen->items, [&](CScreenItem& item) {
        // The walk cannot be broken off, so once an item is found the rest are passed over, and
        // the first in drawing order wins.
        if (found || item.subKind != CScreenItem::kSubKindLighting || item.lightObject == -1 ||
            !item.ContainsPoint(static_cast<float>(x), static_cast<float>(y)))
            return;
        // Empty terms mean no light here, the opposite of a contact use, where empty terms count
        // as met.
        if (item.lockTerms.empty() || !store.CheckTerms(&item.lockTerms))
            return;
        // Compares addresses, not ids, so another item with the same id on the list does not light
        // this one.
        const bool listed = std::any_of(findList.begin(), findList.end(),
                                        [&item](const PanelFindListEntry& entry) { return entry.item == &item; });
        if (listed)
            found = &item;
    });
    return found;
}

// Only the timers and the black overlay move on here; the rest of Update has no part in it.
void GameScene::OnComicsUpdate(std::uint32_t now) {
    EAbstractScene::UpdateTimers(now);
    UpdateObject(now, m_blackOverlay);
}

// ---- Drawing ----

void GameScene::Render(const SpriteHolder& holder) {
    if (!m_currentScreen)
        return;
    // The diary takes the place of the whole scene, and the frame is still drawn round it.
    if (DnevnikScene::IsDiaryOpen()) {
        DnevnikScene::Render(holder);
        InterfacePanelScene::RenderScreenFrame(holder);
        return;
    }
    // An open puzzle may draw the whole frame itself.
    if (DrawMinigame(holder))
        return;

    // From here on each call paints over the ones before it, so moving a line changes what covers
    // what.
    DrawBeforeScreen(holder);
    DrawObject(holder, m_currentScreen->background);
    DrawScreenAnimations(holder, CGameAnimationObject::kDrawBack);
    DrawOverBackground(holder);
    DrawFindItemsLayer(holder, CScreenItem::kDrawBack);
    DrawContactObjectsLayer(holder, CContactObject::kDrawDefault);
    DrawFindItemsLayer(holder, CScreenItem::kDrawNormal);
    DrawKeyItemsLayer(holder, CScreenItem::kDrawBack);
    if (EAniObject* link = GetAniObject(m_highlightedLink)) {
        // The link and the contact highlights share m_focusAlpha, so they pulse in step.
        link->SetAlpha(m_focusAlpha);
        DrawObject(holder, m_highlightedLink);
    }
    DrawContactObjectsLayer(holder, CContactObject::kDrawFront);
    DrawScreenAnimations(holder, CGameAnimationObject::kDrawFront);
    DrawKeyItemsLayer(holder, CScreenItem::kDrawNormal);
    DrawKeyItemsLayer(holder, CScreenItem::kDrawFront);
    DrawFindItemsLayer(holder, CScreenItem::kDrawFront);
    DrawContactObjectsLayer(holder, CContactObject::kDrawSuperFront);
    DrawScreenTexts(holder, &m_currentScreen->texts);
    DrawOverScreen(holder);
    DrawKeyItemsLayer(holder, CScreenItem::kDrawBeforeInterfaceFront);
    DrawFindItemsLayer(holder, CScreenItem::kDrawBeforeInterfaceFront);
    m_arrow.Render(holder);
    if (m_gudget.IsEnabled()) {
        DrawKeyItemsLayer(holder, CScreenItem::kDrawOnlyGudget);
        DrawFindItemsLayer(holder, CScreenItem::kDrawOnlyGudget);
    }
    DrawBeforeGudget(holder);
    m_gudget.Render(holder);
    DrawBeforePanel(holder);
    InterfacePanelScene::Render(holder);
    // Drawn after the panel, so finds on their way to the paper pass over it and not behind.
    DrawTakenFindItems(holder);
    if (m_groupState >= kGroupAppearing && m_groupState <= kGroupDone)
        DrawGroupCounter(holder);
    DrawOverPanel(holder);
    const EInputState& input = GlobalInputState();
    DrawCursorItem(holder, input.mouseX, input.mouseY, false);
    DrawTakenItems(holder);
    if (m_currentScreen->parentScreen)
        InterfacePanelScene::RenderBackButton(holder);
    DrawHintLayer(holder);
    DrawBeforeDialog(holder);
    EQelDialogScene::Render(holder);
    DrawPanelItemTitle(holder);
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
}

void GameScene::DrawScreenAnimations(const SpriteHolder& holder, int layer) {
    if (!m_currentScreen)
        return;
    for (const CGameAnimationObject& animation : m_currentScreen->animations) {
        if (animation.drawMode == layer)
            DrawObject(holder, animation.object);
    }
}

void GameScene::DrawFindItemsLayer(const SpriteHolder& holder, int layer) {
    DrawItemsOfLayer(holder, CScreenItem::kKindObject, layer);
}

void GameScene::DrawKeyItemsLayer(const SpriteHolder& holder, int layer) {
    DrawItemsOfLayer(holder, CScreenItem::kKindItem, layer);
}

// The two kinds follow different rules. A find item needs a drawn state and the consent of
// IsItemDrawn. A key item is drawn in any state but not active and collected, and its light object
// follows directly over it.
void GameScene::DrawItemsOfLayer(const SpriteHolder& holder, int kind, int layer) {
    if (!m_currentScreen)
        return;
    ForEachItem(m_currentScreen->items, [&](CScreenItem& item) {
        if (item.kind != kind || item.drawMode != layer || !IsObjectShown(*this, item.object))
            return;
        if (kind == CScreenItem::kKindObject) {
            if (IsDrawnState(item.state) && IsItemDrawn(&item))
                DrawObject(holder, item.object);
            return;
        }
        if (item.state == CScreenItem::kStateNotActive || item.state == CScreenItem::kStateCollected)
            return;
        // Past its first stage a taken key item draws over the panel instead.
        if (const TakenItemEntry* entry = FindTakenEntry(&item); entry && entry->stage > TakenItemEntry::kStageFade)
            return;
        DrawObject(holder, item.object);
        DrawObject(holder, item.lightObject);
    });
}

// Draws in three passes so that highlights stack correctly: back ones lie under all objects of the
// layer, inside ones directly over their own object, and default ones over the whole layer. For A
// and B with default focus the order is A, B, focus of A, focus of B.
void GameScene::DrawContactObjectsLayer(const SpriteHolder& holder, int layer) {
    if (!m_currentScreen)
        return;
    std::vector<CContactObject*> layerObjects;
    for (const ContactTicket& ticket : m_currentScreen->renderOrder) {
        CContactObject* contact = m_currentScreen->contactObjects.at(static_cast<std::size_t>(ticket.index)).get();
        // Contacts without an animated object drop out here together with their highlight.
        // DrawContactObject relies on this, as it uses the object without a check.
        if (contact->drawMode == layer && GetAniObject(contact->object))
            layerObjects.push_back(contact);
    }
    const auto drawFocus = [&](const CContactObject& contact) {
        if (EAniObject* focus = GetAniObject(contact.focusObject)) {
            focus->SetAlpha(m_focusAlpha);
            DrawObject(holder, contact.focusObject);
        }
    };
    for (CContactObject* contact : layerObjects) {
        if (contact->focusMode == CContactObject::kFocusBack)
            drawFocus(*contact);
    }
    for (CContactObject* contact : layerObjects) {
        OnBeforeDrawContactObject(holder, &contact->id);
        DrawContactObject(holder, *contact);
        OnAfterDrawContactObject(holder, &contact->id);
        if (contact->focusMode == CContactObject::kFocusInside)
            drawFocus(*contact);
    }
    for (CContactObject* contact : layerObjects) {
        if (contact->focusMode == CContactObject::kFocusDefault)
            drawFocus(*contact);
    }
}

// Usually draws the object as it is. Only a delayed change to a different animation is blended,
// which means drawing the same object twice at two places with two alphas.
void GameScene::DrawContactObject(const SpriteHolder& holder, CContactObject& contact) {
    EAniObject* object = GetAniObject(contact.object);
    if (contact.actionState == CContactObject::kActionHold) {
        DrawObject(holder, contact.object);
        OnDrawContactObjectLayer(holder, &contact.id);
        return;
    }
    if (contact.actionState != CContactObject::kActionDelayedAnimation ||
        contact.current.animation == contact.target.animation) {
        DrawObject(holder, contact.object);
        return;
    }
    // The old animation fades out where it stood while the new one fades in at its place.
    const float p = std::clamp(contact.progress, 0.0f, 1.0f);
    // Saved because the object itself is moved and faded for both drawings, and put back
    // afterwards so that the update finds it unchanged.
    const PointF position = object->GetPosition();
    const std::uint8_t alpha = object->GetAlpha();
    // The two alphas share 255 between them: a progress of 0.25 gives the old animation 191 and
    // the new one 63. The clamp on the progress keeps the result within the range of a byte.
    const auto scaled = [](float f) { return static_cast<std::uint8_t>(f * 255.0f); };
    object->SetPositionVector(contact.current.position);
    object->SetAlpha(scaled(1.0f - p));
    // If the object still plays the old animation, its current frame is drawn; otherwise the first
    // frame of the old animation stands for it.
    if (object->GetCurrentAnimation() == contact.current.animation)
        DrawObject(holder, contact.object);
    else
        object->DrawAnimationFrame(holder, contact.current.animation, 0);
    object->SetPositionVector(contact.target.position);
    object->SetAlpha(scaled(p));
    object->DrawAnimationFrame(holder, contact.target.animation, 0);
    object->SetPositionVector(position);
    object->SetAlpha(alpha);
    // Active items linked to the new state fade in together with it. Their alpha is set while
    // drawing, so it takes effect in the item layers that come later in the frame.
    for (CScreenItem* item : contact.target.linkedItems) {
        if (item && item->state == CScreenItem::kStateActive)
            SetObjectParam(item->object, kObjAlpha, scaled(p), 0);
    }
}

void GameScene::RenderUnder(const SpriteHolder& holder) {
    EQelDialogScene::DrawHeroine(holder);
}

void GameScene::OnSpareButton() {
    m_interactive = false;
}

void GameScene::SetSceneLocked(bool locked) {
    // A single flag and not a count: one unlock lifts each earlier lock, including the one
    // PlayScreenEntryDialog sets while it waits.
    m_interactive = !locked;
}

void GameScene::OnUnreadPages() {
    InterfacePanelScene::StartDiaryHighlight();
}

bool GameScene::IsDiaryHighlighted() {
    return InterfacePanelScene::IsDiaryHighlighted();
}

void GameScene::RenderOverlay(const SpriteHolder& holder) {
    InterfacePanelScene::RenderScreenFrame(holder);
}

void GameScene::OnComicsStart(std::u16string) {
    // A diary and a comics are never open together: the comics takes the screen, and no diary
    // opens while it plays.
    if (DnevnikScene::IsDiaryOpen()) {
        SetDiaryShown(false);
        // Closing hands the side panel its buttons back; a panel out of use takes no presses.
        if (!m_minigamePanelShown)
            EMinigameHelpScene::SetButtonsEnabled(false);
    }
    // Runs whether or not a diary was open, so the level's cues do not sound on under the comics.
    m_levelCues.FadeOutAll();
}

void GameScene::UpdateMinigame(std::uint32_t now) {
    // Update calls this before it stops for an open diary, so the diary's own update still gets
    // its turn.
    DnevnikScene::Update(now);
}

void GameScene::OnTimer(int index) {
    // The index goes to all four handlers in turn and none of them can claim it, so an index known
    // to two of them would take effect in both.
    InterfacePanelScene::OnTimer(index);
    EQelDialogScene::OnTimer(index);
    OnFadeTimer(index);
    OnClickPenaltyTimer(index);
}
