// Playing action comics on a hand clock: slides and their actions, skips to key frames, text
// pages with their offsets and speakers, the end by fading to black, the queue, stopping, and
// the events the player and the comics scene publish.
#include "engine/data/Strings.h"
#include "tests/game/story/ComicsTestEnv.h"

namespace storytest {
namespace {

using Comics2 = CComicsScene2::COMICS;
using Slide = Comics2::SLIDE;

// Slide 0 without a time fades the sun in; slide 1 starts a long move of it; slide 2 a long fade
// of the digger; slide 3 is a key frame with a heroine's text of four lines and a narrator's
// title and body; slide 4, the last, hides the digger. "b" is one empty slide; "empty" has none.
const char* const kPlay = R"(<level>
  <comics_data><common_params><persons>
    <person id='heroine' filename='interface1/comics/person_heroine.xml'/>
    <person id='guide' filename='interface1/comics/person_guide.xml'/>
  </persons></common_params></comics_data>
  <comics_data2>
    <comics id='a'>
      <slides>
        <slide name='s0'><actions>
          <action alias_master='sun' filename='comics/start/sun.xml' command='alpha_fade' params='255 200'/>
        </actions></slide>
        <slide name='s1' time='100'><actions>
          <action alias_child='sun' command='move_to' params='100 0 10000'/>
        </actions></slide>
        <slide name='s2' time='100'><actions>
          <action alias_master='dig' filename='comics/start/digger.xml' command='alpha_fade' params='255 10000'/>
        </actions></slide>
        <slide name='s3' key_frame='k'>
          <text_data>
            <text_block author_id='heroine'><text>aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv wwww xxxx yyyy</text></text_block>
            <text_block author_id='id_author'><text>&lt;$ALIGN=CENTER&gt;Title&lt;$ENTER_CODE&gt;Body</text></text_block>
          </text_data>
          <actions><action command='none'/></actions>
        </slide>
        <slide name='s4'><actions><action alias_child='dig' command='alpha' params='0'/></actions></slide>
      </slides>
    </comics>
    <comics id='b'><slides><slide><actions><action command='none'/></actions></slide></slides></comics>
    <comics id='empty'/>
  </comics_data2>
</level>)";

class ComicsActionPlayTest : public ComicsTest {
protected:
    void SetUp() override {
        ComicsTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenComicsPack();
        LoadText(kPlay);
    }
    Comics2& A() { return *Player().FindComics(u"a"); }
    Slide& SlideOf(int index) { return *A().slides[static_cast<std::size_t>(index)]; }
    EAniObject& Object(int handle) { return *Player().GetAniObject(handle); }
    EAniObject& Sun() { return Object(SlideOf(0).actions[0]->handle); }
    EAniObject& Digger() { return Object(SlideOf(2).actions[0]->handle); }
    int Portrait(int person) { return Comics().GetComicsPersons()[static_cast<std::size_t>(person)].actionPortrait; }
    // Updates until the current slide is index in that state; the time.
    std::uint32_t RunTo(std::uint32_t from, int index, int state) {
        return RunUntil(from, from + 20000,
                        [&] { return A().GetCurrentSlide() == index && SlideOf(index).state == state; });
    }
    EAniObject& Black() { return Object(Player().GetBlack()); }
};

TEST_F(ComicsActionPlayTest, SlideWithoutTimeRunsItsActionsFromTheUpdateAfter) {
    EXPECT_EQ(Comics().PlayComicsList({u"a"}, false), 0);
    EXPECT_EQ(Comics().Take(), std::vector<std::string>{"start a"});
    EXPECT_TRUE(Comics().IsComicsPlaying());
    EXPECT_EQ(A().GetCurrentSlide(), 0);
    EXPECT_EQ(Player().GetListCounter(), 0);

    Comics().UpdateComics(1000);
    EXPECT_EQ(SlideOf(0).state, Slide::kRunning);
    EXPECT_FALSE(Sun().IsFading()) << "the actions start with the next update";
    Comics().UpdateComics(1020);
    EXPECT_TRUE(Sun().IsFading());
    // Done once the fade has ended; the slide then ends and the next one begins.
    const std::uint32_t ended = RunUntil(1040, 2000, [&] { return A().GetCurrentSlide() == 1; });
    EXPECT_GE(ended, 1220u);
    EXPECT_EQ(Sun().GetAlpha(), 255);
    EXPECT_EQ(SlideOf(0).state, Slide::kEnded);
    // Slide 1 waits for its 100 ms.
    Comics().UpdateComics(ended + 20);
    EXPECT_EQ(SlideOf(1).state, Slide::kWaiting);
    RunTo(ended + 40, 1, Slide::kRunning);
    EXPECT_TRUE(Player().GetQueue().empty());
}

// Next on a slide without text skips to the key frame; the actions of the slides passed over
// jump to their ends, and the key frame's text starts with its speaker.
TEST_F(ComicsActionPlayTest, SkipFinishesPassedActionsUpToTheKeyFrame) {
    Comics().PlayComicsList({u"a"}, false);
    const PointF sunStart = Sun().GetPosition();
    std::uint32_t t = RunTo(0, 1, Slide::kRunning);
    t = Run(t + 20, t + 200);
    ASSERT_TRUE(Sun().IsMoving());
    Player().Next();
    EXPECT_TRUE(A().IsSkipping());
    EXPECT_EQ(SlideOf(1).state, Slide::kEnded);
    Comics().UpdateComics(t + 20);
    EXPECT_EQ(A().GetCurrentSlide(), 3);
    EXPECT_FALSE(A().IsSkipping());
    EXPECT_FALSE(Sun().IsMoving());
    EXPECT_NEAR(Sun().GetPosition().x, sunStart.x + 100.0f, 1.0f);
    EXPECT_FALSE(Digger().IsFading());
    EXPECT_EQ(Digger().GetAlpha(), 255);
    EXPECT_EQ(SlideOf(2).state, Slide::kWaiting) << "a slide passed over never ran";
    EXPECT_EQ(A().GetSpeaker(), Portrait(0));
    EXPECT_EQ(SlideOf(3).block, 0);
    EXPECT_EQ(SlideOf(3).firstLine, 0);
}

// Pages of three lines: the first page's events, the one-line page's offset, justified lines but
// the block's last, the narrator's box and centred title without a portrait.
TEST_F(ComicsActionPlayTest, TextPagesAndTheirLayout) {
    Comics().PlayComicsList({u"a"}, false);
    std::uint32_t t = RunTo(0, 1, Slide::kRunning);
    Player().Next();
    t = RunTo(t + 20, 3, Slide::kPageShown);
    EXPECT_EQ(Comics().player.Take(), (std::vector<int>{0}));
    EXPECT_EQ(Comics().GetComicsState(), ComicsScene::kWaiting);
    // The font is updated by the scene and the player, so its fade ends an update earlier.
    Comics().UpdateComics(t += 20);
    EXPECT_EQ(Object(Portrait(0)).GetAlpha(), 255);
    ASSERT_EQ(SlideOf(3).pageLines.size(), 4u);

    std::vector<ComicsPageLine> page = A().LayoutText();
    ASSERT_EQ(page.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page[static_cast<std::size_t>(i)].position.x, 325.0f);
        EXPECT_EQ(page[static_cast<std::size_t>(i)].position.y, 656.0f + 26.0f * static_cast<float>(i));
        EXPECT_TRUE(page[static_cast<std::size_t>(i)].justified);
    }

    // The same speaker goes on: the portrait stays.
    Player().Next();
    EXPECT_EQ(SlideOf(3).state, Slide::kPageFadingOut);
    t = RunTo(t + 20, 3, Slide::kPageShown);
    EXPECT_EQ(Comics().player.Take(), (std::vector<int>{1}));
    EXPECT_EQ(A().GetSpeaker(), Portrait(0));
    EXPECT_EQ(Object(Portrait(0)).GetAlpha(), 255);
    page = A().LayoutText();
    ASSERT_EQ(page.size(), 1u);
    // One line sits one line step lower, and as the block's last it is not stretched.
    EXPECT_EQ(page[0].position.y, 656.0f + 26.0f);
    EXPECT_FALSE(page[0].justified);
    EXPECT_EQ(page[0].text, u"yyyy");

    // The narrator's block: no portrait, the wider box, the title centred on the screen.
    Player().Next();
    t = RunTo(t + 20, 3, Slide::kPageShown);
    EXPECT_EQ(Comics().player.Take(), (std::vector<int>{1, 0}));
    EXPECT_EQ(A().GetSpeaker(), -1);
    EXPECT_EQ(SlideOf(3).width, 555);
    page = A().LayoutText();
    ASSERT_EQ(page.size(), 2u);
    const float titleWidth = Player().GetTextFont()->MeasureText(u"Title");
    EXPECT_EQ(page[0].position.x, 512.0f - titleWidth / 2.0f);
    EXPECT_EQ(page[0].position.y, 656.0f + 13.0f);
    EXPECT_FALSE(page[0].justified);
    const float bodyWidth = Player().GetTextFont()->MeasureText(u"Body");
    EXPECT_EQ(page[1].position.x, 235.0f + (465.0f - bodyWidth) / 2.0f + 45.0f);
    EXPECT_EQ(page[1].position.y, 682.0f + 13.0f);
    EXPECT_FALSE(page[1].justified);

    // The text is over: the slide ends and the last slide runs its action.
    Player().Next();
    t = RunTo(t + 20, 4, Slide::kLastEnded);
    EXPECT_EQ(Comics().player.Take(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Comics().events.Take(), (std::vector<int>{0}));
    EXPECT_TRUE(A().LayoutText().empty());
}

// The portrait of a speaker who goes on is kept when fully shown, and fades in again from
// nothing when it had begun to fade.
TEST_F(ComicsActionPlayTest, HalfFadedPortraitFadesInAgain) {
    Comics().PlayComicsList({u"a"}, false);
    std::uint32_t t = RunTo(0, 1, Slide::kRunning);
    Player().Next();
    t = RunTo(t + 20, 3, Slide::kPageShown);
    t = Run(t + 20, t + 100);
    ASSERT_EQ(Object(Portrait(0)).GetAlpha(), 255);
    Player().Next();
    Object(Portrait(0)).SetAlpha(100);
    t = RunUntil(t + 20, t + 1000, [&] { return SlideOf(3).state == Slide::kPageFadingIn; });
    EXPECT_EQ(Object(Portrait(0)).GetAlpha(), 0);
    EXPECT_TRUE(A().IsSpeakerChanged());
    t = RunTo(t + 20, 3, Slide::kPageShown);
    Comics().UpdateComics(t + 20);
    EXPECT_EQ(Object(Portrait(0)).GetAlpha(), 255);
}

// After the last slide: state 7, then on the next update the fade to black (500 ms), then the
// comics has finished, and with the queue empty so has the player.
TEST_F(ComicsActionPlayTest, LastSlideFadesToBlackAndEnds) {
    Comics().PlayComicsList({u"a"}, false);
    std::uint32_t t = RunTo(0, 1, Slide::kRunning);
    Player().Next();
    t = RunTo(t + 20, 3, Slide::kPageShown);
    // Next on the last slide, or on pages, goes through to the end.
    for (int i = 0; i < 3; ++i) {
        Player().Next();
        t = RunUntil(t + 20, t + 1000,
                     [&] { return SlideOf(3).state == Slide::kPageShown || A().GetCurrentSlide() == 4; });
    }
    t = RunTo(t, 4, Slide::kLastEnded);
    Comics().player.Take();
    Comics().events.Take();
    EXPECT_EQ(Comics().GetComicsState(), ComicsScene::kWaiting);

    Comics().UpdateComics(t += 20);
    EXPECT_EQ(A().GetState(), Comics2::kStateFadingOut);
    EXPECT_EQ(Comics().player.Take(), (std::vector<int>{4}));
    EXPECT_EQ(Comics().events.Take(), (std::vector<int>{1}));
    EXPECT_EQ(Black().GetScale().x, 1024.0f);
    EXPECT_EQ(Black().GetScale().y, 612.0f);
    EXPECT_TRUE(Black().IsFading());
    const std::uint32_t fadeStart = t;
    t = RunUntil(t + 20, t + 2000, [&] { return !Player().IsPlaying(); });
    EXPECT_GE(t, fadeStart + 500);
    EXPECT_LE(t, fadeStart + 600);
    EXPECT_EQ(Comics().player.Take(), (std::vector<int>{3}));
    EXPECT_EQ(Comics().events.Take(), (std::vector<int>{2}));
    EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start a", "end"}));
    EXPECT_EQ(A().GetState(), Comics2::kStateIdle);
    EXPECT_EQ(A().GetCurrentSlide(), -1);
    EXPECT_EQ(Player().GetCurrentComics(), nullptr);
    EXPECT_EQ(Black().GetAlpha(), 0);
    EXPECT_EQ(Sun().GetAlpha(), 0) << "every action's object is hidden at the end";
}

// Stop(false) fades the comics out and keeps the queue; Stop(true) drops it, so the list ends.
TEST_F(ComicsActionPlayTest, StopKeepsOrDropsTheQueue) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        LoadText(kPlay);
        Comics().PlayComicsList({u"a", u"b"}, false);
        std::uint32_t t = Run(0, 300);
        Player().Stop(drop);
        EXPECT_EQ(A().GetState(), Comics2::kStateFadingOut);
        EXPECT_EQ(Player().GetQueue().size(), drop ? 0u : 1u);
        t = RunUntil(t + 20, t + 2000, [&] { return A().GetState() == Comics2::kStateIdle; });
        if (drop) {
            EXPECT_FALSE(Player().IsPlaying());
            EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start a", "end"}));
        } else {
            EXPECT_TRUE(Player().IsPlaying());
            ASSERT_NE(Player().GetCurrentComics(), nullptr);
            EXPECT_EQ(Player().GetCurrentComics()->id, u"b");
            EXPECT_EQ(Comics().Take(), std::vector<std::string>{"start a"});
        }
    }
}

// Stopping, or pressing next, while nothing plays still reports the end.
TEST_F(ComicsActionPlayTest, StopWhileIdlePublishesTheEnd) {
    Comics().PlayComics(u"b");
    RunUntil(0, 3000, [&] { return !Player().IsPlaying(); });
    Comics().Take();
    Comics().player.Take();
    Comics().events.Take();
    Player().Stop(false);
    EXPECT_EQ(Comics().player.Take(), std::vector<int>{3});
    EXPECT_EQ(Comics().events.Take(), std::vector<int>{2});
    EXPECT_EQ(Comics().Take(), std::vector<std::string>{"end"});
    Player().Next();
    EXPECT_EQ(Comics().player.Take(), std::vector<int>{3});
    EXPECT_TRUE(Comics().StopComics());
    EXPECT_EQ(Comics().player.Take(), std::vector<int>{3});
}

// Ids that name no comics are skipped with a warning; the queue goes on, and when nothing is
// left the player stops, so the owner's end comes.
TEST_F(ComicsActionPlayTest, UnknownIdsAreSkipped) {
    testing::internal::CaptureStderr();
    Comics().PlayComicsList({u"nope", u"b", u"nope2"}, false);
    ASSERT_NE(Player().GetCurrentComics(), nullptr);
    EXPECT_EQ(Player().GetCurrentComics()->id, u"b");
    EXPECT_EQ(Player().GetQueue(), std::vector<std::u16string>{u"nope2"});
    Player().Next();
    RunUntil(0, 3000, [&] { return !Player().IsPlaying(); });
    const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start nope", "end"}));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"nope\""), std::string::npos);
    EXPECT_NE(warnings[1].find("\"nope2\""), std::string::npos);

    // An unknown id after a comics has finished does not start that one again.
    testing::internal::CaptureStderr();
    Comics().PlayComics(u"missing");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player().GetCurrentComics(), nullptr);
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start missing", "end"}));
}

// A comics played again starts over rather than running straight to its end.
TEST_F(ComicsActionPlayTest, ASecondPlayStartsOver) {
    Comics().PlayComics(u"b");
    std::uint32_t t = RunUntil(0, 3000, [&] { return !Player().IsPlaying(); });
    Comics2& b = *Player().FindComics(u"b");
    ASSERT_EQ(b.slides[0]->state, Slide::kLastEnded);
    Comics().PlayComics(u"b");
    EXPECT_EQ(b.slides[0]->state, Slide::kWaiting);
    Comics().UpdateComics(t += 20);
    EXPECT_EQ(b.GetState(), Comics2::kStatePlaying) << "not straight into the fade";
    EXPECT_EQ(b.slides[0]->state, Slide::kRunning);
    t = RunUntil(t + 20, t + 3000, [&] { return !Player().IsPlaying(); });

    Comics().PlayComicsList({u"a"}, false);
    t = RunTo(t + 20, 0, Slide::kRunning);
    Player().Stop(true);
    RunUntil(t + 20, t + 2000, [&] { return !Player().IsPlaying(); });
    Comics().Take();

    Comics().PlayComicsList({u"a"}, false);
    EXPECT_EQ(SlideOf(0).state, Slide::kWaiting);
    EXPECT_EQ(SlideOf(3).block, -1);
    Comics().UpdateComics(t + 3000);
    Comics().UpdateComics(t + 3020);
    EXPECT_EQ(A().GetCurrentSlide(), 0);
    EXPECT_EQ(SlideOf(0).state, Slide::kRunning);
    EXPECT_TRUE(Sun().IsFading()) << "the fade runs again";
}

// A comics without slides runs no slide loop: it finishes on its first update.
TEST_F(ComicsActionPlayTest, ComicsWithoutSlidesFinishesAtOnce) {
    Comics().PlayComicsList({u"empty", u"b"}, false);
    EXPECT_EQ(Player().GetCurrentComics()->id, u"empty");
    EXPECT_EQ(Player().GetCurrentComics()->GetCurrentSlide(), -1);
    Comics().UpdateComics(0);
    ASSERT_NE(Player().GetCurrentComics(), nullptr);
    EXPECT_EQ(Player().GetCurrentComics()->id, u"b");
    EXPECT_EQ(Comics().player.Take(), std::vector<int>{}) << "the comics' own end is not repeated";
}

// Presses and keys reach the player only through the comics scene's routing: not on the
// buttons, and any key.
TEST_F(ComicsActionPlayTest, PressesAndKeysAdvance) {
    Comics().PlayComicsList({u"a"}, false);
    const std::uint32_t t = RunTo(0, 1, Slide::kRunning);
    EAniObject* skip = Comics().GetAniObject(Comics().GetComicsSkipButton());
    ASSERT_NE(skip, nullptr);
    const PointF onSkip = skip->GetPosition();
    EXPECT_EQ(Comics().OnComicsMouse(static_cast<int>(onSkip.x) + 5, static_cast<int>(onSkip.y) + 5, 0), -1);
    EXPECT_FALSE(A().IsSkipping());
    Comics().OnComicsMouse(500, 300, 0);
    EXPECT_TRUE(A().IsSkipping());
    EXPECT_EQ(Comics().GetComicsState(), ComicsScene::kShowing);
    RunTo(t + 20, 3, Slide::kPageShown);
    EXPECT_EQ(Comics().ForwardKeyToComics2(32, 0), 0);
    EXPECT_EQ(SlideOf(3).state, Slide::kPageFadingOut);
}

// A new comics while one plays: the owner hears the new start, then the end of the old one
// (whose fade is cut short), and the new comics plays.
TEST_F(ComicsActionPlayTest, PlayWhilePlayingStopsTheOldOneFirst) {
    Comics().PlayComics(u"a");
    Run(0, 300);
    Comics().PlayComics(u"b");
    EXPECT_EQ(Comics().Take(), (std::vector<std::string>{"start a", "start b", "end"}));
    ASSERT_NE(Player().GetCurrentComics(), nullptr);
    EXPECT_EQ(Player().GetCurrentComics()->id, u"b");
    EXPECT_TRUE(Player().IsPlaying());
    EXPECT_EQ(A().GetState(), Comics2::kStateFadingOut) << "left behind";
}

// The sub-scene under the comics: drawn, updated and asked for messages through the player.
TEST_F(ComicsActionPlayTest, SubSceneUnderTheComics) {
    struct SubScene : public EAbstractScene {
        void Render(const SpriteHolder&) override { ++renders; }
        bool Init() override { return true; }
        void Update(std::uint32_t now) override { updates.push_back(now); }
        int OnMessage(int message, int parameter) override { return message * 10 + parameter; }
        int renders = 0;
        std::vector<std::uint32_t> updates;
    } sub;
    EXPECT_EQ(Player().OnMessage(4, 2), -1);
    Player().SetSubScene(&sub);
    EXPECT_EQ(Player().GetSubScene(), &sub);
    EXPECT_EQ(Player().OnMessage(4, 2), 42);
    ComicsFrame();
    EXPECT_EQ(sub.renders, 0) << "drawn only under a comics";
    Comics().PlayComics(u"a");
    Comics().UpdateComics(100);
    ComicsFrame();
    EXPECT_EQ(sub.renders, 1);
    EXPECT_EQ(sub.updates, std::vector<std::uint32_t>{100});
    Player().SetSubScene(nullptr);
}

} // namespace
} // namespace storytest
