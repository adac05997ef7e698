/*
 * Plays a minigame scene through its host with mouse input: it opens the scene, waits until the
 * board takes input, then clicks planned chip moves or the reload layer until the scene counts as
 * solved. The waits run frames up to a time limit. OpenToPlay comes before the moves, and OnEvent
 * answers the scene's cover event with a start message.
 */
#include "tests/game/temple/Minigame05Driver.h"

#include "tests/game/temple/support/MG5MovePlanner.h"

namespace templetest {

Minigame05Driver::Minigame05Driver() : m_host(5) {
    m_ready = m_host.Ready() && m_host.Scene() && m_host.Init();
    if (m_ready)
        m_host.Scene()->Subscribe(kMinigameCoverClosed, this);
}

Minigame05Driver::~Minigame05Driver() {
    if (m_host.Scene())
        m_host.Scene()->Unsubscribe(-1, this);
}

bool Minigame05Driver::OnEvent(void*, event_system::CEvent* event) {
    if (event && event->m_type == kMinigameCoverClosed)
        m_host.Message(kMinigameStart);
    return true;
}

bool Minigame05Driver::RunUntilState(int state, std::uint32_t maxMs) {
    return m_host.PassUntil([&] { return Scene().GetState() == state; }, maxMs);
}

bool Minigame05Driver::OpenToPlay() {
    m_host.Message(kMinigameStart);
    // Reaching kPlay is not enough: the board may still have chips in motion, so a second wait
    // follows.
    return RunUntilState(CTemple_Minigame05Scene::kPlay, 30000) && WaitPlayable();
}

bool Minigame05Driver::IsPlayable() {
    if (Scene().GetState() != CTemple_Minigame05Scene::kPlay)
        return false;
    MG5_AbstractLevel& board = Board();
    const int state = board.GetState();
    // A press off every cell stays pending until one lands on a cell: it does not hold play up.
    return (state == MG5_AbstractLevel::kIdle || state == MG5_AbstractLevel::kInput) && !board.IsBusy() &&
           !board.AnyChipBusy() && !board.AnyChipMoving() && !Scene().ReloadLayer(3).IsTweening();
}

bool Minigame05Driver::WaitPlayable(std::uint32_t maxMs) {
    return m_host.PassUntil([&] { return IsPlayable(); }, maxMs);
}

void Minigame05Driver::ClickAt(int x, int y) {
    m_host.Click(x, y);
    m_host.SecondPress(x, y);
    m_host.Release(x, y);
}

void Minigame05Driver::ClickCell(int cell) {
    const ItemPoint at = Board().GetCell(cell).GetPosition();
    ClickAt(at.x, at.y);
    m_host.PassUntil([&] { return !Board().IsClickPending(); }, 1000);
}

bool Minigame05Driver::Move(int from, int to) {
    ClickCell(from);
    ClickCell(to);
    return m_host.PassUntil(
        [&] {
            // A solving move takes the scene out of kPlay, where IsPlayable stays false; without
            // the second test the wait would last its full 20 s.
            const int state = Scene().GetState();
            return IsPlayable() || state >= CTemple_Minigame05Scene::kSolved;
        },
        20000);
}

bool Minigame05Driver::SolveBoard(int maxTurns) {
    for (int turn = 0; turn < maxTurns; ++turn) {
        if (!m_host.PassUntil([&] { return IsPlayable() || Scene().GetState() >= CTemple_Minigame05Scene::kSolved; },
                              30000))
            return false;
        const int state = Scene().GetState();
        // States from kFullNotice on end the wait above too but are no solution: they reach the
        // continue below and use up a turn.
        if (state >= CTemple_Minigame05Scene::kSolved && state < CTemple_Minigame05Scene::kFullNotice)
            return true;
        if (!IsPlayable())
            continue;
        const MG5_Shape* shape = NextClosedShape(Board());
        if (!shape) {
            m_host.Step();
            continue;
        }
        const auto [from, to] = PlanChipMove(Board(), *shape);
        // With no move planned, the reload is clicked instead; the next turn waits for a playable
        // board and plans afresh.
        if (from == -1) {
            ClickReload();
            continue;
        }
        Move(from, to);
    }
    return false;
}

void Minigame05Driver::ClickReload() {
    // Read at each click, so the point follows the layer's current place. Halves round down: edges
    // 100 and 141 give 120.
    const platform::gfx::Rect face = Scene().ReloadLayer(3).GetScreenRect();
    const int x = (face.left + face.right) / 2;
    const int y = (face.top + face.bottom) / 2;
    m_host.Move(x, y);
    ClickAt(x, y);
}

} // namespace templetest
