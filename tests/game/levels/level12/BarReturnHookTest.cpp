// The bar's second visit: what each screen's entry plays and stops.
#include "game/levels/level12/Level12Names.h"
#include "tests/game/levels/level12/BarReturnTestEnv.h"

#include <string>
#include <vector>

namespace level12test {
namespace {

using namespace level12;

// The bar's bustle is heard from the fans' room and walked into; in the bar room itself it fades.
TEST_F(BarReturnTest, TheBarsBustleFollowsTheScreen) {
    ASSERT_TRUE(Build(0, true));
    Pass();
    const struct {
        const char16_t* screen;
        std::vector<std::u16string> played;
        std::vector<std::u16string> stopped;
    } cases[] = {
        {kScrRoom2, {kCueBar, kCueWalk}, {}},
        {kScrRoom, {}, {kCueBar}},
        {kScrRoom2, {kCueBar, kCueWalk}, {}},
    };
    for (const auto& c : cases) {
        const std::u16string screen(c.screen);
        SCOPED_TRACE(std::string(screen.begin(), screen.end()));
        Services().ClearCues();
        Bar().Enter(c.screen);
        EXPECT_EQ(Services().Cues(), c.played);
        EXPECT_EQ(Services().StoppedCues(), c.stopped);
    }
}

} // namespace
} // namespace level12test
