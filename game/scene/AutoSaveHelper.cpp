#include "game/scene/AutoSaveHelper.h"

void CAutoSaveHelper::Tick(int now, bool allowed) {
    if (m_firstTick == -1)
        m_firstTick = now;
    // The difference of two ints may not fit one.
    if (static_cast<long long>(now) - m_firstTick <= kPeriodMs || !allowed)
        return;
    m_firstTick = -1;
    PublishSave();
}

void CAutoSaveHelper::RequestSave() {
    PublishSave();
}

void CAutoSaveHelper::PublishSave() {
    event_system::CEvent event(kEventSave);
    Publish(this, &event);
}
