// The screen kit: caption placement, button events, the hover query and the fade.
#include "engine/scene/Button.h"
#include "engine/scene/Font.h"
#include "game/frontend/MMDeleteProfileScene.h"
#include "game/frontend/MMMainScene.h"
#include "game/frontend/MMNewProfileScene.h"
#include "tests/game/frontend/FrontendTestEnv.h"
#include "tests/support/ButtonCentre.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

using fetest::EventRecorder;
using testsupport::ButtonCentre;

// A screen built from the demo's main-screen files, with captions added by the tests.
class PlainScreen : public CMMBaseScene {
public:
    // The four light files become buttons 0 to 3, which the tests address by number. No caption is
    // added, so the first AddText of a test gets index 0.
    bool Init() override {
        LoadScreen(u"mainmenu/main/im_00.xml", {u"mainmenu/main/cobj_00.xml"},
                   {u"mainmenu/main/cobj_00_light.xml", u"mainmenu/main/cobj_01_light.xml",
                    u"mainmenu/main/cobj_02_light.xml", u"mainmenu/main/cobj_03_light.xml"});
        return true;
    }
};

class MenuScreenBaseTest : public fetest::FrontendTest {
protected:
    // The order matters: the base fixture is set up first, the pack with the test font is put in
    // place before the game starts, and the screen loads its files only after that.
    void SetUp() override {
        FrontendTest::SetUp();
        // A font whose a, b and c are 10 pixels wide and d 15, over the demo font's atlas.
        UsePack({}, {{u"data\\fonts\\w10.fnt", "Bitmap=demo_small.png\r\nChar=\"a\",0,0,10,18,0,-1\r\n"
                                               "Char=\"b\",0,0,10,18,0,-1\r\nChar=\"c\",0,0,10,18,0,-1\r\n"
                                               "Char=\"d\",0,0,15,18,0,-1\r\n"}});
        ASSERT_TRUE(StartGame());
        screen.Init();
    }

    // The test framework builds a new fixture for each test, so captions, disabled buttons and the
    // clock never carry over to the next one.
    PlainScreen screen;
    std::uint32_t now = 1000;
};

// The left edge is x less half the text's width when centred, or less the full width otherwise,
// and the result is then cut to a whole number. "abc" is 30 wide, giving 485 and 470; "d" is 15
// wide, so 500 - 7.5 = 492.5 becomes 492, and 5 - 7.5 = -2.5 becomes -2 where rounding down would
// give -3.
TEST_F(MenuScreenBaseTest, CaptionsAreCentredOrEndAtXAndStartTenPixelsAboveY) {
    const struct {
        const char16_t* text;
        int x;
        bool centred;
        float expectedX;
    } cases[] = {
        {u"abc", 500, true, 485.0f},
        {u"abc", 500, false, 470.0f},
        {u"d", 500, true, 492.0f},
        // Cut towards zero, not down.
        {u"d", 5, true, -2.0f},
        {u"", 500, true, 500.0f},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(screen.AddText(u"w10.fnt", 0xFF112233u, c.x, 300, c.text, c.centred));
        // Captions pile up on the one screen from case to case, so the newest is the last.
        const MenuText& caption = *screen.GetText(screen.GetTextCount() - 1);
        EXPECT_EQ(caption.x, c.expectedX) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(caption.y, 290.0f);
        EXPECT_EQ(caption.rightAligned, !c.centred);
        EXPECT_EQ(caption.colour, 0xFF112233u);
        EXPECT_TRUE(caption.visible);
    }
}

// The bounds are applied before the ten pixels are taken off: y = -769 is first raised to -768 and
// ends at -778. This order also keeps INT_MIN from overflowing in the subtraction. The values at
// the bounds themselves pass without a warning.
TEST_F(MenuScreenBaseTest, CaptionPositionsFarOffTheScreenAreBoundedWithAWarning) {
    // x: a screen's width beyond either edge; y likewise with its height.
    const struct {
        int x;
        int y;
        float expectedX;
        float expectedY;
        bool warns;
    } cases[] = {
        {-1024, -768, -1024.0f, -778.0f, false}, {-1025, 300, -1024.0f, 290.0f, true},
        {2048, 1536, 2048.0f, 1526.0f, false},   {2049, 300, 2048.0f, 290.0f, true},
        {500, -769, 500.0f, -778.0f, true},      {500, 1537, 500.0f, 1526.0f, true},
        {500, INT_MIN, 500.0f, -778.0f, true},   {INT_MAX, 300, 2048.0f, 290.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        testing::internal::CaptureStderr();
        // The empty text has no width, so the caption's x is the bounded x itself. A bounded
        // position still counts as success.
        ASSERT_TRUE(screen.AddText(u"w10.fnt", 0xFF112233u, c.x, c.y, u"", true));
        const std::string err = testing::internal::GetCapturedStderr();
        const MenuText& caption = *screen.GetText(screen.GetTextCount() - 1);
        EXPECT_EQ(caption.x, c.expectedX);
        EXPECT_EQ(caption.y, c.expectedY);
        // A warning is one line on the error stream, so counting line ends counts warnings, and
        // the capture is restarted for each case.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.warns ? 1 : 0) << err;
    }
}

TEST_F(MenuScreenBaseTest, ACaptionWithoutItsFontIsKeptButNeverDrawn) {
    fetest::WarningsDuring(
        [&] { EXPECT_FALSE(screen.AddText(u"no_such_font.fnt", 0xFFFFFFFFu, 500, 300, u"abc", true)); });
    ASSERT_EQ(screen.GetTextCount(), 1);
    EXPECT_EQ(screen.GetText(0)->font, nullptr);
    // Nothing is asserted after this call; the check is that drawing copes with the null font.
    RenderScene(screen);
}

TEST_F(MenuScreenBaseTest, ClicksArePublishedInButtonOrderAndDisabledButtonsStaySilent) {
    EventRecorder events;
    events.Listen(*screen.Publisher(), {0, 1, 2, 3});
    // Two buttons pressed in one frame.
    screen.GetButtonObject(3)->Press();
    // Pressed after button 3 but expected before it: events follow the button numbers, not the
    // order of the presses.
    screen.GetButtonObject(1)->Press();
    fetest::Updates(screen, now, 400);
    EXPECT_EQ(events.ids, (std::vector<int>{1, 3}));

    // Drops the earlier events so that the checks below see only their own click.
    events.ids.clear();
    screen.GetButtonObject(2)->SetEnabled(false);
    const auto [x, y] = ButtonCentre(*screen.GetButtonObject(2)).value();
    fetest::Click(screen, x, y, now);
    EXPECT_TRUE(events.ids.empty());
    // The same point is clicked again with the button enabled, which shows that the silence above
    // came from the disabled state and not from a click that missed.
    screen.GetButtonObject(2)->SetEnabled(true);
    fetest::Click(screen, x, y, now);
    EXPECT_EQ(events.ids, (std::vector<int>{2}));
}

TEST_F(MenuScreenBaseTest, TheHoverQueryAnswersOnlyForEnabledButtonsUnderThePoint) {
    const auto [x, y] = ButtonCentre(*screen.GetButtonObject(0)).value();
    // A hit on button 0 answers 1, so the answer is not the button's number; a miss is -1.
    EXPECT_EQ(screen.QueryHover(x, y), 1);
    // The bare message, sent without a point, gets -1 even straight after a hit.
    EXPECT_EQ(screen.OnMessage(CMMBaseScene::kMsgHoverQuery, 0), -1);
    EXPECT_EQ(screen.QueryHover(5, 5), -1);
    screen.GetButtonObject(0)->SetEnabled(false);
    EXPECT_EQ(screen.QueryHover(x, y), -1);
    // One below the first number and one past the last of the four buttons: both give -1.
    EXPECT_EQ(screen.GetButton(-1), -1);
    EXPECT_EQ(screen.GetButton(4), -1);
}

TEST_F(MenuScreenBaseTest, TheNewProfileAndDeleteScreensNeverAnswerTheHoverQuery) {
    CMMNewProfileScene newProfile;
    newProfile.Init();
    CMMDeleteProfileScene deleteProfile;
    deleteProfile.Init();
    for (CMMBaseScene* other : std::initializer_list<CMMBaseScene*>{&newProfile, &deleteProfile}) {
        const auto [x, y] = ButtonCentre(*other->GetButtonObject(0)).value();
        // Rules out a disabled button as the reason for the -1 below.
        ASSERT_TRUE(other->GetButtonObject(0)->IsEnabled());
        EXPECT_EQ(other->QueryHover(x, y), -1);
    }
}

// The fade runs for 300 and is looked at twice, at 160 while still under way and at 360 when it is
// over. The buttons go dead as soon as FadeTo is called, before any update, and come back once the
// fade has ended.
TEST_F(MenuScreenBaseTest, AFadeDisablesTheButtonsUntilTheBackgroundHasFadedAndCaptionsTakeItsAlpha) {
    ASSERT_TRUE(screen.AddText(u"w10.fnt", 0xFFFFFFFFu, 500, 300, u"abc", true));
    EFont* font = screen.GetText(0)->font;
    screen.SetAlpha(100);
    // The font takes over the background's alpha during drawing, so a frame has to be rendered
    // before each look at it.
    RenderScene(screen);
    EXPECT_EQ(font->GetAlpha(), 100);

    screen.FadeTo(0, 300);
    EXPECT_TRUE(screen.IsClosing());
    for (int number = 0; number < screen.GetButtonCount(); ++number)
        EXPECT_FALSE(screen.GetButtonObject(number)->IsEnabled());
    fetest::Updates(screen, now, 160);
    EXPECT_TRUE(screen.IsClosing());
    RenderScene(screen);
    // Compared with the background's current alpha and not with a fixed number, so the test does
    // not depend on how the fade is stepped.
    EXPECT_EQ(font->GetAlpha(), screen.GetAniObject(screen.GetBackground())->GetAlpha());
    EXPECT_LT(font->GetAlpha(), 100);
    fetest::Updates(screen, now, 200);
    EXPECT_FALSE(screen.IsClosing());
    for (int number = 0; number < screen.GetButtonCount(); ++number)
        EXPECT_TRUE(screen.GetButtonObject(number)->IsEnabled());
}

TEST_F(MenuScreenBaseTest, AScreenWithoutBackgroundDrawsCaptionsOpaqueAndDoesNotStayClosing) {
    class Bare : public CMMBaseScene {
    } bare;
    ASSERT_TRUE(bare.AddText(u"w10.fnt", 0x80FFFFFFu, 500, 300, u"abc", true));
    RenderScene(bare);
    // The caption's colour has an alpha of 0x80, yet the font's own alpha stays at 255: the two
    // are separate values.
    EXPECT_EQ(bare.GetText(0)->font->GetAlpha(), 255);
    bare.FadeTo(0, 300);
    // With no background to wait for, a single update is enough to end the closing state.
    bare.Update(now);
    EXPECT_FALSE(bare.IsClosing());
}

TEST_F(MenuScreenBaseTest, TheMainScreenShowsTheNameGivenCentredOnItsPlace) {
    CMMMainScene main;
    main.Init();
    ASSERT_NE(main.GetNameFont(), nullptr);
    // Before a player is known: the entry's own text.
    EXPECT_EQ(main.GetName(), u"Player");
    main.SetProfileName(u"Ann");
    EXPECT_EQ(main.GetName(), u"Ann");
    const float width = main.GetNameFont()->GetTextWidth(u"Ann");
    // The half width is cut to a whole number: a name 25 wide gives 12, not 12.5.
    EXPECT_EQ(main.GetHalfWidth(), std::trunc(width / 2.0f));
    EXPECT_EQ(main.GetTextCount(), 5);
}

} // namespace
