// The minigame side panel on the demo content: what it loads, its captions, the skip charge
// with its pauses, fill and marker, the buttons and their events, the sparkle rings and the
// diary highlight.
#include "engine/core/InputState.h"
#include "engine/data/Random.h"
#include "engine/scene/Button.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/interface/MinigamePanelTestEnv.h"
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace mgtest {
namespace {

using MinigameHelpSceneTest = MinigamePanelTest;

// Where the demo puts the skip bar (92 x 24) when the panel rests in view.
constexpr float kSkipX = 812.0f;
constexpr float kSkipY = 727.0f;
// With its left edge at 812 the bar covers columns 812 to 903; the pixel checks below add offsets
// within these 92 columns to kSkipX.
constexpr int kSkipWidth = 92;

// Loading alone leaves the panel in slide state 2, with its parts 200 px below their places at
// rest: the left menu lies at 872 instead of 672, the skip capsule at 939 instead of 739. The
// capsule ends must carry the offset too, or sparkles would be born on the screen while the bar
// they ring lies below it.
TEST_F(MinigameHelpSceneTest, LoadsHiddenWithItsCaptionsAndTheFixedPeriod) {
    TestHelpPanel panel;
    LoadPanel(panel);
    for (int handle :
         {panel.GetLeftMenu(), panel.GetRightSkip(), panel.GetDiaryImage(), panel.GetDiaryLight(),
          panel.GetMainMenuButton(), panel.GetHelpButton(), panel.GetSkipButton(), panel.GetDiaryButton(),
          panel.GetChargeMarker(), panel.GetHintSparkles(), panel.GetDiaryGlow(), panel.GetDiarySparkles()})
        EXPECT_NE(handle, -1);
    // Hidden below the screen, the captions' offset and the sparkle paths with it.
    EXPECT_EQ(panel.GetSlideGroupState(EMinigameHelpScene::kSlideGroup), 2);
    EXPECT_FALSE(panel.IsFullyShown());
    EXPECT_EQ(panel.GetAniObject(panel.GetLeftMenu())->GetPosition().y, 872.0f);
    EXPECT_EQ(panel.GetPanelOffset().y, 200.0f);
    EXPECT_EQ(panel.GetSkipCapsuleEnd(0).x, 825.0f);
    EXPECT_EQ(panel.GetSkipCapsuleEnd(1).y, 939.0f);
    EXPECT_EQ(panel.GetDiaryCapsuleEnd(1).x, 1006.0f);
    EXPECT_EQ(panel.GetDiaryCapsuleEnd(0).y, 934.0f);
    // The diary sparkles stay where they rise from.
    EXPECT_EQ(panel.GetAniObject(panel.GetDiarySparkles())->GetPosition().y, 676.0f);

    // One font record serves all four captions; x is kept but not used for drawing.
    EXPECT_EQ(panel.GetHelpFontCount(), 1);
    const char16_t* texts[] = {u"MENU", u"HELP", u"SKIP", u"DIARY"};
    const float positions[][2] = {{88, 684}, {108, 730}, {858, 702}, {982, 748}};
    // The index ties text and place together, so these two tables also fix the order of the
    // captions: caption 1 has to be HELP at 108, 730.
    for (int i = 0; i < EMinigameHelpScene::kCaptionCount; ++i) {
        const HelpPanelCaption& caption = panel.GetHelpCaption(i);
        EXPECT_EQ(caption.fontIndex, 0);
        EXPECT_EQ(caption.text, texts[i]);
        EXPECT_EQ(caption.position.x, positions[i][0]);
        EXPECT_EQ(caption.position.y, positions[i][1]);
    }
    // The file asks for 30 s; only the code may change the period.
    EXPECT_EQ(panel.GetPeriod(), 60000);

    // The second argument leaves out the slide: the panel is at rest as soon as the call returns,
    // with no update in between.
    panel.SetShown(true, true);
    EXPECT_TRUE(panel.IsFullyShown());
    EXPECT_EQ(panel.GetAniObject(panel.GetLeftMenu())->GetPosition().y, 672.0f);
    EXPECT_EQ(panel.GetPanelOffset().y, 0.0f);
    EXPECT_EQ(panel.GetSkipCapsuleEnd(0).y, 739.0f);
}

struct CaptionCase {
    const char* value;
    int fontIndex;
    float x;
    float y;
    int warnings;
};

// A value holds a font file, then x and y. It goes straight to OnParam on a panel on which
// LoadPanel was not called, so the numbers read back come from this one string. A C prefix sets
// the base of a number: 0x10 is hexadecimal and 020 octal, and both give 16.
TEST_F(MinigameHelpSceneTest, CaptionValuesAreReadLikeTheCConversions) {
    for (const CaptionCase& c : {
             CaptionCase{"minigame_caption.xml 0x10 020", 0, 16, 16, 0},
             CaptionCase{"minigame_caption.xml -3 +40", 0, -3, 40, 0},
             CaptionCase{"  minigame_caption.xml\t7\n9", 0, 7, 9, 0},
             // Numbers that are not there are 0; reading stops at the first bad one.
             CaptionCase{"minigame_caption.xml 5", 0, 5, 0, 0},
             CaptionCase{"minigame_caption.xml x 5", 0, 0, 0, 0},
             // A number beyond int is held at its end, as every number from content is.
             CaptionCase{"minigame_caption.xml 99999999999 5", 0, 2147483647.0f, 5, 0},
             // No usable font: the caption has none and is not drawn.
             CaptionCase{"no_such_font.xml 1 2", -1, 1, 2, 1},
             CaptionCase{"", -1, 0, 0, 0},
         }) {
        SCOPED_TRACE(c.value);
        TestHelpPanel panel;
        testing::internal::CaptureStderr();
        panel.OnParam("minigame_button_help_text", c.value, "id_mg_help");
        const auto warnings = WarningLines(testing::internal::GetCapturedStderr());
        // In "x 5" the bad x ends the reading, so the 5 is taken for neither coordinate. An
        // unknown font does not end it: 1 and 2 are still stored beside font index -1.
        const HelpPanelCaption& caption = panel.GetHelpCaption(EMinigameHelpScene::kCaptionHelp);
        EXPECT_EQ(caption.fontIndex, c.fontIndex);
        // 2147483647 has no exact float and becomes 2147483648 on both sides, so the exact
        // comparison also holds for the clamped number.
        EXPECT_EQ(caption.position.x, c.x);
        EXPECT_EQ(caption.position.y, c.y);
        // The value carries no caption text; HELP is there even where no font was found.
        EXPECT_EQ(caption.text, u"HELP");
        EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
    }
}

// A refused period costs one warning and leaves the last good one, here 1500 ms, in force. The
// check runs after each bad value, so the one that got through would be known.
TEST_F(MinigameHelpSceneTest, APeriodBelowOneMillisecondIsRefused) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetHintPeriod(1500);
    for (int bad : {0, -1, -60000}) {
        testing::internal::CaptureStderr();
        panel.SetHintPeriod(bad);
        EXPECT_EQ(WarningLines(testing::internal::GetCapturedStderr()).size(), 1u);
        EXPECT_EQ(panel.GetPeriod(), 1500);
    }
    // A charge on the kept period fills as usual instead of dividing by nothing.
    panel.SetShown(true, true);
    panel.StartHintCharge();
    // The first update, at 0, starts the charge's clock, so at 780 the progress is 780 / 1500 =
    // 0.52.
    panel.RunFor(0, 780);
    EXPECT_NEAR(panel.GetProgress(), 0.52f, 0.001f);
    // The run goes past 1500 ms, yet progress ends at exactly 1.0 and not at 1520 / 1500.
    panel.RunFor(800, 1520);
    EXPECT_EQ(panel.GetProgress(), 1.0f);
}

TEST_F(MinigameHelpSceneTest, HalfwayTheBarShowsHalfItsPictureAndTheMarkerStandsAt45Point5) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    panel.StartHintCharge();
    panel.Update(1000); // the charge's clock starts here
    EXPECT_TRUE(panel.IsCharging());
    EXPECT_EQ(panel.GetChargeStart(), 1000);
    // 30000 of the 60000 ms have passed since the clock started at 1000, which gives 0.5. Counted
    // from 0 it would be 31000 / 60000, about 0.517.
    panel.Update(31000);
    EXPECT_EQ(panel.GetProgress(), 0.5f);
    const EAniObject* marker = panel.GetAniObject(panel.GetChargeMarker());
    // The marker travels from 2 to 89 px along the bar: 2 + 87 * 0.5 = 45.5. Its y is the middle
    // of the 24 px height.
    EXPECT_EQ(marker->GetPosition().x, kSkipX + 45.5f);
    EXPECT_EQ(marker->GetPosition().y, kSkipY + 12.0f);
    EXPECT_EQ(marker->GetScale().y, 1.0f);
    EXPECT_EQ(marker->GetOrientation(), EAniObject::kOrientCentre);

    // (92 + 2) / 2 = 47 columns of the bar are drawn.
    EAniObject* skip = panel.GetAniObject(panel.GetSkipButton());
    // The button is drawn alone, because the marker stands at 45.5, right beside the cut, and
    // could colour the pixels read below.
    const auto frame = Frame([&](const SpriteHolder& holder) { skip->Draw(holder); });
    const int row = static_cast<int>(kSkipY) + 12;
    // 47 columns are the offsets 0 to 46, so 46 is the last with colour and 47 the first without.
    // The third check, at offset 89, shows that the far end is missing too.
    EXPECT_NE(frame.At(static_cast<int>(kSkipX) + 46, row) & 0xFFFFFFu, 0u);
    EXPECT_EQ(frame.At(static_cast<int>(kSkipX) + 47, row) & 0xFFFFFFu, 0u);
    EXPECT_EQ(frame.At(static_cast<int>(kSkipX) + kSkipWidth - 3, row) & 0xFFFFFFu, 0u);
}

// The marker grows from 0.4 to full size in the first tenth of the charge and shrinks in the last
// tenth. Neither change is a straight line: at 0.05 the scale is 0.85 where a line would give 0.7,
// and the shrinking starts slowly, with 0.7589 left at 0.95 but 0.1716 at 0.99.
TEST_F(MinigameHelpSceneTest, TheMarkerGrowsInAndShrinksAway) {
    struct ScaleCase {
        float progress;
        float scale;
    };
    for (const ScaleCase& c :
         {ScaleCase{0.0f, 0.4f}, ScaleCase{0.05f, 0.85f}, ScaleCase{0.1f, 1.0f}, ScaleCase{0.5f, 1.0f},
          ScaleCase{0.9f, 1.0f}, ScaleCase{0.95f, 0.7589f}, ScaleCase{0.99f, 0.1716f}}) {
        SCOPED_TRACE(c.progress);
        TestHelpPanel panel;
        LoadPanel(panel);
        panel.SetShown(true, true);
        panel.StartHintCharge();
        // This update starts the clock at 0, so the time given to the next one is also the time
        // charged.
        panel.Update(0);
        // Rounding keeps a float product just under a whole number from losing a millisecond: 0.95
        // has to give 57000, not 56999.
        panel.Update(static_cast<std::uint32_t>(std::lround(c.progress * 60000.0f)));
        EXPECT_NEAR(panel.GetAniObject(panel.GetChargeMarker())->GetScale().y, c.scale, 0.0005f);
        EXPECT_NEAR(panel.GetAniObject(panel.GetChargeMarker())->GetPosition().x, kSkipX + 2.0f + 87.0f * c.progress,
                    0.01f);
    }
}

// The clock starts at 1000 and the period is 60000, so without a pause the charge would be full at
// 61000. The pause lasts from the update at 11020 to the one at 21020, and these 10000 ms move the
// end to 71000.
TEST_F(MinigameHelpSceneTest, APauseOfTenSecondsMakesTheChargeFullTenSecondsLater) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    panel.StartHintCharge();
    panel.RunFor(1000, 11000);
    panel.SetHintPaused(true);
    // The pause counts from the first update that sees it, not from the call, which is given no
    // time.
    panel.Update(11020);
    EXPECT_EQ(panel.GetPauseStart(), 11020);
    const float held = panel.GetProgress();
    panel.RunFor(11040, 21000);
    EXPECT_EQ(panel.GetProgress(), held);
    panel.SetHintPaused(false);
    // Progress must not jump on resuming: (21020 - 1000 - 10000) / 60000 is the same 0.167 as
    // (11020 - 1000) / 60000 when the pause began.
    panel.Update(21020);
    EXPECT_EQ(panel.GetPausedTotal(), 10000);
    EXPECT_EQ(panel.GetProgress(), held);
    panel.RunFor(21040, 70980);
    EXPECT_TRUE(panel.IsCharging());
    // Reaching 1.0 and ending the charge are two steps: the update at 71000 fills the bar, and the
    // next one clears the charging state.
    panel.Update(71000);
    EXPECT_EQ(panel.GetProgress(), 1.0f);
    EXPECT_TRUE(panel.IsCharging());
    panel.Update(71020);
    EXPECT_FALSE(panel.IsCharging());
    // A finished charge drops the pause bookkeeping.
    panel.Update(71040);
    EXPECT_EQ(panel.GetPausedTotal(), 0);
}

TEST_F(MinigameHelpSceneTest, AChargingSkipButtonStaysDisabledUntilFull) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    panel.StartHintCharge();
    panel.Update(0);
    EButton* skip = panel.ButtonAt(panel.GetSkipButton());
    EXPECT_FALSE(skip->IsEnabled());
    EXPECT_TRUE(skip->IsVisible());
    EXPECT_TRUE(panel.GetAniObject(panel.GetChargeMarker())->IsVisible());
    // Enabling the panel's buttons as a group must pass over the skip button while it charges, or
    // the player could skip without the wait.
    panel.SetButtonsEnabled(true);
    EXPECT_FALSE(skip->IsEnabled());
    EXPECT_TRUE(panel.ButtonAt(panel.GetHelpButton())->IsEnabled());
    // A hint counts as started both while it charges and once it is full; ResetHint ends that.
    EXPECT_TRUE(panel.IsHintStarted());
    // The clock started at 0, so the update at 60000 fills the bar and the one at 60020 ends the
    // charge, which enables the button and starts the sparkles and the cue.
    panel.RunFor(20, 60020);
    EXPECT_TRUE(skip->IsEnabled());
    EXPECT_TRUE(panel.IsHintStarted());
    EXPECT_TRUE(panel.GetParticleSystem(panel.GetHintSparkles())->IsRunning());
    EXPECT_TRUE(panel.CuePlaying(EMinigameHelpScene::kHintFullCue));
    panel.ResetHint();
    EXPECT_FALSE(panel.IsHintStarted());
    EXPECT_FALSE(skip->IsVisible());
    EXPECT_FALSE(panel.GetAniObject(panel.GetChargeMarker())->IsVisible());
}

// The panel is left hidden as loaded. The charge runs and ends there as it does in view, so the
// skip is ready when the panel comes back; the cue alone depends on the panel being shown.
TEST_F(MinigameHelpSceneTest, AChargeThatFillsWhileHiddenSparklesSilently) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.StartHintCharge();
    panel.RunFor(0, 60020);
    EXPECT_FALSE(panel.IsCharging());
    EXPECT_TRUE(panel.GetParticleSystem(panel.GetHintSparkles())->IsRunning());
    EXPECT_FALSE(panel.CuePlaying(EMinigameHelpScene::kHintFullCue));
}

TEST_F(MinigameHelpSceneTest, AFullSkipClickedAtRestSolvesTheMinigame) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    panel.StartHintCharge();
    panel.RunFor(0, 60020);
    // ClickButton takes the time to go on from and returns the time it has reached, so a test can
    // chain clicks and runs on one clock.
    panel.ClickButton(panel.GetSkipButton(), 60020);
    // Comparing the whole vector also proves that one click reports one skip. The click uses up
    // the charge: the hint is no longer started and the button is hidden again.
    EXPECT_EQ(panel.skips, std::vector<float>{1.0f});
    EXPECT_TRUE(panel.CuePlaying(EMinigameHelpScene::kClickCue));
    EXPECT_FALSE(panel.IsHintStarted());
    EXPECT_FALSE(panel.ButtonAt(panel.GetSkipButton())->IsVisible());
}

// Resetting a full charge without solving would throw the player's wait away: a click while the
// panel slides back in is dropped whole.
TEST_F(MinigameHelpSceneTest, ASkipClickWhileThePanelSlidesInKeepsTheFullCharge) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    panel.StartHintCharge();
    panel.RunFor(0, 60020);
    // Hiding at once and then showing with a slide puts the panel into state 3, coming back, while
    // the finished charge stays as it was.
    panel.SetShown(false, true);
    panel.SetShown(true, false);
    EXPECT_EQ(panel.GetSlideGroupState(EMinigameHelpScene::kSlideGroup), 3);
    const std::uint32_t now = panel.ClickButton(panel.GetSkipButton(), 60020);
    // This guards the test itself: a slower click might be served with the panel already at rest,
    // where it does solve the minigame, and the checks below would then be about the wrong case.
    EXPECT_LT(now, 60020u + 800u);
    EXPECT_TRUE(panel.skips.empty());
    EXPECT_EQ(panel.GetProgress(), 1.0f);
    EXPECT_FALSE(panel.CuePlaying(EMinigameHelpScene::kClickCue));
    // At rest the same button solves it.
    panel.RunFor(now + 20, now + 1000);
    EXPECT_TRUE(panel.IsFullyShown());
    panel.ClickButton(panel.GetSkipButton(), now + 1000);
    EXPECT_EQ(panel.skips, std::vector<float>{1.0f});
}

TEST_F(MinigameHelpSceneTest, MenuHelpAndDiaryButtonsReportThemselves) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    std::uint32_t now = panel.ClickButton(panel.GetMainMenuButton(), 0);
    EXPECT_EQ(panel.events, std::vector<int>{EMinigameHelpScene::kEventMainMenu});
    EXPECT_TRUE(panel.CuePlaying(EMinigameHelpScene::kClickCue));
    now = panel.ClickButton(panel.GetHelpButton(), now);
    EXPECT_EQ(panel.helps, 1);

    // The diary: buttons off, event 256, and the owner's diary runs inside the panel's frame.
    panel.events.clear();
    // The events are cleared first because the main menu click has already left one in the list.
    now = panel.ClickButton(panel.GetDiaryButton(), now);
    EXPECT_EQ(panel.events, std::vector<int>{EMinigameHelpScene::kEventOpenDiary});
    EXPECT_TRUE(panel.IsDiaryOpenOverMinigame());
    for (int handle : {panel.GetMainMenuButton(), panel.GetHelpButton(), panel.GetDiaryButton()})
        EXPECT_FALSE(panel.ButtonAt(handle)->IsEnabled());
    // The clicks above have run updates of their own, so the count is compared with this value and
    // not with 0. Nothing has been drawn yet, which is why the draw count below can be a plain 1.
    const int updates = panel.minigameUpdates;
    panel.Update(now + 20);
    EXPECT_EQ(panel.minigameUpdates, updates + 1);
    Frame([&](const SpriteHolder& holder) { panel.DrawHelp(holder); });
    EXPECT_EQ(panel.minigameDraws, 1);

    // Closing sends no event of its own, enables the buttons again and stops the passing on of
    // updates and draws: both counts stay where they were.
    panel.SetDiaryOpen(false);
    EXPECT_EQ(panel.events.size(), 1u);
    EXPECT_TRUE(panel.ButtonAt(panel.GetDiaryButton())->IsEnabled());
    panel.Update(now + 40);
    EXPECT_EQ(panel.minigameUpdates, updates + 1);
    Frame([&](const SpriteHolder& holder) { panel.DrawHelp(holder); });
    EXPECT_EQ(panel.minigameDraws, 1);
}

TEST_F(MinigameHelpSceneTest, TheDiaryLightFollowsThePointerOnlyWhileTheButtonIsEnabled) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    EAniObject* light = panel.GetAniObject(panel.GetDiaryLight());
    EXPECT_EQ(light->GetAlpha(), 0);
    // The fade's delay step and start step, then 50 ms: lit within 140 ms, though the panel
    // looks at the pointer on every update.
    GlobalInputState().OnMouseMove(980, 720);
    panel.RunFor(0, 140);
    EXPECT_EQ(light->GetAlpha(), 255);
    GlobalInputState().OnMouseMove(500, 300);
    panel.RunFor(160, 300);
    EXPECT_EQ(light->GetAlpha(), 0);
    panel.SetButtonsEnabled(false);
    GlobalInputState().OnMouseMove(980, 720);
    // The pointer is back over the diary button for 180 ms, longer than the 140 ms that lit it
    // above, so a light still at 0 is due to the disabled button and not to a fade under way.
    panel.RunFor(320, 500);
    EXPECT_EQ(light->GetAlpha(), 0);
}

TEST_F(MinigameHelpSceneTest, SparklesAreBornOnTheOvalRingRoundTheCapsule) {
    // The fixed seed repeats the same 4000 points on each run, so the counts below cannot fail by
    // chance.
    SeedRandom(7);
    const PointF left{825.0f, 739.0f};
    const PointF right{893.0f, 739.0f};
    // Three spots on each end: 90, 150 and 210 degrees on the left, -90, -30 and 30 on the right
    // (the 90 and -90 degree spots lie on the edges' lines too).
    const std::pair<int, int> ends[] = {{82500, 75300}, {81634, 74600}, {81634, 73200},
                                        {89300, 72500}, {90166, 73200}, {90166, 74600}};
    // Keys are hundredths of a pixel, rounded, so that computed floats can be matched exactly. The
    // ring reaches 10 px sideways and 14 px up and down from a capsule end: 150 degrees on the
    // left is 825 - 8.66 = 816.34 and 739 + 7 = 746, the key 81634, 74600.
    std::map<std::pair<int, int>, int> hits;
    int edges = 0;
    for (int i = 0; i < 4000; ++i) {
        const PointF p = EMinigameHelpScene::CapsulePoint(left, right);
        const std::pair<int, int> key{static_cast<int>(std::lround(p.x * 100)),
                                      static_cast<int>(std::lround(p.y * 100))};
        if (std::find(std::begin(ends), std::end(ends), key) != std::end(ends)) {
            ++hits[key];
            continue;
        }
        ++edges;
        // The straight edges run 14 px above and below the ends' common y of 739, and only between
        // the two ends in x.
        EXPECT_TRUE(p.y == 725.0f || p.y == 753.0f) << p.x << "," << p.y;
        EXPECT_GE(p.x, left.x);
        EXPECT_LE(p.x, right.x);
    }
    // Half of the points on the ends, one sixth on each spot; half along the edges.
    EXPECT_EQ(hits.size(), 6u);
    // About 4000 / 2 / 6 = 333 hits are expected on a spot and 2000 on the edges; the limits of
    // 200 and 1600 leave room for the spread.
    for (const auto& [spot, count] : hits)
        EXPECT_GT(count, 200) << spot.first << "," << spot.second;
    EXPECT_GT(edges, 1600);
}

TEST_F(MinigameHelpSceneTest, TheRingsFollowThePanelButTheDiarySparklesStay) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.Update(0);
    const PointF hidden = panel.GetAniObject(panel.GetHintSparkles())->GetPosition();
    // A sparkle may stand anywhere on the ring, so its y is known only to within the 14 px radius,
    // with a little added for rounding. The slide moves it by 200 px, so no single place could
    // pass both this check and the one at rest.
    EXPECT_NEAR(hidden.y, 939.0f, 14.01f);
    EXPECT_NEAR(panel.GetAniObject(panel.GetDiaryGlow())->GetPosition().y, 934.0f, 14.01f);
    panel.SetShown(true, true);
    panel.Update(20);
    EXPECT_NEAR(panel.GetAniObject(panel.GetHintSparkles())->GetPosition().y, 739.0f, 14.01f);
    EXPECT_NEAR(panel.GetAniObject(panel.GetDiaryGlow())->GetPosition().y, 734.0f, 14.01f);
    EXPECT_EQ(panel.GetAniObject(panel.GetDiarySparkles())->GetPosition().y, 676.0f);
}

// Asked to go while it slides in, or to come while it slides away, the panel ends where it was
// last asked to be: the running slide does not swallow the request.
TEST_F(MinigameHelpSceneTest, ASlideAskedAgainstTheRunningOneEndsWhereItWasLastAsked) {
    // Both directions are tried. With false the panel starts hidden, slides in for 400 ms and is
    // sent back: state 1, then 2. With true it starts at rest, slides away and is called back:
    // state 3, then 0.
    for (const bool lastShown : {false, true}) {
        SCOPED_TRACE(lastShown);
        TestHelpPanel panel;
        LoadPanel(panel);
        panel.SetShown(lastShown, true);
        panel.SetShown(!lastShown, false);
        panel.RunFor(0, 400);
        panel.SetShown(lastShown, false);
        // The state turns round in the call itself, before any further update.
        EXPECT_EQ(panel.GetSlideGroupState(EMinigameHelpScene::kSlideGroup), lastShown ? 3 : 1);
        panel.RunFor(420, 1400);
        EXPECT_EQ(panel.GetSlideGroupState(EMinigameHelpScene::kSlideGroup), lastShown ? 0 : 2);
        EXPECT_EQ(panel.IsFullyShown(), lastShown);
    }
}

// A pause is taken up only if a hint has been started and the panel is at rest in view or sliding
// in. A started charge on a hidden panel therefore runs on through a pause of the game.
TEST_F(MinigameHelpSceneTest, PausesOfTheGameReachTheChargeOnlyInViewOrComingIntoIt) {
    struct PauseCase {
        bool started;
        int slide; // 0 at rest, 2 hidden, 3 coming back
        bool paused;
    };
    for (const PauseCase& c :
         {PauseCase{false, 0, false}, PauseCase{true, 0, true}, PauseCase{true, 2, false}, PauseCase{true, 3, true}}) {
        SCOPED_TRACE(c.slide);
        TestHelpPanel panel;
        LoadPanel(panel);
        // Slide 2 is how a loaded panel already stands, so it needs no call. Slide 3 comes from
        // showing with a slide and running no update after it.
        if (c.slide != 2)
            panel.SetShown(true, c.slide == 0);
        if (c.started)
            panel.StartHintCharge();
        EXPECT_EQ(panel.GetSlideGroupState(EMinigameHelpScene::kSlideGroup), c.slide);
        panel.OnPause(true);
        EXPECT_EQ(panel.IsHintPaused(), c.paused);
    }
}

TEST_F(MinigameHelpSceneTest, ClicksFallOnThePanelOnlyOnItsButtons) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    // ResetHint hides the skip button, so the point at 850, 740 tests a button that is not
    // visible. The bar ends before column 904, which leaves 912 outside.
    panel.ResetHint();
    struct PointCase {
        int x;
        int y;
        bool on;
    };
    // The skip button counts even while hidden.
    for (const PointCase& c :
         {PointCase{20, 680, true}, PointCase{50, 740, true}, PointCase{850, 740, true}, PointCase{950, 710, true},
          PointCase{5, 680, false}, PointCase{500, 740, false}, PointCase{912, 740, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(panel.IsPointOnButtons(c.x, c.y), c.on);
    }
}

TEST_F(MinigameHelpSceneTest, TheMainMenuCaptionHasAPaleShadowOnePixelRightAndDown) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    const auto frame = Frame([&](const SpriteHolder& holder) { panel.DrawCaptions(holder); });
    // Over black the text is nearly black (0x160F0F) and the shadow a grey of 30 % white.
    int textLeft = 1024, textTop = 768, shadowLeft = 1024, shadowTop = 768, shadowRight = -1;
    // The scanned area stops at row 719, above the HELP caption at 730, so the pixels found belong
    // to MENU.
    for (int y = 670; y < 720; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Only pixels of exactly one of the two colours count. The shadow's 0x4C is 76, which
            // is 30 % of 255 cut to a whole number.
            const std::uint32_t pixel = frame.At(x, y) & 0xFFFFFFu;
            if (pixel == 0x160F0Fu) {
                textLeft = std::min(textLeft, x);
                textTop = std::min(textTop, y);
            } else if (pixel == 0x4C4C4Cu) {
                shadowLeft = std::min(shadowLeft, x);
                shadowTop = std::min(shadowTop, y);
                shadowRight = std::max(shadowRight, x);
            }
        }
    }
    EFont* font = panel.GetHelpCaptionFont(0);
    const float width = font->GetTextWidth(u"MENU");
    // The text is centred on x = 88, so its left edge lies half its width before that, cut to a
    // whole pixel.
    EXPECT_EQ(textLeft, static_cast<int>(88.0f - width / 2.0f));
    EXPECT_EQ(textTop, 684);
    EXPECT_EQ(shadowTop, 685);
    EXPECT_EQ(shadowLeft, textLeft + 1);
    EXPECT_GT(shadowRight, textLeft + 1);
}

TEST_F(MinigameHelpSceneTest, HiddenCaptionsMoveDownWithThePanel) {
    TestHelpPanel panel;
    LoadPanel(panel);
    const auto frame = Frame([&](const SpriteHolder& holder) { panel.DrawCaptions(holder); });
    // With the offset of 200 even the highest caption, at 684, starts at row 884, below the last
    // row 767. ASSERT stops at the first lit pixel instead of reporting up to 786432 of them.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            ASSERT_EQ(frame.At(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
}

TEST_F(MinigameHelpSceneTest, GoldenFramesOfTheChargeAndTheDiaryHighlight) {
    TestHelpPanel panel;
    LoadPanel(panel);
    panel.SetShown(true, true);
    panel.StartHintCharge();
    // The longer step of 100 ms saves updates; the bar still stands at exactly half, 30000 of
    // 60000 ms.
    panel.RunFor(0, 30000, 100);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { panel.DrawHelp(holder); }),
                                     "minigame_panel_half_charge");
    panel.StartDiaryHighlight();
    // The charge fills at 60000 and ends in the update after it, so by 61000 the second picture
    // shows the full bar together with the diary highlight.
    panel.RunFor(30100, 61000, 100);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { panel.DrawHelp(holder); }),
                                     "minigame_panel_full_diary_highlight");
}

} // namespace
} // namespace mgtest
