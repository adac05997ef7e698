#include "engine/data/EventSystem.h"

#include <algorithm>

namespace event_system {

IEventListener::IEventListener() : m_token(std::make_shared<ListenerToken>()) {
    m_token->listener = this;
}

IEventListener::IEventListener(const IEventListener&) : IEventListener() {}

IEventListener::~IEventListener() {
    m_token->listener = nullptr;
}

bool CEventPublisher::Holds(const ListenerToken* token, int code) const {
    for (const Entry& e : m_active) {
        if (e.token.get() == token && e.code == code && e.state != EntryState::Gone) {
            return true;
        }
    }
    for (const Entry& e : m_pending) {
        if (e.token.get() == token && e.code == code) {
            return true;
        }
    }
    return false;
}

bool CEventPublisher::Subscribe(int code, IEventListener* listener) {
    if (listener == nullptr) {
        return false;
    }
    if (!Holds(listener->m_token.get(), code)) {
        m_pending.push_back({listener->m_token, code, EntryState::Active});
    }
    return true;
}

bool CEventPublisher::Unsubscribe(int code, IEventListener* listener) {
    if (listener == nullptr) {
        return false;
    }
    const ListenerToken* token = listener->m_token.get();
    auto matches = [&](const Entry& e) { return e.token.get() == token && (code == -1 || e.code == code); };
    for (Entry& e : m_active) {
        if (e.state == EntryState::Active && matches(e)) {
            e.state = EntryState::Marked;
            m_needsCompaction = true;
        }
    }
    std::erase_if(m_pending, matches);
    return true;
}

int CEventPublisher::Publish(void* sender, CEvent* event) {
    if (sender == nullptr || event == nullptr) {
        return -1;
    }
    if (!m_pending.empty()) {
        // Move the whole array, not its elements one by one: a listener may subscribe again
        // while a nested publish appends.
        std::vector<Entry> joining;
        joining.swap(m_pending);
        for (Entry& e : joining) {
            m_active.push_back(std::move(e));
        }
    }

    ++m_publishDepth;
    int handled = 0;
    // Entries that join during this publish (through a nested one) first hear the next publish.
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexes stay valid: nothing is erased and nothing is inserted before the end while a
        // publish runs, but the array may grow, so no reference is held across OnEvent.
        const Entry& e = m_active[i];
        IEventListener* listener = e.token->listener;
        if (listener == nullptr) {
            m_needsCompaction = true;
            continue;
        }
        if (e.state == EntryState::Gone || (event->m_type != CEvent::kBroadcast && e.code != event->m_type)) {
            continue;
        }
        if (listener->OnEvent(sender, event)) {
            ++handled;
        }
    }
    --m_publishDepth;

    if (m_publishDepth == 0 && m_needsCompaction) {
        Compact();
    }
    return handled;
}

void CEventPublisher::RemoveAllListeners() {
    if (m_publishDepth == 0) {
        m_active.clear();
        m_needsCompaction = false;
        return;
    }
    for (Entry& e : m_active) {
        e.state = EntryState::Gone;
    }
    m_needsCompaction = true;
}

void CEventPublisher::Compact() {
    std::erase_if(m_active,
                  [](const Entry& e) { return e.state != EntryState::Active || e.token->listener == nullptr; });
    m_needsCompaction = false;
}

} // namespace event_system
