// The two loading screens: the loading screen's titles, bar, ornaments, sparkle and message 24;
// the first loading screen's clip, fades, held queue, text switch and the click that releases
// the hand-over, its sounds on deactivation; and the scenes the module registers.
#include "engine/audio/SoundMaster.h"
#include "engine/core/GameCodes.h"
#include "engine/core/LoadingScreenData.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/AviObject.h"
#include "engine/scene/Font.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/frontend/FrontendRegistration.h"
#include "game/frontend/Level14SurveyVersionEnd.h"
#include "game/frontend/MMFirstLoadingScene.h"
#include "game/frontend/MMLoadingScene.h"
#include "game/frontend/MainMenuScene.h"
#include "game/frontend/ShowingLogosScene.h"
#include "tests/game/frontend/FrontendTestEnv.h"
#include "tests/support/Packs.h"

#include <memory>

namespace {

using F = CMMFirstLoadingScene;

class LoadingScreensTest : public fetest::FrontendTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartGame());
        game::RegisterFrontendModule();
    }
    const LoadingScreenData& Data() const { return m_game->GetLoadingScreenData(); }
    std::u16string Text(std::u16string_view id) const { return ETextTable::Instance().GetText(id); }
    static float Width(EFont* font, const std::u16string& text) { return font ? font->MeasureText(text) : 0.0f; }
    // The share of its picture a bar shows.
    static int DrawnWidth(const EAniObject* bar) {
        const platform::gfx::Rect rect = bar->GetSourceRect();
        return rect.right - rect.left;
    }

    std::uint32_t now = 1000;
};

// ---- The loading screen ----

class LoadingScreenTest : public LoadingScreensTest {
protected:
    void Build(int target) {
        scene = std::make_unique<CMMLoadingScene>(Data(), Data().FindLevelTitle(target));
        scene->Init();
        m_game->commands.clear();
    }
    // Updates every 20 ms for ms.
    void Step(int ms = 20) {
        for (int passed = 0; passed < ms; passed += 20) {
            now += 20;
            scene->Update(now);
        }
    }

    std::unique_ptr<CMMLoadingScene> scene;
};

TEST_F(LoadingScreenTest, ChapterAndTitleComeFromTheTargetsEntryAndTheTitleIsCentred) {
    struct Case {
        int target;
        std::u16string chapter;
        std::u16string title;
    };
    const Case cases[] = {
        {kSceneLevel00Excavation, u"Prologue", u"The Excavation"},
        {kSceneLevel001, u"Chapter Two", u"The Bar"},
        // The main menu has no entry: no texts, no lines.
        {kSceneMainMenu, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Build(c.target);
        const LoadingTextLine& chapter = scene->GetChapterLine();
        const LoadingTextLine& title = scene->GetTitleLine();
        EXPECT_EQ(chapter.text, c.chapter);
        EXPECT_EQ(title.text, c.title);
        EXPECT_EQ(scene->GetAniObject(scene->GetLines())->IsVisible(), !c.chapter.empty());
        EXPECT_FALSE(scene->GetAniObject(scene->GetLogo())->IsVisible());
        if (const LevelTitleEntry* entry = Data().FindLevelTitle(c.target)) {
            EXPECT_FLOAT_EQ(chapter.position.x, entry->chapterX - Width(chapter.font, c.chapter) / 2.0f);
            EXPECT_FLOAT_EQ(chapter.position.y, entry->chapterY);
            EXPECT_FLOAT_EQ(title.position.y, entry->titleY);
        }
        // The load line names the loading; the title stands on the middle of the screen once
        // drawn, whatever x its entry gives (the prologue's is 300).
        const LoadingTextLine& load = scene->GetLoadLine();
        EXPECT_EQ(load.text, Text(Data().loadTitleText));
        EXPECT_FLOAT_EQ(load.position.x, Data().loadTitleX - Width(load.font, load.text) / 2.0f);
        EXPECT_EQ(load.font->GetAlpha(), 255);
        RenderScene(*scene);
        if (!c.title.empty()) {
            EXPECT_FLOAT_EQ(scene->GetTitleLine().position.x, 512.0f - Width(title.font, c.title) / 2.0f);
        }
    }
}

TEST_F(LoadingScreenTest, MessageTwentyFourShowsAnotherEntrysTexts) {
    Build(kSceneMainMenu);
    EXPECT_EQ(scene->OnMessage(kMsgShowLevelTitle, 999), -1);
    EXPECT_EQ(scene->GetTitleLine().text, u"");
    EXPECT_EQ(scene->OnMessage(kMsgShowLevelTitle, kSceneLevel00Excavation), -1);
    EXPECT_EQ(scene->GetChapterLine().text, u"Prologue");
    EXPECT_EQ(scene->GetTitleLine().text, u"The Excavation");
    EXPECT_EQ(scene->OnMessage(kMsgApplySaveFollows, 1), -1);
}

TEST_F(LoadingScreenTest, TheBarShowsTheLoadProgressAndTheCursorWaitsOnEveryFrame) {
    Build(kSceneLevel00Excavation);
    EAniObject* bar = scene->GetAniObject(scene->GetProgressBar());
    ASSERT_NE(bar, nullptr);
    const int full = static_cast<int>(bar->GetFrameSize().x);
    ASSERT_GT(full, 0);
    EXPECT_EQ(DrawnWidth(bar), 0);
    for (const int percent : {0, 40, 99, 100}) {
        SCOPED_TRACE(percent);
        m_game->Command(kCmdSetLoadProgress, percent);
        m_game->commands.clear();
        Step();
        EXPECT_EQ(DrawnWidth(bar), full * percent / 100);
        EXPECT_EQ(m_game->commands,
                  (std::vector<std::pair<int, int>>{{kCmdGetLoadProgress, 0}, {kCmdSetCursorKind, 9}}));
    }
}

TEST_F(LoadingScreenTest, OrnamentsPulseEndlessly) {
    Build(kSceneLevel00Excavation);
    struct Pulse {
        std::uint8_t from;
        int ms;
    };
    const Pulse pulses[] = {{255, 3000}, {0, 4240}, {255, 2780}, {255, 3000}, {0, 4240}};
    for (int i = 0; i < CMMLoadingScene::kOrnamentCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(scene->IsObjectFading(scene->GetOrnament(i)));
        EXPECT_EQ(scene->GetAniObject(scene->GetOrnament(i))->GetAlpha(), pulses[i].from);
    }
    // Each reaches its other end after its time and comes back after twice it.
    std::vector<int> lowest(CMMLoadingScene::kOrnamentCount, 255);
    std::vector<int> highest(CMMLoadingScene::kOrnamentCount, 0);
    std::vector<int> reached(CMMLoadingScene::kOrnamentCount, -1);
    for (int ms = 0; ms < 9000; ms += 20) {
        Step();
        for (int i = 0; i < CMMLoadingScene::kOrnamentCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const int alpha = scene->GetAniObject(scene->GetOrnament(i))->GetAlpha();
            lowest[k] = std::min(lowest[k], alpha);
            highest[k] = std::max(highest[k], alpha);
            if (reached[k] == -1 && alpha == 255 - pulses[k].from)
                reached[k] = ms;
        }
    }
    for (int i = 0; i < CMMLoadingScene::kOrnamentCount; ++i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<std::size_t>(i);
        EXPECT_LT(lowest[k], 8);
        EXPECT_GT(highest[k], 247);
        EXPECT_TRUE(scene->IsObjectFading(scene->GetOrnament(i)));
        // Every one counts its time from the same first update.
        EXPECT_EQ(reached[k] - pulses[k].ms, reached[0] - pulses[0].ms);
    }
    // A fade starts on its third update.
    EXPECT_EQ(reached[0], pulses[0].ms + 40);
}

TEST_F(LoadingScreenTest, TheSparkleGlintsAtItsFourPointsInTurn) {
    Build(kSceneLevel00Excavation);
    const EAniObject* sparkle = scene->GetAniObject(scene->GetSparkle().sparkle);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FALSE(sparkle->IsVisible());
    const PointF points[] = {{525, 722}, {502, 658}, {498, 498}, {613, 611}, {525, 722}};
    for (const PointF& point : points) {
        // Hidden for one to four seconds, then shown growing from nothing at the next point.
        int hidden = 0;
        while (!sparkle->IsVisible() && hidden < 5000) {
            Step();
            hidden += 20;
        }
        EXPECT_GE(hidden, 1000);
        EXPECT_LE(hidden, 4060);
        EXPECT_FLOAT_EQ(sparkle->GetPosition().x, point.x);
        EXPECT_FLOAT_EQ(sparkle->GetPosition().y, point.y);
        EXPECT_EQ(sparkle->GetScale().x, 0.0f);
        EXPECT_TRUE(sparkle->IsRotating());
        Step(260);
        EXPECT_GT(sparkle->GetScale().x, 0.3f);
        EXPECT_LT(sparkle->GetScale().x, 0.7f);
        Step(500);
        EXPECT_GT(sparkle->GetScale().x, 0.3f);
        EXPECT_LT(sparkle->GetScale().x, 0.7f);
        for (int ms = 0; ms < 1000 && sparkle->IsVisible(); ms += 20)
            Step();
        EXPECT_FALSE(sparkle->IsVisible());
    }
}

// ---- The first loading screen ----

class FirstLoadingTest : public LoadingScreensTest {
protected:
    void Build() {
        // The game object builds it with deferred loading off, then the main menu with it on;
        // the logos before it chose the worker thread.
        ETextureManager& textures = GlobalTextureManager();
        textures.SetLoaderThreadMode(true);
        // A pass's loading budget is gone as soon as it has handed the worker a texture.
        textures.SetTimeSource([this] { return m_pumpClock += ETextureManager::kPumpBudgetMs; });
        scene = std::make_unique<CMMFirstLoadingScene>(Data());
        scene->Init();
        textures.SetDeferredLoading(true);
        for (const char16_t* image : kMenuImages)
            textures.LoadTexture(image, true, ETextureManager::kModePlain);
        m_game->commands.clear();
    }
    // Passes of 20 ms as the game object runs them: the scene's update, then the texture pump
    // (its worker waited for, so each pass loads one texture).
    void Pass(int ms = 20) {
        for (int passed = 0; passed < ms; passed += 20) {
            now += 20;
            scene->Update(now);
            ETextureManager& textures = GlobalTextureManager();
            m_game->Command(kCmdSetLoadProgress, static_cast<int>(textures.ProcessLoadQueue(now)));
            textures.JoinWorker();
        }
    }
    bool PassUntilState(int state, int maxMs = 10000) {
        for (int passed = 0; passed < maxMs && scene->GetState() != state; passed += 20)
            Pass();
        return scene->GetState() == state;
    }
    EAniObject* Object(int handle) const { return scene->GetAniObject(handle); }
    CAVIObject* Video() const { return dynamic_cast<CAVIObject*>(Object(scene->GetVideo())); }
    bool CuePlaying(const char16_t* cue) const {
        const CSfxItem* item = scene->GetCues().Cue(scene->GetCues().FindCue(cue));
        return item && GlobalSoundMaster().IsPlaying(item->Sound());
    }
    bool CuePaused(const char16_t* cue) const {
        const CSfxItem* item = scene->GetCues().Cue(scene->GetCues().FindCue(cue));
        return item && GlobalSoundMaster().IsPaused(item->Sound());
    }

    static constexpr const char16_t* kMenuImages[] = {u"mainmenu/main/back.png", u"mainmenu/common/plate.png",
                                                      u"mainmenu/common/hover.png", u"mainmenu/common/knob.png"};
    std::unique_ptr<CMMFirstLoadingScene> scene;
    std::uint32_t m_pumpClock = 0;
};

TEST_F(FirstLoadingTest, StartsWithTheClipAndEverythingElseHiddenWhileTheQueueWaits) {
    Build();
    EXPECT_EQ(scene->GetState(), F::kVideoPlaying);
    EXPECT_EQ(scene->GetTitleText(), Text(Data().loadTitleText));
    EXPECT_FLOAT_EQ(scene->GetTitlePosition().x,
                    Data().loadTitleX - Width(scene->GetTitleFont(), scene->GetTitleText()) / 2.0f);
    EXPECT_FLOAT_EQ(scene->GetTitlePosition().y, Data().loadTitleY + 44.0f);
    for (int handle : {scene->GetBackground(), scene->GetProgressFrame(), scene->GetProgressBar()}) {
        ASSERT_NE(Object(handle), nullptr) << handle;
        EXPECT_EQ(Object(handle)->GetAlpha(), 0) << handle;
    }
    EXPECT_EQ(scene->GetTitleFont()->GetAlpha(), 0);
    ASSERT_NE(Video(), nullptr);
    EXPECT_TRUE(Video()->IsVideoPlaying());
    EXPECT_FALSE(scene->GetParticleSystem(scene->GetSmoke())->IsRunning());
    // The bar lies 54 pixels below where its description puts it.
    EXPECT_FLOAT_EQ(Object(scene->GetProgressBar())->GetPosition().y, 690.0f + 54.0f);

    Pass();
    EXPECT_TRUE(CuePlaying(F::kVideoCue));
    // The queue waits for the screen: nothing loads while the clip plays.
    for (int i = 0; i < 20; ++i)
        Pass();
    EXPECT_EQ(GlobalTextureManager().GetQueueLength(), 4);
    EXPECT_EQ(scene->GetState(), F::kVideoPlaying);
}

TEST_F(FirstLoadingTest, TheClipsEndOrAClickDuringItFadesTheScreenIn) {
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "the clip ends");
        Restart();
        ASSERT_TRUE(StartGame());
        now = 1000;
        Build();
        Pass();
        if (click) {
            Pass(500);
            scene->OnLButtonDown(512, 384, 1);
            EXPECT_FALSE(Video()->IsVideoPlaying());
            EXPECT_FALSE(CuePlaying(F::kVideoCue));
        } else {
            // The demo clip lasts three seconds.
            for (int ms = 0; ms < 2800; ms += 20) {
                Pass();
                ASSERT_EQ(scene->GetState(), F::kVideoPlaying) << ms;
            }
            ASSERT_TRUE(PassUntilState(F::kScreenFadingIn, 400));
        }
        EXPECT_EQ(scene->GetState(), F::kScreenFadingIn);
        EXPECT_TRUE(CuePlaying(F::kAmbienceCue));
        EXPECT_TRUE(scene->IsObjectFading(scene->GetBackground()));
        EXPECT_TRUE(scene->IsObjectFading(scene->GetProgressFrame()));
        EXPECT_TRUE(scene->GetTitleFont()->IsFading());
        // The backdrop takes 300 ms, the frame a second, the title two; then loading starts.
        Pass(400);
        // A fade starts on its third update: 340 ms of the title's 2000 after a click (which
        // asks for it between updates), 360 after the clip's end (asked for inside one).
        EXPECT_EQ(scene->GetTitleFont()->GetAlpha(), 255 * (click ? 340 : 360) / 2000);
        EXPECT_LT(Object(scene->GetProgressFrame())->GetAlpha(), 255);
        EXPECT_EQ(Object(scene->GetBackground())->GetAlpha(), 255);
        EXPECT_EQ(scene->GetState(), F::kScreenFadingIn);
        ASSERT_TRUE(PassUntilState(F::kLoading, 1000));
        EXPECT_EQ(Object(scene->GetProgressFrame())->GetAlpha(), 255);
        EXPECT_TRUE(scene->GetParticleSystem(scene->GetSmoke())->IsRunning());
    }
}

TEST_F(FirstLoadingTest, LoadingIsHeldUntilAClickAfterItAndTheTitleChangesMeanwhile) {
    Build();
    Pass();
    scene->OnLButtonDown(512, 384, 1);
    // A click before loading has ended does nothing more.
    ASSERT_TRUE(PassUntilState(F::kLoading));
    scene->OnLButtonDown(512, 384, 1);
    ETextureManager& textures = GlobalTextureManager();
    // The update that released the queue read the old progress (100): loading only ends once
    // the queue has been worked off, one texture a pass.
    EXPECT_EQ(textures.GetQueueLength(), 3);
    EXPECT_EQ(m_game->Command(kCmdGetLoadProgress, 0), 25);
    EAniObject* bar = Object(scene->GetProgressBar());
    const int full = static_cast<int>(bar->GetFrameSize().x);
    for (const int progress : {50, 75, 100}) {
        SCOPED_TRACE(progress);
        Pass();
        EXPECT_EQ(scene->GetState(), F::kLoading);
        EXPECT_EQ(DrawnWidth(bar), full * (progress - 25) / 100);
        EXPECT_EQ(m_game->Command(kCmdGetLoadProgress, 0), progress);
    }
    Pass();
    EXPECT_EQ(scene->GetState(), F::kLoaded);
    EXPECT_EQ(DrawnWidth(bar), full);
    EXPECT_EQ(textures.GetQueueLength(), 0);

    // The hand-over waits for the click however long it takes.
    for (int i = 0; i < 100; ++i)
        Pass();
    EXPECT_FALSE(textures.IsLoadingDone());
    EXPECT_TRUE(textures.IsLoaderThreadMode());

    // The first text faded out and the second pulses in its place, centred.
    const std::u16string second = Text(Data().loadTitleText2);
    EXPECT_EQ(scene->GetTitleText(), second);
    EXPECT_FLOAT_EQ(scene->GetTitlePosition().x, 512.0f - Width(scene->GetTitleFont(), second) / 2.0f);
    EXPECT_TRUE(scene->GetTitleFont()->IsFading());

    scene->OnLButtonDown(512, 384, 1);
    EXPECT_EQ(scene->GetTitleFont()->GetAlpha(), 255);
    EXPECT_FALSE(textures.IsLoaderThreadMode());
    Pass();
    EXPECT_TRUE(textures.IsLoadingDone());
}

TEST_F(FirstLoadingTest, TheTitleFadesOutBeforeTheSecondTextPulsesIn) {
    Build();
    Pass();
    scene->OnLButtonDown(512, 384, 1);
    ASSERT_TRUE(PassUntilState(F::kLoaded));
    EXPECT_EQ(scene->GetTitleText(), Text(Data().loadTitleText));
    EXPECT_TRUE(scene->GetTitleFont()->IsFading());
    Pass(300);
    EXPECT_EQ(scene->GetTitleText(), Text(Data().loadTitleText));
    EXPECT_LT(scene->GetTitleFont()->GetAlpha(), 200);
    Pass(300);
    Pass();
    EXPECT_EQ(scene->GetTitleText(), Text(Data().loadTitleText2));
    // Up from nothing to full and back, a second each way.
    std::uint8_t highest = 0;
    int highestAt = 0;
    for (int ms = 20; ms <= 1200; ms += 20) {
        Pass();
        if (scene->GetTitleFont()->GetAlpha() > highest) {
            highest = scene->GetTitleFont()->GetAlpha();
            highestAt = ms;
        }
    }
    EXPECT_GT(highest, 240);
    EXPECT_GE(highestAt, 980);
    EXPECT_LE(highestAt, 1020);
    Pass(400);
    EXPECT_LT(scene->GetTitleFont()->GetAlpha(), 160);
}

TEST_F(FirstLoadingTest, AMissingOrUnreadableClipCountsAsEndedAtOnce) {
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "missing");
        Restart();
        testsupport::ScopedGameFolder folder;
        if (unreadable)
            folder.Dir().WriteFile("data/video_eng/intro.avi", "RIFF....AVI not really");
        ASSERT_TRUE(StartGame());
        now = 1000;
        const std::vector<std::string> warnings = fetest::WarningsDuring([&] { Build(); });
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("data/video_eng/intro.avi"), std::string::npos) << warnings[0];
        Pass();
        EXPECT_EQ(scene->GetState(), F::kScreenFadingIn);
        ASSERT_TRUE(PassUntilState(F::kLoaded));
        scene->OnLButtonDown(512, 384, 1);
        Pass();
        EXPECT_TRUE(GlobalTextureManager().IsLoadingDone());
        scene.reset();
    }
}

TEST_F(FirstLoadingTest, DeactivationPausesItsSoundsAndActivationResumesThem) {
    Build();
    Pass();
    EXPECT_TRUE(CuePlaying(F::kVideoCue));
    EXPECT_EQ(scene->OnMessage(kMsgDeactivated, 0), -1);
    EXPECT_TRUE(CuePaused(F::kVideoCue));
    EXPECT_EQ(scene->OnMessage(kMsgActivated, 0), -1);
    EXPECT_TRUE(CuePlaying(F::kVideoCue));

    scene->OnLButtonDown(512, 384, 1);
    EXPECT_TRUE(CuePlaying(F::kAmbienceCue));
    scene->OnMessage(kMsgDeactivated, 0);
    EXPECT_TRUE(CuePaused(F::kAmbienceCue));
    scene->OnMessage(kMsgActivated, 0);
    EXPECT_TRUE(CuePlaying(F::kAmbienceCue));
}

TEST_F(LoadingScreensTest, TheModuleRegistersTheFrontEndScenes) {
    SceneBuildContext context;
    context.game = m_game.get();
    context.loadingData = &Data();
    context.levelTitle = Data().FindLevelTitle(kSceneLevel00Excavation);
    SceneRegistry& registry = SceneRegistry::Instance();

    const auto logos = registry.Create(kSceneLogos, context);
    EXPECT_NE(dynamic_cast<CShowingLogosScene*>(logos.get()), nullptr);
    const auto first = registry.Create(kSceneFirstLoading, context);
    ASSERT_NE(dynamic_cast<CMMFirstLoadingScene*>(first.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CMMFirstLoadingScene*>(first.get())->GetTitleText(), Text(Data().loadTitleText));
    const auto loading = registry.Create(kSceneLoading, context);
    ASSERT_NE(dynamic_cast<CMMLoadingScene*>(loading.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CMMLoadingScene*>(loading.get())->GetTitleLine().text, u"The Excavation");
    EXPECT_NE(dynamic_cast<CMainMenuScene*>(registry.Create(kSceneMainMenu, context).get()), nullptr);
    // The survey end is a target that is told about a save but never given one.
    const auto survey = registry.Create(kSceneSurveyEnd, context);
    EXPECT_NE(dynamic_cast<CLevel14SurveyVersionEnd*>(survey.get()), nullptr);
    EXPECT_EQ(dynamic_cast<ISavedGameScene*>(survey.get()), nullptr);
}

} // namespace
