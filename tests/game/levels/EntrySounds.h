#pragma once

#include "tests/game/levels/LevelServiceLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leveltest {

// A screen's entry and the cues it plays and stops, in order.
struct EntrySounds {
    const char16_t* screen;
    std::vector<std::u16string> played;
    std::vector<std::u16string> stopped;
};

// Enters each row's screen in turn (enter(screen)) and checks what that entry alone played and
// stopped.
template <typename Enter>
void ExpectEntrySounds(LevelServiceLog& services, const std::vector<EntrySounds>& rows, Enter enter) {
    for (const EntrySounds& row : rows) {
        const std::u16string screen(row.screen);
        SCOPED_TRACE(std::string(screen.begin(), screen.end()));
        services.ClearCues();
        enter(row.screen);
        EXPECT_EQ(services.Cues(), row.played);
        EXPECT_EQ(services.StoppedCues(), row.stopped);
    }
}

} // namespace leveltest
