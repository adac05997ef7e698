#pragma once

#include "game/levels/level01/Level01Motion.h"
#include "game/scene/LevelSaveFields.h"
#include "game/scene/LevelScene.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// The bar (scene 2): the living hall with its lights, chandeliers, barman and mouse hole, the
// beer-cup collection at the start, the cocktail machine behind the counter with its key
// puzzle, and the finale in comics that hands over to the bank. Its stage is the view state.
// Bodies: Level01Scene.cpp (building, frame, drawing, screens, items, hall, dialogues,
// finale, hints, gates), Level01Machine.cpp, Level01Cups.cpp, Level01State.cpp (saving) and
// Level01Services.cpp (the game scene's operations the script calls, each in one place).
class Level001Scene : public CLevelScene {
public:
    static constexpr const char16_t* kParamFile = u"levels/level01_init_params.xml";
    static constexpr const char* kSaveName = "bar";
    static constexpr int kViewHall = 0;
    static constexpr int kViewMachine = 1;
    static constexpr int kViewRecipe = 2;
    static constexpr int kViewStartComics = 3;
    static constexpr int kViewFinishComics = 4;
    // The literal count of find items below which leaving the bar says goodbye first.
    static constexpr int kFarewellFindItems = 14;
    static constexpr int kCupCount = 10;

    Level001Scene();
    ~Level001Scene() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;
    void OnCloseButton() override;
    int SkipMinigame(float value) override;
    void ShowMinigameHelp() override;

    // Game scene hooks.
    void BeginGroupMode() override;
    void EndGroupMode(bool clearFilter) override;
    bool CanFinishGroupMode() override;
    GroupTask GetGroupTaskByEvents() override;
    void StartGroupTask() override;
    bool CanOpenInGameMenu(bool interactionAllowed) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    bool SaveLevelState(TiXmlElement* element) override;
    void MoveItemToDiary(CScreenItem* item, bool lightDiaryButtons) override;
    int OnTakenItemStored(CScreenItem* item) override;
    void PlayTakeSound(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    bool CanEnterScreen(const std::u16string* screenId) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    int ShowLevelUseHint(CScreenItem** item) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void DrawOverBackground(const SpriteHolder& holder) override;
    void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    void DrawOverScreen(const SpriteHolder& holder) override;
    void OnAllItemsCollected() override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    bool OnFindListPanelChanged() override;

    // Panel hooks.
    int MarkScreenAllTaken(const std::u16string& screenId) override;
    void OnCollectAllEnd() override;
    PointF GetNextInventoryPosition(bool centre) override;
    void OnPanelNotify(int count) override;

    // The level's fields, for the tests.
    int GetViewState() const { return m_stage; }
    int GetFirstSayPending() const { return m_firstSayPending; }
    int GetMinigameLeaveStep() const { return m_minigameLeaveStep; }
    int GetMachineEntryMode() const { return m_machineEntryMode; }
    int GetKeySparkleWait() const { return m_keySparkleWait; }
    int GetPuzzleHelpPending() const { return m_puzzleHelpPending; }
    int GetRecipeHalfPending() const { return m_recipeHalfPending; }
    bool GetTubeKeyFlag() const { return m_tubeKeyFlag; }
    int GetLeftBarrelStep() const { return m_leftBarrelStep; }
    int GetRightBarrelStep() const { return m_rightBarrelStep; }
    int GetCupDeliveryStep() const { return m_cupDeliveryStep; }
    int GetLightSpeedUp() const { return m_lightSpeedUp; }
    int GetLightSpeedLeft() const { return m_lightSpeedLeft; }
    int GetChandelierSpeed() const { return m_chandelierSpeed; }
    int GetChandelierAmplitude() const { return m_chandelierAmplitude; }
    const level01::WheelClock& GetWheels() const { return m_wheels; }
    int GetHookStickStart() const { return m_hookStickStart; }
    // Handles of the level's own objects.
    enum Own {
        kLeftWheel,
        kLeftWheelCover,
        kRightWheel1,
        kRightWheel2,
        kRightWheelCover,
        kMouseEyes,
        kLightUp1,
        kLightUp2,
        kLightDown1,
        kLightDown2,
        kLightDown3,
        kSmallGin,
        kSmallBrandy,
        kSmallGrenadine,
        kBottles,
        kHookStick,
        kHoleFront,
        kBarrelFront,
        kLeftLift,
        kLeftFruit,
        kRightLift,
        kRightFruit,
        kCupsPaper,
        kChandelier1,
        kChandelier2,
        kKeySparkles,
        kLightMotes,
        kBarman,
        kBarmanCurtain,
        kMachineCorner,
        kOwnCount
    };
    int GetOwn(Own which) const { return m_own[which]; }
    // The group filter is set.
    bool HasScreenFindFilter() const { return !GetFindFilter().empty(); }
    // The machine-ready test.
    bool IsMachineReady();

protected:
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    bool ReadOwnParam(const std::string& name, const std::string& value, const std::string& param) override;

    // ---- Scene operations the script calls (Level01Services.cpp) ----
    // Each is the game scene's own; tests watch them here.
    // A change through black (fade 500 or 1000) or at once (-1), only when idle.
    virtual bool GoToScreen(std::u16string targetId, int fade);
    // Contact-object command 5 (a click at a point) or 6 (the held item used at the use point).
    virtual bool SendContactObjectCommand(std::u16string id, int command, int a, int b);
    virtual bool StartGroupMode(const std::vector<std::u16string>& ids, int groupObject,
                                const std::u16string& finalItemId, bool fade);
    // An orbit (mode 0 or 6) or a stored-point orbit (mode 5) at one point.
    virtual bool ShowHint(int mode, PointF point);
    virtual bool TakeItem(int x, int y, CScreenItem* item, bool fromOutside);
    // The level's first timed save: it listens to its autosave helper and asks for a save.
    virtual void StartLevelAutoSave();
    virtual int GetCollectedItemCount();
    virtual int GetCollectedKeyItemCount();
    virtual int CountFindItemsTotal();
    virtual int CountKeyItemsTotal();
    void ResetFindList(const std::vector<std::u16string>* ids, bool reset);
    void ClearScreenRegions(const std::u16string& screenId);

private:
    void EnterAgain(int fade);
    void Draw(const SpriteHolder& holder, std::initializer_list<Own> objects);
    void SetOwnVisible(Own which, bool visible);
    bool CreateLightMotes();
    void CreateKeySparkles();
    void UpdateAnimations(std::uint32_t now);
    void RemoveFromInventory(const char16_t* itemId);

    // The machine (Level01Machine.cpp).
    void FirstHelp(int delayMs);
    void RequestMachineEntry(int mode);
    void EnterPuzzle();
    void EnterMachineView();
    void RaiseKeys(bool show, int durationMs);
    void UpdateKeySparkles(std::uint32_t now);
    void OnMachineContactUsed(const std::u16string& id);
    void OnMachineItemUsed(const std::u16string& id, const EventList* before);
    // A running barrel sequence's answer for this hold, or -1 when neither barrel works.
    int UpdateBarrels(std::uint32_t now, const std::u16string& id);
    bool IsLiftMoving(Own lift);
    bool IsFruitFading(Own fruit);
    void OnMachineActionDone(const std::u16string& id);
    bool LeaveMachineOnShown();
    void RaiseKeysOnShown();

    // The cups (Level01Cups.cpp).
    void StartCupsPaperFade();
    void DeliverCups();
    void UpdateCupDelivery();
    bool OnCupsDialogEnd();
    void CupsBeforeCollectAllEnd();
    void CupsAfterCollectAllEnd();
    static std::vector<std::u16string> CupIds();

    // The saved fields in their order (Level01State.cpp).
    LevelSaveFields SaveFields();

    int m_firstSayPending = -1;
    int m_minigameLeaveStep = -1;
    int m_machineEntryMode = 0;
    int m_keySparkleWait = 0;
    int m_puzzleHelpPending = -1;
    int m_recipeHalfPending = 0;
    bool m_tubeKeyFlag = false;
    int m_leftBarrelStep = 0;
    int m_rightBarrelStep = 0;
    int m_cupDeliveryStep = 0;
    // The paper's entries still fading out before the cups' group mode starts; -1 none.
    int m_cupPaperFading = -1;
    bool m_cupsAfterRestore = false;
    // Restored while the barman spoke of the cups: no save keeps a line, so the delivery goes on
    // as its end does.
    bool m_cupLineLost = false;
    int m_lightStart = -1;
    int m_lightSpeedUp = level01::kDefaultLightSpeed;
    int m_lightSpeedLeft = level01::kDefaultLightSpeed;
    int m_chandelierStart = -1;
    int m_chandelierSpeed = level01::kDefaultChandelierSpeed;
    int m_chandelierAmplitude = level01::kDefaultChandelierAmplitude;
    level01::WheelClock m_wheels;
    int m_hookStickStart = -1;
    int m_own[kOwnCount];
};
