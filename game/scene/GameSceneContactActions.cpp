// Contact-object actions (a delayed animation, a move, a hold the level releases) and what
// follows their end; the commands level scripts send to contact objects and screen animations;
// the take instructions.
#include "game/scene/GameScene.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"

#include <algorithm>

namespace {

// The subtraction is done in signed 64 bits, so a start later than now gives a negative time
// instead of wrapping to a huge unsigned one.
float Elapsed(std::uint32_t now, int start) {
    return static_cast<float>(static_cast<std::int64_t>(now) - start);
}

} // namespace

// Only the current screen's contacts advance. The commands below search from the root screen, so
// an action given to a contact elsewhere waits, with its start at -1, until that screen is current
// and its clock begins.
void GameScene::UpdateContactObjectActions(std::uint32_t now) {
    CGameScreen* screen = m_currentScreen;
    if (!screen)
        return;
    // The steps can run use chains and level hooks, so the size is read anew on each pass and the
    // contact is reached through its own pointer, which stays good if the list grows.
    for (std::size_t i = 0; i < screen->contactObjects.size(); ++i) {
        CContactObject& contact = *screen->contactObjects[i];
        switch (contact.actionState) {
        case CContactObject::kActionHold: {
            // The level is asked on each update. Until it releases the hold, the linked items are
            // kept at alpha 0, then they are put to 255 in one step.
            const bool released = UpdateContactObjectAction(now, &contact.id);
            for (CScreenItem* item : contact.target.linkedItems)
                SetObjectParam(item->object, kObjAlpha, released ? 255 : 0, 0);
            if (!released)
                break;
            contact.actionState = contact.nextState;
            // -1 means the clock has not been stamped, so a state that follows the hold, such as a
            // move, counts from its own first step and not from the hold's.
            contact.actionStart = -1;
            if (contact.actionState == CContactObject::kActionIdle)
                EndHold(contact);
            break;
        }
        case CContactObject::kActionDelayedAnimation:
        case CContactObject::kActionAnimateNow:
            StepDelayedAnimation(contact, now);
            break;
        case CContactObject::kActionMove:
            StepMove(contact, now);
            break;
        default:
            break;
        }
        // This runs for contacts in any state, because an animation goes on playing after its
        // action has returned to idle.
        RunFollowUpUses(&contact);
    }
}

void GameScene::CloseInventoryAfterAction() {
    if (!m_closeInventoryAfterAction)
        return;
    // The request is used up here, so one action closes the inventory once and the later ones
    // leave it alone.
    m_closeInventoryAfterAction = false;
    SetInventoryOpen(false, false, false, 0, -1);
}

// The first step only stamps the clock, and the animation plays on a later update. With a delay of
// 500 stamped at 10000, an update at 10250 gives progress 0.5 and one at 10500 gives 1 and plays.
// A delay of zero or less plays on the second step.
void GameScene::StepDelayedAnimation(CContactObject& contact, std::uint32_t now) {
    if (contact.actionStart == -1) {
        contact.actionStart = static_cast<int>(now);
        contact.actionDuration =
            contact.actionState == CContactObject::kActionDelayedAnimation ? contact.animationDelay : 1;
        contact.progress = 0.0f;
        return;
    }
    const float duration = static_cast<float>(contact.actionDuration);
    contact.progress = duration > 0.0f ? std::min(Elapsed(now, contact.actionStart) / duration, 1.0f) : 1.0f;
    if (contact.progress < 1.0f)
        return;
    if (EAniObject* object = GetAniObject(contact.object)) {
        if (contact.pendingUse >= 0 && contact.pendingUse < static_cast<int>(contact.uses.size()))
            object->SetHoldLastFrame(
                contact.uses[static_cast<std::size_t>(contact.pendingUse)].animation.holdLastFrame);
        object->SetHoldLastFrame(contact.target.holdLastFrame);
        object->PlayAnimation(contact.target.animation, contact.target.loops);
        object->SetPositionVector(contact.target.position);
        object->SetAlpha(255);
        // Arms RunFollowUpUses, which waits for the object to stop playing. Without an object the
        // flag stays as it was, yet the action still ends and is reported below.
        contact.animationStarted = true;
    }
    if (RestoreCursorAfterAction(&contact.id))
        SetCursorVisible(true, true);
    // The state goes idle before the level is told, so an action the level starts on this contact
    // from its hook is not overwritten.
    contact.actionState = CContactObject::kActionIdle;
    OnContactObjectActionDone(&contact.id);
    CheckAllCollected();
    ClearPendingUses();
    if (!KeepFindListAfterAction(&contact.id))
        RebuildFindList(true);
    CloseInventoryAfterAction();
    if (!contact.target.dialogId.empty()) {
        // The line is taken out and cleared before the dialogue starts, so a later action on this
        // contact does not say it again. OnDialogEnd then refreshes the diary tasks if no taken
        // items remain.
        const std::u16string line = std::move(contact.target.dialogId);
        contact.target.dialogId.clear();
        StartDialog(line, false, contact.target.pause);
    } else if (m_takenItems.empty()) {
        RefreshDiaryTasks();
    }
}

// Moves the object in a straight line from where it stood at the first step. From x 100 to 300
// over 1000, a quarter of the time gives p 0.25 and x 150. Unlike the delayed animation, the first
// step goes on to place the object at once.
void GameScene::StepMove(CContactObject& contact, std::uint32_t now) {
    EAniObject* object = GetAniObject(contact.object);
    if (contact.actionStart == -1) {
        contact.actionStart = static_cast<int>(now);
        // The move's origin is kept in the progress and the start y.
        const PointF origin = object ? object->GetPosition() : contact.moveTarget;
        // During a move the progress holds an x coordinate, not a fraction from 0 to 1. With no
        // object the origin is the target itself, and the move still runs its time and reports its
        // end.
        contact.progress = origin.x;
        contact.moveStartY = origin.y;
    }
    const PointF origin{contact.progress, contact.moveStartY};
    const float duration = static_cast<float>(contact.actionDuration);
    // A move without a duration arrives at once.
    const float p = duration > 0.0f ? Elapsed(now, contact.actionStart) / duration : 2.0f;
    // At exactly 1 the object is already on the target, but the move ends only on an update past
    // it. The value 2 used for no duration skips this branch on the first step.
    if (p <= 1.0f) {
        if (object)
            object->SetPosition(origin.x + p * (contact.moveTarget.x - origin.x),
                                origin.y + p * (contact.moveTarget.y - origin.y));
        return;
    }
    // The last step usually overshoots, with p at 1.03 for example, so the target is set exactly
    // and not interpolated.
    if (object)
        object->SetPositionVector(contact.moveTarget);
    contact.actionState = CContactObject::kActionIdle;
    OnContactObjectActionDone(&contact.id);
    RebuildFindList(true);
    CloseInventoryAfterAction();
    if (contact.target.dialogId.empty())
        RefreshDiaryTasks();
}

// Runs when a released hold has no further action: the follow-ups come first, then either the
// dialogue or the taking of the linked items.
void GameScene::EndHold(CContactObject& contact) {
    SetCursorVisible(true, true);
    // The follow-ups leave the contact before the chain runs, so they run once even if the chain
    // sets this contact going again.
    std::vector<std::u16string> followUps = std::move(contact.target.followUps);
    contact.target.followUps.clear();
    if (!followUps.empty())
        RunUseChain(0, 0, m_currentScreen, std::u16string(kNoneId), std::move(followUps), kUseClick, nullptr, nullptr);
    RebuildFindList(true);
    CloseInventoryAfterAction();
    if (!contact.target.dialogId.empty()) {
        // The dialogue comes first; the items shown with the action stay where they are.
        const std::u16string line = std::move(contact.target.dialogId);
        contact.target.dialogId.clear();
        StartDialog(line, false, contact.target.pause);
        // OnDialogEnd clears the pending uses and checks the collected items in place of the lines
        // below; the linked items are not taken and OnContactObjectActionDone is not called on
        // this path.
        return;
    }
    // The loop walks a copy, so it holds even if taking an item changes the contact's list.
    const std::vector<CScreenItem*> linked = contact.target.linkedItems;
    for (CScreenItem* item : linked) {
        // Linked items in any other state were only revealed by the hold and stay on the screen.
        if (item->state == CScreenItem::kStateCollected)
            TakeItem(item->x, item->y, item, true);
    }
    CheckAllCollected();
    ClearPendingUses();
    OnContactObjectActionDone(&contact.id);
    if (m_takenItems.empty())
        RefreshDiaryTasks();
}

// Answers the end of an animation begun by StepDelayedAnimation, once per animation, with no item
// in hand.
void GameScene::RunFollowUpUses(CContactObject* contact) {
    if (!contact)
        return;
    const EAniObject* object = GetAniObject(contact->object);
    if (!object || object->IsPlaying() || !contact->animationStarted)
        return;
    // Dropped before the chains, so an animation they start can arm it again.
    contact->animationStarted = false;
    const std::u16string none(kNoneId);
    const PointF at = contact->GetUsePosition(&GetLevelEventStore(), true, false, none);
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    // The uses meant for the end of an animation go before the click uses, and both get the
    // position worked out before either ran.
    RunUseChain(x, y, m_currentScreen, none, {contact->id}, kUseEndOfAnimation, nullptr, nullptr);
    RunUseChain(x, y, m_currentScreen, none, {contact->id}, kUseClick, nullptr, nullptr);
    // The object is looked up again because the chains may have changed it, and the level hears of
    // the animation current after them.
    if (const EAniObject* after = GetAniObject(contact->object))
        OnContactObjectAnimation(&contact->id, after->GetCurrentAnimation());
}

void GameScene::ClearPendingUses() {
    if (!m_currentScreen)
        return;
    // -1 stands for no use, which StepDelayedAnimation checks before indexing the uses.
    for (const std::unique_ptr<CContactObject>& contact : m_currentScreen->contactObjects)
        contact->pendingUse = -1;
}

void GameScene::RunTakeInstructions(CScreenItem* item) {
    if (!item)
        return;
    std::vector<std::u16string> ids;
    for (const TakeInstruction& instruction : item->takeInstructions) {
        // The diary's task list is opened by its own means; the command names no contact object.
        if (!instruction.command.empty() && instruction.command != kOpenTaskerCommand)
            ids.push_back(instruction.command);
    }
    // The commands go out as one chain in the order of the instructions, and an item without any
    // starts no chain.
    if (!ids.empty())
        RunUseChain(0, 0, m_currentScreen, std::u16string(kNoneId), std::move(ids), kUseClick, nullptr, nullptr);
}

// ---- Commands ----

bool GameScene::ExecuteContactObjectCommand(const char16_t* id, int command, int a, int b) {
    CContactObject* contact = id ? FindContactObject(id, m_rootScreen) : nullptr;
    if (!contact)
        return false;
    EAniObject* object = GetAniObject(contact->object);
    switch (command) {
    case kCommandAnimation: {
        if (object) {
            contact->current.animation = object->GetCurrentAnimation();
            contact->current.position = object->GetPosition();
            // The delayed animation places the object at the target position when it plays, so
            // this keeps it where it stands now.
            contact->target.position = contact->current.position;
        }
        contact->target.animation = a;
        // An animation that is already current is not restarted.
        if (a == contact->current.animation)
            break;
        // The top byte of b picks the mode: 0x01000000 gives 1. The unsigned cast keeps a negative
        // b within 0 to 255, so -1 gives 255 and takes the delayed path.
        const unsigned mode = static_cast<std::uint32_t>(b) >> 24;
        if (mode == 1) {
            // This plays outside the action states, so it sets off no follow-up uses and no
            // action-done call.
            if (object)
                object->PlayAnimation(a, -1);
        } else {
            contact->actionState = CContactObject::kActionDelayedAnimation;
            contact->actionStart = -1;
            contact->progress = 0.0f;
        }
        break;
    }
    // The overloads below carry out these two commands, taking the rectangle or the point by
    // pointer.
    case kCommandUseRegion:
    case kCommandFocusPosition:
        engine::LogWarning("contact object \"%s\": command %d carries a %s, which an int cannot hold; ignored",
                           Utf8FromWide(contact->id).c_str(), command,
                           command == kCommandUseRegion ? "rectangle" : "point");
        break;
    case kCommandFocusAnimation:
        SetObjectParam(contact->focusObject, kObjPlay, a, -1);
        break;
    case kCommandVisible:
        SetObjectParam(contact->object, kObjVisible, a, 0);
        break;
    case kCommandMove: {
        if (object) {
            contact->current.position = object->GetPosition();
            contact->target.animation = object->GetCurrentAnimation();
        }
        contact->actionStart = -1;
        contact->actionState = CContactObject::kActionMove;
        // The low 16 bits are x and the high 16 are y, so 0x012C00C8 means x 200, y 300. The x is
        // read as 0 to 65535 and cannot be negative, while y keeps its sign.
        contact->moveTarget = {static_cast<float>(a & 0xFFFF), static_cast<float>(a >> 16)};
        // A duration of zero or less makes StepMove arrive on its first step.
        contact->actionDuration = b;
        break;
    }
    case kCommandUseHeldItem: {
        const CScreenItem* held = GetHeldItem();
        // With nothing in hand the chain still runs, under the none id.
        const std::u16string heldId = held ? held->id : std::u16string(kNoneId);
        const PointF at = contact->GetUsePosition(&GetLevelEventStore(), true, true, heldId);
        RunUseChain(static_cast<int>(at.x), static_cast<int>(at.y), m_currentScreen, heldId, {}, kUseClick, nullptr,
                    nullptr);
        break;
    }
    default:
        break;
    }
    return false;
}

bool GameScene::ExecuteContactObjectCommand(const char16_t* id, int command, int useIndex, const LevelRect* region) {
    CContactObject* contact = id ? FindContactObject(id, m_rootScreen) : nullptr;
    if (!contact || command != kCommandUseRegion || !region || useIndex < 0 ||
        useIndex >= static_cast<int>(contact->uses.size()))
        return false;
    // The one rectangle replaces all regions the use had, and it is copied, so the caller's need
    // not outlive the call.
    contact->uses[static_cast<std::size_t>(useIndex)].regions.assign(1, *region);
    return false;
}

bool GameScene::ExecuteContactObjectCommand(const char16_t* id, int command, const PointF* point) {
    CContactObject* contact = id ? FindContactObject(id, m_rootScreen) : nullptr;
    if (!contact || command != kCommandFocusPosition || !point)
        return false;
    SetObjectParamF(contact->focusObject, kObjPosition, point->x, point->y);
    return false;
}

bool GameScene::PlayAnimationObject(const char16_t* id, const void* mustBeNull, int animation, int a) {
    if (!id || mustBeNull)
        return false;
    const CGameAnimationObject* record = FindAnimationObject(id, m_rootScreen);
    EAniObject* object = record ? GetAniObject(record->object) : nullptr;
    if (!object)
        return false;
    // The low 16 bits of a count the loops, and anything above them asks to hold the last frame: 3
    // plays three loops, 0x10003 the same with the hold. Zero loops become -1. A whole value of -1
    // needs its own test, since its low bits read 65535, and it also sets the hold.
    int loops = a & 0xFFFF;
    if (loops == 0 || a == -1)
        loops = -1;
    object->SetHoldLastFrame(static_cast<std::uint32_t>(a) > 0xFFFFu);
    object->PlayAnimation(animation, loops);
    return true;
}

// Query 0 gives the current animation and 1 gives whether it plays. A missing id, record or object
// and an unknown query all give -1.
int GameScene::GetAnimationObjectState(const char16_t* id, int query) {
    if (!id)
        return -1;
    const CGameAnimationObject* record = FindAnimationObject(id, m_rootScreen);
    const EAniObject* object = record ? GetAniObject(record->object) : nullptr;
    if (!object)
        return -1;
    if (query == 0)
        return object->GetCurrentAnimation();
    if (query == 1)
        return object->IsPlaying() ? 1 : 0;
    return -1;
}
