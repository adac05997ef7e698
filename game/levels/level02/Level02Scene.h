/*
 * Keeps the room's and the lock's progress in one scene class, which the base scene drives through
 * overrides for frames, input, items and saving. Piece, selection, slot and key fields are plain
 * ints that use -1 for none. Saving and restoring share one field table, SaveFields, so both walk
 * the same values in the same order. A restore then checks the lock's values against each other in
 * a fixed sequence: pieces, selected cells, lock state, keys. Each check relies on the ones before
 * it, so a reset part is settled before the next is judged.
 */
#pragma once

#include "game/levels/level02/Level02Math.h"
#include "game/scene/LevelSaveFields.h"
#include "game/scene/LevelScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class LevelSaveReader;
class TiXmlElement;

// The lock room (scene 3): a closed room, its opening under black bars, the room's script
// (sounds, lamp, paper code, safe bolts, clock, hints, task events) and the door lock, a close-up
// drawn and driven by the level itself (Level02Lock.cpp). Stages: 0 opening, 1 room, 2 lock,
// 3 start comics.
// Bodies: Level02Scene.cpp (building, frame, drawing, the room's script), Level02Lock.cpp (the
// lock close-up), Level02Services.cpp (screens, doors, minigame mode), Level02State.cpp (saving).
class Level002Scene : public virtual CLevelScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/level02_init_params.xml";
    static constexpr const char* kSaveName = "lock room";
    static constexpr int kStageOpening = 0;
    static constexpr int kStageRoom = 1;
    static constexpr int kStageLock = 2;
    static constexpr int kStageComics = 3;

    // Lock states.
    static constexpr int kLockStartKey = 0;
    static constexpr int kLockLids = 1;
    static constexpr int kLockBoard = 2;
    // Needs both selected cells: a restored swap with either row at -1 becomes kLockKeysWait if
    // the pieces are home, otherwise kLockBoard.
    static constexpr int kLockSwap = 3;
    // The numbers are an order as well as labels. PutKeysBack sends states from here up, except
    // kLockFinished, to kLockKeysWait, so a restored 6 becomes 5 while 2 stays 2.
    static constexpr int kLockKeysAppear = 4;
    static constexpr int kLockKeysWait = 5;
    static constexpr int kLockKeyHeld = 6;
    static constexpr int kLockFinished = 8;
    static constexpr int kLockWrongKeys = 9;
    // SaveFields lists the accepted lock states one by one, so a new state must be added there
    // too, or a save made in it loses its lock state.
    static constexpr int kLockMechanism = 10;

    // Key states.
    static constexpr int kKeyAtStart = 0;
    static constexpr int kKeyHeld = 1;
    static constexpr int kKeyInSlot = 2;
    // Counts as lying in a slot just as kKeyInSlot does: exactly one entry of m_slots must name
    // the key.
    static constexpr int kKeyLocked = 3;

    // Swaps the log keeps; older ones are dropped so that the saved log stays short.
    static constexpr std::size_t kSwapLogLimit = 1000;
    // The swaps that shuffle the board at its start, and that a board the save cannot hold starts
    // again with.
    static constexpr int kShuffleSwaps = 18;

    Level002Scene();
    ~Level002Scene() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnTimer(int index) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;
    void SetSceneLocked(bool locked) override;
    void OnBackButton(int time) override;
    int SkipMinigame(float amount) override;
    void ShowMinigameHelp() override;
    int RequestItemHint(int time) override;

    bool CanOpenInGameMenu(bool interactionAllowed) override;
    bool KeepHoverTitle() override;
    // The pieces must exist before this runs, because m_homeGrid gives both the accepted handle
    // range and the solution. A null element returns false and changes nothing.
    bool LoadLevelState(const TiXmlElement* element) override;
    // No group collection: a running one in a save is none of this level's.
    GroupTask GetGroupTaskByEvents() override { return GroupTask::kNone; }
    bool SaveLevelState(TiXmlElement* element) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnAllItemsCollected() override;
    int ShowLevelHint(CScreenItem* item) override;
    void OnContactObjectUsed(const std::u16string* contactId, bool noUsesLeft) override;
    void OnItemUsed(const std::u16string* contactId, bool noUsesLeft, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    void DrawOverScreen(const SpriteHolder& holder) override;
    void DrawBeforeDialog(const SpriteHolder& holder) override;

    // ---- The lock (Level02Lock.cpp) ----
    void StartLockPuzzle();
    void UpdateLock(std::uint32_t now);
    void RenderLock(const SpriteHolder& holder);
    // A restore that rejects the pieces first copies m_homeGrid into m_pieceGrid, so the swaps
    // start from the solved board.
    void ShufflePieces(int count, bool absolute);
    bool ArePiecesHome() const;
    // A restore that keeps the saved grid calls this; one that resets the grid calls ShufflePieces
    // instead.
    void PlacePiecesAtCells();
    bool AreAllSlotsFilled() const;
    bool IsKeyComboRight() const;
    bool IsKeyInRightSlot(int key) const;
    void ResetKeys();

    // The saved values in their order through the game scene's save queue.
    void WriteSavedValues();

    // ---- For the tests ----
    int GetOpeningStep() const { return m_openingStep; }
    float GetOpeningProgress() const { return m_openingProgress; }
    int GetOpeningPending() const { return m_openingPending; }
    int GetStepStart() const { return m_stepStart; }
    int GetPendulumParity() const { return m_pendulumParity; }
    int GetPendulumToggle() const { return m_pendulumToggle; }
    float GetPendulumAngle() const { return m_pendulumAngle; }
    int GetPendulumHalfSwings() const { return m_pendulumHalfSwings; }
    bool IsLampLit() const { return m_lampLit; }
    int GetLampLight() const { return m_lampLight; }
    int GetPaperStage() const { return m_paperStage; }
    bool IsDoorOpened() const { return m_doorOpened; }
    bool IsSpannerApplied() const { return m_spannerApplied; }
    bool IsOilerApplied() const { return m_oilerApplied; }
    int GetLockState() const { return m_lockState; }
    int GetMechanismState() const { return m_mechanismState; }
    const level02::Grid& GetPieceGrid() const { return m_pieceGrid; }
    const level02::Grid& GetHomeGrid() const { return m_homeGrid; }
    int GetFirstRow() const { return m_firstRow; }
    int GetFirstColumn() const { return m_firstColumn; }
    int GetSecondRow() const { return m_secondRow; }
    int GetSecondColumn() const { return m_secondColumn; }
    const std::vector<int>& GetSwapLogA() const { return m_swapLogA; }
    const std::vector<int>& GetSwapLogB() const { return m_swapLogB; }
    int GetShuffleCount() const { return m_shuffleCount; }
    const std::array<int, 3>& GetKeyStates() const { return m_keyStates; }
    const std::array<int, 3>& GetSlots() const { return m_slots; }
    int GetHeldKey() const { return m_heldKey; }
    int GetHoveredKey() const { return m_hoveredKey; }
    int GetHoveredSlot() const { return m_hoveredSlot; }
    int GetSlotClicks() const { return m_slotClicks; }
    bool HasLeftLock() const { return m_leftLock; }
    float GetLeverProgress() const { return m_leverProgress; }
    // Takes 0 to 2 only: the -1 that m_heldKey uses for none would become a huge index through the
    // cast.
    int GetKeyObject(int key) const { return m_keys[static_cast<std::size_t>(key)]; }
    int GetGear(int key) const { return m_gears[static_cast<std::size_t>(key)]; }
    int GetLid(int index) const { return index == 0 ? m_lidUp : m_lidDown; }
    int GetStartKey() const { return m_startKey; }
    int GetStartKeyShadow() const { return m_startKeyShadow; }
    int GetToothedPanel(int index) const { return index == 0 ? m_panelUp : m_panelDown; }
    int GetBlinkTimer() const { return m_blinkTimer; }
    int GetLeverTimer() const { return m_leverTimer; }
    int GetDoorTimer() const { return m_doorTimer; }
    int GetLightParticles() const { return m_lightParticles; }
    int GetClock() const { return m_clock; }
    int GetSpareMarker() const { return m_spareMarker; }
    // The cell point of (column, row).
    static PointF CellPoint(int column, int row);
    // Every find and key item collected (the totals of the level file reached).
    bool AreAllItemsCollected();

protected:
    std::optional<int> TakePressBeforeLayers(int x, int y, int keys) override;
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    bool ReadOwnParam(const std::string& name, const std::string& value, const std::string& param) override;

private:
    bool IsMenuOpen() { return GetInGameMenu().IsOpen(); }

    bool CreateRecordedObjects();
    void CreateLockObjects();
    void CreatePieces();
    void CreateKeys();
    void LayoutOpening();
    void LayoutLockRemark();
    void UpdateOpening(std::uint32_t now);
    void UpdatePendulum(std::uint32_t now);
    void UpdateLampFlicker(std::uint32_t now);
    void OpenDoor();
    void AskForBarIfDone();

    int LockPress(int x, int y, int keys);
    void LockRightPress(int x, int y, int keys);
    void LockMouseMove(int x, int y, int keys);
    void TakeKey(int key, int x, int y);
    void ReturnHeldKey(int x, int y, int keys);
    void DropHeldKey(int slot, int x, int y, int keys);
    void PutKeyInSlot(int key, int slot);
    void LeaveLock();

    // ---- Saving (Level02State.cpp) ----
    // The parts of the lock a restore takes back only whole: a value of one not taken clears its
    // flag, and the part starts again.
    struct LockParts {
        // Shared by the four selected row and column values, so one bad value clears both
        // selections.
        bool cells = true;
        bool pieces = true;
        // Decides only whether a second warning is given: a home grid that differs from the built
        // one is put back either way.
        bool home = true;
        bool keys = true;
        bool state = true;
    };
    // The table refers to the flags in the argument, so that object must outlive the table's use.
    // Values are told apart by position, so inserting, removing or moving an entry shifts what
    // older saves mean.
    LevelSaveFields SaveFields(LockParts& whole);
    // Copies m_homeGrid before reading, because the read overwrites it and the check needs the
    // pieces as built.
    void ReadSavedValues(LevelSaveReader& read);
    // A cleared flag resets its part only while the reader has not ended. When the saved values
    // run out early, what the fields hold is kept as long as it still fits together.
    void CheckRestoredLock(LevelSaveReader& read, LockParts& whole, const level02::Grid& built);
    // A cell is either -1, -1 or has both values from 0 to 4, and a second cell needs a first. Row
    // 2 with column -1 fails, and so does a second cell of 1, 3 with no first.
    bool AreSelectionsOnBoard() const;
    // Ranges are checked first because slot values index a local array. Key states 2, 0, 1 with
    // slots -1, 0, -1 and held key 2 pass in lock state 6: key 0 lies in slot 1 and key 2 is in
    // the hand. The same values fail in state 5.
    bool DoKeysAddUp() const;
    void ClearSelections();
    void PutKeysBack();

    // Game scene services the script asks for, each in one place (Level02Services.cpp).
    void GoToScreenThroughBlack(const std::u16string& screenId);
    void EnterMinigameMode(bool on);
    void OpenDoorObject();
    void SetCollectByClickNow(bool enabled);
    void SetBackButtonActiveNow(bool active);
    // A missing item and an item without a slot both give 512, 384, so the caller gets a usable
    // point either way.
    PointF ItemPlace(const char16_t* itemId);

    // Room.
    int m_openingPending = -1;
    // Holds a position in the save order and is read back unchecked; dropping it would shift every
    // value after it.
    int m_spareInt = 0;
    // The pendulum's fields are not in the save table, so a restore leaves them as they are.
    int m_pendulumParity = -1;
    int m_pendulumToggle = 0;
    bool m_doorOpened = false;
    bool m_spannerApplied = false;
    bool m_oilerApplied = false;
    int m_safeActionStart = -1;
    int m_bars = -1;
    int m_openingPicture = -1;
    int m_spannerImage = -1;
    int m_oilerImage = -1;
    int m_lampLight = -1;
    bool m_lampLit = false;
    int m_flickerStart = -1;
    int m_clock = -1;
    int m_pendulumStart = -1;
    float m_pendulumAngle = 0.0f;
    int m_pendulumHalfSwings = 0;
    // Saved as 0 to 4, but m_openingProgress is not, so a save keeps the step and not how far it
    // had run.
    int m_openingStep = 0;
    float m_openingProgress = 0.0f;
    // Not saved. A restore that replaces the lock state sets it to -1, so the new state does not
    // inherit an old start.
    int m_stepStart = -1;
    int m_lightParticles = -1;
    std::array<int, 2> m_paperImages{-1, -1};
    int m_paperStage = 0;
    int m_blinkTimer = -1;
    int m_leverTimer = -1;
    int m_doorTimer = -1;
    bool m_leverStarted = false;
    // The lock's skip recharge from the level's parameters; -1 when they name none.
    int m_skipPeriod = -1;

    // Lock.
    int m_lockState = kLockStartKey;
    int m_mechanismState = 0;
    // The outer index is the column and each entry is a piece's handle. Saved handles fit only if
    // they are the same 25 made in this run; otherwise the board is shuffled again.
    level02::Grid m_pieceGrid{};
    level02::Grid m_homeGrid{};
    int m_firstRow = -1;
    int m_firstColumn = -1;
    int m_secondRow = -1;
    int m_secondColumn = -1;
    // Has no value for none: it starts at 0 and a restore accepts 0 to 4, unlike the selection
    // fields.
    int m_lastSwapColumn = 0;
    int m_lastSwapRow = 0;
    // Takes two numbers for each swap, so 1000 swaps fill 2000 entries, the length the save table
    // allows. m_swapLogB holds the other two coordinates.
    std::vector<int> m_swapLogA;
    std::vector<int> m_swapLogB;
    int m_shuffleCount = kShuffleSwaps;
    std::array<int, 3> m_keyStates{0, 0, 0};
    // Indexed by slot and holding key numbers, the reverse of m_keyStates, which is indexed by
    // key. Both must change together or a restore rejects the keys.
    std::array<int, 3> m_slots{-1, -1, -1};
    int m_heldKey = -1;
    int m_hoveredKey = -1;
    // Checked alone on restore: a bad value falls back to -1 without resetting the keys, while a
    // bad m_hoveredKey resets them all.
    int m_hoveredSlot = -1;
    int m_slotClicks = 0;
    bool m_leftLock = false;
    float m_leverProgress = 0.0f;
    int m_spareLockInt = 1;
    int m_spareMarker = -1;
    // The fields from here to m_unusedObjects are not saved, so a restore keeps the values set in
    // this run.
    int m_back = -1;
    int m_details = -1;
    int m_lever = -1;
    int m_panelUp = -1;
    int m_panelDown = -1;
    int m_startKey = -1;
    int m_startKeyFix = -1;
    int m_startKeyShadow = -1;
    int m_lidUp = -1;
    int m_lidDown = -1;
    std::array<int, 3> m_keys{-1, -1, -1};
    std::array<int, 3> m_placeLights{-1, -1, -1};
    std::array<int, 3> m_gears{-1, -1, -1};
    std::array<int, 3> m_unusedObjects{-1, -1, -1};
    int m_mouseX = 0;
    int m_mouseY = 0;

    // Not in the save table: it starts false with each new scene object and a restore does not
    // change it.
    bool m_wentOn = false;
};
