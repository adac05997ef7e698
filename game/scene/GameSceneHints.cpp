// Hints: what the word-hint button shows, the ten hint particles that show it, the hint's
// follow-up on a screen change, and the scene's other effects (the found-object and item
// effects, the idle sparkle over light regions, the contact-object light).
#include "game/scene/GameScene.h"

#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "game/interface/HintParticles.h"
#include "game/scene/TakenItemEntry.h"

#include <cmath>
#include <utility>

namespace {

using engine::TruncToInt;

constexpr int kHintOrbitMs = 3000;
// The three particles of an orbit start a third of a turn apart.
constexpr float kOrbitStep = 2.094395f;
constexpr int kIdleSparkleMs = 500;

constexpr const char16_t* kNoHintWord = u"id_dlg_no_hint_word";
constexpr const char16_t* kNoHintItem = u"id_dlg_no_hint_item";
constexpr const char16_t* kNoHintItemOnPaper = u"id_dlg_no_hint_item1";

// Answers of the find hint and of the choices.
constexpr int kNothingToHint = 0;
constexpr int kChooseEntry = 1;
constexpr int kChooseItem = 2;
constexpr int kHintShown = 3;
// The same number as kChooseItem, but an answer of another set: OnFindEntryChosen and
// OnInventoryItemChosen return this one, and RequestFindHint turns it into kHintShown before
// passing it on.
constexpr int kChoiceShown = 2;

PointF RectCentre(const LevelRect& rect) {
    return {static_cast<float>(rect.left) + static_cast<float>(rect.width) / 2.0f,
            static_cast<float>(rect.top) + static_cast<float>(rect.height) / 2.0f};
}

// Where a hint leads out of the current screen to the one an item was reached through: the
// link's point, else the parent's; none at the top without a link.
bool PointThrough(const CGameScreen& screen, const CSubScreen* link, PointF& point) {
    // A link wins over the parent. When neither exists the point is left unset, so it may be read
    // only after an answer of true.
    if (link) {
        point = link->hintEnterPosition;
        return true;
    }
    if (screen.parentScreen) {
        point = screen.parentScreen->hint.enterPosition;
        return true;
    }
    return false;
}

// The list must not be empty, since its size is the divisor. The result refers into the list, so
// callers copy it or use it while the list lives. The cast to an unsigned type keeps the index in
// range even for a negative random number.
template <typename T> const T& PickAtRandom(const std::vector<T>& candidates) {
    return candidates[static_cast<std::size_t>(RandomInt()) % candidates.size()];
}

} // namespace

// ---- Showing ----

void GameScene::OrbitHint(int first, PointF point) {
    // The second test cuts an orbit short at the end of the particle list: with ten particles,
    // first = 9 sets up particle 9 alone.
    for (int k = 0; k < 3 && first + k < kHintParticleCount; ++k) {
        auto* particle = dynamic_cast<EHintParticles*>(GetAniObject(GetHintParticlesId(first + k)));
        if (!particle)
            continue;
        // The particle may still hold the path of an earlier hint, so its commands are cleared
        // before the orbit is added. The third argument from the end is one turn count or flag
        // shared by the three; the start angles are 0, about 2.09 and about 4.19 radians.
        particle->ClearCommands();
        particle->AddOrbit(point.x, point.y, kHintOrbitMs, 1, static_cast<float>(k) * kOrbitStep);
        particle->StartAt(point);
    }
}

// Both ends are included, so 3 to 6 stops four particles. Their commands are kept, unlike in
// StopHint.
void GameScene::StopHintParticles(int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (ParticleSystem2d* particle = GetParticleSystem(GetHintParticlesId(i)))
            particle->StopEmitting(false);
    }
}

// Modes differ in how many points they need and which particles they use. An empty list is refused
// before the sound, the button or the stored mode changes, so a hint already showing is left as it
// was.
bool GameScene::ShowHint(int mode, const std::vector<PointF>& points, int) {
    if (points.empty())
        return false;
    InterfacePanelScene::ResetWordHintButton();
    m_levelCues.Play(kCueHint);
    // Mode 5 is stored as 4 so that RefreshHintForScreen renews it on the next screen. The switch
    // below still goes by the mode passed in, because 5 orbits one point while 4 needs two.
    m_hintMode = mode == 5 ? 4 : mode;
    switch (mode) {
    case 0:
        m_hintPoint = points.front();
        OrbitHint(0, points.front());
        // An earlier two-point hint may have left its second orbit (3 to 5) and its flyer (6)
        // running; a single point uses 0 to 2.
        StopHintParticles(3, 6);
        return true;
    case 1:
        // Three particles a point while they last: the fourth point gets the last one alone.
        for (std::size_t i = 0; i < points.size() && static_cast<int>(i) * 3 < kHintParticleCount; ++i)
            OrbitHint(static_cast<int>(i) * 3, points[i]);
        return true;
    case 2:
    case 4:
    case 7: {
        // Mode 2 takes exactly two points. Modes 4 and 7 accept more, but use the first two.
        if (mode == 2 ? points.size() != 2 : points.size() < 2)
            return false;
        // Particles 0 to 2 circle the start, 3 to 5 circle the goal, and 6 flies from one to the
        // other.
        OrbitHint(0, points[0]);
        OrbitHint(3, points[1]);
        if (auto* flyer = dynamic_cast<EHintParticles*>(GetAniObject(GetHintParticlesId(6)))) {
            const float distance = std::hypot(points[1].x - points[0].x, points[1].y - points[0].y);
            flyer->ClearCommands();
            // The last argument grows with the distance, 300 for each 100 units, so the pace is
            // the same for near and far goals. From (100, 100) to (400, 500) the distance is 500
            // and the argument 1500.
            flyer->AddMoveTo(points[1].x, points[1].y,
                             static_cast<std::uint32_t>(TruncToInt(distance / 100.0f * 300.0f)));
            flyer->StartAt(points[0]);
        }
        return true;
    }
    case 5:
    case 6:
        OrbitHint(0, points.front());
        return true;
    // No particles here: this mode has just the sound, the button reset and the stored mode.
    case 3:
        return true;
    default:
        return false;
    }
}

// Besides the particles this forgets the entry and the item the hint was about. Code that wants
// them remembered must set them after this call, as RequestFindHint's followers do.
void GameScene::StopHint(bool kill) {
    for (int i = 0; i < kHintParticleCount; ++i) {
        if (auto* particle = dynamic_cast<EHintParticles*>(GetAniObject(GetHintParticlesId(i)))) {
            particle->StopEmitting(kill);
            particle->ClearCommands();
        }
    }
    m_hintMode = kNoHint;
    m_hintEntry = nullptr;
    m_hintItem = nullptr;
}

// Particle 0 stands for the whole hint, since each mode with particles starts an orbit at it. The
// hint ends once that particle has stopped and its last live sprites are gone; the mode test keeps
// StopHint from running again on every later call.
void GameScene::EndFinishedHint() {
    const ParticleSystem2d* first = GetParticleSystem(GetHintParticlesId(0));
    if (first && !first->IsRunning() && first->GetLiveCount() == 0 && m_hintMode != kNoHint)
        StopHint(false);
}

// The subject may be null if the caller wants just the mode. The inventory item comes before the
// find entry when both are set.
int GameScene::GetHintState(CScreenItem** subject) const {
    if (subject)
        *subject = m_hintItem ? m_hintItem : m_hintEntry;
    return m_hintMode;
}

// The place is written even when the item is null or has no slot: it is then whatever the panel
// gives for slot -1. The answer tells the two cases apart.
bool GameScene::GetInventoryPlace(CScreenItem* item, PointF& place) {
    const int slot = item ? InterfacePanelScene::FindItemSlot(item, kListInventory, true) : -1;
    place = InterfacePanelScene::GetSlotPosition(kListInventory, true, slot);
    return slot != -1;
}

// ---- The word-hint button ----

int GameScene::CountTakenKeyItems(const CGameScreen* screen) {
    // Counts the whole tree below the screen by calling itself for each link; a link without a
    // screen adds 0. The links must not form a circle, or the count would not end. A key item
    // counts as taken once it is no longer enabled.
    if (!screen)
        return 0;
    int count = 0;
    for (const std::unique_ptr<CScreenItem>& item : screen->items)
        count += item->kind == CScreenItem::kKindItem && !item->enabled ? 1 : 0;
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        count += CountTakenKeyItems(link->GetScreen());
    return count;
}

// The old hint is stopped first, also when no new one can be shown. The answer says whether a hint
// is up, nothing can be hinted, or an entry or item must be chosen first.
int GameScene::RequestFindHint(int) {
    StopHint(false);
    const bool group = IsGroupModeActive();
    if (!InterfacePanelScene::IsInventoryOpen() || group) {
        // A running group collection skips this check, as its hints come from the group's own
        // items and not from the list.
        if (InterfacePanelScene::CountVisibleFindListEntries() == 0 && !group) {
            EQelDialogScene::StartDialog(kNoHintWord, false);
            return kNothingToHint;
        }
        return group ? RequestGroupHint() : kChooseEntry;
    }
    if (InterfacePanelScene::GetInventory().empty() && m_currentScreen) {
        // Every key item of this part of the level taken: the level may still have a word.
        CGameScreen* top = m_currentScreen->parentScreen ? m_currentScreen->parentScreen : m_currentScreen;
        if (CountTakenKeyItems(top) == CountKeyItemsTotal()) {
            // The level answers 0 for no hint, which brings up the dialog, 1 for nothing to show
            // without a dialog, and 2 for a hint on screen. Other answers go on to the general
            // search below.
            switch (ShowLevelHint(nullptr)) {
            case 0:
                EQelDialogScene::StartDialog(kNoHintItem, false);
                return kNothingToHint;
            case 1:
                return kNothingToHint;
            case 2:
                return kHintShown;
            default:
                break;
            }
        }
    }
    if (!InterfacePanelScene::GetInventory().empty())
        return kChooseItem;
    // The inventory is empty here, so a null item asks for anything that can be taken. The point
    // is not read on that path, so zeros will do.
    const int answer = OnInventoryItemChosen(nullptr, {0.0f, 0.0f});
    if (answer == 0) {
        EQelDialogScene::StartDialog(kNoHintItem, false);
        return kNothingToHint;
    }
    return answer == kChoiceShown ? kHintShown : kChooseItem;
}

// Looks in turn at the level's own hint, the group items on this screen, those up the tree and
// those below. The first of these that has something decides, and chance picks among its items.
int GameScene::RequestGroupHint() {
    CScreenItem* levelEntry = nullptr;
    PointF point;
    if (GetGroupModeHint(&levelEntry, &point)) {
        ShowHint(5, {point});
        // Set after ShowHint, so that RefreshHintForScreen, which finds this hint stored as mode
        // 4, can search for the same entry from the next screen.
        m_hintEntry = levelEntry;
        return kHintShown;
    }
    if (!m_currentScreen)
        return kChooseEntry;
    CGameScreen& screen = *m_currentScreen;
    const NamedEventStore* store = &GetLevelEventStore();

    std::vector<CScreenItem*> here;
    for (const std::u16string& id : m_groupItemIds) {
        CScreenItem* item = screen.FindItem(id, 0, nullptr);
        if (!item)
            continue;
        // With the gadget only its target counts.
        if (m_gudget.IsEnabled()) {
            // If the target is not on this screen, the list stays empty and the search goes on to
            // the other screens.
            if (item != m_gudgetTargetItem)
                continue;
            here.assign(1, item);
            break;
        }
        here.push_back(item);
    }
    if (!here.empty()) {
        CScreenItem* item = PickAtRandom(here);
        ShowHint(0, {item->GetHintPosition(store)});
        m_hintEntry = item;
        return kHintShown;
    }

    // Up the tree comes before below. Going up, an item without a link is accepted too, because
    // PointThrough can then fall back on the parent's point.
    for (const int mode : {2, 1}) {
        std::vector<std::pair<CScreenItem*, CSubScreen*>> reached;
        for (const std::u16string& id : m_groupItemIds) {
            CSubScreen* link = nullptr;
            CScreenItem* item = screen.FindItem(id, mode, &link);
            // Below this screen only what a link leads to counts.
            if (item && (mode == 2 || link))
                reached.emplace_back(item, link);
        }
        // Items of the two directions are not mixed: those below are looked for when nothing was
        // found above.
        if (reached.empty())
            continue;
        const auto [item, link] = PickAtRandom(reached);
        std::vector<PointF> points;
        if (PointF through; PointThrough(screen, link, through))
            points.push_back(through);
        ShowHint(5, points);
        m_hintEntry = item;
        return kHintShown;
    }
    return kChooseEntry;
}

// Answers 0 when there is nothing to show, the level's own answer if it gives one, and otherwise
// kChoiceShown. RefreshHintForScreen calls it again with the remembered entry, so it must work
// from whatever screen is current.
int GameScene::OnFindEntryChosen(CScreenItem* entry) {
    if (!entry)
        return 0;
    m_hintEntry = entry;
    if (const int answer = ShowLevelItemHint(entry); answer != 0)
        return answer;
    if (!m_currentScreen)
        return 0;
    CGameScreen& screen = *m_currentScreen;
    const NamedEventStore* store = &GetLevelEventStore();
    // The gadget's target takes the place of the chosen entry in the search, while the place on
    // the paper below still belongs to the entry.
    const std::u16string& wanted = m_gudgetTargetItem ? m_gudgetTargetItem->id : entry->id;
    const bool group = IsGroupModeActive();
    const PointF paperPlace = InterfacePanelScene::GetSlotPosition(
        kListFind, true, InterfacePanelScene::FindItemSlot(entry, kListFind, true));

    if (CScreenItem* item = screen.FindItem(wanted, 0, nullptr)) {
        ShowHint(0, {item->GetHintPosition(store)});
        return kChoiceShown;
    }
    // The links are tried one by one to learn which of them is the next step. However deep the
    // item lies, the hint points at this screen's own link, so the deeper link is not used.
    for (const std::unique_ptr<CSubScreen>& link : screen.subScreens) {
        CGameScreen* below = link->GetScreen();
        CSubScreen* deeper = nullptr;
        if (!below || !below->FindItem(wanted, 1, &deeper))
            continue;
        // In a group the goal alone is circled (mode 6); otherwise a particle also flies there
        // from the entry's place on the paper (mode 4). RefreshHintForScreen renews both.
        if (group)
            ShowHint(6, {link->hintEnterPosition});
        else
            ShowHint(4, {paperPlace, link->hintEnterPosition});
        return kChoiceShown;
    }
    if (CGameScreen* parent = screen.parentScreen) {
        CSubScreen* link = nullptr;
        // The search starts at the parent, but the point shown is the way back to it, whichever
        // link the item was found through.
        if (parent->FindItem(wanted, 2, &link)) {
            if (group)
                ShowHint(6, {parent->hint.enterPosition});
            else
                ShowHint(4, {paperPlace, parent->hint.enterPosition});
            return kChoiceShown;
        }
    }
    return 0;
}

// The level is asked first, and a nonzero answer from it ends the search. A null item means that
// no item was chosen and looks for something to take; a real item is tried as an ingredient, then
// for where it is used.
int GameScene::OnInventoryItemChosen(CScreenItem* item, PointF point) {
    const NamedEventStore* store = &GetLevelEventStore();
    if (m_currentScreen)
        m_currentScreen->lockStore = store;
    m_hintItem = item;
    if (const int answer = ShowLevelHint(item); answer != 0)
        return answer;
    // Without a screen there is nothing to search. For a null item the level may still name one
    // itself, through the pointer to the remembered item.
    if (!m_currentScreen)
        return item ? 0 : ShowLevelUseHint(&m_hintItem);
    CGameScreen& screen = *m_currentScreen;

    if (!item) {
        // Anything the hand could take, here first, then up the tree, then below.
        if (CScreenItem* here = screen.FindItem(CGameScreen::kRandomItemId, 0, nullptr)) {
            ShowHint(0, {here->GetHintPosition(store)});
            return kChoiceShown;
        }
        for (const int mode : {2, 1}) {
            CSubScreen* link = nullptr;
            if (!screen.FindItem(CGameScreen::kRandomItemId, mode, &link) || (mode == 1 && !link))
                continue;
            std::vector<PointF> points;
            if (PointF through; PointThrough(screen, link, through))
                points.push_back(through);
            // Mode 6 makes the hint follow the player: on the next screen RefreshHintForScreen
            // repeats the search, still with no item, and once the thing is on the current screen
            // it gets the plain mode 0 hint.
            ShowHint(6, points);
            return kChoiceShown;
        }
        return ShowLevelUseHint(&m_hintItem);
    }

    PointF place;
    GetInventoryPlace(item, place);

    // An ingredient of a recipe not built yet: its partners.
    bool ingredient = false;
    // First pass: a recipe counts if each of its ingredients has an inventory slot, and all the
    // slots are then circled at once. With three ingredients and the second missing, the loop
    // stops with one place; 1 is not 3, so the next recipe is tried.
    for (const BuiltUpItemRecipe& recipe : m_level.recipes) {
        if (recipe.built)
            continue;
        for (const RecipeIngredient& own : recipe.ingredients) {
            if (own.itemId != item->id)
                continue;
            ingredient = true;
            std::vector<PointF> places;
            for (const RecipeIngredient& each : recipe.ingredients) {
                PointF at;
                if (!GetInventoryPlace(FindItem(each.itemId, CScreenItem::kKindItem, false), at))
                    break;
                places.push_back(at);
            }
            if (places.size() == recipe.ingredients.size()) {
                ShowHint(1, places);
                return kChoiceShown;
            }
        }
    }
    // Second pass, when no recipe is complete: one partner is looked for here, below and up the
    // tree, and the first one found is shown.
    if (ingredient) {
        for (const BuiltUpItemRecipe& recipe : m_level.recipes) {
            if (recipe.built || recipe.ingredients.empty())
                continue;
            for (const RecipeIngredient& own : recipe.ingredients) {
                if (own.itemId != item->id)
                    continue;
                // The first ingredient is paired with the second, each other one with the first.
                // For a recipe of a, b and c, a leads to b, while b and c lead to a. A recipe with
                // a single ingredient has no partner and is skipped.
                const bool first = recipe.ingredients.front().itemId == item->id;
                if (first && recipe.ingredients.size() < 2)
                    continue;
                CScreenItem* partner =
                    FindItem(recipe.ingredients[first ? 1 : 0].itemId, CScreenItem::kKindItem, false);
                if (!partner)
                    continue;
                if (CScreenItem* here = screen.FindItem(partner->id, 0, nullptr)) {
                    // The flight runs from the partner in the scene to the item's slot. The two
                    // hints below run the other way, from the slot to the way out of the screen.
                    ShowHint(2, {RectCentre(here->takeRegion), place});
                    return kChoiceShown;
                }
                CSubScreen* link = nullptr;
                if (screen.FindItem(partner->id, 1, &link) && link) {
                    ShowHint(4, {place, link->hintEnterPosition});
                    return kChoiceShown;
                }
                if (CGameScreen* parent = screen.parentScreen) {
                    link = nullptr;
                    if (parent->FindItem(partner->id, 2, &link)) {
                        ShowHint(4, {place, parent->hint.enterPosition});
                        return kChoiceShown;
                    }
                }
            }
        }
        // An ingredient of an unbuilt recipe stops here: where the item itself is used is not
        // searched until its recipes are built.
        return 0;
    }

    // Where the item is used: here, below, then up the tree.
    if (CContactObject* contact = screen.FindUseTarget(store, item, 0, nullptr)) {
        // This flight starts at the point the caller passed, while the hints that lead to other
        // screens start at the item's slot.
        ShowHint(2, {point, contact->GetUsePosition(store, true, false, item->id)});
        return kChoiceShown;
    }
    CSubScreen* link = nullptr;
    if (screen.FindUseTarget(store, item, 1, &link) && link) {
        ShowHint(4, {place, link->hintEnterPosition});
        return kChoiceShown;
    }
    if (CGameScreen* parent = screen.parentScreen) {
        link = nullptr;
        if (parent->FindUseTarget(store, item, 2, &link)) {
            ShowHint(4, {place, parent->hint.enterPosition});
            return kChoiceShown;
        }
    }
    if (item->state == CScreenItem::kStateActive) {
        ShowHint(1, {item->GetHintPosition(store)});
        return kChoiceShown;
    }
    return ShowLevelHint(item);
}

// Pairs each inventory item that has a slot with the places on this screen where it is used, and
// shows one pair by chance. Other screens are not searched. Answers 1 if a hint was shown, else 0.
int GameScene::RequestItemHint(int) {
    const bool open = InterfacePanelScene::IsInventoryOpen();
    if (open && InterfacePanelScene::GetInventory().empty()) {
        EQelDialogScene::StartDialog(kNoHintItem, false);
        return 0;
    }
    if (!open && InterfacePanelScene::CountVisibleFindListEntries() == 0) {
        EQelDialogScene::StartDialog(kNoHintItemOnPaper, false);
        return 0;
    }
    if (!m_currentScreen)
        return 0;
    const NamedEventStore* store = &GetLevelEventStore();
    std::vector<std::pair<PointF, PointF>> pairs;
    for (const PanelInventoryEntry& entry : InterfacePanelScene::GetInventory()) {
        PointF place;
        if (!entry.item || !GetInventoryPlace(entry.item, place))
            continue;
        for (const std::unique_ptr<CContactObject>& contact : m_currentScreen->contactObjects) {
            for (const ContactUse& use : contact->uses) {
                if (use.itemId != entry.item->id)
                    continue;
                // Where the object is used now, else where this use is.
                const ContactUse* shown = &use;
                // The first use whose terms hold is the one shown, even if it takes another item.
                // If the item belongs to the third use while the first one's terms hold, the first
                // one's region is pointed at.
                for (const ContactUse& other : contact->uses) {
                    if (store->CheckTerms(&other.terms)) {
                        shown = &other;
                        break;
                    }
                }
                // A use without regions has no point to show, so the item's own use is tried
                // instead, and the pair is dropped if that has none either.
                if (shown->regions.empty())
                    shown = &use;
                if (!shown->regions.empty())
                    pairs.emplace_back(place, RectCentre(shown->regions.front()));
            }
        }
    }
    // Must come before the pick, which divides by the number of pairs. A contact object with
    // several uses for one item adds several pairs and so is picked more often.
    if (pairs.empty())
        return 0;
    const auto [from, to] = PickAtRandom(pairs);
    ShowHint(2, {from, to});
    return 1;
}

// Hints that lead through screens are worked out again from the current one; mode 5 is among them
// because it is stored as 4.
void GameScene::RefreshHintForScreen() {
    if (m_hintMode == 4 || m_hintMode == 6 || m_hintMode == 7) {
        // The same test as in RequestFindHint, so the hint is renewed by the chooser of the list
        // it came from: the find list or group, or else the inventory.
        if (!InterfacePanelScene::IsInventoryOpen() || IsGroupModeActive()) {
            OnFindEntryChosen(m_hintEntry);
        } else {
            // The remembered item may be null, after a search for anything to take. The place is
            // then that of slot -1, which the null path does not read.
            PointF place;
            GetInventoryPlace(m_hintItem, place);
            OnInventoryItemChosen(m_hintItem, place);
        }
        return;
    }
    // Other hints point at something on one screen and are killed at once when it changes, except
    // while the word-hint button is charging.
    if (!InterfacePanelScene::IsWordHintCharging())
        StopHint(true);
}

// ---- Effects ----

int GameScene::TrailOf(const TakenItemEntry& entry) const {
    // A place outside the trail list gives -1, which is passed on as the object id by both the
    // update and the drawing.
    return entry.place >= 0 && entry.place < kHintParticleCount ? m_itemTrails[static_cast<std::size_t>(entry.place)]
                                                                : -1;
}

void GameScene::UpdateHintEffects(std::uint32_t now) {
    UpdateObject(now, m_objectEffect);
    UpdateTakeInstructionWait(now);
    UpdateObject(now, m_focusEffect);
    // Runs after the focus effect's own update, so a start or a new position set here is taken up
    // by that effect's next update.
    UpdateIdleSparkle(now);
    UpdateObject(now, m_itemEffect);
    UpdateItemParticleFlight(now);
    for (const std::unique_ptr<TakenItemEntry>& entry : m_takenItems)
        UpdateObject(now, TrailOf(*entry));
    for (const int particle : m_hintParticles)
        UpdateObject(now, particle);
    UpdateObject(now, m_contactLight);
    UpdateClickPenalty(now);
}

bool GameScene::IsObjectEffectRunning() const {
    const ParticleSystem2d* effect = GetParticleSystem(m_objectEffect);
    return effect && effect->IsRunning();
}

void GameScene::UpdateIdleSparkle(std::uint32_t now) {
    // -1 means that no wait is running; the first update after a reset starts it.
    if (m_idleSparkleStart == -1)
        m_idleSparkleStart = static_cast<int>(now);
    ParticleSystem2d* focus = GetParticleSystem(m_focusEffect);
    // The difference is taken in 64 bits, so it cannot wrap as an unsigned one would. While the
    // sparkle is disabled the wait is not restarted here, so it may already be over when the
    // sparkle is enabled.
    if (static_cast<std::int64_t>(now) - m_idleSparkleStart > kIdleSparkleWaitMs && m_idleSparkleEnabled) {
        // Not while the find list of the collect screen still runs.
        if (GetScreenStage() != 0 && m_currentScreen && !m_currentScreen->hint.lightRegions.empty()) {
            const std::vector<LevelRect>& regions = m_currentScreen->hint.lightRegions;
            m_idleSparkleRect = regions[static_cast<std::size_t>(RandomInt()) % regions.size()];
            if (focus)
                focus->Start(kIdleSparkleMs);
        }
        // Restarted even if no region could be lit, so the next try comes a full wait later and
        // not on the next frame.
        m_idleSparkleStart = static_cast<int>(now);
    }
    // While the effect runs it jumps to a new random point on each update, which scatters it over
    // the region. The size tests keep the remainders from dividing by zero. A region at left 200
    // with width 50 gives positions from 200 to 249.
    if (focus && focus->IsRunning() && m_idleSparkleRect.width > 0 && m_idleSparkleRect.height > 0) {
        const int dx = RandomInt() % m_idleSparkleRect.width;
        const int dy = RandomInt() % m_idleSparkleRect.height;
        focus->SetPosition(static_cast<float>(m_idleSparkleRect.left + dx),
                           static_cast<float>(m_idleSparkleRect.top + dy));
    }
}

// Stops the sparkle and makes the next update begin a new wait; whether it is enabled stays as it
// was.
void GameScene::ResetIdleSparkle() {
    if (ParticleSystem2d* focus = GetParticleSystem(m_focusEffect))
        focus->StopEmitting(false);
    m_idleSparkleStart = -1;
}

void GameScene::DrawItemParticles(const SpriteHolder& holder) {
    DrawObject(holder, m_objectEffect);
    DrawObject(holder, m_itemEffect);
    DrawObject(holder, m_focusEffect);
}

void GameScene::DrawFlyingItemTrails(const SpriteHolder& holder) {
    for (const std::unique_ptr<TakenItemEntry>& entry : m_takenItems)
        DrawObject(holder, TrailOf(*entry));
}

void GameScene::DrawHintParticles(const SpriteHolder& holder) {
    for (const int particle : m_hintParticles)
        DrawObject(holder, particle);
    DrawObject(holder, m_contactLight);
}

// The calls set the drawing order: item effects first, then the trails of flying items, the hint
// particles, and the panel's own particles last.
void GameScene::DrawHintLayer(const SpriteHolder& holder) {
    DrawItemParticles(holder);
    DrawFlyingItemTrails(holder);
    DrawHintParticles(holder);
    InterfacePanelScene::RenderParticles(holder);
}
