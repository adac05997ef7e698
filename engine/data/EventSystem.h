#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace event_system {

// An event with an integer type code; derived events carry a payload after it. Events live on
// the publisher's stack for the duration of one publish.
class CEvent {
public:
    explicit CEvent(int type) : m_type(type) {}
    virtual ~CEvent() = default;
    CEvent(const CEvent&) = default;
    CEvent& operator=(const CEvent&) = default;

    // -1 reaches every listener of the publisher, whatever code it subscribed to.
    static constexpr int kBroadcast = -1;

    int m_type;
};

class IEventListener;

// Shared between a listener and the publisher entries that name it, so that a publisher never
// calls a listener that has been destroyed while still subscribed.
struct ListenerToken {
    IEventListener* listener = nullptr;
};

class IEventListener {
public:
    IEventListener();
    virtual ~IEventListener();
    // A copy is a different listener: it gets its own subscriptions.
    IEventListener(const IEventListener&);
    IEventListener& operator=(const IEventListener&) { return *this; }

    // sender is the publisher part of the object that published; true when handled.
    virtual bool OnEvent(void* sender, CEvent* event) = 0;

private:
    friend class CEventPublisher;
    std::shared_ptr<ListenerToken> m_token;
};

// The listeners of one publishing object. Subscriptions join at the next publish; removals take
// effect at the end of the next publish, so listeners may subscribe and unsubscribe from inside
// OnEvent. Delivery order is the order of joining.
class CEventPublisher {
public:
    CEventPublisher() = default;
    virtual ~CEventPublisher() = default;
    // Subscriptions belong to the object, not to its copies.
    CEventPublisher(const CEventPublisher&) {}
    CEventPublisher& operator=(const CEventPublisher&) { return *this; }

    bool Subscribe(int code, IEventListener* listener);
    // code -1 removes every subscription of the listener.
    bool Unsubscribe(int code, IEventListener* listener);
    // The number of listeners whose OnEvent returned true; -1 for a null sender or event.
    int Publish(void* sender, CEvent* event);
    // Empties the active list at once; pending subscriptions still join at the next publish.
    void RemoveAllListeners();

private:
    enum class EntryState { Active, Marked, Gone };
    struct Entry {
        std::shared_ptr<ListenerToken> token;
        int code;
        EntryState state;
    };

    bool Holds(const ListenerToken* token, int code) const;
    void Compact();

    std::vector<Entry> m_active;
    std::vector<Entry> m_pending;
    // Nested publishes (a listener publishing on the same publisher) defer compaction to the
    // outermost one, so that no running iteration sees the list shrink.
    int m_publishDepth = 0;
    bool m_needsCompaction = false;
};

} // namespace event_system
