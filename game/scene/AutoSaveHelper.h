#pragma once

#include "engine/data/EventSystem.h"

// The five-minute save timer every level owns. The level ticks it once a frame with the game
// time and whether saving is allowed now, and listens to its event 0, on which it saves. The
// period starts at the first tick and again at the tick after each timed save; a save that falls
// due while not allowed waits for the first allowed tick.
class CAutoSaveHelper : public event_system::CEventPublisher {
public:
    static constexpr int kEventSave = 0;
    static constexpr int kPeriodMs = 300000;

    void Tick(int now, bool allowed);
    // Publishes the save event at once; the timed period goes on.
    void RequestSave();
    // -1 before the first tick of a period.
    int GetFirstTick() const { return m_firstTick; }

private:
    void PublishSave();

    int m_firstTick = -1;
};
