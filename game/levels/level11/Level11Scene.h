#pragma once

#include "game/levels/LevelFamily.h"
#include "game/levels/level11/Level11Names.h"
#include "game/scene/LevelSaveFields.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// The camp again (scene 17), between two parts of the temple: five crystals searched with the
// gadget in group mode over the tent, the dig site and the cave; the final item collected sends
// the player back to the temple through its side save. The camp's transmitter, sparks, clouds
// and swinging props move as on the first visit. Bodies: Level11Scene.cpp (building, frame,
// drawing, input), Level11Story.cpp (dialogues, items, screens, the return) and
// Level11State.cpp (saving).
class CLevel11_IndeezReturn : public CLevelScene {
public:
    // Names the level in the warnings about its save.
    static constexpr const char* kSaveName = "camp again";

    CLevel11_IndeezReturn();
    ~CLevel11_IndeezReturn() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnComicsEnd() override;

    // Game scene hooks.
    void EndGroupMode(bool clearFilter) override;
    GroupTask GetGroupTaskByEvents() override;
    void StartGroupTask() override;
    bool CanFinishGroupMode() override;
    bool IsLeaveScreenBlocked(CGameScreen* target) override;
    bool LoadLevelState(const TiXmlElement* element) override;
    bool SaveLevelState(TiXmlElement* element) override;
    int OnTakenItemStored(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuildFindList) override;
    void OnScreenEntered(const std::u16string* screenId) override;
    void OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) override;
    bool CanGiveGroupFinalItem() override;
    void OnGudgetTarget(bool found, int value, CScreenItem* item) override;

    // The five crystals in their order.
    static std::vector<std::u16string> CrystalIds();

    // The level's fields, for the tests.
    int GetReserved() const { return m_reserved; }
    int GetReturnState() const { return m_returnState; }
    int GetGroupPicture() const { return m_groupPicture; }
    int GetSpark(int index) const { return m_sparks[index]; }

private:
    int OnStagePress(PressLayer layer, int x, int y, int keys) override;
    // The save queue's rows, in the order written and read.
    LevelSaveFields SaveFields();
    // The contact object's animation object on the current screen (or the whole tree).
    int Contact(const char16_t* id, bool anywhere);
    void CreateSparks();
    void SetSwing(std::uint32_t now);
    void UpdateTransmitter(std::uint32_t now);
    void UpdateFlames();
    void StartCrystalSearch();
    void ReturnToTemple();

    int m_reserved = 0;
    int m_groupPicture = -1;
    int m_returnState = level11::kReturnNone;
    int m_transmitterStart = -1;
    int m_sparks[2] = {-1, -1};
    int m_swingStart = -1;
    // The missing side save is told once, not at every screen entry that tries it again.
    bool m_sideSaveWarned = false;
};
