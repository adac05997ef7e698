#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"
#include "game/temple/minigames/MG5_Levels.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "tests/game/temple/support/MinigameHost.h"

#include <memory>
#include <utility>
#include <vector>

namespace templetest {

// A scene that hosts one board of the last minigame and nothing else: it updates and draws the
// board, hands it left presses and moves, and lends it a cue table.
class MG5BoardStage : public EAbstractScene, public IMinigameCueSource {
public:
    bool Init() override { return true; }
    void Render(const SpriteHolder& holder) override {
        if (board)
            board->Draw(holder);
    }
    void Update(std::uint32_t now) override {
        if (board)
            board->Update(now);
    }
    int OnLButtonDown(int x, int y, int) override { return board ? board->OnClick(x, y) : -1; }
    void OnMouseMove(int x, int y, int) override {
        if (board)
            board->OnMouseMove(x, y);
    }
    SoundCueTable& GetMinigameCues() override { return cues; }

    // Board k (0 to 2) built and started as the host builds it.
    MG5_AbstractLevel& Build(int k);

    SoundCueTable cues;
    std::unique_ptr<MG5_AbstractLevel> board;
};

// The host running a board stage, with the steps a player's turn takes.
class MG5BoardRun {
public:
    MG5BoardRun();

    bool Ready() const { return m_host.Ready(); }
    MinigameHost& Host() { return m_host; }
    MG5BoardStage& Stage() { return m_host.As<MG5BoardStage>(); }
    MG5_AbstractLevel& Board() { return *Stage().board; }
    MG5_AbstractLevel& Build(int k) { return Stage().Build(k); }

    // The board waits for input with nothing in motion.
    bool IsSettled();
    // Frames until the board is settled; false when 10 s pass first.
    bool Settle();
    // A click on a cell's point, then frames until the board has taken it.
    bool ClickCell(int cell);
    // A chip on `from` sent to the free cell `to`, then frames until the board is settled.
    bool MoveChip(int from, int to);

private:
    MinigameHost m_host;
};

} // namespace templetest
