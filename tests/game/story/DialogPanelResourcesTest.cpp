// What the dialogue panel loads: the heroine's pair by costume, the fonts, the event store and
// the interface objects, and what it does when some of them are missing.
#include "engine/data/Strings.h"
#include "tests/game/story/StoryTestEnv.h"

namespace storytest {
namespace {

using DialogPanelResourcesTest = StoryTest;

// The heroine's dress at a point of her body below the jacket.
constexpr int kDressX = 86;
constexpr int kDressY = 720;
constexpr std::uint32_t kRedDress = 0xFFB03030u;
constexpr std::uint32_t kGreenDress = 0xFF308040u;
constexpr std::uint32_t kBlueDress = 0xFF3050B0u;

struct CostumeCase {
    int costume;
    std::uint32_t dress;
    bool secondPair;
};

TEST_F(DialogPanelResourcesTest, CostumeEventChoosesTheHeroinePair) {
    OpenDemoPack();
    for (const CostumeCase& c : {CostumeCase{0, kRedDress, true}, CostumeCase{1, kGreenDress, false},
                                 CostumeCase{2, kBlueDress, false}, CostumeCase{7, kGreenDress, false}}) {
        SCOPED_TRACE(c.costume);
        SetCostume(c.costume);
        TestPanel panel;
        ASSERT_TRUE(LoadDemoPanel(panel));
        EXPECT_NE(panel.GetHeroineOverlay(), -1);
        EXPECT_NE(panel.GetHeroineBody(), -1);
        EXPECT_EQ(panel.GetSecondOverlay() != -1, c.secondPair);
        EXPECT_EQ(panel.GetSecondBody() != -1, c.secondPair);
        const auto frame = Frame([&](const SpriteHolder& holder) { panel.DrawHeroine(holder); });
        EXPECT_EQ(frame.At(kDressX, kDressY), c.dress);

        // Only the first costume has a second pair to change into; the change happens once.
        panel.SwitchHeroineCostume();
        const std::uint32_t changed = c.secondPair ? kGreenDress : c.dress;
        EXPECT_EQ(Frame([&](const SpriteHolder& holder) { panel.DrawHeroine(holder); }).At(kDressX, kDressY), changed);
        const int body = panel.GetHeroineBody();
        panel.SwitchHeroineCostume();
        EXPECT_EQ(panel.GetHeroineBody(), body);
        ASSERT_NE(panel.GetAniObject(body), nullptr);
        EXPECT_EQ(Frame([&](const SpriteHolder& holder) { panel.DrawHeroine(holder); }).At(kDressX, kDressY), changed);
    }
}

TEST_F(DialogPanelResourcesTest, GesturesPlayOnlyFromRestAndReturnToIt) {
    OpenDemoPack();
    TestPanel panel;
    ASSERT_TRUE(LoadDemoPanel(panel));
    EAniObject* body = panel.GetAniObject(panel.GetHeroineBody());
    ASSERT_NE(body, nullptr);
    panel.UpdateHeroine(0);
    panel.PlayHeroineGesture(3);
    EXPECT_EQ(body->GetCurrentAnimation(), 3);
    // Busy with a gesture: another one waits for nothing and is dropped.
    panel.PlayHeroineGesture(4);
    EXPECT_EQ(body->GetCurrentAnimation(), 3);
    // Three frames at 6 per second; then the idle animation again.
    for (std::uint32_t t = 0; t <= 1000; t += 50)
        panel.UpdateHeroine(t);
    EXPECT_EQ(body->GetCurrentAnimation(), 0);
    panel.PlayHeroineGesture(4);
    EXPECT_EQ(body->GetCurrentAnimation(), 4);
    for (std::uint32_t t = 1000; t <= 2000; t += 50)
        panel.UpdateHeroine(t);
    // Gesture 0 is the idle animation played endlessly.
    panel.PlayHeroineGesture(0);
    EXPECT_EQ(body->GetCurrentAnimation(), 0);
    EXPECT_EQ(body->GetLoopCount(), -1);
}

// Without its event file or one of its fonts the panel cannot run, and says so once.
TEST_F(DialogPanelResourcesTest, MissingEventFileOrFontFailsWithOneWarning) {
    for (const std::u16string missing :
         {u"data\\scr_eng\\levels\\demo_aspects_events.xml", u"data\\fonts\\myriadpro_cond_25.xml",
          u"data\\fonts\\myriadpro_cond_light_17.xml", u"data\\fonts\\myriadpro_cond_italyc_22_1.xml"}) {
        SCOPED_TRACE(Utf8FromWide(missing));
        OpenDemoPackWith({}, {missing});
        TestPanel panel;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadDemoPanel(panel));
        const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(warnings.size(), 1u);
        const std::string file = Utf8FromWide(missing.substr(missing.rfind(u'\\') + 1));
        EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
    }
}

// A missing back or button leaves its handle at -1; everything else works around it.
TEST_F(DialogPanelResourcesTest, MissingInterfaceObjectsAreSkipped) {
    OpenDemoPackWith({},
                     {u"data\\anim\\interface1\\dlg\\Dialog_back.xml", u"data\\anim\\interface1\\dlg\\button_skip.xml",
                      u"data\\anim\\interface1\\dlg\\button_close.xml"});
    TestPanel panel;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadDemoPanel(panel));
    EXPECT_EQ(WarningLines(testing::internal::GetCapturedStderr()).size(), 3u);
    EXPECT_EQ(panel.GetBack(), -1);
    EXPECT_EQ(panel.GetSkipButton(), -1);
    EXPECT_EQ(panel.GetCloseButton(), -1);

    for (const int mode : {0, 1, 2}) {
        panel.SetDialogMode(mode, true);
        panel.SetButtonsVisible(true);
        panel.SetBackAnimation(3);
        ASSERT_TRUE(panel.StartDialog(u"demo_pages", false));
        for (std::uint32_t t = 0; panel.IsDialogRunning() && t < 2000; t += 20) {
            panel.UpdateDialog(t);
            Frame([&](const SpriteHolder& holder) { panel.Render(holder); });
            panel.OnMouseDown(0, 0, 0);
        }
        EXPECT_FALSE(panel.IsDialogRunning());
        panel.SetDialogAlpha(10);
    }
}

TEST_F(DialogPanelResourcesTest, RemovingAllObjectsForgetsTheHandles) {
    OpenDemoPack();
    TestPanel panel;
    ASSERT_TRUE(LoadDemoPanel(panel));
    panel.RemoveAllObjects(true);
    EXPECT_EQ(panel.GetBack(), -1);
    EXPECT_EQ(panel.GetHeroineBody(), -1);
    EXPECT_EQ(panel.GetPersons()[0].portrait, -1);
    // A newly added object takes a freed entry; the panel does not mistake it for its own.
    const int other = panel.AddAniObject(u"interface1/dlg/person_guide.xml");
    ASSERT_NE(other, -1);
    panel.SetDialogAlpha(0);
    EXPECT_EQ(panel.GetAniObject(other)->GetAlpha(), 255);
}

} // namespace
} // namespace storytest
