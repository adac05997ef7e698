#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/EventList.h"
#include "engine/data/EventSystem.h"
#include "engine/data/GameDialogSystem.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"
#include "game/frontend/InGameMenuScene.h"
#include "game/interface/DnevnikScene.h"
#include "game/interface/InterfacePanelScene.h"
#include "game/interface/MinigameHelpScene.h"
#include "game/scene/ChangeScreenArrow.h"
#include "game/scene/FindListRecord.h"
#include "game/scene/GameScreen.h"
#include "game/scene/Gudget.h"
#include "game/scene/LevelDescription.h"
#include "game/scene/LevelModelTypes.h"
#include "game/scene/LevelTitle.h"
#include "game/scene/ScreenStageTable.h"
#include "game/scene/TakenItemEntry.h"
#include "game/story/ComicsScene.h"
#include "game/story/QelDialogScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

// The hidden-object play every level shares. A level class derives from it and scripts its
// location through the hooks below; the game scene reads the level's files into screens, items
// and contact objects, and combines the scene aspects of a level (dialogue panel, interface
// panel, diary, comics, minigame panel) around one shared scene, one publisher and one listener.
//
// The aspects are virtual bases, so the most-derived class builds each once. Every scene slot
// that aspects share is overridden here and calls each aspect's body by qualified name.
//
// Bodies by concern: GameScene.cpp (construction, parameters, removal, the level model and its
// lookups), GameSceneInit.cpp (Init and the first screen), GameSceneFrame.cpp (per-frame work
// and input), GameSceneTitles.cpp (hover title, item title, captions), GameSceneHooks.cpp (the
// hooks' defaults), GameSceneTaking.cpp (taking and the taken-item queue), GameSceneFindList.cpp
// (the find list and found objects), GameSceneUse.cpp (uses and combining),
// GameSceneContactActions.cpp (actions and commands), GameSceneCollectAll.cpp (finished screens
// and the collect-all sweep).
class GameScene : public virtual event_system::IEventListener,
                  public virtual event_system::CEventPublisher,
                  public virtual EAbstractScene,
                  public virtual EQelDialogScene,
                  public virtual InterfacePanelScene,
                  public virtual DnevnikScene,
                  public virtual ObjectParamsLoader,
                  public virtual ComicsScene,
                  public virtual EMinigameHelpScene,
                  public ISavedGameScene,
                  public LevelModelOwner {
public:
    static constexpr std::u16string_view kPathFormat = u"data/scr_eng/%s";
    static constexpr std::u16string_view kInterfaceParamFile = u"interface_init_params.xml";
    static constexpr std::u16string_view kMinigameParamFile = u"minigamehelp_init_params.xml";
    static constexpr std::string_view kCommonDialogsFile = "common_dialogs.xml";
    static constexpr std::u16string_view kBlackOverlayFile = u"levels/level02/room/black.xml";
    static constexpr std::u16string_view kTitleBackFile = u"interface1/item_title_back.xml";
    static constexpr std::u16string_view kGroupPanelFile = u"interface1/paper_for_beer_cup.xml";
    static constexpr std::u16string_view kTitleFontFile = u"myriadpro_cond_19_1.xml";
    static constexpr std::u16string_view kHoverFontFile = u"myriadpro_cond_20_hge.fnt";
    static constexpr std::u16string_view kCounterFontFile = u"MyriadProCond25.fnt";
    static constexpr std::u16string_view kHintParticlesFile = u"particles/hint.xml";
    static constexpr std::u16string_view kContactLightFile = u"particles/light_co.xml";
    static constexpr std::u16string_view kNoneId = u"none";
    static constexpr std::u16string_view kUnknownScreen = u"unknown";
    static constexpr int kHintParticleCount = 10;
    static constexpr int kDefaultFindingTime = 500;

    // The level-wide cues, registered by Init in this order.
    static constexpr std::u16string_view kCuePenalty = u"наказание за беспорядочные клики";
    static constexpr std::u16string_view kCuePaperParticles = u"частицы на бумажке разлетаются";
    static constexpr std::u16string_view kCueWrongUse = u"неправильно применяем предмет";
    static constexpr std::u16string_view kCueKeyItemMain = u"сбор кей-итема ключевого";
    static constexpr std::u16string_view kCueTakeItem = u"сбор итема";
    static constexpr std::u16string_view kCueTakeKeyItem = u"сбор кей-итема";
    static constexpr std::u16string_view kCueKeyItemInInventory = u"сбор кей-итема в инвентаре";
    static constexpr std::u16string_view kCueNewTask = u"появление новой записи в тасклисте";
    static constexpr std::u16string_view kCueDiary = u"открытие/закрытие дневника";
    static constexpr std::u16string_view kCueHint = u"использование хинта";
    static constexpr std::u16string_view kCueNeedItem = u"клик на объект, куда надо применить предмет";
    static constexpr std::u16string_view kCuePaperItem = u"когда берем что-то бумажное";

    GameScene();
    ~GameScene() override;

    // ---- Loading (GameScene.cpp, GameSceneInit.cpp) ----
    // Every parameter file any aspect loads arrives here: the four finding keys are the scene's,
    // then each entry goes to the diary, the panel and the dialogue panel; the dialogue panel's
    // answer is returned.
    bool ReadInitParam(const std::string& name, const std::string& value, const std::string& extra);
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    // A level's Init calls this first with its parameter file: the name is kept and Init runs.
    bool LoadDialogResources(std::u16string_view paramFileName) override;
    // Builds the whole level; false at the first step that fails, with one warning. What was
    // built stays until the scene goes.
    bool Init() override;
    // The step at which Init failed last; 0 when it has not failed.
    int GetFailedInitStep() const { return m_failedInitStep; }
    bool SetupFirstScreen();
    // Reads the level file into the model and hands its root to the aspects' readers.
    bool LoadLevelDescription(std::string_view fileName);
    bool CreateHoverTitleBack();
    bool SetupGroupMode();
    bool LoadHintEffects();
    // The screens' objects and the level's, then every aspect's and the shared table. Harmless
    // when repeated.
    void RemoveAllObjects(bool free) override;
    bool LoadGame(const TiXmlDocument* document) override;

    // ---- Frame and input (GameSceneFrame.cpp) ----
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnTimer(int index) override;
    void OnPause(bool paused) override;
    // Message 20, sent before Init, tells whether a saved game follows.
    int OnMessage(int message, int parameter) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    // Under the panel stands the heroine.
    void RenderUnder(const SpriteHolder& holder) override;
    void OnSpareButton() override;
    void SetSceneLocked(bool locked) override;
    void OnUnreadPages() override;
    bool IsDiaryHighlighted() override;
    void RenderOverlay(const SpriteHolder& holder) override;
    void OnComicsStart(std::u16string id) override;
    // The minigame panel's per-frame hook runs the diary.
    void UpdateMinigame(std::uint32_t now) override;

    // ---- The level model ----
    EAbstractScene& GetModelScene() override { return *this; }
    const NamedEventStore* GetModelEventStore() override { return &GetLevelEventStore(); }
    int GetModelScreenStage() override { return GetScreenStage(); }

    EGameDialogSystem& GetEventStore() { return GetLevelEventStore(); }
    const LevelModel& GetLevelModel() const { return m_level; }
    LevelModel& GetLevelModel() { return m_level; }
    CGameScreen* GetRootScreen() const { return m_rootScreen; }
    CGameScreen* GetCurrentScreen() const { return m_currentScreen; }
    // Null when there is no current screen.
    const std::u16string* GetCurrentScreenId() const { return m_currentScreen ? &m_currentScreen->id : nullptr; }
    int GetCurrentScreenIndex() const { return m_currentScreenIndex; }
    const CSubScreen* GetRootLink() const { return m_rootLink.get(); }
    // The screen whose items make the find list: "unknown" outside collect mode, else the
    // current (or named) screen or the collect screen it names as its parent.
    void GetCollectScreenId(std::u16string& id, const std::u16string* screenId) const;
    // The collect screen's stage: 0 its find list runs, 1 it is done.
    int GetScreenStage() const;
    ScreenStageTable& GetScreenStageTable() { return m_stageTable; }
    // The sparkle regions of the screen and of every screen below it, for an empty hand.
    void RebuildLightRegionsTree(CGameScreen* screen);
    // Every animation object of the screen waits afresh, with a new interval for timer objects.
    void ResetScreenAnimations(CGameScreen* screen);

    // ---- Lookups over the level ----
    // The tree's top screen when its id matches, else its sub-screens depth first.
    static CGameScreen* FindScreen(std::u16string_view id, CGameScreen* tree);
    // Kind 0 find items, 1 key items, -1 any. Recipe results first (unless skipped), then every
    // top-level screen in file order; each item before its sub-items, each screen before the
    // screens below it. The first match wins.
    CScreenItem* FindItemById(const char16_t* id, int kind, bool skipOutputs);
    CScreenItem* FindItem(std::u16string_view id, int kind, bool skipOutputs);
    static CScreenItem* FindItemOnScreen(CGameScreen* screen, std::u16string_view id, int kind);
    static CScreenItem* FindItemInTree(CScreenItem* item, std::u16string_view id, int kind);
    // The screen's contact objects in order, then its sub-screens depth first; the root screen
    // for null.
    CContactObject* FindContactObjectById(std::u16string id, CGameScreen* screen);
    CContactObject* FindContactObject(std::u16string_view id, CGameScreen* screen);
    // The contact object's animation object; -1 without such an object or without a root screen.
    int GetContactObjectAniId(std::u16string id, CGameScreen* screen);
    int FindObjectByName(std::u16string id, CGameScreen* screen) {
        return GetContactObjectAniId(std::move(id), screen);
    }
    CGameAnimationObject* FindAnimationObject(std::u16string_view id, CGameScreen* screen);

    // ---- Level state ----
    // Whether a saved game is applied right after Init (message 20).
    bool IsIntroSuppressed() const { return m_introSuppressed; }
    bool IsInteractive() const { return m_interactive; }
    void SetInteractive(bool interactive) { m_interactive = interactive; }
    // Not while the scene is not interactive; with the cursor hidden the level, then the gadget,
    // decide.
    bool IsInteractionAllowed();
    bool IsGroupModeActive() const { return !m_groupItemIds.empty(); }
    int GetGroupState() const { return m_groupState; }
    // The shared item particles ("particles/ps_item.xml") and the focus sparkle
    // ("particles/object_focus.xml").
    int GetItemParticlesId() const { return m_itemEffect; }
    int GetFocusParticlesId() const { return m_focusEffect; }
    int GetObjectEffectId() const { return m_objectEffect; }
    int GetContactLightId() const { return m_contactLight; }
    int GetHintParticlesId(int index) const;
    int GetItemTrailId(int index) const;
    int GetBlackOverlay() const { return m_blackOverlay; }
    int GetGroupPanel() const { return m_groupPanel; }
    SoundCueTable& GetLevelCues() { return m_levelCues; }
    CLevelTitle& GetLevelTitle() { return m_levelTitle; }
    CInGameMenuScene& GetInGameMenu() { return m_inGameMenu; }
    CChangeScreenArrow& GetChangeScreenArrow() { return m_arrow; }
    CGudget& GetGudget() { return m_gudget; }
    EFont& GetTitleFont() { return m_titleFont; }
    EFont& GetHoverFont() { return m_hoverFont; }
    EFont& GetCounterFont() { return m_counterFont; }
    const std::u16string& GetParamFileName() const { return m_paramFileName; }
    const std::string& GetLevelFileName() const { return m_levelFileName; }
    int GetTimeOpenPanel() const { return m_timeOpenPanel; }
    // The find time of a found object's display.
    int GetTimeShowFinding() const { return m_timeShowFinding; }
    int GetTimeHideFinding() const { return m_timeHideFinding; }
    // The game time of the latest update; -1 before the first.
    int GetLastUpdate() const { return m_lastUpdate; }

    // ---- Hover title, item title and captions (GameSceneTitles.cpp) ----
    void SetHoverTitle(const std::u16string& title);
    void SetHoverTitleText(const char16_t* title);
    void ClearHoverTitle();
    void UpdateHoverTitle(std::uint32_t now);
    void SetTitleOffsetForCursor(int cursorShape);
    void DrawCursorItem(const SpriteHolder& holder, int x, int y, bool force);
    void DrawPanelItemTitle(const SpriteHolder& holder);
    void DrawScreenTexts(const SpriteHolder& holder, const std::vector<std::unique_ptr<ScreenText>>* texts);
    const std::u16string& GetHoverTitle() const { return m_hoverTitle; }
    bool IsHoverTitleShown() const { return m_hoverShown; }
    bool IsHoverTitleReady() const { return m_hoverReady; }
    float GetHoverTitleWidth() const { return m_hoverWidth; }
    PointF GetHoverTitleOffset() const { return m_hoverOffset; }
    int GetTitleBack() const { return m_titleBack; }

    // ---- Hooks for level classes, in their binding order (GameSceneHooks.cpp) ----
    virtual void OnInGameMenuToggle(bool opened);
    virtual float GetGroupItemPulse(float t);
    virtual void SpareHook2(int value);
    virtual void BeginGroupMode();
    virtual void EndGroupMode(bool clearFilter);
    virtual bool CanFinishGroupMode();
    virtual void OnItemParticleFlightEnd();
    // True blocks leaving towards the screen.
    virtual bool IsLeaveScreenBlocked(CGameScreen* target);
    virtual bool AllowInteraction(bool cursorVisible);
    virtual bool CanShowPauseMenu();
    virtual bool CanOpenInGameMenu(bool interactionAllowed);
    // Null: the current profile's save file.
    virtual bool SaveGame(const std::u16string* fileName, int mode);
    virtual bool ReadSaveHeader(const std::u16string* fileName, TiXmlDocument* document, int* levelNumber, int mode);
    virtual bool LoadLevelState(const TiXmlElement* element);
    virtual bool SaveLevelState(TiXmlElement* element);
    virtual void MoveItemToDiary(CScreenItem* item, bool lightDiaryButtons);
    virtual bool SpareHook16(int a, int b, int c, int d);
    virtual int OnTakenItemStored(CScreenItem* item);
    virtual int OnTakenItemArrived(CScreenItem* item);
    virtual bool UseShortTakeTime(CScreenItem* item);
    virtual void PlayTakeSound(CScreenItem* item);
    virtual void OnItemCollected(CScreenItem* item, bool rebuildFindList);
    virtual void ShowItemDialog(CScreenItem* item);
    // start holds the screen centre; true when the level moved it.
    virtual bool GetItemFlightStart(CScreenItem* item, PointF& start);
    virtual bool CanEnterScreen(const std::u16string* screenId);
    virtual void OnScreenItemsCollected(std::u16string screenId);
    virtual int ShowLevelHint(CScreenItem* item);
    virtual int ShowLevelItemHint(CScreenItem* item);
    virtual int ShowLevelUseHint(CScreenItem** item);
    virtual bool GetGroupModeHint(CScreenItem** item, PointF* point);
    virtual void AdjustItemFlightTarget(const std::u16string* itemId, PointF& target);
    virtual void OnDrawHeldItem(CScreenItem* held, PointF& point);
    virtual bool KeepHoverTitle();
    virtual void OnScreenEntered(const std::u16string* screenId);
    virtual void OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade);
    virtual void OnScreenShown(const std::u16string* screenId);
    virtual void DrawOverBackground(const SpriteHolder& holder);
    virtual bool IsItemDrawn(CScreenItem* item);
    virtual void DrawBeforeScreen(const SpriteHolder& holder);
    virtual void OnBeforeDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId);
    virtual void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId);
    virtual void DrawBeforeDialog(const SpriteHolder& holder);
    virtual void DrawOverScreen(const SpriteHolder& holder);
    virtual void DrawBeforePanel(const SpriteHolder& holder);
    virtual void DrawOverPanel(const SpriteHolder& holder);
    virtual void DrawBeforeGudget(const SpriteHolder& holder);
    virtual void SpareHook46(TakenItemEntry* entry, int stage);
    virtual void OnAllItemsCollected();
    virtual bool CanGiveGroupFinalItem();
    virtual void PlayPanelReaction();
    // itemId is "none" for an empty hand.
    virtual void OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId);
    virtual void OnGudgetValue(int value);
    virtual void OnContactObjectUsed(const std::u16string* contactId, bool fromClick);
    // before: the values the use's events had before the use was applied.
    virtual void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before);
    virtual void OnContactObjectActionDone(const std::u16string* contactId);
    virtual void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId);
    // False holds the running action.
    virtual bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId);
    virtual void OnContactObjectAnimation(const std::u16string* contactId, int animation);
    virtual bool KeepMinigameOnScreen(std::u16string screenId);
    virtual int OnTakenItemFlight(TakenItemEntry* entry);
    virtual int OnFoundItemShown(CScreenItem* item);
    virtual void OnFoundItemProgress(CScreenItem* item, float progress);
    // With a cursor kind (once a frame) the level may change it; without (hover, click) it only
    // answers.
    virtual bool CanInteractNow(int* cursorKind);
    virtual bool OnFindListPanelChanged();
    virtual bool SkipFindListItem(CScreenItem* item, int pass);
    virtual bool CanFollowArrow(CGameScreen* target);
    virtual bool KeepFindListAfterAction(const std::u16string* contactId);
    virtual bool RestoreCursorAfterAction(const std::u16string* contactId);
    virtual bool ShowNeedItemFeedback(const std::u16string* contactId);
    virtual void OnGudgetTarget(bool found, int value, CScreenItem* item);

    // ---- Default bodies that level overrides call as their base ----
    static constexpr int HookMinusOne(const auto&...) { return -1; }
    static constexpr int HookZero(const auto&...) { return 0; }
    static constexpr bool HookFalse(const auto&...) { return false; }
    static constexpr bool HookTrue(const auto&...) { return true; }
    static constexpr bool HookPassBool(bool value) { return value; }
    static void HookIgnoreName(std::u16string) {}

    // ---- Taking items (GameSceneTaking.cpp) ----
    static constexpr PointF kScreenCentre{512.0f, 384.0f};
    static constexpr PointF kInventoryButtonPlace{920.0f, 700.0f};
    static constexpr PointF kDiaryButtonPlace{988.0f, 714.0f};
    static constexpr PointF kOutsidePoint{-100.0f, -100.0f};
    static constexpr int kTakeSoundNormal = 0;
    static constexpr int kTakeSoundMain = 1; // 1 to 3 play the main key item's sound
    static constexpr int kTakeSoundSilent = 4;

    // Marks the item taken, applies its events, counts it and plays its sound; a key item joins
    // the taken-item queue. False without an item.
    bool TakeItem(int x, int y, CScreenItem* item, bool fromOutside);
    // The item of that id (recipe results first) at its own position; false when there is none.
    bool TakeItemById(std::u16string id, bool fromOutside);
    // Taken and finished at once: a key item lands in the inventory before this returns.
    void TakeItemInstantly(std::u16string id);
    // Taken, then every queue entry jumps to that stage.
    bool TakeItemByIdAtStage(std::u16string id, int stage);
    // A click's attempt on the current screen: 2 taken, 1 a locked item spoke, 0 nothing.
    int TryTakeItemAt(int x, int y);
    // The stage machine of the queue, once a frame.
    void UpdateTakenItems(std::uint32_t now);
    void UpdateFlyingItems(std::uint32_t now) { UpdateTakenItems(now); }
    // The item particle's timed straight flight, started by StartItemParticleFlight.
    void StartItemParticleFlight(PointF from, PointF to, int durationMs);
    void UpdateItemParticleFlight(std::uint32_t now);
    bool IsItemParticleFlying() const { return m_itemFlight.running; }
    // A second after a take, once the object effect has stopped, the item's take instructions
    // run. The hint effects' update calls this after updating the object effect.
    void UpdateTakeInstructionWait(std::uint32_t now);
    CScreenItem* GetTakeInstructionItem() const { return m_takeInstructionItem; }
    // Empties the queue; the removed entries' stages end where they are.
    void ClearTakenItems();
    const std::vector<std::unique_ptr<TakenItemEntry>>& GetTakenItems() const { return m_takenItems; }
    // The item's entry in the queue, or null.
    TakenItemEntry* FindTakenEntry(const CScreenItem* item) const;
    void CompleteCollectScreen(bool rebuild);
    void StartItemDialog(CScreenItem* item, int delay);
    void HighlightDiaryButtons();
    // The queue's key items past their first stage, and the found objects being shown, over
    // the panel; levels with their own frames call these too.
    void DrawTakenItems(const SpriteHolder& holder);
    void DrawTakenFindItems(const SpriteHolder& holder);
    void OnInventorySlideEnd(bool inventoryOpen) override;
    int GetCollectedItemCount() const { return m_collectedFindCount; }
    int GetCollectedKeyItemCount() const { return m_collectedKeyCount; }
    PointF GetTakePoint() const { return m_takePoint; }
    int GetTakeSoundMode() const { return m_takeSoundMode; }
    // The trail's or the flight's time of the latest key item, ms.
    int GetItemParticleTime() const { return m_itemParticleTime; }
    bool IsCompletionPending() const { return m_completionPending; }

    // ---- Find list (GameSceneFindList.cpp) ----
    static constexpr int kFindPlaces = 7;
    static constexpr std::u16string_view kAllItems = u"all_items";
    static constexpr std::u16string_view kGroupItemPrefix = u"mod_it";

    // The list for the current situation, handed to the panel; animate lets new entries fade in.
    bool RebuildFindList(bool animate);
    bool BuildFindRecords(CGameScreen* screen, std::vector<FindListRecord>& records, int kind, bool collect,
                          bool nested);
    void ApplyStageOrder(std::vector<FindListRecord>& records, std::vector<FindListSwap>& history,
                         const std::vector<std::u16string>& stage, bool replay);
    void RefillVisiblePlaces(std::vector<FindListRecord>& records, std::vector<FindListSwap>& history);
    // A waiting record (place 7 on) that can take place; -1 when none.
    int FindReplacementRecord(const std::vector<FindListRecord>& records, int place);
    void PushFindListToPanel(std::vector<FindListRecord>& records, const std::vector<std::u16string>& stage,
                             bool backup, bool check, bool animate);
    // The list at level start: every find item of the tree, not-active ones switched on and
    // locked. False without a screen.
    bool BuildFirstFindList(CGameScreen* screen, std::vector<FindListRecord>& records);
    // Null: no exclusions (with reset the panel forgets its finished screens). {"all_items"}:
    // becomes every find item of the tree, all excluded. Then the list is built afresh.
    void ResetFindList(std::vector<std::u16string>* ids, bool reset);
    // Only these ids may stand on the list; null or empty lifts the filter.
    void SetScreenFindFilter(const std::vector<std::u16string>* ids);
    // kind 0, 1 or -1 for any; locked == 1 locks. False for a null id or no such item.
    bool SetItemLocked(const char16_t* id, int kind, int locked);
    bool IsItemOnFindList(const std::vector<FindListRecord>& records, const CScreenItem* item) const;
    bool IsItemOnFindList(const CScreenItem* item) const { return IsItemOnFindList(m_findRecords, item); }
    // The found objects of the current screen, from their pulse to their place on the paper.
    void UpdateFoundItems(std::uint32_t now);
    // Sets the all-collected flag once every find and key item of the tree is collected.
    bool CheckAllCollected();
    bool IsAllItemsCollected() const { return m_allCollected; }
    int CountFindItemsTotal();
    int CountKeyItemsTotal();
    // The first id of the current stage among ids, else a random one.
    std::u16string PickStageItem(const std::vector<std::u16string>& ids);
    // Some contact object of the tree switches the item on through its uses.
    bool IsLockedItemUsable(CGameScreen* screen, const CScreenItem* item) const;
    void SetReserveDrawn(bool drawn) { m_reserveDrawn = drawn; }
    bool IsReserveDrawn() const { return m_reserveDrawn; }
    const std::vector<FindListRecord>& GetFindRecords() const { return m_findRecords; }
    const std::vector<std::u16string>& GetFindFilter() const { return m_findFilter; }
    const std::vector<std::u16string>& GetFindExclusions() const { return m_findExclusions; }
    const std::vector<FindListSwap>& GetSwapHistory() const { return m_swapHistory; }
    void ClearSwapHistory() { m_swapHistory.clear(); }
    // The stage that orders the list (the level's first; seven "random_object" without one).
    const std::vector<std::u16string>& GetCurrentFindStage() const;

    // ---- Using items on contact objects (GameSceneUse.cpp) ----
    static constexpr int kUseClick = -1;
    static constexpr int kUseEndOfAnimation = 0;
    static constexpr int kUseTermsHeld = 1;
    static constexpr int kUseApplied = 2;
    static constexpr std::u16string_view kEndAnimationEvent = u"end_animation";

    // Finds the use that takes itemId at the point (empty list: every contact object there;
    // otherwise only the listed ones, anywhere) and applies it. The list comes back holding the
    // follow-ups to run with the empty hand ("none" then in itemId). Flags: kUseTermsHeld,
    // kUseApplied, the heroine's reaction in bits 8 to 15.
    int UseAtPoint(int x, int y, CGameScreen* screen, std::u16string* itemId, std::vector<std::u16string>* contactIds,
                   bool* consumed, int mode, bool* staysInHand);
    // UseAtPoint again with what each pass returns until nothing follows. A contact object applies
    // at most once in one chain: one that is named again is left out with a warning, so uses
    // that name each other end. The flags of every pass or'ed.
    int RunUseChain(int x, int y, CGameScreen* screen, std::u16string itemId, std::vector<std::u16string> contactIds,
                    int mode, bool* consumed, bool* staysInHand);
    // The heroine's wrong-use gesture and the next of "id_dlg_wrong_use_item0".."5".
    void ShowWrongUseDialog();
    // "id_dlg_cannot_use_now" when some use of the item waits for terms that do not hold.
    bool ExplainNoHint(CScreenItem* item);
    bool CanUseFindEntry(CScreenItem* item) override { return ExplainNoHint(item); }
    void OnHintChoiceFailed() override { ShowWrongUseDialog(); }
    // The item of the use being applied; "none" outside a use.
    std::u16string GetUsedItemId() const { return m_usedItemId; }
    const std::u16string& GetLastHitContactId() const { return m_lastHitContactId; }
    int GetWrongUseCounter() const { return m_wrongUseCounter; }
    // A click that changed the find list while a contact object was busy: the strip closes when
    // the action ends.
    void SetCloseInventoryAfterAction(bool close) { m_closeInventoryAfterAction = close; }
    bool GetCloseInventoryAfterAction() const { return m_closeInventoryAfterAction; }

    // ---- Combining (GameSceneUse.cpp) ----
    // a is held, b clicked; with apply the recipe is built and out becomes its result.
    bool CombineItems(CScreenItem* a, CScreenItem* b, CScreenItem** out, bool apply);
    bool TryCombineItems(CScreenItem* held, CScreenItem* other) override;
    bool IsRecipeIngredient(std::u16string_view id) const;
    // Of the first unbuilt recipe that has the id: its mode and the recipe's ingredient count + 1.
    bool GetIngredientInfo(std::u16string_view id, int* mode, int* count) const;
    // The group row is always empty here, so only a recipe without ingredients completes.
    bool TryCompleteRecipe(CScreenItem* a, CScreenItem* b) override;
    CScreenItem* CompleteGroupRowRecipe();

    // ---- Contact-object actions and commands (GameSceneContactActions.cpp) ----
    static constexpr int kCommandAnimation = 0;
    static constexpr int kCommandUseRegion = 1;
    static constexpr int kCommandFocusAnimation = 2;
    static constexpr int kCommandFocusPosition = 3;
    static constexpr int kCommandVisible = 4;
    static constexpr int kCommandMove = 5;
    static constexpr int kCommandUseHeldItem = 6;
    static constexpr std::u16string_view kOpenTaskerCommand = u"open_tasker";

    // The running actions of the current screen's contact objects, once a frame.
    void UpdateContactObjectActions(std::uint32_t now);
    // After an action's animation has stopped: the object's end-of-animation uses, then its
    // empty-hand uses.
    void RunFollowUpUses(CContactObject* contact);
    // Commands 0, 2, 4, 5 and 6 on the contact object of that id (root tree); always false.
    // Commands 1 and 3 carry a rectangle or a point: their forms are below.
    bool ExecuteContactObjectCommand(const char16_t* id, int command, int a, int b);
    // Command 1: the use's regions become that one rectangle.
    bool ExecuteContactObjectCommand(const char16_t* id, int command, int useIndex, const LevelRect* region);
    // Command 3: the focus image moves to the point.
    bool ExecuteContactObjectCommand(const char16_t* id, int command, const PointF* point);
    bool SendContactObjectCommand(std::u16string id, int command, int a, int b) {
        return ExecuteContactObjectCommand(id.c_str(), command, a, b);
    }
    bool SendContactObjectCommand(std::u16string id, int command, int useIndex, const LevelRect* region) {
        return ExecuteContactObjectCommand(id.c_str(), command, useIndex, region);
    }
    bool SendContactObjectCommand(std::u16string id, int command, const PointF* point) {
        return ExecuteContactObjectCommand(id.c_str(), command, point);
    }
    // loops: the low 16 bits of a (0 and a == -1 endless); a above 0xffff holds the last frame.
    bool PlayAnimationObject(const char16_t* id, const void* mustBeNull, int animation, int a);
    // Query 0 the animation index, 1 whether it plays; -1 otherwise.
    int GetAnimationObjectState(const char16_t* id, int query);
    // The item's take instructions, each naming a contact object, through the use chain.
    void RunTakeInstructions(CScreenItem* item);
    void ClearPendingUses();

    // ---- Finished screens and the collect-all sweep (GameSceneCollectAll.cpp) ----
    int MarkScreenAllTaken(const std::u16string& screenId) override;
    void OnCollectAllStart() override;
    void OnCollectAllEnd() override;
    bool IsCollectAllReported() const { return m_collectAllReported; }
    bool GetOpenInventoryAfterSweep() const { return m_openInventoryAfterSweep; }

protected:
    // Init's failure: one warning naming the step and the file, unless the failing part has
    // already said why since `warningsBefore`.
    bool InitFailed(int step, const char* what, std::u16string_view file, int warningsBefore);

    int m_failedInitStep = 0;
    LevelModel m_level;
    ScreenStageTable m_stageTable;
    CGudget m_gudget;
    int m_lastUpdate = -1;
    std::u16string m_paramFileName;
    bool m_interactive = true;
    bool m_cursorVisible = true;
    SoundCueTable m_levelCues;
    CLevelTitle m_levelTitle;
    CInGameMenuScene m_inGameMenu;
    EFont m_titleFont;
    EFont m_hoverFont;
    std::string m_levelFileName;
    CChangeScreenArrow m_arrow;
    int m_currentScreenIndex = -1;
    CGameScreen* m_currentScreen = nullptr;
    std::unique_ptr<CSubScreen> m_rootLink;
    CGameScreen* m_rootScreen = nullptr;
    bool m_introSuppressed = false;

    // Group collection.
    std::vector<std::u16string> m_groupItemIds;
    int m_groupState = -1;
    int m_groupPanel = -1;
    EFont m_counterFont;

    // Effects and hints.
    std::array<int, kHintParticleCount> m_hintParticles;
    std::array<int, kHintParticleCount> m_itemTrails;
    int m_objectEffect = -1;
    int m_itemEffect = -1;
    int m_focusEffect = -1;
    int m_contactLight = -1;

    // Finding times, ms.
    int m_timeOpenPanel = kDefaultFindingTime;
    int m_timeShowFinding = kDefaultFindingTime;
    int m_timeHideFinding = kDefaultFindingTime;

    // Hover title.
    int m_titleBack = -1;
    std::u16string m_hoverTitle;
    bool m_hoverShown = false;
    bool m_hoverReady = false;
    int m_hoverStart = -1;
    float m_hoverWidth = 0.0f;
    PointF m_hoverOffset;

    int m_blackOverlay = -1;
    // One-shot scene timers: the random-click penalty and its grace, then the three steps of a
    // faded screen change.
    int m_penaltyTimer = -1;
    int m_graceTimer = -1;
    std::array<int, 3> m_fadeTimers{-1, -1, -1};

    // ---- Taking items ----
    // A found object's way from its spot to its place on the paper.
    struct FoundItemFlight {
        CScreenItem* item = nullptr;
        PointF origin;
        PointF target;
    };
    struct ItemParticleFlight {
        PointF from;
        PointF to;
        int start = -1;
        int duration = 0;
        bool running = false;
    };
    // The stage work of one entry; the entry may leave the queue (it is then retired, not freed).
    void StepTakenItem(TakenItemEntry& entry, std::uint32_t now);
    void StepTrail(TakenItemEntry& entry, std::uint32_t now, bool first);
    void StepShow(TakenItemEntry& entry, std::uint32_t now, bool first);
    void StepShrink(TakenItemEntry& entry, std::uint32_t now, bool first);
    void StepFlight(TakenItemEntry& entry, std::uint32_t now, bool first);
    void BeginFlight(TakenItemEntry& entry);
    // The end of a key item's way: into the inventory, its contact objects loaded, the hooks.
    void FinishTakenItem(TakenItemEntry& entry);
    void RetireTakenEntry(const TakenItemEntry* entry);
    bool IsQueued(const TakenItemEntry* entry) const;
    // The item particle placed between two points with its wobble.
    void PlaceItemParticle(PointF from, PointF to, float progress, std::uint32_t now);
    // One of the level's result items; IsResultItem also asks for its collect screen.
    bool IsLevelResultItem(const CScreenItem* item) const;
    bool IsResultItem(const CScreenItem* item) const;
    bool IsGroupFinalItem(const CScreenItem* item) const;
    void RefreshDiaryTasks();
    FoundItemFlight& FoundFlightOf(CScreenItem* item);

    std::vector<std::unique_ptr<TakenItemEntry>> m_takenItems;
    // Entries that left the queue while an update or a hook could still hold them.
    std::vector<std::unique_ptr<TakenItemEntry>> m_retiredTakenItems;
    int m_takenUpdateDepth = 0;
    int m_collectedFindCount = 0;
    int m_collectedKeyCount = 0;
    PointF m_takePoint;
    int m_takeSoundMode = kTakeSoundNormal;
    int m_itemParticleTime = 1000;
    ItemParticleFlight m_itemFlight;
    CScreenItem* m_takeInstructionItem = nullptr;
    int m_takeInstructionWait = -1;
    bool m_completionPending = false;
    std::vector<FoundItemFlight> m_foundFlights;
    // Group collection fields that taking and the find list read; the group mode sets them.
    std::u16string m_groupFinalItemId;
    int m_groupObject = -1;
    bool m_groupFollowPanel = false;
    bool m_groupItemArrived = false;
    int m_groupPendingIndex = -1;
    bool m_groupFinalPending = false;
    CScreenItem* m_gudgetTargetItem = nullptr;

    // ---- Find list ----
    // Not excluded, or in the filter while there is one.
    bool PassesFindFilter(const CScreenItem& item) const;
    void StepFoundShow(CScreenItem& item, std::uint32_t now);
    void StepFoundFlight(CScreenItem& item, std::uint32_t now);
    // Items of that kind on the screen (its own only when asked) and every screen below it.
    int CountTreeItems(CGameScreen* screen, int kind, bool withGroupItems, bool ownItems) const;
    // The root screen's own items count while its collect screen is the current one.
    bool RootItemsCount() const;

    std::vector<FindListRecord> m_findRecords;
    std::vector<std::u16string> m_findFilter;
    std::vector<std::u16string> m_findExclusions;
    std::vector<FindListSwap> m_swapHistory;
    bool m_reserveDrawn = false;
    bool m_allCollected = false;
    bool m_collectAllReported = false;
    bool m_openInventoryAfterSweep = false;

    // ---- Using items ----
    // Applies one use of a contact object; part of UseAtPoint.
    void ApplyUse(CContactObject& contact, int useIndex, CGameScreen* screen, std::u16string* itemId, bool click,
                  std::vector<std::u16string>& followUps, int& flags, bool* consumed, bool* staysInHand);
    bool ExplainNoHintOn(CGameScreen* screen, const CScreenItem& item);
    std::u16string m_usedItemId{kNoneId};
    std::u16string m_lastHitContactId;
    int m_wrongUseCounter = 0;
    bool m_closeInventoryAfterAction = false;
    // The contact objects the latest UseAtPoint applied a use of.
    std::vector<std::u16string> m_appliedContacts;

    // ---- Contact-object actions ----
    void StepDelayedAnimation(CContactObject& contact, std::uint32_t now);
    void StepMove(CContactObject& contact, std::uint32_t now);
    void EndHold(CContactObject& contact);
    void CloseInventoryAfterAction();
};

// Defaults of hooks that take one or two values and answer true or false.
constexpr bool AlwaysTrue(const auto&...) {
    return true;
}
constexpr bool FalseHook2(const auto&, const auto&) {
    return false;
}
