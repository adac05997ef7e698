/*
 * Holds one level's room, candle box, ring lock, levers close-up and story in a single object, so
 * that they share one mode, one set of object handles and one saved state. Inside the box mode
 * m_boxState tells the stage and each paper piece has a state of its own, while the levers
 * close-up depends largely on events. The engine calls the public overrides; the private helpers
 * behind them do the work for one mode or one close-up. An instance has to be constructed and then
 * pass Init before frames and input make sense, as Init fills the handles.
 */
#pragma once

#include "game/levels/LevelFamily.h"
#include "game/levels/level05/Level05Levers.h"
#include "game/levels/level05/Level05Math.h"
#include "game/levels/level05/MinigameBreakingLockScene.h"
#include "game/scene/LevelSaveFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Forward declarations are enough, since both types appear below only as pointers or references;
// the XML library need not be included here.
class LevelSaveReader;
class TiXmlElement;

// The sheriff's office (scene 7): the room play, the candle box close-up (Level05Box.cpp), the
// safe's ring lock (its own aspect), the story flow and the level's saved state. Modes: 0 room,
// 1 candle box, 2 start comics, 3 ring lock, 4 finish comics, 5 a comics mode no step of the
// story enters (a start in it opens the room).
// Bodies: Level05Scene.cpp (building, frame, drawing, modes), Level05Box.cpp (the candle box),
// Level05LeversPuzzle.cpp (the levers close-up), Level05Flow.cpp (the story flow and its hooks),
// Level05Script.cpp (contact actions, items and the find list), Level05Hints.cpp (hints),
// Level05State.cpp (saving).
class Level005Scene_Sherif : public virtual CLevelScene, public MinigameBreakingLockScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/level05_init_params_sherif.xml";
    static constexpr int kModeRoom = 0;
    static constexpr int kModeBox = 1;
    static constexpr int kModeStartComics = 2;
    static constexpr int kModeLock = 3;
    static constexpr int kModeFinishComics = 4;
    static constexpr int kModeComics = 5;
    // A start request outside the range of the modes; the constructor turns it into kModeBox
    // before Init or a frame can see it.
    static constexpr int kStartInBox = 666;
    // The start dialogue is due at the next screen shown.
    static constexpr int kStartDialogDue = 678;
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "sheriff's office";

    // Box stages.
    static constexpr int kBoxGlassOn = 0;
    // The stages are not consecutive: 2 is missing between this one and the next. Set them by name
    // and don't step through them by adding one.
    static constexpr int kBoxCandles = 1;
    static constexpr int kBoxCandlesLit = 3;
    static constexpr int kBoxGlassLit = 4;
    static constexpr int kBoxPieces = 5;

    // Piece states.
    static constexpr int kPieceLoose = 0;
    // These are the values of PaperPiece::state; a newly made piece has 0 and so counts as loose.
    static constexpr int kPieceCarried = 1;
    static constexpr int kPieceOnGlass = 2;
    static constexpr int kPieceLocked = 3;
    static constexpr int kPieceSnapping = 4;

    // Win sequence.
    static constexpr int kEndPlaying = -1;
    static constexpr int kEndSolved = 111;

    // Plain data for one piece of paper. The two object fields are handles that start at -1, not
    // owning pointers, so copying a piece copies no object. A snapStart of -1 is likewise the
    // value before any start time has been noted.
    struct PaperPiece {
        int state = 0;
        int snapStart = -1;
        int reserved = 0;
        PointF grabOffset;
        PointF position;
        PointF lockedPosition;
        int lockTime = 0;
        int looseObject = -1;
        int glassObject = -1;
    };

    // Settles the starting mode and the room's interaction; the objects and resources come with
    // Init.
    Level005Scene_Sherif();
    ~Level005Scene_Sherif() override;

    // Returns false when the parameter file or the light effect can't be loaded, and the level is
    // then only partly built.
    bool Init() override;
    // Timers such as the drip's keep the value of now at which they began, so successive calls
    // have to use the same clock.
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    void RemoveAllObjects(bool free) override;
    // The second pass of a press that OnStagePress may already have seen. It returns -1 unless the
    // lock is the mode and the stage is the topmost layer at that point.
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnKeyUp(int keyCode, int keyData) override;
    int OnMessage(int message, int parameter) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;

    bool CanOpenInGameMenu(bool interactionAllowed) override;
    bool KeepMinigameOnScreen(std::u16string screenId) override;
    bool ShowNeedItemFeedback(const std::u16string* contactId) override;
    void OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    void OnContactObjectAnimation(const std::u16string* contactId, int animation) override;
    void OnAllItemsCollected() override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    bool KeepFindListAfterAction(const std::u16string* contactId) override;
    void OnCloseButton() override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    void DrawBeforePanel(const SpriteHolder& holder) override;
    void OnBeforeDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    bool SaveLevelState(TiXmlElement* element) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    // No group collection: a running one in a save is none of this level's.
    GroupTask GetGroupTaskByEvents() override { return GroupTask::kNone; }
    bool CanEnterScreen(const std::u16string* screenId) override;
    bool CanInteractNow(int* cursorKind) override;
    void ShowMinigameHelp() override;
    int SkipMinigame(float amount) override;

    // ---- The levers close-up (Level05LeversPuzzle.cpp) ----
    void TryStartLeversPuzzle(const std::u16string* screenId);
    void OnLeversObjectUsed(const std::u16string* contactId);
    // Called each frame whatever the mode, because the close-up is marked by an event and not by
    // m_stage.
    void UpdateLeversPuzzle(std::uint32_t now);

    // ---- The candle box (Level05Box.cpp) ----
    bool LoadBoxPuzzle();
    void RenderBoxPuzzle(const SpriteHolder& holder);
    void UpdateBoxPuzzle(std::uint32_t now);
    // Belongs to the box but is run by UpdateRoomEffects, so it is called in each frame of every
    // mode.
    void UpdateCandleFlicker(std::uint32_t now);
    void CheckPieceAlignment(int k);

    // The level's own dialogue-end script, without the game scene's part.
    void RunDialogEndScript();

    // The saved values in their order through the game scene's save queue, and back; reading
    // checks each restored order and handle (Level05State.cpp).
    void WriteSavedValues();
    void ReadSavedValues(LevelSaveReader& read);
    // The queue's rows, in the order written and read.
    LevelSaveFields SaveFields();

    // ---- For the tests ----
    int GetMode() const { return m_stage; }
    int GetBoxState() const { return m_boxState; }
    int GetBoxEndState() const { return m_boxEndState; }
    int GetBoxCursor() const { return m_boxCursor; }
    int GetBoxScreenRequest() const { return m_boxScreenRequest; }
    int GetCandlesLit() const { return m_candlesLit; }
    // The index is not checked: i must be 0 to 2, and a negative one would turn into a huge index
    // through the cast.
    bool IsCandleLit(int i) const { return m_candleLit[static_cast<std::size_t>(i)] != 0; }
    int GetHoveredCandle() const { return m_hoveredCandle; }
    int GetFlickerIndex() const { return m_flickerIndex; }
    int GetFlickerPrevIndex() const { return m_flickerPrevIndex; }
    int GetFlickerStepStart() const { return m_flickerStepStart; }
    const std::array<PaperPiece, level05::kPieceCount>& GetPieces() const { return m_pieces; }
    // Gives a reference to the live piece and not a copy, so a caller can change the puzzle
    // through it. The index is not checked.
    PaperPiece& Piece(int i) { return m_pieces[static_cast<std::size_t>(i)]; }
    // Also a reference to the live list: a change to it takes effect in the puzzle at once.
    std::vector<int>& PieceOrder() { return m_pieceOrder; }
    int GetDraggedPiece() const { return m_draggedPiece; }
    bool ArePiecesAnchored() const { return m_piecesAnchored; }
    void SetPiecesAnchored(bool anchored) { m_piecesAnchored = anchored; }
    int GetRecentLockCount() const { return m_recentLockCount; }
    const std::array<int, 2>& GetRecentLocked() const { return m_recentLocked; }
    int GetRoom2CollectCount() const { return m_room2CollectCount; }
    int GetStartDialogState() const { return m_startDialogState; }
    int GetFinishComicsRequest() const { return m_finishComicsRequest; }
    int GetNoPaperDialogIndex() const { return m_noPaperDialogIndex; }
    int GetLeversStage() const { return m_leversStage; }
    int GetSlotRemarkIndex() const { return m_slotRemarkIndex; }
    int GetStepTimerStart() const { return m_stepTimerStart; }
    int GetBoxObject(const char* name) const;
    int GetCandleFlame(int i) const { return m_candleFlames[static_cast<std::size_t>(i)]; }
    const std::vector<int>& GetPlateObjects() const { return m_plateObjects; }
    const std::vector<int>& GetPlateSlotObjects() const { return m_plateSlotObjects; }
    int GetLightParticles() const { return m_lightParticles; }
    int GetMechanismParticles() const { return m_mechanismParticles; }
    int GetCrowbarObject() const { return m_crowbarObject; }
    int GetBrushObject() const { return m_brushObject; }
    int GetCrowbarPhase() const { return m_crowbarPhase; }
    bool IsBucketSplashPlayed() const { return m_bucketSplashPlayed; }
    bool IsSubscribedToLock() const { return m_lockSubscribed; }

private:
    bool IsMenuOpen() { return GetInGameMenu().IsOpen(); }
    void RefreshPointer(int x, int y, int keys);
    void ShowPanelWithBack();
    void GoThroughBlack(const std::u16string& screenId);
    // Hint targets (Level05Hints.cpp): the way into the back room, the way back from the current
    // screen, an inventory item's place.
    PointF WayToRoom2();
    PointF WayBack();
    PointF ItemPlace(const CScreenItem* item);
    void SubscribeToLock(bool on);
    // Init calls this inside the recording block and LookUpSceneObjects after it, as that one
    // searches by name. ApplyStartMode follows only when the intro is not suppressed.
    void CreateRoomObjects();
    void LookUpSceneObjects();
    void ApplyStartMode();
    void UpdateRoomEffects(std::uint32_t now);
    void UpdateDrip(std::uint32_t now);
    void OpenBoxWithItem();
    void OnLockSolved();
    void CloseSolvedBox();

    // Levers close-up (Level05LeversPuzzle.cpp).
    int PlateEvent(int plate);
    int SlotEvent(int slot);
    // Both functions return an array by value, so a result already taken doesn't follow later
    // changes of the events.
    std::array<int, level05::kPlateCount> PlateEvents();
    std::array<int, level05::kPlateCount> SlotEvents();
    int PlateInHand();
    int PlateObject(int plate) const;
    int PlateSlotObject(int plate) const;
    bool GetSlotArea(int slot, LevelRect& area);
    bool IsInSlotArea(int x, int y);
    void OpenLeversPuzzle();
    void ReopenLeversPuzzle();
    bool IsLeversPuzzleReopening();
    bool OpenLeversPuzzleIfDue();
    void TakePlateIntoHand(int plate, int x, int y);
    void PutPlateHome(int plate);
    // The flag tells the buttons apart: OnStagePress passes true and OnRButtonDown false, both
    // only while kEvMinigameRychagsMode is 1.
    void PlatePress(int x, int y, bool left);
    // OnMouseMove calls this without any test, so the case of no plate in hand is left to this
    // function.
    void PlateFollowsPointer(int x, int y);
    void LayPlate(int slot, int plate, bool feedback);
    void UseSlot(int slot);
    void RemarkOnEmptySlot(const std::u16string* contactId);
    void RetractHolders();
    void FadeInLeverPictures(int durationMs);
    void OnLeversActionDone(const std::u16string* contactId);
    void CheckLeversSolved();
    void ClickFirstLeverOffTarget();
    void CheckRestoredPlates();

    // A private override is still reached by a virtual call through the base. It returns the
    // result of ModeLeftPress as it is and adds the plate handling after it.
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    int ModeLeftPress(PressLayer layer, int x, int y, int keys);
    int ModeRightPress(int x, int y, int keys);

    // Box input (Level05Box.cpp).
    int BoxPress(int x, int y, int keys);
    void BoxRightPress(int x, int y, int keys);
    void BoxMouseMove(int x, int y, int keys);
    void PressGlassOn(int x, int y, int keys);
    void PressCandles(int x, int y, int keys, bool justPicked);
    void PressGlassLit(int x, int y, int keys);
    void PressPieces(int x, int y, int keys);
    void SendPieceHome(PaperPiece& piece);
    void PickUpPiece(int piece, int x, int y, int keys, bool fromStart);
    void SnapPiece(int piece);
    void MovePieceToFront(int orderIndex);
    void UpdatePieces(std::uint32_t now);
    void UpdateWinSequence(std::uint32_t now);
    void ReturnHeldItem(int x, int y, int keys);
    void ApplyBoxPicturesFromEvents();
    void CheckRestoredBox(LevelSaveReader& read);

    // Frame.
    bool m_streetSoundStarted = false;
    // -1: nothing asked; 0: the remark is due in the next frame; 1: it has been said.
    int m_movePictureDialogState = -1;
    // -1 while no pause between two drops is running, otherwise the time at which the pause began.
    int m_dripTimerStart = -1;
    // Drawn anew for each pause and of no meaning while the timer above is -1.
    int m_dripDelay = 0;
    // Belongs to one drop: cleared when the animation is started again and set once it has passed
    // frame 12.
    bool m_dripSoundPlayed = false;
    int m_stepTimerStart = -1;
    // This and the other object fields are handles that start at -1. The scene owns the objects,
    // so nothing is freed through these fields.
    int m_mechanismParticles = -1;
    int m_lightParticles = -1;
    int m_crowbarObject = -1;
    int m_brushObject = -1;
    // This list and the next two are parallel, with the plate number 0 to 8 as the index; the slot
    // list goes by slot number. LookUpSceneObjects fills them together, so don't add to or shorten
    // one alone.
    std::vector<int> m_plateObjects;
    // Read from the objects during Init, so the entries hold the places the plates had when the
    // level was loaded.
    std::vector<PointF> m_platePositions;
    std::vector<PointF> m_plateAnimOffsets;
    std::vector<int> m_plateSlotObjects;

    // Candle box.
    int m_boxState = kBoxGlassOn;
    // One flag per candle, under the same index as the particle, highlight and flame arrays;
    // IsCandleLit takes any value but 0 as lit.
    std::array<std::uint8_t, 3> m_candleLit{0, 0, 0};
    int m_candlesLit = 0;
    int m_hoveredCandle = -1;
    int m_noPaperDialogIndex = 0;
    int m_boxCursor = 0;
    int m_boxScreenRequest = 0;
    std::array<PaperPiece, level05::kPieceCount> m_pieces{};
    std::vector<int> m_pieceOrder;
    // Starts at -1, which is no valid index into m_pieces, so test it before using it as one.
    int m_draggedPiece = -1;
    bool m_piecesAnchored = false;
    int m_recentLockCount = 0;
    std::array<int, 2> m_recentLocked{0, 0};
    int m_boxEndState = kEndPlaying;
    int m_flickerIndex = 1;
    int m_flickerPrevIndex = 0;
    int m_flickerStepStart = -1;
    // These three arrays go by candle number 0 to 2, and CreateRoomObjects fills them in one loop.
    std::array<int, 3> m_candleParticles{-1, -1, -1};
    std::array<int, 3> m_candleHighlights{-1, -1, -1};
    std::array<int, 3> m_candleFlames{-1, -1, -1};
    int m_boxBack = -1;
    int m_boxDynamicLight = -1;
    int m_boxGlass = -1;
    int m_boxGlassLight = -1;
    int m_boxGlassLeft = -1;
    int m_boxGlassAllFired = -1;
    int m_boxFinalImage = -1;
    int m_boxFullLight = -1;
    int m_boxFlameBlink = -1;
    // The last position given to OnMouseMove, including the calls made through RefreshPointer; 0,
    // 0 until the first one.
    int m_pointerX = 0;
    int m_pointerY = 0;

    // Story.
    int m_crowbarPhase = 0;
    bool m_bucketSplashPlayed = false;
    int m_room2CollectCount = 0;
    int m_startDialogState = -1;
    int m_finishComicsRequest = -1;
    // The levers puzzle's fields the save keeps.
    int m_slotRemarkIndex = 0;
    int m_leversStage = 0;

    // Mirrors the subscription to kEventSolved. Change it only in SubscribeToLock: a flag out of
    // step would make the next call return early and leave the subscription as it was.
    bool m_lockSubscribed = false;
    bool m_wentOn = false;
};
