// The well, the tree and the saw, the cactus, the staples and the spade, and the cues of uses.
#include "engine/data/EventList.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level08/Level08Names.h"
#include "game/levels/level08/Level08Scene.h"

using namespace level08;

namespace {

constexpr std::uint32_t kDustColour = 0xFFEFD280u;
constexpr std::uint32_t kSoilColour = 0xFF6F442Bu;

// A step's object has come to rest; an absent one counts as at rest, so no script waits for
// something that is not there.
bool Resting(const EAniObject* object) {
    return !object || !object->IsMoving();
}
// An absent object counts as finished here too, as in Resting, and the same holds for StillPlaying
// below.
bool StillTurning(const EAniObject* object) {
    return object && object->IsRotating();
}
bool StillPlaying(const EAniObject* object) {
    return object && object->IsPlaying();
}

} // namespace

// ---- Cues of uses ----

void CLevel08_Indeez::OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) {
    // The base applies the use first; only then can the events be compared with the list from
    // before it. The well has two rows because its two uses sound different: kolodez_state 0 to 1
    // gives the rope, 1 to 2 the drum.
    GameScene::OnItemUsed(contactId, fromClick, before);
    static constexpr level_family::UseCue kUseCues[] = {
        {kCoFirePlace, u"shkura_down_state", 0, 1, kCueSkins}, {kCoSkin, u"shkura_state", 0, 1, kCueSkins},
        {kCoWell, u"kolodez_state", 0, 1, kCueRope},           {kCoWell, u"kolodez_state", 1, 2, kCueDrumUnwinds},
        {kCoChest, u"sunduk_state", 0, 1, kCueChestOpens},     {kCoCauldron, u"podstavka_state", 0, 1, kCueCauldronSet},
    };
    PlayUseCues(kUseCues, contactId, before);
}

// ---- Well ----

bool CLevel08_Indeez::UpdateWell() {
    // Returns true when an action of the well is over and false while it runs. There are two
    // actions: steps 0, 1, 2 let the bucket down and end at -1; the next call moves to -2, where
    // UpdateWellRewind takes over, and steps 3, 4, 5 bring it up.
    EAniObject* drum = ContactObject(kCoWellDrum, true);
    switch (m_wellStep) {
    case 0:
        SetObjectParam(Contact(kCoWell, true), kObjVisible, 0, 0);
        if (drum) {
            drum->SetVisible(true);
            drum->SetFps(100.0f);
            drum->SetHoldLastFrame(true);
            drum->PlayAnimation(0, 1);
        }
        SetObjectParam(Contact(kCoRisingBucket, true), kObjVisible, 1, 0);
        m_wellStep = 1;
        return false;
    case 1:
        // The second animation must wait for the first to finish, or it would cut it off.
        if (StillPlaying(drum))
            return false;
        if (drum)
            drum->PlayAnimation(2, 1);
        m_wellStep = 2;
        return false;
    case 2:
        if (StillPlaying(drum))
            return false;
        m_wellStep = -1;
        return true;
    case -1:
        // Clearing m_stepStart makes UpdateWellRewind take a fresh start time instead of one left
        // by something else.
        m_wellStep = -2;
        m_stepStart = -1;
        return false;
    case 3:
        if (StillPlaying(drum))
            return false;
        if (drum)
            drum->PlayAnimation(1, 1);
        m_wellStep = 4;
        if (EAniObject* bucket = ContactObject(kCoRisingBucket, true))
            bucket->MoveTo(145.0f, 209.0f, 1800);
        return false;
    case 4: {
        const EAniObject* bucket = ContactObject(kCoRisingBucket, true);
        // While the bucket rises, its load is put at (155, 454) on every call. The item's own x
        // and y are written along with the object's position so that the two agree.
        if (!Resting(bucket)) {
            if (CScreenItem* load = FindItemById(kItemWellLoad, -1, false)) {
                SetObjectParamF(load->object, kObjPosition, 155.0f, 454.0f);
                load->x = 155;
                load->y = 454;
            }
            return false;
        }
        m_wellStep = 5;
        return true;
    }
    case 5:
        // Done: a later action of the well ends at once.
        return true;
    // Reached at -2, among others: nothing moves on here until UpdateWellRewind sets step 3.
    default:
        return false;
    }
}

// Starts the rewind one tick after the pause begins. If the first call comes at 5000, it only
// stores 5000; another call at 5000 does nothing, and one at 5016 plays the drum and sets step 3.
// The step moves on even without a drum, so the action cannot hang.
void CLevel08_Indeez::UpdateWellRewind(std::uint32_t now) {
    if (m_wellStep != -2)
        return;
    if (m_stepStart == -1) {
        m_stepStart = static_cast<int>(now);
        return;
    }
    if (static_cast<int>(now) == m_stepStart)
        return;
    if (EAniObject* drum = ContactObject(kCoWellDrum, true)) {
        drum->SetFps(20.0f);
        drum->PlayAnimation(1, 1);
    }
    m_wellStep = 3;
    Cue(kCueDrumRewinds, 600);
}

void CLevel08_Indeez::WellBucketInWater() {
    CGameScreen* screen = GetCurrentScreen();
    // Without a current screen there is no well to look for, and no light region is added; the
    // splash is heard in either case.
    CContactObject* well = screen ? FindContactObject(kCoWell, screen) : nullptr;
    if (well) {
        if (const LevelRect* region = well->GetLightRegion(&GetEventStore(), std::u16string(kNoneId)))
            PushBackIndex(screen->hint.lightRegions, *region);
    }
    Cue(kCueSplash);
}

// ---- Tree and saw ----

int CLevel08_Indeez::UpdateSawStart() {
    // The answer has three values: -1 when there is nothing to saw, 1 when the saw has just been
    // started or is absent, and 0 while the strokes are running. The absence is tested before the
    // step, so a scene without the saw does not wait for strokes.
    if (Event(u"tree_state") != 1)
        return -1;
    EAniObject* saw = ContactObject(kCoSaw, true);
    if (!saw)
        return 1;
    if (m_sawStep != 0)
        return m_sawStep >= 1 && m_sawStep <= 4 ? 0 : -1;
    Cue(kCueSaw);
    saw->SetVisible(true);
    saw->MoveTo(850.0f, 371.0f, 200);
    m_sawStep = 1;
    return 1;
}

// Moves the saw to and fro, one stroke per finished move. Steps 1 and 2 run once, then 3 and 4
// follow each other without end: 3, 4, 3, 4. Nothing in this method leaves that loop; it goes on
// until m_sawStep is set outside 1 to 4 or the saw is gone.
void CLevel08_Indeez::UpdateSawStrokes() {
    if (m_sawStep < 1 || m_sawStep > 4)
        return;
    EAniObject* saw = ContactObject(kCoSaw, true);
    if (!saw || saw->IsMoving())
        return;
    switch (m_sawStep) {
    case 1:
        saw->MoveTo(875.0f, 377.0f, 200);
        m_sawStep = 2;
        break;
    case 2:
        // The tree is used here because step 2 is not part of the loop, so the strokes send this
        // command once. The test skips it if the tree has already moved on.
        if (Event(u"tree_state") == 1)
            UseContactObject(kCoTree);
        saw->MoveTo(850.0f, 377.0f, 200);
        m_sawStep = 3;
        break;
    case 3:
        saw->MoveTo(875.0f, 380.0f, 200);
        m_sawStep = 4;
        break;
    default:
        saw->MoveTo(850.0f, 377.0f, 200);
        m_sawStep = 3;
        break;
    }
}

// Closes the inventory if it still shows kit_00 or kit_02__1. The second is looked up only when
// the first is not in a slot, and one of the two is enough.
void CLevel08_Indeez::TreeDone() {
    Show();
    if (!IsInventoryOpen())
        return;
    CScreenItem* item = FindItemById(u"kit_00", -1, false);
    bool held = item && FindItemSlot(item, kListInventory, true) != -1;
    if (!held) {
        item = FindItemById(u"kit_02__1", -1, false);
        held = item && FindItemSlot(item, kListInventory, true) != -1;
    }
    if (held)
        SetInventoryOpen(false, false, false, 0, -1);
}

// ---- Cactus ----

void CLevel08_Indeez::Swing(int object, float degrees) {
    // The angle is given in degrees and passed in radians: 90 becomes about 1.57.
    SetObjectParamF(object, kObjRotateTo, degrees * kPi / 180.0f, 100.0f);
    Cue(kCueMachete);
}

// Plays the steps from the table, at most one per call, and returns true when the cutting is over.
// A missing machete or a step without a table entry also counts as over, so the script is not held
// up.
bool CLevel08_Indeez::UpdateCactus() {
    const int machetes[2] = {Contact(kCoMacheteA, true), Contact(kCoMacheteB, true)};
    if (machetes[0] == -1 || machetes[1] == -1)
        return true;
    const CactusStep* step = FindCactusStep(m_cactusStep);
    if (!step)
        return true;
    const int machete = machetes[step->machete];
    // A step waits until the turn before it has ended; step 0 has none before it, and Finish does
    // not wait. SwitchAndSwing hides the first machete, so it is that one's turn that has to be
    // over, whichever machete the step names.
    if (m_cactusStep != 0 && step->action != CactusAction::Finish) {
        const int waited = step->action == CactusAction::SwitchAndSwing ? machetes[0] : machete;
        if (IsObjectRotating(waited))
            return false;
    }
    switch (step->action) {
    case CactusAction::ShowAndSwing:
        SetObjectParam(machete, kObjVisible, 1, 0);
        SetObjectParam(machete, kObjPivotOffset, 25, 130);
        Swing(machete, step->degrees);
        break;
    case CactusAction::Swing:
        Swing(machete, step->degrees);
        break;
    case CactusAction::Back:
        // The way back takes 500, five times as long as a swing, and has no cue.
        SetObjectParamF(machete, kObjRotateTo, 0.0f, 500.0f);
        break;
    case CactusAction::SwitchAndSwing:
        SetObjectParam(machetes[0], kObjVisible, 0, 0);
        SetObjectParam(machetes[1], kObjVisible, 1, 0);
        SetObjectParam(machetes[1], kObjPivotOffset, 0, 129);
        Swing(machetes[1], step->degrees);
        break;
    case CactusAction::Wait:
        // Nothing to do: the rotation check above has already done the waiting.
        break;
    case CactusAction::Finish:
        SetObjectParam(machetes[1], kObjVisible, 0, 0);
        SetObjectParam(Contact(kCoCactusLeft, true), kObjFadeTo, 0, 500);
        // Finish returns early, so it has to store the next step itself.
        m_cactusStep = step->next;
        return true;
    }
    m_cactusStep = step->next;
    return false;
}

// ---- Staples ----

void CLevel08_Indeez::Strike(int hammer, const char16_t* staple) {
    // The hammer turns 33 degrees, about 0.576 radians, in 250, while the staple fades over 500,
    // so the staple is still fading when the turn ends.
    Cue(kCueHammer, 150);
    SetObjectParamF(hammer, kObjRotateTo, 33.0f * kPi / 180.0f, 250.0f);
    SetObjectParam(Contact(staple, true), kObjFadeTo, 0, 500);
}

void CLevel08_Indeez::Impact(int hammer) {
    const EAniObject* object = GetAniObject(hammer);
    const PointF at = object ? object->GetPosition() : PointF{};
    // The dust rises beside the hammer's position, not at it: with the hammer at (400, 300) it
    // starts at (366, 245).
    const PointF dust{at.x - 34.0f, at.y - 55.0f};
    ParticleSystem2d* smoke = Particles(kSmoke);
    ParticleSystem2d* earth = Particles(kEarth);
    // m_staplesStep still holds the running step, as UpdateStaples moves it on after the action.
    // The particle settings are therefore made at step 1 and kept for later impacts. UpdateSpade
    // sets the same two systems its own way, with a smoke gravity of -30 instead of -60.
    if (m_staplesStep == 1) {
        if (smoke) {
            smoke->SetColor(kDustColour, true);
            ParticleRect point{0, 0, 1, 1};
            smoke->SetSpawnRect(point);
            smoke->SetSpeedRange(70, 90);
            smoke->SetRate(30);
            smoke->SetGravity(-60.0f);
        }
        if (earth)
            earth->SetColor(kSoilColour, true);
    }
    StartDust(kSmoke, dust, 300);
    StartDust(kEarth, dust, 200);
    SetObjectParamF(hammer, kObjRotateTo, 0.0f, 250.0f);
}

void CLevel08_Indeez::StartDust(Own which, PointF at, int ms) {
    // The system is moved before it starts, so its particles come from the new place.
    if (ParticleSystem2d* dust = Particles(which)) {
        dust->SetPosition(at.x, at.y);
        dust->Start(ms);
    }
}

// Works like UpdateCactus: at most one table step per call, true when done, and true as well if
// the hammer or the step is missing. A step that must wait returns false before the assignment at
// the end, so the same step is tried again on the next call.
bool CLevel08_Indeez::UpdateStaples() {
    const int hammer = Contact(kCoHammer, true);
    const StaplesStep* step = FindStaplesStep(m_staplesStep);
    if (hammer == -1 || !step)
        return true;
    const EAniObject* object = GetAniObject(hammer);
    switch (step->action) {
    case StaplesAction::ShowAndStrike:
        SetObjectParam(hammer, kObjVisible, 1, 0);
        SetObjectParam(hammer, kObjPivotOffset, 0, 68);
        Strike(hammer, step->staple);
        break;
    case StaplesAction::Strike:
        Strike(hammer, step->staple);
        break;
    case StaplesAction::StrikeAfterMove:
        // This strike follows a shift of the hammer, so it waits for the position; Impact, Move
        // and WaitRotation wait for the turn instead. The plain strikes do not wait at all.
        if (!Resting(object))
            return false;
        Strike(hammer, step->staple);
        break;
    case StaplesAction::Impact:
        if (StillTurning(object))
            return false;
        Impact(hammer);
        break;
    case StaplesAction::Move:
        if (StillTurning(object))
            return false;
        // Both coordinates travel in one int, x in the low 16 bits and y above them: (300, 200)
        // becomes 200 * 65536 + 300 = 13107500. The mask keeps the sign bits of a negative x out
        // of y.
        SetObjectParam(hammer, kObjMoveTo,
                       (static_cast<int>(step->target.x) & 0xFFFF) | (static_cast<int>(step->target.y) << 16), 200);
        break;
    case StaplesAction::WaitRotation:
        if (StillTurning(object))
            return false;
        break;
    case StaplesAction::Finish:
        SetObjectParam(hammer, kObjVisible, 0, 0);
        // The sorrel can be taken only after the last staple, so its lock is lifted here, and an
        // open inventory is closed.
        if (CScreenItem* sorrel = FindItemById(kItemSorrel, -1, false))
            sorrel->keyForLocked = false;
        if (IsInventoryOpen())
            SetInventoryOpen(false, false, false, 0, -1);
        m_staplesStep = step->next;
        return true;
    }
    m_staplesStep = step->next;
    return false;
}

// ---- Spade ----

bool CLevel08_Indeez::UpdateSpade() {
    EAniObject* spade = ContactObject(kCoSpade);
    // Step 4 means the last move has been started, not finished. The spade is hidden and true
    // returned only when it has come to rest; without a spade the work is over at once.
    if (!spade || m_spadeStep >= 4) {
        if (spade && !spade->IsMoving())
            spade->SetVisible(false);
        return !spade || !spade->IsMoving();
    }
    if (m_spadeStep == 0) {
        spade->SetVisible(true);
        // The spade is placed before it moves, so the first thrust starts from the same point each
        // time.
        spade->SetPosition(687.0f, 351.0f);
        spade->MoveTo(706.0f, 383.0f, 300);
        m_spadeStep = 1;
        Cue(kCueSpade);
        return false;
    }
    // Steps 1 to 3 begin only when the move before has ended, which is what puts the soil after
    // the thrust and not during it.
    if (spade->IsMoving())
        return false;
    // The first thrust has landed: the soil flies while the spade is drawn back to (717, 362).
    // Both systems get the soil colour here, whereas the staples give the smoke the dust colour.
    if (m_spadeStep == 1) {
        if (ParticleSystem2d* earth = Particles(kEarth))
            earth->SetColor(kSoilColour, true);
        StartDust(kEarth, {739.0f, 517.0f}, 500);
        if (ParticleSystem2d* smoke = Particles(kSmoke)) {
            ParticleRect point{0, 0, 1, 1};
            smoke->SetSpawnRect(point);
            smoke->SetSpeedRange(70, 90);
            smoke->SetRate(30);
            smoke->SetGravity(-30.0f);
            smoke->SetColor(kSoilColour, true);
        }
        StartDust(kSmoke, {739.0f, 517.0f}, 500);
        spade->MoveTo(717.0f, 362.0f, 500);
        m_spadeStep = 2;
    } else if (m_spadeStep == 2) {
        // The second thrust, with no soil yet; that comes in the next step, once this move is
        // over.
        spade->MoveTo(744.0f, 383.0f, 300);
        m_spadeStep = 3;
    } else {
        StartDust(kEarth, {777.0f, 517.0f}, 500);
        if (ParticleSystem2d* smoke = Particles(kSmoke))
            smoke->SetGravity(-30.0f);
        StartDust(kSmoke, {739.0f, 517.0f}, 500);
        // The last pull. Step 4 sends the next call to the top of the method, which waits for this
        // move and then hides the spade.
        spade->MoveTo(763.0f, 351.0f, 500);
        m_spadeStep = 4;
    }
    return false;
}
