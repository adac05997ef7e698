// The door lock: the start key and lids, the 5 x 5 board of code pieces, the three keys and
// their slots, the mechanism, and the way back to the room.
#include "engine/core/Game.h"
#include "engine/data/TextTable.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level02/Level02Scene.h"

#include <algorithm>
#include <string>

namespace {

// Passed as they stand to Cue and StopCue. The Russian text names the moment: handle turned, metal
// piece clicked, empty slot clicked, mechanism running, ding, lids sliding apart, key taken, key
// turned in the lock.
constexpr const char16_t* kCueStartKey = u"поворот ручки";
constexpr const char16_t* kCuePiece = u"Клик на металлическую фишку";
constexpr const char16_t* kCueEmptySlot = u"клик на паз";
constexpr const char16_t* kCueMechanism = u"сработал механизм замка";
constexpr const char16_t* kCueDing = u"дзынь";
constexpr const char16_t* kCueLids = u"разъезжаются крышки";
constexpr const char16_t* kCueTake = u"взяли ключ";
constexpr const char16_t* kCueKeyTurned = u"ключ повернул замок";

// Left edges of the columns and top edges of the rows. Neighbours lie 76 pixels apart (77 between
// rows 2 and 3), so a 73-pixel cell leaves a narrow gap in which a click hits no piece.
constexpr float kCellX[5] = {483, 559, 635, 711, 787};
constexpr float kCellY[5] = {191, 267, 343, 420, 496};
constexpr int kCellSize = 73;

// Three hit tests that differ at the edges. For slot 0, {251, 213, 116, 113}, HoldsInside takes y
// from 214 to 325, Holds takes 213 to 325, and HoldsDrop takes 194 to 305, because a held key
// hangs down from the mouse by its top-left corner.
struct Rect {
    int left, top, width, height;
    // Strictly inside.
    bool HoldsInside(int x, int y) const { return x > left && x < left + width && y > top && y < top + height; }
    // Left and top edges included.
    bool Holds(int x, int y) const { return engine::HalfOpenRectContains(left, top, left + width, top + height, x, y); }
    // The drop target: the rectangle 20 pixels up, strictly inside.
    bool HoldsDrop(int x, int y) const { return x > left && x < left + width && y > top - 20 && y < top + height - 20; }
};

// Used with the top-left orientation, whereas kSlotPoint is used with the centre one. Code that
// moves a key between the two must change orientation and position together.
constexpr PointF kKeyStart[3] = {{564, 274}, {565, 350}, {571, 428}};
constexpr PointF kKeyHighlight[3] = {{563, 270}, {565, 346}, {570, 424}};
// Indexed by key, and tested only while that key is in its start place or is the one being held.
// The three strips do not overlap, so a point picks one key at most.
constexpr Rect kKeyPick[3] = {{561, 269, 225, 72}, {561, 345, 225, 72}, {561, 422, 225, 72}};
constexpr PointF kSlotPoint[3] = {{306, 276}, {382, 393}, {304, 513}};
constexpr Rect kSlotRect[3] = {{251, 213, 116, 113}, {331, 335, 116, 113}, {253, 454, 116, 113}};
constexpr PointF kGearPoint[3] = {{308, 274}, {385, 392}, {309, 512}};
// The key each slot wants.
constexpr int kRightKey[3] = {2, 0, 1};

// The position in this array is the key's number throughout the file, so reordering the files
// changes which picture kRightKey expects in which slot.
constexpr const char16_t* kKeyFiles[3] = {u"levels/level02/zamok/key0.xml", u"levels/level02/zamok/key1.xml",
                                          u"levels/level02/zamok/key2.xml"};
constexpr const char16_t* kPlaceLightFiles[3] = {u"levels/level02/zamok/key_place_light0.xml",
                                                 u"levels/level02/zamok/key_place_light1.xml",
                                                 u"levels/level02/zamok/key_place_light2.xml"};

// A -1 becomes a huge index here, so callers have to rule out the "none" value before indexing
// with it.
std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// Puts x in the low 16 bits and y in the high 16, the form handed to kObjMoveTo. (285, 148) gives
// 148 * 65536 + 285 = 9699613. The mask on x keeps a negative x from spilling into the half that
// holds y.
int PackedPoint(int x, int y) {
    return static_cast<int>((static_cast<std::uint32_t>(x) & 0xFFFFu) | (static_cast<std::uint32_t>(y) << 16));
}

} // namespace

// Column comes first, as in the grids, and both must be 0 to 4. The selection fields hold -1 when
// nothing is chosen, so they may be passed only while a swap is under way.
PointF Level002Scene::CellPoint(int column, int row) {
    return {kCellX[At(column)], kCellY[At(row)]};
}

// ---- Creation ----

void Level002Scene::CreateLockObjects() {
    m_back = AddAniObject(u"levels/level02/zamok/back.xml");
    m_details = AddAniObjectAt(u"levels/level02/zamok/back_details.xml", {322, 133}, -1);
    m_lever = AddAniObjectAt(u"levels/level02/zamok/rychag.xml", {322, 152}, -1);
    // Both toothed panels start at x 235. The mechanism step slides them to 285, and the finished
    // step sets that same end place directly, so the three spots must agree.
    m_panelUp = AddAniObjectAt(u"levels/level02/zamok/panel_zub_up.xml", {235, 148}, -1);
    AddToUpdateList(m_panelUp);
    m_panelDown = AddAniObjectAt(u"levels/level02/zamok/panel_zub_down.xml", {235, 548}, -1);
    AddToUpdateList(m_panelDown);
    m_startKey = AddAniObjectAt(u"levels/level02/zamok/start_key.xml", {923, 392}, -1);
    SetObjectParam(m_startKey, kObjOrientation, EAniObject::kOrientCentre, 0);
    m_startKeyFix = AddAniObjectAt(u"levels/level02/zamok/start_key_fix.xml", {847, 337}, -1);
    m_startKeyShadow = AddAniObjectAt(u"levels/level02/zamok/start_key_shadow.xml", {964, 436}, -1);
    SetObjectParam(m_startKeyShadow, kObjOrientation, EAniObject::kOrientCentre, 0);
    // The start heights 110 and 388 are repeated in the lid step of UpdateLock, which computes
    // each frame from them. Changing one place alone makes the lids jump when they start to open.
    m_lidUp = AddAniObjectAt(u"levels/level02/zamok/panel_up.xml", {303, 110}, -1);
    m_lidDown = AddAniObjectAt(u"levels/level02/zamok/panel_down.xml", {318, 388}, -1);
}

void Level002Scene::CreatePieces() {
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            // "puzzle_parts/%01i%01i.xml" with (row, column), both single digits.
            std::u16string name = u"levels/level02/zamok/puzzle_parts/";
            // The file name has the row first while the grids are indexed by column first: row 1,
            // column 3 loads "13.xml" and is stored at [3][1].
            name += static_cast<char16_t>(u'0' + row);
            name += static_cast<char16_t>(u'0' + column);
            name += u".xml";
            const int piece = AddAniObjectAt(name, CellPoint(column, row), -1);
            m_pieceGrid[At(column)][At(row)] = piece;
            // Recorded before the shuffle, so m_homeGrid keeps the solved order that the later
            // checks compare against.
            m_homeGrid[At(column)][At(row)] = piece;
        }
    }
    PlacePiecesAtCells();
    m_unusedObjects[0] = AddAniObject(u"levels/level02/zamok/key_out_shadow.xml");
    m_unusedObjects[1] = AddAniObject(u"levels/level02/zamok/pointer.xml");
    SetObjectParam(m_unusedObjects[1], kObjOrientation, EAniObject::kOrientCentre, 0);
    m_unusedObjects[2] = AddAniObject(u"levels/level02/zamok/pointer_shadow.xml");
    SetObjectParam(m_unusedObjects[2], kObjOrientation, EAniObject::kOrientCentre, 0);
    SetObjectParam(m_unusedObjects[2], kObjVisible, 0, 0);
    // Has to come after the loops, since the shuffle works on the handles already in m_pieceGrid.
    ShufflePieces(kShuffleSwaps, true);
}

void Level002Scene::CreateKeys() {
    for (int k = 0; k < 3; ++k) {
        m_keys[At(k)] = AddAniObjectAt(kKeyFiles[k], kKeyStart[k], -1);
        AddToUpdateList(m_keys[At(k)]);
        // Colour 0 has zero alpha, so the keys start out transparent. The fade in UpdateLock
        // brings them up once the board is solved.
        if (EAniObject* key = GetAniObject(m_keys[At(k)]))
            key->SetColor(0, true);
        m_placeLights[At(k)] = AddAniObject(kPlaceLightFiles[k]);
        m_gears[At(k)] = AddAniObjectAt(u"levels/level02/zamok/gear_wheel.xml", kGearPoint[k], -1);
        AddToUpdateList(m_gears[At(k)]);
        SetObjectParam(m_gears[At(k)], kObjOrientation, EAniObject::kOrientCentre, 0);
        m_keyStates[At(k)] = kKeyAtStart;
        // -1 marks an empty slot; other values are key numbers, not object handles.
        m_slots[At(k)] = -1;
    }
}

// ---- The board ----

void Level002Scene::ShufflePieces(int count, bool absolute) {
    // With absolute set, count becomes the new number of swaps; otherwise it is taken off the
    // stored number, not going below zero. From a stored 30, a relative 10 leaves 20; from 5 it
    // leaves 0.
    m_shuffleCount = absolute ? count : std::max(0, m_shuffleCount - count);
    m_swapLogA.clear();
    m_swapLogB.clear();
    // Starts from the current arrangement, not from the home one. The pieces are then moved to
    // their new cells, because the shuffle gets the grid of handles and not the objects'
    // positions.
    level02::ShuffleGrid(m_pieceGrid, m_shuffleCount, m_swapLogA, m_swapLogB);
    PlacePiecesAtCells();
}

// Compares handles cell by cell, so what counts is the grid and not where the pieces are drawn.
// During a slide the grid still holds the old order.
bool Level002Scene::ArePiecesHome() const {
    return m_pieceGrid == m_homeGrid;
}

// Makes the drawn positions follow m_pieceGrid. A handle without an object is skipped. Call it
// after a change to the grid, or the pieces stay where they were drawn before.
void Level002Scene::PlacePiecesAtCells() {
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 5; ++row) {
            if (EAniObject* piece = GetAniObject(m_pieceGrid[At(column)][At(row)]))
                piece->SetPositionVector(CellPoint(column, row));
        }
    }
}

// ---- Keys ----

bool Level002Scene::AreAllSlotsFilled() const {
    // Looks only at whether the slots are occupied; whether the keys are right is a separate test.
    return std::all_of(m_slots.begin(), m_slots.end(), [](int key) { return key != -1; });
}

bool Level002Scene::IsKeyComboRight() const {
    return m_slots[0] == kRightKey[0] && m_slots[1] == kRightKey[1] && m_slots[2] == kRightKey[2];
}

// Asks by key, not by slot, and holds kRightKey turned round: slot 0 wants key 2, so key 2 looks
// at slot 0. The two must be changed together. Passing the content of a slot tells whether that
// slot is solved; -1 gives false, so an empty slot still accepts a key.
bool Level002Scene::IsKeyInRightSlot(int key) const {
    switch (key) {
    case -1:
        return false;
    case 2:
        return m_slots[0] == 2;
    case 1:
        return m_slots[2] == 1;
    case 0:
        return m_slots[1] == 0;
    default:
        return true;
    }
}

// Puts the three keys back, empties the slots and returns to waiting for a pick. Alpha drops to 0
// at once and then rises over a second, so the keys fade in at their start places instead of
// jumping there.
void Level002Scene::ResetKeys() {
    for (int k = 0; k < 3; ++k) {
        const int key = m_keys[At(k)];
        SetObjectParamF(key, kObjPosition, kKeyStart[k].x, kKeyStart[k].y);
        SetObjectParam(key, kObjPlay, 0, 0);
        SetObjectParam(key, kObjOrientation, EAniObject::kOrientTopLeft, 0);
        SetObjectParam(key, kObjAlpha, 0, 0);
        SetObjectParam(key, kObjFadeTo, 255, 1000);
        m_slots[At(k)] = -1;
        m_keyStates[At(k)] = kKeyAtStart;
    }
    m_hoveredSlot = -1;
    m_heldKey = -1;
    m_lockState = kLockKeysWait;
    // Makes the waiting step in UpdateLock take a new start time and run its one-second colour
    // fade again.
    m_stepStart = -1;
    Say(u"id_dlg_wrong_keys_kombo", 500);
}

// Overwrites the slot without looking at what was in it, and leaves m_heldKey and the lock state
// alone. The caller must save the previous key first, as DropHeldKey does, or that key would
// belong to no slot and no hand.
void Level002Scene::PutKeyInSlot(int key, int slot) {
    m_keyStates[At(key)] = kKeyInSlot;
    m_slots[At(slot)] = key;
    if (EAniObject* object = GetAniObject(m_keys[At(key)])) {
        object->SetOrientation(EAniObject::kOrientCentre);
        object->PlayAnimation(1, 1);
        object->SetPositionVector(kSlotPoint[slot]);
    }
}

// Lifts a key into the hand from its start place or from a slot. It does not empty the slot, so a
// caller taking a key out of one must set that slot to -1 itself.
void Level002Scene::TakeKey(int key, int x, int y) {
    m_heldKey = key;
    m_lockState = kLockKeyHeld;
    m_hoveredSlot = -1;
    m_keyStates[At(key)] = kKeyHeld;
    Cue(kCueTake);
    SetCursorKind(-1);
    if (EAniObject* object = GetAniObject(m_keys[At(key)])) {
        object->SetOrientation(EAniObject::kOrientTopLeft);
        object->PlayAnimation(3, 1);
        object->SetPositionInt(x, y);
    }
}

// Needs a held key, since m_heldKey is used as an index; LockPress and LockRightPress both check
// this first.
void Level002Scene::ReturnHeldKey(int x, int y, int keys) {
    const int key = m_heldKey;
    m_keyStates[At(key)] = kKeyAtStart;
    if (EAniObject* object = GetAniObject(m_keys[At(key)])) {
        object->SetOrientation(EAniObject::kOrientTopLeft);
        object->PlayAnimation(0, 1);
        object->SetPositionVector(kKeyStart[key]);
    }
    m_heldKey = -1;
    m_lockState = kLockKeysWait;
    m_hoveredSlot = -1;
    SetCursorKind(0);
    // Runs after the state is back to waiting and the hand is empty, so the move handler works out
    // hover and cursor for the current mouse position as if the mouse had just arrived there.
    LockMouseMove(x, y, keys);
    Cue(kCueTake);
}

// Puts the held key into the slot. If a key was there, it moves to the hand and the state stays
// kLockKeyHeld, so two clicks can exchange keys. LockPress refuses slots that are already right,
// so a right key is not pushed out.
void Level002Scene::DropHeldKey(int slot, int x, int y, int keys) {
    const int held = m_heldKey;
    const int previous = m_slots[At(slot)];
    PutKeyInSlot(held, slot);
    SetCursorKind(0);
    Cue(kCueTake);
    if (previous == -1) {
        m_heldKey = -1;
        m_lockState = kLockKeysWait;
        m_hoveredKey = -1;
        // Checked only when the slot was empty: after an exchange one of the three keys is in the
        // hand, so the slots cannot be full. Slots {2, 0, 1} start the mechanism, {0, 1, 2} has no
        // key right and leads to the reset, and {2, 1, 0} has key 2 right and goes on waiting.
        if (AreAllSlotsFilled()) {
            if (IsKeyComboRight()) {
                m_lockState = kLockMechanism;
                m_stepStart = -1;
                m_mechanismState = 0;
            } else if (!IsKeyInRightSlot(0) && !IsKeyInRightSlot(1) && !IsKeyInRightSlot(2)) {
                // With one or two right the player takes the wrong ones out.
                m_lockState = kLockWrongKeys;
                m_stepStart = -1;
            }
        }
    } else {
        m_heldKey = previous;
        m_keyStates[At(previous)] = kKeyHeld;
        if (EAniObject* object = GetAniObject(m_keys[At(previous)])) {
            object->SetOrientation(EAniObject::kOrientTopLeft);
            object->PlayAnimation(3, 1);
            object->SetPositionInt(x, y);
        }
    }
    LockMouseMove(x, y, keys);
    // The key just dropped. If it fits, it turns 45 degrees over half a second, and the mechanism
    // waits for that turn to end before it starts its own.
    const int now = m_slots[At(slot)];
    if (IsKeyInRightSlot(now)) {
        Cue(kCueKeyTurned);
        SetObjectParam(m_keys[At(now)], kObjRotateTo, 45, 500);
    }
}

// ---- Entering and leaving ----

void Level002Scene::StartLockPuzzle() {
    // Only the mode, panel, dialogue layout and cursor are set up here. m_lockState, the board and
    // the slots are left as they are, so the step reached earlier is kept.
    EnterMinigameMode(true);
    SetInteractive(false);
    InterfacePanelScene::SetPanelVisible(true, true);
    m_stage = kStageLock;
    EMinigameHelpScene::SetButtonsEnabled(true);
    EQelDialogScene::ClearTextLinePositions();
    EQelDialogScene::SetDialogMode(1, true);
    EQelDialogScene::SetCenterText(true);
    EQelDialogScene::SetTextOffset(-51, -20);
    SetCursorKind(0);
}

// Hands control back to the room and starts the one-second door timer. Interaction stays off here,
// unlike in OnBackButton, which turns it on at once.
void Level002Scene::LeaveLock() {
    m_stage = kStageRoom;
    StartTimer(m_doorTimer, 1000, false);
    EnterMinigameMode(false);
    SetInteractive(false);
    SetCursorVisible(false, true);
    SetCollectByClickNow(false);
}

void Level002Scene::LayoutLockRemark() {
    // Shared by the solved board and SkipMinigame, and called before a remark is spoken so the
    // line appears in this layout.
    EQelDialogScene::SetCenterText(true);
    EQelDialogScene::SetDrawOverlayEnabled(false);
    EQelDialogScene::SetButtonsVisible(false);
    EQelDialogScene::SetPromptVisible(false);
    EQelDialogScene::SetBackAnimation(1);
    EQelDialogScene::ClearPersonPositions();
    EQelDialogScene::AddPersonPosition({143.0f, 612.0f});
    EQelDialogScene::SetTextColor(0xFF000000u);
}

// ---- The per-frame state machine ----

void Level002Scene::UpdateLock(std::uint32_t now) {
    // Timers and the in-game menu are updated before the menu check, so they go on while an open
    // menu holds back the steps below.
    UpdateTimers(now);
    if (EGame* game = GetGame())
        GetInGameMenu().Update(static_cast<std::uint32_t>(game->GetTimeMs(false)));
    if (IsMenuOpen())
        return;
    const int time = static_cast<int>(now);
    // Timed steps share one pattern. m_stepStart is -1 on entry, the first frame stores the time
    // and stops, and later frames measure from it: start 5000, now 5250, length 1000 gives 0.25. A
    // step that hands over to another timed one must set m_stepStart back to -1, or the next would
    // begin part way through.
    const auto progress = [&](float length) { return static_cast<float>(time - m_stepStart) / length; };
    switch (m_lockState) {
    case kLockStartKey: {
        if (m_stepStart == -1) {
            SetCursorKind(0);
            m_stepStart = time;
            // The help buttons stay off until the lids have opened; the next step turns them on
            // again.
            EMinigameHelpScene::SetButtonsEnabled(false);
            Cue(kCueStartKey);
            break;
        }
        float t = progress(1000.0f);
        // Clamping to 1 and then falling through to the lines below writes the exact end pose in
        // the same frame in which the state changes.
        if (t > 1.0f) {
            t = 1.0f;
            m_lockState = kLockLids;
            m_stepStart = -1;
        }
        SetObjectParamF(m_startKey, kObjRotation, 0.5f * t, 0.0f);
        SetObjectParamF(m_startKeyShadow, kObjRotation, 0.5f * t, 0.0f);
        break;
    }
    case kLockLids: {
        if (m_stepStart == -1) {
            m_stepStart = time;
            Cue(kCueLids);
            break;
        }
        float t = progress(2000.0f);
        if (t > 1.0f) {
            StopCue(kCueLids);
            Cue(kCueDing);
            t = 1.0f;
            m_lockState = kLockBoard;
            m_stepStart = -1;
            EMinigameHelpScene::StartHintCharge();
            EMinigameHelpScene::SetButtonsEnabled(true);
            // The event holds how far the help has got: 0 not yet given, 1 the board help has been
            // given, 2 the board is solved or skipped. Testing for 0 keeps the remark from being
            // repeated.
            if (Event(u"show_first_help") == 0) {
                SetEvent(u"show_first_help", 1);
                Say(u"id_dlg_minigame_first_help", 200);
            }
        }
        // Over two seconds the upper lid goes from y 110 to -140 and the lower from 388 to 618.
        // Halfway they are at -15 and 503.
        if (EAniObject* lid = GetAniObject(m_lidUp))
            lid->SetPosition(lid->GetPosition().x, 110.0f - 250.0f * t);
        if (EAniObject* lid = GetAniObject(m_lidDown))
            lid->SetPosition(lid->GetPosition().x, 388.0f + 230.0f * t);
        break;
    }
    // Slides the two chosen pieces across each other for half a second. The grid keeps the old
    // order until the slide ends, so first and second still mean the pieces that began in those
    // cells. From column 0 to column 2, a quarter of the way puts them at x 521 and 597.
    case kLockSwap: {
        if (m_stepStart == -1) {
            m_stepStart = time;
            break;
        }
        const float t = progress(500.0f);
        const PointF p1 = CellPoint(m_firstColumn, m_firstRow);
        const PointF p2 = CellPoint(m_secondColumn, m_secondRow);
        int& first = m_pieceGrid[At(m_firstColumn)][At(m_firstRow)];
        int& second = m_pieceGrid[At(m_secondColumn)][At(m_secondRow)];
        if (t <= 1.0f) {
            if (EAniObject* piece = GetAniObject(first))
                piece->SetPosition(p1.x + (p2.x - p1.x) * t, p1.y + (p2.y - p1.y) * t);
            if (EAniObject* piece = GetAniObject(second))
                piece->SetPosition(p1.x + (p2.x - p1.x) * (1.0f - t), p1.y + (p2.y - p1.y) * (1.0f - t));
            break;
        }
        m_stepStart = -1;
        m_lockState = kLockBoard;
        std::swap(first, second);
        // After the swap each cell is compared with its home handle, so the sound plays if at
        // least one of the two pieces has landed in place.
        if (first == m_homeGrid[At(m_firstColumn)][At(m_firstRow)] ||
            second == m_homeGrid[At(m_secondColumn)][At(m_secondRow)])
            Cue(kCueTake);
        PlacePiecesAtCells();
        // Ends the selection, which also stops RenderLock from treating the pair as moving. It
        // must follow the home check above, which still indexes with these fields.
        m_firstRow = m_firstColumn = m_secondRow = m_secondColumn = -1;
        if (ArePiecesHome()) {
            LayoutLockRemark();
            SetEvent(u"show_first_help", 2);
            Say(u"id_dlg_minigame_second_help");
            m_lockState = kLockKeysAppear;
        }
        break;
    }
    // The two states share the fade. m_stepStart is not reset when it ends, so while waiting t
    // stays clamped at 1 and the keys are kept opaque. Halfway, 255 * 0.5 is cut to 127 and the
    // colour becomes 0x7FFFFFFF.
    case kLockKeysAppear:
    case kLockKeysWait: {
        if (m_stepStart == -1) {
            m_stepStart = time;
            break;
        }
        float t = progress(1000.0f);
        if (t > 1.0f) {
            t = 1.0f;
            m_lockState = kLockKeysWait;
        }
        const auto alpha = static_cast<std::uint32_t>(static_cast<int>(255.0f * t));
        for (const int key : m_keys) {
            if (EAniObject* object = GetAniObject(key))
                object->SetColor((alpha << 24) | 0xFFFFFFu, true);
        }
        break;
    }
    // Lets a running remark finish before the scene changes.
    case kLockFinished:
        if (EQelDialogScene::IsDialogRunning())
            break;
        if (m_stepStart == -1) {
            m_stepStart = time;
            m_keyStates.fill(kKeyLocked);
            // Sets the end position outright, because SkipMinigame comes here without the slide
            // that the mechanism step performs.
            SetObjectParamF(m_panelUp, kObjPosition, 285.0f, 148.0f);
            SetObjectParamF(m_panelDown, kObjPosition, 285.0f, 548.0f);
            break;
        }
        // The state does not change after this, so m_leftLock is what stops the transition from
        // being requested again on the following frames.
        if (time - m_stepStart > 300 && !m_leftLock) {
            GoToScreenThroughBlack(u"id_room");
            m_leftLock = true;
        }
        break;
    // Leaves the three wrong keys in view for half a second. ResetKeys then changes the state, so
    // this runs once per wrong set. LockPress ignores clicks meanwhile.
    case kLockWrongKeys:
        if (m_stepStart == -1) {
            m_stepStart = time;
            break;
        }
        if (time - m_stepStart > 500)
            ResetKeys();
        break;
    // Runs in stages, each waiting for the rotation before it: first the keys' own 45-degree turn,
    // then slot 1 with its gear and the lever, then slots 0 and 2 with their gears and the panels.
    // The last two stages take 1.5 seconds each.
    case kLockMechanism: {
        const auto rotating = [&](int handle) { return IsObjectRotating(handle); };
        const int slot0 = m_slots[0] != -1 ? m_keys[At(m_slots[0])] : -1;
        const int slot1 = m_slots[1] != -1 ? m_keys[At(m_slots[1])] : -1;
        const int slot2 = m_slots[2] != -1 ? m_keys[At(m_slots[2])] : -1;
        if (m_mechanismState == 0) {
            if (std::none_of(m_keys.begin(), m_keys.end(), rotating)) {
                Cue(kCueMechanism);
                SetObjectParam(slot1, kObjRotateBy, 90, 1500);
                SetObjectParam(m_gears[1], kObjRotateBy, 90, 1500);
                m_mechanismState = 1;
                StartTimer(m_leverTimer, 1500, false);
                m_leverStarted = true;
            }
        } else if (m_mechanismState == 1) {
            // With the right combination key 0 sits in slot 1, so this waits for the turn started
            // in the stage before.
            if (!rotating(m_keys[0])) {
                StopCue(kCueMechanism);
                Cue(kCueMechanism);
                SetObjectParam(slot0, kObjRotateBy, -90, 1500);
                SetObjectParam(m_gears[0], kObjRotateBy, -90, 1500);
                SetObjectParam(m_panelUp, kObjMoveTo, PackedPoint(285, 148), 1500);
                SetObjectParam(slot2, kObjRotateBy, 90, 1500);
                SetObjectParam(m_gears[2], kObjRotateBy, 90, 1500);
                SetObjectParam(m_panelDown, kObjMoveTo, PackedPoint(285, 548), 1500);
                m_mechanismState = 2;
            }
        } else if (!rotating(slot0)) {
            // Slots 0 and 2 and both panels were started together with the same 1500 length, so
            // watching slot 0 stands for the whole group.
            StopCue(kCueMechanism);
            m_lockState = kLockFinished;
            m_stepStart = -1;
        }
        break;
    }
    // The board and the held key come here: nothing in them runs on time, and it is LockPress that
    // moves them on.
    default:
        break;
    }
}

// ---- Input ----

int Level002Scene::LockPress(int x, int y, int keys) {
    m_hoveredSlot = -1;
    switch (m_lockState) {
    case kLockBoard: {
        for (int column = 0; column < 5; ++column) {
            for (int row = 0; row < 5; ++row) {
                // The test is strict on all four sides: column 0 takes x from 484 to 555, while a
                // click on the edge at 483 does nothing.
                const PointF p = CellPoint(column, row);
                const bool inside = p.x < static_cast<float>(x) && static_cast<float>(x) < p.x + kCellSize &&
                                    p.y < static_cast<float>(y) && static_cast<float>(y) < p.y + kCellSize;
                if (!inside)
                    continue;
                // A piece at home stays.
                if (m_pieceGrid[At(column)][At(row)] == m_homeGrid[At(column)][At(row)])
                    return 0;
                // m_firstRow alone tells whether a piece is chosen, so row and column are set and
                // cleared together. A first click chooses, a second on the same piece cancels, and
                // one on another misplaced piece starts a swap. The two need not be neighbours.
                if (m_firstRow == -1) {
                    m_firstRow = row;
                    m_firstColumn = column;
                    Cue(kCuePiece);
                } else if (m_firstRow == row && m_firstColumn == column) {
                    m_firstRow = m_firstColumn = -1;
                } else {
                    m_secondRow = row;
                    m_secondColumn = column;
                    // Each swap adds two entries to each log. Going from column 1, row 2 to column
                    // 3, row 4 adds 2, 3 to the first and 1, 4 to the second.
                    m_swapLogA.push_back(m_firstRow);
                    m_swapLogA.push_back(column);
                    m_swapLogB.push_back(m_firstColumn);
                    m_swapLogB.push_back(row);
                    // Nothing reads the log back; keep only the latest swaps so the save stays small.
                    const std::size_t limit = 2 * kSwapLogLimit;
                    if (m_swapLogA.size() > limit)
                        m_swapLogA.erase(m_swapLogA.begin(), m_swapLogA.end() - static_cast<std::ptrdiff_t>(limit));
                    if (m_swapLogB.size() > limit)
                        m_swapLogB.erase(m_swapLogB.begin(), m_swapLogB.end() - static_cast<std::ptrdiff_t>(limit));
                    m_lastSwapColumn = column;
                    m_lastSwapRow = row;
                    // The slide takes its start time on the next update. Until it ends the state
                    // is kLockSwap, in which clicks are ignored, so the chosen cells cannot change
                    // under it.
                    m_stepStart = -1;
                    m_lockState = kLockSwap;
                }
                return 0;
            }
        }
        return 0;
    }
    case kLockKeysWait: {
        for (int k = 0; k < 3; ++k) {
            // Comes before the dialogue check, so a key can be taken from its start place while a
            // remark is still running; the slots below cannot be used then.
            if (kKeyPick[k].HoldsInside(x, y) && m_keyStates[At(k)] == kKeyAtStart) {
                TakeKey(k, x, y);
                return 0;
            }
        }
        if (EQelDialogScene::IsDialogRunning())
            return 0;
        for (int s = 0; s < 3; ++s) {
            const int key = m_slots[At(s)];
            if (key != -1 && m_keyStates[At(key)] == kKeyInSlot && !IsKeyInRightSlot(key) &&
                kSlotRect[s].HoldsInside(x, y)) {
                TakeKey(key, x, y);
                m_hoveredKey = key;
                // TakeKey leaves the slot filled, so it is emptied here. Otherwise the key would
                // count as being in the slot and in the hand at once.
                m_slots[At(s)] = -1;
                return 0;
            }
            if (key == -1 && m_heldKey == -1 && kSlotRect[s].HoldsInside(x, y)) {
                static constexpr const char16_t* kRemarks[3] = {u"id_dlg_key_gnezdo_click", u"id_dlg_key_gnezdo_click1",
                                                                u"id_dlg_key_gnezdo_click2"};
                Cue(kCueEmptySlot);
                // The remarks go round in the order 0, 1, 2, 0. The clamp keeps the index inside
                // the array even if the counter holds something else.
                Say(kRemarks[At(std::clamp(m_slotClicks, 0, 2))]);
                m_slotClicks = m_slotClicks >= 2 ? 0 : m_slotClicks + 1;
                return 0;
            }
        }
        return 0;
    }
    case kLockKeyHeld:
        for (int k = 0; k < 3; ++k) {
            // Clicking the held key's own start place puts it back; the start places of the other
            // keys do nothing.
            if (kKeyPick[k].HoldsInside(x, y) && k == m_heldKey) {
                ReturnHeldKey(x, y, keys);
                return 0;
            }
            // Empty slots and slots with a wrong key accept the drop. A slot already solved does
            // not, which keeps its key in place.
            if (kSlotRect[k].HoldsDrop(x, y) && !IsKeyInRightSlot(m_slots[At(k)])) {
                DropHeldKey(k, x, y, keys);
                return 0;
            }
        }
        return 0;
    default:
        return 0;
    }
}

// Returns the held key from wherever the mouse is. The check guards the index in ReturnHeldKey,
// and without a held key the press does nothing.
void Level002Scene::LockRightPress(int x, int y, int keys) {
    if (m_lockState == kLockKeyHeld && m_heldKey != -1)
        ReturnHeldKey(x, y, keys);
}

// Carries the held key, works out which key or slot is under the mouse, and then picks the cursor.
// Other methods call it after changing the state, so it relies on m_lockState and m_heldKey
// already being up to date.
void Level002Scene::LockMouseMove(int x, int y, int) {
    if (m_lockState == kLockKeyHeld && m_heldKey != -1) {
        SetCursorKind(-1);
        if (EAniObject* object = GetAniObject(m_keys[At(m_heldKey)])) {
            object->SetOrientation(EAniObject::kOrientTopLeft);
            object->PlayAnimation(3, 1);
            object->SetPositionInt(x, y);
        }
    }
    if (m_lockState == kLockKeysWait) {
        m_hoveredKey = -1;
        for (int k = 0; k < 3; ++k) {
            if (kKeyPick[k].HoldsInside(x, y) && m_keyStates[At(k)] == kKeyAtStart) {
                m_hoveredKey = k;
                break;
            }
        }
        // Slots are looked at only when no key in its start place is under the mouse and no remark
        // is running. During a remark m_hoveredSlot keeps its last value.
        if (m_hoveredKey == -1 && !EQelDialogScene::IsDialogRunning()) {
            const int previous = m_hoveredSlot;
            m_hoveredSlot = -1;
            for (int s = 0; s < 3; ++s) {
                const int key = m_slots[At(s)];
                if (key != -1 && m_keyStates[At(key)] == kKeyInSlot && !IsKeyInRightSlot(key) &&
                    kSlotRect[s].HoldsInside(x, y)) {
                    SetCursorFps(4);
                    SetCursorKind(2);
                    m_hoveredKey = key;
                    break;
                }
                if (key == -1 && m_heldKey == -1 && kSlotRect[s].HoldsInside(x, y))
                    m_hoveredSlot = s;
            }
            // The title is touched only when the hovered slot changes, not on each movement inside
            // the same slot.
            if (m_hoveredSlot != previous) {
                if (m_hoveredSlot == -1)
                    ClearHoverTitle();
                else
                    SetHoverTitle(ETextTable::Instance().GetText(u"id_str_keyhole"));
            }
        }
        // m_hoveredKey may be a key in its start place or a wrong key in a slot; both get the
        // cursor for something that can be taken.
        if (m_hoveredKey != -1 && !EQelDialogScene::IsDialogRunning()) {
            SetCursorFps(4);
            SetCursorKind(2);
        } else {
            SetCursorKind(0);
            SetCursorFps(12);
        }
        for (int k = 0; k < 3; ++k) {
            if (m_keyStates[At(k)] == kKeyAtStart || m_keyStates[At(k)] == kKeyHeld)
                SetObjectParam(m_keys[At(k)], kObjPlay, 0, 1);
        }
    } else if (m_lockState == kLockKeyHeld) {
        m_hoveredSlot = -1;
        // Uses the same test as the drop in LockPress, so a slot lights up exactly where a click
        // would place the key.
        for (int s = 0; s < 3; ++s) {
            if (kSlotRect[s].HoldsDrop(x, y) && !IsKeyInRightSlot(m_slots[At(s)]))
                m_hoveredSlot = s;
        }
    }
    // The cursor is already settled for a held or hovered key. The rest handles the remaining
    // cases, and a solved slot falls through to the plain cursor.
    if (m_heldKey != -1 || m_hoveredKey != -1)
        return;
    for (int s = 0; s < 3; ++s) {
        if (!kSlotRect[s].Holds(x, y))
            continue;
        const int key = m_slots[At(s)];
        if (key != -1 && !IsKeyInRightSlot(key)) {
            SetCursorKind(2);
            SetCursorFps(12);
            return;
        }
        if (key == -1 && !EQelDialogScene::IsDialogRunning() && m_lockState == kLockKeysWait) {
            SetCursorKind(3);
            SetCursorFps(12);
            return;
        }
    }
    SetCursorKind(0);
}

// ---- Panel reactions ----

void Level002Scene::ShowMinigameHelp() {
    if (EQelDialogScene::IsDialogRunning())
        return;
    // An event value of 1 means the board is still being solved. Other values give the remark
    // about the keys.
    Say(Event(u"show_first_help") == 1 ? u"id_dlg_minigame_first_help" : u"id_dlg_minigame_second_help");
}

int Level002Scene::SkipMinigame(float) {
    LayoutLockRemark();
    SetEvent(u"show_first_help", 2);
    m_heldKey = -1;
    m_spareMarker = -1;
    // Key k goes into slot k, which is not the order in kRightKey. That has no effect on the
    // ending, because the state is set to finished directly and that step does not test the
    // combination. The colour is set to opaque because the keys may not have faded in yet.
    for (int k = 0; k < 3; ++k) {
        PutKeyInSlot(k, k);
        if (EAniObject* object = GetAniObject(m_keys[At(k)]))
            object->SetColor(0xFFFFFFFFu, true);
    }
    m_lockState = kLockFinished;
    m_stepStart = -1;
    return 0;
}

// The base class handles the press first, in whichever stage. The rest applies only at the lock,
// and m_lockState is not touched, so the puzzle keeps its step.
void Level002Scene::OnBackButton(int time) {
    GameScene::OnBackButton(time);
    if (m_stage != kStageLock)
        return;
    SetInteractive(true);
    m_stage = kStageRoom;
    SetBackButtonActiveNow(false);
}

// ---- Drawing ----

void Level002Scene::RenderLock(const SpriteHolder& holder) {
    // Drawn from back to front, so the order of the calls decides what covers what. The one blink
    // value drives the chosen piece, the key highlight and the slot light.
    const int blink = level02::BlinkValue(GetTimerProgress(m_blinkTimer));
    DrawObject(holder, m_details);

    float q = 0.0f;
    // The timer is not running both before its start and after its end. m_leverStarted tells these
    // apart: 0 before, the timer's progress during, 1 after.
    if (m_leverStarted)
        q = IsTimerRunning(m_leverTimer) ? GetTimerProgress(m_leverTimer) : 1.0f;
    m_leverProgress = q;
    if (EAniObject* lever = GetAniObject(m_lever)) {
        // One object is drawn twice, the second time flipped and turned the opposite way, so
        // everything that differs must be set again before each draw. As q goes from 0 to 1, x
        // goes from 338 to 318 and the angle shrinks from pi / 7 to 0; halfway they are 328 and pi
        // / 14.
        const float x = 338.0f - 20.0f * q;
        lever->SetPosition(x, 317.0f);
        lever->SetFlipY(false);
        lever->SetPivotOffset(7.0f, 147.0f, false);
        lever->SetRotation(level02::kPi / 7.0f - q * level02::kPi / 7.0f);
        DrawObject(holder, m_lever);
        lever->SetPosition(x, 267.0f);
        lever->SetFlipY(true);
        lever->SetPivotOffset(7.0f, -147.0f, false);
        lever->SetRotation(-level02::kPi / 7.0f + q * level02::kPi / 7.0f);
        DrawObject(holder, m_lever);
    }
    // m_back comes last in the list, so it covers the details, the lever, the panels and the gears
    // where they overlap.
    for (const int handle : {m_panelUp, m_panelDown, m_gears[0], m_gears[1], m_gears[2], m_back})
        DrawObject(holder, handle);

    // True from the second click until the slide ends. The loop leaves the two pieces out and they
    // are drawn after it, so they pass over the others.
    const bool swapping = m_firstRow != -1 && m_secondRow != -1;
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 5; ++row) {
            if (swapping &&
                ((column == m_firstColumn && row == m_firstRow) || (column == m_secondColumn && row == m_secondRow)))
                continue;
            const int handle = m_pieceGrid[At(column)][At(row)];
            EAniObject* piece = GetAniObject(handle);
            if (!piece)
                continue;
            // Objects keep their look between frames, so alpha and animation are reset here before
            // the state of the piece is applied. Without this a piece would keep the blinking
            // alpha after being deselected.
            piece->SetAlpha(255);
            piece->PlayAnimation(0, -1);
            if (handle == m_homeGrid[At(column)][At(row)]) {
                piece->SetColor(0xFFFFFFFFu, true);
                piece->PlayAnimation(1, -1);
            } else if (column == m_firstColumn && row == m_firstRow) {
                // Half the blink value added to 128 keeps the chosen piece at least half visible:
                // a blink of 100 gives 178.
                piece->SetAlpha(static_cast<std::uint8_t>(128 + blink / 2));
            } else {
                piece->SetColor(0xFFCCCCCCu, true);
            }
            DrawObject(holder, handle);
        }
    }
    if (swapping) {
        for (const int handle :
             {m_pieceGrid[At(m_firstColumn)][At(m_firstRow)], m_pieceGrid[At(m_secondColumn)][At(m_secondRow)]}) {
            if (EAniObject* piece = GetAniObject(handle))
                piece->SetColor(0xFFFFFFFFu, true);
            DrawObject(holder, handle);
        }
    }
    // Drawn after the board, so the closed lids hide the pieces until they slide apart.
    for (const int handle : {m_startKeyShadow, m_startKeyFix, m_startKey, m_lidUp, m_lidDown})
        DrawObject(holder, handle);

    // Depends on the order of the lock states in their enum: the ones between these two count as
    // showing the keys. Inserting or moving a state there changes when they are drawn.
    const bool keysShown = m_lockState >= kLockKeysAppear && m_lockState <= kLockMechanism;
    if (keysShown) {
        for (int k = 0; k < 3; ++k) {
            // The held key is left for later, so it is drawn over the others and over the slot
            // light.
            if (k == m_heldKey)
                continue;
            DrawObject(holder, m_keys[At(k)]);
            if (k == m_hoveredKey && !EQelDialogScene::IsDialogRunning() && m_keyStates[At(k)] == kKeyAtStart) {
                if (EAniObject* key = GetAniObject(m_keys[At(k)])) {
                    // The highlight is a second draw of the same object with another animation and
                    // a slightly shifted place. Alpha, animation and position are put back
                    // afterwards, or the key would stay shifted and half faded.
                    key->SetAlpha(static_cast<std::uint8_t>(blink));
                    key->SetPositionVector(kKeyHighlight[k]);
                    key->PlayAnimation(2, -1);
                    DrawObject(holder, m_keys[At(k)]);
                    key->SetAlpha(255);
                    key->PlayAnimation(0, -1);
                    key->SetPositionVector(kKeyStart[k]);
                }
            }
        }
    }
    // -1 means no slot is hovered; the range check keeps it from being used as an index.
    if (m_hoveredSlot >= 0 && m_hoveredSlot < 3) {
        if (EAniObject* light = GetAniObject(m_placeLights[At(m_hoveredSlot)]))
            light->SetAlpha(static_cast<std::uint8_t>(blink));
        DrawObject(holder, m_placeLights[At(m_hoveredSlot)]);
    }
    if (keysShown && m_heldKey != -1)
        DrawObject(holder, m_keys[At(m_heldKey)]);
    if (m_lockState == kLockKeysWait)
        DrawCursorItem(holder, m_mouseX, m_mouseY - 5, true);
    // The dialogue, the help and the screen frame come last, so they lie over the lock and the
    // held key.
    EQelDialogScene::Render(holder);
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
}
