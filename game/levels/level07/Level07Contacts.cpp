// The hut's reactions to its contact objects, the scripted actions that run while a use holds,
// and the bookshelf of the wardrobe.
#include "engine/data/EventList.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level07/Level07Names.h"
#include "game/levels/level07/Level07Scene.h"
#include "game/scene/ContactObject.h"
#include "game/scene/ScreenItem.h"

using namespace level07;

namespace {

// A null id matches nothing, so callers hand contactId on without testing it first.
bool IsId(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

// Index i means the same book here, in kBookEvents and in kBookSolution. IsBookshelfSolved pairs
// events with the solution by index alone, so a reordering has to touch all three.
constexpr const char16_t* kBookIds[] = {u"cobj_01__1", u"cobj_02__1", u"cobj_03__1", u"cobj_04__1", u"cobj_05__1"};
constexpr const char16_t* kBookEvents[] = {u"book1_state", u"book2_state", u"book3_state", u"book4_state",
                                           u"book5_state"};
// Books 1, 2 and 5 out, 3 and 4 in.
constexpr int kBookSolution[] = {1, 1, 0, 0, 1};

bool IsBook(const std::u16string* id) {
    for (const char16_t* book : kBookIds) {
        if (IsId(id, book))
            return true;
    }
    return false;
}

// The cues the hut answers uses with.
constexpr level_family::UseCue kUseCues[] = {
    {u"cobj_06", u"drova_state", 0, 1, kCueKnightArmOut, 1000},
    {u"cobj_05", u"korzina_state", 0, 2, kCueBasketLid},
    {u"cobj_00__1", u"ramki_state", 1, 2, kCueFramesFilled},
    {u"cobj_01", u"books_complete", 1, 2, kCueClockMoved},
    {u"cobj_03__2", u"bycicle_state", 0, 1, kCueGloveboxOpened},
    {u"cobj_00__2", u"knight_state", 0, 1, kCueKnightHand},
    {u"cobj_01__2", u"mashinka_state", 0, 1, kCueKeyboardIn},
    {u"cobj_01__2", u"mashinka_state", 1, 2, kCueTypewriter},
    {u"cobj_06__2", u"sunduk_state", 1, 2, kCueChestOpens},
};

constexpr LevelRect kTypewriterRegions[] = {{51, 427, 115, 129}, {157, 495, 73, 64}};

// x goes into the low 16 bits and y into the bits above them, fractions cut off: (283, 342) gives
// 342 * 65536 + 283 = 22413595. The mask keeps a negative x from spilling into y.
int PackPoint(float x, float y) {
    return (static_cast<int>(x) & 0xFFFF) | (static_cast<int>(y) << 16);
}

} // namespace

// The branches are independent ifs that read the events afresh, so one that sets an event changes
// what those below it see. The two bookshelf checks look at no contact id and run on every use.
void CLevel07_Hizhina::OnContactObjectUsed(const std::u16string* contactId, bool) {
    const int safe = Event(u"safe_state");
    if (IsId(contactId, u"spr_ani_00__3") && safe >= 1 && safe <= 4)
        SetPlayerControl(false);
    if (IsId(contactId, u"cobj_03__2") && Event(u"bycicle_state") == 0)
        Cue(kCueGloveboxClosed);
    if (IsId(contactId, u"cobj_00__2") && Event(u"knight_state") == 0)
        Cue(kCueKnightClick);
    if (IsId(contactId, u"cobj_00__1") && Event(u"ramki_state") == 2)
        SendContactObjectCommand(u"cobj_02", 4, 0, 0);
    if (IsId(contactId, u"cobj_01__2") && Event(u"mashinka_state") == 1) {
        CContactObject* typewriter = FindContactObject(u"cobj_01__2", nullptr);
        // The regions belong to the fourth use, so an object with fewer uses is left alone.
        if (typewriter && typewriter->uses.size() > 3) {
            std::vector<LevelRect>& regions = typewriter->uses[3].regions;
            // The list only grows here: regions past the second stay as they are.
            if (regions.size() < 2)
                regions.resize(2);
            regions[0] = kTypewriterRegions[0];
            regions[1] = kTypewriterRegions[1];
        }
    }
    if (IsId(contactId, u"cobj_01__2") && Event(u"mashinka_state") == 2) {
        if (CScreenItem* paper = FindItemById(u"it_06__2", 0, false))
            paper->takeRegion.height = 51;
    }
    if (IsId(contactId, u"cobj_00__2") && Event(u"knight_state") == 1)
        SetContactVisible(u"cobj_00__2", false);
    // ramki_state_dialog is set before the remark is chosen, so one of the three lines is said
    // once and later clicks on the frames stay silent.
    if (IsId(contactId, u"cobj_00__1") && Event(u"ramki_state") == 1 && Event(u"ramki_state_dialog") == 0) {
        SetEvent(u"ramki_state_dialog", 1);
        static constexpr const char16_t* kFrameRemarks[] = {u"id_dlg_ramki_state_dialog", u"id_dlg_ramki_state_dialog1",
                                                            u"id_dlg_ramki_state_dialog2"};
        Say(kFrameRemarks[RandomInt() % 3]);
    }
    // This has to come before the wrong-combination check. The solution itself has three books
    // out, so CountBooksOut would reach 3 there too; books_complete set to 1 here is what keeps
    // that remark from following.
    if (IsBookshelfSolved() && Event(u"books_complete") == 0) {
        SetPlayerControl(false);
        SetEvent(u"books_complete", 1);
        SetEvent(u"shkaf_minigame_is_now", 2);
        GoToScreen(kScrRoom, 500, nullptr, false, true);
        Cue(kCueAllBooks);
    }
    // Three or more books out without the solution, such as 1, 2 and 3, draw one remark.
    // books_bad_combo then holds it back until ResetBookshelf clears the event.
    if (Event(u"books_bad_combo") == 0 && Event(u"books_complete") == 0 && CountBooksOut() >= 3) {
        // Remainders 250 to 499 pick the first line, the rest the second.
        Say(RandomInt() % 500 > 249 ? u"id_dlg_bad_combo_books1" : u"id_dlg_bad_combo_books");
        SetEvent(u"books_bad_combo", 1);
    }
    if (IsId(contactId, u"cobj_04__2") && Event(u"minigame_complete") == 0) {
        SetEvent(u"safe_minigame_started", 1);
        EQelDialogScene::SetDialogMode(1, true);
        SetInteractive(false);
        m_stage = kModeRingLock;
        Cue(kCueRise);
        StopHint(true);
        SetMinigameMode(true, true);
        EMinigameHelpScene::SetButtonsEnabled(true);
        // The help and the hint charge belong to the first visit only; later entries go straight
        // to the lock.
        if (Event(u"first_enter_safe") == 0) {
            SetEvent(u"first_enter_safe", 1);
            ShowMinigameHelp();
            EMinigameHelpScene::StartHintCharge();
        }
        SetBackButtonActive(true);
    }
    // Once the lock is solved the safe opens as a plain screen, but only while at least one of its
    // two items is still untaken.
    if (IsId(contactId, u"cobj_04__2") && Event(u"minigame_complete") == 1 &&
        (Event(u"take_pipetka") == 0 || Event(u"take_h2so4") == 0))
        GoToScreen(kScrSafe, -1, nullptr, false, true);
    // The event moves from 1 to 2 as the comic starts, so another click does not start it again.
    // The branch below does the same from 3 to 4, with its own comic and scenario step.
    if (IsId(contactId, u"cobj_05") && Event(u"korzina_state") == 1) {
        SetEvent(u"korzina_state", 2);
        ComicsScene::PlayComicsByValue(u"id_comics_zmey1");
        SetInteractive(false);
        EnterAgain(500);
        m_scenarioStep = 1;
    }
    if (IsId(contactId, u"cobj_05") && Event(u"korzina_state") == 3) {
        SetEvent(u"korzina_state", 4);
        ComicsScene::PlayComicsByValue(u"id_comics_zmey2");
        SetPlayerControl(false);
        EnterAgain(500);
        m_scenarioStep = 3;
        Cue(kCueRodOnBasket);
    }
}

// The events from before the use are compared with the current ones to tell what the use changed.
// With no earlier list there is nothing to compare, and no cue is played.
void CLevel07_Hizhina::OnItemUsed(const std::u16string* contactId, bool, const EventList* before) {
    if (!before || before->empty())
        return;
    PlayUseCues(kUseCues, contactId, before);
    if (IsBook(contactId))
        Cue(kCueBookOut);
    // Only the books the solution wants out are looked at, and only a change from 0 to 1 counts:
    // pulling book 1 out plays the cue, pushing it back does not. The break keeps it to one cue a
    // use.
    for (const char16_t* book : {u"book1_state", u"book2_state", u"book5_state"}) {
        if (GetEventListValue(before, book) == 0 && Event(book) == 1) {
            Cue(kCueRightBook, 300);
            break;
        }
    }
}

void CLevel07_Hizhina::OnContactObjectActionDone(const std::u16string* contactId) {
    GameScene::OnContactObjectActionDone(contactId);
    // This must stay ahead of the branch that moves books_complete to 3, or the clock's cue would
    // no longer be stopped.
    if (IsId(contactId, u"cobj_01") && Event(u"books_complete") == 2)
        StopCue(kCueClockMoved, true, 300);
    // Control stays off through steps 1 to 3 of the safe and comes back at 4. OnContactObjectUsed
    // is what takes it away.
    if (IsId(contactId, u"spr_ani_00__3")) {
        const int safe = Event(u"safe_state");
        if (safe >= 1 && safe <= 3)
            SetPlayerControl(false);
        else if (safe == 4)
            SetPlayerControl(true);
    }
    // Moving the event to 3 makes this a single pass. say_exist_hide_door further limits giving
    // control back and leaving the bookshelf to the first time.
    if (IsId(contactId, u"cobj_01") && Event(u"books_complete") == 2) {
        SetEvent(u"books_complete", 3);
        if (Event(u"say_exist_hide_door") == 0) {
            SetPlayerControl(true);
            RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);
            LeaveMinigame(true);
            SetEvent(u"say_exist_hide_door", 1);
        }
    }
}

// The arm is drawn after the base call, so it comes over what that call draws for cobj_06.
void CLevel07_Hizhina::OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) {
    GameScene::OnDrawContactObjectLayer(holder, contactId);
    if (IsId(contactId, u"cobj_06")) {
        const int arm = ContactObject(u"cobj_04");
        SetObjectParam(arm, kObjVisible, 1, 0);
        DrawObject(holder, arm);
    }
}

// Each of the four updates returns true in the call that finishes its action and false while it
// still runs. Other contacts have no scripted action and give false.
bool CLevel07_Hizhina::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    if (IsId(contactId, u"cobj_06__2"))
        return UpdateAcid(now);
    if (IsId(contactId, u"cobj_00__2"))
        return UpdateKnight(now);
    if (IsId(contactId, u"cobj_01__2"))
        return UpdateTypewriter(now);
    if (IsId(contactId, u"cobj_06"))
        return UpdateFirewood(now);
    return false;
}

// m_acidStep goes 0, 1, 2 and is not reset here, so the action completes once. It starts only
// while sunduk_state is 1.
bool CLevel07_Hizhina::UpdateAcid(std::uint32_t) {
    if (m_acidStep == 0 && Event(u"sunduk_state") == 1) {
        m_acidStep = 1;
        SetParticleParam(m_cellarSteam, kPartStart, 0, 0);
        Cue(kCueAcid);
        return false;
    }
    // The steam is first tested in the call after its start. A missing particle system counts as
    // finished.
    if (m_acidStep == 1) {
        const ParticleSystem2d* steam = GetParticleSystem(m_cellarSteam);
        if (steam && steam->IsRunning())
            return false;
        SendContactObjectCommand(u"cobj_06__2", 0, 1, 0x1000000);
        m_acidStep = 2;
        return true;
    }
    return false;
}

// An absent object counts as stopped, so that a missing picture cannot hold the action for ever.
bool CLevel07_Hizhina::UpdateKnight(std::uint32_t now) {
    const int arm = ContactObject(u"spr_ani_02__2");
    const int hand = ContactObject(u"spr_ani_03__2");
    // -1 in m_actionStart means no action is running. The typewriter and the firewood use the same
    // field, so each must put it back to -1 on finishing or the next action would skip its setup.
    if (m_actionStart == -1) {
        m_actionStart = static_cast<int>(now);
        SetContactVisible(u"cobj_05__2", true);
        SetObjectParam(arm, kObjVisible, 1, 0);
        SetObjectParam(arm, kObjPlay, 0, 1);
        m_actionSubStep = 0;
    }
    // When the arm's animation ends it is hidden and the hand starts in its place. Returning false
    // even then leaves the hand's first test to the next call.
    if (m_actionSubStep == 0) {
        if (!IsObjectPlaying(arm)) {
            SetObjectParam(arm, kObjVisible, 0, 0);
            SetContactVisible(u"cobj_05__2", false);
            SetObjectParam(hand, kObjVisible, 1, 0);
            SetObjectParam(hand, kObjPlay, 0, 1);
            m_actionSubStep = 1;
        }
        return false;
    }
    SetObjectParam(hand, kObjHoldLastFrame, 1, 0);
    if (!IsObjectPlaying(hand)) {
        m_actionStart = -1;
        return true;
    }
    return false;
}

bool CLevel07_Hizhina::UpdateTypewriter(std::uint32_t now) {
    const int paper = ContactObject(u"spr_ani_01__2");
    if (m_actionStart == -1) {
        m_actionStart = static_cast<int>(now);
        for (const char16_t* id : {u"spr_ani_01__2", u"spr_ani_00__2"}) {
            const int object = ContactObject(id);
            SetObjectParam(object, kObjVisible, 1, 0);
            SetObjectParam(object, kObjPlay, 0, 1);
        }
    }
    // From frame 6 on the paper is told to hold its last frame. The pointer is tested because the
    // object may be absent.
    if (const EAniObject* printed = GetAniObject(paper); printed && printed->GetCurrentFrame() > 5)
        SetObjectParam(paper, kObjHoldLastFrame, 1, 0);
    // Both animations start together, but the paper's alone decides when the action ends.
    if (!IsObjectPlaying(paper)) {
        SetObjectParam(paper, kObjVisible, 0, 0);
        m_actionStart = -1;
        return true;
    }
    return false;
}

bool CLevel07_Hizhina::UpdateFirewood(std::uint32_t now) {
    const int arm = ContactObject(u"cobj_04");
    const int log = ContactObject(u"cobj_03");
    if (m_actionStart == -1) {
        m_actionStart = static_cast<int>(now);
        SetObjectParam(arm, kObjVisible, 1, 0);
        SetObjectParam(arm, kObjAlpha, 0, 0);
        SetObjectParam(arm, kObjFadeTo, 255, 100);
        SetObjectParamF(arm, kObjPosition, 354.0f, 307.0f);
        SetObjectParam(arm, kObjMoveTo, PackPoint(283, 342), 1000);
        m_actionSubStep = 0;
    }
    // Elapsed time in thousands of now's units: up to 1 the arm travels to (283, 342), up to 2 arm
    // and log slide right together, after that both fade. A start at 5000 and now at 6500 give
    // 1.5, the slide.
    const float x = static_cast<float>(static_cast<int>(now) - m_actionStart) / 1000.0f;
    if (x <= 1.0f)
        return false;
    // Tested before the slide is set up, so a gap of more than two seconds between calls goes
    // straight to the fade.
    if (x > 2.0f) {
        SetObjectParam(arm, kObjFadeTo, 0, 300);
        SetObjectParam(log, kObjFadeTo, 0, 300);
        m_actionStart = -1;
        return true;
    }
    // The sub-step lets the slide be set up once; repeating it would put both objects back at
    // their starting points on every call.
    if (m_actionSubStep == 0) {
        SetObjectParamF(arm, kObjPosition, 283.0f, 342.0f);
        SetObjectParam(arm, kObjMoveTo, PackPoint(373, 342), 1000);
        SetObjectParamF(log, kObjPosition, 236.0f, 431.0f);
        SetObjectParam(log, kObjMoveTo, PackPoint(323, 431), 1000);
        m_actionSubStep = 1;
    }
    return false;
}

// ---- Bookshelf ----

bool CLevel07_Hizhina::IsBookshelfSolved() {
    // The match is exact: a wrong book left out fails as surely as a right one left in.
    for (int i = 0; i < 5; ++i) {
        if (Event(kBookEvents[i]) != kBookSolution[i])
            return false;
    }
    return true;
}

// Counts books whichever they are, so 3 may be the solution or a wrong set.
int CLevel07_Hizhina::CountBooksOut() {
    int out = 0;
    for (const char16_t* book : kBookEvents)
        out += Event(book) == 1 ? 1 : 0;
    return out;
}

void CLevel07_Hizhina::ResetBookshelf() {
    for (const char16_t* book : kBookIds)
        ClickContact(book);
    // Lets the wrong-combination remark be said again.
    SetEvent(u"books_bad_combo", 0);
}

// Clicks only the books that differ from the solution, the wrong ones first. With 1, 3 and 4 out
// it clicks 3, 4, 2 and 5 and leaves 1 alone. Starting with 2 would have aimed at four books out,
// enough for the wrong-combination remark. The result is -1 whatever was clicked.
int CLevel07_Hizhina::SkipBookshelf() {
    if (Event(u"book3_state") == 1)
        ClickContact(u"cobj_03__1");
    if (Event(u"book4_state") == 1)
        ClickContact(u"cobj_04__1");
    if (Event(u"book1_state") == 0)
        ClickContact(u"cobj_01__1");
    if (Event(u"book2_state") == 0)
        ClickContact(u"cobj_02__1");
    if (Event(u"book5_state") == 0)
        ClickContact(u"cobj_05__1");
    return -1;
}
