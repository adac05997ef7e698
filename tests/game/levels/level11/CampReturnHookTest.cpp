// The camp's second visit: what each screen's entry plays and stops, in order.
#include "game/levels/level11/Level11Names.h"
#include "tests/game/levels/level11/CampReturnTestEnv.h"

#include <string>
#include <vector>

namespace level11test {
namespace {

using namespace level11;

// Every entry is walked into; the dig site's radio and ambience and the tent's ambience follow
// the screen.
TEST_F(CampReturnTest, EveryEntryIsWalkedIntoWithItsScreensSounds) {
    ASSERT_TRUE(Build(0, true));
    Pass();
    const struct {
        const char16_t* screen;
        std::vector<std::u16string> played;
        std::vector<std::u16string> stopped;
    } cases[] = {
        {kScrDig, {kCueWalk, kCueRadio, kCueDig}, {kCueTent}},
        {kScrCave, {kCueWalk}, {kCueRadio, kCueDig, kCueTent}},
        {kScrRoom, {kCueWalk, kCueTent}, {kCueRadio, kCueDig}},
        {kScrRoom, {kCueWalk, kCueTent}, {kCueRadio, kCueDig}},
    };
    for (const auto& c : cases) {
        const std::u16string screen(c.screen);
        SCOPED_TRACE(std::string(screen.begin(), screen.end()));
        Services().ClearCues();
        Camp().Enter(c.screen);
        EXPECT_EQ(Services().Cues(), c.played);
        EXPECT_EQ(Services().StoppedCues(), c.stopped);
    }
}

} // namespace
} // namespace level11test
