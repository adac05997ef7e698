/*
 * Runs the fifth room's puzzle, in which five statuettes are carried to five postaments and the
 * right arrangement opens the sarcophagus. Clicks change named events, which hold the whole
 * arrangement and so survive a save, while the object in the hand is kept in fields rebuilt from
 * them. A statuette's event is 0 at home, 1 in the hand and 2 on a postament; a postament's is 0
 * when empty and otherwise 10 plus the statuette's number. Once the arrangement is right, a
 * step-by-step sequence takes the player's control, opens the lid and re-enters the room, where
 * control is given back.
 */
#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

#include <array>
#include <string>

namespace {

constexpr int kStatuetteCount = 5;
constexpr const char16_t* kCueStatuetteTaken = u"5-я комната - взяли статуэтку";
constexpr const char16_t* kCueSarcophagusOpening = u"5-я комната - саркофаг открывается";
// Indexed by statuette number less 1. These objects show a statuette in its first place and are
// also what the player drags.
constexpr std::array<const char16_t*, kStatuetteCount> kHomeObjects{u"cobj_00__4", u"cobj_01__4", u"cobj_02__4",
                                                                    u"cobj_03__4", u"cobj_04__4"};
// The same order of statuettes, but the object ids do not follow it: statuette 1 stands as
// cobj_08__4 and statuette 3 as cobj_05__4. Look them up here and do not work them out from the
// number.
constexpr std::array<const char16_t*, kStatuetteCount> kStandingObjects{u"cobj_08__4", u"cobj_07__4", u"cobj_05__4",
                                                                        u"cobj_06__4", u"cobj_09__4"};
constexpr std::array<const char16_t*, kStatuetteCount> kPostaments{u"cobj_12__4", u"cobj_13__4", u"cobj_14__4",
                                                                   u"cobj_15__4", u"cobj_16__4"};
// Postament 1 .. 5 holds 10 + the statuette that belongs there.
constexpr std::array<int, kStatuetteCount> kRightPostamentValues{13, 12, 15, 11, 14};
// Read with the index of m_hintSparkles, which therefore must not hold more than five.
constexpr std::array<PointF, kStatuetteCount> kHintSparklePositions{PointF{169.0f, 121.0f}, PointF{301.0f, 78.0f},
                                                                    PointF{430.0f, 65.0f}, PointF{556.0f, 82.0f},
                                                                    PointF{688.0f, 108.0f}};

bool IsStatuetteNumber(int k) {
    return k >= 1 && k <= kStatuetteCount;
}

// Takes numbers from 1 to 5. A 0 would wrap round to a huge index, so a number read from an event
// has to pass CheckStatuetteNumber first.
std::size_t Slot(int number) {
    return static_cast<std::size_t>(number - 1);
}

// Numbers that come from events (and so from saves) are checked before they index a table.
bool CheckStatuetteNumber(int k, const char* where) {
    if (IsStatuetteNumber(k))
        return true;
    engine::LogWarning("temple: statuette %d from %s is not 1 to 5; ignored", k, where);
    return false;
}

} // namespace

// Statuette 3 gives room5_statuetka3_state, and a number out of range gives an empty string. The
// number is written as a single character, which works up to 9.
std::u16string CLevel10_Temple::StatuetteEventName(int statuette) {
    if (!IsStatuetteNumber(statuette))
        return {};
    return u"room5_statuetka" + std::u16string(1, static_cast<char16_t>(u'0' + statuette)) + u"_state";
}

std::u16string CLevel10_Temple::PostamentEventName(int postament) {
    if (!IsStatuetteNumber(postament))
        return {};
    return u"room5_postament" + std::u16string(1, static_cast<char16_t>(u'0' + postament)) + u"_state";
}

// While a statuette is carried it moves with the mouse in place of the cursor, and the help
// buttons are off so they cannot be used in between.
void CLevel10_Temple::SetHandCursor(bool on) {
    SetCursorVisible(on, true);
    EMinigameHelpScene::SetButtonsEnabled(on);
}

// Sets up the fields and the look of the carried statuette. The events are left to the caller, and
// the number must already be checked.
void CLevel10_Temple::TakeStatuetteInHand(int statuette) {
    m_statuetteName = StatuetteEventName(statuette);
    m_draggedStatuette = TreeObject(kHomeObjects[Slot(statuette)]);
    SetObjectParam(m_draggedStatuette, kObjPlay, 1, 1);
    SetObjectParam(m_draggedStatuette, kObjOrientation, 1, 0);
}

// Returns true when the click has been used up. Home statuettes are tried first, then postaments;
// a postament click puts down, swaps or picks up, depending on what it holds and what is in the
// hand.
bool CLevel10_Temple::OnStatuetteClick(const std::u16string& contactId) {
    for (int k = 1; k <= kStatuetteCount; ++k) {
        if (contactId != kHomeObjects[Slot(k)])
            continue;
        // The event must already read 1 when the click gets here; with any other value the click
        // is left to the caller.
        if (Event(StatuetteEventName(k).c_str()) != 1)
            return false;
        TakeStatuetteInHand(k);
        SetHandCursor(false);
        Cue(kCueStatuetteTaken);
        return true;
    }
    for (int p = 1; p <= kStatuetteCount; ++p) {
        if (contactId != kPostaments[Slot(p)])
            continue;
        m_clickFree = false;
        const std::u16string postament = PostamentEventName(p);
        const int placed = Event(postament.c_str());
        const int carried = Event(u"room5_taked_obj");
        if (carried != 0) {
            // Both numbers are checked before anything changes, so a bad value leaves the
            // arrangement untouched and the click is just swallowed.
            if (!CheckStatuetteNumber(carried, "\"room5_taked_obj\""))
                return true;
            if (placed > 10 && !CheckStatuetteNumber(placed - 10, "a postament"))
                return true;
            Cue(kCueStatuetteTaken);
            const int old = placed > 10 ? placed - 10 : 0;
            if (old != 0)
                SetObjectParam(TreeObject(kStandingObjects[Slot(old)]), kObjVisible, 0, 0);
            SetEvent(postament.c_str(), carried + 10);
            const int standing = TreeObject(kStandingObjects[Slot(carried)]);
            // Each postament has its own view of the statuette, numbered from 0, so postament 3
            // plays view 2.
            SetObjectParam(standing, kObjPlay, p - 1, 1);
            SetObjectParam(standing, kObjVisible, 1, 0);
            SetObjectParam(TreeObject(kHomeObjects[Slot(carried)]), kObjVisible, 0, 0);
            // m_statuetteName still names the statuette being put down. This must come before
            // TakeStatuetteInHand below, which replaces the name in a swap.
            if (!m_statuetteName.empty())
                SetEvent(m_statuetteName.c_str(), 2);
            if (old == 0) {
                SetEvent(u"room5_taked_obj", 0);
                m_draggedStatuette = -1;
                m_statuetteName.clear();
                SetHandCursor(true);
                const EInputState& input = GlobalInputState();
                // Repeats the mouse move at the current place, so that what lies under the
                // returned cursor is noticed without the player moving it.
                OnMouseMove(input.mouseX, input.mouseY, 0);
            } else {
                // A swap: the statuette that stood here goes straight into the hand. Its home
                // object was hidden when it was put down, so it has to be shown again to be
                // dragged.
                SetEvent(StatuetteEventName(old).c_str(), 1);
                SetEvent(u"room5_taked_obj", old);
                TakeStatuetteInHand(old);
                SetObjectParam(m_draggedStatuette, kObjVisible, 1, 0);
                SetHandCursor(false);
            }
            return true;
        }
        // An empty postament clicked with an empty hand does nothing, and the click is passed on.
        if (placed <= 10)
            return false;
        if (!CheckStatuetteNumber(placed - 10, "a postament"))
            return true;
        Cue(kCueStatuetteTaken);
        const int old = placed - 10;
        SetObjectParam(TreeObject(kStandingObjects[Slot(old)]), kObjVisible, 0, 0);
        SetEvent(StatuetteEventName(old).c_str(), 1);
        SetEvent(postament.c_str(), 0);
        SetEvent(u"room5_taked_obj", old);
        TakeStatuetteInHand(old);
        SetObjectParam(m_draggedStatuette, kObjVisible, 1, 0);
        SetHandCursor(false);
        return true;
    }
    return false;
}

bool CLevel10_Temple::AllPostamentsOccupied() {
    for (int p = 1; p <= kStatuetteCount; ++p) {
        if (Event(PostamentEventName(p).c_str()) <= 10)
            return false;
    }
    return true;
}

// Compares each postament with its entry in the table; the first wants 13, which is statuette 3.
bool CLevel10_Temple::IsRightStatuetteCombination() {
    for (int p = 1; p <= kStatuetteCount; ++p) {
        if (Event(PostamentEventName(p).c_str()) != kRightPostamentValues[Slot(p)])
            return false;
    }
    return true;
}

// Nothing is judged until all five postaments are taken, so a half-finished arrangement draws no
// remark.
void CLevel10_Temple::CheckStatuetteCombination() {
    if (!AllPostamentsOccupied())
        return;
    if (IsRightStatuetteCombination())
        OnRightStatuetteCombination();
    else
        OnBadStatuetteCombination();
}

// Starts the opening at state 0 and takes the player's control, which FinishSarcophagusFadeIn
// gives back at the end. The timer is set to -1 so that the first step starts the wait.
void CLevel10_Temple::OnRightStatuetteCombination() {
    m_sarcophagusState = 0;
    for (std::size_t i = 0; i < m_hintSparkles.size(); ++i) {
        const int sparkle = m_hintSparkles[i];
        SetObjectParam(sparkle, kObjPosition, static_cast<int>(kHintSparklePositions[i].x),
                       static_cast<int>(kHintSparklePositions[i].y));
        ParticleRect rect{0, 0, 125, 271};
        SetParticleSpawnRect(sparkle, &rect);
        SetParticleParam(sparkle, kPartStart, 1000, 0);
    }
    m_sarcophagusTimer = -1;
    Cue(u"5-я комната - все статуэтки стоят правильно");
    SetInteractive(false);
    SetCursorVisible(false, true);
    EMinigameHelpScene::SetButtonsEnabled(false);
}

void CLevel10_Temple::OnBadStatuetteCombination() {
    Say(u"id_dlg_room5_bad_combo");
    m_statuetteReturnStep = -1;
}

void CLevel10_Temple::ReturnStatuettesStep(std::uint32_t) {
    // The statuettes of a wrong arrangement stay where the player put them.
}

// Runs the states in the order 0, 1, 21, 2, 3; 21 is the pause between the lid's fade and the
// opening, despite its number. States 4 and 5 are set by EnterFifthRoom and
// FinishSarcophagusFadeIn, and -1 means that nothing has begun.
void CLevel10_Temple::SarcophagusStep(std::uint32_t now) {
    if (m_sarcophagusState == -1)
        return;
    for (const int sparkle : m_hintSparkles)
        UpdateObject(now, sparkle);
    // -1 asks for a fresh start. If the first step comes at 10000, state 0 ends at the first step
    // after 12500.
    if (m_sarcophagusTimer == -1)
        m_sarcophagusTimer = static_cast<int>(now);
    const std::uint32_t elapsed = now - static_cast<std::uint32_t>(m_sarcophagusTimer);
    const int lid = TreeObject(u"cobj_11__4");
    const int sarcophagus = TreeObject(u"spr_ani_00__4");
    switch (m_sarcophagusState) {
    case 0:
        if (elapsed > 2500u) {
            SetObjectParam(lid, kObjFadeTo, 0, 500);
            m_sarcophagusState = 1;
        }
        break;
    case 1:
        if (!IsObjectFading(lid)) {
            // Clears the timer so that the 1000 pause counts from the next step and not from the
            // start of the sequence.
            m_sarcophagusTimer = -1;
            m_sarcophagusState = 21;
        }
        break;
    case 21:
        if (elapsed > 1000u)
            StartSarcophagusOpening();
        break;
    case 2:
        if (!IsObjectPlaying(sarcophagus)) {
            // The opening cue loops, so it has to be stopped by hand once the animation has ended.
            StopCue(kCueSarcophagusOpening);
            Cue(u"5-я комната - саркофаг открылся");
            m_sarcophagusOpened = true;
            GoToScreen(u"id_room5", 500, nullptr, false, true);
            m_sarcophagusState = 3;
        }
        break;
    default:
        break;
    }
}

void CLevel10_Temple::StartSarcophagusOpening() {
    const int sarcophagus = TreeObject(u"spr_ani_00__4");
    SetObjectParam(sarcophagus, kObjPlay, 0, 1);
    // Keeps the sarcophagus open on its last frame until EnterFifthRoom hides it.
    SetObjectParam(sarcophagus, kObjHoldLastFrame, 1, 0);
    Cue(kCueSarcophagusOpening);
    m_sarcophagusState = 2;
}

bool CLevel10_Temple::IsSarcophagusOpening() const {
    return m_sarcophagusState >= 0 && m_sarcophagusState != 5;
}

// The opening goes on from the step its save names. What the save cannot hold comes back: the
// hand the sequence took, the lid's fade and the opening's one play (the restore plays a saved
// animation endlessly); its waits start afresh.
void CLevel10_Temple::ResumeSarcophagusAfterLoad() {
    if (!IsSarcophagusOpening())
        return;
    m_sarcophagusTimer = -1;
    if (m_sarcophagusState == 1)
        SetObjectParam(TreeObject(u"cobj_11__4"), kObjFadeTo, 0, 500);
    // If the animation is no longer playing it had already ended, and the next SarcophagusStep
    // moves on without showing it again.
    if (m_sarcophagusState == 2 && IsObjectPlaying(TreeObject(u"spr_ani_00__4")))
        StartSarcophagusOpening();
    // From 4 on the hand comes back as the room shows again.
    if (m_sarcophagusState == 4)
        return;
    SetInteractive(false);
    SetCursorVisible(false, true);
    EMinigameHelpScene::SetButtonsEnabled(false);
}

void CLevel10_Temple::EnterFifthRoom() {
    // Marks the player as inside the room; CheckFifthRoomExit uses it to notice the way out.
    SetEvent(u"room5_ingame_now", 1);
    // State 3 means the sarcophagus has just opened. The room turns from a puzzle into an ordinary
    // room, and kit_02 is unlocked and activated before the list is rebuilt, so that the list can
    // include it.
    if (m_sarcophagusState == 3) {
        m_sarcophagusState = 4;
        SetMinigameMode(false, true);
        EQelDialogScene::SetDialogMode(0, true);
        SetObjectParam(TreeObject(u"spr_ani_00__4"), kObjVisible, 0, 0);
        SetObjectParam(TreeObject(u"cobj_10__4"), kObjVisible, 1, 0);
        SetEvent(u"unlock_rychag_in_room5", 1);
        if (CScreenItem* key = FindItemById(u"kit_02", 1, false)) {
            key->keyForLocked = false;
            key->locked = false;
            key->state = CScreenItem::kStateActive;
        }
        RebuildFindList(true);
        return;
    }
    if (m_sarcophagusState >= 3)
        return;
    SetMinigameMode(true, true);
    EQelDialogScene::SetDialogMode(1, true);
    SetBackButtonActive(true);
    // The hint charge starts on the first entry; coming back finds m_roomFiveActive already set.
    if (!m_roomFiveActive)
        EMinigameHelpScene::StartHintCharge();
    m_roomFiveActive = true;
    if (Event(u"room5_first_help") == 0) {
        SetEvent(u"room5_first_help", 1);
        Say(u"id_dlg_room5_first_help");
    }
}

void CLevel10_Temple::CheckFifthRoomExit() {
    if (Event(u"room5_ingame_now") != 1 || !IsCurrentScreen(u"id_room4"))
        return;
    // Cleared at once, so leaving is handled a single time for each visit.
    SetEvent(u"room5_ingame_now", 0);
    EMinigameHelpScene::SetHintPaused(true);
    SetMinigameMode(false, true);
    EQelDialogScene::SetDialogMode(0, true);
}

// Acts in state 4 alone and moves on to 5, so control is given back once; other calls return false
// and change nothing.
bool CLevel10_Temple::FinishSarcophagusFadeIn() {
    if (m_sarcophagusState != 4)
        return false;
    m_sarcophagusState = 5;
    SetPlayerControl(true);
    EMinigameHelpScene::SetButtonsEnabled(true);
    if (IsInventoryOpen())
        SetInventoryOpen(false, false, true, 0, -1);
    return true;
}

// ---- Carrying, cancelling and the automatic solution ----

void CLevel10_Temple::MoveDraggedStatuette(int x, int y, int) {
    if (!m_roomFiveActive || m_draggedStatuette == -1)
        return;
    SetObjectParam(m_draggedStatuette, kObjPosition, x, y);
}

// Sends the carried statuette to its first place, even if it was last picked up from a postament.
// It undoes the look set by TakeStatuetteInHand and needs the handle until the position is
// restored.
void CLevel10_Temple::CancelStatuetteDrag(int x, int y, int keys) {
    const int carried = Event(u"room5_taked_obj");
    if (!m_roomFiveActive || carried == 0)
        return;
    if (!CheckStatuetteNumber(carried, "\"room5_taked_obj\""))
        return;
    SetObjectParam(m_draggedStatuette, kObjOrientation, 0, 0);
    SetObjectParam(m_draggedStatuette, kObjPlay, 0, 1);
    SetObjectParam(m_draggedStatuette, kObjVisible, 1, 0);
    const PointF home = m_statuetteHomePositions[Slot(carried)];
    SetObjectParamF(m_draggedStatuette, kObjPosition, home.x, home.y);
    m_draggedStatuette = -1;
    SetEvent(u"room5_taked_obj", 0);
    if (!m_statuetteName.empty())
        SetEvent(m_statuetteName.c_str(), 0);
    m_statuetteName.clear();
    SetHandCursor(true);
    Cue(kCueStatuetteTaken);
    OnMouseMove(x, y, keys);
}

// Fills the postaments in order, whatever they held before. The table names each statuette once,
// so all five end up placed and none is left at home or in the hand.
void CLevel10_Temple::SolveStatuettePuzzle() {
    for (int p = 1; p <= kStatuetteCount; ++p) {
        // For postament 1 this is 13 less 10, so statuette 3.
        const int k = kRightPostamentValues[Slot(p)] - 10;
        // Called for the name and handle it sets, which the lines below use to hide the home
        // object and mark the statuette as placed.
        TakeStatuetteInHand(k);
        SetEvent(PostamentEventName(p).c_str(), 10 + k);
        const int standing = TreeObject(kStandingObjects[Slot(k)]);
        SetObjectParam(standing, kObjPlay, p - 1, 1);
        SetObjectParam(standing, kObjVisible, 1, 0);
        SetObjectParam(m_draggedStatuette, kObjVisible, 0, 0);
        SetEvent(m_statuetteName.c_str(), 2);
        SetEvent(u"room5_taked_obj", 0);
        m_draggedStatuette = -1;
        SetHandCursor(true);
        const EInputState& input = GlobalInputState();
        OnMouseMove(input.mouseX, input.mouseY, 0);
    }
    m_statuetteName.clear();
    // Goes through the ordinary check, so the automatic solution starts the same opening as the
    // player's own.
    CheckStatuetteCombination();
}

// Rebuilds the name and handle of a carried statuette from the saved event. A number out of range
// empties the hand, so the later code does not meet it again.
void CLevel10_Temple::RestoreStatuetteInHand() {
    const int carried = Event(u"room5_taked_obj");
    if (carried == 0)
        return;
    if (!CheckStatuetteNumber(carried, "the save's \"room5_taked_obj\"")) {
        SetEvent(u"room5_taked_obj", 0);
        m_draggedStatuette = -1;
        return;
    }
    m_statuetteName = StatuetteEventName(carried);
    m_draggedStatuette = TreeObject(kHomeObjects[Slot(carried)]);
}
