#pragma once

#include "game/levels/LevelFamily.h"
#include "game/levels/level07/HutDiaryViewer.h"
#include "game/levels/level07/HutRingLock.h"
#include "game/scene/LevelSaveFields.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// The hut (scene 10): the living room, the wardrobe with its bookshelf, the cellar with the
// basket, the chest and the safe's ring lock, and the diary found in the chest. Its stage is
// the mode: 0 comics, 1 room, 2 ring lock, 3 diary viewer.
// Bodies: Level07Scene.cpp (building, frame, drawing, input), HutRingLock.cpp,
// HutDiaryViewer.cpp, Level07Story.cpp (screens, dialogues, items, hints), Level07Contacts.cpp
// (uses, scripted actions, bookshelf), Level07State.cpp (saving).
class CLevel07_Hizhina : public CLevelScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/level07_init_params.xml";
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "hut";
    static constexpr int kModeComics = 0;
    static constexpr int kModeRoom = 1;
    static constexpr int kModeRingLock = 2;
    static constexpr int kModeViewer = 3;
    // The start value that opens the ring lock.
    static constexpr int kStartRingLock = 666;
    // What the camp reads when the hut hands over.
    static constexpr int kCampStartValue = 1;

    CLevel07_Hizhina();
    ~CLevel07_Hizhina() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    void SetSceneLocked(bool locked) override;
    int SkipMinigame(float amount) override;
    void ShowMinigameHelp() override;

    void DrawOverBackground(const SpriteHolder& holder) override;
    void DrawBeforeScreen(const SpriteHolder& holder) override;
    bool CanInteractNow(int* cursorKind) override;
    bool CanOpenInGameMenu(bool interactionAllowed) override;

    // Story (Level07Story.cpp).
    void OnDialogStart(const std::u16string& dialogId) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;
    void OnCollectAllEnd() override;
    void BeginGroupMode() override;
    void EndGroupMode(bool clearFilter) override;
    GroupTask GetGroupTaskByEvents() override;
    void StartGroupTask() override;
    bool IsLeaveScreenBlocked(CGameScreen* target) override;
    bool SaveLevelState(TiXmlElement* element) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    void PlayTakeSound(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void DrawOverScreen(const SpriteHolder& holder) override;
    int OnTakenItemFlight(TakenItemEntry* entry) override;
    bool ShowNeedItemFeedback(const std::u16string* contactId) override;

    // Contact objects (Level07Contacts.cpp).
    void OnContactObjectUsed(const std::u16string* contactId, bool noUsesLeft) override;
    void OnItemUsed(const std::u16string* contactId, bool noUsesLeft, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;

    // The saved values in their order through the game scene's save queue, and back; reading
    // checks the restored indexes.
    void WriteSavedValues();
    void ReadSavedValues(LevelSaveReader& read);
    // The queue's rows, in the order written and read; the lock's rows clear lock when one is not
    // taken.
    LevelSaveFields SaveFields(bool& lock);

    // ---- For the tests ----
    int GetMode() const { return m_stage; }
    HutRingLock& GetRingLock() { return m_lock; }
    HutDiaryViewer& GetViewer() { return m_viewer; }
    int GetComicsStep() const { return m_comicsStep; }
    int GetScenarioStep() const { return m_scenarioStep; }
    int GetDiaryItemStep() const { return m_diaryItemStep; }
    int GetBooksStartRequest() const { return m_booksStartRequest; }
    bool IsSafeCueSuppressed() const { return m_safeCueSuppressed; }
    int GetSnakeState() const { return m_snakeState; }
    int GetAcidStep() const { return m_acidStep; }
    int GetActionSubStep() const { return m_actionSubStep; }
    int GetCellarSteam() const { return m_cellarSteam; }
    int GetRoomSteam() const { return m_roomSteam; }
    // The time of the frame the level last ran.
    std::uint32_t GetFrameTime() const { return m_frameTime; }

private:
    std::optional<int> TakePressBeforeLayers(int x, int y, int keys) override;
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    friend class HutRingLock;
    friend class HutDiaryViewer;

    void ClickContact(const char16_t* id);
    int ContactObject(std::u16string_view id);
    void SetContactVisible(const char16_t* id, bool visible);
    void EnterAgain(int fade);
    void HandOverToCamp();

    void CreateSteam();
    void SetStartStates();
    void OpenStartMode();
    void UpdateSnake(std::uint32_t now);
    void UpdateLamps(std::uint32_t now);
    void RestartSnake();
    void LeaveRingLockByScreenChange();

    // Bookshelf (Level07Contacts.cpp).
    bool IsBookshelfSolved();
    int CountBooksOut();
    void ResetBookshelf();
    int SkipBookshelf();
    bool UpdateAcid(std::uint32_t now);
    bool UpdateKnight(std::uint32_t now);
    bool UpdateTypewriter(std::uint32_t now);
    bool UpdateFirewood(std::uint32_t now);

    int m_comicsStep = 0;
    HutRingLock m_lock{*this};
    bool m_ambientStarted = false;
    bool m_safeCueSuppressed = false;
    int m_scenarioStep = 0;
    int m_booksStartRequest = 0;
    int m_diaryItemStep = 0;
    int m_cellarSteam = -1;
    int m_roomSteam = -1;
    bool m_reservedByte = false;
    HutDiaryViewer m_viewer{*this};
    int m_flickerStart = -1;
    int m_actionStart = -1;
    int m_actionSubStep = 0;
    int m_acidStep = 0;
    int m_snakeState = 0;
    int m_snakeTimer = -1;

    std::uint32_t m_frameTime = 0;
};
