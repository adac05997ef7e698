#pragma once

#include "game/levels/LevelFamily.h"
#include "game/scene/LevelSaveFields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class EHintParticles;
class LevelSaveReader;
class TiXmlElement;

// The return to the hut (scene 19): the room at night, the cupboard with the five postaments and
// the cache, the dark first cellar lit by the flashlight and the second cellar with its candles.
// Bodies: Level13Frame.cpp (building, frame, drawing), Level13State.cpp (saving),
// Level13Scenery.cpp (window, smoke, sparkles, candles, the flashlight's light, footsteps),
// Level13Cupboard.cpp (the cupboard and the tool animations), Level13Postaments.cpp (postaments
// and the cache), Level13Story.cpp (screens, dialogues, cellars, glue, the end), Level13Hints.cpp
// (hints and the held statuettes), Level13Contacts.cpp (the use hooks' dispatch).
class CLevel13_HizhinaReturn : public CLevelScene {
public:
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "hut again";

    // The game scene's timed-step start before any step ran.
    static constexpr std::uint32_t kNoStepStart = static_cast<std::uint32_t>(-1);

    CLevel13_HizhinaReturn();
    ~CLevel13_HizhinaReturn() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnMouseMove(int x, int y, int keys) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    bool SaveLevelState(TiXmlElement* element) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    void DrawBeforeScreen(const SpriteHolder& holder) override;
    void DrawBeforePanel(const SpriteHolder& holder) override;
    void OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) override;

    void OnContactObjectUsed(const std::u16string* contactId, bool noUsesLeft) override;
    void OnItemUsed(const std::u16string* contactId, bool noUsesLeft, const EventList* before) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    void OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId) override;

    void OnScreenEntered(const std::u16string* screenId) override;
    void OnScreenShown(const std::u16string* screenId) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    int OnTakenItemArrived(CScreenItem* item) override;
    bool IsLeaveScreenBlocked(CGameScreen* target) override;
    void EndGroupMode(bool clearFilter) override;
    GroupTask GetGroupTaskByEvents() override;
    void StartGroupTask() override;
    void OnDialogStart(const std::u16string& dialogId) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnCollectAllEnd() override;
    void OnInventorySlideEnd(bool inventoryOpen) override;

    int ShowLevelHint(CScreenItem* item) override;
    int ShowLevelItemHint(CScreenItem* item) override;
    void OnDrawHeldItem(CScreenItem* held, PointF& point) override;
    void GetHeldItemOffset(CScreenItem* item, PointF& offset) override;

    // ---- For the tests ----
    int GetPendingGlueStart() const { return m_pendingGlueStart; }
    int GetToolStep() const { return m_toolStep; }
    int GetWrongStatuetteCount() const { return m_wrongStatuetteCount; }
    std::uint32_t GetStepStart() const { return m_stepStart; }
    bool GetStepSoundToggle() const { return m_stepSoundToggle; }
    int GetFlashlightLight() const { return m_flashlightLight; }
    int GetGroupObject() const { return m_groupObject; }
    int GetSmoke(int which) const { return which == 1 ? m_smoke1 : m_smoke2; }
    int GetLightSparkles() const { return m_lightSparkles; }
    int GetCandle(int which) const { return m_candles[static_cast<std::size_t>(which - 1)]; }
    const std::vector<int>& GetWindowList() const { return m_windowList; }
    const std::vector<int>& GetCellarList() const { return m_cellarList; }

protected:
    // ---- The game scene's operations the script calls; tests watch them here ----
    virtual bool ChangeScreenTo(std::u16string targetId, int fade, bool animate, bool onlyWhenIdle);
    virtual bool ShowLevelHintEffect(int mode, const std::vector<PointF>& points);
    virtual bool StartGlueGroup(const std::vector<std::u16string>& ids);
    // The room's sparkles read their description; false when it cannot be read.
    virtual bool LoadSparkles(EHintParticles& sparkles);

private:
    std::u16string CurrentScreenId() const;
    // The contact object's animation object, searched from the root screen; -1 without one.
    int Object(const char16_t* id);
    void SetShown(const char16_t* id, bool shown);
    // Saving (Level13State.cpp): the save queue's rows, in the order written and read.
    LevelSaveFields SaveFields();
    void ReadToolStep(LevelSaveReader& read);

    void CloseInventoryIfOpen();
    // Whether the use changed the event to value from what the snapshot held.
    bool Changed(const EventList* before, const char16_t* event, int from, int to);

    // Building (Level13Scenery.cpp).
    void SetupObjects();
    bool SetupEffects();
    void SetupSmoke(int handle, PointF position, int spawnWidth, int spawnHeight);
    void UpdateClouds();
    void UpdateCandles(std::uint32_t now);
    void PlayScreenAmbience(std::u16string_view screen);
    void PlaceFlashlightLight(std::u16string_view screen);
    void DrawOnce(const SpriteHolder& holder, int object);

    // The room's frame step and the cupboard (Level13Cupboard.cpp).
    void UpdateRoom(std::uint32_t now);
    void UpdateCupboard(std::uint32_t now);
    bool UseBrick();
    void PuffSmoke(int handle);
    bool UpdateChair(std::uint32_t now);
    bool UpdateAxe(std::uint32_t now, bool wall);
    void AxeDust();
    void LockForTool(std::u16string_view contact);

    // Postaments and the cache (Level13Postaments.cpp).
    void UpdatePostaments(std::uint32_t now);
    void UpdateCache(std::uint32_t now);
    void WarnNoGlue(std::u16string_view contact);
    void SwapPlacedStatuette(std::u16string_view contact);
    void PostamentUseSounds(std::u16string_view contact, const EventList* before);
    void SinkStatuette(std::u16string_view contact);

    // The story (Level13Story.cpp).
    void StartIntro();
    void UseOnCellarEntrance(std::u16string_view contact);
    void StartGlueCollection();
    void BeginGlueGroup();

    // Saving (Level13Frame.cpp): saved values outside their range start afresh.

    std::vector<int> m_windowList;
    int m_groupObject = -1;
    int m_pendingGlueStart = -1;
    bool m_stepSoundToggle = false;
    std::uint32_t m_stepStart = kNoStepStart;
    int m_toolStep = -1;
    int m_smoke1 = -1;
    int m_smoke2 = -1;
    int m_lightSparkles = -1;
    int m_flashlightLight = -1;
    std::vector<int> m_cellarList;
    int m_candles[3] = {-1, -1, -1};
    int m_wrongStatuetteCount = 0;

    std::uint32_t m_frameTime = 0;
};
