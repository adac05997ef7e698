// Playing classic comics on a hand clock: cross-fades, text pages with their offsets and
// speakers, clicks and the buttons, the fast-forward, the next-button hint with its sparkle, and
// what odd content does.
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/story/ComicsTestEnv.h"

namespace storytest {
namespace {

class ComicsClassicPlayTest : public ComicsTest {
protected:
    void SetUp() override {
        ComicsTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenComicsPack();
        Load(kClassicLevel);
    }
    const ComicsStrip& Strip() { return Comics().GetComicsList()[0]; }
    EAniObject& Sprite(int index) {
        return *Comics().GetAniObject(Strip().sprites[static_cast<std::size_t>(index)].handle);
    }
    EAniObject& Portrait(int person) {
        return *Comics().GetAniObject(Comics().GetComicsPersons()[static_cast<std::size_t>(person)].portrait);
    }
    const ComicsDisplayState& Display() { return Comics().GetComicsDisplay(); }
    // Runs until the slide set shows its page (text phase 1); the time.
    std::uint32_t RunToPage(std::uint32_t from, int slideSet) {
        return RunUntil(from, from + 20000, [&] {
            return Comics().GetCurrentSlideSet() == slideSet && Comics().GetComicsState() == ComicsScene::kText &&
                   Comics().GetComicsTextPhase() == 1;
        });
    }
    // A press on the picture, served by the next update; then until the next page shows.
    std::uint32_t ClickToNextPage(std::uint32_t t) {
        EXPECT_EQ(Comics().OnComicsMouse(500, 300, 0), 0);
        return RunUntil(t + 20, t + 5000, [&] { return Comics().GetComicsTextPhase() == 1; });
    }
    // Hovers and presses a button, then updates until its press animation has latched the click
    // and the player has read it; the time.
    std::uint32_t PressButton(int handle, std::uint32_t t) {
        EAniObject* button = Comics().GetAniObject(handle);
        EXPECT_NE(button, nullptr);
        if (!button)
            return t;
        const int x = static_cast<int>(button->GetPosition().x) + 10;
        const int y = static_cast<int>(button->GetPosition().y) + 10;
        Comics().OnMouseMove(x, y, 0);
        Comics().OnComicsMouse(x, y, 0);
        return Run(t + 20, t + 400);
    }
    // From the start to the first page of the key frame's text: through the first text's two
    // pages; a click on the last page fast-forwards past the picture without text.
    std::uint32_t RunToKeyFrame() {
        Comics().PlayComics(u"demo_comics");
        std::uint32_t t = RunToPage(0, 1);
        t = ClickToNextPage(t);
        t = ClickToNextPage(t);
        EXPECT_EQ(Comics().GetCurrentSlideSet(), 3);
        return t;
    }
};

TEST_F(ComicsClassicPlayTest, SmartSlideSetSwitchesAtOnceThenShowsForItsTime) {
    Comics().PlayComics(u"demo_comics");
    EXPECT_EQ(Comics().Take(), std::vector<std::string>{"start demo_comics"});
    EXPECT_TRUE(Comics().IsComicsPlaying());
    EXPECT_EQ(Comics().GetCurrentComics(), 0);
    EXPECT_EQ(Comics().GetCurrentSlideSet(), 0);
    Comics().UpdateComics(1000);
    EXPECT_EQ(Display().progress, 1.0f);
    EXPECT_EQ(Sprite(0).GetAlpha(), 255);
    EXPECT_EQ(Comics().GetComicsState(), ComicsScene::kShowing);
    // Shown for its time (1000 ms), then the next slide set cross-fades over its 500 ms.
    Run(1020, 2000);
    EXPECT_EQ(Comics().GetCurrentSlideSet(), 0);
    Run(2020, 2040);
    EXPECT_EQ(Comics().GetCurrentSlideSet(), 1);
    EXPECT_EQ(Comics().GetComicsState(), ComicsScene::kCrossFade);
    Run(2060, 2300);
    EXPECT_GT(Display().progress, 0.4f);
    EXPECT_LT(Display().progress, 0.6f);
    EXPECT_NEAR(Sprite(0).GetAlpha(), 255 - Sprite(1).GetAlpha(), 1);
    const std::uint32_t page = RunToPage(2320, 1);
    EXPECT_LE(page, 2620u);
    EXPECT_EQ(Sprite(0).GetAlpha(), 0);
    EXPECT_EQ(Sprite(1).GetAlpha(), 255);
}

// Pages of three lines: a short page sits lower, the text's last line is not stretched, and the
// speaker's portrait shows beside it.
TEST_F(ComicsClassicPlayTest, PagesTheirOffsetsAndTheSpeaker) {
    Comics().PlayComics(u"demo_comics");
    std::uint32_t t = RunToPage(0, 1);
    EXPECT_EQ(Comics().GetComicsSpeaker(), 0);
    std::vector<ComicsPageLine> page = Comics().LayoutPage();
    ASSERT_EQ(page.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(page[i].position.x, 325.0f);
        EXPECT_EQ(page[i].position.y, 656.0f + 26.0f * static_cast<float>(i));
        EXPECT_TRUE(page[i].justified);
    }
    t = Run(t + 20, t + 200);
    EXPECT_EQ(Portrait(0).GetAlpha(), 255);
    EXPECT_EQ(Comics().GetComicsTextFont().GetAlpha(), 255);

    t = ClickToNextPage(t);
    EXPECT_EQ(Display().firstLine, 3);
    page = Comics().LayoutPage();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].position.y, 656.0f + 26.0f);
    EXPECT_FALSE(page[0].justified);
    // The same speaker's portrait stays shown across the page.
    EXPECT_EQ(Comics().GetComicsSpeaker(), 0);
    EXPECT_EQ(Portrait(0).GetAlpha(), 255);

    // The text's last page: the click fast-forwards to the key frame, where text ones of four
    // and seven lines page 3 and 1, then 3, 3 and 1, each with its speaker.
    t = ClickToNextPage(t);
    EXPECT_EQ(Comics().GetCurrentSlideSet(), 3);
    EXPECT_EQ(Display().textOne, 0);
    EXPECT_EQ(Comics().GetComicsSpeaker(), 1);
    const std::vector<std::size_t> sizes{1, 3, 3, 1};
    const std::vector<int> speakers{1, 0, 0, 0};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(i);
        t = ClickToNextPage(t);
        EXPECT_EQ(Comics().LayoutPage().size(), sizes[i]);
        EXPECT_EQ(Comics().GetComicsSpeaker(), speakers[i]);
    }
    EXPECT_EQ(Display().textOne, 1);
    EXPECT_EQ(Display().firstLine, 6);
}

// A second click while a page fades out turns the page at once; the fade-out then advances
// once more when it ends.
TEST_F(ComicsClassicPlayTest, SecondClickDuringTheFadeOut) {
    Comics().PlayComics(u"demo_comics");
    std::uint32_t t = RunToPage(0, 1);
    EXPECT_EQ(Comics().OnComicsMouse(500, 300, 0), 0);
    EXPECT_EQ(Comics().GetComicsTextPhase(), 2);
    Comics().UpdateComics(t += 20);
    EXPECT_EQ(Comics().OnComicsMouse(500, 300, 0), 0);
    EXPECT_EQ(Display().firstLine, 3) << "turned at once";
    // The fade-out ends: the four-line text is over, so the next slide set follows.
    RunUntil(t + 20, t + 1000, [&] { return Comics().GetCurrentSlideSet() == 2; });
    EXPECT_EQ(Comics().GetComicsState(), ComicsScene::kCrossFade);
}

// A click on a picture without text fast-forwards to the next key frame or text: the slide sets
// passed over land in their end states and the cross-fade takes 100 ms.
TEST_F(ComicsClassicPlayTest, ClickFastForwardsToTheKeyFrame) {
    Comics().PlayComics(u"demo_comics");
    std::uint32_t t = RunToPage(0, 1);
    t = ClickToNextPage(t);
    Comics().OnComicsMouse(500, 300, 0);
    t = RunUntil(t + 20, t + 2000, [&] { return Comics().GetComicsState() == ComicsScene::kShowing; });
    ASSERT_EQ(Comics().GetCurrentSlideSet(), 2);
    EXPECT_EQ(Comics().OnComicsMouse(500, 300, 0), 0);
    EXPECT_TRUE(Comics().IsFastCrossFade());
    EXPECT_EQ(Comics().GetCurrentSlideSet(), 3);
    EXPECT_EQ(Comics().GetComicsState(), ComicsScene::kCrossFade);
    EXPECT_EQ(Sprite(2).GetAlpha(), 255);
    EXPECT_EQ(Sprite(1).GetAlpha(), 0);
    const std::uint32_t start = t;
    t = RunToPage(t + 20, 3);
    EXPECT_LE(t, start + 180);
    EXPECT_FALSE(Comics().IsFastCrossFade());
}

// The last slide set waits with the hint, which ends the comics once it has run 500 ms; a
// press on the picture ends it too.
TEST_F(ComicsClassicPlayTest, LastSlideSetEndsByTheHintOrAPress) {
    for (const bool press : {false, true}) {
        SCOPED_TRACE(press);
        Load(kClassicLevel);
        std::uint32_t t = RunToKeyFrame();
        for (int i = 0; i < 4; ++i)
            t = ClickToNextPage(t);
        Comics().OnComicsMouse(500, 300, 0);
        const std::uint32_t waiting =
            RunUntil(t, t + 5000, [&] { return Comics().GetComicsState() == ComicsScene::kWaiting; });
        EXPECT_EQ(Comics().GetCurrentSlideSet(), 4);
        EXPECT_EQ(Sprite(4).GetAlpha(), 255);
        if (press) {
            EXPECT_EQ(Comics().OnComicsMouse(500, 300, 0), 0);
            EXPECT_FALSE(Comics().IsComicsPlaying());
        } else {
            const std::uint32_t ended =
                RunUntil(waiting + 20, waiting + 5000, [&] { return !Comics().IsComicsPlaying(); });
            EXPECT_GT(ended, waiting + 500);
            EXPECT_LE(ended, waiting + 560);
        }
        EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start demo_comics", "end"}));
    }
}

// Each slide set's hint counts from its own start: a last slide set with text shows it for the
// hint's 500 ms even when an earlier set's hint ran long before.
TEST_F(ComicsClassicPlayTest, HintOfTheLastSlideSetCountsFromItsStart) {
    LoadText(R"(<level><comics_data><comics_list><comics id='two'>
      <sprites><sprite filename='comics/demo/dawn.xml'/></sprites>
      <slide_list>
        <slide_set morph_time='100'><slide sprite='0' param='1'/><text_set text='First page.'/></slide_set>
        <slide_set morph_time='100'><slide sprite='0' param='1'/><text_set text='Last page.'/></slide_set>
      </slide_list></comics></comics_list></comics_data></level>)");
    Comics().PlayComics(u"two");
    std::uint32_t t = RunToPage(0, 0);
    // Without common parameters the line height stays 40: a one-line page sits (3 - 1) x 40 / 2
    // below the first line point, unjustified as the list's last line.
    const std::vector<ComicsPageLine> page = Comics().LayoutPage();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].position.x, 325.0f);
    EXPECT_EQ(page[0].position.y, 656.0f + 40.0f);
    EXPECT_FALSE(page[0].justified);
    // The first page is read slowly.
    t = Run(t + 20, t + 3000);
    t = ClickToNextPage(t);
    ASSERT_EQ(Comics().GetCurrentSlideSet(), 1);
    ASSERT_TRUE(Comics().IsComicsPlaying());
    const std::uint32_t shown = t;
    const std::uint32_t ended = RunUntil(t + 20, t + 3000, [&] { return !Comics().IsComicsPlaying(); });
    EXPECT_GT(ended, shown + 500);
    EXPECT_LE(ended, shown + 560);

    // Played again, every sprite starts from alpha 0 rather than where the last play left it.
    ASSERT_EQ(Sprite(0).GetAlpha(), 255);
    Comics().PlayComics(u"two");
    EXPECT_EQ(Sprite(0).GetAlpha(), 0);
}

// The skip button ends the comics; the next button turns pages, and stops a comics that waits.
TEST_F(ComicsClassicPlayTest, SkipAndNextButtons) {
    Comics().PlayComics(u"demo_comics");
    std::uint32_t t = RunToPage(0, 1);
    t = PressButton(Comics().GetComicsNextButton(), t);
    EXPECT_EQ(Display().firstLine, 3);
    t = PressButton(Comics().GetComicsSkipButton(), t);
    EXPECT_FALSE(Comics().IsComicsPlaying());
    EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start demo_comics", "end"}));
    // Nothing plays: presses are not taken.
    EXPECT_EQ(Comics().OnComicsMouse(500, 300, 0), -1);

    LoadText(R"(<level><comics_data><comics_list><comics id='wait'>
      <sprites><sprite filename='comics/demo/dawn.xml'/></sprites>
      <slide_list><slide_set show_mode='smart' next_button_wait='true'><slide sprite='0' param='1'/></slide_set>
      <slide_set><slide sprite='0' param='0'/></slide_set></slide_list></comics></comics_list></comics_data></level>)");
    Comics().PlayComics(u"wait");
    Comics().UpdateComics(0);
    ASSERT_EQ(Comics().GetComicsState(), ComicsScene::kWaiting);
    PressButton(Comics().GetComicsNextButton(), 0);
    EXPECT_FALSE(Comics().IsComicsPlaying());
}

// Content that would divide by a time of zero ends the phase at once; an unknown id is reported
// and ends at once, so an owner waiting for the end goes on.
TEST_F(ComicsClassicPlayTest, OddContentEndsAtOnce) {
    LoadText(R"(<level><comics_data><comics_list><comics id='zero'>
      <sprites><sprite filename='comics/demo/dawn.xml'/></sprites>
      <slide_list>
        <slide_set morph_time='0' show_time='0'><slide sprite='0' param='1'/></slide_set>
        <slide_set morph_time='-20' show_time='-1'><slide sprite='0' param='0'/></slide_set>
        <slide_set show_mode='smart' next_button_wait='true'><slide sprite='0' param='1'/></slide_set>
      </slide_list></comics>
      <comics id='bare'/></comics_list></comics_data></level>)");
    Comics().PlayComics(u"zero");
    Comics().UpdateComics(0);
    EXPECT_EQ(Display().progress, 1.0f);
    EXPECT_EQ(Sprite(0).GetAlpha(), 255);
    Comics().UpdateComics(20);
    EXPECT_EQ(Comics().GetCurrentSlideSet(), 1);
    Comics().UpdateComics(40);
    EXPECT_EQ(Sprite(0).GetAlpha(), 0);
    Comics().UpdateComics(60);
    EXPECT_EQ(Comics().GetCurrentSlideSet(), 2);

    testing::internal::CaptureStderr();
    Comics().PlayComics(u"no_such_comics");
    const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(Comics().IsComicsPlaying());
    EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start zero", "end", "start no_such_comics", "end"}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no_such_comics"), std::string::npos);

    // A comics without slide sets is current, shows nothing, and ends by the skip.
    Comics().PlayComics(u"bare");
    Run(100, 200);
    EXPECT_TRUE(Comics().IsComicsPlaying());
    EXPECT_EQ(Comics().GetCurrentSlideSet(), -1);
    EXPECT_EQ(Comics().OnComicsMouse(500, 300, 0), -1);
    PressButton(Comics().GetComicsSkipButton(), 300);
    EXPECT_FALSE(Comics().IsComicsPlaying());
    // Empty ids start nothing at all.
    Comics().PlayComics(u"");
    EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start bare", "end"}));
}

// Of two comics with one id both are read; the first plays.
TEST_F(ComicsClassicPlayTest, OfTwoComicsWithOneIdTheFirstPlays) {
    LoadText(R"(<level><comics_data><comics_list>
      <comics id='twin'><sprites><sprite filename='comics/demo/dawn.xml'/></sprites>
        <slide_list><slide_set show_mode='smart'><slide sprite='0' param='1'/></slide_set></slide_list></comics>
      <comics id='twin'><sprites><sprite filename='comics/demo/dawn.xml'/></sprites>
        <slide_list><slide_set show_mode='smart'><slide sprite='0' param='1'/></slide_set></slide_list></comics>
      </comics_list></comics_data></level>)");
    ASSERT_EQ(Comics().GetComicsList().size(), 2u);
    Comics().PlayComics(u"twin");
    EXPECT_EQ(Comics().GetCurrentComics(), 0);
    Comics().UpdateComics(0);
    const auto alphaOf = [&](std::size_t comics) {
        return Comics().GetAniObject(Comics().GetComicsList()[comics].sprites[0].handle)->GetAlpha();
    };
    EXPECT_EQ(alphaOf(0), 255);
    EXPECT_EQ(alphaOf(1), 0);
}

// The sparkle moves at random along its path round the next button, drawing from the engine's
// generator in the written order; it emits only while the player waits for next.
TEST_F(ComicsClassicPlayTest, SparkleFollowsItsPath) {
    const std::vector<PointF> expected{
        {921.178f, 721.000f}, {937.013f, 745.000f}, {966.373f, 745.000f}, {923.301f, 721.000f}, {923.795f, 721.000f},
        {980.660f, 739.000f}, {915.069f, 745.000f}, {937.648f, 721.000f}, {965.134f, 721.000f}, {904.340f, 739.000f}};
    EAniObject* sparkle = Comics().GetAniObject(Comics().GetComicsHintParticles());
    ASSERT_NE(sparkle, nullptr);
    SeedRandom(2024);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        Comics().MoveSparkle();
        EXPECT_NEAR(sparkle->GetPosition().x, expected[i].x, 0.01f);
        EXPECT_NEAR(sparkle->GetPosition().y, expected[i].y, 0.01f);
    }

    ParticleSystem2d* particles = Comics().GetParticleSystem(Comics().GetComicsHintParticles());
    Comics().PlayComics(u"demo_comics");
    Run(0, 200);
    EXPECT_FALSE(particles->IsRunning());
    const std::uint32_t t = RunToPage(220, 1);
    EXPECT_TRUE(particles->IsRunning());
    EXPECT_EQ(Comics().GetAniObject(Comics().GetComicsGreyNextButton())->GetCurrentAnimation(), 1);
    const std::uint32_t next = ClickToNextPage(t);
    Comics().OnComicsMouse(500, 300, 0);
    const std::uint32_t fading =
        RunUntil(next + 20, next + 3000, [&] { return Comics().GetComicsState() == ComicsScene::kCrossFade; });
    // Stopped by the update after the waiting ended.
    Comics().UpdateComics(fading + 20);
    EXPECT_FALSE(particles->IsRunning());
}

} // namespace
} // namespace storytest
