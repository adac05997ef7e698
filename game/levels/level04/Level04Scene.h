/*
 * Declares the smithy scene: one object that holds the rooms, the lever board, the story markers
 * and the survey screen, and switches between them by mode. The engine drives it through the
 * overrides, Init first and then the frame, drawing and input calls, which pick the helper for the
 * current mode. State is shared through plain members: story stages such as the horseshoe's decide
 * what the room draws, and the board keeps its levers, notch states and tallies here. Object
 * handles stay at -1 until something has been created for them.
 */
#pragma once

#include "game/frontend/Level14SurveyVersionEnd.h"
#include "game/levels/LevelFamily.h"
#include "game/levels/level04/Level04Board.h"
#include "game/scene/LevelSaveFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Forward declarations are enough, since the class only takes these two by reference or pointer.
class LevelSaveReader;
class TiXmlElement;

// One lever of the board: its notch points come from the fixed table.
struct SmithyLever {
    static constexpr int kIdle = 0;
    static constexpr int kMoving = 1;
    static constexpr int kLocked = 2;

    int object = -1;
    int state = kIdle;
    // A new lever has no notch; -1 keeps that apart from notch 0, the default of the two fields
    // below.
    int currentNotch = -1;
    int fromNotch = 0;
    int targetNotch = 0;
    int step = 0;
    int stepStart = -1;
};

// The smithy (scene 5): the forge and the workshop, the ladder and its planks, the forge chain,
// the lever board that starts the press (a close-up the level draws itself, mode 1), the
// horseshoe and the finish comics that hand over to the sheriff's office; it also carries the
// survey edition's end screen (mode 5). Bodies: Level04Scene.cpp (building, frame,
// input, events), Level04Levers.cpp (the board), Level04Story.cpp (the script and hints),
// Level04State.cpp (saving).
class Level004Scene_Kuznica : public CLevelScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/level04_init_params_kuznica.xml";
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "smithy";
    // The mode values are written to saves, so renumbering them would change what an old save
    // means. A value outside the named ones falls into the last branches of Update and Render and
    // acts as the room.
    static constexpr int kModeRoom = 0;
    // The board does not stop the scene beneath: GameScene::Update still runs each frame, and only
    // the steps gathered in UpdateRoom pause.
    static constexpr int kModeBoard = 1;
    static constexpr int kModeStartComics = 2;
    // Init starts these comics only when the intro is not suppressed; in this mode left presses
    // that reach OnStagePress are dropped.
    static constexpr int kModeFinishComics = 3;
    // A start value only: Init replaces it with kModeRoom and moves to the second room.
    static constexpr int kModeStartInRoom2 = 4;
    static constexpr int kModeSurvey = 5;

    static constexpr int kBoardReady = 0;
    // This is the default of m_boardState, so a new scene's board does not count as ready.
    static constexpr int kBoardConstructed = 1;
    static constexpr int kBoardFirstOpen = 2;

    // The press-return marker from the entry into the workshop until the press sounds.
    static constexpr int kPressSoundsDue = 42798;
    static constexpr int kIntroEntered = 1111;
    static constexpr int kLadderReminderDue = 666;

    // Loads none of the level's files; Init does that, as it can report a failure by returning
    // false.
    Level004Scene_Kuznica();
    ~Level004Scene_Kuznica() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    // Both key handlers go straight to GameScene whatever the mode, so the board and the survey
    // get no keys from here.
    void OnKeyDown(int keyCode, int keyData) override { GameScene::OnKeyDown(keyCode, keyData); }
    void OnKeyUp(int keyCode, int keyData) override { GameScene::OnKeyUp(keyCode, keyData); }
    void OnTimer(int index) override;
    // The destructor calls this with true, so it must cope with a scene whose Init stopped early.
    void RemoveAllObjects(bool free) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    void OnDialogStart(const std::u16string& dialogId) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;
    int SkipMinigame(float amount) override;
    void ShowMinigameHelp() override;
    void OnBackButton(int time) override;
    int MarkScreenAllTaken(const std::u16string& screenId) override;
    void OnCollectAllStart() override;

    void EndGroupMode(bool clearFilter) override;
    bool CanFinishGroupMode() override;
    bool CanOpenInGameMenu(bool interactionAllowed) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    // No group collection: a running one in a save is none of this level's.
    GroupTask GetGroupTaskByEvents() override { return GroupTask::kNone; }
    bool SaveLevelState(TiXmlElement* element) override;
    int OnTakenItemArrived(CScreenItem* item) override;
    void PlayTakeSound(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    int ShowLevelUseHint(CScreenItem** item) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    void DrawOverScreen(const SpriteHolder& holder) override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    void OnContactObjectAnimation(const std::u16string* contactId, int animation) override;

    // ---- The lever board (Level04Levers.cpp) ----
    bool LoadLeverPuzzle();
    bool LoadLevers();
    void RenderLeverPuzzle(const SpriteHolder& holder);
    void UpdateLeverPuzzle(std::uint32_t now);
    // OnStagePress calls this only in board mode with no dialogue running, and it ignores the
    // result.
    int OnLeverPuzzleClick(int x, int y);
    void OnLeverPuzzleMouseMove(int x, int y, int keys);
    bool MoveLever(int lever, int notch);
    void UpdateLevers(std::uint32_t now);
    void CheckLever(int lever, int notch);
    void OpenBoard();
    void LeaveBoard();

    // ---- For the tests ----
    int GetMode() const { return m_stage; }
    // The index is not checked: i must run from 0 to kLeverCount - 1, and a negative one turns
    // into a huge index through the cast.
    const SmithyLever& GetLever(int i) const { return m_levers[static_cast<std::size_t>(i)]; }
    const std::array<int, level04::kCellCount>& GetNotchStates() const { return m_notchStates; }
    const std::array<int, level04::kLeverCount>& GetSpinnerStarts() const { return m_spinnerStarts; }
    const std::vector<int>& GetMatchedList() const { return m_matchedList; }
    int GetMatchedCount() const { return m_matchedCount; }
    int GetLastMatch() const { return m_lastMatch; }
    const std::array<int, level04::kLeverCount>& GetTallyRow(int row) const {
        return m_tally[static_cast<std::size_t>(row)];
    }
    int GetTallyCount(int row) const { return m_tallyCounts[static_cast<std::size_t>(row)]; }
    int GetFailureIndex() const { return m_failureIndex; }
    int GetCountAtFirstFailure() const { return m_countAtFirstFailure; }
    int GetBoardState() const { return m_boardState; }
    bool GetFirstOpenFlag() const { return m_firstOpen; }
    int GetSelectedTopSign() const { return m_selectedTopSign; }
    bool IsAutoSolving() const { return m_autoSolve; }
    int GetAutoSteps() const { return m_autoSteps; }
    int GetCursorKind() const { return m_cursorKind; }
    int GetPuzzleTimer() const { return m_puzzleTimer; }
    int GetGearBase() const { return m_gearBase; }
    int GetBigGear() const { return m_gearBig; }
    int GetMiddleGear() const { return m_gearMiddle; }
    int GetSpinner(int i) const { return m_spinners[static_cast<std::size_t>(i)]; }
    int GetGlowIndex() const { return m_glowIndex; }
    int GetGlowPreviousIndex() const { return m_glowPreviousIndex; }
    bool IsFiredUp() const { return m_firedUp; }
    int GetGlowObject() const { return m_fireGlow; }
    int GetMouldSteam() const { return m_mouldSteam; }
    int GetSteamJet() const { return m_steamJet; }
    int GetIntroMarker() const { return m_introMarker; }
    int GetHorseshoeStage() const { return m_horseshoeStage; }
    int GetBreadBinWait() const { return m_breadBinWait; }
    int GetPressReturn() const { return m_pressReturn; }
    int GetFocusStage() const { return m_focusStage; }
    int GetGroupDialogueMarker() const { return m_groupDialogue; }
    int GetHandOverMarker() const { return m_handOver; }
    CLevel14SurveyVersionEnd& GetSurvey() { return m_survey; }

    // UpdateRoom runs these three in room mode. Called singly, UpdateFireGlow needs a second call
    // with a later time before the glow moves, as the first one only sets the start time.
    void UpdateFireGlow(std::uint32_t now);
    void UpdateFocusStages();
    void UpdateBreadBin(std::uint32_t now);
    int GetFocusSparkles() const { return m_focusSparkles; }
    int GetSparkA() const { return m_sparkA; }
    int GetSparkB() const { return m_sparkB; }
    int GetHoverLight() const { return m_hoverLight; }
    // 0 gives the full-size light, while other values give the one scaled to 0.45.
    int GetCandleLight(int i) const { return i == 0 ? m_candleLight1 : m_candleLight2; }
    int GetSunray(int i) const { return m_sunrays[static_cast<std::size_t>(i)]; }

private:
    std::optional<int> TakePressBeforeLayers(int x, int y, int keys) override;
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    void CloseInventory(int delay = 0);

    // Loads the lever board first, so its objects lead the recorded order; a failed board makes
    // this return false and Init fail.
    bool CreateRoomObjects();
    void CreateFocusSparkles();
    void CreateMouldSteam();
    void UpdateRoom(std::uint32_t now);
    // Sets angles from the elapsed time instead of adding to them, so slow frames cause no drift.
    void UpdateSwing(std::uint32_t now);
    void DrawRoomEffects(const SpriteHolder& holder);

    // The board (Level04Levers.cpp).
    void CreateSparks();
    void CreateSteamJet();
    void PlaceAtRandomPoint(int handle, int left, int top, int width, int height);
    void StartNextAutoLever();
    void EndAutoSolve();
    bool AllLeversLocked() const;
    void AppendTally(int value);
    void HandOver();
    // Reads back and checks the board's restored values; rebuilds the matched state from the
    // locked levers.
    // The save queue's rows, in the order written and read; the mode travels as the first.
    LevelSaveFields SaveFields();
    void ReadMode(LevelSaveReader& read);
    void CheckRestoredBoard(LevelSaveReader& read);
    // The story's stages against the events and items the save restored.
    void CheckRestoredStory(LevelSaveReader& read);

    // The story (Level04Story.cpp).
    void UpdateStoryAfterScene();
    void UpdateHorseshoe(std::uint32_t now);
    void ResetPlankFindList(bool reset);

    // Room objects.
    int m_steamJet = -1;
    int m_mouldSteam = -1;
    int m_focusSparkles = -1;
    // Sparkles are drawn at stages 1 to 3 only, so the initial 0 hides them.
    int m_focusStage = 0;
    int m_fireGlow = -1;
    // With m_glowPreviousIndex at 0, the first step fades from index 0 to index 1.
    int m_glowIndex = 1;
    int m_glowStepStart = -1;
    int m_glowPreviousIndex = 0;
    bool m_firedUp = false;
    float m_fireRamp = 0.0f;
    int m_rampStart = -1;
    int m_ladderSteps = -1;
    int m_candleLight1 = -1;
    int m_candleLight2 = -1;
    int m_swingBase = -1;
    // The length drives the loop that loads the rays and must not exceed the three names in
    // kSunrayFiles.
    std::array<int, 3> m_sunrays{-1, -1, -1};
    int m_windowTail = -1;

    // Story.
    int m_introMarker = 0;
    // -1 differs from stage 0 here: the steam jet shows in the second room only at 0.
    int m_horseshoeStage = -1;
    int m_waitStart = -1;
    int m_breadBinWait = -1;
    int m_pressReturn = -1;
    int m_plankReminder = -1;
    int m_groupDialogue = 0;
    int m_handOver = -1;
    bool m_horseshoeTaken = false;

    // Board objects.
    int m_boardBack = -1;
    int m_wire = -1;
    int m_meter = -1;
    int m_needle = -1;
    int m_tinPlate = -1;
    int m_gearBig = -1;
    int m_gearMiddle = -1;
    int m_gearSmall = -1;
    int m_glassTop = -1;
    int m_glassBottom = -1;
    int m_hoverLight = -1;
    int m_signs = -1;
    int m_highlights = -1;
    int m_rightPanel = -1;
    // Six values are listed for kLeverCount entries. A larger count would still compile, but the
    // extra spinners would start at 0 instead of -1; m_spinnerStarts has the same limit.
    std::array<int, level04::kLeverCount> m_spinners{-1, -1, -1, -1, -1, -1};
    int m_sparkA = -1;
    int m_sparkB = -1;

    // Board state.
    std::array<SmithyLever, level04::kLeverCount> m_levers{};
    std::array<int, level04::kLeverCount> m_spinnerStarts{-1, -1, -1, -1, -1, -1};
    // Zeroed here and then filled with -1 by the constructor, as is m_tally.
    std::array<int, level04::kCellCount> m_notchStates{};
    std::vector<int> m_matchedList;
    int m_matchedCount = 0;
    int m_lastMatch = -1;
    std::array<std::array<int, level04::kLeverCount>, level04::kTallyRows> m_tally{};
    std::array<int, level04::kTallyRows> m_tallyCounts{0, 0};
    int m_failureIndex = 0;
    int m_countAtFirstFailure = -1;
    int m_failureTimer = -1;
    int m_puzzleTimer = -1;
    int m_boardState = kBoardConstructed;
    bool m_firstOpen = true;
    int m_selectedTopSign = -1;
    int m_selectedBottomSign = -1;
    int m_targetSign = 0;
    bool m_targetRow = false;
    std::vector<int> m_topAnswers;
    std::vector<int> m_bottomAnswers;
    bool m_topRowLocked = false;
    bool m_bottomRowLocked = false;
    bool m_autoSolve = false;
    int m_autoSteps = 0;
    int m_cursorKind = 0;
    int m_gearBase = -1;

    // Held by value, so OnEvent can recognise the sender by its address. As the last member it is
    // destroyed first, after the destructor's body has removed the objects.
    CLevel14SurveyVersionEnd m_survey;
};
