#pragma once

#include "tests/game/temple/TempleLevelTestEnv.h"

#include <string>

namespace templetest {

// The temple with its own story pieces running (unlike TestTemple, which writes them down), the
// minigames stood in for and the end of the game and the saves counted.
class StoryTemple : public CLevel10_Temple {
public:
    void SetMode(int mode) { m_stage = mode; }
    void SetBoxTeleport(int phase) { m_boxTeleportPhase = phase; }
    void SetStatueWakePending(bool pending) { m_statueWakePending = pending; }
    bool IsStatueWakePending() const { return m_statueWakePending; }
    void SetSpheresAppearing() {
        m_spheresAppearing = true;
        m_spheresTimer = -1;
    }
    bool AreSpheresAppearing() const { return m_spheresAppearing; }
    bool AreSpheresActive() const { return m_spheresActive; }
    void SetRoomFiveActive(bool active) { m_roomFiveActive = active; }
    using CLevel10_Temple::SetGudgetStep;
    int NovaSwirl() const { return GetNovaSwirlObject(); }
    std::size_t FadeCycleCount() const { return m_fadeCycles.size(); }
    std::size_t MoveStepCount() const { return m_moveSteps.size(); }
    bool IsShaking() const { return m_shakeActive; }

    void Cancel(int x, int y) { CancelStatuetteDrag(x, y, 0); }
    void Follow(int x, int y) { MoveDraggedStatuette(x, y, 0); }
    // The gadget group waits for that many marked places to fade out.
    void AwaitGadgetList(int places) { m_gadgetListFading = places; }
    void Use(const char16_t* id) {
        const std::u16string contact(id);
        OnContactObjectUsed(&contact, true);
    }

    int endings = 0;
    int saves = 0;

protected:
    std::unique_ptr<EAbstractScene> MakeMinigame(int number) override {
        return std::make_unique<StandInMinigame>(number);
    }
    void EndGame() override { ++endings; }
    bool SaveNow() override {
        ++saves;
        return true;
    }
};

class TempleStoryTest : public leveltest::OwnClockLevelTest<StoryTemple> {
protected:
    // One frame at exactly that time; later Pass calls go on from it.
    void FrameAt(std::uint32_t now);
    // Built from the start with 0 and standing in the first room, the father's hunt begun and no
    // dialogue running.
    void BuildQuiet() {
        ASSERT_TRUE(Build(0, true));
        ASSERT_TRUE(ArriveAt(u"id_room"));
        SetEvent(u"find_father", 1);
        Temple().CancelDialog();
    }

    StoryTemple& Temple() { return *m_level; }
    bool CueOn(const char16_t* cue) { return CuePlaying(cue); }
    // The animation object of a contact object anywhere in the screen tree.
    int Object(const char16_t* id) { return m_level->FindObjectByName(id, nullptr); }
    bool Visible(const char16_t* id);
    std::uint32_t Now() const { return m_now; }
};

} // namespace templetest
