// The levers close-up: the middle lever's installation, the nine plates laid into their slots,
// the holders' retreat and the three levers, with help and skip.
#include "engine/data/Log.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level05/Level05Levers.h"
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"
#include "game/scene/GameScreen.h"

#include <string>

using namespace level05;

namespace {

constexpr const char16_t* kSocket = u"cobj_22__3";
// The same object as kLevers[1]: it is faded in by the installation and clicked as a lever later.
constexpr const char16_t* kLeverTwo = u"cobj_20__3";
constexpr const char16_t* kRedHolder = u"spr_ani_01__3";
// The three are started together in RetractHolders, and the timed steps watch the first one alone
// to learn that they have stopped.
constexpr const char16_t* kHolders[3] = {u"spr_ani_00__3", u"spr_ani_01__3", u"spr_ani_02__3"};
constexpr const char16_t* kCover = u"cobj_09__3";
// Levers 1 to 3 and their three position pictures each.
constexpr const char16_t* kLevers[3] = {u"cobj_21__3", u"cobj_20__3", u"cobj_19__3"};
// Row is the lever, column the value LeverPicture returns for its state.
constexpr const char16_t* kLeverPictures[3][3] = {{u"cobj_10__3", u"cobj_11__3", u"cobj_12__3"},
                                                  {u"cobj_13__3", u"cobj_14__3", u"cobj_15__3"},
                                                  {u"cobj_16__3", u"cobj_17__3", u"cobj_18__3"}};
constexpr const char16_t* kLeverStates[3] = {u"r1_state", u"r2_state", u"r3_state"};

// Steps of rychag2_to_place, in order: 666 when the item is used on the socket, 667 while the
// lever fades in, 668 while the red holder moves, then 1.
constexpr int kInstallFade = 667;
constexpr int kInstallHolder = 668;
constexpr int kInstalled = 1;
constexpr int kLeverItemOnSocket = 666;

// Steps of kEvMinigameRychagsMode. Played by hand it runs 1 (plates), 2222, 2227, 2223, 2224, 2
// (levers), so the numbers are not in running order. The skip goes from 1 through 5 to 2.
constexpr int kHoldersMoving = 2222;
constexpr int kHoldersStopped = 2227;
constexpr int kLeversFadingIn = 2223;
constexpr int kLeversShown = 2224;
constexpr int kAutoSolveHolders = 5;
constexpr int kReopen = 333;
// Value of m_leversStage while the puzzle is open. TryStartLeversPuzzle sets 1,
// OpenLeversPuzzleIfDue turns 2 into 3, and solving sets 0.
constexpr int kLeversStageOpen = 3;

constexpr std::uint32_t kHolderPauseMs = 500;

// Appends a single character, so number must be 0 to 9; 10 would give a colon instead of digits.
std::u16string Numbered(const char16_t* stem, int number) {
    return std::u16string(stem) + static_cast<char16_t>(u'0' + number);
}

// Slots count from object 32: slot 0 is cobj_32__3 and slot 8 is cobj_40__3.
std::u16string SlotObjectId(int slot) {
    const int number = slot + 32;
    std::u16string id = u"cobj_";
    id += static_cast<char16_t>(u'0' + number / 10);
    id += static_cast<char16_t>(u'0' + number % 10);
    return id + u"__3";
}

// The slot a contact object id names, -1 for none.
int SlotOf(const std::u16string* id) {
    if (!id)
        return -1;
    for (int slot = 0; slot < kPlateCount; ++slot) {
        if (*id == SlotObjectId(slot))
            return slot;
    }
    return -1;
}

// The lever (0 to 2 for levers 1 to 3) a contact object id names, -1 for none.
int LeverOf(const std::u16string* id) {
    if (!id)
        return -1;
    for (int lever = 0; lever < 3; ++lever) {
        if (*id == kLevers[lever])
            return lever;
    }
    return -1;
}

bool IsNamed(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

} // namespace

// A plate's entry is -1 while it is loose or in the hand, and LayPlate sets it to 0 once it lies
// in a slot. It does not tell which slot.
int Level005Scene_Sherif::PlateEvent(int plate) {
    return Event(Numbered(u"taked_tabloid", plate).c_str());
}

// A slot's entry is the index of the plate it holds, -1 when empty.
int Level005Scene_Sherif::SlotEvent(int slot) {
    return Event(Numbered(u"tabloid", slot).c_str());
}

std::array<int, kPlateCount> Level005Scene_Sherif::PlateEvents() {
    std::array<int, kPlateCount> events{};
    for (int k = 0; k < kPlateCount; ++k)
        events[static_cast<std::size_t>(k)] = PlateEvent(k);
    return events;
}

std::array<int, kPlateCount> Level005Scene_Sherif::SlotEvents() {
    std::array<int, kPlateCount> events{};
    for (int i = 0; i < kPlateCount; ++i)
        events[static_cast<std::size_t>(i)] = SlotEvent(i);
    return events;
}

// Values outside 0 to 8 read as an empty hand, so callers can use the result as an index once they
// have ruled out kNoPlate.
int Level005Scene_Sherif::PlateInHand() {
    const int plate = Event(kEvTakedTabloid);
    return plate >= 0 && plate < kPlateCount ? plate : kNoPlate;
}

int Level005Scene_Sherif::PlateObject(int plate) const {
    return plate >= 0 && plate < static_cast<int>(m_plateObjects.size())
               ? m_plateObjects[static_cast<std::size_t>(plate)]
               : -1;
}

int Level005Scene_Sherif::PlateSlotObject(int plate) const {
    return plate >= 0 && plate < static_cast<int>(m_plateSlotObjects.size())
               ? m_plateSlotObjects[static_cast<std::size_t>(plate)]
               : -1;
}

// The first region of the first use of the slot's contact object.
bool Level005Scene_Sherif::GetSlotArea(int slot, LevelRect& area) {
    // On false the area is left as it was; LayPlate relies on this for its default rectangle.
    const CContactObject* contact = FindContactObject(SlotObjectId(slot), nullptr);
    if (!contact || contact->uses.empty() || contact->uses.front().regions.empty())
        return false;
    area = contact->uses.front().regions.front();
    return true;
}

bool Level005Scene_Sherif::IsInSlotArea(int x, int y) {
    for (int slot = 0; slot < kPlateCount; ++slot) {
        LevelRect area;
        if (GetSlotArea(slot, area) && area.Contains(static_cast<float>(x), static_cast<float>(y)))
            return true;
    }
    return false;
}

// ---- Starting ----

void Level005Scene_Sherif::TryStartLeversPuzzle(const std::u16string* screenId) {
    // Refuses unless the middle lever is installed and the other conditions hold. It speaks the
    // opening line and sets stage 1; the puzzle itself opens later, when OpenLeversPuzzleIfDue
    // finds stage 2.
    if (!IsNamed(screenId, kScrRychags) || Event(u"rychag2_to_place") != kInstalled || Event(u"schetka_state") != 1 ||
        Event(kEvYaschikState) != 666 || Event(u"auto_move_to_screen1") != 0 || IsMinigameMode())
        return;
    Say(u"id_dlg_start_minigame", 500);
    m_leversStage = 1;
    for (const char16_t* event : {u"rychag1_start_dialog", u"rychag2_start_dialog", u"rychag3_start_dialog"})
        SetEvent(event, 1);
}

// The mode must be 1 before ShowMinigameHelp, which reads it to choose the plates' text. The back
// button is switched off after the panel that carries it is shown.
void Level005Scene_Sherif::OpenLeversPuzzle() {
    EnterMinigame(true);
    ShowPanelWithBack();
    SetBackButtonActive(false);
    SetEvent(kEvMinigameRychagsMode, 1);
    EMinigameHelpScene::StartHintCharge();
    ShowMinigameHelp();
}

void Level005Scene_Sherif::ReopenLeversPuzzle() {
    // Replaces the reopen value, so IsLeversPuzzleReopening stops answering true.
    SetEvent(kEvMinigameRychagsMode, 1);
    SetEvent(kEvShowTaskUserScheme, 2);
    OpenLeversPuzzle();
}

bool Level005Scene_Sherif::IsLeversPuzzleReopening() {
    return Event(kEvMinigameRychagsMode) == kReopen;
}

bool Level005Scene_Sherif::OpenLeversPuzzleIfDue() {
    if (m_leversStage != 2)
        return false;
    // Moved on before opening, so a further call finds 3 and does not open the puzzle again.
    m_leversStage = kLeversStageOpen;
    OpenLeversPuzzle();
    return true;
}

// While the puzzle is open the player stays in it: no way out of the close-up, only the
// puzzle's own slots and levers.
bool Level005Scene_Sherif::CanEnterScreen(const std::u16string* screenId) {
    if (m_leversStage == kLeversStageOpen)
        return SlotOf(screenId) != -1 || LeverOf(screenId) != -1;
    return GameScene::CanEnterScreen(screenId);
}

bool Level005Scene_Sherif::CanInteractNow(int* cursorKind) {
    // The base's answer is returned untouched; in the plates stage only the cursor changes: -1
    // with a plate in hand, 2 over a loose plate. Elsewhere the base's cursor stands, and
    // cursorKind may be null.
    const bool allowed = GameScene::CanInteractNow(cursorKind);
    if (cursorKind && Event(kEvMinigameRychagsMode) == 1) {
        if (PlateInHand() != kNoPlate)
            *cursorKind = -1;
        else if (PlateAt(PlateEvents(), static_cast<float>(m_pointerX), static_cast<float>(m_pointerY)) != kNoPlate)
            *cursorKind = 2;
    }
    return allowed;
}

// ---- Plates ----

void Level005Scene_Sherif::TakePlateIntoHand(int plate, int x, int y) {
    // Puts the plate's loose object at the pointer with no animation offset; PutPlateHome undoes
    // this. The plate's and slot's own entries are the caller's to update.
    SetEvent(kEvTakedTabloid, plate);
    const int object = PlateObject(plate);
    SetObjectParam(object, kObjVisible, 1, 0);
    SetObjectParam(object, kObjPlay, 1, 0);
    SetObjectParam(object, kObjOrientation, 1, 0);
    SetObjectParam(object, kObjPosition, x, y);
    SetObjectParam(object, kObjAnimationOffset, 0, 0);
}

// Resets the object only. The hand event stays as it is, so callers clear it or hand it to another
// plate.
void Level005Scene_Sherif::PutPlateHome(int plate) {
    const int object = PlateObject(plate);
    SetObjectParam(object, kObjOrientation, 0, 0);
    SetObjectParam(object, kObjPlay, 0, 0);
    const auto index = static_cast<std::size_t>(plate);
    // This one test guards both arrays, so m_plateAnimOffsets must be at least as long as
    // m_platePositions. An index of -1 becomes a huge unsigned number and fails it.
    if (index < m_platePositions.size()) {
        SetObjectParamF(object, kObjPosition, m_platePositions[index].x, m_platePositions[index].y);
        SetObjectParamF(object, kObjAnimationOffset, m_plateAnimOffsets[index].x, m_plateAnimOffsets[index].y);
    }
}

// With an empty hand a left press picks up a loose plate and other presses do nothing. With a
// plate in hand, a left press outside the slots or any other press anywhere sends it home.
void Level005Scene_Sherif::PlatePress(int x, int y, bool left) {
    const int held = PlateInHand();
    if (held == kNoPlate) {
        if (!left)
            return;
        const int plate = PlateAt(PlateEvents(), static_cast<float>(x), static_cast<float>(y));
        if (plate == kNoPlate)
            return;
        Cue(kCueTakePlate);
        TakePlateIntoHand(plate, x, y);
        return;
    }
    // A press on a slot is the slot's use, which lays the plate.
    if (left && IsInSlotArea(x, y))
        return;
    // The plate's own entry is still -1, so once back home it can be picked again by PlateAt.
    PutPlateHome(held);
    SetEvent(kEvTakedTabloid, kNoPlate);
    if (left)
        Cue(kCueTakePlate);
}

void Level005Scene_Sherif::PlateFollowsPointer(int x, int y) {
    if (Event(kEvMinigameRychagsMode) == 1 && PlateInHand() != kNoPlate)
        SetObjectParam(PlateObject(PlateInHand()), kObjPosition, x, y);
}

// Plate p goes into the slot; what the slot held comes into the hand.
void Level005Scene_Sherif::LayPlate(int slot, int plate, bool feedback) {
    // Without feedback, as the skip calls it, there is no sound, no swap and no sparks. What a
    // slot held is then simply overwritten, which works because the skip lays all nine plates.
    if (feedback)
        Cue(kCueLayPlate);
    const int picture = PlateSlotObject(plate);
    SetObjectParam(picture, kObjVisible, 1, 0);
    // Each plate has one in-slot picture, and its animation number places it: in slot 0 it plays
    // animation 6.
    SetObjectParam(picture, kObjPlay, SlotPicturePosition(slot), 0);
    // Sent home before it is hidden, so that the loose object is back in its resting state, not at
    // the pointer, while the plate lies in a slot.
    PutPlateHome(plate);
    SetObjectParam(PlateObject(plate), kObjVisible, 0, 0);
    // Any value but -1 keeps PlateAt from finding the plate at its old place.
    SetEvent(Numbered(u"taked_tabloid", plate).c_str(), 0);
    // Read before the slot is overwritten. If slot 2 holds plate 7 and plate 0 is laid there, the
    // slot's entry becomes 0, plate 7's entry becomes -1, and 7 is in the hand.
    const int before = feedback ? SlotEvent(slot) : kNoPlate;
    SetEvent(Numbered(u"tabloid", slot).c_str(), plate);
    if (before >= 0 && before < kPlateCount && before != plate) {
        SetEvent(Numbered(u"taked_tabloid", before).c_str(), -1);
        SetObjectParam(PlateSlotObject(before), kObjVisible, 0, 0);
        TakePlateIntoHand(before, m_pointerX, m_pointerY);
    } else {
        SetEvent(kEvTakedTabloid, kNoPlate);
    }
    // Sparks and sound mark a right plate only: in slot 0 that is plate 4.
    if (!feedback || kSlotTargetPlate[static_cast<std::size_t>(slot)] != plate)
        return;
    // Used as it stands if the slot has no region to read.
    LevelRect area{100, 100, 100, 100};
    GetSlotArea(slot, area);
    if (ParticleSystem2d* sparks = GetParticleSystem(m_mechanismParticles)) {
        sparks->SetPosition(0.0f, 0.0f);
        ParticleRect rect{area.left, area.top, area.width, area.height};
        SetParticleSpawnRect(m_mechanismParticles, &rect);
        SetParticleParam(m_mechanismParticles, kPartStart, 500, 0);
    }
    Cue(kCueRightPlate);
}

void Level005Scene_Sherif::UseSlot(int slot) {
    const int held = PlateInHand();
    if (held != kNoPlate) {
        LayPlate(slot, held, true);
        return;
    }
    // Empty hand: the slot gives up its plate. An empty slot, or an entry out of range, does
    // nothing here.
    const int q = SlotEvent(slot);
    if (q < 0 || q >= kPlateCount)
        return;
    Cue(kCueTakePlate);
    // Both entries go to -1: the plate counts as loose and the slot as empty, so a plate sent home
    // from the hand leaves nothing behind in the slot.
    SetEvent(Numbered(u"taked_tabloid", q).c_str(), -1);
    SetEvent(Numbered(u"tabloid", slot).c_str(), -1);
    SetObjectParam(PlateSlotObject(q), kObjVisible, 0, 0);
    TakePlateIntoHand(q, m_pointerX, m_pointerY);
}

// An empty slot clicked with an empty hand in the plates stage: the three remarks in turn.
void Level005Scene_Sherif::RemarkOnEmptySlot(const std::u16string* contactId) {
    const int slot = SlotOf(contactId);
    if (slot == -1 || Event(kEvMinigameRychagsMode) != 1 || PlateInHand() != kNoPlate || SlotEvent(slot) != -1)
        return;
    static constexpr const char16_t* kRemarks[3] = {u"id_dlg_click_to_paz", u"id_dlg_click_to_paz1",
                                                    u"id_dlg_click_to_paz2"};
    Say(kRemarks[m_slotRemarkIndex >= 0 && m_slotRemarkIndex < 3 ? m_slotRemarkIndex : 0]);
    // Runs 0, 1, 2, 0; an index outside that range speaks the first remark and starts again at 0.
    m_slotRemarkIndex = m_slotRemarkIndex >= 2 || m_slotRemarkIndex < 0 ? 0 : m_slotRemarkIndex + 1;
}

void Level005Scene_Sherif::RetractHolders() {
    for (const char16_t* holder : kHolders) {
        const int object = FindObjectByName(holder, nullptr);
        SetObjectParam(object, kObjPlay, 0, 1);
        SetObjectParam(object, kObjHoldLastFrame, 1, 0);
    }
}

// The cover fades out while each lever's picture for state 0 fades in. Alpha is set to 0 first, so
// the fade starts from nothing.
void Level005Scene_Sherif::FadeInLeverPictures(int durationMs) {
    SetObjectParam(FindObjectByName(kCover, nullptr), kObjFadeTo, 0, durationMs);
    for (const auto& pictures : kLeverPictures) {
        const int object = FindObjectByName(pictures[0], nullptr);
        SetObjectParam(object, kObjVisible, 1, 0);
        SetObjectParam(object, kObjAlpha, 0, 0);
        SetObjectParam(object, kObjFadeTo, 255, durationMs);
    }
}

// ---- Uses ----

void Level005Scene_Sherif::OnLeversObjectUsed(const std::u16string* contactId) {
    // The socket takes the lever only while the event reads 666. Input is switched off here and
    // comes back when UpdateLeversPuzzle finishes the installation.
    if (IsNamed(contactId, kSocket) && Event(u"r2_state") == 0 && Event(u"rychag2_state") == 0 &&
        Event(u"rychag2_to_place") == kLeverItemOnSocket) {
        SetInteractive(false);
        SetCursorVisible(false, true);
        if (CGameScreen* room2 = FindScreen(kScrRoom2, GetRootScreen()); room2 && !room2->subScreens.empty())
            SetObjectParam(room2->subScreens.front()->focus.focusObject, kObjPlay, 1, 0);
        const int lever = FindObjectByName(kLeverTwo, nullptr);
        SetObjectParam(lever, kObjVisible, 1, 0);
        SetObjectParam(lever, kObjAlpha, 0, 0);
        SetObjectParam(lever, kObjFadeTo, 255, 500);
        SetEvent(u"rychag2_to_place", kInstallFade);
    }
    // Comes before the win test below, so the plate just laid is counted.
    if (const int slot = SlotOf(contactId); slot != -1)
        UseSlot(slot);
    if (const int lever = LeverOf(contactId); lever != -1 && Event(kEvMinigameRychagsMode) == 2) {
        Cue(kCueLeverMoves);
        // The three pictures fade out first, then the one for the lever's present state is set to
        // fade in. The other order would fade out the picture meant to stay.
        for (const char16_t* picture : kLeverPictures[lever])
            SetObjectParam(FindObjectByName(picture, nullptr), kObjFadeTo, 0, 500);
        const int shown = FindObjectByName(kLeverPictures[lever][LeverPicture(Event(kLeverStates[lever]))], nullptr);
        SetObjectParam(shown, kObjVisible, 1, 0);
        SetObjectParam(shown, kObjAlpha, 0, 0);
        SetObjectParam(shown, kObjFadeTo, 255, 500);
        // Input stays off while the lever moves; OnLeversActionDone switches it on again.
        SetInteractive(false);
        SetCursorVisible(false, true);
    }
    // Leaving mode 1 at once keeps the win from being taken twice and stops the plates from
    // following the pointer.
    if (Event(kEvMinigameRychagsMode) == 1 && IsWinLayout(SlotEvents())) {
        SetInteractive(false);
        SetCursorVisible(false, true);
        SetEvent(kEvMinigameRychagsMode, kHoldersMoving);
        RetractHolders();
        Cue(kCueHoldersOff);
    }
}

// The end of a contact object's action, for the levers: the hand back after a lever moved,
// then the solved test, or the auto-solve's next lever.
void Level005Scene_Sherif::OnLeversActionDone(const std::u16string* contactId) {
    if (LeverOf(contactId) != -1 && Event(kEvMinigameRychagsMode) == 2)
        SetInteractive(true);
}

void Level005Scene_Sherif::CheckLeversSolved() {
    // A lever is still off target. In the auto-solve this clicks the next one, so the solving goes
    // on from check to check; a player is left to carry on.
    if (FirstLeverOffTarget(Event(u"r1_state"), Event(u"r2_state"), Event(u"r3_state")) != 0) {
        if (Event(u"minigame_help_mode") == 1)
            ClickFirstLeverOffTarget();
        return;
    }
    // Cleared before the screen change, because at stage 3 CanEnterScreen refuses every id but the
    // slots and levers.
    m_leversStage = 0;
    SendContactObjectCommand(kCo0102, kCommandAnimation, 1, 1 << 24);
    SendContactObjectCommand(kCo0103, kCommandAnimation, 1, 1 << 24);
    SendContactObjectCommand(kCo0104, kCommandAnimation, 0, 1 << 24);
    // The two numbers are packed into one integer, 299 in the low 16 bits and 265 above them,
    // which gives 17367339. The low number must stay under 65536 or it would spill into the other.
    SendContactObjectCommand(u"id_co_01_021", kCommandMove, 299 | (265 << 16), 0);
    SendContactObjectCommand(u"id_co_01_022", kCommandMove, 539 | (325 << 16), 0);
    // Also bars TryStartLeversPuzzle from starting the puzzle again, since it needs a 0 here.
    SetEvent(u"auto_move_to_screen1", 1);
    const std::u16string room(kScrRoom);
    ChangeScreen(&room, 500, nullptr, false, false);
    SetCursorVisible(false, true);
    SetEvent(u"minigame_help_mode", 0);
}

void Level005Scene_Sherif::ClickFirstLeverOffTarget() {
    // The levers are numbered from 1 and kLevers from 0. With states 0, 1, 0 against the targets
    // 2, 1, 1, lever 1 is chosen until its state reads 2, then lever 3.
    const int lever = FirstLeverOffTarget(Event(u"r1_state"), Event(u"r2_state"), Event(u"r3_state"));
    if (lever != 0)
        SendContactObjectCommand(kLevers[lever - 1], kCommandUseHeldItem, 0, 0);
}

// ---- Timed steps ----

void Level005Scene_Sherif::UpdateLeversPuzzle(std::uint32_t now) {
    // A missing object counts as not playing, and below as not fading, so the sequence goes on
    // instead of hanging.
    const auto playing = [this](const char16_t* id) {
        const EAniObject* object = GetAniObject(FindObjectByName(id, nullptr));
        return object && object->IsPlaying();
    };
    const auto fading = [this](const char16_t* id) {
        const EAniObject* object = GetAniObject(FindObjectByName(id, nullptr));
        return object && object->IsFading();
    };
    // The unsigned difference stays right when the clock wraps: a start of 4294967290 and a now of
    // 505 give 511, which is past the 500 wait.
    const auto waited = [this, now]() { return now - static_cast<std::uint32_t>(m_stepTimerStart) > kHolderPauseMs; };
    const int installing = Event(u"rychag2_to_place");
    // The fade is over, so the red holder starts to move. Its end is tested from the next call on.
    if (installing == kInstallFade && !fading(kLeverTwo)) {
        SetEvent(u"rychag2_to_place", kInstallHolder);
        SendContactObjectCommand(kCo0103, kCommandAnimation, 2, 1 << 24);
        const int holder = FindObjectByName(kRedHolder, nullptr);
        SetObjectParam(holder, kObjPlay, 1, 1);
        SetObjectParam(holder, kObjHoldLastFrame, 1, 0);
        Cue(kCueRedHolder);
    } else if (installing == kInstallHolder && !playing(kRedHolder)) {
        StopCue(kCueRedHolder);
        Cue(kCueLockHitsLever);
        // Must be set before TryStartLeversPuzzle below, which refuses unless it reads 1.
        SetEvent(u"rychag2_to_place", kInstalled);
        SetInteractive(true);
        SetCursorVisible(true, true);
        // Below 2 the installation ends with a remark; from 2 on the puzzle may start at once, if
        // its other conditions hold.
        if (Event(kEvGameYaschik) < 2) {
            Say(u"id_dlg_rychag2_to_place_complete", 500);
            SetEvent(kEvMoveRychagToPaz, 1);
        } else {
            TryStartLeversPuzzle(GetCurrentScreenId());
        }
    }

    // The value is read once, so a call advances the sequence by one step at most.
    switch (Event(kEvMinigameRychagsMode)) {
    case kHoldersMoving:
        if (!playing(kHolders[0])) {
            StopCue(kCueHoldersOff);
            Cue(kCueLockHitsLever);
            m_stepTimerStart = static_cast<int>(now);
            SetEvent(kEvMinigameRychagsMode, kHoldersStopped);
        }
        break;
    case kHoldersStopped:
        if (waited()) {
            SetEvent(kEvMinigameRychagsMode, kLeversFadingIn);
            FadeInLeverPictures(1000);
        }
        break;
    case kLeversFadingIn:
        // The last lever's picture stands for the three, whose fades began together with the same
        // length.
        if (!fading(kLeverPictures[2][0])) {
            m_stepTimerStart = static_cast<int>(now);
            SetEvent(kEvMinigameRychagsMode, kLeversShown);
        }
        break;
    case kLeversShown:
        if (waited()) {
            SetInteractive(true);
            SetCursorVisible(true, true);
            for (const char16_t* lever : {u"cobj_19__3", u"cobj_20__3", u"cobj_21__3"})
                SendContactObjectCommand(lever, kCommandFocusAnimation, 0, 0);
            // Set before the help is shown, so that ShowMinigameHelp picks the levers' text and
            // not the plates'.
            SetEvent(kEvMinigameRychagsMode, 2);
            ShowMinigameHelp();
        }
        break;
    case kAutoSolveHolders:
        // The auto-solve's short way: as soon as the holders stop it goes to the levers stage and
        // clicks the first lever, without the pauses or the help text.
        if (Event(u"minigame_help_mode") == 1 && !playing(kHolders[0])) {
            SetEvent(kEvMinigameRychagsMode, 2);
            ClickFirstLeverOffTarget();
        }
        break;
    default:
        break;
    }
}

// ---- Help and skip ----

void Level005Scene_Sherif::ShowMinigameHelp() {
    GameScene::ShowMinigameHelp();
    // The box and lock stages come before the screen test, so the levers' text is spoken in
    // neither.
    if (m_stage == kModeBox) {
        Say(kDlgBoxHelp);
    } else if (m_stage == kModeLock) {
        Say(kDlgUnlockInstr);
    } else if (IsCurrentScreen(kScrRychags)) {
        Say(Event(kEvMinigameRychagsMode) == 1 ? u"id_dlg_game_rychags_stage1" : u"id_dlg_game_rychags_stage2");
    }
}

int Level005Scene_Sherif::SkipMinigame(float amount) {
    GameScene::SkipMinigame(amount);
    if (m_stage == kModeBox) {
        // Locks every piece in place of the player; nothing here moves them.
        for (int i = 0; i < kPieceCount; ++i) {
            PaperPiece& piece = Piece(i);
            piece.state = kPieceLocked;
        }
        return -1;
    }
    if (m_stage == kModeLock) {
        MinigameBreakingLockScene::ShowRings();
        return -1;
    }
    if (m_stage != kModeRoom || !IsCurrentScreen(kScrRychags))
        return -1;
    // Stays set until CheckLeversSolved finds the levers solved; that is what keeps the clicks
    // coming. During the holders' and fading steps this flag is the one thing the skip changes.
    SetEvent(u"minigame_help_mode", 1);
    if (Event(kEvMinigameRychagsMode) == 1) {
        SetInteractive(false);
        SetCursorVisible(false, true);
        for (int slot = 0; slot < kPlateCount; ++slot) {
            const int plate = kSlotTargetPlate[static_cast<std::size_t>(slot)];
            // The plate counts as held just for the call; without feedback LayPlate always ends
            // with an empty hand. A plate the player was holding is laid in its own turn like the
            // others.
            SetEvent(kEvTakedTabloid, plate);
            LayPlate(slot, plate, false);
        }
        // Mode 5 instead of 2222 sends UpdateLeversPuzzle down the auto-solve's way.
        SetEvent(kEvMinigameRychagsMode, kAutoSolveHolders);
        RetractHolders();
        FadeInLeverPictures(1000);
    } else if (Event(kEvMinigameRychagsMode) == 2) {
        ClickFirstLeverOffTarget();
    }
    return -1;
}

// ---- Restoring ----

// The plate in hand and the plates' and slots' entries are indexes: a damaged one counts as
// no plate.
void Level005Scene_Sherif::CheckRestoredPlates() {
    // Puts -1 in place of a value outside -1 to 8, so later reads find an empty slot, a loose
    // plate or an empty hand.
    const auto check = [this](const std::u16string& name) {
        const int value = Event(name.c_str());
        if (IsPlateIndex(value))
            return;
        engine::LogWarning("sheriff's office save: \"%s\" holds %d, not a plate; read as -1",
                           std::string(name.begin(), name.end()).c_str(), value);
        SetEvent(name.c_str(), -1);
    };
    check(kEvTakedTabloid);
    // One loop serves both sets, as there are as many slots as plates; with the hand that makes 19
    // entries.
    for (int k = 0; k < kPlateCount; ++k) {
        check(Numbered(u"taked_tabloid", k));
        check(Numbered(u"tabloid", k));
    }
}
