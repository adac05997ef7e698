// The camp's second visit: the sounds of its screens and the fades of its own screen changes.
#include "engine/audio/SfxItem.h"
#include "game/levels/level11/Level11Names.h"
#include "tests/game/levels/EntrySounds.h"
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
    leveltest::ExpectEntrySounds(Services(),
                                 {
                                     {kScrDig, {kCueWalk, kCueRadio, kCueDig}, {kCueTent}},
                                     {kScrCave, {kCueWalk}, {kCueRadio, kCueDig, kCueTent}},
                                     {kScrRoom, {kCueWalk, kCueTent}, {kCueRadio, kCueDig}},
                                     {kScrRoom, {kCueWalk, kCueTent}, {kCueRadio, kCueDig}},
                                 },
                                 [&](const char16_t* screen) { Camp().Enter(screen); });
}

// The level's own changes of screen go through black: out of the finished cave to the dig site,
// and from the start comics into the camp.
TEST_F(CampReturnTest, TheCampsScriptedChangesGoThroughBlack) {
    ASSERT_TRUE(Build(0, true));
    Camp().Enter(kScrCave);
    SetEvent(kEvCaveCount, kCaveCountDone);
    Camp().OnDialogEnd(0);
    Pass();
    EXPECT_TRUE(Camp().IsScreenFadeRunning());
    EXPECT_EQ(Screen(), kScrCave);
    EXPECT_TRUE(PassUntil([&] { return Screen() == kScrDig; }, 1000));

    ASSERT_TRUE(Build(1, false));
    for (int i = 0; i < 40 && Camp().IsComicsPlaying(); ++i) {
        Camp().OnLButtonDown(512, 384, 1);
        if (Camp().IsComicsPlaying())
            Pass(100);
    }
    ASSERT_FALSE(Camp().IsComicsPlaying());
    Pass();
    EXPECT_TRUE(Camp().IsScreenFadeRunning());
}

// The tent's ambience is heard from the first frame of a camp entered from the temple; the plane's
// radio comes and goes instead of droning on.
TEST_F(CampReturnTest, TheTentIsHeardAtOnceAndTheRadioNowAndThen) {
    ASSERT_TRUE(Build(0, false));
    Pass();
    EXPECT_EQ(Screen(), kScrRoom);
    EXPECT_TRUE(CuePlaying(kCueTent));
    const SoundCueTable& cues = Camp().GetLevelCues();
    const CSfxItem* radio = cues.Cue(cues.FindCue(kCueRadio));
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->RandomRepeat());
    EXPECT_FALSE(radio->Loop());
}

} // namespace
} // namespace level11test
