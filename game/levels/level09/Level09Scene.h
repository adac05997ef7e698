#pragma once

#include "game/levels/LevelFamily.h"
#include "game/levels/level09/Level09Motion.h"
#include "game/levels/level09/LightBugs.h"
#include "game/levels/level09/MinigameShaxta.h"
#include "game/scene/LevelSaveFields.h"

#include <cstdint>
#include <string>
#include <vector>

class LevelSaveReader;
class ParticleSystem2d;
class TiXmlElement;

// The mine (scene 13): the hall with the crusher, the crystals and the box, the water room with
// the wheel and the lift, and the kareta. Its mode is the room, the comics or the gear puzzle.
// Bodies: Level09Scene.cpp (building, frame, input, the puzzle), Level09State.cpp (saving),
// Level09Story.cpp (screens, dialogues, items, planks, hints), Level09Machinery.cpp (uses and
// timed actions), Level09Effects.cpp (emitters, draw layers, the bugs, the box fire and the
// water).
class CLevel09_Shaxta : public CLevelScene {
public:
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "mine";

    // The emitters, in creation order.
    enum EmitterId {
        kSmokePuff,
        kFlames,
        kSecondFlame,
        kThirdFlame,
        kSmoke,
        kSecondSmoke,
        kWaterfall,
        kWaterfallSpray,
        kSplash,
        kSteam,
        kSparks,
        kEmitterCount
    };
    // The box: idle, growing, collapsing, burning out, done.
    static constexpr int kBoxIdle = -1;
    static constexpr int kBoxGrowing = 0;
    static constexpr int kBoxCollapsing = 1;
    static constexpr int kBoxBurningOut = 2;
    static constexpr int kBoxDone = 3;
    static constexpr PointF kSwarmHome{300.0f, 150.0f};
    static constexpr PointF kBoxPoint{834.0f, 531.0f};
    static constexpr int kSavedIntCount = 13;

    CLevel09_Shaxta();
    ~CLevel09_Shaxta() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    int SkipMinigame(float amount) override;
    void ShowMinigameHelp() override;
    void OnBackButton(int time) override;
    bool CanOpenInGameMenu(bool interactionAllowed) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    bool SaveLevelState(TiXmlElement* element) override;
    void OnComicsEnd() override;

    void StartGearPuzzle();
    void EndGearPuzzle();

    // Story (Level09Story.cpp).
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    void OnDialogStart(const std::u16string& dialogId) override;
    void OnDialogEnd(std::uint32_t time) override;
    void EndGroupMode(bool clearFilter) override;
    GroupTask GetGroupTaskByEvents() override;
    void StartGroupTask() override;
    void PlayTakeSound(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    bool GetGroupModeHint(CScreenItem** item, PointF* point) override;
    bool ShowNeedItemFeedback(const std::u16string* contactId) override;
    void StartPlankCollection();

    // Machinery (Level09Machinery.cpp).
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    void OnContactObjectAnimation(const std::u16string* contactId, int animation) override;

    // Effects, box fire and water (Level09Effects.cpp).
    void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    void DrawOverScreen(const SpriteHolder& holder) override;
    void DrawBeforePanel(const SpriteHolder& holder) override;
    void SetBoxOnFire();
    void UpdateBoxAndBugs(std::uint32_t now);
    void StartWater();
    void UpdateWaterMachinery(std::uint32_t now);
    bool IsWaterfallRunning() const;

    // ---- For the tests ----
    CMinigameShaxta& GetGearPuzzle() { return m_gearPuzzle; }
    CLightBugs& GetBugSwarm() { return m_bugSwarm; }
    CLightBugs& GetGuideBug() { return m_guideBug; }
    int GetMode() const { return m_stage; }
    int GetEmitter(EmitterId which) const { return m_emitters[which]; }
    ParticleSystem2d* Emitter(EmitterId which) const;
    const level09::FireArea& GetFireArea() const { return m_fireArea; }
    int GetBoxState() const { return m_boxState; }
    bool AreBugsCalledBack() const { return m_bugsCalledBack; }
    int GetWheelState() const { return m_wheelState; }
    bool IsWaterFirstRun() const { return m_waterFirstRun; }
    bool IsSplashStarted() const { return m_splashStarted; }
    int GetActionState() const { return m_actionState; }
    int GetActionStep() const { return m_actionStep; }
    bool IsGearPuzzleClosed() const { return m_gearPuzzleClosed; }
    bool IsFinishComicsPending() const { return m_finishComicsPending; }
    int GetFinishComicsPlaying() const { return m_finishComicsPlaying; }
    bool GetColumnPhaseA() const { return m_columnPhaseA; }
    bool GetColumnPhaseB() const { return m_columnPhaseB; }

protected:
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    // ---- Scene operations the script calls; tests watch them here ----
    // A change at the end of a fade, the whole tree, no rebuild, only when idle.
    virtual bool GoToScreen(std::u16string targetId, int fade);
    virtual bool ShowHint(int mode, const std::vector<PointF>& points);

private:
    void EnterAgain();
    // The animation object of a contact object of the root screen tree; -1 when absent.
    int Contact(const char16_t* id);
    EAniObject* ContactObject(const char16_t* id);
    void ShowContact(const char16_t* id, bool visible);
    void FadeOutContact(const char16_t* id, int ms);
    void PulseInContact(const char16_t* id);
    void Trigger(const char16_t* id);
    void LockInput();
    void UnlockInput();
    void ResetPlankFindList(bool reset);

    // Building (Level09Scene.cpp and Level09Effects.cpp).
    void CreateObjects();
    void CreateEffects();
    void SetUpBugs();

    // Saving (Level09State.cpp): the save queue's rows, in the order written and read.
    LevelSaveFields SaveFields();
    void ReadAction(LevelSaveReader& read);

    // Effects (Level09Effects.cpp).
    void UpdateEffects(std::uint32_t now);
    void Flicker(ParticleSystem2d* emitter);
    void UpdateSplashStart(std::uint32_t now);
    void ApplyBoxFire(float p);
    void SendBugsToBox();
    void UpdateWaterColumns();
    void RestartColumn(const char16_t* lead, const char16_t* follow, bool& phase, int ms, bool withExtra);
    void StopWaterfall();

    // Timed actions (Level09Machinery.cpp).
    bool UpdateHammer(std::uint32_t now);
    bool UpdateHook(std::uint32_t now);
    bool UpdateHalves(std::uint32_t now);
    bool UpdateBoomerang(std::uint32_t now);
    // The red crystal's pickaxe, or the green one's.
    bool UpdatePickaxe(std::uint32_t now, bool red);
    void StartSparks(PointF at, float angleMin, float angleMax, std::uint32_t colour);
    void PuffSmoke(PointF at, int width, int height, int ms);

    CMinigameShaxta m_gearPuzzle;
    CLightBugs m_bugSwarm;
    CLightBugs m_guideBug;

    int m_finishComicsPlaying = 0;
    bool m_gearPuzzleClosed = false;
    bool m_startComicsDone = false;
    bool m_finishComicsPending = false;
    int m_actionState = -1;
    int m_actionStep = 0;
    int m_reservedSaveInt = 0;
    int m_actionStartTime = -1;
    int m_actionSubStartTime = -1;
    int m_emitters[kEmitterCount];
    level09::FireArea m_fireArea{757, 511, 170, 115};
    int m_splashTimer = -1;
    bool m_splashStarted = false;
    bool m_boxFireStarted = false;
    int m_boxTimer = -1;
    int m_boxState = kBoxIdle;
    bool m_waterFirstRun = false;
    int m_wheelState = 0;
    bool m_columnPhaseA = false;
    bool m_columnPhaseB = false;
    bool m_bugsCalledBack = false;
    int m_groupPicture = -1;
    int m_leftOverlay = -1;
    int m_downOverlay = -1;

    // The timed actions' sub-state: the fall's points and whether the boomerang's flight and
    // the crystal's fall are still running.
    PointF m_fallFrom;
    PointF m_fallTo;
    bool m_flightDone = false;
    bool m_fallArmed = false;
    bool m_liftArmed = false;
};
