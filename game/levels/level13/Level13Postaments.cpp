// The five postaments on the cupboard screen and the cache that opens when every statuette is
// down.
#include "engine/scene/AniObject.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"

using namespace level13;

namespace {

constexpr const char16_t* kCacheState = u"kryshka_state";

int PackedPointOf(PointF p) {
    // Puts a point into one int for kObjMoveTo: x in the low 16 bits, y above. (100, 260) becomes
    // 260 * 65536 + 100 = 17039460. The mask keeps the sign bits of a negative x out of the y
    // half.
    return (static_cast<int>(p.x) & 0xFFFF) | (static_cast<int>(p.y) << 16);
}

} // namespace

void CLevel13_HizhinaReturn::WarnNoGlue(std::u16string_view contact) {
    const std::u16string used = GetUsedItemId();
    for (const Postament& postament : kPostaments) {
        // A postament's event runs 0 bare, 1 glued, 2 statuette placed, 3 sinking, 4 down. The
        // warning sounds for the postament's own statuette at 0; a foreign one is silent here.
        if (contact == postament.contact && used == postament.statuette && Event(postament.stateEvent) == 0)
            Cue(kCueNoGlue);
    }
}

void CLevel13_HizhinaReturn::SwapPlacedStatuette(std::u16string_view contact) {
    for (const Postament& postament : kPostaments) {
        // The room event going from 0 to 1 makes the swap happen once, even if the placed
        // statuette is used again.
        if (contact != postament.contact || Event(postament.stateEvent) != 2 || Event(postament.roomStateEvent) != 0)
            continue;
        SetEvent(postament.roomStateEvent, 1);
        SetShown(postament.hiddenWhenPlaced, false);
        SetShown(postament.shownWhenPlaced, true);
        // Held through the action and the sinking; UpdatePostaments gives control back when the
        // statuette is down.
        SetPlayerControl(false);
    }
}

void CLevel13_HizhinaReturn::PostamentUseSounds(std::u16string_view contact, const EventList* before) {
    const int index = PostamentOf(contact);
    if (index == -1)
        return;
    for (const Postament& postament : kPostaments) {
        // The placing is looked for on all five postaments, and the break keeps it to one pair of
        // sounds.
        if (Changed(before, postament.stateEvent, 1, 2)) {
            Cue(kCueStatuettePlaced);
            Cue(kCueGlue);
            break;
        }
    }
    const Postament& used = kPostaments[static_cast<std::size_t>(index)];
    if (Changed(before, used.stateEvent, 0, 1))
        Cue(kCueGlue);
    const std::u16string item = GetUsedItemId();
    // At 1 the glue is on but nothing has been accepted. The right statuette would have moved the
    // event to 2, so a statuette used at 1 that belongs elsewhere earns a reply.
    if (Event(used.stateEvent) == 1 && IsStatuette(item) && item != used.statuette) {
        Say(kWrongReplies[static_cast<std::size_t>(m_wrongStatuetteCount)]);
        // The count is itself the index into the three replies and runs 0, 1, 2, 0, so it must
        // stay within that range.
        m_wrongStatuetteCount = NextReplyIndex(m_wrongStatuetteCount);
    }
}

void CLevel13_HizhinaReturn::SinkStatuette(std::u16string_view contact) {
    for (const Postament& postament : kPostaments) {
        if (contact != postament.contact || Event(postament.stateEvent) != 2)
            continue;
        // Only a statuette at 2 starts to sink, and 3 makes UpdatePostaments watch its movement.
        // For the third postament a y of 400.7 becomes 400 + 59 = 459, reached in 1500 ms.
        SetEvent(postament.stateEvent, 3);
        const int object = Object(postament.contact);
        if (const EAniObject* ani = GetAniObject(object))
            SetObjectParam(object, kObjMoveTo, PackedPointOf(MovedWhole(ani->GetPosition(), 0, postament.sinkPx)),
                           kSinkMs);
        SetPlayerControl(false);
        Cue(kCueStatuetteSinks);
    }
}

void CLevel13_HizhinaReturn::UpdatePostaments(std::uint32_t now) {
    bool allDown = true;
    for (const Postament& postament : kPostaments) {
        if (Event(postament.stateEvent) == 3 && !IsObjectMoving(Object(postament.contact))) {
            SetEvent(postament.stateEvent, 4);
            SetPlayerControl(true);
            StopCue(kCueStatuetteSinks);
        }
        // Tested after the step to 4 above, so the last statuette to land starts the cache in the
        // same call.
        allDown = allDown && Event(postament.stateEvent) == 4;
    }
    if (allDown && Event(kCacheState) == kCacheClosed) {
        SetEvent(kCacheState, kCacheWaiting);
        m_stepStart = now;
        // Takes back the control that the landing has just released, so the player cannot act
        // until the lid is open.
        SetPlayerControl(false);
    }
    // May follow the start in the same call; the wait is then 0 ms and nothing opens yet.
    UpdateCache(now);
}

void CLevel13_HizhinaReturn::UpdateCache(std::uint32_t now) {
    // Each test reads the state afresh; a latch restarts the wait, so one latch opens a frame.
    const int latchState = Event(kCacheState);
    // The event counts down from 100 to 96, one value per latch, and 100 minus it is the index:
    // 100 opens latch 0, 96 opens latch 4 and leaves 95. The first latch waits 1000 ms, the others
    // 500 ms each.
    if (latchState <= kCacheWaiting && latchState > kCacheLastLatch) {
        const std::uint32_t wait = latchState == kCacheWaiting ? kCacheFirstWaitMs : kLatchWaitMs;
        if (WaitOver(now, m_stepStart, wait)) {
            SetShown(kLatches[static_cast<std::size_t>(kCacheWaiting - latchState)], false);
            Cue(kCueLatch);
            m_stepStart = now;
            SetEvent(kCacheState, latchState - 1);
        }
    }
    // The fifth latch sets the event to 95 in the call above but also restarts the clock, so the
    // lid follows at least 500 ms later, about 3500 ms after the last statuette landed.
    if (Event(kCacheState) == kCacheLastLatch && WaitOver(now, m_stepStart, kLatchWaitMs)) {
        const int lid = Object(kLid);
        if (const EAniObject* ani = GetAniObject(lid))
            SetObjectParam(lid, kObjMoveTo, PackedPointOf(MovedWhole(ani->GetPosition(), kLidDx, kLidDy)), kLidMs);
        Cue(kCueLid);
        SetEvent(kCacheState, kCacheSliding);
    }
    // This test also runs in the call that starts the slide, so it relies on the lid counting as
    // moving as soon as it is ordered to.
    if (Event(kCacheState) == kCacheSliding && !IsObjectMoving(Object(kLid))) {
        // The key's flag is cleared before the find list is rebuilt, so the rebuild sees the key
        // in its new condition.
        if (CScreenItem* key = FindItemById(kItemCacheKey, -1, false))
            key->keyForLocked = false;
        Cue(kCueLidEnd);
        SetShown(u"cobj_07", false);
        RebuildFindList(true);
        CloseInventoryIfOpen();
        SetPlayerControl(true);
        SetEvent(kCacheState, kCacheOpen);
    }
}
