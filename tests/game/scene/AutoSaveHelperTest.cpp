// The five-minute save timer on a hand clock.
#include "game/scene/AutoSaveHelper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the sender and type of each event it gets, in two lists that grow together, so the length
// of codes is the number of saves so far.
class SaveCounter : public event_system::IEventListener {
public:
    bool OnEvent(void* sender, event_system::CEvent* event) override {
        senders.push_back(sender);
        codes.push_back(event->m_type);
        return true;
    }
    std::vector<void*> senders;
    std::vector<int> codes;
};

// A save needs more than 300000 ms since the period's first tick: from 1000, the tick at 301000 is
// exactly on the limit and stays silent, 301001 saves.
TEST(AutoSaveHelper, SavesOnTheFirstAllowedTickPastFiveMinutes) {
    struct Tick {
        int now;
        bool allowed;
        bool saves;
    };
    struct Row {
        const char* what;
        std::vector<Tick> ticks;
    };
    const Row rows[] = {
        {"exactly five minutes, then one more", {{1000, true, false}, {301000, true, false}, {301001, true, true}}},
        {"counting from the first tick, not from construction", {{900000, true, false}, {1199999, true, false}}},
        {"a due save waits while refused",
         {{0, true, false}, {300001, false, false}, {400000, false, false}, {400020, true, true}}},
        {"the next period starts at the tick after the save",
         {{0, true, false}, {300001, true, true}, {300020, true, false}, {600020, true, false}, {600021, true, true}}},
        {"refused ticks still start the period", {{5000, false, false}, {305001, true, true}}},
    };
    for (const Row& row : rows) {
        CAutoSaveHelper timer;
        SaveCounter counter;
        timer.Subscribe(CAutoSaveHelper::kEventSave, &counter);
        for (const Tick& tick : row.ticks) {
            // The counter runs on through a row, so each tick is judged by what it adds, not by
            // the total.
            const std::size_t before = counter.codes.size();
            timer.Tick(tick.now, tick.allowed);
            EXPECT_EQ(counter.codes.size() - before, tick.saves ? 1u : 0u) << row.what << " at " << tick.now;
        }
    }
}

TEST(AutoSaveHelper, ASaveRequestPublishesAtOnceAndKeepsThePeriod) {
    CAutoSaveHelper timer;
    SaveCounter counter;
    timer.Subscribe(CAutoSaveHelper::kEventSave, &counter);
    timer.Tick(0, true);
    timer.RequestSave();
    // One event of type 0, not an empty list; the assertion also guards senders[0] below.
    ASSERT_EQ(counter.codes, std::vector<int>{0});
    EXPECT_EQ(counter.senders[0], static_cast<void*>(&timer));
    // The request leaves the period's start at 0, so the tick at 300001 still saves.
    EXPECT_EQ(timer.GetFirstTick(), 0);
    timer.Tick(300001, true);
    EXPECT_EQ(counter.codes.size(), 2u);
    // A timed save clears the start to -1, and the next tick sets it anew.
    EXPECT_EQ(timer.GetFirstTick(), -1);
}

TEST(AutoSaveHelper, TicksFarApartDoNotOverflow) {
    CAutoSaveHelper timer;
    SaveCounter counter;
    timer.Subscribe(CAutoSaveHelper::kEventSave, &counter);
    // The two ticks lie 4,000,000,000 ms apart, more than an int holds, so the difference must be
    // taken in a wider type.
    timer.Tick(-2'000'000'000, true);
    timer.Tick(2'000'000'000, true);
    EXPECT_EQ(counter.codes.size(), 1u);
    // A clock that went back waits.
    timer.Tick(100, true);
    // The tick at 100 started a new period, so this one is 50 ms before its start; taken as
    // unsigned, that difference would look huge and save.
    timer.Tick(50, true);
    EXPECT_EQ(counter.codes.size(), 1u);
}

} // namespace
