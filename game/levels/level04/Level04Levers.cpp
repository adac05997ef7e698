// The lever board: six levers on fixed notches, each locked in its one right notch; a wrong
// rest sends every lever home.
#include "engine/core/Game.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level04/Level04Names.h"
#include "game/levels/level04/Level04Scene.h"

#include <algorithm>

using namespace level04;

namespace {

constexpr const char16_t* kBoardFolder = u"levels/level04_kuznica/minigame_leverage/";
constexpr const char16_t* kSparkFile = u"particles/ps_button_in_mechanism.xml";
constexpr const char16_t* kJetFile = u"particles/ps_steam_in_kuznica.xml";
constexpr std::uint32_t kMatchedTint = 0xff99ff99u;
constexpr std::uint32_t kWhite = 0xffffffffu;

std::u16string BoardFile(std::u16string_view name) {
    return std::u16string(kBoardFolder) + std::u16string(name);
}

std::u16string NumberedBoardFile(std::u16string_view stem, int i) {
    // Adds a single digit, so i must be 0 to 9: stem rychag with 0 gives rychag0.xml.
    return BoardFile(std::u16string(stem) + static_cast<char16_t>(u'0' + i) + u".xml");
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// ---- Building ----

bool Level004Scene_Kuznica::LoadLeverPuzzle() {
    // The order of creation is not the order of drawing; RenderLeverPuzzle lists the handles back
    // to front itself.
    m_boardBack = AddAniObject(BoardFile(u"back.xml"));
    m_wire = AddAniObject(BoardFile(u"provod.xml"));
    m_meter = AddAniObject(BoardFile(u"schetchik.xml"));
    m_needle = AddAniObjectAndPlay(BoardFile(u"schetchik_strelka.xml"), 0);
    m_tinPlate = AddAniObject(BoardFile(u"left_up_zhest.xml"));
    m_gearBig = AddAniObject(BoardFile(u"left_up_spin_big.xml"));
    m_gearMiddle = AddAniObject(BoardFile(u"left_up_spin_middle.xml"));
    m_gearSmall = AddAniObjectAndPlay(BoardFile(u"left_up_spin_small.xml"), 0);
    // The same file is loaded twice because the top and bottom sign rows each have their own
    // glass, with its own position.
    m_glassTop = AddAniObject(BoardFile(u"glass.xml"));
    m_glassBottom = AddAniObject(BoardFile(u"glass.xml"));
    // The light starts outside the board at -100, -100, the same place to which
    // OnLeverPuzzleMouseMove sends it.
    m_hoverLight = AddAniObjectAt(BoardFile(u"light.xml"), {-100.0f, -100.0f}, -1);
    // Two alpha bounds share one integer: 0 in the low byte and 255 in the next, which makes
    // 65280.
    SetObjectParam(m_hoverLight, kObjPulseAlpha, 0 | (255 << 8), 500);
    m_signs = AddAniObject(BoardFile(u"znak_down.xml"));
    m_highlights = AddAniObject(BoardFile(u"znaks.xml"));
    m_rightPanel = AddAniObject(BoardFile(u"right_panel.xml"));
    for (int i = 0; i < kLeverCount; ++i)
        m_spinners[static_cast<std::size_t>(i)] = AddAniObject(NumberedBoardFile(u"spin_right_", i));
    if (!LoadLevers())
        return false;
    CreateSparks();
    CreateSteamJet();
    // Cleared first, so that loading again does not list a cell twice. The loops then collect the
    // cells with a symbol: 2, 6 and 9 on top, 3, 5 and 8 at the bottom.
    m_topAnswers.clear();
    m_bottomAnswers.clear();
    for (int cell = 0; cell < kSignCellCount; ++cell) {
        if (SignSymbol(true, cell) > 0)
            m_topAnswers.push_back(cell);
    }
    m_topRowLocked = true;
    for (int cell = 0; cell < kSignCellCount; ++cell) {
        if (SignSymbol(false, cell) > 0)
            m_bottomAnswers.push_back(cell);
    }
    m_bottomRowLocked = true;
    return true;
}

// Puts each lever on its home notch both in the record and on screen; the two must agree, because
// UpdateLevers starts its movement from currentNotch.
bool Level004Scene_Kuznica::LoadLevers() {
    for (int i = 0; i < kLeverCount; ++i) {
        SmithyLever& lever = m_levers[static_cast<std::size_t>(i)];
        const LeverTable& table = kLevers[static_cast<std::size_t>(i)];
        lever.object = AddAniObject(NumberedBoardFile(u"rychag", i));
        lever.currentNotch = table.home;
        const PointF home = table.notches[static_cast<std::size_t>(table.home)];
        SetObjectParamF(lever.object, kObjPosition, home.x, home.y);
    }
    return true;
}

// Prepares two emitters without starting them. CheckLever starts both on a right rest: the first
// sparks on the entry's button, the second on its sign.
void Level004Scene_Kuznica::CreateSparks() {
    const int rates[2] = {100, 60};
    int* handles[2] = {&m_sparkA, &m_sparkB};
    for (int i = 0; i < 2; ++i) {
        *handles[i] = AddParticleSystem(kSparkFile);
        if (ParticleSystem2d* spark = GetParticleSystem(*handles[i])) {
            spark->SetRate(rates[i]);
            spark->ClearColors();
            spark->AddColor(kWhite);
            spark->SetUniformScale(1.0f);
            spark->SetSpeedRange(20, 60);
            spark->SetDuration(500);
        }
    }
}

void Level004Scene_Kuznica::CreateSteamJet() {
    m_steamJet = AddParticleSystem(kJetFile);
    ParticleSystem2d* jet = GetParticleSystem(m_steamJet);
    if (!jet)
        return;
    jet->SetPosition(545.0f, 151.0f);
    jet->SetRate(100);
    jet->ClearColors();
    jet->AddColor(kWhite);
    jet->SetAlphas(127, 63, 0);
    jet->SetUniformScale(0.5f);
    // The jet spreads 22.5 degrees to either side.
    jet->SetAngleRange(-0.39269906f, 0.39269906f, false);
    jet->SetSpeedRange(110, 140);
    jet->SetScaleRange(0.2f, 0.7f);
    jet->SetLifeRange(180, 200);
    jet->SetDuration(-1);
    jet->Start(-1);
}

// ---- Moving and testing ----

bool Level004Scene_Kuznica::MoveLever(int lever, int notch) {
    // Only records the move; UpdateLevers carries it out over the following frames. False means
    // that nothing changed: an index out of range, a lever that is locked or already travelling,
    // or a lever already on that notch.
    if (lever < 0 || lever >= kLeverCount)
        return false;
    SmithyLever& record = m_levers[static_cast<std::size_t>(lever)];
    if (notch < 0 || notch >= kLevers[static_cast<std::size_t>(lever)].notchCount)
        return false;
    if (record.state != SmithyLever::kIdle || notch == record.currentNotch)
        return false;
    record.targetNotch = notch;
    record.fromNotch = record.currentNotch;
    record.state = SmithyLever::kMoving;
    // The lever walks the notches one by one, because its path may bend at each. From 0 to 2 it
    // passes 1 and needs two steps.
    record.step = record.currentNotch < notch ? 1 : -1;
    Cue(kCueLeverMove);
    return true;
}

// Moves each travelling lever one notch at a time. The first frame of a step notes the start,
// later frames interpolate over kNotchStepMs, and the frame past the end settles the notch. The
// stops on the way are not judged; CheckLever is called for the target notch alone.
void Level004Scene_Kuznica::UpdateLevers(std::uint32_t now) {
    const int time = static_cast<int>(now);
    for (int i = 0; i < kLeverCount; ++i) {
        SmithyLever& lever = m_levers[static_cast<std::size_t>(i)];
        if (lever.state != SmithyLever::kMoving)
            continue;
        if (lever.stepStart == -1) {
            lever.stepStart = time;
            continue;
        }
        const LeverTable& table = kLevers[static_cast<std::size_t>(i)];
        const int next = std::clamp(lever.currentNotch + lever.step, 0, table.notchCount - 1);
        const PointF from =
            table.notches[static_cast<std::size_t>(std::clamp(lever.currentNotch, 0, table.notchCount - 1))];
        const PointF to = table.notches[static_cast<std::size_t>(next)];
        const float t = static_cast<float>(time - lever.stepStart) / static_cast<float>(kNotchStepMs);
        // Lever 2 going from y 254 to y 68 stands at 161 after 500 ms.
        if (t <= 1.0f) {
            const PointF p = LeverPointBetween(from, to, t);
            SetObjectParamF(lever.object, kObjPosition, p.x, p.y);
            continue;
        }
        // Frames seldom land on the exact end, so the lever is set on the notch point itself.
        // Clearing stepStart lets the next frame begin a new step; time beyond the second is not
        // carried over.
        SetObjectParamF(lever.object, kObjPosition, to.x, to.y);
        lever.stepStart = -1;
        lever.currentNotch = next;
        if (lever.currentNotch == lever.targetNotch) {
            // Idle has to be set before the check, since CheckLever may lock the lever and a later
            // assignment would undo that.
            lever.state = SmithyLever::kIdle;
            CheckLever(i, lever.targetNotch);
        }
    }
}

void Level004Scene_Kuznica::PlaceAtRandomPoint(int handle, int left, int top, int width, int height) {
    // An empty rectangle has no point to choose, and a size of 0 would divide by zero in the
    // modulo.
    if (width <= 0 || height <= 0)
        return;
    // Drawn twice, the first value for y.
    const int y = top + RandomInt() % height;
    const int x = left + RandomInt() % width;
    SetObjectParam(handle, kObjPosition, x, y);
}

// The test for a solved board. The cursor, mouse and timer code rely on it as well, because
// m_matchedCount alone can reach six during a failed attempt.
bool Level004Scene_Kuznica::AllLeversLocked() const {
    return std::all_of(m_levers.begin(), m_levers.end(),
                       [](const SmithyLever& lever) { return lever.state == SmithyLever::kLocked; });
}

// Writes to row 0, the current attempt; a finished failure copies that row to row 1.
void Level004Scene_Kuznica::AppendTally(int value) {
    // A full row keeps its six values: during a failed attempt's return home more rests can
    // come than the row holds.
    int& count = m_tallyCounts[0];
    if (count < 0 || count >= kLeverCount)
        return;
    m_tally[0][static_cast<std::size_t>(count)] = value;
    ++count;
}

// Judges a lever that has come to rest. A right notch locks it and may finish the board or start
// the next automatic move. Any other notch, home included, fails the attempt and sends the levers
// back. No home notch is a right one, so each lever arriving home runs the failure part again, and
// the call that finds all six home closes the attempt.
void Level004Scene_Kuznica::CheckLever(int lever, int notch) {
    if (lever < 0 || lever >= kLeverCount)
        return;
    const int entry = FindSolutionEntry(lever, notch);
    if (entry != -1) {
        const SolutionEntry& solution = kSolution[static_cast<std::size_t>(entry)];
        // UpdateLeverPuzzle reads this entry to know where the sparks belong.
        m_lastMatch = entry;
        m_matchedList.push_back(entry);
        for (int cell = 0; cell < kCellCount; ++cell) {
            const NotchCell& c = kCells[static_cast<std::size_t>(cell)];
            // State 1 marks the cell as locked; mouse movement leaves such a cell alone.
            if (c.lever == lever && c.notch == notch)
                m_notchStates[static_cast<std::size_t>(cell)] = 1;
        }
        m_levers[static_cast<std::size_t>(lever)].state = SmithyLever::kLocked;
        // Zero asks UpdateLeverPuzzle to put in the current time, while -1 means standing still.
        // The index is the solution entry, not the lever: lever 3 is entry 0 and turns spinner 0.
        m_spinnerStarts[static_cast<std::size_t>(entry)] = 0;
        AppendTally(kLevers[static_cast<std::size_t>(lever)].tallyValue);
        ++m_matchedCount;
        PlaceAtRandomPoint(m_sparkA, solution.buttonX, solution.buttonY, solution.buttonWidth, solution.buttonHeight);
        SetObjectParam(m_sparkA, kObjColor, static_cast<int>(kWhite), 1);
        if (ParticleSystem2d* spark = GetParticleSystem(m_sparkA))
            spark->Start(-1);
        Cue(kCueLeverRight);
        // The second emitter waits outside the board until UpdateLeverPuzzle places it on the
        // matched sign in the next frame.
        SetObjectParam(m_sparkB, kObjPosition, -100, -100);
        if (ParticleSystem2d* spark = GetParticleSystem(m_sparkB))
            spark->Start(-1);
        // Only a board with every lever locked is solved: a count grown during a failed
        // attempt's return home is not.
        if (m_matchedCount >= kLeverCount && AllLeversLocked()) {
            // The player sees the solved board for two seconds with controls off and cursor
            // hidden; then OnTimer calls HandOver, which switches the buttons on again.
            StartTimer(m_puzzleTimer, kHandOverMs, false);
            EMinigameHelpScene::SetButtonsEnabled(false);
            SetCursorVisible(false, true);
        }
        if (m_autoSteps < 1)
            m_autoSteps = 0;
        // Keeps the automatic solution going from rest to rest. A skip of 0.25 gives 2 steps:
        // SkipMinigame's first move leaves 1, the first right rest starts another lever and leaves
        // 0, and the second right rest ends the run. On a solved board neither branch runs, and
        // HandOver returns the controls.
        if (m_autoSolve && m_autoSteps > 0 && !AllLeversLocked())
            StartNextAutoLever();
        else if (m_autoSolve && !AllLeversLocked())
            EndAutoSolve();
        return;
    }

    // From here on the rest was wrong: highlights and spinners are cleared, locked ones too.
    m_notchStates.fill(-1);
    m_spinnerStarts.fill(-1);
    // MoveLever refuses a lever that is locked or travelling, so every record is made idle before
    // being sent home.
    for (SmithyLever& record : m_levers)
        record.state = SmithyLever::kIdle;
    for (int i = 0; i < kLeverCount; ++i) {
        MoveLever(i, kLevers[static_cast<std::size_t>(i)].home);
        // A lever caught on its way out from home is refused the move back and would stay drawn
        // half way with its step still running, to jump a notch at its next move.
        SmithyLever& record = m_levers[static_cast<std::size_t>(i)];
        if (record.state == SmithyLever::kIdle && record.stepStart != -1) {
            record.stepStart = -1;
            const PointF p =
                kLevers[static_cast<std::size_t>(i)].notches[static_cast<std::size_t>(record.currentNotch)];
            SetObjectParamF(record.object, kObjPosition, p.x, p.y);
        }
    }
    // Counts the levers that already stand still at home; the others were set moving by the loop
    // above.
    int home = 0;
    for (int i = 0; i < kLeverCount; ++i) {
        const SmithyLever& record = m_levers[static_cast<std::size_t>(i)];
        if (record.state == SmithyLever::kIdle && record.currentNotch == kLevers[static_cast<std::size_t>(i)].home)
            ++home;
    }
    // A zero closes the row of a failed attempt. Right rests of levers 3 and 5 followed by a wrong
    // one give 6, 2, 0. Later arrivals at home find the 0 at the end and add no second one.
    const int rowCount = m_tallyCounts[0];
    if (rowCount == 0 ||
        (rowCount > 0 && rowCount <= kLeverCount && m_tally[0][static_cast<std::size_t>(rowCount - 1)] > 0))
        AppendTally(0);
    // A value other than -1 also means that a return is under way, so the failure timer starts
    // once and not at each arrival.
    if (m_countAtFirstFailure == -1) {
        m_countAtFirstFailure = m_matchedCount;
        StartTimer(m_failureTimer, 1000, false);
    }
    // Some levers are still travelling; the call made when the last one arrives gets past this
    // point.
    if (home < kLeverCount)
        return;
    m_countAtFirstFailure = -1;
    // The finished row is kept as the previous attempt and the current row starts empty. Copy
    // first, or the values would be lost.
    m_tally[1] = m_tally[0];
    m_tally[0].fill(-1);
    m_tallyCounts[1] = m_tallyCounts[0];
    m_tallyCounts[0] = 0;
    m_matchedCount = 0;
    m_lastMatch = -1;
    m_matchedList.clear();
    Say(FailureDialogue(m_failureIndex));
    // The remarks go round: 0, 1, 2, then 0 again.
    m_failureIndex = (m_failureIndex + 1) % 3;
    // A skip pressed while the levers travelled home lost its lever to the return: the
    // automatic solution starts again from the first entry.
    if (m_autoSolve) {
        // The matched list was just cleared, so the run needs steps for all six levers again,
        // whatever amount the skip had.
        m_autoSteps = kLeverCount;
        StartNextAutoLever();
    }
}

// A partial skip has set its levers: the board is the player's again, with the controls the skip
// took and a fresh hint charge, or nothing could ever move the levers left.
void Level004Scene_Kuznica::EndAutoSolve() {
    // Must give back what SkipMinigame switched off; clicks on the board are also refused while
    // this flag is set.
    m_autoSolve = false;
    SetBackButtonActive(true);
    InterfacePanelScene::SetButtonsEnabled(true, true);
    EMinigameHelpScene::SetButtonsEnabled(true);
    EMinigameHelpScene::StartHintCharge();
}

// Tries the first entry of kSolution that is not matched yet and stops there, so one call starts
// at most one lever. Levers the player has already locked are passed over through m_matchedList.
void Level004Scene_Kuznica::StartNextAutoLever() {
    for (int e = 0; e < kLeverCount; ++e) {
        if (Contains(m_matchedList, e))
            continue;
        const SolutionEntry& entry = kSolution[static_cast<std::size_t>(e)];
        // A refused move (its lever still travelling) keeps the step for the next rest.
        if (MoveLever(entry.lever, entry.notch))
            --m_autoSteps;
        return;
    }
}

// ---- Frame ----

void Level004Scene_Kuznica::UpdateLeverPuzzle(std::uint32_t now) {
    const int time = static_cast<int>(now);
    // Applied every frame, since a mouse move may have put the cursor kind back to 0 during an
    // automatic run.
    if (m_autoSolve || AllLeversLocked())
        m_cursorKind = -1;
    SetCursorKind(m_cursorKind);
    UpdateTimers(now);
    UpdateObject(now, m_needle);
    UpdateObject(now, m_gearSmall);
    UpdateObject(now, m_hoverLight);
    // The range check also covers -1, when no lever has matched in this attempt.
    if (m_lastMatch >= 0 && m_lastMatch < kLeverCount) {
        const SolutionEntry& entry = kSolution[static_cast<std::size_t>(m_lastMatch)];
        ParticleSystem2d* sparkA = GetParticleSystem(m_sparkA);
        // While an emitter runs it jumps to a new random point each frame, which scatters the
        // sparks over the whole button; the second does the same over the sign square.
        if (sparkA && sparkA->IsRunning())
            PlaceAtRandomPoint(m_sparkA, entry.buttonX, entry.buttonY, entry.buttonWidth, entry.buttonHeight);
        ParticleSystem2d* sparkB = GetParticleSystem(m_sparkB);
        if (sparkB && sparkB->IsRunning()) {
            const PointF sign = SignCellPoint(entry.topRow, entry.signCell);
            PlaceAtRandomPoint(m_sparkB, static_cast<int>(sign.x), static_cast<int>(sign.y), kSignSquare, kSignSquare);
        }
    }
    UpdateObject(now, m_sparkA);
    UpdateObject(now, m_sparkB);
    UpdateLevers(now);
    // On the first opening a 1 ms timer leads through OnTimer, which places the glasses before the
    // board becomes ready. Later openings are ready at once. Clicks and skips are refused until
    // then.
    if (m_boardState == kBoardConstructed) {
        if (m_firstOpen) {
            m_boardState = kBoardFirstOpen;
            StartTimer(m_puzzleTimer, 1, false);
            m_firstOpen = false;
        } else {
            m_boardState = kBoardReady;
        }
    }
    // Comes after UpdateLevers, so a spinner whose lever was locked in this frame gets its time in
    // the same frame.
    for (int& start : m_spinnerStarts) {
        if (start == 0)
            start = time;
    }
    // The first frame sets the zero point for the gears, so they turn from angle 0 instead of
    // jumping.
    if (m_gearBase == -1) {
        m_gearBase = time;
        return;
    }
    // r grows by 1 in 3000 ms. After 1500 ms it is 0.5, with the big gear at -1.5 and the middle
    // one at 1.5.
    const float r = static_cast<float>(time - m_gearBase) / 3000.0f;
    SetObjectParamF(m_gearBig, kObjRotation, -3.0f * r, 0.0f);
    SetObjectParamF(m_gearMiddle, kObjRotation, 3.0f * r, 0.0f);
    // The stored start only tells whether a spinner turns. The angle comes from the shared r, so
    // the spinners keep in step, even ones turning against odd ones.
    for (int i = 0; i < kLeverCount; ++i) {
        const int start = m_spinnerStarts[static_cast<std::size_t>(i)];
        if (start != 0 && start != -1)
            SetObjectParamF(m_spinners[static_cast<std::size_t>(i)], kObjRotation, i % 2 == 0 ? -r : r, 0.0f);
    }
}

// One timer serves both the first opening and the pause after solving; the solved test tells them
// apart. Other timers, the failure timer among them, get no further than the base class here.
void Level004Scene_Kuznica::OnTimer(int index) {
    GameScene::OnTimer(index);
    if (index != m_puzzleTimer)
        return;
    if (m_matchedCount >= kLeverCount && AllLeversLocked()) {
        HandOver();
        return;
    }
    if (m_boardState == kBoardFirstOpen) {
        // RenderLeverPuzzle skips a glass while its selection is -1, so setting 0 makes both rows
        // of glass appear.
        m_selectedTopSign = 0;
        m_selectedBottomSign = 0;
        const PointF top = SignCellPoint(true, 0);
        const PointF bottom = SignCellPoint(false, 0);
        SetObjectParamF(m_glassTop, kObjPosition, top.x, top.y);
        SetObjectParamF(m_glassBottom, kObjPosition, bottom.x, bottom.y);
        m_boardState = kBoardReady;
    }
}

// Leaves the solved puzzle: controls come back, the events record the result, and the game goes to
// the room. The light regions are rebuilt from the event store, so the events have to be set
// before that call.
void Level004Scene_Kuznica::HandOver() {
    EMinigameHelpScene::SetButtonsEnabled(true);
    InterfacePanelScene::SetButtonsEnabled(true, true);
    SetEvent(u"rychagi_state", 2);
    SetEvent(u"detail_state", 1);
    SetEvent(u"ingame_now", 0);
    ExecuteContactObjectCommand(kCoShestDown, 6, -1, 0);
    m_pressReturn = 0;
    GameScene::GoToScreen(kRoom2, 500, nullptr, false, true);
    if (CScreenItem* form = FindItem(kItemForm, -1, false))
        form->keyForLocked = false;
    if (CGameScreen* room2 = FindScreen(kRoom2, GetRootScreen()))
        room2->RebuildLightRegions(&GetEventStore(), u"none");
}

// Draws back to front, with dialogue, help and the panel on top. Highlights, signs and glasses
// each reuse one object that is moved and drawn again for every place.
void Level004Scene_Kuznica::RenderLeverPuzzle(const SpriteHolder& holder) {
    for (const int handle : {m_boardBack, m_gearBig, m_gearMiddle, m_gearSmall, m_tinPlate, m_wire, m_meter, m_needle})
        DrawObject(holder, handle);
    for (int i = 0; i < kLeverCount; ++i) {
        DrawObject(holder, m_spinners[static_cast<std::size_t>(i)]);
        DrawObject(holder, m_levers[static_cast<std::size_t>(i)].object);
    }
    DrawObject(holder, m_rightPanel);
    for (int cell = 0; cell < kCellCount; ++cell) {
        const int state = m_notchStates[static_cast<std::size_t>(cell)];
        if (state == -1)
            continue;
        const NotchCell& c = kCells[static_cast<std::size_t>(cell)];
        SetObjectParam(m_highlights, kObjPosition, c.x, c.y);
        // Each state has its own block of 18 animations: a locked cell 4 uses 18 + 4 = 22.
        SetObjectParam(m_highlights, kObjPlay, HighlightAnimation(state, cell), -1);
        DrawObject(holder, m_highlights);
    }
    const auto drawSigns = [&](bool topRow, const std::vector<int>& cells) {
        for (const int cell : cells) {
            const PointF p = SignCellPoint(topRow, cell);
            SetObjectParamF(m_signs, kObjPosition, p.x, p.y);
            SetObjectParam(m_signs, kObjPlay, SignSymbol(topRow, cell), -1);
            bool matched = false;
            // A sign is tinted once the solution entry that points at its row and cell is in the
            // matched list.
            for (int e = 0; e < kLeverCount; ++e) {
                const SolutionEntry& entry = kSolution[static_cast<std::size_t>(e)];
                if (entry.topRow == topRow && entry.signCell == cell && Contains(m_matchedList, e))
                    matched = true;
            }
            SetObjectParam(m_signs, kObjColor, static_cast<int>(matched ? kMatchedTint : kWhite), 1);
            DrawObject(holder, m_signs);
            // Leaves the shared object white, so the tint does not outlast this sign.
            SetObjectParam(m_signs, kObjColor, static_cast<int>(kWhite), 1);
        }
    };
    drawSigns(true, m_topAnswers);
    drawSigns(false, m_bottomAnswers);
    const auto drawGlass = [&](int glass, bool topRow, const std::vector<int>& cells) {
        EAniObject* object = GetAniObject(glass);
        if (!object)
            return;
        // The glass is borrowed for several cells, and its own position is put back afterwards.
        const PointF rest = object->GetPosition();
        for (const int cell : cells) {
            const PointF p = SignCellPoint(topRow, cell);
            object->SetPosition(p.x, p.y);
            DrawObject(holder, glass);
        }
        object->SetPosition(rest.x, rest.y);
    };
    if (m_selectedTopSign != -1)
        drawGlass(m_glassTop, true, m_topAnswers);
    if (m_selectedBottomSign != -1)
        drawGlass(m_glassBottom, false, m_bottomAnswers);
    if (m_boardState == kBoardReady)
        DrawObject(holder, m_hoverLight);
    DrawObject(holder, m_sparkA);
    DrawObject(holder, m_sparkB);
    EQelDialogScene::Render(holder);
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
    InterfacePanelScene::RenderBackButton(holder);
}

// ---- Input ----

int Level004Scene_Kuznica::OnLeverPuzzleClick(int x, int y) {
    if (m_boardState != kBoardReady || m_autoSolve)
        return -1;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (CellContains(cell, x, y)) {
            const NotchCell& c = kCells[static_cast<std::size_t>(cell)];
            // No check for locked or travelling levers is needed here, because MoveLever refuses
            // them itself.
            MoveLever(c.lever, c.notch);
        }
    }
    return -1;
}

void Level004Scene_Kuznica::OnLeverPuzzleMouseMove(int x, int y, int keys) {
    if (GetInGameMenu().IsOpen()) {
        GetInGameMenu().OnMouseMove(x, y, keys);
        return;
    }
    // Returning before the cursor is set keeps it as it is during a dialogue and on a solved
    // board.
    if (EQelDialogScene::IsDialogRunning() || AllLeversLocked())
        return;
    m_cursorKind = 0;
    if (m_boardState != kBoardReady || m_autoSolve)
        return;
    SetObjectParam(m_hoverLight, kObjPosition, -100, -100);
    for (int cell = 0; cell < kCellCount; ++cell) {
        // Cells not locked become 0 under the pointer and -1 elsewhere, so leaving a cell clears
        // its highlight at the next mouse move.
        int& state = m_notchStates[static_cast<std::size_t>(cell)];
        if (state != 1)
            state = CellContains(cell, x, y) ? 0 : -1;
    }
}

// Starts the automatic solution and returns 0, or -1 when one is already running or the board is
// not ready. Just the first lever is moved here; CheckLever starts the others as each comes to
// rest.
int Level004Scene_Kuznica::SkipMinigame(float amount) {
    if (m_autoSolve || m_boardState != kBoardReady)
        return -1;
    m_autoSolve = true;
    // Set before StartNextAutoLever, which takes one step off when its move is accepted.
    m_autoSteps = SkipSteps(amount);
    SetBackButtonActive(false);
    InterfacePanelScene::SetButtonsEnabled(false, true);
    EMinigameHelpScene::SetButtonsEnabled(false);
    StartNextAutoLever();
    return 0;
}

void Level004Scene_Kuznica::ShowMinigameHelp() {
    Say(kDlgRules, 1);
}
