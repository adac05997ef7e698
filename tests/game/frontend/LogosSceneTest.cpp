// The logos scene: its states unclicked, a click in each state, and logos that are missing or
// have no picture.
#include "engine/audio/SoundMaster.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/FrontendRegistration.h"
#include "game/frontend/ShowingLogosScene.h"
#include "tests/game/frontend/FrontendTestEnv.h"

#include <memory>

namespace {

using States = std::vector<int>;
using L = CShowingLogosScene;

// The last test leaves these entries out of the pack, or puts a bare animation set under the
// first. Each must be spelt as the scene asks for it, or the logo would still load and the shorter
// state list would not come.
const std::u16string kPartnerEntry = u"data\\anim\\mainmenu\\logos\\partner.xml";
const std::u16string kPublisherEntry = u"data\\anim\\mainmenu\\logos\\vorrel.xml";
const std::u16string kDeveloperEntry = u"data\\anim\\mainmenu\\logos\\developer.xml";

// Drives the scene by hand on a clock of its own. Step is the only place where states and requests
// are gathered, so a test that calls Update itself sees neither in these fields. Restart does not
// touch them: a test that builds several scenes resets those it reads.
class LogosTest : public fetest::FrontendTest {
protected:
    void Build() {
        ASSERT_TRUE(StartGame());
        game::RegisterFrontendModule();
        scene = std::make_unique<CShowingLogosScene>();
        scene->Init();
        // Drops what Init posted, so that Step counts only what the updates post.
        m_game->commands.clear();
    }

    // One update 20 ms on; notes a new state and the time of the first request for the first
    // loading screen.
    void Step() {
        now += 20;
        scene->Update(now);
        // Only changes are noted, and only as they stand after an update. A state entered and left
        // within one update does not appear in the list.
        if (states.empty() || states.back() != scene->GetState())
            states.push_back(scene->GetState());
        for (const auto& [code, parameter] : m_game->commands)
            if (code == kCmdGoToSceneFirstLoading) {
                // Every request counts here, while finishedAt keeps the first. A scene that asked
                // again on the next frame would show as finishes above 1.
                ++finishes;
                if (finishedAt < 0)
                    finishedAt = static_cast<int>(now - kStart);
                EXPECT_EQ(parameter, kSceneMainMenu);
            }
        // Without this the next step would count the same request again.
        m_game->commands.clear();
    }
    // Rounds up to whole steps: Run(760) makes 38 updates, and Run(50) would make 3, which is 60
    // ms.
    void Run(int ms) {
        for (int passed = 0; passed < ms; passed += 20)
            Step();
    }
    // Looks before it steps, so it makes no update when the state is already there, and otherwise
    // stops right after the update that entered it. With the default limit it gives up after 1000
    // updates.
    bool RunUntilState(int state, int maxMs = 20000) {
        for (int passed = 0; passed < maxMs && scene->GetState() != state; passed += 20)
            Step();
        return scene->GetState() == state;
    }
    std::uint8_t Alpha(int logo) const { return scene->GetAniObject(logo)->GetAlpha(); }
    bool FlyPlaying() const {
        // A missing cue counts as not playing, so a check that expects silence passes then too.
        const CSfxItem* cue = scene->GetCues().Cue(scene->GetCues().FindCue(L::kFlyCue));
        return cue && GlobalSoundMaster().IsPlaying(cue->Sound());
    }

    static constexpr std::uint32_t kStart = 1000;
    std::unique_ptr<CShowingLogosScene> scene;
    std::uint32_t now = kStart;
    States states;
    // Stays -1 until the first request; tests assert that it is at least 0 before they compare
    // times.
    int finishedAt = -1;
    int finishes = 0;
};

TEST_F(LogosTest, UnclickedTheThreeLogosFadeInHoldAndFadeOutAndTheFirstLoadingScreenFollows) {
    Build();
    EXPECT_EQ(Alpha(scene->GetPartner()), 0);
    EXPECT_EQ(Alpha(scene->GetPublisher()), 0);
    EXPECT_EQ(Alpha(scene->GetDeveloper()), 0);
    EXPECT_FALSE(GlobalTextureManager().IsLoaderThreadMode());

    // Half way into the first fade only the partner shows, half faded in.
    Run(760);
    // 760 ms of a 1500 ms fade is about half of 255, near 129. The wide band leaves room for the
    // update on which the fade takes its start time.
    EXPECT_GT(Alpha(scene->GetPartner()), 64);
    EXPECT_LT(Alpha(scene->GetPartner()), 192);
    EXPECT_EQ(Alpha(scene->GetPublisher()), 0);

    ASSERT_TRUE(RunUntilState(L::kPartnerHolding));
    const int holdFrom = static_cast<int>(now);
    ASSERT_TRUE(RunUntilState(L::kPartnerFadingOut));
    // The first update after the state is entered takes the start time and the hold ends only past
    // its length. Entered at T, it starts at T+20, still holds at T+2020 and ends at T+2040, which
    // is just the 40 ms allowed.
    EXPECT_GT(static_cast<int>(now) - holdFrom, L::kPartnerHoldMs);
    EXPECT_LE(static_cast<int>(now) - holdFrom, L::kPartnerHoldMs + 40);

    // The whoosh comes with the developer.
    ASSERT_TRUE(RunUntilState(L::kPublisherHolding));
    EXPECT_EQ(Alpha(scene->GetPublisher()), 255);
    EXPECT_FALSE(FlyPlaying());
    ASSERT_TRUE(RunUntilState(L::kDeveloperFadingIn));
    EXPECT_TRUE(FlyPlaying());

    // The developer needs about 1500 + 1000 + 1500 ms from here. The second left over is there to
    // catch a repeated request.
    Run(5000);
    ASSERT_GE(finishedAt, 0);
    EXPECT_EQ(states, (States{1, 2, 3, 4, 5, 6, 7, 9, 10, 11}));
    // Three fades in and out and holds of 2, 2 and 1 s: about 14 s.
    EXPECT_GT(finishedAt, 14000);
    // Six fades of 1500 ms make 9000 and the holds 5000, so 14000 is the floor. The 600 ms above
    // it take up the updates lost at each change of state.
    EXPECT_LT(finishedAt, 14600);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(GlobalTextureManager().IsLoaderThreadMode());
    // No frame pass runs here, so the change stays a request: the loading screen is asked for and
    // the main menu is kept as the place to go after it.
    EXPECT_EQ(m_game->GetRequestedSceneId(), kSceneFirstLoading);
    EXPECT_EQ(m_game->GetTargetSceneId(), kSceneMainMenu);
}

// Each hold ends on the first update more than 2000, 2000 and 1000 ms after its first update.
TEST_F(LogosTest, EachHoldEndsOnlyPastItsLength) {
    Build();
    const struct {
        int holding;
        std::uint32_t length;
    } holds[] = {{L::kPartnerHolding, 2000}, {L::kPublisherHolding, 2000}, {L::kDeveloperHolding, 1000}};
    // The rows must stay in the order the scene plays them, because RunUntilState only moves
    // forward.
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.holding);
        ASSERT_TRUE(RunUntilState(hold.holding));
        scene->Update(now += 1); // takes the start time
        // For a length of 2000 with the start taken at T, this update comes at T+2000, which is
        // not yet more than the length. The next one, at T+2001, ends the hold.
        scene->Update(now += hold.length);
        EXPECT_EQ(scene->GetState(), hold.holding);
        scene->Update(now += 1);
        EXPECT_EQ(scene->GetState(), hold.holding + 1);
    }
}

TEST_F(LogosTest, AClickCutsTheLogoShownShortAndDoesNothingDuringAFadeOut) {
    // A click that is to be ignored has the same state in both columns and -1 for the logo.
    struct Case {
        int clickIn;
        int stateAfter;
        int logo; // 0 partner, 1 publisher, 2 developer, -1 none fades out
    };
    const Case cases[] = {
        {L::kPartnerFadingIn, L::kPartnerFadingOut, 0},       {L::kPartnerHolding, L::kPartnerFadingOut, 0},
        {L::kPartnerFadingOut, L::kPartnerFadingOut, -1},     {L::kPublisherStart, L::kPublisherStart, -1},
        {L::kPublisherFadingIn, L::kPublisherFadingOut, 1},   {L::kPublisherHolding, L::kPublisherFadingOut, 1},
        {L::kPublisherFadingOut, L::kPublisherFadingOut, -1}, {L::kDeveloperFadingIn, L::kDeveloperFadingOut, 2},
        {L::kDeveloperHolding, L::kDeveloperFadingOut, 2},    {L::kDeveloperFadingOut, L::kDeveloperFadingOut, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickIn);
        Restart();
        // The clock and the count are set back by hand for the new scene. The other two records
        // are not read in this test.
        now = kStart;
        finishes = 0;
        Build();
        ASSERT_TRUE(RunUntilState(c.clickIn));
        const int logos[] = {scene->GetPartner(), scene->GetPublisher(), scene->GetDeveloper()};
        // May be 0 when the click comes on the first update of a fade-in. Nothing can then get
        // darker, hence the condition on the comparison below.
        const std::uint8_t before = c.logo >= 0 ? Alpha(logos[c.logo]) : 0;
        EXPECT_EQ(scene->OnLButtonDown(512, 384, 1), -1);
        EXPECT_EQ(scene->GetState(), c.stateAfter);
        if (c.logo < 0)
            continue;
        // Cutting the developer short must silence the whoosh that came with it as well.
        if (c.logo == 2) {
            EXPECT_FALSE(FlyPlaying());
        }
        // The cut is a 1500 ms fade-out from where the logo stood; then the next logo comes, or
        // after the last the first loading screen.
        Run(200);
        if (before > 0) {
            EXPECT_LT(Alpha(logos[c.logo]), before);
        }
        // Together with the 200 ms above this is 1700 ms, ten updates more than the fade needs.
        Run(L::kFadeMs);
        EXPECT_EQ(Alpha(logos[c.logo]), 0);
        if (c.logo == 2) {
            EXPECT_EQ(finishes, 1);
        } else {
            EXPECT_NE(scene->GetState(), c.stateAfter);
        }
    }
}

TEST_F(LogosTest, ClicksDuringTheLastFadeOutChangeNothingAndTheRequestFollowsItsEnd) {
    Build();
    ASSERT_TRUE(RunUntilState(L::kDeveloperFadingIn));
    scene->OnLButtonDown(10, 10, 1);
    const int cutAt = static_cast<int>(now - kStart);
    // Clicks once after each of ten updates, 200 ms in all, while the fade runs.
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_EQ(scene->OnLButtonDown(10, 10, 1), -1);
        EXPECT_EQ(scene->GetState(), L::kDeveloperFadingOut);
    }
    Run(2000);
    ASSERT_GE(finishedAt, 0);
    EXPECT_GE(finishedAt - cutAt, L::kFadeMs);
    // Had a click started the fade anew, the tenth would have put the end off by about 200 ms,
    // well past the 80 allowed here.
    EXPECT_LE(finishedAt - cutAt, L::kFadeMs + 80);
    EXPECT_EQ(finishes, 1);
}

TEST_F(LogosTest, ARefusedRequestIsNotRepeatedOnEveryFrame) {
    Build();
    // Must follow Build, which registers the front end's scenes.
    SceneRegistry::Instance().Unregister(kSceneFirstLoading);
    // The request comes at about 14 s, so well over fifty updates follow in which it could be
    // repeated or warned of again.
    std::vector<std::string> warnings = fetest::WarningsDuring([&] { Run(16000); });
    EXPECT_EQ(finishes, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be shown"), std::string::npos) << warnings[0];
}

TEST_F(LogosTest, MissingLogosAndAPartnerWithoutAPictureArePassedOver) {
    struct Case {
        const char* what;
        std::set<std::u16string> leaveOut;
        bool partnerWithoutPicture;
        States states;
        // A missing partner or publisher saves 1500 + 2000 + 1500 ms of the 14000, which leaves
        // 9000. The developer, with its hold of 1000, saves 4000 and leaves 10000.
        int finishMs; // about
    };
    const Case cases[] = {
        {"partner missing", {kPartnerEntry}, false, {5, 6, 7, 9, 10, 11}, 9000},
        {"partner without a picture", {kPartnerEntry}, true, {5, 6, 7, 9, 10, 11}, 9000},
        {"publisher missing", {kPublisherEntry}, false, {1, 2, 3, 4, 5, 9, 10, 11}, 9000},
        {"developer missing", {kDeveloperEntry}, false, {1, 2, 3, 4, 5, 6, 7, 9}, 10000},
        {"no logos", {kPartnerEntry, kPublisherEntry, kDeveloperEntry}, false, {5, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        now = kStart;
        states.clear();
        finishedAt = -1;
        finishes = 0;
        // For the row without a picture the pack's own entry is left out and this one, an
        // animation without frames, takes its place.
        std::vector<std::pair<std::u16string, std::string>> extra;
        if (c.partnerWithoutPicture)
            extra.emplace_back(kPartnerEntry, "<animation_set><animation/></animation_set>");
        UsePack(c.leaveOut, extra);
        fetest::WarningsDuring([&] { Build(); });
        // -1 means that no object was made. The partner without a picture does have one, so the
        // scene has to pass it over on other grounds than a missing object.
        EXPECT_EQ(scene->GetPartner() != -1, c.partnerWithoutPicture || !c.leaveOut.count(kPartnerEntry));
        Run(16000);
        EXPECT_EQ(states, c.states);
        ASSERT_GE(finishedAt, 0);
        EXPECT_NEAR(finishedAt, c.finishMs, 500);
        EXPECT_EQ(finishes, 1);
    }
}

} // namespace
