// The start-up steps shared by the program, the tests and the benchmarks; the game layer's
// hooks; the per-user folder's name; the one reset of engine-wide state.
#include "engine/core/GameBoot.h"
#include "engine/audio/SoundCueHost.h"
#include "engine/audio/SoundMaster.h"
#include "engine/core/CrashDumpHelper.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameParts.h"
#include "engine/core/GameTitle.h"
#include "engine/core/InputState.h"
#include "engine/data/DataPack.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Clock.h"
#include "platform/Crash.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "tests/engine/core/GamePartsFakes.h"
#include "tests/engine/core/GameTestEnv.h"
#include "tests/support/WavWriter.h"

#include <optional>

namespace gametest {
namespace {

using Lines = std::vector<std::string>;

// The boot on a game folder and a per-user folder of the test's own (the shared game host's,
// whose own boot the tests leave alone), headless, on a clock the test drives.
class GameBootTest : public ::testing::Test {
protected:
    // The profile goes under kTitle, the title that the pack's texts give, so a boot reads it only
    // when common_texts.xml is in the pack. A boot without a title uses another folder and does
    // not see it.
    void SetUp() override {
        // A window: full screen would add its frame wait to every pass.
        m_host.WriteProfile(kTitle, "fullscreen=\"0\"");
    }

    // Writes the startable pack minus the entries named in leaveOut. A name has to match the
    // pack's spelling exactly, backslashes included, because one that matches nothing is passed
    // over silently. The ASSERT only leaves this helper, so after a failed write the calling test
    // is marked failed but runs on.
    void WriteGamePack(const std::vector<std::u16string>& leaveOut = {}) {
        auto entries = StartablePackEntries();
        std::erase_if(entries, [&](const auto& entry) {
            return std::find(leaveOut.begin(), leaveOut.end(), entry.first) != leaveOut.end();
        });
        ASSERT_TRUE(m_host.WritePack(entries));
    }

    // Sets the backend and the hook and nothing else, so a test that cares about the clock, the
    // frame length, the frame limit or developer mode must set that field on the result.
    BootOptions Options(std::function<void()> registerGameLayer) {
        BootOptions options;
        options.backend = platform::BackendKind::Headless;
        options.registerGameLayer = std::move(registerGameLayer);
        return options;
    }

    // The lines on stderr but those about the cursor icons and the music, which the test's
    // game folder leaves out.
    static Lines Messages(const std::string& err) {
        Lines out;
        std::size_t start = 0;
        // A newline at the very end adds no empty line, because start then equals err.size(). An
        // empty line in the middle is kept and counts as a message.
        while (start < err.size()) {
            std::size_t end = err.find('\n', start);
            // A last line without a newline ends at the text's end, and the step to end + 1 then
            // finishes the loop.
            if (end == std::string::npos)
                end = err.size();
            const std::string line = err.substr(start, end - start);
            if (line.find("cursor icon not found") == std::string::npos &&
                line.find("cannot open sound stream") == std::string::npos)
                out.push_back(line);
            start = end + 1;
        }
        return out;
    }

    // Passes until the scene is current and handed over (at most 30).
    static bool RunUntilScene(GameBoot& boot, int id) {
        // The check comes ahead of each pass, so a scene that is already there costs no pass, and
        // one that arrives only with the thirtieth pass counts as not reached. A target other than
        // kSceneNone means that a scene change is still under way, so the current id alone is not
        // enough.
        for (int i = 0; i < 30 && boot.IsRunning(); ++i) {
            if (boot.Game().GetCurrentSceneId() == id && boot.Game().GetTargetSceneId() == kSceneNone)
                return true;
            boot.RunPass();
        }
        return false;
    }

    // The order of these members matters, since m_gameFolder is a reference obtained from m_host.
    // The boots are locals of the test bodies or of RunGame, so their scenes are gone before
    // m_log, which they write into.
    testsupport::GameHost m_host;
    const testsupport::TempDir& m_gameFolder = m_host.OwnGameFolder();
    SceneLog m_log;
};

// Runs the whole life of a game twice in one process. The second round again expects no logos
// scene before Start, so Shutdown and ResetEngineState together must leave nothing of the first
// round behind.
TEST_F(GameBootTest, ScenesRegisteredThroughTheHookAreReachedByTheRealGameRunAfterRun) {
    WriteGamePack();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameBoot boot(Options([this] { RegisterTestScenes(m_log); }));
        EXPECT_EQ(boot.GetGame(), nullptr);
        ASSERT_TRUE(boot.OpenContent());
        EXPECT_EQ(boot.UserFolder(), m_host.Home() / "Vorrel" / kTitle);
        EXPECT_FALSE(SceneRegistry::Instance().Has(kSceneLogos)) << "the hook runs at Start";
        ASSERT_TRUE(boot.Start());
        EXPECT_EQ(GameObject(), boot.GetGame());
        ASSERT_TRUE(RunUntilScene(boot, kSceneLogos));
        boot.Game().Command(kCmdGoToScene, kSceneLevel001);
        ASSERT_TRUE(RunUntilScene(boot, kSceneLevel001));
        // Lines with these prefixes are dropped, which leaves the order of the handover. The logos
        // (15) are deleted before the loading scene (1) is made, while the loading scene stays
        // until the level (2) has been initialised.
        const Lines lines = m_log.Take({"msg 1 ", "msg 2 20"});
        EXPECT_EQ(lines, (Lines{"new 15", "init 15", "delete 15", "new 1 title=Town", "init 1", "new 2", "init 2",
                                "delete 1", "current 2"}));
        EXPECT_EQ(boot.Shutdown(), 0);
        EXPECT_EQ(boot.Shutdown(), 0) << "a second shutdown changes nothing";
        EXPECT_EQ(boot.GetGame(), nullptr);
        EXPECT_EQ(GameObject(), nullptr);
        EXPECT_FALSE(platform::IsInitialised());
        EXPECT_FALSE(GlobalDataPack().IsOpen());
        // The boot is still in scope here, so the level is deleted by Shutdown itself and not by
        // the boot's destructor.
        EXPECT_EQ(m_log.Take(), (Lines{"delete 2"}));
        ResetEngineState();
    }
}

TEST_F(GameBootTest, HeadlessGameIsActiveBeforeItsFirstPass) {
    WriteGamePack();
    GameBoot boot(Options([this] { RegisterTestScenes(m_log); }));
    ASSERT_TRUE(boot.OpenContent());
    ASSERT_TRUE(boot.Start());
    EXPECT_TRUE(boot.Game().GetRenderWindow()->IsActive());
    EXPECT_FALSE(boot.Game().IsPaused());
    // The first pass already renders and updates: no inactive wait moved the clock.
    const std::int64_t before = platform::clock::NowMicroseconds();
    // The clock is hand-driven and these options ask for no step per pass, so an unchanged reading
    // means that the pass did not wait on it.
    boot.RunPass();
    EXPECT_EQ(platform::clock::NowMicroseconds(), before);
    EXPECT_EQ(m_log.Take(), (Lines{"new 15", "init 15"}));
}

// The developer switch is the boot's to turn on, and main's variable turns it on only when it is
// exactly "1".
TEST_F(GameBootTest, DeveloperSwitchIsOffUnlessTurnedOn) {
    // An empty optional stands for a variable that is not set, as opposed to one set to an empty
    // string; both leave the switch off.
    const std::pair<std::optional<std::string>, bool> values[] = {
        {std::nullopt, false}, {"", false},   {"0", false},    {"1", true},    {" 1", false},
        {"1 ", false},         {"01", false}, {"true", false}, {"yes", false}, {"2", false},
    };
    for (const auto& [value, on] : values)
        EXPECT_EQ(IsDeveloperSwitchOn(value), on) << (value ? "'" + *value + "'" : "unset");

    WriteGamePack();
    for (const bool on : {false, true}) {
        BootOptions options = Options([this] { RegisterTestScenes(m_log); });
        // The off round leaves the field alone instead of writing false, so it also checks the
        // default of BootOptions.
        if (on)
            options.developerMode = true;
        GameBoot boot(options);
        ASSERT_TRUE(boot.OpenContent());
        ASSERT_TRUE(boot.Start());
        EXPECT_EQ(boot.Game().IsDeveloperMode(), on);
        EXPECT_EQ(boot.Shutdown(), 0);
        ResetEngineState();
    }
}

TEST_F(GameBootTest, HandDrivenClockAdvancesAFrameEveryPassAndFrameLimitEndsTheRun) {
    WriteGamePack();
    // The fixture's clock is already hand-driven. Going back to the real one first lets the test
    // see the boot make the switch and later undo it.
    platform::clock::UseRealClock();
    BootOptions options = Options([this] { RegisterTestScenes(m_log); });
    options.manualClock = true;
    options.frameMs = 25;
    options.frameLimit = 4;
    {
        GameBoot boot(options);
        ASSERT_TRUE(boot.OpenContent());
        ASSERT_TRUE(boot.Start());
        EXPECT_TRUE(platform::clock::IsManual());
        EXPECT_EQ(boot.RunUntilQuit(), 0);
        // This is checked inside the boot's block, so the clock must be back once RunUntilQuit
        // returns, before the destructor runs.
        EXPECT_FALSE(platform::clock::IsManual()) << "the boot puts back the clock it switched";
    }
    // The first pass built the logos; the three after it updated them, 25 ms apart.
    ASSERT_EQ(m_log.updates.size(), 3u);
    // Each record holds the scene id and the time given to the update. Only differences are
    // compared, so the time at which the run started does not matter.
    EXPECT_EQ(m_log.updates[1].second - m_log.updates[0].second, 25u);
    EXPECT_EQ(m_log.updates[2].second - m_log.updates[1].second, 25u);
}

// On a hand-driven clock a pass's loading budget never runs out: the pass that finds images
// queued waits for the worker's loads one after another until every texture is in, however long
// the worker takes, so a run's frames follow from its passes alone.
TEST_F(GameBootTest, HandDrivenClockEndsThePassWithTheWorkersTexturesIn) {
    auto entries = StartablePackEntries();
    const std::u16string names[] = {u"pace\\a.png", u"pace\\b.png", u"pace\\c.png"};
    for (const std::u16string& name : names)
        entries.push_back({u"data\\tex\\" + name, testsupport::SolidPng(8, 8, 0xFF336699u)});
    ASSERT_TRUE(m_host.WritePack(entries));
    GameBoot boot(Options([this] { RegisterTestScenes(m_log); }));
    ASSERT_TRUE(boot.OpenContent());
    ASSERT_TRUE(boot.Start());
    ASSERT_TRUE(platform::clock::IsManual());
    ASSERT_TRUE(RunUntilScene(boot, kSceneLogos));
    ETextureManager& textures = GlobalTextureManager();
    // With deferred loading on, LoadTexture hands out a slot and queues the image, so all three
    // are still waiting just before the pass. Both modes are set only after the logos are current,
    // which keeps the start-up passes out of the measurement.
    textures.SetDeferredLoading(true);
    textures.SetLoaderThreadMode(true);
    std::vector<int> slots;
    for (const std::u16string& name : names)
        slots.push_back(textures.LoadTexture(name, true, ETextureManager::kModePlain));
    ASSERT_EQ(textures.GetQueueLength(), 3);
    boot.RunPass();
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_NE(textures.GetTextureInfo(slots[i]).texture, nullptr) << i;
    EXPECT_EQ(textures.GetQueueLength(), 0);
}

// The profiles' first load selects the current player, which resets the books before they are
// initialised.
TEST_F(GameBootTest, GameThatCannotGoOnOrStartEndsTheProgramWithMinusOne) {
    // The hook takes the log as a parameter because the table is built once, while m_log is
    // replaced before each case.
    struct Case {
        const char* what;
        std::function<void(SceneLog&)> registerGameLayer;
        std::string message;
        int exitCode;
        Lines lines;
    };
    const Case cases[] = {
        {"a level fails to initialise and there is no main menu",
         [](SceneLog& log) {
             RegisterTestScenes(log);
             // Taking the main menu away leaves the game no scene to fall back on, which is what
             // turns a failed level into the end of the program.
             SceneRegistry::Instance().Unregister(kSceneMainMenu);
             // This has to follow RegisterTestScenes, so that the failing scene takes the place of
             // the ordinary level.
             FailingScene::Register(kSceneLevel001, log);
             // RunGame keeps its boot to itself, so the scene's callback reaches the game through
             // GameObject().
             log.onUpdate = [](int id, std::uint32_t) {
                 if (id == kSceneLogos)
                     GameObject()->Command(kCmdGoToScene, kSceneLevel001);
             };
         },
         "scene 2 cannot be initialised; the game cannot go on",
         -1,
         {"new 15", "init 15", "delete 15", "new 1 title=Town", "init 1", "new 2", "msg 2 20 0", "init fails 2",
          "delete 2", "delete 1"}},
        {"the diary's history book fails",
         [](SceneLog& log) {
             RegisterTestScenes(log);
             // Only the history book fails. Both books are reset before either is initialised, and
             // the expected log ends at the failing init, so not even the logos are built.
             FakeDiaryBooks::Register(log, IDiaryBooks::Book::History);
         },
         "history book cannot be initialised",
         -1,
         {"reset bookmarks", "reset history", "init bookmarks", "init history"}},
        {"the diary's books start",
         [](SceneLog& log) {
             RegisterTestScenes(log);
             FakeDiaryBooks::Register(log);
             log.onUpdate = [](int id, std::uint32_t) {
                 if (id == kSceneLogos)
                     GameObject()->Quit();
             };
         },
         "",
         0,
         {"reset bookmarks", "reset history", "init bookmarks", "init history", "new 15", "init 15", "delete 15"}},
    };
    WriteGamePack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh log also drops the previous case's onUpdate, which would otherwise stay in force
        // for a case that sets none.
        m_log = SceneLog{};
        testing::internal::CaptureStderr();
        const int exitCode = RunGame(Options([&] { c.registerGameLayer(m_log); }));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(m_log.Take({"msg 15 3 ", "msg 1 ", "pause"}), c.lines);
        const Lines messages = Messages(err);
        if (c.message.empty()) {
            EXPECT_EQ(messages, Lines{});
        } else {
            // Exactly one line is allowed, so a failure that is reported a second time further up
            // fails the test as well.
            ASSERT_EQ(messages.size(), 1u) << err;
            EXPECT_NE(messages[0].find(c.message), std::string::npos) << err;
        }
        EXPECT_EQ(GameObject(), nullptr);
        EXPECT_FALSE(platform::IsInitialised());
        // Clears the registered scenes and diary books, so the failing level or book of one case
        // cannot turn up in the next.
        ResetEngineState();
    }
}

TEST_F(GameBootTest, PerUserFolderIsAlwaysOneFolderOfItsOwn) {
    struct Case {
        std::u16string title;
        std::string folder;
    };
    // Slashes become underscores, so "../../etc" gives ".._.._etc", one folder name instead of a
    // path. A leading slash matters most, because appending an absolute path with the filesystem's
    // / operator would discard the base folder. Dots stay inside a longer name, and only the
    // titles "." and ".." are replaced whole, as is the empty one.
    const Case cases[] = {
        {u"Test Game", "Test Game"}, {u"", kUntitledFolderName},
        {u".", kUntitledFolderName}, {u"..", kUntitledFolderName},
        {u"../../etc", ".._.._etc"}, {u"/home/x", "_home_x"},
        {u"Игра", "Игра"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PerUserFolderName(c.title), c.folder);
        SetGameTitle(c.title);
        EXPECT_EQ(PerUserFolder(), m_host.Home() / "Vorrel" / c.folder);
    }

    // A pack without its texts has no title: the game still keeps its files apart.
    WriteGamePack({u"data\\scr_eng\\common_texts.xml"});
    GameBoot boot(Options([this] { RegisterTestScenes(m_log); }));
    ASSERT_TRUE(boot.OpenContent());
    // The loop above left its last title set, so the untitled folder here also shows that opening
    // a pack without texts does not keep an earlier title.
    EXPECT_EQ(boot.UserFolder(), m_host.Home() / "Vorrel" / kUntitledFolderName);
    // What Start prints without the texts is not checked here; the capture only keeps it out of
    // the test's output.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(boot.Start());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::exists(m_host.Home() / "Vorrel" / kUntitledFolderName / "instance.lock"));
}

// The smallest host that can be registered. The reset test needs only its address, to have a cue
// host set that the reset must clear.
class RecordingCueHost : public ISoundCueHost {
public:
    bool IsLoadingSceneCurrent() override { return false; }
    int GroupVolumePercent(int) override { return 100; }
};

TEST_F(GameBootTest, ResetPutsAllEngineStateBack) {
    // Notes the first two numbers that follow seed 1. Getting the same two after the reset shows
    // that it seeds with 1 again, although the test seeds with 99 and loads things in between.
    SeedRandom(1);
    const int firstRandom = RandomInt();
    const int secondRandom = RandomInt();

    // Everything engine-wide away from its fresh state.
    WriteGamePack();
    ASSERT_TRUE(GlobalDataPack().Open(m_gameFolder.Path() / "data" / "data_eng.pak"));
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
    RegisterTestScenes(m_log);
    FakeDiaryBooks::Register(m_log);
    SetGameTitle(u"Test Game");
    RecordingCueHost cueHost;
    SetSoundCueHost(&cueHost);
    EButton::SetPointerSource([](int& x, int& y) { x = y = 7; });
    GlobalInputState().OnMouseMove(5, 6);
    GlobalInputState().OnKeyDown(65);
    InputStatePointer = &GlobalInputState();
    SeedRandom(99);
    // No boot runs in this test, so it starts the platform itself and has to shut it down at the
    // end.
    ASSERT_TRUE(platform::Init(platform::BackendKind::Headless));
    // This is WAV data under an .ogg name, and the load below must still succeed. The 882 samples
    // are 441 stereo frames, 10 ms at 44100 Hz.
    m_gameFolder.WriteFile("data/sfx/loop.ogg",
                           testsupport::MakeWav16(44100, 2, std::vector<std::int16_t>(2 * 441, 1000)));
    GlobalSoundMaster().Init();
    ASSERT_GE(GlobalSoundMaster().Load(u"loop.ogg", true, true), 0);
    ETextureManager& textures = GlobalTextureManager();
    textures.SetDeferredLoading(true);
    textures.SetQueueHeld(true);
    textures.SetKeepDeferred(true);
    textures.SetTimeSource([] { return 5u; });
    // Deferred loading and the held queue keep this request waiting, so the reset has a queue to
    // empty as well as a slot to free.
    textures.LoadTexture(u"cursor/arrow.png", true, ETextureManager::kModePlain);
    ASSERT_GT(textures.GetQueueLength(), 0);
    { CCrashDumpHelper crashDumps(WideFromUtf8((m_host.Home() / "dumps").string())); }
    // The helper object is already destroyed here, yet the dump folder it set remains, so the
    // reset has to clear the folder separately.
    ASSERT_FALSE(CCrashDumpHelper::DumpFolder().empty());
    ASSERT_TRUE(platform::crash::InstallCrashHandler(m_host.Home(), nullptr, nullptr));
    int hookRuns = 0;
    // The amounts tell the hooks apart. The replaced hook would add 100 and the removed one 1000,
    // so a total of exactly 1 means that only the second registration ran, and ran once.
    RegisterResetHook("test counter", [&hookRuns] { hookRuns += 100; });
    RegisterResetHook("test counter", [&hookRuns] { ++hookRuns; });
    RegisterResetHook("test removed", [&hookRuns] { hookRuns += 1000; });
    RegisterResetHook("test removed", nullptr);

    ResetEngineState();

    EXPECT_FALSE(GlobalDataPack().IsOpen());
    EXPECT_EQ(ETextTable::Instance().GetText(u"id_level_2"), u"") << "no language is current";
    for (int id = kFirstSceneId; id <= kLastSceneId; ++id)
        EXPECT_FALSE(SceneRegistry::Instance().Has(id)) << id;
    EXPECT_FALSE(GameParts::Instance().HasDiaryBooks());
    EXPECT_EQ(GameTitle(), u"");
    EXPECT_EQ(GameObject(), nullptr);
    EXPECT_EQ(GetSoundCueHost(), nullptr);
    const EInputState fresh;
    EXPECT_TRUE(GlobalInputState() == fresh);
    EXPECT_EQ(InputStatePointer, nullptr);
    EXPECT_EQ(RandomInt(), firstRandom);
    EXPECT_EQ(RandomInt(), secondRandom);
    EXPECT_EQ(GlobalSoundMaster().Count(), 0);
    EXPECT_EQ(textures.GetSlotCount(), 0);
    EXPECT_EQ(textures.GetQueueLength(), 0);
    EXPECT_FALSE(textures.IsDeferredLoading());
    EXPECT_FALSE(textures.IsLoaderThreadMode());
    EXPECT_TRUE(CCrashDumpHelper::DumpFolder().empty());
    EXPECT_EQ(CCrashDumpHelper::Instance(), nullptr);
    EXPECT_FALSE(platform::crash::IsCrashHandlerInstalled());
    EXPECT_EQ(hookRuns, 1) << "the replacing hook ran once, the removed one not at all";
    // Enabled again, a button looks for the pointer where it last saw it, not at (7, 7).
    EButton button;
    // The rectangle holds (7, 7), so if the pointer source set before the reset were still there,
    // the button would come up hovered.
    button.SetFocusRect(5, 5, 10, 10);
    button.SetEnabled(true);
    EXPECT_EQ(button.GetState(), EButton::kStateNormal);
    EButton::SetPointerSource([](int& x, int& y) { x = y = 7; });
    button.SetEnabled(true);
    EXPECT_EQ(button.GetState(), EButton::kStateHover) << "the check itself sees a pointer source";

    // The hook holds a reference to hookRuns, a local of this test, and must be gone before the
    // test returns, or a later reset would write to a dead variable.
    RegisterResetHook("test counter", nullptr);
    // Takes out the pointer source that the last button check installed, so it does not reach the
    // tests that follow.
    ResetEngineState();
    platform::Shutdown();
}

} // namespace
} // namespace gametest
