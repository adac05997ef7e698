#pragma once

#include "game/levels/LevelFamily.h"
#include "game/levels/level06/Level06RailBoard.h"
#include "game/scene/LevelSaveFields.h"
#include "game/story/SceneForRailroadComics.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TiXmlElement;

// The railway (scene 8): the yard where the train is made ready (horn, box with its hooks and
// mechanism, small chest, padlocked chain, lever, ore conveyor), the rail-switch puzzle that lays
// the straight track, and the finish comics that hands over to the hut. Its stage is the mode:
// 0 room, 1 rail-switch puzzle, 2 start comics, 3 finish comics.
// Bodies: Level06Scene.cpp (building, frame, input, comics, screens, gates),
// Level06RailSwitch.cpp (the puzzle), Level06Story.cpp (the script's hooks and dialogue chain),
// Level06Actions.cpp (the mop, the lever and the conveyor), Level06State.cpp (saving).
class Level006Scene_Railroad : public CLevelScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/level06_init_params_railroad.xml";
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "railway";
    static constexpr int kModeRoom = 0;
    static constexpr int kModePuzzle = 1;
    static constexpr int kModeStartComics = 2;
    static constexpr int kModeFinishComics = 3;

    static constexpr int kPuzzlePlay = 1;
    static constexpr int kPuzzleVagonetteMoves = 2;
    static constexpr int kPuzzleTrackAssembled = 3;
    static constexpr int kPuzzleTrainRuns = 4;
    static constexpr int kPuzzleTrainGone = 5;

    Level006Scene_Railroad();
    ~Level006Scene_Railroad() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    void RemoveAllObjects(bool free) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnKeyUp(int keyCode, int keyData) override;
    void OnTimer(int index) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;
    void OnComicsPressed() override;
    int SkipMinigame(float amount) override;
    void ShowMinigameHelp() override;
    void OnCollectAllEnd() override;

    // Game scene hooks.
    void EndGroupMode(bool clearFilter) override;
    GroupTask GetGroupTaskByEvents() override;
    void StartGroupTask() override;
    bool CanOpenInGameMenu(bool interactionAllowed) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    bool SaveLevelState(TiXmlElement* element) override;
    void PlayTakeSound(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    int ShowLevelUseHint(CScreenItem** item) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnAllItemsCollected() override;
    void OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId) override;
    void OnContactObjectUsed(const std::u16string* contactId, bool noUsesLeft) override;
    void OnItemUsed(const std::u16string* contactId, bool noUsesLeft, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    bool CanInteractNow(int* cursorKind) override;

    // ---- The puzzle (Level06RailSwitch.cpp) ----
    bool LoadRailSwitchPuzzle();
    void RenderRailSwitchPuzzle(const SpriteHolder& holder);
    void UpdateRailSwitchPuzzle(std::uint32_t now);
    bool HitTestVagonette(int x, int y, int vagonette) const;
    void TryMoveVagonette(int vagonette);
    void MoveVagonette(int vagonette, int cell);
    // The puzzle's part of the left press (state 1 only): 0 after a vagonette, else -1.
    int PuzzleClick(int x, int y, int keys);
    void PuzzleHover(int x, int y);
    // The selection cleared and the hover run at the point.
    void PuzzleRightPress(int x, int y);
    // The board as the table builds it: cells, vagonettes, selection, swap, state 1.
    void ResetPuzzle();

    // The train is ready: the padlock open and the lever returned.
    bool IsTrainReady();

    // ---- For the tests ----
    int GetMode() const { return m_stage; }
    int GetPuzzleState() const { return m_puzzleState; }
    int GetSelectedCell() const { return m_selected; }
    const std::array<int, 4>& GetNeighbours() const { return m_neighbours; }
    const std::array<level06::RailPiece, level06::kCellCount>& GetCells() const { return m_cells; }
    const level06::RailPiece& GetCell(int cell) const { return m_cells[static_cast<std::size_t>(cell)]; }
    const level06::RailVagonette& GetVagonette(int v) const { return m_vagonettes[static_cast<std::size_t>(v)]; }
    std::array<int, level06::kCellCount> GetCellTypes() const;
    int GetSwapTarget() const { return m_swapTarget; }
    int GetSwapSource() const { return m_swapSource; }
    int GetCursorRequest() const { return m_cursorRequest; }
    float GetPulse() const { return m_pulse; }
    bool IsAutoSolved() const { return m_autoSolved; }
    bool IsTrainGone() const { return m_trainGone; }
    bool IsLastSlideReached() const { return m_lastSlide; }
    bool IsComicsFading() const { return m_comicsFading; }
    int GetStartComicsReturn() const { return m_startComicsReturn; }
    bool HasBoxFollowUp() const { return m_boxFollowUp; }
    bool HasLeverSoundPlayed() const { return m_leverSoundPlayed; }
    int GetConveyorStage() const { return m_conveyorStage; }
    float GetOreCounter() const { return m_oreCounter; }
    int GetMopStart() const { return m_mopStart; }
    int GetActionStart() const { return m_actionStart; }
    int GetSteam() const { return m_steam; }
    int GetTrain() const { return m_train; }
    int GetTrainShadow() const { return m_trainShadow; }
    int GetStraightTrack() const { return m_straightTrack; }
    int GetBurst() const { return m_burst; }
    int GetRulesObject() const { return m_rules; }
    int GetPult() const { return m_pult; }
    int GetTypeSprite(int type) const { return m_typeSprites[static_cast<std::size_t>(type)]; }
    int GetSmallWheel(int wheel) const { return m_smallWheels[static_cast<std::size_t>(wheel)]; }
    int GetBigWheel() const { return m_bigWheel; }
    CSceneForRailroadComics& GetComicsSubScene() { return m_comicsScene; }

private:
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    void EnterAgain();
    void OpenPuzzlePanel();
    void SetUpComicsSteam();
    bool Is(const std::u16string* id, const char16_t* name) const { return id && *id == name; }
    // The scene object of a contact object of the current screen; -1 when absent.
    int ContactObject(const char16_t* id);

    // The puzzle's drawing and steps.
    void PlaceTrainParts();
    void StepSwap(std::uint32_t now);
    // Puts both pieces of a swap under way back on their cells, their types unchanged.
    void CancelSwap();
    void TestWin();
    void StartTrain();
    void TrainArrived();
    // Grey or white as the hover left it.
    void DrawVagonette(const SpriteHolder& holder, int v);
    // A restored board that could not have come from play puts the board back (Level06State.cpp).
    // The save queue's rows, in the order written and read; the board's rows clear board when one
    // is not taken.
    LevelSaveFields SaveFields(bool& board);
    bool IsRestoredPuzzleSound() const;

    // The scripted actions (Level06Actions.cpp).
    bool UpdateMop(std::uint32_t now);
    bool UpdateLever(std::uint32_t now);
    bool UpdateConveyor(std::uint32_t now);
    // The dialogue chain's branches 2 to 6 (Level06Story.cpp): true when one was taken.
    bool DialogueChain();

    CSceneForRailroadComics m_comicsScene;
    int m_startComicsReturn = -1;
    bool m_boxFollowUp = false;
    bool m_leverSoundPlayed = false;
    int m_mopStart = -1;
    int m_actionStart = -1;
    int m_conveyorStage = 0;
    float m_oreCounter = 0.0f;
    bool m_lastSlide = false;
    bool m_comicsFading = false;
    bool m_trainGone = false;

    // Puzzle.
    int m_puzzleState = kPuzzlePlay;
    // A start mode no mode answers, told once Init knows whether a save follows.
    std::optional<int> m_refusedStartMode;
    int m_selected = -1;
    std::array<int, 4> m_neighbours{-1, -1, -1, -1};
    int m_pulseStart = -1;
    float m_pulse = 1.0f;
    int m_swapTarget = -1;
    int m_swapSource = -1;
    int m_cursorRequest = 0;
    int m_autoSolveStep = -1;
    bool m_autoSolved = false;
    std::array<level06::RailPiece, level06::kCellCount> m_cells{};
    std::array<level06::RailVagonette, 2> m_vagonettes{};
    std::array<PointF, 2> m_vagonetteHome{};
    // The pointer where the last move left it.
    int m_mouseX = 0;
    int m_mouseY = 0;

    int m_rules = -1;
    int m_rulesButton = -1;
    int m_back = -1;
    int m_railsLight = -1;
    int m_railFinal = -1;
    std::array<int, 3> m_typeSprites{-1, -1, -1};
    int m_burst = -1;
    int m_mechanismParticles = -1;
    int m_steam = -1;
    int m_train = -1;
    int m_trainShadow = -1;
    int m_trainBase = -1;
    std::array<int, 6> m_smallWheels{-1, -1, -1, -1, -1, -1};
    int m_bigWheel = -1;
    int m_straightTrack = -1;
    int m_vertTrack = -1;
    int m_pult = -1;
};
