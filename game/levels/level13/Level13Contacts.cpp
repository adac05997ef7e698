// The use hooks of the hut: which part of the script a use on a contact object reaches, in order.
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"

using namespace level13;

// The base scene handles the use before the null check, so it also receives a use without a
// contact id; the hut's own steps need one and stop there.
void CLevel13_HizhinaReturn::OnContactObjectUsed(const std::u16string* contactId, bool noUsesLeft) {
    GameScene::OnContactObjectUsed(contactId, noUsesLeft);
    if (!contactId)
        return;
    const std::u16string& contact = *contactId;
    WarnNoGlue(contact);
    if (contact == u"cobj_kirpich")
        UseBrick();
    UseOnCellarEntrance(contact);
    SwapPlacedStatuette(contact);
    LockForTool(contact);
}

void CLevel13_HizhinaReturn::OnItemUsed(const std::u16string* contactId, bool noUsesLeft, const EventList* before) {
    GameScene::OnItemUsed(contactId, noUsesLeft, before);
    if (!contactId || !before || before->empty())
        return;
    const std::u16string& contact = *contactId;
    // UseBrick moves this event from 1 to 2 itself, so the whole use is matched as 0 before and 2
    // after, not as 0 to 1 like the cover and the stone below.
    if (contact == u"cobj_kirpich" && Changed(before, u"shkaf_open_state", 0, 2))
        Cue(kCueBrick);
    if (contact == u"cobj_04" && Changed(before, u"pokryvalo_state", 0, 1))
        Cue(kCueCover);
    if (contact == u"cobj_03__3" && Changed(before, u"stone_state", 0, 1))
        Cue(kCueStone);
    PostamentUseSounds(contact, before);
}

void CLevel13_HizhinaReturn::OnContactObjectActionDone(const std::u16string* contactId) {
    GameScene::OnContactObjectActionDone(contactId);
    if (!contactId)
        return;
    const std::u16string& contact = *contactId;
    // These are the contacts of kToolObjects: LockForTool took control for them when the tool was
    // used, and it is given back here. A contact added to one list must be added to the other.
    for (const char16_t* tool : {u"cobj_04", u"cobj_03", u"cobj_00__3", u"cobj_03__3", u"cobj_05__3"}) {
        if (contact == tool) {
            CloseInventoryIfOpen();
            SetPlayerControl(true);
        }
    }
    // Postament contacts are not in the tool list, so the control this call takes for the sinking
    // is not released by the loop above.
    SinkStatuette(contact);
}
