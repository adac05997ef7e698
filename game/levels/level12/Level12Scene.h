#pragma once

#include "game/levels/LevelFamily.h"
#include "game/levels/level01/Level01Motion.h"
#include "game/levels/level12/Level12Names.h"
#include "game/scene/LevelSaveFields.h"

#include <cstdint>
#include <string>

class TiXmlElement;

// The bar again (scene 18): the hall and the fan room of the first visit, searched in plain
// hidden-object play, while the lamps flicker, the chandeliers swing and the fans turn with the
// first visit's own motions. The key item reaching the panel, or the end of the finish comics
// in stage 1, hands over to the mine. Bodies: Level12Scene.cpp (building, frame, drawing,
// input, hooks) and Level12State.cpp (saving).
class CLevel12_BarReturn : public CLevelScene {
public:
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "bar again";

    CLevel12_BarReturn();
    ~CLevel12_BarReturn() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;

    // Game scene hooks.
    bool LoadLevelState(const TiXmlElement* element) override;
    // No group collection: a running one in a save is none of this level's.
    GroupTask GetGroupTaskByEvents() override { return GroupTask::kNone; }
    bool SaveLevelState(TiXmlElement* element) override;
    int OnTakenItemArrived(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnBeforeDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    void DrawBeforePanel(const SpriteHolder& holder) override;
    int OnTakenItemFlight(TakenItemEntry* entry) override;

    // The level's own objects.
    enum Own {
        kSparkles,
        kLamp1,
        kLamp2,
        kLamp3,
        kLamp4,
        kLamp5,
        kBarman,
        kBarmanCurtain,
        kFanLeft,
        kFanLeftCover,
        kFanRight1,
        kFanRight2,
        kRoomPicture,
        kChandelier1,
        kChandelier2,
        kOwnCount
    };
    int GetOwn(Own which) const { return m_own[which]; }

    // The level's fields, for the tests.
    int GetReserved() const { return m_reserved; }
    int GetExitState() const { return m_exitState; }
    float GetFanAngle() const { return m_fans.GetAngle(); }

private:
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    // The save queue's rows, in the order written and read.
    LevelSaveFields SaveFields();
    void EnterCurrentScreenAgain(bool rebuild, bool onlyWhenIdle);
    void CreateSparkles();
    void CreateBarObjects();
    void UpdateBar(std::uint32_t now);

    int m_reserved = 0;
    int m_exitState = level12::kExitNone;
    int m_flickerStart = -1;
    int m_swingStart = -1;
    level01::WheelClock m_fans;
    int m_own[kOwnCount];
};
