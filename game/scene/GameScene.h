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
#include <initializer_list>
#include <memory>
#include <optional>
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
// and input), GameSceneScreens.cpp (screen changes, arrows, screen animations),
// GameSceneMinigame.cpp (minigame mode, the aspects' small bridges), GameSceneTitles.cpp (hover
// title, item title, captions), GameSceneHooks.cpp (the hooks' defaults), GameSceneTaking.cpp
// (taking and the taken-item queue), GameSceneFindList.cpp (the find list and found objects),
// GameSceneUse.cpp (uses and combining), GameSceneContactActions.cpp (actions and commands),
// GameSceneCollectAll.cpp (finished screens and the collect-all sweep), GameSceneHints.cpp (hints
// and effects), GameSceneGroup.cpp (group collection and the gadget), GameScenePenalty.cpp (the
// random-click penalty).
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
    // When the player could leave through the menu: it is open, or the level would open it now
    // (what its timed save waits for).
    bool IsSaveAllowedNow() override;

    // ---- Frame and input (GameSceneFrame.cpp) ----
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    // Every level takes its presses here: the press goes to the topmost layer drawn under it
    // alone (GameScenePress.cpp); a level's own stage answers through OnStagePress.
    int OnLButtonDown(int x, int y, int keys) final;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnTimer(int index) override;
    void OnPause(bool paused) override;
    // Message 20, sent before Init, tells whether a saved game follows.
    int OnMessage(int message, int parameter) override;
    void OnBecameCurrent() override;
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
    // Whether the item with this id (any kind) is taken, on its way to the inventory or collected.
    bool IsItemPickedUp(const char16_t* id);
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

    // ---- Where a press goes (GameScenePress.cpp) ----
    // The layers of a level's frame, from the top, as the player sees them. A diary and a comics
    // are never open together. The back button (drawn over the room and over the puzzles) is a
    // layer of its own; the stage is what the level shows under everything else: its room, its
    // puzzle or a scene of its own.
    enum class PressLayer { kMenu, kDiary, kTitleCard, kComics, kSidePanel, kDialogue, kBackButton, kPanel, kStage };
    // The topmost layer that is drawn under the point and takes presses there.
    PressLayer GetTopmostLayerAt(int x, int y);
    // The layer an input object belongs to: the aspects' own buttons, the stage's otherwise.
    PressLayer GetInputObjectLayer(int handle) const;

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
    // True while a sequence of the level's own holds the pointer hidden and the level's save
    // carries it: a continue takes the sequence up again, and it gives the pointer back as it ends.
    virtual bool HoldsPointerInSavedSequence();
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

    // ---- Hints and effects (GameSceneHints.cpp) ----
    // Hint modes of ShowHint: 0 an orbit at a point, 1 orbits at several points, 2 an orbit at
    // each of two points and a particle flying between them (4 and 7 the same from two points or
    // more), 5 an orbit at a point stored as 4, 6 an orbit at a point, 3 no particles.
    static constexpr int kNoHint = -1;
    static constexpr int kIdleSparkleWaitMs = 10000;
    // False for an empty list or too few points for the mode; the mode is stored and the cue
    // plays before the count of modes 2, 4 and 7 is checked. subject is kept for levels.
    bool ShowHint(int mode, const std::vector<PointF>& points, int subject = 0);
    // Every hint particle stops (its particles gone with kill) and forgets its commands.
    void StopHint(bool kill);
    // Once the first hint particle has stopped and shows nothing, the hint is over.
    void EndFinishedHint();
    // The running mode, -1 none; subject: the hinted inventory item, else the find-list entry.
    int GetHintState(CScreenItem** subject) const;
    PointF GetHintPoint() const { return m_hintPoint; }
    // 0 nothing to hint, 1 the player chooses a find-list entry, 2 an inventory item, 3 shown.
    int RequestFindHint(int time) override;
    // 1 a use of an inventory item on this screen is shown, 0 none (with a line when the hand
    // or the paper is empty).
    int RequestItemHint(int time) override;
    // 2 a hint was shown, anything else leaves the button charged.
    int OnFindEntryChosen(CScreenItem* entry) override;
    int OnInventoryItemChosen(CScreenItem* item, PointF point) override;
    // After a screen change a path hint follows the new screen; any other stops.
    void RefreshHintForScreen();
    void UpdateHintEffects(std::uint32_t now);
    void UpdateIdleSparkle(std::uint32_t now);
    // Entering a screen: the sparkle stops and its wait begins again.
    void ResetIdleSparkle();
    void DrawHintLayer(const SpriteHolder& holder);
    // Levels that draw their own frames use these parts of the layer.
    void DrawFlyingItemTrails(const SpriteHolder& holder);
    void DrawHintParticles(const SpriteHolder& holder);
    void DrawItemParticles(const SpriteHolder& holder);
    bool IsObjectEffectRunning() const;
    void SetIdleSparkleEnabled(bool enabled) { m_idleSparkleEnabled = enabled; }
    bool IsIdleSparkleEnabled() const { return m_idleSparkleEnabled; }
    const LevelRect& GetIdleSparkleRect() const { return m_idleSparkleRect; }

    // ---- Group collection and the gadget (GameSceneGroup.cpp) ----
    static constexpr PointF kGroupPanelShown{285.0f, 662.0f};
    static constexpr PointF kGroupPanelRest{285.0f, 760.0f};
    static constexpr PointF kGroupObjectShown{516.0f, 722.0f};
    static constexpr PointF kGroupObjectRest{516.0f, 820.0f};
    // Group states.
    static constexpr int kGroupOff = -1;
    static constexpr int kGroupAppearing = 0;
    static constexpr int kGroupCollecting = 1;
    static constexpr int kGroupLeaving = 2;
    static constexpr int kGroupFinalItem = 3;
    static constexpr int kGroupDone = 4;
    // False, nothing started, for an empty list. Without fade the group panel slides in over
    // the opening inventory; with fade it fades in where the find list was.
    bool StartGroupMode(const std::vector<std::u16string>& ids, int groupObject, const std::u16string& finalItemId,
                        bool fade);
    // Straight into collecting, everything shown.
    bool StartGroupModeShown(const std::vector<std::u16string>& ids, int groupObject,
                             const std::u16string& finalItemId);
    // final: the group leaves and the level goes on; otherwise it ends at once.
    void FinishGroupMode(bool final);
    // The inventory button as a collection's end leaves it: locked while the collect screen's list
    // runs, free otherwise.
    void UnlockInventoryAfterGroup();
    // The group items, recipe results first, that have been taken.
    int CountCollectedGroupItems();
    void UpdateGroupMode(std::uint32_t now);
    // The group panel, the group object and the collected-of-total counter.
    void DrawGroupCounter(const SpriteHolder& holder);
    void ShowGudget(bool show, int value, int extra);
    // Points the gadget at the takeable group item of this screen; item stays visible.
    void UpdateGudgetTarget(int value, CScreenItem* item);
    // The taken-item logic holds the group panel at the paper while the final item lands.
    void SetGroupFollowPanel(bool follow) { m_groupFollowPanel = follow; }
    // While set, the per-frame group step does nothing. Levels know it by both names.
    void SetGroupModeFrozen(bool frozen) { m_groupSuspended = frozen; }
    void SetGroupModePaused(bool paused) { SetGroupModeFrozen(paused); }
    // A found group item's flight ended on the group object: the object pulses.
    void SetGroupItemArrived() {
        m_groupItemArrived = true;
        m_groupArrivedStart = -1;
    }
    const std::vector<std::u16string>& GetGroupItemIds() const { return m_groupItemIds; }
    int GetGroupObject() const { return m_groupObject; }
    const std::u16string& GetGroupFinalItemId() const { return m_groupFinalItemId; }
    int GetGroupCollectedCount() const { return m_groupCollected; }
    bool IsGroupFade() const { return m_groupFade; }
    bool IsGroupFollowingPanel() const { return m_groupFollowPanel; }
    bool IsGroupModeFrozen() const { return m_groupSuspended; }
    bool IsGroupItemArrived() const { return m_groupItemArrived; }
    PointF GetGroupPanelPosition() const { return m_groupPanelPosition; }
    CScreenItem* GetGudgetTargetItem() const { return m_gudgetTargetItem; }
    // What a level's events say of its group collection. A save's group block only records the
    // collection; the events decide whether it runs: a restore starts a running one the block
    // lost (or saved leaving) again, drops a collecting one the events have ended, and refuses one
    // where the events say none runs (kNone: no collection yet, or a level that has none).
    // kAsSaved leaves the block as it is, for a step the events cannot tell; it is also the answer
    // of a level that does not say, so that none loses its collection on a continue.
    enum class GroupTask { kNone, kRunning, kEnded, kAsSaved };
    virtual GroupTask GetGroupTaskByEvents();
    // The level's collection started as its story starts it; the story calls it, and a restore
    // whose save lost the collection the events say runs.
    virtual void StartGroupTask();
    // Whether a saved collection's final item is one the level's collections give: by default an
    // item of the level.
    virtual bool IsGroupFinalItemOfLevel(const std::u16string& id);

    // ---- Random-click penalty (GameScenePenalty.cpp) ----
    static constexpr unsigned kClickLimit = 5;
    static constexpr int kClickWindowMs = 1000;
    static constexpr int kPenaltyMs = 2000;
    static constexpr int kPenaltyGraceMs = 4000;
    // An empty click on the play area; the new count.
    unsigned RegisterEmptyClick();
    // An acting click, a press on the panel or the grace's end: counting starts afresh.
    void ResetClickCounter();
    void UpdateClickPenalty(std::uint32_t now);
    // x, y: where the pointer is, in scene pixels.
    void StartClickPenalty(int x, int y);
    void EndClickPenalty();
    bool IsClickPenaltyRunning() const { return IsTimerRunning(m_penaltyTimer); }
    // A screen change through black is under way, from its delay to the fade back in.
    bool IsScreenFadeRunning() const {
        return IsTimerRunning(m_fadeTimers[0]) || IsTimerRunning(m_fadeTimers[1]) || IsTimerRunning(m_fadeTimers[2]);
    }
    // The penalty's branches of the timer slot: true when the timer was one of its two.
    bool OnClickPenaltyTimer(int index);
    unsigned GetEmptyClickCount() const { return m_emptyClicks; }
    bool HasEmptyClick() const { return m_clicked; }
    int GetClickWindowStart() const { return m_clickWindowStart; }
    PointF GetPenaltyPathStart() const { return m_penaltyFrom; }
    PointF GetPenaltyPathEnd() const { return m_penaltyTo; }
    int GetPenaltyTimer() const { return m_penaltyTimer; }
    int GetPenaltyGraceTimer() const { return m_graceTimer; }

    // ---- Input, messages and pause (GameSceneInput.cpp) ----
    // The press, move, key and message handlers above are bodied there as well.
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    void OnKeyUp(int keyCode, int keyData) override;
    // The panel's main-menu button, Escape and the window's closing: opens or closes the in-game
    // menu; force opens it on the exit question, also over a comics.
    void OnMainMenuButton(bool animate, int force) override;
    // The panel's hint-button slot: the hand is emptied.
    void OnPanelButton() override;
    bool IsInGameMenuOpen() const { return m_inGameMenu.IsOpen(); }
    // The sound of a click on a contact object that wants an item, when its first holding use
    // and the level agree.
    void PlayNeedItemCue(std::u16string contactId);
    // The ids of the paper's shown places (of the first seven) whose items are visible and go
    // to the paper; the count.
    int CollectVisibleFindIds(std::vector<std::u16string>& ids);
    // The heroine's gesture for a use's reaction: -1 none.
    static int GestureForReaction(int reaction);
    // Contact objects of the current screen whose action runs.
    int CountBusyContactObjects() const;

    // ---- Panel, diary and dialogue bridges (GameSceneBridges.cpp) ----
    void OnDialogStart(const std::u16string& dialogId) override;
    // time is 0 when the scene ended the dialogue itself.
    void OnDialogEnd(std::uint32_t time) override;
    void OnBackButton(int time) override;
    void OnDiaryButton(bool open) override;
    void OnCloseButton() override;
    // The scene's interactivity follows the panel's buttons.
    void EnableButtons(bool enabled) override;
    // The back button shows only while active; the panel keeps its visibility.
    void SetBackButtonActive(bool active);
    bool IsBackButtonActive() const { return m_backButtonActive; }
    // tellPanel: the panel's buttons (not the hint buttons) follow the cursor.
    void SetCursorVisible(bool visible, bool tellPanel = false);
    bool IsCursorVisible() const { return m_cursorVisible; }
    // Contact objects react to hover and clicks only while set.
    void SetCollectByClick(bool enabled) { m_contactObjectsEnabled = enabled; }
    bool IsCollectByClick() const { return m_contactObjectsEnabled; }
    // While set, each update chooses the cursor kind and speed.
    void SetCursorAnimationEnabled(bool enabled) { m_cursorAnimation = enabled; }
    bool IsCursorAnimationEnabled() const { return m_cursorAnimation; }
    // The sound of the next take (4 silent).
    void SetTakeSoundMode(int mode) { m_takeSoundMode = mode; }
    // The shared pulsing alpha of focus images.
    std::uint8_t GetFocusAlpha() const { return m_focusAlpha; }
    // Key items on their way to the inventory.
    int GetTakenQueueSize() const { return static_cast<int>(m_takenItems.size()); }
    // The first item of the record that holds the item; null when no record does.
    static CScreenItem* FindRecordFirstItem(const std::vector<FindListRecord>& records, const CScreenItem* item);

    // ---- Frame update and drawing (GameSceneFrame.cpp) ----
    // Track 0 while a comics plays, else the level's track, alternating between level starts.
    void UpdateMusic();
    // The shared pulsing alpha of focus images.
    void UpdateFocusPulse(std::uint32_t now);
    void ResetFocusPulse();
    void UpdateGadget(std::uint32_t now);
    // The current screen's first-visit dialogue, 500 ms after the screen was first updated.
    void PlayScreenEntryDialog(std::uint32_t now);
    // A lit item under the point while the collect screen's list is done; null otherwise.
    CScreenItem* FindLitItemAt(int x, int y);
    // The layers of the current screen's items, animations and contact objects.
    void DrawScreenAnimations(const SpriteHolder& holder, int layer);
    void DrawFindItemsLayer(const SpriteHolder& holder, int layer);
    void DrawKeyItemsLayer(const SpriteHolder& holder, int layer);
    void DrawContactObjectsLayer(const SpriteHolder& holder, int layer);
    // While a comics plays only the timers and the black overlay move on.
    void OnComicsUpdate(std::uint32_t now) override;

    // ---- Screen changes and screen animations (GameSceneScreens.cpp) ----
    // fade -1 switches at once, any other value through black (1 + 500 + 500 ms); a null tree
    // tries every top-level screen. With onlyWhenIdle nothing changes while a take runs. False
    // when no screen has the id.
    bool ChangeScreen(const std::u16string* targetId, int fade, CGameScreen* tree, bool animate, bool onlyWhenIdle);
    bool GoToScreen(std::u16string targetId, int fade, CGameScreen* tree, bool animate, bool onlyWhenIdle);
    // An item of the current screen is taken or flies.
    bool IsTakeInProgress();
    // The arrows of the current screen (the id is not read); true when one shows.
    bool RefreshChangeScreenArrows(const std::u16string* screenId, bool deferred, bool instant);
    void HideChangeScreenArrows();
    // Lets the change-screen arrows show again after a level switched them off.
    void EnableChangeScreenArrow() { m_arrow.SetAllowed(true); }
    // A click on an arrow or on a sub-screen region; true when it led somewhere (or was meant to).
    bool OnTransitionClick(int x, int y);
    // A click in the link's region would enter its screen now: its terms hold and the level lets
    // the player go there.
    bool CanFollowLink(const CSubScreen& link);
    void SetRegionTransitionsEnabled(bool enabled) { m_regionTransitions = enabled; }
    bool AreRegionTransitionsEnabled() const { return m_regionTransitions; }
    // Rectangles levels keep per screen (an empty id: the current screen); the new index, -1 for
    // a null rectangle or no such screen.
    int AddScreenRegion(const std::u16string& screenId, const LevelRect* rect);
    // The named screen's list, or with "all" and no such screen, those of the tree and below.
    void ClearScreenRegions(const std::u16string& screenId, CGameScreen* tree);
    void UpdateScreenAnimations(std::uint32_t now, CGameScreen* screen);
    // The black overlay of screen changes, then the in-game menu: the end of every level's
    // Render.
    void DrawFadeAndMenu(const SpriteHolder& holder);

    // ---- Minigame mode and aspect bridges (GameSceneMinigame.cpp) ----
    bool EnterMinigame(bool animate);
    // Also empties the minigame panel's hint charge.
    bool LeaveMinigame(bool animate);
    bool SetMinigameMode(bool on, bool animate);
    bool IsMinigameMode() const { return m_minigameNow; }
    const std::u16string& GetMinigameScreenId() const { return m_minigameScreen; }
    // Minigame panel: while it shows, the diary draws over the screen and Render goes on.
    bool DrawMinigame(const SpriteHolder& holder) override;
    void OnTasksChanged(const std::vector<std::u16string>* active,
                        const std::vector<std::u16string>* finished) override;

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
    // The inventory's lock as the collect screen's stage wants it: locked, with the paper up,
    // while its find list runs; usable after (in group collection the strip stays shut).
    void ApplyCollectStageToInventory();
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
    // The collect mode with no filter: the list is the current screen's (or its parent collect
    // screen's), not the whole level's.
    bool IsFindListCollecting() const;
    // Where the list's walk starts: the collect screen then, else the root.
    CGameScreen* FindListStartScreen() const;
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
    // ---- Saving and restoring a level (GameSceneSave.cpp) ----
    // The name a save may be written under: a plain file name inside the per-user folder (not
    // empty, no separator, not "." or "..").
    static bool IsPlainSaveName(std::u16string_view name);
    // "events" with one "event" ("name", "value") per entry of the store, in store order. False
    // without a parent or a store.
    bool WriteEventStore(TiXmlElement* parent, const NamedEventStore* store);
    // Sets every listed event the store has; a name it lacks is ignored (with a warning).
    bool ReadEventStore(const TiXmlElement* events, NamedEventStore* store);
    // One "item" element for the item, then one for each of its sub-items (siblings).
    bool SaveItem(TiXmlElement* parent, const CScreenItem* item);
    // Recipe results, then the root screen's items, then its sub-screens' depth first.
    bool SaveItems(TiXmlElement* parent);
    bool SaveContactObjects(TiXmlElement* parent);
    // Fills "group_mode" (the gadget's "gudget_info" inside).
    bool SaveGroupMode(TiXmlElement* groupMode);
    // A save's "group_mode" as read: nothing of it reaches the level until the level's events
    // have had their say (ReconcileGroupTask).
    struct SavedGroupBlock {
        const TiXmlElement* element = nullptr;
        std::vector<std::u16string> ids;
        int object = -1;
        std::u16string finalItemId;
        int state = kGroupOff;
        bool fade = false;
        // Under way: appearing, collecting, giving its final item or leaving.
        bool HasItems() const { return !ids.empty(); }
    };
    // The block, when it is one a collection of this level saves: its object, state, items and
    // final item the level's, each item once, a final-item step only with every item taken. None,
    // with a warning, otherwise. The gadget's state is read with a block taken.
    std::optional<SavedGroupBlock> ReadGroupMode(const TiXmlElement* groupMode);
    // The block's collection resumed where it was (or, without items, the group as it rests).
    void ApplyGroupBlock(const SavedGroupBlock& block);
    // After a restore: the block read (none when it was refused or absent) applied, refused or
    // replaced as the level's events say of the collection; true when the collection was started
    // again. warned: the restore has already said what was wrong with the block.
    bool ReconcileGroupTask(const char* saveName, const std::optional<SavedGroupBlock>& block, bool warned);
    // A collection the events have ended, restored under way: left as its end would leave it.
    void DropRestoredGroup();
    // Fills "game_scene".
    bool WriteGameSceneState(TiXmlElement* gameScene);
    // Reads "game_scene" below the element.
    bool ReadGameSceneState(const TiXmlElement* gameSceneData);
    bool IsDiaryActive() const { return DnevnikScene::IsDiaryOpen(); }
    // Set only while a restore changes to the saved screen.
    bool IsRestoringSave() const { return m_restoringSave; }
    // Every item in the order the save walks them: recipe results, then the root screen tree,
    // each item followed by its sub-items.
    void CollectSaveOrderItems(std::vector<CScreenItem*>& items);
    void CollectSaveOrderContactObjects(std::vector<CContactObject*>& contacts);
    // The "items" and "contact_objects" of a save: the n-th entry of an id goes to the n-th
    // thing of that id in the save's walk order.
    void LoadItems(const TiXmlElement* items);
    void LoadContactObjects(const TiXmlElement* contacts);
    void SaveScreenItems(TiXmlElement* parent, const CGameScreen* screen);
    // Key items a save caught in flight land in the inventory at once.
    void LandItemsSavedInFlight();
    // A pointer the save hid where no save of the game's could have: shown again, with a warning
    // unless the level's block was set aside already (its own warning covers it).
    void ShowPointerSavedHiddenOutOfPlay(const TiXmlElement* root, bool levelBlockTaken);
    // Set while LoadGame hands the level the block it would write now in place of a missing,
    // cut or doubled "user_data": the level's checked reads then keep their start values without
    // a word, the one warning having been given.
    bool IsLevelBlockFresh() const { return m_levelBlockFresh; }
    // Set while LoadGame hands the level its block from a save without "game_scene_data": the
    // events, items, panel and diary are as the level starts, which one warning has said, so a
    // level's checks of its block against them keep quiet.
    bool IsGameStateFresh() const { return m_gameStateFresh; }

    // ---- Level save queue (GameSceneSaveQueue.cpp) ----
    // A level pushes its state in SaveLevelState and pops it in the same order in
    // LoadLevelState; the order of the pushes is the level's format. Pushes give the queue's
    // new length.
    int PushSaveInt(int value);
    int PushSaveFloat(float value);
    int PushSaveIntVector(const std::vector<int>* values);
    int PushSaveIntArray(const int* values, int count);
    int PushSaveBoolArray(const std::uint8_t* values, int count);
    // An empty queue (or a null out) gives false and leaves out as it was.
    bool PopSaveInt(int* out);
    // An empty queue gives false as the value.
    bool PopSaveBool(bool* out);
    bool PopSaveFloat(float* out);
    // The first min(length, capacity) values of the first list; the whole list is taken off.
    bool PopSaveIntArray(int* out, int capacity);
    bool PopSaveBoolArray(std::uint8_t* out, int capacity);
    bool PopSaveIntVector(std::vector<int>* out);

    // "group_int" from the list, or from the int queue (then also "vec_group_int") for null.
    bool WriteSaveInts(TiXmlElement* element, const std::vector<int>* values);
    bool WriteSaveFloats(TiXmlElement* element, const std::vector<float>& values);
    // "user_ani_objects": one line per recorded object; absent when none is recorded.
    bool WriteUserObjects(TiXmlElement* element);
    // Empties the target first; the int queue (for null) also takes "vec_group_int".
    bool ReadSaveInts(const TiXmlElement* element, std::vector<int>* values);
    bool ReadSaveFloats(const TiXmlElement* element, std::vector<float>& values);
    bool ReadUserObjects(const TiXmlElement* element);
    void ClearSaveQueues();
    // While set, every object added to the scene is recorded for the save.
    void SetRecordUserObjects(bool on) { m_recordUserObjects = on; }
    void OnObjectAdded(int handle) override;

    const std::vector<int>& GetSaveInts() const { return m_saveInts; }
    const std::vector<float>& GetSaveFloats() const { return m_saveFloats; }
    const std::vector<std::vector<int>>& GetSaveIntVectors() const { return m_saveIntVectors; }
    const std::vector<int>& GetRecordedObjects() const { return m_recordedObjects; }

protected:
    // Init's failure: one warning naming the step and the file, unless the failing part has
    // already said why since `warningsBefore`.
    bool InitFailed(int step, const char* what, std::u16string_view file, int warningsBefore);
    // Opens or closes the diary with what follows it on the panels, without the button's sound.
    void SetDiaryShown(bool open);

    // ---- The press's layers (GameScenePress.cpp) ----
    // A scene of the level's own that covers every layer under the diary (a tutorial's step, a
    // closing title, a viewer) may take the press first: the press's result when it did.
    virtual std::optional<int> TakePressBeforeLayers(int, int, int) { return std::nullopt; }
    // A press that reached the panel or the stage, after the layer's buttons had it. The room's
    // play by default (the panel's places, then the screen); a level whose stage shows a puzzle
    // or a scene of its own answers for it and leaves the room to this default.
    virtual int OnStagePress(PressLayer layer, int x, int y, int keys);
    // The panel's places, then the screen logic.
    int PlayPress(int x, int y, int keys);
    // The layer's buttons get the press where the pointer is (PointLayerButtons first), so that
    // one under a still pointer takes it; the last result other than -1.
    int PressLayerButtons(PressLayer layer, int x, int y, int keys);
    // Opens the in-game menu over the scene, which drops every click its buttons hold.
    void ShowInGameMenu(bool animate, bool notify, bool exitOnly);
    // Every click the scene's buttons hold, and every press still animating, is dropped.
    void DropButtonClicks();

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
    // From the request of a faded change until its first step has taken the interaction.
    bool m_screenChangeAsked = false;

    // ---- Hints and effects ----
    // Three particles of the group at k circle the point from the angle k x 120 degrees.
    void OrbitHint(int first, PointF point);
    // Particles from first to last stop emitting and forget their commands.
    void StopHintParticles(int first, int last);
    // The point of an inventory item's place, its centre; false when it holds no place.
    bool GetInventoryPlace(CScreenItem* item, PointF& place);
    // The find hint in group mode: 3 when one was shown, else 1.
    int RequestGroupHint();
    // Key items taken (no longer enabled) on a screen and everything below it.
    static int CountTakenKeyItems(const CGameScreen* screen);
    // The item trail a taken item's entry leaves, -1 none.
    int TrailOf(const TakenItemEntry& entry) const;
    int m_hintMode = kNoHint;
    PointF m_hintPoint;
    CScreenItem* m_hintEntry = nullptr;
    CScreenItem* m_hintItem = nullptr;
    bool m_idleSparkleEnabled = true;
    int m_idleSparkleStart = -1;
    LevelRect m_idleSparkleRect;

    // ---- Group collection and the gadget ----
    // The group panel and object at p (0 to 1) of their way in (or out, with leaving).
    void PlaceGroupPanel(float p, bool leaving);
    // Takes the group's items and final item, enters the given state and takes the player's
    // usual input away while the group runs.
    void BeginGroupCollection(const std::vector<std::u16string>& ids, int groupObject,
                              const std::u16string& finalItemId, int state, bool fade);
    int m_groupObject = -1;
    std::u16string m_groupFinalItemId;
    int m_groupTimer = -1;
    bool m_groupFade = false;
    int m_groupCollected = 0;
    bool m_groupItemArrived = false;
    int m_groupArrivedStart = -1;
    bool m_groupFollowPanel = false;
    bool m_groupSuspended = false;
    PointF m_groupPanelPosition = kGroupPanelRest;
    CScreenItem* m_gudgetTargetItem = nullptr;

    // ---- Random-click penalty ----
    // Puts the system pointer at a scene point, through the window's mapping.
    void MovePointerTo(int x, int y);
    int m_clickWindowStart = -1;
    bool m_clicked = false;
    unsigned m_emptyClicks = 0;
    unsigned m_clickLimit = kClickLimit;
    int m_penaltyDuration = kPenaltyMs;
    // The pointer's path in scene pixels.
    PointF m_penaltyFrom;
    PointF m_penaltyTo;

    // ---- Input and bridges ----
    // The press on a layer that is the topmost under it (GameScenePress.cpp).
    int PressComicsLayer(int x, int y, int keys);
    int PressSidePanelLayer(int x, int y, int keys);
    int PressDialogueLayer(int x, int y, int keys);
    // The back button, the panel or the stage, whichever is the topmost under the point below the
    // dialogue.
    int PressBelowDialogue(int x, int y, int keys);
    PressLayer GetLayerBelowDialogueAt(int x, int y);
    // The layer's input objects in the input list's order; the last result other than -1.
    template <typename Call> int ForEachLayerInput(PressLayer layer, Call call);
    // The layer's buttons under the point learn where the pointer is, so that one under a still
    // pointer is hovered.
    void PointLayerButtons(PressLayer layer, int x, int y, int keys);
    // Whether the player sees one of the buttons in the last frame drawn.
    bool IsAnyButtonDrawn(std::initializer_list<int> handles) const;
    // The screen logic of a press that nothing before it took.
    int OnScreenPress(int x, int y, int keys);
    // The room's part of a pointer move: its items' lights, links, contact objects and hover title,
    // and the gadget's pointer; the buttons of the layers over it are left as the pointer left them.
    void HoverRoomAt(int x, int y);
    // The press's use of the empty hand or of the held item (combining first); true when it
    // acted.
    bool PressWithEmptyHand(int x, int y, bool onPanel);
    bool PressWithHeldItem(int x, int y, CScreenItem* held);
    // The heroine's gesture for a use's flags: the reaction's, else one for a use applied, else
    // `otherwise`.
    void PlayReactionGesture(int flags, int otherwise);
    // The hover of a point on the screen: a link's title (its region or its arrow), the arrow
    // back, a contact object's use, a lit item; over is set on any contact object's region.
    void HoverScreen(int x, int y, bool& overContact);
    bool HoverLink(int x, int y);
    bool HoverContactObject(float x, float y, bool& over);
    bool ShowsArrow() const;
    // In group collection with the gadget: the link under the pointer lights, and the system
    // cursor shows only where the gadget has nothing to point at.
    void FollowGudgetPointer(int x, int y, bool overContact);
    void OnInGameMenuEvent(event_system::CEvent* event);
    // The gadget's target item shows, hides or fades; its colour value goes to the level.
    void OnGudgetEvent(int type);
    // A volume slider of the menu's options: the level's, the panels' cues and the profile.
    void ApplyVolume(bool effects, int percent);

    bool m_backButtonActive = true;

    // ---- Frame update and drawing ----
    // The cursor kind of this frame from the pointer, before the level's last word.
    int ChooseCursorKind(std::uint32_t now);
    // Step through the screen's contact objects: their focus images and the kind over them.
    int ChooseContactCursor(std::uint32_t now, int x, int y, int kind, bool& chosen);
    // The contact light runs round the region of a use that asks for it.
    void StartContactLight(const LevelRect& region, PointF start);
    void DrawItemsOfLayer(const SpriteHolder& holder, int kind, int layer);
    void DrawContactObject(const SpriteHolder& holder, CContactObject& contact);
    bool m_musicStarted = false;
    bool m_linksEnabled = true;
    bool m_contactObjectsEnabled = true;
    bool m_cursorAnimation = true;
    int m_highlightedLink = -1;
    bool m_focusPulseOn = true;
    int m_focusPulseStart = -1;
    std::uint8_t m_focusAlpha = 0;

    // ---- Screen changes ----
    void OnFadeTimer(int index);
    std::u16string m_pendingScreenId;
    CGameScreen* m_pendingScreen = nullptr;
    bool m_pendingOnlyWhenIdle = false;
    bool m_regionTransitions = true;

    // ---- Minigame mode ----
    std::u16string m_minigameScreen;
    bool m_minigameNow = false;
    bool m_minigamePanelShown = false;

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
    bool m_completionWithoutResult = false;
    std::vector<FoundItemFlight> m_foundFlights;
    // Group collection fields that taking and the find list read; the group mode sets them
    // (its own block holds the rest).
    int m_groupPendingIndex = -1;
    bool m_groupFinalPending = false;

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
    // ---- Saving and restoring a level ----
    // Queues are taken from the front; the vectors stay small (a level's fields).
    std::vector<int> m_saveInts;
    std::vector<float> m_saveFloats;
    std::vector<std::vector<int>> m_saveIntVectors;
    bool m_recordUserObjects = false;
    std::vector<int> m_recordedObjects;
    bool m_restoringSave = false;
    bool m_levelBlockFresh = false;
    bool m_gameStateFresh = false;

    // The level's own block as the level would write it (GameSceneSave.cpp).
    struct LevelBlock;
    // "user_data" into the queues and the level's LoadLevelState; when the file's block is
    // missing, doubled or cut short against the level's own, the fresh block instead.
    LevelBlock CaptureLevelBlock();
    // What makes the file's block unusable, empty when it is whole (the queues then hold the
    // file's values).
    std::string FaultOfLevelBlock(const TiXmlElement* root, const LevelBlock& fresh);
    // True when the file's own block was taken.
    bool LoadLevelBlock(const TiXmlElement* root, LevelBlock& fresh);
};

// Defaults of hooks that take one or two values and answer true or false.
constexpr bool AlwaysTrue(const auto&...) {
    return true;
}
constexpr bool FalseHook2(const auto&, const auto&) {
    return false;
}
