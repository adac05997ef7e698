#pragma once

#include "engine/scene/Tween.h"
#include "game/scene/LevelSaveFields.h"
#include "game/scene/LevelScene.h"
#include "game/story/FirstTitle.h"
#include "game/temple/level/TempleEffects.h"
#include "game/temple/level/TempleTeleport.h"
#include "game/temple/level/TempleTools.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CContactObject;
class CScreenItem;
class LevelSaveReader;
class ParticleSystem2d;
class TiXmlElement;

// The temple (scene 16), where the game ends: five rooms ("id_room" .. "id_room5"), five room
// minigames it owns, its particle effects and the closing title. Its mode decides what is drawn,
// updated and given the input.
// Bodies: Level10TempleScene.cpp (building, the set-up, cues), Level10TempleFrame.cpp (frame,
// drawing, input), Level10TempleHooks.cpp (events, launchers, screen hooks, panel hooks).
class CLevel10_Temple : public CLevelScene {
public:
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "temple";

    enum Mode {
        kModeRoom = 0,
        kModeComics = 1,
        kModeBlue = 2,
        kModeGreen = 3,
        kModeRed = 4,
        kModeSpiders = 5,
        kModeLast = 6,
        kModeClosingTitle = 7,
        kModeFifthRoomStart = 666,
    };
    // What the next screen entry does with a room minigame.
    enum RoomStep {
        kStepNone = -1,
        kStepOpenBlue = 0,
        kStepBackFromBlue = 1,
        kStepOpenGreen = 2,
        kStepBackFromGreen = 3,
        kStepOpenSpiders = 4,
        kStepBackFromSpiders = 5,
        kStepOpenRed = 10,
        kStepBackFromRed = 11,
    };
    static constexpr int kEntryClosingTitle = 777;
    static constexpr int kEntryKeyItemArrived = 1234;
    static constexpr int kPortalLastMinigame = 3333;
    // "portal_platform_state" once the finish comics has started.
    static constexpr int kPortalFinishComics = 6;
    // The comics state of the finish comics, whose end plays the closing title.
    static constexpr int kComicsFinish = 3;
    // Ctrl with the left button, exactly.
    static constexpr int kCtrlLeftPress = 9;
    // The last minigame reports its solve with this code; the other four with kMinigameFinished.
    static constexpr int kLastMinigameSolved = 1;

    CLevel10_Temple();
    ~CLevel10_Temple() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    // Game scene hooks.
    bool AllowInteraction(bool cursorVisible) override;
    bool CanShowPauseMenu() override;
    bool CanOpenInGameMenu(bool interactionAllowed) override;
    // The sarcophagus's opening, which the menu may open over, holds the pointer.
    bool HoldsPointerInSavedSequence() override;
    // The menu covers the fifth room: a statuette carried goes home, as a press outside the
    // postaments puts it, so that the save the menu may make holds it at home.
    void OnInGameMenuToggle(bool opened) override;
    bool SaveLevelState(TiXmlElement* element) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    bool IsLeaveScreenBlocked(CGameScreen* target) override;
    bool CanFollowArrow(CGameScreen* target) override;

    // Minigame panel hooks.
    int SkipMinigame(float amount) override;
    void ShowMinigameHelp() override;

    // The five launchers; false, with a warning and the level left as it was, when the build has
    // no such minigame.
    bool StartBlueMinigame();
    bool StartGreenMinigame();
    bool StartRedMinigame();
    bool StartSpidersMinigame();
    bool StartLastMinigame();

    // True unless the point lies in the light region of one of the fifth room's postaments.
    bool IsOutsidePostaments(int x, int y);

    // The minigame a mode shows (2 .. 6), null for any other mode or a minigame this build lacks.
    EAbstractScene* GetMinigameForMode(int mode) const;
    // Minigame 1 .. 5 in the order of the rooms.
    EAbstractScene* GetMinigame(int number) const;

    // The level's fields, for the tests and the walks.
    int GetLevelMode() const { return m_stage; }
    int GetComicsState() const { return m_comicsState; }
    int GetPendingRoomStep() const { return m_pendingRoomStep; }
    int GetScreenEntryCommand() const { return m_screenEntryCommand; }
    bool IsClickFree() const { return m_clickFree; }
    int GetDraggedStatuette() const { return m_draggedStatuette; }
    CFirstTitle& GetFinalTitle() { return m_finalTitle; }
    int GetPortalCrystalAni() const { return m_portalCrystalAni; }
    const std::array<int, 4>& GetElectricToSheet() const { return m_electricToSheet; }
    int GetSparksEmitter() const { return m_sparksEmitter; }
    int GetSparksSmokeEmitter() const { return m_sparksSmokeEmitter; }
    int GetGadgetSparkle() const { return m_gadgetSparkle; }
    int GetNovaSwirlObject() const { return m_novaSwirlObject; }
    const std::array<int, 2>& GetElectricEmitters() const { return m_electricEmitters; }
    const std::array<int, 2>& GetSmokeEmitters() const { return m_smokeEmitters; }
    const std::array<int, 2>& GetGlowEmitters() const { return m_glowEmitters; }
    const std::array<int, 2>& GetExtraSparkles() const { return m_extraSparkles; }
    const std::array<int, 5>& GetHintSparkles() const { return m_hintSparkles; }
    const std::array<int, 2>& GetPosoxsBig() const { return m_posoxsBig; }
    const std::array<PointF, 5>& GetStatuetteHomePositions() const { return m_statuetteHomePositions; }
    CTempleStatuyaSheetNovaStar& GetNovaStar() { return m_novaStar; }
    CGongLightning& GetGongLightning() { return m_gongLightning; }
    CTemplePortalDistortionParticles& GetPortalDistortion() { return m_portalDistortion; }
    data_tween::CDataTweener& GetTweener() { return m_tweener; }
    // Whether the walk may press now: room play with the scene interactive, or an open minigame
    // without a running dialogue.
    bool IsReadyForPlay();

protected:
    // Builds minigame 1 .. 5 (null when the build has none); tests put their own in.
    virtual std::unique_ptr<EAbstractScene> MakeMinigame(int number);

    // The per-frame script's pieces that the rooms fill in; the frame calls them in its order.
    // The "level_state" chain runs the branch of the one value matched (see kLevelStateChain).
    virtual void RunEffectSteps(std::uint32_t) {}
    virtual void RunFirstRoomWatchers(std::uint32_t now);
    virtual void RunLevelStateBranch(int value, std::uint32_t now);
    virtual void RunRedRoomWatchers(std::uint32_t now);
    virtual void RunRoomSteps(std::uint32_t now);

    // The fifth room's parts that the rooms fill in.
    virtual void CancelStatuetteDrag(int x, int y, int keys);
    virtual void MoveDraggedStatuette(int x, int y, int keys);
    virtual void EnterFifthRoom();
    virtual void CheckFifthRoomExit();

    // The end of the game's commands and the save go through here so that tests see them.
    virtual void EndGame();
    virtual bool SaveNow();

    // A screen change as the script makes it: 500 ms, no tree, no rebuild, only when idle.
    bool ChangeScreenTimed(const char16_t* screenId);

    int m_comicsState = 0;
    int m_pendingRoomStep = kStepNone;
    int m_screenEntryCommand = -1;
    int m_electricFlashMode = 0;
    bool m_clickFree = false;
    bool m_sarcophagusOpened = false;
    int m_draggedStatuette = -1;

private:
    // The animation object of a contact object of the root screen or of the whole tree.
    int RootObject(const char16_t* id);
    int TreeObject(const char16_t* id);
    void SetAlpha(int object, int alpha);

    // Building (Level10TempleScene.cpp).
    void AddClosingTitleLines();
    void BuildMinigames();
    bool SetUpObjects();
    bool SetUpEffects();
    void SetUpParticles();
    void StartByMode();
    void PlayFirstRoomStory();
    void RestoreReturnState();
    // The find objects still standing on the screen and below it are put among the collected.
    void TakeFindsAway(CGameScreen* screen);

    // Frame (Level10TempleFrame.cpp).
    void UpdateByMode(std::uint32_t now);
    void UpdateEffects(std::uint32_t now);
    void ShowBackButtonByMode();
    void RunLevelStateChain(std::uint32_t now);
    std::optional<int> TakePressBeforeLayers(int x, int y, int keys) override;
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    int RoomPress(PressLayer layer, int x, int y, int keys);

    // Hooks (Level10TempleHooks.cpp).
    bool EnterMinigameMode(int mode, const char16_t* helpDialog);
    void StartLastMinigameBoards();
    bool RunPendingRoomStep();
    void PlayPortalCues(const std::u16string& screen);
    void PlayRoomHums(const std::u16string& screen);
    void StartClosingTitle();
    void StartFinishComics();

    CFirstTitle m_finalTitle;
    int m_gudgetStep = -1;
    int m_progressAni = -1;
    bool m_kitPowerPending = false;
    int m_actionCueState = -1;
    int m_sparksEmitter = -1;
    int m_sparksSmokeEmitter = -1;
    std::array<int, 2> m_electricEmitters{-1, -1};
    std::array<int, 2> m_smokeEmitters{-1, -1};
    std::array<std::unique_ptr<EAbstractScene>, 5> m_minigames;
    CTempleTeleportParticles m_teleportParticles;
    std::array<int, 4> m_electricToSheet{-1, -1, -1, -1};
    int m_portalCrystalAni = -1;
    data_tween::CDataTweener m_tweener;
    std::array<int, 3> m_roomOneObjects{-1, -1, -1};
    std::array<int, 2> m_glowEmitters{-1, -1};
    int m_gadgetSparkle = -1;
    std::array<int, 2> m_posoxsBig{-1, -1};
    std::array<int, 2> m_extraSparkles{-1, -1};
    int m_shakeDuration = -1;
    std::array<CTempleGreenFire, 4> m_greenFires;
    CTempleStatuyaSheetNovaStar m_novaStar;
    CGongLightning m_gongLightning;
    std::array<CTempleRedRoomSphereParticles, 2> m_redRoomSpheres;
    CTemplePortalDistortionParticles m_portalDistortion;
    int m_novaSwirlObject = -1;
    // The blue room's energy cells, finds the item layers never draw: swirl i marks cell i.
    static constexpr std::array<const char16_t*, 3> kEnergyCells{u"mod_it_00", u"mod_it_01", u"mod_it_02"};
    static bool IsEnergyCell(std::u16string_view id);
    void AimSwirlsAtEnergyCells();
    std::array<CSphereSwirl, 3> m_sphereSwirls;
    std::array<PointF, 5> m_statuetteHomePositions{};
    std::array<int, 5> m_hintSparkles{-1, -1, -1, -1, -1};

    // Saving and restoring, tools, draw layers, comics phases and hooks
public:
    void PlayTakeSound(CScreenItem* item) override;
    int OnTakenItemArrived(CScreenItem* item) override;
    int OnTakenItemStored(CScreenItem* item) override;
    bool GetItemFlightStart(CScreenItem* item, PointF& start) override;
    bool IsItemDrawn(CScreenItem* item) override;
    void OnComicsEnd() override;
    void OnGudgetValue(int value) override;
    void OnGudgetTarget(bool found, int value, CScreenItem* item) override;
    void AfterAllTaken() override;
    void DrawOverScreen(const SpriteHolder& holder) override;
    void DrawBeforePanel(const SpriteHolder& holder) override;
    void DrawBeforeGudget(const SpriteHolder& holder) override;
    void OnBeforeDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;

    // Fade cycles, the move sequence and the tween effect (kind 0 electric flash, 2 latch opening).
    void AddFadeCycle(const char16_t* contactId, const std::vector<std::uint8_t>& alphas);
    void UpdateFadeCycles(std::uint32_t now);
    void ClearFadeCycles();
    void AddMoveStep(const char16_t* contactId, PointF offset, int moveTime, int nextAfter);
    void StartMoveSequence();
    void UpdateMoveSequence(std::uint32_t now);
    bool IsMoveSequenceRunning() const { return m_moveStepIndex != -1; }
    void ClearMoveSequence();
    void StartTweenEffect(int kind);
    void UpdateTweenEffect(std::uint32_t now);
    void DrawTweenEffect(const SpriteHolder& holder);

    // Motion steps and effect starters.
    void Room2SwayStep(std::uint32_t now);
    void FloatRedCrystals(std::uint32_t now);
    void StartScreenShake(int durationMs);
    void UpdateScreenShake(std::uint32_t now);
    void StopScreenShake();
    void SetGreenRay(int index, bool off);
    void StartLiftDust();
    void StartBoxTeleport();
    void RestoreLiftFlight();

    // The side save's file name for a profile save file name: its last four characters replaced.
    static std::u16string SideSaveName(const std::u16string& profileFile);

protected:
    // The side save goes through here so that tests can make it fail.
    virtual bool WriteSideSave(const std::u16string& fileName);
    // Comics steps of a screen entry, the end of the level and the red room's collection.
    void RunComicsEntrySteps(const std::u16string& screen);
    bool EndTempleLevel();
    void StartRedRoomCollection();
    void RestoreRoomsFromEvents();
    void ReturnMinigameModeWithoutMinigame(LevelSaveReader& read);
    // The save queue's rows, in the order written and read.
    LevelSaveFields SaveFields();
    LevelSaveFields SaveFieldsAfterFadeCycles();
    bool NamesObjectOrNone(int handle) const;
    LevelSaveField HandleField(const char* what, int& handle) const;
    LevelSaveField HandlesField(const char* what, std::span<int> handles) const;
    void WriteFadeCycles();
    void RestoreFadeCycles(LevelSaveReader& read, std::size_t intsAfter, std::size_t listsAfter);
    void ResetRunningActionsAfterLoad();

    bool m_puffPending = false;
    int m_puffObject = -1;
    bool m_columnsPending = false;
    bool m_columnsMoving = false;
    bool m_statueWakePending = false;
    std::vector<FadeCycle> m_fadeCycles;
    int m_fadeCycleSpare = -1;
    std::vector<MoveStep> m_moveSteps;
    int m_moveStepIndex = -1;
    int m_boxTeleportPhase = -1;
    std::array<int, 3> m_greenBeamSprites{-1, -1, -1};
    int m_greenBeamPhase = -1;
    int m_greenBeamTimer = -1;
    std::array<int, 3> m_greenRaySprites{-1, -1, -1};
    int m_greenRayPhase = -1;
    int m_greenRayTimer = -1;
    int m_actionTimerA = -1;
    int m_stonesStep = -1;
    std::array<int, 5> m_liftSprites{-1, -1, -1, -1, -1};
    std::array<PointF, 5> m_liftBasePositions{};
    int m_liftPhase = -1;
    float m_liftFloatSeconds = 0.0f;
    int m_liftFloatStart = -1;
    std::array<int, 3> m_liftFlightStep{-1, -1, -1};
    std::array<int, 9> m_flyingSprites{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<CContactObject*, 9> m_flyingContactObjects{};
    std::array<PointF, 9> m_flyingStartPositions{};
    std::array<int, 3> m_flightStates{-1, -1, -1};
    std::array<int, 3> m_flightTimers{-1, -1, -1};
    bool m_redLaunchPending = false;
    std::array<std::uint8_t, 3> m_postamentPartStarted{0, 0, 0};
    int m_postamentTimer = -1;
    bool m_postamentCrystalShown = false;
    int m_staffState = -1;
    int m_staffTimer = -1;
    bool m_shakeActive = false;
    int m_shakeStart = -1;
    std::vector<PointF*> m_shakeTargets;
    std::vector<PointF> m_shakeHomePositions;
    int m_floatStart = -1;
    std::array<int, 2> m_kitTwoTimers{-1, -1};
    bool m_spheresActive = false;
    bool m_spheresAppearing = false;
    bool m_roomFiveActive = false;
    int m_statuetteReturnStep = -1;
    int m_sarcophagusState = -1;

    // Green and red rooms, the lift's flight and the contact-object sequences
public:
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    void GreenSwayStep(std::uint32_t now);
    void StoneFallStep(std::uint32_t now);
    void LiftFloatStep(std::uint32_t now);
    void LiftFlightStep(std::uint32_t now);
    void PortalRoomStep(std::uint32_t now);
    void RedRoomStep(std::uint32_t now);
    // The direction of (x, y) in radians.
    static float VectorAngle(float x, float y);
    // How many of the knife's cues have played (-1 none).
    int GetKnifeCueState() const { return m_actionCueState; }

protected:
    void RunGreenRoomBranch(int value, std::uint32_t now);
    void RunGateAndLiftBranch(int value, std::uint32_t now);
    // From the green minigame's return to the lift's arrival the player has no control.
    bool IsGreenCutSceneRunning();
    // Nor from the lift's use (or the spiders' return) until the stairway has flown into place.
    bool IsLiftCutSceneRunning();
    // The green room's chain, one step per level state; most wait for the last one's motion to end.
    void LaunchGreenMinigameStep();
    void OpenStatueLidStep();
    void LightGreenBeamsStep();
    void LightGreenRaysStep();
    void RaiseStonesStep();
    void FreeRisenStonesStep();
    void DimGreenRaysStep();
    void DimGreenBeamsStep();
    void CloseStatueLidStep();
    void LightGateFrameStep();
    void FlashGateSealOnStep();
    void FlashGateSealOffStep();
    void LowerGatePiecesStep();
    void ShowGateGapStep();
    void SlideGateOpenStep();
    void RaiseLiftFromBasementStep();
    void LiftArrivedStep();
    void AfterGreenMinigameStep();
    void LaunchSpidersMinigameStep();
    void LightLiftStep();
    void StartLiftFloatingStep();
    void RaiseLiftStep();
    void LiftAtTopStep(std::uint32_t now);
    void LaunchFlyingStepsStep();
    // The portal room's four strands, each read from its own event.
    void PortalLeverStep();
    void PortalRisingStep(std::uint32_t now);
    void PortalLocksStep(std::uint32_t now);
    void PortalPlatformStep(std::uint32_t now);
    void RunSecondStatueWatcher(std::uint32_t now);
    void RunRedCrystalWatchers();
    void RunPedestalRise(std::uint32_t now);
    void RunPedestalCrystals(std::uint32_t now);
    bool KnifeAction(std::uint32_t now);
    bool StaffChargeAction(std::uint32_t now, bool leftSphere);
    bool StaffDischargeAction(std::uint32_t now, bool rightObelisk);
    void StaffFlash(PointF from, PointF to, std::uint32_t colour);
    void StartStaffSparks(PointF at, ParticleRect rect, std::uint32_t colour, int rate);
    void SwingStaff(std::uint32_t now, int staff, float startRotation, float swingSign);
    // Script words: relative moves, fades, held animations, the find list, releases, launches.
    void ScriptMoveBy(int object, int dx, int dy, int durationMs);
    void ScriptFade(int object, int alpha, int durationMs);
    void ScriptPlayHold(int object, int animation);
    void ScriptRefreshFindList();
    CScreenItem* ScriptReleaseItem(const char16_t* id);
    void ScriptLaunchRoomMinigame(int step, const std::u16string& screenId);
    void ScriptStartSmoke(int emitter, const ParticleRect& rect, int durationMs, int scale, int rate, PointF at);
    // An absent emitter counts as settled, or a step waiting on its dust would never end.
    bool IsEmitterSettled(int emitter) const;
    int StatueLid();

    int m_statueLidAni = -1;
    PointF m_stonePosition{};
    int m_stonesTimer = -1;
    std::array<int, 3> m_liftFlightTimers{-1, -1, -1};
    int m_actionTimerB = -1;
    int m_sharedTimerStart = -1;
    std::array<int, 3> m_postamentTimers{-1, -1, -1};

    // The blue room's story, collections, dialogue ends, the fifth room and hints
    // (Level10TempleStory1.cpp, ...Collect.cpp, ...Contacts.cpp, ...Statuettes.cpp, ...Hints.cpp)
public:
    void OnDialogEnd(std::uint32_t time) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnCollectAllEnd() override;
    void OnPanelNotify(int count) override;
    void EndGroupMode(bool clearFilter) override;
    GroupTask GetGroupTaskByEvents() override;
    void StartGroupTask() override;
    bool IsGroupFinalItemOfLevel(const std::u16string& id) override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    void OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId) override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;

    void SphereMergeStep(std::uint32_t now);
    void SpiralSpheresIn(std::uint32_t now, float elapsed);
    void FlashMergedSphere(float elapsed);
    void HandOverPowerSphere();
    bool OnStatuetteClick(const std::u16string& contactId);
    bool AllPostamentsOccupied();
    bool IsRightStatuetteCombination();
    void OnRightStatuetteCombination();
    void OnBadStatuetteCombination();
    void SarcophagusStep(std::uint32_t now);
    // The sarcophagus plays its opening and the step goes on to wait for it.
    void StartSarcophagusOpening();
    // From the right arrangement until the reopened room is handed back.
    bool IsSarcophagusOpening() const;
    void ResumeSarcophagusAfterLoad();
    void ReturnStatuettesStep(std::uint32_t now);
    void SolveStatuettePuzzle();
    // A save keeps only "room5_taked_obj": the carried statuette's event name comes back from it.
    void RestoreStatuetteInHand();

    CSphereSwirl& GetSphereSwirl(int index) { return m_sphereSwirls.at(static_cast<std::size_t>(index)); }
    const std::u16string& GetStatuetteName() const { return m_statuetteName; }
    int GetSarcophagusState() const { return m_sarcophagusState; }
    int GetBoxTeleportPhase() const { return m_boxTeleportPhase; }
    int GetGudgetStep() const { return m_gudgetStep; }

protected:
    // The first room's "level_state" branches (5 to 7); false for any other value.
    bool RunFirstRoomBranch(int value, std::uint32_t now);
    void StatueWakeWatcher();
    void BeetleWatcher();
    void BoxTeleportWatcher(std::uint32_t now);
    // The statuette event name or home object of statuette 1 .. 5; empty / -1 out of range.
    static std::u16string StatuetteEventName(int statuette);
    static std::u16string PostamentEventName(int postament);
    // Pick-up of statuette k into the hand (its home object follows the mouse).
    void TakeStatuetteInHand(int statuette);
    void SetHandCursor(bool on);
    // Every postament occupied: the right arrangement opens the sarcophagus, any other only talks.
    void CheckStatuetteCombination();
    // The hand-back when "id_room5" has faded in after the sarcophagus opened; true ends the hook.
    bool FinishSarcophagusFadeIn();
    void RefreshFindList();
    void PlayAnimationOnce(int object, int animation);
    void SetGudgetStep(int step) { m_gudgetStep = step; }
    // Hint answers: a refusal dialogue (1), or a hint from the item's inventory place or at a point (2).
    int RefuseHint(const char16_t* dialog);
    int HintFromItem(CScreenItem* item, int mode, PointF target);
    int HintAt(int mode, PointF point);
    // Marks the find list shown; the gadget group starts once the marked places have faded out.
    void StartGadgetListFade();
    // The gadget's three groups in the story's order, and none before the first and between the
    // first two.
    enum GadgetGroupIndex { kNoGadgetGroup = -1, kBlueRoomGroup = 0, kGreenRoomGroup = 1, kRedRoomGroup = 2 };
    static constexpr int kGadgetGroupCount = 3;
    // The green room's cells by "level_state": waiting for the gadget's sweep, collected with the
    // gadget lit again, and over once the tablet is handed over.
    static constexpr int kGreenCellsWaiting = 10;
    static constexpr int kGreenCellsCollecting = 11;
    static constexpr int kGreenCellsDone = 12;
    // The green room's cut-scene by "level_state": from the statue's lid opening to the lift rising
    // out of the basement (the lid closing and the gate's frame lighting come between, off the
    // count); the player has the room back once the lift has risen.
    static constexpr int kGreenSceneLidOpens = 16;
    static constexpr int kGreenSceneLiftRises = 32;
    static constexpr int kGreenSceneLidCloses = 2600;
    static constexpr int kGreenSceneGateLights = 2601;
    // The lift's cut-scene: the lift used after the green minigame, or back from the spiders', then
    // from the lift lighting up to the steps flying off; the flight gives the player control back.
    static constexpr int kLiftSceneLiftUsed = 34;
    static constexpr int kLiftSceneAfterSpiders = 362;
    static constexpr int kLiftSceneLiftLights = 37;
    static constexpr int kLiftSceneStepsFly = 43;
    // Which of the gadget's groups the story has reached.
    GadgetGroupIndex GadgetGroupNow();

    int m_boxTeleportStart = -1;
    int m_spheresTimer = -1;
    int m_sarcophagusTimer = -1;
    std::u16string m_statuetteName;
    // Places of the find list still fading out before a gadget group starts; -1 none.
    int m_gadgetListFading = -1;
};
