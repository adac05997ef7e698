#pragma once

#include "game/levels/level00/TutorialScene.h"
#include "game/scene/LevelSaveFields.h"
#include "game/scene/LevelScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class LevelSaveReader;
class TiXmlElement;

// The excavation prologue (scene 12): the policeman, the backpack and the transmitter, the
// tutorial the level drives, and at the end the storm and the time portal that lead on to the
// lock room. Its stage 1 is the comics stage: the start comics, or the teleport comics.
// Bodies: Level00Scene.cpp (building, frame, drawing, input, the story, the portal),
// Level00Services.cpp (screens, cursor and use hints), Level00State.cpp (saving).
class CLevel00_Raskopki21 : public CLevelScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/level00_init_params.xml";
    static constexpr const char* kSaveName = "prologue";
    static constexpr int kRoomStage = 0;
    static constexpr int kComicsStage = 1;
    // Which comics the comics stage plays.
    static constexpr int kComicsStart = 0;
    static constexpr int kComicsTeleport = 1;
    // The start marker.
    static constexpr int kMarkerIdle = -1;
    static constexpr int kMarkerStartDialogue = 0;
    static constexpr int kMarkerTeleported = 1;
    static constexpr int kMarkerAfterFadeIn = 8821;
    // The fade to the teleport comics.
    static constexpr int kFadeToBlack = 1;
    static constexpr int kFadeDone = 4;
    // Portal phases, in their order.
    static constexpr int kPortalSparks = 1;
    static constexpr int kPortalWaitDialogue = 2265;
    static constexpr int kPortalBars = 2266;
    static constexpr int kPortalFlashStart = 2;
    static constexpr int kPortalFlash = 3;
    static constexpr int kPortalClipStart = 6;
    static constexpr int kPortalClip = 7;
    static constexpr int kPortalClipEnding = 8;
    static constexpr int kPortalClipEnded = 9;
    static constexpr int kPortalLeaving = 10;
    // The tutorial's steps that wait in the word hint's choice (a find, an inventory item).
    static constexpr int kTutorialStepChooseFind = 5;
    static constexpr int kTutorialStepChooseItem = 11;
    // The word hint recharges three times as fast while the tutorial runs.
    static constexpr float kTutorialHintSpeed = 3.0f;
    static constexpr float kPlayHintSpeed = 1.0f;

    CLevel00_Raskopki21();
    ~CLevel00_Raskopki21() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;

    void OnInGameMenuToggle(bool opened) override;
    bool CanOpenInGameMenu(bool interactionAllowed) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    // No group collection: a running one in a save is none of this level's.
    GroupTask GetGroupTaskByEvents() override { return GroupTask::kNone; }
    bool SaveLevelState(TiXmlElement* element) override;
    void PlayTakeSound(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void OnAllItemsCollected() override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;

    void OnDiaryButton(bool open) override;
    int OnFindEntryChosen(CScreenItem* item) override;
    int OnInventoryItemChosen(CScreenItem* item, PointF point) override;
    int RequestFindHint(int time) override;
    void OnCollectAllEnd() override;
    void OnInventoryButton() override;
    void OnItemPicked(CScreenItem* item) override;

    // The level's fields, for the tests.
    int GetComicsList() const { return m_comicsList; }
    int GetStartMarker() const { return m_startMarker; }
    int GetPortalPhase() const { return m_portalPhase; }
    int GetFadePhase() const { return m_fadePhase; }
    int GetCopPhase() const { return m_copPhase; }
    int GetArcPhase() const { return m_arcPhase; }
    int GetTransmitterFlown() const { return m_transmitterFlown; }
    int GetFlickerTick() const { return m_flickerTick; }
    int GetPhaseClock() const { return m_phaseClock; }
    bool IsClipShown() const { return m_clipShown; }
    int GetClip() const { return m_clip; }
    int GetSparks() const { return m_sparks; }
    int GetStars() const { return m_stars; }
    int GetWhiteScreen() const { return m_whiteScreen; }
    int GetBlackScreen() const { return m_blackScreen; }
    int GetTopBar() const { return m_topBar; }
    int GetBottomBar() const { return m_bottomBar; }
    const std::array<int, 3>& GetDarkPlaces() const { return m_darkPlaces; }
    int GetStartDialogueEnd() const { return m_startDialogueEnd; }
    CTutorialScene& GetTutorial() { return m_tutorial; }
    // The animation object of a contact object of the level, or -1.
    int Object(const char16_t* contactId);

private:
    std::optional<int> TakePressBeforeLayers(int x, int y, int keys) override;
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    bool IsPlaying(const char16_t* contactId);
    bool IsFading(const char16_t* contactId);
    void FadeObject(const char16_t* contactId, int alpha, int delayMs, int durationMs);
    void PlayObject(const char16_t* contactId, int animation, int loops);
    // Not interactive, the panel's buttons off but the main-menu button.
    void LockForScript();
    void StartWaterScene();
    void UpdatePoliceman();
    void UpdateWaterAndTransmitter();
    void UpdateAmbience(std::uint32_t now);
    void UpdateTeleportFade();
    void UpdateSparkFlicker(std::uint32_t now);
    void UpdatePortal(std::uint32_t now);
    void CreateClip();
    void DrawPortal(const SpriteHolder& holder);
    void AdvanceTutorialShown();

    // Saving (Level00State.cpp).
    LevelSaveFields SaveFields();
    void RestoreTutorial(LevelSaveReader& read, const char* saved);

    // Scene services the script uses, each in one place.
    void ShowCursor(bool shown);
    void SetContactObjectVisible(const char16_t* contactId, bool visible);
    void UseHeldItemOn(const char16_t* contactId);
    void ReEnterScreen();
    void ShowUseHint(int mode, PointF from, PointF to, const char16_t* itemId);

    CTutorialScene m_tutorial;

    int m_comicsList = kComicsStart;
    int m_clip = -1;
    bool m_clipShown = false;
    int m_arcTimer = -1;
    int m_arcPhase = 0;
    int m_blackScreen = -1;
    int m_fadePhase = 0;
    int m_topBar = -1;
    int m_bottomBar = -1;
    bool m_ambienceStarted = false;
    int m_birdClock = -1;
    int m_copPhase = 0;
    int m_spare1 = 0;
    int m_transmitterFlown = 0;
    int m_portalPhase = 0;
    int m_sparks = -1;
    int m_phaseClock = -1;
    int m_flickerTick = 0;
    int m_whiteScreen = -1;
    int m_stars = -1;
    int m_startDialogueEnd = -1;
    // A tutorial saved while its question was up asks it again once it has had its first frame.
    bool m_askTutorialAgain = false;
    std::array<int, 3> m_darkPlaces{-1, -1, -1};
    int m_startMarker = kMarkerIdle;
    // The next level was asked for (once: a refused request stays refused).
    bool m_wentOn = false;
};
