/*
 * Checks how the publisher queues, delivers and drops subscriptions by looking at the order of
 * calls it makes. Listeners append their name and the event code to a shared log, and the bench
 * appends the count that Publish returned, so one vector shows who was called, when, and what came
 * back. The scripted cases run against a fresh bench through one parameterized test; separate
 * tests cover null arguments, the sender pointer and listener lifetime. The expectations rest on
 * deferral: a new subscription waits for the next publish to begin, and an active one that is
 * cancelled lasts until a publish ends.
 */
#include "engine/data/EventSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using event_system::CEvent;
using event_system::CEventPublisher;
using event_system::IEventListener;

namespace {

using Log = std::vector<std::string>;

class Recorder : public IEventListener {
public:
    // The handles flag becomes the return value of OnEvent, which decides whether the publisher
    // counts this delivery.
    Recorder(std::string name, Log& log, bool handles = true)
        : m_name(std::move(name)), m_log(log), m_handles(handles) {}

    bool OnEvent(void* sender, CEvent* event) override {
        // Logged before the callback runs, so deliveries caused by a nested publish appear after
        // this one. Listener "a" hearing code 1 writes "a1", and code -1 gives "a-1".
        m_log.push_back(m_name + std::to_string(event->m_type));
        lastSender = sender;
        if (onEvent) {
            // The callback may subscribe, publish or destroy other listeners, but not this one,
            // because m_handles is still read afterwards.
            onEvent(event);
        }
        return m_handles;
    }

    std::function<void(CEvent*)> onEvent;
    void* lastSender = nullptr;

private:
    std::string m_name;
    // Held by reference, so the log must outlive the recorder, and a copied recorder writes to the
    // same log.
    Log& m_log;
    bool m_handles;
};

// Three listeners on one publisher; each publish logs "=<count>" after the deliveries it made.
struct Bench {
    // Declared first because the recorders bind to it. Members are destroyed in reverse order, so
    // the listeners go before the publisher, and the log goes last.
    Log log;
    CEventPublisher publisher;
    Recorder a{"a", log};
    Recorder b{"b", log};
    Recorder c{"c", log, false};

    void Publish(int code) {
        CEvent event(code);
        // Publish finishes before its result is appended, so a nested publish writes its
        // "=<count>" ahead of the outer one.
        log.push_back("=" + std::to_string(publisher.Publish(&publisher, &event)));
    }
};

struct OrderCase {
    // Also becomes the test name suffix, so it must be unique and use only characters that gtest
    // accepts in names.
    const char* name;
    std::function<void(Bench&)> steps;
    Log expected;
};

const OrderCase kOrderCases[] = {
    {"JoinOrderAndCount",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.c);
         t.publisher.Subscribe(1, &t.a);
         t.Publish(1);
         t.publisher.Subscribe(1, &t.b);
         t.Publish(1);
     },
     // c returns false: it is called but not counted, and does not stop delivery.
     {"c1", "a1", "=1", "c1", "a1", "b1", "=2"}},
    {"DuplicateSubscriptionBeforeAndAfterPublish",
     [](Bench& t) {
         // The first repeat meets a pending entry and the one after the publish meets an active
         // entry; neither leads to a second delivery.
         t.publisher.Subscribe(1, &t.a);
         t.publisher.Subscribe(1, &t.a);
         t.Publish(1);
         t.publisher.Subscribe(1, &t.a);
         t.Publish(1);
     },
     {"a1", "=1", "a1", "=1"}},
    {"CodesFilterAndBroadcastReachesAll",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         // Subscribing to -1 is not a wildcard: b stays silent for codes 1, 2 and 3. It is
         // publishing -1 that reaches every entry whatever its code.
         t.publisher.Subscribe(-1, &t.b);
         t.publisher.Subscribe(2, &t.c);
         t.Publish(1);
         t.Publish(2);
         t.Publish(3);
         t.Publish(-1);
     },
     {"a1", "=1", "c2", "=0", "=0", "a-1", "b-1", "c-1", "=2"}},
    {"UnsubscribeTakesEffectAtEndOfNextPublish",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         t.Publish(1);
         // The entry is already active, so it is only marked. The second publish still delivers
         // "a1" and then drops it, which leaves the third with 0.
         t.publisher.Unsubscribe(1, &t.a);
         t.Publish(1);
         t.Publish(1);
     },
     {"a1", "=1", "a1", "=1", "=0"}},
    {"ResubscribeOfMarkedPairAddsNothing",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         t.Publish(1);
         t.publisher.Unsubscribe(1, &t.a);
         // The marked entry still counts as a duplicate, so this neither adds a new one nor clears
         // the mark, and a is gone after one more delivery.
         t.publisher.Subscribe(1, &t.a);
         t.Publish(1);
         t.Publish(1);
     },
     {"a1", "=1", "a1", "=1", "=0"}},
    {"UnsubscribeAllCodesKeepsOthersInOrder",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.b);
         t.publisher.Subscribe(1, &t.a);
         t.publisher.Subscribe(2, &t.a);
         t.publisher.Subscribe(1, &t.c);
         // Nobody listens to 0, but this publish turns the four pending entries into active ones,
         // so the Unsubscribe below marks them instead of dropping them at once.
         t.Publish(0);
         // Here -1 covers both codes of a. The marked entries are still called by the next
         // broadcast, whose count of 3 is b once and a twice, since c returns false.
         t.publisher.Unsubscribe(-1, &t.a);
         t.Publish(-1);
         t.Publish(1);
         t.Publish(2);
     },
     {"=0", "b-1", "a-1", "a-1", "c-1", "=3", "b1", "c1", "=1", "=0"}},
    {"UnsubscribeOfPendingPairIsImmediate",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         t.publisher.Subscribe(2, &t.a);
         t.publisher.Subscribe(1, &t.b);
         t.publisher.Unsubscribe(1, &t.a);
         t.Publish(1);
         t.Publish(2);
     },
     {"b1", "=1", "a2", "=1"}},
    {"UnsubscribeOfNothingAndPublishWithoutListeners",
     [](Bench& t) {
         // Cancelling a pair that was never subscribed still reports success; only a null listener
         // is refused.
         EXPECT_TRUE(t.publisher.Unsubscribe(5, &t.a));
         t.Publish(5);
     },
     {"=0"}},
    {"RemoveAllListenersKeepsPending",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         t.Publish(1);
         t.publisher.Subscribe(1, &t.b);
         // Only a is active at this point. The entry for b is still waiting, so it survives and
         // joins at the next publish.
         t.publisher.RemoveAllListeners();
         t.Publish(1);
     },
     {"a1", "=1", "b1", "=1"}},
    {"SubscribeInsideOnEventHearsNextPublish",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         t.a.onEvent = [&t](CEvent*) { t.publisher.Subscribe(1, &t.b); };
         t.Publish(1);
         t.Publish(1);
     },
     {"a1", "=1", "a1", "b1", "=2"}},
    {"UnsubscribeInsideOnEventOfLaterEntryStillDelivers",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         t.publisher.Subscribe(1, &t.b);
         // b is marked while the publish is still walking the entries, so it hears this event and
         // is removed when the walk ends.
         t.a.onEvent = [&t](CEvent*) { t.publisher.Unsubscribe(1, &t.b); };
         t.Publish(1);
         t.a.onEvent = nullptr;
         t.Publish(1);
     },
     {"a1", "b1", "=2", "a1", "=1"}},
    {"RemoveAllListenersInsideOnEventStopsDelivery",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         t.publisher.Subscribe(1, &t.b);
         t.publisher.Subscribe(1, &t.c);
         // Clearing the active entries in mid-delivery means b and c are not reached, and the
         // count stays at 1. The subscription made after the clearing is pending, so it takes
         // effect in the second publish.
         t.a.onEvent = [&t](CEvent*) {
             t.publisher.RemoveAllListeners();
             t.publisher.Subscribe(1, &t.c);
         };
         t.Publish(1);
         t.Publish(1);
     },
     {"a1", "=1", "c1", "=0"}},
    {"NestedPublishInsideOnEvent",
     [](Bench& t) {
         t.publisher.Subscribe(1, &t.a);
         t.publisher.Subscribe(2, &t.b);
         t.publisher.Subscribe(1, &t.c);
         t.a.onEvent = [&t](CEvent* e) {
             // a itself hears code 2 in the nested publish, so without this check it would publish
             // again without end.
             if (e->m_type == 1) {
                 t.publisher.Unsubscribe(1, &t.c);
                 t.publisher.Subscribe(2, &t.a);
                 t.Publish(2);
             }
         };
         t.Publish(1);
         t.Publish(1);
         t.Publish(2);
     },
     // The nested publish is "the next publish" for a's new subscription; c, marked inside it,
     // still hears the outer event and is gone afterwards.
     {"a1", "b2", "a2", "=2", "c1", "=1", "a1", "b2", "a2", "=2", "=1", "b2", "a2", "=2"}},
};

// gtest finds this by argument-dependent lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class EventOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(EventOrder, DeliversAsExpected) {
    Bench bench;
    GetParam().steps(bench);
    EXPECT_EQ(bench.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventOrder, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST(EventSystem, NullArgumentsChangeNothing) {
    Log log;
    CEventPublisher publisher;
    Recorder a("a", log);
    CEvent event(1);
    EXPECT_FALSE(publisher.Subscribe(1, nullptr));
    EXPECT_FALSE(publisher.Unsubscribe(1, nullptr));
    ASSERT_TRUE(publisher.Subscribe(1, &a));
    // A null publish applies no pending additions: a joins only at the first real publish.
    EXPECT_EQ(publisher.Publish(nullptr, &event), -1);
    EXPECT_EQ(publisher.Publish(&publisher, nullptr), -1);
    EXPECT_TRUE(log.empty());
    // Since a is still pending, this drops it at once. Had either refused publish made it active,
    // it would only be marked and would still be called below.
    publisher.Unsubscribe(1, &a);
    EXPECT_EQ(publisher.Publish(&publisher, &event), 0);
    EXPECT_TRUE(log.empty());
}

TEST(EventSystem, PassesSenderAndDerivedEvent) {
    struct ValueEvent : CEvent {
        explicit ValueEvent(int v) : CEvent(0), value(v) {}
        int value;
    };
    Log log;
    CEventPublisher publisher;
    Recorder a("a", log);
    int seen = 0;
    // The downcast holds because ValueEvent is the only type published here; the publisher just
    // passes the pointer on.
    a.onEvent = [&](CEvent* e) { seen = static_cast<ValueEvent*>(e)->value; };
    publisher.Subscribe(0, &a);
    ValueEvent event(42);
    EXPECT_EQ(publisher.Publish(&publisher, &event), 1);
    EXPECT_EQ(a.lastSender, &publisher);
    EXPECT_EQ(seen, 42);
}

TEST(EventSystem, DestroyedListenerIsNeverCalled) {
    Log log;
    CEventPublisher publisher;
    Recorder a("a", log);
    auto doomed = std::make_unique<Recorder>("d", log);
    auto pending = std::make_unique<Recorder>("p", log);
    publisher.Subscribe(1, doomed.get());
    publisher.Subscribe(1, &a);
    CEvent event(1);
    // Makes doomed and a active, so the later destruction of doomed hits an active entry and not a
    // pending one.
    publisher.Publish(&publisher, &event);

    // One destroyed while active, one while still pending, one from inside another's OnEvent.
    auto later = std::make_unique<Recorder>("l", log);
    publisher.Subscribe(1, pending.get());
    publisher.Subscribe(1, later.get());
    doomed.reset();
    pending.reset();
    // later comes after a in the delivery order, so it is destroyed during the publish but before
    // its own turn. Only a is left to be counted.
    a.onEvent = [&](CEvent*) { later.reset(); };
    log.clear();
    EXPECT_EQ(publisher.Publish(&publisher, &event), 1);
    EXPECT_EQ(log, Log{"a1"});

    // A new listener, possibly at a freed address, is a stranger to the old entries.
    a.onEvent = nullptr;
    Recorder fresh("f", log);
    EXPECT_TRUE(publisher.Subscribe(1, &fresh));
    log.clear();
    EXPECT_EQ(publisher.Publish(&publisher, &event), 2);
    EXPECT_EQ(log, (Log{"a1", "f1"}));
}

TEST(EventSystem, CopiedListenerHasItsOwnSubscriptions) {
    Log log;
    CEventPublisher publisher;
    Recorder a("a", log);
    publisher.Subscribe(1, &a);
    // The copy takes over the name and the log but no subscription, so the next publish counts 1.
    // It is counted only after its own Subscribe.
    Recorder copy(a);
    CEvent event(1);
    EXPECT_EQ(publisher.Publish(&publisher, &event), 1);
    publisher.Subscribe(1, &copy);
    EXPECT_EQ(publisher.Publish(&publisher, &event), 2);
}

} // namespace
