// The safe board: five rows of five buttons whose chips fill the row's cells, then the safe's
// opening sequence and the banker's notes.
#include "engine/core/Game.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level03/Level03Names.h"
#include "game/levels/level03/Level03Scene.h"

#include <string>

using namespace level03;

namespace {

// Appends up to two single digits between prefix and suffix, leaving out a negative one: 2 and 3
// give "23", 3 and -1 give "3". Values above 9 would not produce digits.
std::u16string Digits(const char16_t* prefix, int a, int b, const char16_t* suffix) {
    std::u16string name = prefix;
    if (a >= 0)
        name += static_cast<char16_t>(u'0' + a);
    if (b >= 0)
        name += static_cast<char16_t>(u'0' + b);
    name += suffix;
    return name;
}

} // namespace

// Creates the board's objects and those of the opening sequence, and resets the fill counts. The
// starting state is chosen only when the safe's mode is already on; otherwise m_safeState is left
// as it was.
bool Level003Scene::LoadSafePuzzle() {
    if (m_stage == kModeSafe) {
        m_safeState = Event(u"paper_take") == 0 ? kSafeNoPaper : kSafePaperBrought;
        // -1 means "not started" for the step clocks here; the first update of a timed state
        // replaces it with the current time.
        m_safeStepStart = -1;
    }
    const char16_t* handleFolder = u"levels/level03_bank/shkaf/co_ruchka/";
    const struct {
        int* handle;
        const char16_t* file;
    } handleParts[] = {{&m_leftBolt, u"_left_bolt.xml"},
                       {&m_rightBolt, u"_right_bolt.xml"},
                       {&m_leftScrewdriver, u"_left_otvertka.xml"},
                       {&m_rightScrewdriver, u"_right_otvertka.xml"},
                       {&m_boltCover, u"_zaslon_boltov.xml"},
                       {&m_handleFront, u"_ruchka_front.xml"}};
    for (const auto& part : handleParts)
        *part.handle = AddAniObject(std::u16string(handleFolder) + part.file);

    const std::u16string folder = u"levels/level03_bank/shkaf_game/";
    m_safeBack = AddAniObject(folder + u"back.xml");
    m_safeHighlight = AddAniObject(folder + u"left_light_cells.xml");
    m_back3 = AddAniObject(folder + u"back3.xml");
    m_open2 = AddAniObject(folder + u"open2.xml");
    // The sequence's overlays start at alpha 0 and are faded in one after another by
    // UpdateOpeningSequence.
    SetObjectParam(m_open2, kObjAlpha, 0, 0);
    AddToUpdateList(m_open2);
    m_open3 = AddAniObject(folder + u"open3.xml");
    AddToUpdateList(m_open3);
    SetObjectParam(m_open3, kObjAlpha, 0, 0);
    m_keyIn = AddAniObject(folder + u"key_in.xml");
    SetObjectParam(m_keyIn, kObjAlpha, 0, 0);
    AddToUpdateList(m_keyIn);
    m_comics1 = AddAniObject(folder + u"comics1.xml");
    m_papers = AddAniObject(folder + u"bumagi.xml");
    AddToUpdateList(m_papers);
    for (int k = 0; k < 6; ++k) {
        // Image k comes from file k + 3, so the six images use unlock3 to unlock8, while latch
        // step k lights index k.
        m_unlockImages[At(k)] = AddAniObject(Digits((folder + u"unlock").c_str(), k + 3, -1, u".xml"));
        SetObjectParam(m_unlockImages[At(k)], kObjAlpha, 0, 0);
        AddToUpdateList(m_unlockImages[At(k)]);
    }
    // No step yet, so that step 0 already counts as a change and lights the first image.
    m_unlockStep = -1;
    for (int row = 0; row < kSafeRows; ++row) {
        for (int column = 0; column < kSafeColumns; ++column) {
            m_buttons[At(row)][At(column)] = AddAniObjectAt(
                Digits((folder + u"buttons/").c_str(), row, column, u".xml"), SafeButtonPoint(row, column), -1);
            // The cells of a row share one file; which chip a cell shows is decided by the
            // animation played on it.
            const std::u16string cell = folder + u"cells/0" + static_cast<char16_t>(u'0' + row) + u".xml";
            m_cells[At(row)][At(column)] = AddAniObjectAt(cell, SafeCellPoint(row, column), -1);
            AddToUpdateList(m_cells[At(row)][At(column)]);
        }
        m_fill[At(row)] = 0;
        m_levers[At(row)] =
            AddAniObjectAt(Digits((folder + u"rychags/").c_str(), row, -1, u".xml"), SafeLeverPoint(row), -1);
        SetObjectParam(m_levers[At(row)], kObjVisible, 0, 0);
    }
    m_pageShown = 0;
    return true;
}

void Level003Scene::DrawSafePuzzle(const SpriteHolder& holder) {
    // The lid states draw only the first two layers; from the key on, the third layer, the key and
    // the unlock images are stacked over them, so the order of the calls matters.
    const auto drawSequence = [&](bool all) {
        DrawObject(holder, m_back3);
        DrawObject(holder, m_open2);
        if (!all)
            return;
        DrawObject(holder, m_open3);
        DrawObject(holder, m_keyIn);
        for (const int image : m_unlockImages)
            DrawObject(holder, image);
    };
    switch (m_safeState) {
    case kSafeLidTop:
    case kSafeLidSide:
        drawSequence(false);
        break;
    case kSafeKeyWait:
    case kSafeKeyTurn:
    case kSafeKeyFade:
    case kSafeToNotes:
    case kSafeLatches:
        drawSequence(true);
        break;
    case 18:
        drawSequence(true);
        DrawObject(holder, m_comics1);
        break;
    case kSafeNotes:
    case kSafeNotesFading:
        // The notes lie over the normal scene, so that is drawn first.
        GameScene::Render(holder);
        DrawObject(holder, m_papers);
        DrawNotePage(holder, m_pageShown);
        InterfacePanelScene::RenderBackButton(holder);
        EQelDialogScene::Render(holder);
        break;
    // States without a case of their own, such as the waiting, opening and pressed ones, show the
    // board.
    default: {
        DrawObject(holder, m_safeBack);
        for (int row = 0; row < kSafeRows; ++row) {
            for (int column = 0; column < kSafeColumns; ++column) {
                DrawObject(holder, m_buttons[At(row)][At(column)]);
                DrawObject(holder, m_cells[At(row)][At(column)]);
            }
            DrawObject(holder, m_levers[At(row)]);
        }
        // A single object serves all the highlights: it is given its animation and place and drawn
        // at once, before the next button reuses it. Row 2, column 3 uses animation 13.
        EAniObject* highlight = GetAniObject(m_safeHighlight);
        for (int row = 0; row < kSafeRows && highlight; ++row) {
            for (int column = 0; column < kSafeColumns; ++column) {
                if (!m_highlight[At(row)][At(column)])
                    continue;
                highlight->PlayAnimation(row * kSafeColumns + column, -1);
                highlight->SetPositionVector(SafeHighlightPoint(row, column));
                DrawObject(holder, m_safeHighlight);
            }
        }
        EQelDialogScene::Render(holder);
        EMinigameHelpScene::DrawHelp(holder);
        InterfacePanelScene::RenderBackButton(holder);
        break;
    }
    }
    InterfacePanelScene::RenderScreenFrame(holder);
}

// Judges only the cell filled last, and only once its animation has ended, so a wrong chip is seen
// before the row clears. In row 0, pressing column 0 first puts chip 2 into cell 0, which is
// wrong; column 2 brings chip 0, which is right.
bool Level003Scene::IsLastChipWrong(int row) {
    const int n = m_fill[At(row)];
    // An empty row has no last chip, and without this check the index below would be -1.
    if (n <= 0 || n > kSafeColumns)
        return false;
    const int cell = m_cells[At(row)][At(n - 1)];
    if (!GetAniObject(cell) || IsObjectPlaying(cell))
        return false;
    return m_cellContent[At(row)][At(n - 1)] != n - 1;
}

bool Level003Scene::IsSafeRowSolved(int row) {
    for (int i = 0; i < kSafeColumns; ++i) {
        const int cell = m_cells[At(row)][At(i)];
        if (!GetAniObject(cell) || IsObjectPlaying(cell))
            return false;
        // m_pressed goes by button column and m_cellContent by cell. Testing both at `i` works
        // because the loop covers all five, so together they demand a fully pressed row with chips
        // 0 to 4 in order.
        if (m_pressed[At(row)][At(i)] == 0 || m_cellContent[At(row)][At(i)] != i)
            return false;
    }
    return true;
}

bool Level003Scene::IsSafeSolved() {
    for (int row = 0; row < kSafeRows; ++row) {
        if (!IsSafeRowSolved(row))
            return false;
    }
    return true;
}

// Leaves m_cellContent as it is: with the fill count and the pressed flags at 0 the old chips no
// longer count, and new presses overwrite them.
void Level003Scene::ResetSafeRow(int row) {
    for (int column = 0; column < kSafeColumns; ++column) {
        if (EAniObject* cell = GetAniObject(m_cells[At(row)][At(column)])) {
            cell->SetHoldLastFrame(false);
            cell->Stop();
        }
        SetObjectParam(m_buttons[At(row)][At(column)], kObjPlay, 0, 1);
        m_pressed[At(row)][At(column)] = 0;
    }
    m_fill[At(row)] = 0;
}

// Solves up to `count` rows from the top. Rows already solved are passed over without using up the
// count, so a skip of 2 with row 0 done fills rows 1 and 2.
void Level003Scene::AutoSolveSafeRows(int count) {
    int solved = 0;
    for (int row = 0; row < kSafeRows && solved < count; ++row) {
        if (IsSafeRowSolved(row))
            continue;
        m_fill[At(row)] = kSafeColumns;
        for (int i = 0; i < kSafeColumns; ++i) {
            m_pressed[At(row)][At(i)] = 1;
            m_cellContent[At(row)][At(i)] = i;
            const int chip = ChipOf(row, i);
            // Button i's chip goes to the cell of the same number; in row 0, i = 0 sends chip 2 to
            // cell 2. As a row's chips are a permutation, the loop fills each cell once. The row
            // counts as solved only after these animations end.
            if (EAniObject* cell = GetAniObject(m_cells[At(row)][At(chip)])) {
                cell->PlayAnimation(chip, 1);
                cell->SetHoldLastFrame(true);
            }
            SetObjectParam(m_buttons[At(row)][At(i)], kObjPlay, 2, 1);
        }
        ++solved;
    }
}

void Level003Scene::LightAllButtons(bool lit) {
    for (auto& row : m_highlight)
        row.fill(lit ? 1 : 0);
}

void Level003Scene::EnsureSafeHintTimer() {
    // -1 means the timer was never made, so repeated calls reuse the one index that OnTimer
    // compares with.
    if (m_safeHintTimer == -1)
        m_safeHintTimer = AddTimer(1000, false, false);
}

// Lights the whole board for 1000 ms. OnTimer ends the hint by putting the lights out and giving
// back the pointer and input.
void Level003Scene::StartSafeFirstHint() {
    EnsureSafeHintTimer();
    StartTimer(m_safeHintTimer, 1000, false);
    LightAllButtons(true);
}

// Clears wrong rows first, then updates the hover light, and last looks for the solved board,
// which starts the opening.
void Level003Scene::UpdateSafeBoard() {
    for (int row = 0; row < kSafeRows; ++row) {
        if (IsLastChipWrong(row))
            ResetSafeRow(row);
    }
    // While the hint's timer runs the hover light is skipped, or it would put out the fully lit
    // board at once.
    if (!IsTimerRunning(m_safeHintTimer)) {
        LightAllButtons(false);
        int row = -1;
        int column = -1;
        if (SafeButtonAt(m_mouseX, m_mouseY, row, column) && m_pressed[At(row)][At(column)] == 0)
            m_highlight[At(row)][At(column)] = 1;
        else
            SetCursorKind(0);
    }
    if (!IsSafeSolved())
        return;
    SetEvent(u"safe_opened", 1);
    SendContactObjectCommand(kCoRoomShkafDoor, 0, 2, 0x1000000);
    for (const char16_t* item : {kItemKeyInSafe, kItemMuz, kItemTrubka})
        SetItemLocked(item, 0, 0);
    m_safeState = kSafeSolved;
    GoTo(kScrShkaf);
    SetCursorVisible(false, true);
    // Input stays off through the opening; the end of UpdateOpeningSequence's paths turns it on
    // again.
    SetInteractive(false);
}

// Runs the panel, help and dialog first, then the current state, then the timers. Timed states
// share one pattern: the clock is -1 on entry, the first update stores the time, and later ones
// compare against it.
void Level003Scene::UpdateSafePuzzle(std::uint32_t now) {
    InterfacePanelScene::UpdateBackButton(static_cast<int>(now));
    EMinigameHelpScene::UpdateHelp(now);
    EQelDialogScene::UpdateDialog(now);
    const int time = static_cast<int>(now);
    // The first update of a timed state only takes its start.
    const auto firstUpdate = [time](int& start) {
        if (start != -1)
            return false;
        start = time;
        return true;
    };
    switch (m_safeState) {
    case kSafeNoPaper:
        if (firstUpdate(m_safeStepStart))
            break;
        if (time - m_safeStepStart > 3000) {
            m_safeState = kSafeWaiting;
            Say(u"id_no_paper");
        }
        break;
    case kSafePaperBrought:
        if (firstUpdate(m_safeStepStart)) {
            // Back comes with the board: pressed while the safe opens (its line pressed away), it
            // would leave the safe's screen with the safe's mode kept, the board opening over the
            // room.
            SetBackButtonActive(false);
            EnsureSafeHintTimer();
            StartTimer(m_safeHintTimer, 1000, false);
            Say(u"id_yes_paper");
            break;
        }
        if (time - m_safeStepStart > 2000) {
            m_safeState = kSafeOpening;
            // Cleared so that the next state, which uses the same clock, measures its own 700 ms
            // instead of counting from here.
            m_safeStepStart = -1;
        }
        break;
    case kSafeOpening:
        if (firstUpdate(m_safeStepStart))
            break;
        if (time - m_safeStepStart > 700) {
            m_safeState = kSafeBoard;
            SetEvent(u"safe_game_started", 1);
            SetBackButtonActive(true);
            EMinigameHelpScene::SetButtonsEnabled(true);
            if (m_firstHintPending)
                StartSafeFirstHint();
        }
        break;
    case kSafeBoard:
        // Returns rather than breaks, so UpdateTimers below is skipped as well while the menu is
        // open.
        if (GetInGameMenu().IsOpen())
            return;
        // A board continued (or come back to) before its first hint fired: the hint's timer is not
        // saved, and it is the hint that gives the pointer and the board back.
        if (m_firstHintPending && !IsTimerRunning(m_safeHintTimer))
            StartSafeFirstHint();
        UpdateSafeBoard();
        break;
    case kSafePressed:
        if (firstUpdate(m_selectionStart))
            break;
        // Keeps the pressed row's lever visible for just over 100 ms. Presses on the board are
        // ignored meanwhile, since SafePress accepts them only in kSafeBoard.
        if (time - m_selectionStart > 100) {
            for (const int lever : m_levers)
                SetObjectParam(lever, kObjVisible, 0, 0);
            m_selectionStart = -1;
            m_selectedRow = -1;
            m_safeState = kSafeBoard;
        }
        break;
    default:
        UpdateOpeningSequence(now);
        break;
    }
    UpdateTimers(now);
}

// Plays the opening as a chain: top lid, side lid, key wait, key fade, key turn, latches. The
// first three and the latches wait on m_stepStart, which must be -1 on entry; the key's fade and
// turn wait for the object itself to finish. The latches then lead to the notes or straight back
// to the room.
void Level003Scene::UpdateOpeningSequence(std::uint32_t now) {
    const int time = static_cast<int>(now);
    switch (m_safeState) {
    case kSafeLidTop:
        if (m_stepStart == -1) {
            m_stepStart = time;
        } else if (time - m_stepStart > 1500) {
            SetObjectParam(m_open2, kObjFadeTo, 255, 1000);
            Cue(kCueSafeTop);
            m_safeState = kSafeLidSide;
            m_stepStart = -1;
        }
        break;
    case kSafeLidSide:
        if (m_stepStart == -1) {
            m_stepStart = time;
        } else if (time - m_stepStart > 2000) {
            SetObjectParam(m_open3, kObjFadeTo, 255, 1000);
            m_safeState = kSafeKeyWait;
            m_stepStart = -1;
        }
        break;
    case kSafeKeyWait:
        if (m_stepStart == -1) {
            m_stepStart = time;
            SetCursorKind(0);
        } else if (time - m_stepStart > 1000) {
            m_safeState = kSafeKeyFade;
            m_stepStart = -1;
            Cue(kCueFlowerKey);
            if (EAniObject* key = GetAniObject(m_keyIn))
                key->FadeTo(255, 500);
        }
        break;
    case kSafeKeyFade:
        // The fade was started together with the change to this state, so the key turns only once
        // it is fully shown.
        if (!IsObjectFading(m_keyIn)) {
            StopCue(kCueFlowerKey);
            m_safeState = kSafeKeyTurn;
            if (EAniObject* key = GetAniObject(m_keyIn)) {
                key->PlayAnimation(0, 1);
                key->SetHoldLastFrame(true);
            }
        }
        break;
    case kSafeKeyTurn:
        if (!IsObjectPlaying(m_keyIn)) {
            m_safeState = kSafeLatches;
            m_stepStart = -1;
        }
        break;
    case kSafeLatches: {
        if (m_stepStart == -1) {
            m_stepStart = time;
            break;
        }
        const int elapsed = time - m_stepStart;
        const int k = LatchStep(elapsed);
        // Acts only when the step changes, so updates within one step don't restart its fade or
        // cue. Step 5, from about 2143 ms, brings the side locks' cue and the last image; steps 6
        // and 7 have no image.
        if (k != m_unlockStep) {
            m_unlockStep = k;
            if (k >= 0 && k <= 5)
                SetObjectParam(m_unlockImages[At(k)], kObjFadeTo, 255, 200);
            if (k < 5)
                Cue(kCueLatches);
            else if (k == 5)
                Cue(kCueSideLocks);
            else
                StopCue(kCueSideLocks);
        }
        if (elapsed <= 3000)
            break;
        StopCue(kCueSideLocks);
        m_stepStart = -1;
        // The first opening goes on to the notes. Once the event is set, the scene returns to room
        // mode on the safe's screen and gives input back here.
        if (Event(u"first_show_note") == 0) {
            m_safeState = kSafeToNotes;
            GoTo(kScrShkaf);
            Cue(kCuePaper, 500);
        } else {
            ChangeTo(kScrSafe, -1);
            SetInteractive(true);
            m_stage = kModeRoom;
            SetLightShown(true);
            m_handlePartsShown = false;
        }
        break;
    }
    case kSafeNotesFading:
        // Input and room mode come back only after the note's text has finished fading.
        if (!m_noteFont.IsFading()) {
            EQelDialogScene::SetPromptPosition(370.0f, 720.0f);
            EQelDialogScene::SetPromptColors(0xFFFFFFFFu, false, 0xFF000000u);
            SetInteractive(true);
            m_stage = kModeRoom;
            m_flightStage = 1;
        }
        break;
    default:
        break;
    }
}

// Puts the button's chip into the row's next free cell, counted by m_fill, whatever the button's
// column. In an empty row 0, column 2 puts chip 0 into cell 0 and raises the count to 1. The chip
// is not judged here but later, by UpdateSafeBoard.
void Level003Scene::PressSafeButton(int row, int column) {
    m_safeState = kSafePressed;
    m_selectedRow = row;
    // Cleared so that the first update in kSafePressed starts the lever's time.
    m_selectionStart = -1;
    SetObjectParam(m_buttons[At(row)][At(column)], kObjPlay, 2, 1);
    Cue(kCueChipTurn);
    for (int r = 0; r < kSafeRows; ++r)
        SetObjectParam(m_levers[At(r)], kObjVisible, r == row ? 1 : 0, 0);
    const int chip = ChipOf(row, column);
    const int n = m_fill[At(row)];
    // A full row takes no further chip, which keeps the cell index within the row.
    if (n >= 0 && n < kSafeColumns) {
        if (EAniObject* cell = GetAniObject(m_cells[At(row)][At(n)])) {
            cell->PlayAnimation(chip, 1);
            cell->SetHoldLastFrame(true);
        }
        m_cellContent[At(row)][At(n)] = chip;
        m_fill[At(row)] = n + 1;
    }
    m_pressed[At(row)][At(column)] = 1;
}

// Gives -1 while a dialog is running and 0 otherwise, whether or not a button was hit.
int Level003Scene::SafePress(int x, int y, int keys) {
    if (EQelDialogScene::IsDialogRunning())
        return -1;
    // The dialog gets the press in any state because its call stands first in the condition; the
    // state only decides whether the back button returns.
    if (EQelDialogScene::OnMouseDown(x, y, keys) != 0 && m_safeState == kSafeBoard)
        SetBackButtonActive(true);
    if (m_safeState == kSafeClosed) {
        m_safeState = kSafeOpening;
        m_safeStepStart = -1;
    } else if (m_safeState == kSafeBoard) {
        int row = -1;
        int column = -1;
        if (SafeButtonAt(x, y, row, column) && m_pressed[At(row)][At(column)] == 0)
            PressSafeButton(row, column);
    }
    return 0;
}

void Level003Scene::OnTimer(int index) {
    GameScene::OnTimer(index);
    // The same timer is also started in kSafePaperBrought, where it runs out before the board
    // opens. The state check ignores that run, so the first hint stays pending for the board.
    if (m_stage != kModeSafe || m_safeState != kSafeBoard || index != m_safeHintTimer || m_safeHintTimer == -1)
        return;
    LightAllButtons(false);
    m_firstHintPending = false;
    SetCursorVisible(true, true);
    SetInteractive(true);
    ShowMinigameHelp();
}

// Works only on the open board and returns -1 on every path, so the result doesn't tell whether
// rows were solved.
int Level003Scene::SafeSkip(float amount) {
    if (m_safeState != kSafeBoard)
        return -1;
    const int rows = SafeRowsForSkip(amount);
    if (rows == 0)
        return -1;
    AutoSolveSafeRows(rows);
    // A full skip, asking for all 5 rows, resets the hint; a partial one, 2 or 3 rows, starts its
    // charge again.
    if (rows == kSafeRows)
        EMinigameHelpScene::ResetHint();
    else
        EMinigameHelpScene::StartHintCharge();
    return -1;
}
