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
#include "game/scene/GameScreen.h"
#include "game/scene/Gudget.h"
#include "game/scene/LevelDescription.h"
#include "game/scene/LevelModelTypes.h"
#include "game/scene/LevelTitle.h"
#include "game/scene/ScreenStageTable.h"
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
struct TakenItemEntry;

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
// hooks' defaults).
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
};

// Defaults of hooks that take one or two values and answer true or false.
constexpr bool AlwaysTrue(const auto&...) {
    return true;
}
constexpr bool FalseHook2(const auto&, const auto&) {
    return false;
}
