#pragma once

#include "engine/scene/Tween.h"
#include "game/scene/LevelScene.h"
#include "game/story/FirstTitle.h"
#include "game/temple/level/TempleEffects.h"
#include "game/temple/level/TempleTeleport.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ParticleSystem2d;
class TiXmlElement;

// The temple (scene 16), where the game ends: five rooms ("id_room" .. "id_room5"), five room
// minigames it owns, its particle effects and the closing title. Its mode decides what is drawn,
// updated and given the input.
// Bodies: Level10TempleScene.cpp (building, the set-up, cues), Level10TempleFrame.cpp (frame,
// drawing, input), Level10TempleHooks.cpp (events, launchers, screen hooks, panel hooks).
class CLevel10_Temple : public CLevelScene {
public:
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
    // Ctrl with the left button, exactly.
    static constexpr int kCtrlLeftPress = 9;
    // The last minigame reports its solve with this code; the other four with kMinigameFinished.
    static constexpr int kLastMinigameSolved = 1;

    CLevel10_Temple();
    ~CLevel10_Temple() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown(int x, int y, int keys) override;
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
    virtual void RunFirstRoomWatchers(std::uint32_t) {}
    virtual void RunLevelStateBranch(int, std::uint32_t) {}
    virtual void RunRedRoomWatchers(std::uint32_t) {}
    virtual void RunRoomSteps(std::uint32_t) {}

    // The fifth room's parts that the rooms fill in.
    virtual void CancelStatuetteDrag(int, int, int) {}
    virtual void MoveDraggedStatuette(int, int, int) {}
    virtual void EnterFifthRoom() {}
    virtual void CheckFifthRoomExit() {}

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
    bool IsCurrentScreen(std::u16string_view id) const;
    void PlayCue(const char16_t* cue, bool fade = false);
    void StopCue(const char16_t* cue, bool fade = false);
    void Dialog(const char16_t* id);
    void TakeControl();
    void GiveControlBack();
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
    void RestoreReturnState();
    void RegisterCues();

    // Frame (Level10TempleFrame.cpp).
    void UpdateByMode(std::uint32_t now);
    void UpdateEffects(std::uint32_t now);
    void RunLevelStateChain(std::uint32_t now);
    int RoomPress(int x, int y, int keys);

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
    std::array<CSphereSwirl, 3> m_sphereSwirls;
    std::array<PointF, 5> m_statuetteHomePositions{};
    std::array<int, 5> m_hintSparkles{-1, -1, -1, -1, -1};
};
