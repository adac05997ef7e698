#pragma once

#include "engine/scene/Font.h"
#include "game/levels/LevelFamily.h"
#include "game/levels/level08/Level08Motion.h"
#include "game/scene/LevelSaveFields.h"

#include <cstdint>
#include <string>
#include <vector>

class LevelSaveReader;
class ParticleSystem2d;
class TiXmlElement;

// The excavation camp (scene 11): the tent with the fire, the cauldron, the character and the
// sick dog, the excavation with the well and the tree, and the cave with the cacti and the
// staples. Its mode is the room, the intro comics or the letter.
// Bodies: Level08Scene.cpp (building, frame, drawing, input, ambient motions), Level08Story.cpp
// (dialogues, screens, items, hints, the letter), Level08Fire.cpp (the contact hooks' dispatch,
// fire, brew, spirit, dog), Level08Well.cpp (well, tree, cactus, staples, spade),
// Level08State.cpp (saving) and Level08Services.cpp (the game scene's operations the script
// calls, each in one place).
class CLevel08_Indeez : public CLevelScene {
public:
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "camp";

    CLevel08_Indeez();
    ~CLevel08_Indeez() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnRButtonDown(int x, int y, int keys) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    void OnComicsEnd() override;
    void OnDialogStart(const std::u16string& dialogId) override;
    void OnDialogEnd(std::uint32_t time) override;

    // The camp's own operation: the brew's steam starts.
    virtual void StartBrewing();

    // Game scene hooks.
    bool SaveLevelState(TiXmlElement* element) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    void DrawOverScreen(const SpriteHolder& holder) override;
    void PlayTakeSound(CScreenItem* item) override;
    void EndGroupMode(bool clearFilter) override;
    GroupTask GetGroupTaskByEvents() override;
    void StartGroupTask() override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void ShowItemDialog(CScreenItem* item) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    int ShowLevelUseHint(CScreenItem** item) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void OnAllItemsCollected() override;
    bool CanInteractNow(int* cursorKind) override;
    bool SkipFindListItem(CScreenItem* item, int pass) override;
    bool KeepFindListAfterAction(const std::u16string* contactId) override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    void OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;

    // Panel hooks.
    int MarkScreenAllTaken(const std::u16string& screenId) override;
    void OnCollectAllEnd() override;

    // The level's own objects.
    enum Own { kOverlayA, kOverlayB, kHerbs, kFire, kSmoke, kEarth, kSpark1, kSpark2, kSteam, kLetterPaper, kOwnCount };
    int GetOwn(Own which) const { return m_own[which]; }

    // The level's fields, for the tests.
    int GetMode() const { return m_stage; }
    int GetStartMarker() const { return m_startMarker; }
    int GetComicsKind() const { return m_comicsKind; }
    int GetLetterFlightStep() const { return m_letterFlightStep; }
    int GetSpadeStep() const { return m_spadeStep; }
    int GetHerbDropStep() const { return m_herbDropStep; }
    int GetFireLit() const { return m_fireLit; }
    int GetBucketPourStep() const { return m_bucketPourStep; }
    int GetLadleStep() const { return m_ladleStep; }
    int GetSorrelStep() const { return m_sorrelStep; }
    int GetSawStep() const { return m_sawStep; }
    int GetCactusStep() const { return m_cactusStep; }
    int GetStaplesStep() const { return m_staplesStep; }
    int GetWellStep() const { return m_wellStep; }
    int GetDogPhase() const { return m_dogPhase; }
    int GetBrewSteamRunning() const { return m_brewSteamRunning; }
    const std::vector<std::u16string>& GetLetterLines() const { return m_letterLines; }
    const std::vector<int>& GetLineMarks() const { return m_lineMarks; }
    EFont& GetLetterFont() { return m_letterFont; }

protected:
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    // ---- Scene operations the script calls (Level08Services.cpp) ----
    // Each is the game scene's own; tests watch them here.
    // A change through black (fade 500) or at once (-1), only when idle, without rebuilding.
    virtual bool GoToScreen(std::u16string targetId, int fade);
    // Contact-object command 6: the held item (or none) used on it.
    virtual bool UseContactObject(const char16_t* id);
    virtual bool StartGroupMode(const std::vector<std::u16string>& ids, int groupObject,
                                const std::u16string& finalItemId, bool fade);
    virtual bool ShowHint(int mode, const std::vector<PointF>& points);
    virtual void StartLevelAutoSave();
    virtual bool IsEveryItemCollected();
    virtual void SetPanelButtons(bool enabled);
    void ResetFindList(const std::vector<std::u16string>* ids, bool reset);

private:
    // The contact object's animation object on the current screen (or the whole tree with
    // anywhere); -1 when it is absent.
    int Contact(const char16_t* id, bool anywhere = false);
    EAniObject* ContactObject(const char16_t* id, bool anywhere = false);
    ParticleSystem2d* Particles(Own which) const;
    void Hide(bool cursorToo);
    void Show();

    // Building (Level08Scene.cpp).
    bool CreateOwnObjects();
    void CreateParticles();
    void SetUpContactObjects();
    void BuildLetterLines();

    // Ambient motions (Level08Scene.cpp).
    void UpdateAmbient(std::uint32_t now);
    void UpdateTransmitter(std::uint32_t now);
    void UpdateFireGrowth(std::uint32_t now);
    void UpdatePulsingProps(std::uint32_t now);
    void DrawLetter(const SpriteHolder& holder);

    // The story (Level08Story.cpp).
    void OpenLetter();
    void CloseLetter();
    void UpdateLetterFlight(std::uint32_t now);
    // The save queue's rows, in the order written and read.
    LevelSaveFields SaveFields();
    void CheckRestoredMode(LevelSaveReader& read);
    void StartHerbalCollection();
    void ApplyCompletion();
    void ApplyPanelMend();

    // Fire, brew, spirit and dog (Level08Fire.cpp).
    void StartStand();
    void StartSpirit();
    void LightFire();
    void StartDogHealing();
    bool UpdateSorrel(std::uint32_t now);
    int UpdateHerbs();
    bool UpdateBucket(std::uint32_t now);
    bool UpdateLadle(std::uint32_t now);
    void UpdateRoomSequences(std::uint32_t now);
    void UpdateBrewEnd();
    void UpdateCharacterIdle();
    void UpdateSpirit();
    void UpdateFlameLoop();
    void UpdateDog(std::uint32_t now);

    // Well, tree, cactus, staples, spade (Level08Well.cpp).
    bool UpdateSpade();
    // -1 when the saw's start does not apply, else the script's answer.
    int UpdateSawStart();
    bool UpdateCactus();
    bool UpdateStaples();
    bool UpdateWell();
    void UpdateWellRewind(std::uint32_t now);
    void UpdateSawStrokes();
    void WellBucketInWater();
    void TreeDone();
    void Swing(int object, float degrees);
    void Strike(int hammer, const char16_t* staple);
    void Impact(int hammer);
    void StartDust(Own which, PointF at, int ms);

    int m_startMarker = -1;
    int m_comicsKind = 0;
    int m_letterFlightStep = 0;
    int m_motionStart = -1;
    int m_spadeStep = 0;
    int m_herbDropStep = 0;
    int m_fireLit = 0;
    int m_fireGrowthStart = -1;
    int m_bucketPourStep = 0;
    int m_stepStart = -1;
    int m_ladleStep = 0;
    int m_sorrelStep = 0;
    int m_sawStep = 0;
    int m_cactusStep = 0;
    int m_staplesStep = 0;
    int m_wellStep = 0;
    int m_dogPhase = 0;
    EFont m_letterFont;
    std::vector<std::u16string> m_letterLines;
    std::vector<int> m_lineMarks;
    int m_brewSteamRunning = 0;
    int m_swingStart = -1;
    int m_own[kOwnCount];
};
