// Using items on contact objects (choosing the use, applying it, its chains of follow-ups), the
// wrong-use lines, and combining two inventory items by the level's recipes.
#include "game/scene/GameScene.h"

#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kFocusFadeMs = 300;
// ShowWrongUseDialog wraps its counter at this value, so the suffix it adds to the line id goes
// from 0 to 5 and then back to 0.
constexpr int kWrongUseLines = 6;
constexpr int kWrongUseGesture = 4;
constexpr int kCombineGesture = 3;

bool ContainsId(const std::vector<std::u16string>& ids, const std::u16string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// While one of the object's non-empty disable lists holds, a click passes through it.
bool IsBlocked(const CContactObject& contact, const NamedEventStore& store) {
    return std::any_of(contact.disableLists.begin(), contact.disableLists.end(),
                       [&store](const EventList& list) { return !list.empty() && store.CheckTerms(&list); });
}

} // namespace

// ---- Using ----

int GameScene::UseAtPoint(int x, int y, CGameScreen* screen, std::u16string* itemId,
                          std::vector<std::u16string>* contactIds, bool* consumed, int mode, bool* staysInHand) {
    // An empty contactIds means a click: the point picks the contact, and the first one that takes
    // the item ends the search. A filled one means follow-ups: the point is ignored and each named
    // contact gets its turn. m_appliedContacts is cleared before the argument check, so
    // RunUseChain never reads ids left from an earlier call.
    m_appliedContacts.clear();
    if (!screen || !itemId || !contactIds)
        return 0;
    m_lastHitContactId.clear();
    int flags = 0;
    const bool listed = !contactIds->empty();
    const bool click = !listed;
    const NamedEventStore& store = GetLevelEventStore();
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    std::vector<std::u16string> followUps;
    std::vector<std::u16string> applied;

    // A follow-up pass overwrites the caller's list even with an empty one, and that is what ends
    // the loop in RunUseChain. When follow-ups remain, the item becomes kNoneId, so the next pass
    // matches only uses that ask for that id. The emptiness of applied has to be read before the
    // move.
    const auto finish = [&]() {
        const bool none = applied.empty();
        m_appliedContacts = std::move(applied);
        if (listed || !followUps.empty())
            *contactIds = std::move(followUps);
        // Terms held somewhere, but no use took the item.
        if (!contactIds->empty())
            *itemId = kNoneId;
        else if (flags == kUseTermsHeld && none)
            OnUseNotMatched(&m_lastHitContactId, itemId);
        return flags;
    };

    // A copy: the hooks may read the screen while it is walked.
    const std::vector<ContactTicket> order = screen->contactOrder;
    for (const ContactTicket& ticket : order) {
        if (ticket.index < 0 || ticket.index >= static_cast<int>(screen->contactObjects.size()))
            continue;
        CContactObject& contact = *screen->contactObjects[static_cast<std::size_t>(ticket.index)];
        // A contact still in an action is passed over, also as a named follow-up. Since finish
        // replaces the list, that follow-up is dropped, not tried again.
        if (contact.actionState != CContactObject::kActionIdle || (listed && !ContainsId(*contactIds, contact.id)) ||
            !contact.active)
            continue;
        contact.pendingUse = -1;
        contact.target.dialogId.clear();
        if (listed && !contact.IsAvailableInStage())
            continue;
        const bool blocked = mode == kUseClick && IsBlocked(contact, store);
        int chosen = -1;
        // Uses are tried in their stored order and the first match wins, so their order in the
        // level is their priority.
        for (std::size_t k = 0; k < contact.uses.size() && chosen == -1; ++k) {
            const ContactUse& use = contact.uses[k];
            if (mode == kUseClick && !use.specialEvent.empty())
                continue;
            if (mode == kUseEndOfAnimation && use.specialEvent != kEndAnimationEvent)
                continue;
            // The terms and the item are tested inside the region loop, so a use without regions
            // is never chosen, not even for a follow-up, which skips only the point test.
            for (const LevelRect& region : use.regions) {
                if (blocked && !listed)
                    continue;
                if (!listed && !region.Contains(px, py))
                    continue;
                // One use under the point whose terms hold is enough for kUseTermsHeld, even if it
                // wants another item. A click on a blocked contact never gets here, so it sets
                // neither the flag nor the last contact hit.
                const bool held = store.CheckTerms(&use.terms);
                if (held)
                    flags |= kUseTermsHeld;
                m_lastHitContactId = contact.id;
                if (held && *itemId == use.itemId) {
                    chosen = static_cast<int>(k);
                    break;
                }
            }
        }
        if (chosen == -1)
            continue;
        applied.push_back(contact.id);
        ApplyUse(contact, chosen, screen, itemId, click, followUps, flags, consumed, staysInHand);
        if (click)
            return finish();
    }
    return finish();
}

// The contact's next state is settled in steps, and later ones win: a position change asks for
// kActionAnimateNow, a changed animation for kActionDelayedAnimation, a use without fade returns
// to idle, a hold puts the result aside in nextState, and a move replaces nextState under a hold
// or actionState without one. UseAtPoint passes only idle contacts, so idle is the starting point.
void GameScene::ApplyUse(CContactObject& contact, int useIndex, CGameScreen* screen, std::u16string* itemId, bool click,
                         std::vector<std::u16string>& followUps, int& flags, bool* consumed, bool* staysInHand) {
    ContactUse& use = contact.uses[static_cast<std::size_t>(useIndex)];
    const ContactAnimationParams& animation = use.animation;
    EGameDialogSystem& store = GetLevelEventStore();
    m_usedItemId = *itemId;
    contact.target.linkedItems.clear();
    ClearHoverTitle();

    EventList before;
    // The old values must be saved before the effects are applied: OnItemUsed is handed them at
    // the end, when the store already holds the new ones.
    store.SnapshotEvents(&use.effects, &before);
    store.ApplyTerms(&use.effects);

    const bool action = animation.holdForLevel;
    for (const ContactItemState& change : use.itemStates) {
        CScreenItem* item = FindItem(change.itemId, -1, false);
        if (!item) {
            engine::LogWarning("contact object \"%s\": a use names item \"%s\", which the level does not have",
                               Utf8FromWide(contact.id).c_str(), Utf8FromWide(change.itemId).c_str());
            continue;
        }
        if (change.state == CScreenItem::kStateCollected) {
            if (action) {
                // Taken when the action ends.
                item->state = CScreenItem::kStateCollected;
                contact.target.linkedItems.push_back(item);
            } else {
                TakeItem(item->x, item->y, item, true);
            }
        } else if (change.state == CScreenItem::kStateNotActive || change.state == CScreenItem::kStateActive) {
            item->state = change.state;
            SetObjectParam(item->object, kObjVisible, change.state == CScreenItem::kStateActive ? 1 : 0, 0);
            contact.target.linkedItems.push_back(item);
        }
    }

    // Runs after the effects, so the light regions are worked out against the terms as this use
    // leaves them. A value of 0 leaves the contact's setting alone.
    if (use.hintParticles != 0) {
        contact.hintParticles = use.hintParticles;
        screen->RebuildLightRegions(&store, *itemId);
    }

    bool animationChanged = false;
    if (EAniObject* object = GetAniObject(contact.object)) {
        SetObjectParam(contact.focusObject, kObjFadeTo, 0, kFocusFadeMs);
        contact.current.animation = object->GetCurrentAnimation();
        contact.current.position = object->GetPosition();
        // An animation of -1 keeps the current one: with 7 playing, the target is also 7,
        // animationChanged stays false and no delayed change is started.
        contact.target.animation = animation.animation == -1 ? contact.current.animation : animation.animation;
        contact.target.loops = animation.loops;
        contact.target.holdLastFrame = animation.holdLastFrame;
        contact.target.position = contact.current.position;
        contact.actionStart = -1;
        if (animation.changePosition) {
            contact.target.position = animation.target;
            contact.actionState = CContactObject::kActionAnimateNow;
            contact.progress = 0.0f;
        }
        animationChanged = contact.target.animation != contact.current.animation;
        if (animationChanged) {
            contact.actionState = CContactObject::kActionDelayedAnimation;
            contact.progress = 0.0f;
        }
        // Without a fade the target is put in place at once and the contact is idle again.
        // animationChanged keeps its value, so a changed animation still counts as an applied use.
        if (!animation.fadeOnChange) {
            contact.actionState = CContactObject::kActionIdle;
            object->SetPositionVector(contact.target.position);
            object->SetHoldLastFrame(contact.target.holdLastFrame);
            object->PlayAnimation(contact.target.animation, contact.target.loops);
            contact.animationStarted = true;
        }
    }

    std::vector<std::u16string> useFollowUps;
    for (const CUploadContactObject& upload : use.uploadContactObjects)
        useFollowUps.push_back(upload.id);
    contact.pendingUse = useIndex;

    // With a hold, the follow-ups are stored in the contact and not in the caller's list, so
    // RunUseChain does not run them in this chain.
    if (action) {
        SetCursorVisible(false);
        // The hold keeps what the use set up for the moment the level releases it.
        contact.nextState = animation.noAnimationAfterHold ? CContactObject::kActionIdle : contact.actionState;
        contact.actionState = CContactObject::kActionHold;
        contact.actionStart = -1;
        contact.target.followUps = std::move(useFollowUps);
    } else {
        followUps.insert(followUps.end(), useFollowUps.begin(), useFollowUps.end());
    }

    if (animation.changeFocusImage) {
        if (EAniObject* focus = GetAniObject(contact.focusObject)) {
            focus->SetPositionInt(animation.focusX, animation.focusY);
            focus->PlayAnimation(animation.focusAnimation, -1);
        }
    }
    if (animation.move) {
        contact.moveTarget = animation.target;
        contact.actionDuration = animation.moveTime;
        if (action) {
            contact.nextState = CContactObject::kActionMove;
        } else {
            contact.actionState = CContactObject::kActionMove;
            contact.actionStart = -1;
        }
    }
    if (animation.changeDrawMode)
        contact.drawMode = animation.drawMode;
    // This rewrites the use itself, so later clicks on it are tested against the one new region.
    if (animation.changeRegion)
        use.regions.assign(1, animation.region);

    if (action || contact.actionState != CContactObject::kActionIdle || animation.changeDrawMode || animationChanged ||
        !use.effects.empty())
        flags |= kUseApplied;
    if (consumed)
        *consumed = use.itemConsumed;
    if (staysInHand)
        *staysInHand = use.itemStaysInCursor;

    const int lines = static_cast<int>(use.dialogues.size());
    // Only a click speaks, so follow-ups neither say a line nor move the index. With three lines
    // in order it goes 0, 1, 2, 0. The test also ensures that lines is above zero when the
    // remainder is taken.
    if (click && use.nextDialogue >= 0 && use.nextDialogue < lines) {
        const std::u16string& line = use.dialogues[static_cast<std::size_t>(use.nextDialogue)];
        if (contact.actionState != CContactObject::kActionIdle) {
            // Said when the object's action ends.
            contact.target.dialogId = line;
            contact.target.pause = use.pause;
        } else {
            StartDialog(line, false);
        }
        use.nextDialogue = use.randomDialogue ? RandomInt() % lines : (use.nextDialogue + 1) % lines;
    }

    OnContactObjectUsed(&contact.id, click);
    OnItemUsed(&contact.id, click, &before);
    m_usedItemId = kNoneId;
    if (click && !IsDialogRunning() && contact.actionState == CContactObject::kActionIdle)
        RefreshDiaryTasks();

    // A use value of 1 defers to the contact, where 0 gives 1 and anything else 0. A use value of
    // 0 gives 1, and others stand as they are. The result fills bits 8 to 15, so 4 becomes 0x0400,
    // and replaces what an earlier contact in the same pass put there.
    int reaction = contact.mimics == 0 ? 1 : 0;
    if (use.mimics != 1)
        reaction = use.mimics == 0 ? 1 : use.mimics;
    flags = (flags & ~0xFF00) | ((reaction & 0xFF) << 8);
}

int GameScene::RunUseChain(int x, int y, CGameScreen* screen, std::u16string itemId,
                           std::vector<std::u16string> contactIds, int mode, bool* consumed, bool* staysInHand) {
    std::vector<std::u16string> applied;
    int flags = UseAtPoint(x, y, screen, &itemId, &contactIds, consumed, mode, staysInHand);
    applied = m_appliedContacts;
    // A contact already applied in this chain is not applied again, which keeps a circle from
    // running forever. If A names B and B names A, the first pass applies A, the second applies B,
    // and the third round drops A with a warning and stops. A pass that applies nothing also
    // empties the list.
    while (!contactIds.empty()) {
        std::vector<std::u16string> repeated;
        std::erase_if(contactIds, [&](const std::u16string& id) {
            if (!ContainsId(applied, id))
                return false;
            if (!ContainsId(repeated, id))
                repeated.push_back(id);
            return true;
        });
        if (!repeated.empty()) {
            std::string names;
            for (const std::u16string& id : repeated)
                names += (names.empty() ? "\"" : ", \"") + Utf8FromWide(id) + "\"";
            engine::LogWarning("contact object %s named again in one chain of uses: left out, the chain ends there",
                               names.c_str());
        }
        if (contactIds.empty())
            break;
        // The item in the hand belongs to the first use only.
        flags |= UseAtPoint(x, y, screen, &itemId, &contactIds, nullptr, mode, nullptr);
        // The follow-up passes get null for consumed and staysInHand, so the caller keeps the
        // answers of the first pass.
        applied.insert(applied.end(), m_appliedContacts.begin(), m_appliedContacts.end());
    }
    return flags;
}

void GameScene::ShowWrongUseDialog() {
    PlayHeroineGesture(kWrongUseGesture);
    const std::u16string id = u"id_dlg_wrong_use_item" + WideFromUtf8(std::to_string(m_wrongUseCounter));
    StartDialog(id, false);
    m_wrongUseCounter = (m_wrongUseCounter + 1) % kWrongUseLines;
}

// Searches this screen, then its subscreens depth first, for a use of the item whose terms do not
// hold. True means the line was started, and it ends the search at every level.
bool GameScene::ExplainNoHintOn(CGameScreen* screen, const CScreenItem& item) {
    if (!screen)
        return false;
    const NamedEventStore& store = GetLevelEventStore();
    for (const std::unique_ptr<CContactObject>& contact : screen->contactObjects) {
        for (const ContactUse& use : contact->uses) {
            if (use.itemId == item.id && !use.terms.empty() && !store.CheckTerms(&use.terms)) {
                StartDialog(u"id_dlg_cannot_use_now", false);
                return true;
            }
        }
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens) {
        if (ExplainNoHintOn(link->GetScreen(), item))
            return true;
    }
    return false;
}

bool GameScene::ExplainNoHint(CScreenItem* item) {
    return item && ExplainNoHintOn(m_rootScreen, *item);
}

// ---- Combining ----

bool GameScene::CombineItems(CScreenItem* a, CScreenItem* b, CScreenItem** out, bool apply) {
    // With apply false this only asks whether a recipe fits: nothing changes and out is not
    // written, though it must still be non-null. With apply true the store, the ingredient modes
    // and the items are changed.
    if (!a || !b || !out)
        return false;
    BuiltUpItemRecipe* match = nullptr;
    for (BuiltUpItemRecipe& recipe : m_level.recipes) {
        const auto count = std::count_if(recipe.ingredients.begin(), recipe.ingredients.end(),
                                         [a, b](const RecipeIngredient& ingredient) {
                                             return ingredient.itemId == a->id || ingredient.itemId == b->id;
                                         });
        // Only two ingredients have to match, so a recipe of x, y and z also fits x with y. An
        // item paired with itself counts 1 for a recipe that lists it once, and does not fit.
        if (count == 2) {
            match = &recipe;
            break;
        }
    }
    if (!match)
        return false;
    if (!apply)
        return true;
    *out = match->result.empty() ? nullptr : FindItem(match->result.front()->id, -1, false);
    match->built = true;
    EGameDialogSystem& store = GetLevelEventStore();
    store.ApplyTerms(&match->events);
    // The events are applied before the rules are tested, so a rule can depend on what this recipe
    // has just set. When several rules hold for an ingredient, the last one decides its mode.
    for (const IngredientModeRule& rule : match->rules) {
        if (!store.CheckTerms(&rule.terms))
            continue;
        for (RecipeIngredient& ingredient : match->ingredients) {
            for (const RecipeIngredient& change : rule.ingredients) {
                if (ingredient.itemId == change.itemId)
                    ingredient.mode = change.mode;
            }
        }
    }
    // Goes over all ingredients, not just the two combined: a consumed one has its item disabled,
    // and any other mode enables it.
    for (const RecipeIngredient& ingredient : match->ingredients) {
        if (CScreenItem* key = FindItem(ingredient.itemId, CScreenItem::kKindItem, false))
            key->enabled = ingredient.mode != RecipeIngredient::kConsumed;
    }
    return true;
}

// Only asks, and plays the gesture on a yes; no recipe is applied here.
bool GameScene::TryCombineItems(CScreenItem* held, CScreenItem* other) {
    CScreenItem* result = nullptr;
    if (!CombineItems(held, other, &result, false))
        return false;
    PlayHeroineGesture(kCombineGesture);
    return true;
}

bool GameScene::IsRecipeIngredient(std::u16string_view id) const {
    for (const BuiltUpItemRecipe& recipe : m_level.recipes) {
        for (const RecipeIngredient& ingredient : recipe.ingredients) {
            if (ingredient.itemId == id)
                return true;
        }
    }
    return false;
}

// The first recipe not yet built that lists the item answers, with a count one above its
// ingredients: 3 for a recipe of two. Either pointer may be null.
bool GameScene::GetIngredientInfo(std::u16string_view id, int* mode, int* count) const {
    for (const BuiltUpItemRecipe& recipe : m_level.recipes) {
        if (recipe.built)
            continue;
        for (const RecipeIngredient& ingredient : recipe.ingredients) {
            if (ingredient.itemId != id)
                continue;
            if (mode)
                *mode = ingredient.mode;
            if (count)
                *count = static_cast<int>(recipe.ingredients.size()) + 1;
            return true;
        }
    }
    return false;
}

CScreenItem* GameScene::CompleteGroupRowRecipe() {
    std::vector<CScreenItem*> row;
    for (int i = 0; i < GetItemCount(kListGroup); ++i) {
        if (CScreenItem* item = GetItemAtSlot(kListGroup, i))
            row.push_back(item);
    }
    for (BuiltUpItemRecipe& recipe : m_level.recipes) {
        // The row must hold exactly the recipe's ingredients.
        if (recipe.ingredients.size() != row.size())
            continue;
        // Only one direction is tested, but with equal sizes that is a full match as long as no
        // ingredient is listed twice: for a recipe of x and y, a row of x and z fails on y.
        const bool all = std::all_of(
            recipe.ingredients.begin(), recipe.ingredients.end(), [&row](const RecipeIngredient& ingredient) {
                return std::any_of(row.begin(), row.end(),
                                   [&ingredient](const CScreenItem* i) { return i->id == ingredient.itemId; });
            });
        if (!all)
            continue;
        EGameDialogSystem& store = GetLevelEventStore();
        store.ApplyTerms(&recipe.events);
        // As in CombineItems, the last rule that holds wins. Here the outcome goes to the row's
        // items as a mark, and their enabled flag is left alone.
        for (RecipeIngredient& ingredient : recipe.ingredients) {
            for (const IngredientModeRule& rule : recipe.rules) {
                if (!store.CheckTerms(&rule.terms))
                    continue;
                for (const RecipeIngredient& change : rule.ingredients) {
                    if (change.itemId == ingredient.itemId)
                        ingredient.mode = change.mode;
                }
            }
            for (CScreenItem* item : row) {
                if (item->id == ingredient.itemId)
                    SetInventoryItemMark(item, ingredient.mode == RecipeIngredient::kConsumed ? 1 : 0);
            }
        }
        return recipe.result.empty() ? nullptr : recipe.result.front().get();
    }
    return nullptr;
}

// The two items are not looked at: the group row alone decides.
bool GameScene::TryCompleteRecipe(CScreenItem*, CScreenItem*) {
    if (!CompleteGroupRowRecipe())
        return false;
    SetHeldItem(nullptr, false, false);
    InterfacePanelScene::SetButtonsEnabled(false, false);
    SetInventoryLocked(true, true, true);
    return true;
}
