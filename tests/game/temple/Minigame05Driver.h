#pragma once

#include "engine/data/EventSystem.h"
#include "game/temple/minigames/Minigame05Scene.h"
#include "tests/game/temple/support/MinigameHost.h"

#include <vector>

namespace templetest {

// The last temple minigame run by the in-process host, with a stand-in for the level's part:
// code 2 is answered by message 51 inside the publish, as the level does.
class Minigame05Driver : public event_system::IEventListener {
public:
    Minigame05Driver();
    ~Minigame05Driver() override;
    Minigame05Driver(const Minigame05Driver&) = delete;
    Minigame05Driver& operator=(const Minigame05Driver&) = delete;

    bool Ready() const { return m_ready; }
    MinigameHost& Host() { return m_host; }
    CTemple_Minigame05Scene& Scene() { return m_host.As<CTemple_Minigame05Scene>(); }
    MG5_AbstractLevel& Board() { return *Scene().GetBoard(); }

    // Frames until the scene reaches the state; false when maxMs pass first.
    bool RunUntilState(int state, std::uint32_t maxMs = 20000);
    // The first message 51 and the opening, the briefing, up to play on board 0.
    bool OpenToPlay();
    // Play waits for the player with nothing in motion.
    bool IsPlayable();
    bool WaitPlayable(std::uint32_t maxMs = 20000);
    // A player's click on a cell: move there, press, second press, release.
    void ClickCell(int cell);
    void ClickAt(int x, int y);
    // One chip sent from a cell to another, and the board settled again (or gone on).
    bool Move(int from, int to);
    // Moves computed from the board until its four picture shapes are open; false when the
    // turns run out. Rebuilds on the way (a full board) are waited out.
    bool SolveBoard(int maxTurns = 400);
    // The pointer onto the reload button and a click there.
    void ClickReload();

    bool OnEvent(void* sender, event_system::CEvent* event) override;

private:
    MinigameHost m_host;
    bool m_ready = false;
};

} // namespace templetest
