#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"
#include "game/interface/FadeTaskList.h"
#include "game/interface/PanelRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The band of interface along the bottom of a level screen: the paper with the find list over
// the inventory row, the main-menu, inventory, diary and word-hint buttons, the back button at
// the top, the frame round the play area, the fading task list and their particle effects.
//
// It is an aspect of the level scene: the scene and the parameter loader are virtual bases,
// shared with the other aspects, so the panel's objects, timers and slide group 0 live in the
// owner's one table. The owner calls the panel's drawing, update and input bodies by qualified
// name at the points of its own order, and learns of clicks and requests only through the
// virtual hooks below, which it overrides.
//
// The class is split by concern over several files: resources and parameters
// (InterfacePanelScene.cpp), drawing (InterfacePanelDrawing.cpp), update, input and hooks
// (InterfacePanelInput.cpp), showing and the paper (InterfacePanelShowing.cpp), the word hint
// and its choice (InterfacePanelHint.cpp), the find list (InterfacePanelFindList.cpp), the
// inventory and the held item (InterfacePanelInventory.cpp), place queries
// (InterfacePanelPlaces.cpp) and the saved state (InterfacePanelSavedState.cpp).
//
// Lists are named by a list type in the owner's calls: 0 the inventory, 1 the group row (a
// fixed point only), 3 the find list, -1 both where a search accepts it. HitTestSlot alone
// numbers them the other way round (0 the find list, 3 the inventory).
class TiXmlElement;

class InterfacePanelScene : public virtual ObjectParamsLoader, public virtual EAbstractScene {
public:
    // Word-hint states.
    static constexpr int kHintCharging = 0;
    static constexpr int kHintReady = 1;
    static constexpr int kHintChoosing = 2;

    // List types of the owner's calls.
    static constexpr int kListInventory = 0;
    static constexpr int kListGroup = 1;
    static constexpr int kListFind = 3;
    static constexpr int kListBoth = -1;
    // The owner's filler entries of a short find list carry this id.
    static constexpr const char16_t* kNoneId = u"none";
    // MarkScreenAllTaken with this id forgets every completed screen.
    static constexpr const char16_t* kResetScreensId = u"__command_reset_screens__";

    // Captions by button.
    static constexpr int kCaptionMainMenu = 0;
    static constexpr int kCaptionInventory = 1;
    static constexpr int kCaptionDiary = 2;
    static constexpr int kCaptionWordHint = 3;
    static constexpr int kCaptionBack = 7;
    static constexpr int kCaptionCount = 8;

    // Frame pieces, in the order of the frame's descriptions.
    enum FramePiece { kFrameUp, kFrameDown, kFrameLeft, kFrameRight, kFrameLeftUp, kFrameRightUp, kFrameLeftDown };

    // Fixed places of the paper.
    static constexpr PointF kPaperClosed{285.0f, 662.0f};
    static constexpr PointF kPaperOpen{285.0f, 760.0f};
    static constexpr int kAutoReturnMs = 1500;
    static constexpr int kDefaultSlideMs = 200;

    // The panel's cues.
    static constexpr const char16_t* kCueInventorySlide = u"закрывание и открывание инвентаря";
    static constexpr const char16_t* kCueHintFilled = u"хинт заполнился";
    static constexpr const char16_t* kCueButton = u"нажатие на кнопку хинт";
    static constexpr const char16_t* kCueHoverItem = u"наводим на предмет под хинтом";

    InterfacePanelScene();
    ~InterfacePanelScene() override;

    // ---- Hooks for the owner, each with its default ----
    virtual bool TryCombineItems(CScreenItem* held, CScreenItem* other);
    virtual void OnSpareButton();
    virtual void OnMainMenuButton(bool animate, int force);
    virtual void OnDiaryButton(bool open);
    // First step of the panel's render, under everything it draws.
    virtual void RenderUnder(const SpriteHolder& holder);
    virtual void OnBackButton(int time);
    virtual void EnableButtons(bool enabled);
    // 2: the hint was used; 0 also asks CanUseFindEntry.
    virtual int OnFindEntryChosen(CScreenItem* item);
    virtual int OnInventoryItemChosen(CScreenItem* item, PointF point);
    // 0 no hint, 3 a hint was shown, any other value: let the player choose.
    virtual int RequestFindHint(int time);
    virtual int RequestItemHint(int time);
    virtual bool TryCompleteRecipe(CScreenItem* a, CScreenItem* b);
    virtual void OnItemPicked(CScreenItem* item);
    virtual void GetHeldItemOffset(CScreenItem* item, PointF& offset);
    // 0 first completion, 2 already complete, 3 complete and hide the text, 4 nothing more.
    virtual int MarkScreenAllTaken(const std::u16string& screenId);
    virtual void AfterAllTaken();
    virtual void OnCollectAllStart();
    virtual void OnCollectAllEnd();
    virtual PointF GetNextInventoryPosition(bool centre);
    virtual PointF GetSlotPosition(int listType, bool centre, int index);
    virtual void ResetWordHintButton();
    // count find-list entries finished fading out in this update.
    virtual void OnPanelNotify(int count);
    // The paper's slide ended, or an automatic return begins.
    virtual void OnInventorySlideEnd(bool inventoryOpen);
    // First, on every main-menu, diary, inventory and word-hint click.
    virtual void OnPanelButton();
    virtual void OnInventoryButton();
    virtual void OnHintChoiceFailed();
    virtual bool CanUseFindEntry(CScreenItem* item);

    // ---- Scene slots; a combined owner calls these bodies by qualified name ----
    void Render(const SpriteHolder& holder) override;
    bool Init() override;
    void Update(std::uint32_t now) override;
    // -1 not taken (hidden or disabled), 0 taken, 2 a hint choice on an inventory item, 3 an
    // item taken into the hand, 4 the held item dropped.
    int OnLButtonDown(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    // The panel's mouse move with its result: not 0 while the pointer rests on the enabled
    // word-hint or main-menu button. OnMouseMove runs this.
    int HandleMouseMove(int x, int y, int keys);
    void OnKeyDown(int keyCode, int keyData) override;
    void OnTimer(int timer) override;
    void OnPause(bool paused) override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;

    // ---- Resources ----
    // Read by Init only: set it before.
    void SetAllTakenTextVariant(bool variant) { m_allTakenTextVariant = variant; }
    // Index of the caption font of that file, loaded and kept on first use; -1 when it cannot be
    // loaded.
    int GetCaptionFont(const std::u16string& fileName);

    // ---- Drawing for the owner ----
    void RenderScreenFrame(const SpriteHolder& holder);
    // kind -1 the word caption box (its width changes are tweened over 200 ms; running tells
    // whether that tween still runs), any other kind the object caption box.
    void RenderTitleBack(const SpriteHolder& holder, float x, float y, float width, float height, bool* running,
                         int kind);
    void RenderBackButton(const SpriteHolder& holder);
    void RenderParticles(const SpriteHolder& holder);
    void RenderButtonCaptions(const SpriteHolder& holder);

    // ---- Point queries ----
    PointF GetBackButtonHintPoint() const { return {504.0f, 26.0f}; }
    // Appends the back button and its backing.
    void GetBackButtonObjects(std::vector<int>* handles) const;
    bool IsPointOnPanel(int x, int y, bool withBackButton) const;
    // On the main-menu, inventory, diary or word-hint button.
    bool IsPointOnPanelButton(int x, int y) const;
    bool IsPointOnBackButton(int x, int y);
    bool IsPointInItemRow(int x, int y) const;
    // The integer position of a place of list type 0 (inventory), 1 (the group point) or 3
    // (find list), its centre when asked, moved by the key-items offset while the paper covers
    // the inventory or moves; (-1, -1) for another type or a place outside 0..7. The rows have
    // seven places: an eighth (index 7) reads as the last.
    void GetSlotPositionInt(int listType, bool centre, int index, int& x, int& y) const;

    // ---- Showing and enabling ----
    // Slides the whole panel out of view or back. The first call adds the owner's two objects,
    // or two points of the owner, to the panel's slide group.
    bool SetShown(bool shown, int firstObject, int secondObject);
    bool SetShown(bool shown, const std::shared_ptr<PointF>& firstPoint, const std::shared_ptr<PointF>& secondPoint);
    void SetPanelVisible(bool visible, bool hideBackButton);
    bool IsPanelVisible() const { return m_visible; }
    // The panel's own buttons (main menu, inventory, diary, hint); the back button stands apart.
    std::array<int, 4> GetPanelButtons() const {
        return {m_mainMenuButton, m_inventoryButton, m_diaryButton, m_wordHintButton};
    }
    bool IsPanelEnabled() const { return m_enabled; }
    void SetButtonsEnabled(bool enabled, bool includingHintButton);
    void EnableBackButton(bool enabled);
    void EnableMainMenuButton(bool enabled);
    bool ShowInventoryButton(bool shown);
    void SetInventoryLocked(bool enabled, bool lockShown, bool fade);
    // The inventory's lock picture shows (with or without the button).
    bool IsInventoryLockShown() const;
    bool IsInventoryButtonEnabled() const { return m_inventoryButtonEnabled; }

    // ---- The inventory paper ----
    bool IsInventoryOpen() const { return m_inventoryOpen; }
    bool IsInventorySliding() const;
    bool IsInventoryAutoReturn() const { return m_autoReturn; }
    // delay: 0 now; -1 now, remembered for FlushPendingInventorySlide and without an
    // automatic return; other values: after that many ms. slideTime: the full travel's time,
    // -1 for 200 ms.
    bool SetInventoryOpen(bool open, bool autoReturn, bool allowAutoReturn, int delay, int slideTime);
    bool SetInventoryOpenNow(bool open);
    bool FlushPendingInventorySlide();
    // From the next update on, the paper's position is written there every update.
    void SetPaperPositionSink(PointF* sink) { m_paperPositionSink = sink; }

    // ---- Buttons and the diary highlight ----
    int GetPanelMenuButton() const { return m_mainMenuButton; }
    int GetPanelDiaryButton() const { return m_diaryButton; }
    int GetInventoryButton() const { return m_inventoryButton; }
    int GetWordHintButton() const { return m_wordHintButton; }
    int GetBackButton() const { return m_backButton; }
    bool BlinkInventoryButton(bool cancel);
    bool StartDiaryHighlight();
    void StopDiaryHighlight();
    void SetDiaryGlow(bool on);
    void SetDiarySparkle(bool on);
    bool IsDiaryHighlighted() const;

    // ---- Word hint ----
    // Kind 0 is the word hint: ready shows the button and its sparkles; not ready starts a
    // recharge of period / hint speed. Other kinds change nothing. Always true.
    bool SetHintState(int kind, bool ready);
    int GetWordHintState() const { return m_wordHintState; }
    bool IsWordHintCharging() const;
    bool IsWordHintChoosing() const { return m_wordHintState == kHintChoosing; }
    // Divides the recharge period from the next recharge on. A speed of 0 or less (or not a
    // number) is refused with a warning and the old speed stays.
    void SetHintSpeed(float speed);
    float GetHintSpeed() const { return m_hintSpeed; }
    void PauseWordHintTimer(bool paused);
    void SetHintParticles(bool on);

    // ---- Find list ----
    // The owner rebuilds a screen's list with BackupFindList (when the change is animated),
    // ClearFindList, seven AddFindListEntry calls (fillers of id "none", not shown),
    // MarkChangedFindListEntries and CheckFindListComplete; the entries' states then run by
    // themselves.
    void BackupFindList() { m_previousFindList = m_findList; }
    void ClearFindList() { m_findList.clear(); }
    // Appends an entry and returns its index; -1 for a list type other than 0, a null name or
    // item, a list as long as a non-empty previous copy, or an eighth place.
    int AddFindListEntry(int listType, const std::u16string& id, int picture, const std::u16string* name, bool shown,
                         bool locked, bool fadeWhenTaken, int variant, CScreenItem* item);
    // Entries new since the previous copy fade in; entries whose lock changed flicker it out.
    void MarkChangedFindListEntries();
    void SetFadeInNewEntries(bool fade) { m_fadeInNewEntries = fade; }
    int CountVisibleFindListEntries() const;
    // The first seven entries fade out and leave the list; returns the number of entries.
    int MarkFindListShown();
    // Entries of that id among the first seven fade out (fade when taken) or go at once.
    bool TakeFindListEntry(const std::u16string& id);
    // The alpha of the first entry of that id; 1 while its light pulses selects the fast pulse.
    bool SetFindListEntryAlpha(const std::u16string& id, std::uint8_t alpha);
    // The entry whose name (not id) matches becomes the cross-out place for durationMs. False,
    // with nothing started, for a duration of 0 or a name on no entry.
    bool StartCrossOut(const std::u16string& name, int durationMs);
    void StopCrossOut();
    int GetCrossOutPlace() const { return m_crossOutPlace; }
    // With no entry left shown: fades the all-taken text in and asks MarkScreenAllTaken what
    // follows. False while entries are shown or the text already stands at full alpha.
    bool CheckFindListComplete();
    // The sweep of sparkles over the item row: 1 s of emission from the middle outwards,
    // OnCollectAllEnd after 1.5 s.
    void StartCollectAllEffect(bool keepText);
    void StopCollectAllEffect();
    bool IsCollectAllRunning() const { return m_sweepRunning; }
    void SetAllTakenTextEnabled(bool enabled) { m_allTakenTextEnabled = enabled; }
    const std::vector<PanelFindListEntry>& GetFindList() const { return m_findList; }
    const std::set<std::u16string>& GetAllTakenScreens() const { return m_allTakenScreens; }

    // ---- Key-item screens: a short find list centred on the paper ----
    void MarkScreenKeyItems(const std::u16string& screenId);
    void BeginScreenKeyItems(const std::u16string& screenId, bool forceSingle);
    // For the first screen asked to remember: its offset from the shown entries, into out.
    // False, out unchanged, when no screen asks.
    bool ComputeKeyItemsOffset(PointF& out, bool forceSingle);
    void ApplyScreenKeyItemsOffset(const std::u16string& screenId);
    PointF GetKeyItemsOffset() const { return m_keyItemsOffset; }
    const std::map<std::u16string, ScreenKeyItemsState>& GetKeyItemScreens() const { return m_keyItemScreens; }

    // ---- Inventory ----
    // List type 0 only: appends the item and plays animation 2 of its picture; returns its
    // index, -1 for picture -1, a null item or another list type. The option byte is unused.
    int AddInventoryItem(int picture, CScreenItem* item, int listType, std::uint8_t option, bool plus);
    int RemoveInventoryItemAt(int listType, int index);
    bool SetInventoryItemMark(CScreenItem* item, std::uint8_t mark);
    // Not exact: the shown find-list places first, then the inventory. Exact: list type 3 or 0
    // only. -1 when not found.
    int FindItemSlot(CScreenItem* item, int listType, bool exact) const;
    int GetItemCount(int listType) const;
    CScreenItem* GetItemAtSlot(int listType, int index) const;
    // The item whose place lies under the point; the held item's own place finds nothing.
    CScreenItem* GetItemAt(int x, int y, int listType) const;
    CScreenItem* GetItemAtF(float x, float y, int listType) const;
    CScreenItem* GetItemAtPoint(float x, float y, int listType) const;
    // Type 0 the find list, 3 the inventory: the place index under the point, or -1.
    int HitTestSlot(int x, int y, int type) const;
    const std::vector<PanelInventoryEntry>& GetInventory() const { return m_inventory; }
    bool CanPickInventoryItemAt(int x, int y, bool busy) const;

    // ---- Held item ----
    // An inventory item goes into the hand (and the paper opens); null or any other item empties
    // it, removing the held item from the inventory when drop is set.
    void SetHeldItem(CScreenItem* item, bool holdFlag, bool drop);
    // List 0 keeps the item's place, 1 and 2 remove it; the hand is emptied. Always false.
    bool ReturnHeldItem(int listType);
    void SetHoldFlags(int, int, bool flag) { m_holdFlag = flag; }
    int GetHeldList() const { return m_heldList; }
    int GetHeldObject() const { return m_heldObject; }
    // Draws the held item at the pointer.
    void RenderHeldItem(const SpriteHolder& holder, PointF pointer);

    // ---- Saved state ----
    // Appends "interface_panel_data", the task list's state inside it.
    bool SaveState(TiXmlElement* parent) const;
    // A minigame save leaves the paper as it is. False without "interface_panel_data" or
    // "screens_keyitems" (the task list is then not read).
    bool LoadState(const TiXmlElement* parent, bool minigameSave);
    // "button_back_visible" of the last load; the panel does not apply it, its owner does.
    bool GetSavedBackButtonVisible() const { return m_savedBackButtonVisible; }

    // ---- Task list ----
    CFadeTaskList& GetTaskList() { return m_taskList; }
    // The owner applies the player's volumes to these.
    SoundCueTable& GetCueTable() { return m_cues; }

    // ---- Held item ----
    CScreenItem* GetHeldItem() const { return m_heldItem; }
    bool GetHoldFlag() const { return m_holdFlag; }

protected:
    // Steps of the update and the input, in the files of their concern.
    void UpdateButtons();
    void UpdateBackButton(int time);
    void UpdateDiaryGlow(std::uint32_t time);
    void UpdateTitleBackTween(std::uint32_t now);
    void UpdateHintSparkleRing();
    void StartInventorySlide(bool open, bool autoReturn, bool allowAutoReturn);
    void UpdateInventorySlide();
    // The paper lands at its target: the end of every slide.
    void EndInventorySlide();
    void OnAutoReturnTimer();
    void OnDelayTimer();
    void SetWordHintReady();
    void OnWordHintTimer();
    void UpdateWordHintButton(std::uint32_t now);
    void UncheckWordHintButton();
    // A press while the player chooses what the hint is for; true when it chose an inventory
    // item (the press is then taken).
    bool ChooseHintTarget(int x, int y);
    void UpdateFindList(std::uint32_t now);
    void RenderFindList(const SpriteHolder& holder);
    void UpdateCollectAllSweep(std::uint32_t now);
    void UpdateInventoryLights(std::uint32_t now);
    void RenderInventory(const SpriteHolder& holder);
    // Every pulsing inventory light starts to fade out.
    void FadePulsingInventoryLights();
    // The key-items offset applies while the paper covers the inventory or moves.
    bool KeyItemsOffsetApplies() const { return !m_inventoryOpen || IsInventorySliding(); }
    void AddExtraSlideEntries(int firstObject, int secondObject, const std::shared_ptr<PointF>& firstPoint,
                              const std::shared_ptr<PointF>& secondPoint);
    void ApplyShown(bool shown);
    void PlayCue(const char16_t* cue);
    EButton* GetButton(int handle) const;
    // The paper object's position, or its closed place while it is missing.
    PointF PaperPosition() const;
    void DrawCaption(const SpriteHolder& holder, const PanelButtonCaption& caption, const std::u16string& text, float x,
                     float y, std::uint32_t argb);
    bool ReadCaptionKey(const std::string& name, const std::string& value, const std::string& param);

    // The owner reads and writes several of these directly.
    float m_hintSpeed = 1.0f;
    SoundCueTable m_cues;
    int m_hoveredPlace = -1;
    bool m_extraSlideObjectsAdded = false;
    bool m_allTakenTextVariant = false;
    int m_plusMark = -1;
    std::map<std::u16string, ScreenKeyItemsState> m_keyItemScreens;
    CFadeTaskList m_taskList;
    std::set<std::u16string> m_allTakenScreens;
    int m_crossOutLine = -1;
    int m_dimmingPoint = -1;
    int m_dimmingBand = -1;
    int m_choicePulseTimer = -1;
    int m_crossOutBackLight = -1;
    int m_crossOutEmitter = -1;
    int m_hintSparkleEmitter = -1;
    int m_glass = -1;
    std::array<int, 7> m_framePieces{-1, -1, -1, -1, -1, -1, -1};
    int m_backLayer = -1;
    int m_backLayerUp = -1;
    int m_wordCaptionBox = -1;
    int m_objectCaptionBox = -1;
    int m_mainMenuButton = -1;
    int m_inventoryButton = -1;
    int m_inventoryButtonLight = -1;
    int m_inventoryLock = -1;
    int m_blinkTimer = -1;
    bool m_blinking = false;
    int m_paper = -1;
    int m_findPlace = -1;
    int m_lockMark = -1;
    int m_backButton = -1;
    int m_backButtonBacking = -1;
    int m_diaryButton = -1;
    int m_diaryButtonLight = -1;
    bool m_diaryGlowOn = false;
    int m_diaryGlowEmitter = -1;
    // Points that slide with the panel are shared with slide group 0.
    std::shared_ptr<PointF> m_diaryGlowLeft = std::make_shared<PointF>(PointF{912.0f, 737.0f});
    std::shared_ptr<PointF> m_diaryGlowRight = std::make_shared<PointF>(PointF{958.0f, 737.0f});
    int m_diarySparkleEmitter = -1;
    PointF* m_paperPositionSink = nullptr;
    int m_wordHintButton = -1;
    int m_wordHintPeriod = 60000;
    int m_wordHintTimer = -1;
    int m_wordHintState = kHintCharging;
    int m_wordHintFill = -1;
    int m_wordHintFillSurface = -1;
    int m_wordHintLight = -1;
    int m_inventoryRowLight = -1;
    int m_hintLight = -1;
    bool m_inventoryButtonEnabled = true;
    bool m_allTakenTextEnabled = true;
    std::shared_ptr<PointF> m_hintSparkleCentre = std::make_shared<PointF>(PointF{227.0f, 719.0f});
    std::shared_ptr<PointF> m_slideOffset = std::make_shared<PointF>();
    bool m_pointerOnButton = false;
    EFont m_allTakenFont;
    std::u16string m_allTakenText;
    std::vector<PanelCaptionFont> m_captionFonts;
    std::array<PanelButtonCaption, kCaptionCount> m_captions;
    bool m_enabled = true;
    bool m_visible = true;
    int m_slideState = 0; // 0 the paper rests, 1 it slides
    bool m_inventoryOpen = false;
    bool m_autoReturn = false;
    bool m_allowAutoReturn = false;
    int m_pendingSlide = 0; // 0 none, -1 started and remembered, else the delay of a delayed slide
    int m_delayTimer = -1;
    bool m_pendingOpen = false;
    bool m_pendingAutoReturn = false;
    bool m_pendingAllowAutoReturn = false;
    bool m_holdFlag = true;
    CScreenItem* m_heldItem = nullptr;
    int m_heldObject = -1;
    int m_heldList = -1;
    PointF m_keyItemsOffset;
    std::vector<PanelFindListEntry> m_findList;
    std::vector<PanelFindListEntry> m_previousFindList;
    std::vector<PanelInventoryEntry> m_inventory;
    int m_sweepEmitter = -1;
    PointF m_sweepCentre;
    PointF m_sweepHalfSpan;
    int m_sweepStart = -1;
    bool m_sweepRunning = false;
    std::shared_ptr<PointF> m_paperStart = std::make_shared<PointF>();
    std::shared_ptr<PointF> m_paperTarget = std::make_shared<PointF>();
    std::shared_ptr<PointF> m_paperCurrent = std::make_shared<PointF>();
    int m_slideTimer = -1;
    int m_autoReturnTimer = -1;
    int m_slideTime = 0;
    int m_requestedSlideTime = -1;
    int m_crossOutTimer = -1;
    int m_crossOutPlace = -1;
    bool m_captionTweenRunning = false;
    int m_captionTweenStart = -1;
    PointF m_captionTweenFrom{1.0f, 1.0f};
    PointF m_captionTweenTo{1.0f, 1.0f};
    PointF m_captionBoxSize{1.0f, 1.0f};
    bool m_fadeInNewEntries = true;
    bool m_savedBackButtonVisible = true;
};
