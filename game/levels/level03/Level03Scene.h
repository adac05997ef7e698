/*
 * Declares the scene class of one level together with all the state its parts share. One mode
 * selects the active part, and the timer, the safe, the letter and the item flight each keep a
 * stage number of their own beside it. Most integer members are handles to scene objects or start
 * times, with -1 for "none" or "not started". The frame, input and story methods work together
 * through these members and through named game events, so a change of stage in one method is
 * picked up by another on a later call.
 */
#pragma once

#include "engine/scene/Font.h"
#include "game/levels/LevelFamily.h"
#include "game/levels/level03/Level03Math.h"
#include "game/scene/LevelSaveFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A forward declaration is enough, as the save methods below only take pointers to it.
class TiXmlElement;

// The bank (scene 4): the start comics, the dynamite timer, the first letter, the banker's room
// with its cabinet and safe board, the half key and the end comics that hand over to the
// smithy. Its stage is the mode. Bodies: Level03Scene.cpp (building, frame, input, notes and
// letter), Level03Timer.cpp, Level03Safe.cpp, Level03Story.cpp (hooks, chains, scripted
// actions, hints) and Level03State.cpp (saving).
class Level003Scene : public CLevelScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/level03_init_params.xml";
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "bank";
    // These values go into m_stage and are separate from the timer and safe states below, which
    // reuse the same small numbers. Comparing a mode with a kTimer or kSafe constant would compile
    // and be wrong.
    static constexpr int kModeTimer = 0;
    static constexpr int kModeRoom = 1;
    static constexpr int kModeSafe = 2;
    static constexpr int kModeStartComics = 3;
    static constexpr int kModeEnterComics = 4;
    static constexpr int kModeEndComics = 5;
    // "show_first_mail" once the first letter has been read.
    static constexpr int kLetterRead = 3;

    static constexpr int kTimerIntro = 0;
    static constexpr int kTimerRunning = 1;
    static constexpr int kTimerFailed = 2;
    // Once this state is reached, timer mode no longer lets the menu open on its own account and
    // the game scene's rule applies again.
    static constexpr int kTimerDefused = 3;

    // Safe states.
    static constexpr int kSafeNoPaper = 0;
    // The numbers have gaps (3, 6, 10 and 18 are not used), so a next state has to be named and
    // cannot be had by adding one.
    static constexpr int kSafeWaiting = 1;
    static constexpr int kSafePaperBrought = 2;
    // The state of a newly built scene. A start in safe mode replaces it with kSafePaperBrought.
    static constexpr int kSafeClosed = 4;
    static constexpr int kSafeOpening = 5;
    // The only safe state in which the in-game menu may open whatever the scene's interaction flag
    // says; mouse moves are then passed on to the open menu as well.
    static constexpr int kSafeBoard = 7;
    static constexpr int kSafeSolved = 8;
    static constexpr int kSafePressed = 9;
    static constexpr int kSafeLidTop = 11;
    static constexpr int kSafeLidSide = 12;
    static constexpr int kSafeKeyWait = 13;
    static constexpr int kSafeKeyTurn = 14;
    static constexpr int kSafeKeyFade = 15;
    static constexpr int kSafeLatches = 16;
    static constexpr int kSafeToNotes = 17;
    static constexpr int kSafeNotes = 19;
    static constexpr int kSafeNotesFading = 20;

    Level003Scene();
    ~Level003Scene() override;

    // A false result can come after some objects have already been created; the destructor removes
    // them.
    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    // Also called by the destructor, so it must not rely on Init having succeeded.
    void RemoveAllObjects(bool free) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnKeyUp(int keyCode, int keyData) override;
    void OnTimer(int index) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;
    int SkipMinigame(float amount) override;
    void ShowMinigameHelp() override;
    void OnCollectAllEnd() override;

    bool CanOpenInGameMenu(bool interactionAllowed) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    // No group collection: a running one in a save is none of this level's.
    GroupTask GetGroupTaskByEvents() override { return GroupTask::kNone; }
    bool SaveLevelState(TiXmlElement* element) override;
    void MoveItemToDiary(CScreenItem* item, bool lightDiaryButtons) override;
    int OnTakenItemStored(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    void DrawBeforeDialog(const SpriteHolder& holder) override;
    void DrawOverScreen(const SpriteHolder& holder) override;
    void OnAllItemsCollected() override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    bool CanInteractNow(int* cursorKind) override;

    // ---- Note pages ----
    int AddNotePage();
    // Strings belong in a page before Init lays the pages out. One added later is drawn just as
    // given, without text lookup or wrapping, unless LayoutNotePages runs again.
    int AddNoteString(int page, const std::u16string& text, PointF point);
    void DrawNotePage(const SpriteHolder& holder, int page);

    // ---- The dynamite timer (Level03Timer.cpp) ----
    bool LoadDynamiteTimer();
    void DrawDynamiteTimer(const SpriteHolder& holder);
    void UpdateDynamiteTimer(std::uint32_t now);
    void UpdateTickSound(int frame, int frameCount);
    void RestartTimerAfterError();

    // ---- The safe board (Level03Safe.cpp) ----
    bool LoadSafePuzzle();
    void DrawSafePuzzle(const SpriteHolder& holder);
    void UpdateSafePuzzle(std::uint32_t now);
    bool IsLastChipWrong(int row);
    bool IsSafeRowSolved(int row);
    bool IsSafeSolved();
    void ResetSafeRow(int row);
    void AutoSolveSafeRows(int count);

    bool IsRestoringSave() const { return GameScene::IsRestoringSave(); }

    // The saved values in their order through the game scene's save queue, and back; reading
    // checks each restored index and state.
    void WriteSavedValues();
    void ReadSavedValues(LevelSaveReader& read);
    // The queue's rows, in the order written and read; the timer's rows clear timer and the safe
    // board's rows clear board when one is not taken.
    LevelSaveFields SaveFields(bool& timer, bool& board);

    // ---- For the tests ----
    int GetMode() const { return m_stage; }
    // Writes the mode alone. None of the events, screens or puzzle steps that OpenStartMode sets
    // up come with it, so a test has to prepare what the mode needs.
    void SetModeForTest(int mode) { m_stage = mode; }
    int GetTimerState() const { return m_timerState; }
    int GetWiresCut() const { return m_wiresCut; }
    int GetSparksRunning() const { return m_sparksRunning; }
    int GetTimerStartPending() const { return m_timerStartPending; }
    int GetFarewellStage() const { return m_farewellStage; }
    int GetSafeState() const { return m_safeState; }
    // Leaves m_safeStepStart as it was, so a test that jumps to a timed state may find an old
    // start time there.
    void SetSafeStateForTest(int state) { m_safeState = state; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetFillCount(int row) const { return m_fill[At(row)]; }
    int GetCellContent(int row, int column) const { return m_cellContent[At(row)][At(column)]; }
    int GetPressed(int row, int column) const { return m_pressed[At(row)][At(column)]; }
    // Any nonzero entry counts as lit.
    bool IsButtonLit(int row, int column) const { return m_highlight[At(row)][At(column)] != 0; }
    int GetUnlockStep() const { return m_unlockStep; }
    bool IsFirstHintPending() const { return m_firstHintPending; }
    int GetHintTimer() const { return m_safeHintTimer; }
    int GetPulseTimer() const { return m_pulseTimer; }
    int GetBurstStart() const { return m_burstStart; }
    int GetBurstLength() const { return m_burstLength; }
    int GetHandleStage() const { return m_handleStage; }
    bool AreHandlePartsShown() const { return m_handlePartsShown; }
    int GetCabinetFollowUp() const { return m_cabinetFollowUp; }
    int GetLidStage() const { return m_lidStage; }
    bool IsPackageCut() const { return m_packageCut; }
    int GetWaitPaperCounter() const { return m_waitPaperCounter; }
    int GetFlightStage() const { return m_flightStage; }
    int GetLetterStage() const { return m_letterStage; }
    bool IsHalfKeyWaiting() const { return m_halfKeyWaiting; }
    int GetPageBeingRead() const { return m_pageBeingRead; }
    int GetPageShown() const { return m_pageShown; }
    int GetOlderIdleRepeats() const { return m_olderIdleRepeats; }
    int GetOlderIdleCount() const { return m_olderIdleCount; }
    const std::vector<level03::NotePage>& GetNotePages() const { return m_notePages; }
    const std::vector<std::u16string>& GetLetterLines() const { return m_letterLines; }
    EFont& GetNoteFont() { return m_noteFont; }
    EFont& GetLetterFont() { return m_letterFont; }
    int GetVaseObject() const { return m_vaseObject; }
    int GetKnife() const { return m_knife; }
    int GetSmoke() const { return m_smoke; }
    int GetLightEmitter() const { return m_lightEmitter; }
    int GetSparks() const { return m_sparks; }
    int GetDialHand() const { return m_dialHand; }
    int GetRegulator() const { return m_regulator; }
    int GetWire(int wire) const { return m_wires[At(wire)]; }
    int GetWireHighlight() const { return m_wireHighlight; }
    int GetSafeButton(int row, int column) const { return m_buttons[At(row)][At(column)]; }
    int GetSafeCell(int row, int column) const { return m_cells[At(row)][At(column)]; }
    int GetUnlockImage(int k) const { return m_unlockImages[At(k)]; }
    int GetPapers() const { return m_papers; }
    int GetHandleFront() const { return m_handleFront; }
    int GetKeyIn() const { return m_keyIn; }
    int GetFirstLetterImage() const { return m_firstLetter; }

protected:
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    bool ReadOwnParam(const std::string& name, const std::string& value, const std::string& param) override;

private:
    // Converts for the array and vector indexing, without a range check. A negative index would
    // wrap to a huge one, so callers check first, as AddNoteString does, or pass indices known to
    // be in range.
    static std::size_t At(int index) { return static_cast<std::size_t>(index); }

    void ChangeTo(const char16_t* screenId, int fade);
    // Goes through GoToScreen with a fixed 500, while ChangeTo goes through ChangeScreen and
    // leaves the fade to the caller.
    void GoTo(const char16_t* screenId);
    PointF ItemPlace(const char16_t* itemId);
    void SetLightShown(bool shown);

    bool CreateOwnObjects();
    bool CreateLightEmitter();
    void CreateSmoke();
    void LayoutNotePages();
    void UpdateOlder();
    void UpdateLetterFade();
    void UpdateItemFlight();
    // Called by UpdateItemFlight when the emitter has stopped moving, or straight away in the
    // frame after the start if there is no emitter.
    void FinishSchemeFlight();
    void UpdateHalfKeyWait(std::uint32_t now);

    // The timer.
    void StartSparksAt(int index);
    void CutWire(int wire);
    void Defuse();
    void FreezeHand();
    int TimerPress(int x, int y, int keys);
    // Its result is passed on unchanged by SkipMinigame, where -1 is what a mode without a puzzle
    // returns.
    int TimerSkip(float amount);

    // The safe.
    int SafePress(int x, int y, int keys);
    void PressSafeButton(int row, int column);
    void EnsureSafeHintTimer();
    void StartSafeFirstHint();
    void UpdateSafeBoard();
    void UpdateOpeningSequence(std::uint32_t now);
    void LightAllButtons(bool lit);
    int SafeSkip(float amount);

    // The story.
    void RunNotesDialogueStart();
    void RunDialogueEndChain();
    void OpenStartMode();
    // The dynamite's close-up as the entry comics' end opens it: its puzzle and its event.
    void StartDynamite();
    void EnterShkafInRoomMode();
    bool UpdateTableLid();
    bool UpdateKnife(std::uint32_t now);
    bool UpdateHandle(std::uint32_t now);
    bool UpdateVase(std::uint32_t now);

    bool IsBoardFilledInOrder() const;
    bool IsBeforeTheLetter();

    // Level.
    int m_timerStartPending = -1;
    // Belongs to the scene object, not to a visit: going from the room to the safe and back does
    // not start the sound again.
    bool m_streetSoundStarted = false;
    int m_farewellStage = 0;
    int m_stepStart = -1;
    int m_lightEmitter = -1;
    int m_smoke = -1;
    int m_firstLetter = -1;
    int m_cabinetFollowUp = -1;
    bool m_handlePartsShown = false;
    int m_handleStage = 2;
    // The two fonts load the same file but are separate objects: the notes justify to 280 and the
    // letter to 262, and the letter can fade or be hidden without touching the notes.
    EFont m_noteFont;
    EFont m_letterFont;
    // The first and third parts are each drawn with one call at a fixed or computed place. Only
    // the second part is wrapped, into m_letterLines.
    std::u16string m_letterPart1;
    std::u16string m_letterPart3;
    std::vector<std::u16string> m_letterLines;
    std::vector<level03::NotePage> m_notePages;
    // Stays -1 until the parameter file opens a page, and strings read before that are dropped.
    // Afterwards it is the index of the page opened last.
    int m_pageBeingRead = -1;
    int m_pageShown = 0;
    // The number of idle replays before a motion. 5 holds unless the parameter file gives
    // older_motion_idle.
    int m_olderIdleRepeats = 5;
    // Counts up to m_olderIdleRepeats and returns to 0 when a motion starts. The test is for
    // equality, so a count already past the limit would not trigger one.
    int m_olderIdleCount = 0;
    // 0 for no flight, 1 for one to be started in the next item flight update, 2 for one under
    // way.
    int m_flightStage = 0;
    // 1 while the letter fades and 2 once it is hidden. Any value but 0 keeps DrawBeforeDialog
    // drawing after the letter was read; at 2 that shows nothing, as image and text are hidden by
    // then.
    int m_letterStage = 0;
    bool m_halfKeyWaiting = false;
    // -1 means that the wait is armed or idle but not yet stamped; the next half-key update on the
    // safe screen writes the frame time here.
    int m_halfKeyStart = -1;
    bool m_noteStringWarned = false;
    // -1 means the parameter file gave no period, and the panel's own default then stands. A value
    // of 0 or more is applied again in Init.
    int m_hintPeriod = -1;

    // Story.
    int m_knife = -1;
    int m_knifeFront = -1;
    int m_vaseObject = -1;
    int m_lidStage = -1;
    bool m_packageCut = false;
    int m_actionStart = -1;
    int m_waitPaperCounter = 0;

    // Timer.
    int m_timerState = kTimerIntro;
    int m_wiresCut = 0;
    int m_sparksRunning = 0;
    int m_sparks = -1;
    int m_timerBack = -1;
    int m_dialHand = -1;
    int m_regulator = -1;
    int m_alarmClock = -1;
    int m_wireHighlight = -1;
    int m_timerMask = -1;
    // One -1 for each of four wires. If kWireCount grew, the added entries would be 0 and pass for
    // real handles, so this list has to grow with it.
    std::array<int, level03::kWireCount> m_wires{-1, -1, -1, -1};
    // Set in the constructor, so it is already valid when Init runs.
    int m_pulseTimer = -1;
    int m_burstStart = -1;
    int m_burstLength = 0;
    level03::TickWatch m_ticks;

    // Safe.
    int m_safeState = kSafeClosed;
    int m_safeStepStart = -1;
    int m_selectedRow = -1;
    int m_selectionStart = -1;
    using Grid = std::array<std::array<int, level03::kSafeColumns>, level03::kSafeRows>;
    // Zeroed here and filled with -1 by the constructor, as are m_cells and m_cellContent. A new
    // grid of handles has to be added to that loop too, or its empty places would read as handle
    // 0.
    Grid m_buttons{};
    Grid m_cells{};
    // Written out for five rows: with a larger kSafeRows, the added levers would start at 0 and
    // not at -1.
    std::array<int, level03::kSafeRows> m_levers{-1, -1, -1, -1, -1};
    std::array<int, level03::kSafeRows> m_fill{0, 0, 0, 0, 0};
    Grid m_cellContent{};
    Grid m_pressed{};
    // Holds flags, not handles, so zero is the right start value and the constructor leaves it
    // alone.
    std::array<std::array<std::uint8_t, level03::kSafeColumns>, level03::kSafeRows> m_highlight{};
    bool m_firstHintPending = true;
    int m_safeHintTimer = -1;
    int m_safeBack = -1;
    int m_safeHighlight = -1;
    int m_back3 = -1;
    int m_open2 = -1;
    int m_open3 = -1;
    int m_keyIn = -1;
    // The size is a plain 6 tied to no constant, so loops over these images have to keep to the
    // array's own size.
    std::array<int, 6> m_unlockImages{-1, -1, -1, -1, -1, -1};
    int m_comics1 = -1;
    int m_papers = -1;
    int m_unlockStep = -1;
    // The cabinet handle's images: left bolt, right bolt, left screwdriver, right screwdriver,
    // bolt cover, handle front.
    int m_leftBolt = -1;
    int m_rightBolt = -1;
    int m_leftScrewdriver = -1;
    int m_rightScrewdriver = -1;
    int m_boltCover = -1;
    int m_handleFront = -1;
    // The pointer position from the last OnMouseMove. It is 0, 0 until the first move arrives,
    // which cannot be told apart from a pointer in the corner.
    int m_mouseX = 0;
    int m_mouseY = 0;
};
